#pragma once
// The one hole guide of every pattern: the bolt-hole circle, rows and grids of holes and
// the divisions of B lead through the targets of a run with it. It knows whether its
// window is the active one, the tolerance, which hole is current and the target shown,
// and tells the readout cycle the colours of the readings and the remaining distances.

#include "boltcircle/HolePatterns.h"
#include "core/HoleRecord.h"
#include "core/ReadoutCore.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace sorvana {

// Green exactly when target - tolerance <= v <= target + tolerance. Without a tolerance
// (its text was no number) the target alone bounds the reading from above and below.
ReadingColour readingColour(double v, double target, std::optional<double> tolerance);

// Degrees the shorter way round: -180 < d <= 180.
double shorterWayRound(double degrees);

struct ReadingColours {
    ReadingColour x = ReadingColour::Red;
    ReadingColour y = ReadingColour::Red;
    ReadingColour b = ReadingColour::Red;
    bool toleranceMissing = false;  // the tolerance text was no number; it has been reset
};

inline const QString kEndText = QStringLiteral("Ende");

class HoleGuide : public QObject, public HoleGuidance {
    Q_OBJECT
public:
    explicit HoleGuide(QObject* parent = nullptr) : QObject(parent) {}

    // HoleGuidance, for the readout cycle: while the window is active and its tolerance is
    // not being edited, the rule colours the readings; they are red once it is left.
    void update(const GuideReadings& readings) override;
    bool green(AxisId axis) const override;
    std::optional<double> remaining(AxisId axis, double centreRelative, double shown) const override;
    // The readings back to red at once (the run ends or its window is left).
    void showReadingsRed() { shown_ = {}; }

    // The window is the active window (set on activation, cleared when it is left).
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }
    // Activation switched a radius compensation off; the operator is told once.
    bool radiusCompensationChanged() const { return radiusCompensationChanged_; }
    void setRadiusCompensationChanged(bool on) { radiusCompensationChanged_ = on; }

    // The tolerance as typed (mm, or degrees for B), and whether its edit has the focus
    // (then no colours).
    QString toleranceText() const { return toleranceText_; }
    void setToleranceText(const QString& text) { toleranceText_ = text; }
    void setToleranceFocused(bool focused) { toleranceFocused_ = focused; }
    // The tolerance of X and Y is typed in inches (the digits show inches).
    void setToleranceInInches(bool inches) { toleranceInInches_ = inches; }

    // "Restweg": while a run is under way the digits show the distance still to go.
    bool distanceToGo() const { return distanceToGo_; }
    void setDistanceToGo(bool on) { distanceToGo_ = on; }

    // Target texts as shown ("0", "43,3", "Ende").
    QString xTargetText() const { return xText_; }
    QString yTargetText() const { return yText_; }
    QString bTargetText() const { return bText_; }
    void showTargets(const QString& x, const QString& y, const QString& b = QString());
    // What the targets read while there is no run: "0" for the circle (its colour rule then
    // looks for the centre), nothing for a pattern (no colours before "Start").
    void setIdleTargetText(const QString& text)
    {
        idleText_ = text;
        showTargets(text, text);
    }

    // The readout cycle runs the colour rule only when this holds.
    bool coloursWanted() const { return active_ && !toleranceFocused_; }
    // Colour rule for the readings. Red for all while the guide is not active or has
    // ended. A tolerance that is no number is reset to "0,02" and toleranceRejected is
    // emitted, so the window can tell the operator.
    ReadingColours colours(const GuideReadings& readings);

    // A run: its first hole becomes current and its target is shown.
    void start(HoleRun run);
    bool running() const { return running_; }
    // "Weiter": the next hole; past the last one the targets read "Ende" and the last
    // hole stays current. Returns true when the run has just ended.
    bool next();
    // "Ende": no run and no target any more; the next opening starts as the first.
    void end();
    int currentHole() const { return hole_; }
    int holeCount() const { return static_cast<int>(run_.targets.size()); }
    const HoleRun& run() const { return run_; }
    bool ended() const { return xText_ == kEndText || bText_ == kEndText; }

    // The hole log's line for the current hole, with the readings of the last cycle.
    // Lengths in mm unless `inches` (then converted as the digits show them).
    HoleRecord currentHoleRecord(const QDateTime& when, bool inches) const;

signals:
    void toleranceRejected();

private:
    const GuideTarget* currentTarget() const;
    // The tolerance of X and Y in mm; none when its text is no number.
    std::optional<double> lengthTolerance() const;
    void showCurrentTarget();

    bool active_ = false;
    bool radiusCompensationChanged_ = false;
    bool toleranceFocused_ = false;
    bool distanceToGo_ = false;
    bool toleranceInInches_ = false;
    bool running_ = false;
    QString toleranceText_ = kDefaultTolerance;
    ReadingColours shown_;
    GuideReadings last_;
    QString idleText_ = QStringLiteral("0");
    QString xText_ = QStringLiteral("0");
    QString yText_ = QStringLiteral("0");
    QString bText_;
    HoleRun run_;
    int hole_ = 1;
};

}  // namespace sorvana
