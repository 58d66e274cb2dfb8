#pragma once
// The one hole guide of every pattern: the bolt-hole circle, rows and grids of holes and
// the divisions of B lead through the targets of a run with it. It knows whether its
// window is the active one, the tolerance, which hole is current and the target shown,
// and gives the colours of the readings and the remaining distances (the GuideArbiter
// decides which guide the readout cycle hears).

#include "boltcircle/HolePatterns.h"
#include "core/HoleRecord.h"
#include "core/LengthUnit.h"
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

// What the tolerance field of a guide's window means: a length in the unit of the digits,
// or degrees (divisions of B).
enum class ToleranceMeasure { Millimetre, Inch, Degree };

// One guide: the state of one window's run. Which guide the readout cycle listens to is
// decided by the GuideArbiter, not here.
class HoleGuide : public QObject {
    Q_OBJECT
public:
    explicit HoleGuide(QObject* parent = nullptr) : QObject(parent) {}

    // Told the readings of every cycle; while its window is active and its tolerance is
    // not being edited, the rule colours them; they are red once it is left.
    void update(const GuideReadings& readings);
    bool green(AxisId axis) const;
    // The last reading less the target of the current hole (B the shorter way round) while
    // a run is under way; none otherwise. The frame is the run's: the circle centre or the
    // datum.
    std::optional<double> remaining(AxisId axis) const;
    // The readings back to red at once (the run ends or its window is left).
    void showReadingsRed() { shown_ = {}; }

    // The window is the active window (set on activation, cleared when it is left). Being
    // activated counts as the operator taking the guide up.
    bool active() const { return active_; }
    void setActive(bool on);
    // The window is open (shown) or shut. The circle guides from its opening: before a run
    // it looks for the centre.
    void setOpen(bool open) { open_ = open; }
    // The guide has something to say: a run under way, or the circle's window open.
    bool onDuty() const { return running_ || (open_ && !idleText_.isEmpty()); }
    // Activation switched a radius compensation off; the operator is told once.
    bool radiusCompensationChanged() const { return radiusCompensationChanged_; }
    void setRadiusCompensationChanged(bool on) { radiusCompensationChanged_ = on; }

    // The tolerance field: what it means now, its text, and the text the operator typed.
    // A length keeps its size when the unit changes: the text is converted ("0,02" mm reads
    // "0,000787" in inches) and the length it stands for is kept exactly. Lengths and
    // degrees are kept apart, each with its own text.
    void setToleranceMeasure(ToleranceMeasure measure);
    ToleranceMeasure toleranceMeasure() const { return measure_; }
    QString toleranceText() const { return measure_ == ToleranceMeasure::Degree ? angleText_ : lengthText_; }
    void setToleranceText(const QString& text);
    void setToleranceFocused(bool focused) { toleranceFocused_ = focused; }
    // The tolerance of X and Y in mm, of B in degrees; none while its text is no number.
    std::optional<double> lengthTolerance() const;
    std::optional<double> angleTolerance() const;
    // The tolerance in force back to its default, 0,02 mm (or 0,02 degrees).
    void resetTolerance();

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

    // A row or grid under way shown in another unit: its target texts follow.
    void relabelTargets(const PatternUnit& unit);

    // The readout cycle runs the colour rule only when this holds.
    bool coloursWanted() const { return active_ && !toleranceFocused_; }
    // Colour rule for the readings. Red for all while the guide is not active or has
    // ended. A tolerance that is no number is reset to its default and toleranceRejected
    // is emitted, so the window can tell the operator.
    ReadingColours colours(const GuideReadings& readings);

    // A run: its first hole becomes current and its target is shown. Starting a run counts
    // as the operator taking the guide up.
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
    // The operator took the guide up: its window became the active one, or a run started.
    void takenUp();

private:
    const GuideTarget* currentTarget() const;
    void showCurrentTarget();

    bool active_ = false;
    bool open_ = false;
    bool radiusCompensationChanged_ = false;
    bool toleranceFocused_ = false;
    bool running_ = false;
    ToleranceMeasure measure_ = ToleranceMeasure::Millimetre;
    QString lengthText_ = kDefaultTolerance;
    LengthUnit lengthUnit_ = LengthUnit::Millimetre;   // the unit lengthText_ is in
    std::optional<double> convertedLength_;             // mm that lengthText_ was converted from
    QString angleText_ = kDefaultTolerance;
    ReadingColours shown_;
    GuideReadings last_;
    QString idleText_ = QStringLiteral("0");
    QString xText_ = QStringLiteral("0");
    QString yText_ = QStringLiteral("0");
    QString bText_;
    HoleRun run_;
    int hole_ = 1;
};

// A tolerance length as its field shows it in `unit`: "0,02" mm, "0,000787" in.
QString toleranceLengthText(double millimetres, LengthUnit unit);

}  // namespace sorvana
