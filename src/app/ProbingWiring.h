#pragma once
// "Werkzeuge → Antasten …": the probing window and what it asks of the program. Points are
// taken at the spindle in the newest readout cycle, as the scales read them, while its
// readings may be taken, and shown through the datum in force (the window follows every
// cycle); a result taken over moves the set offsets of its axes in one step of the
// journal, or becomes a row of the zero-point table; the skew becomes Lochbild's angle.
// The finder's diameter is kept in the settings file.

#include "app/MenuWiring.h"
#include "probing/ProbingHost.h"
#include "readout/ReadoutObserver.h"

#include <QObject>

#include <functional>
#include <memory>

namespace sorvana {

class Dialogs;
class JournalWiring;
class MotionWatch;
class TAntasten;
class TAnzeige_1;
class TLochbild;
class TNullpunktdaten;
class ToolTable;
class WindowStacking;
class ZeroPointTable;
struct ReadoutCore;

class ProbingWiring : public QObject, public ReadoutObserver, private ProbingHost {
    Q_OBJECT
public:
    struct Parts {
        ReadoutCore& core;
        TAnzeige_1& main;
        const MotionWatch& motion;
        JournalWiring& journal;
        const ToolTable& tools;
        ZeroPointTable& zeroPoints;
        TNullpunktdaten& zeroPointWindow;
        TLochbild& holePatterns;
        // Shows Lochbild as its menu item does.
        std::function<void()> showHolePatterns;
        Dialogs& dialogs;
        WindowStacking& stacking;
    };
    explicit ProbingWiring(const Parts& parts);
    ~ProbingWiring() override;

    TAntasten& window() { return *window_; }
    // The menu item: the window in front; the B window steps back.
    void AntastenClick();
    // ReadoutObserver: the window shows its points as the digits read them now.
    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // the window hides: B in front again

private:
    // ProbingHost
    Outcome<MachinePoint> touch() override;
    DatumFrame datumFrame() override;
    const MotionEstimate& motion() const override;
    LengthUnit lengthUnit() const override;
    int shownDecimals(AxisId axis) const override;
    AxisNames axisNames() const override;
    std::optional<double> toolDiameter(int toolNumber) const override;
    QString finderDiameterSetting() const override;
    void rememberFinderDiameter(const QString& text) override;
    void takeOverDatum(const std::vector<DatumTakeOver>& takeOvers) override;
    std::optional<QString> writeZeroPoint(int row, const std::vector<DatumTakeOver>& takeOvers) override;
    void offerRowAngle(double degrees) override;
    void showMainWindow() override;

    Parts parts_;
    std::unique_ptr<TAntasten> window_;
    WindowShow show_;
};

}  // namespace sorvana
