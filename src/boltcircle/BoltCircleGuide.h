#pragma once
// State of the bolt-hole circle guide: whether it is the active window, which hole is
// current, the targets it shows and the tolerance. The readout cycle asks it for the
// colours of the X and Y readings.

#include "boltcircle/InputChecks.h"
#include "core/ReadoutCore.h"

#include <QObject>
#include <QString>

#include <optional>

namespace sorvana {

// Green exactly when target - tolerance <= v <= target + tolerance. Without a tolerance
// (its text was no number) the target alone bounds the reading from above and below.
ReadingColour readingColour(double v, double target, std::optional<double> tolerance);

struct ReadingColours {
    ReadingColour x = ReadingColour::Red;
    ReadingColour y = ReadingColour::Red;
    bool toleranceMissing = false;  // the tolerance text was no number; it has been reset
};

inline const QString kEndText = QStringLiteral("Ende");

class BoltCircleGuide : public QObject, public CircleColours {
    Q_OBJECT
public:
    explicit BoltCircleGuide(QObject* parent = nullptr) : QObject(parent) {}

    // CircleColours, for the readout cycle: while the window is active and its tolerance
    // is not being edited, the rule colours the readings; they are red once it is left.
    void update(double xCentreRelative, double yCentreRelative) override;
    bool green(AxisId axis) const override;
    // The readings back to red at once (the circle ends or its window is left).
    void showReadingsRed() { shown_ = {}; }

    // The window is the active window (set on activation, cleared when it is left).
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }
    // Activation switched a radius compensation off; the operator is told once.
    bool radiusCompensationChanged() const { return radiusCompensationChanged_; }
    void setRadiusCompensationChanged(bool on) { radiusCompensationChanged_ = on; }

    // The tolerance as typed, and whether its edit has the focus (then no colours).
    QString toleranceText() const { return toleranceText_; }
    void setToleranceText(const QString& text) { toleranceText_ = text; }
    void setToleranceFocused(bool focused) { toleranceFocused_ = focused; }

    // Target texts as shown ("0", "43,3", "Ende").
    QString xTargetText() const { return xText_; }
    QString yTargetText() const { return yText_; }
    void showTargets(const QString& x, const QString& y);

    // The readout cycle runs the colour rule only when this holds.
    bool coloursWanted() const { return active_ && !toleranceFocused_; }
    // Colour rule for the positions relative to the circle centre. Red for both while
    // the guide is not active or has ended. A tolerance that is no number is reset to
    // "0,02" and toleranceRejected is emitted, so the window can tell the operator.
    ReadingColours colours(double xRelative, double yRelative);

    // A run: hole 1 of the inputs becomes current and its target is shown.
    void start(const CircleInputs& inputs);
    bool running() const { return running_; }
    // "Weiter": the next hole; past the last one the targets read "Ende" and the last
    // hole stays current. Returns true when the run has just ended.
    bool next();
    // "Ende": no run and no target any more; the next opening starts as the first.
    void end();
    int currentHole() const { return hole_; }
    const CircleInputs& inputs() const { return inputs_; }
    bool ended() const { return xText_ == kEndText; }

signals:
    void toleranceRejected();

private:
    bool active_ = false;
    bool radiusCompensationChanged_ = false;
    bool toleranceFocused_ = false;
    bool running_ = false;
    QString toleranceText_ = kDefaultTolerance;
    ReadingColours shown_;
    QString xText_ = QStringLiteral("0");
    QString yText_ = QStringLiteral("0");
    CircleInputs inputs_;
    int hole_ = 1;
};

}  // namespace sorvana
