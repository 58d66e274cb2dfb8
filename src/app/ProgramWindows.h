#pragma once
// The program's eight windows, created once in their fixed order and kept for the run,
// the windows added later, and the wiring between them: no window knows another; each
// asks through a small interface that this object answers, or a wiring object of its
// feature made here. It also owns the two tables the windows share and the device
// session, which it starts after the settings are loaded and closes before the windows go.

#include "app/BWindowPlacement.h"
#include "app/CompensationMarks.h"
#include "app/CycleObservers.h"
#include "app/DataOutput.h"
#include "app/FeedDisplay.h"
#include "app/JournalWiring.h"
#include "app/KeypadController.h"
#include "app/MotionWatch.h"
#include "app/ProbingWiring.h"
#include "app/PlanWiring.h"
#include "boltcircle/BoltCircleHost.h"
#include "boltcircle/GuideArbiter.h"
#include "compensation/CalibrationHost.h"
#include "boltcircle/HoleLog.h"
#include "device/DeviceSession.h"
#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"
#include "info/InfoHost.h"
#include "platform/widgets/DesktopUrlOpener.h"
#include "readout/ui/MainWindowPeers.h"
#include "readout/ui/TAnzeige_1.h"
#include "rotary/RotaryWindowHost.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "tools/ToolTable.h"
#include "tools/ui/ToolWindowHost.h"
#include "zeropoints/ZeroPointTable.h"
#include "zeropoints/ZeroPointWindowHost.h"

#include <memory>

namespace sorvana {

class TNullpunktdaten;
class TTooldaten;
class TTeilkreis;
class TLochbild;
class TInfo;
class TB_Achse_Form;
class TKalibrieren;
class TDatenausgabe;

// What the program is built on: the platform's dialogs, text measuring and window
// stacking, the program folder, and what the device session needs besides.
struct ProgramServices {
    Dialogs& dialogs;
    TextMeasure& measure;
    WindowStacking& stacking;
    QString programFolder;
    // Where the sensor library is looked for besides the program folder.
    SensorLibrarySearch librarySearch{};
    // Waits of the serial protocol; null sleeps for real.
    Pause* pause = nullptr;
};

class ProgramWindows : private MainWindowPeers,
                       private AxisSettingsHost,
                       private PortDialogHost,
                       private ToolWindowHost,
                       private ZeroPointWindowHost,
                       private BoltCircleHost,
                       private RotaryWindowHost,
                       private CalibrationHost,
                       private InfoHost {
public:
    ProgramWindows(ReadoutCore& core, const ProgramServices& services);
    ~ProgramWindows() override;

    // Main window maximised; the B-axis window follows the setting (shown by the start sequence).
    void showMain();
    // How large boxes and keys are: the font and size of the main window's "Setzen".
    DialogLook dialogLook() const;

    // Which hole guide speaks to the digits (the circle, Lochbild): made before the
    // windows whose guides it hears, so it outlives them.
    GuideArbiter guides;

    // The tables live for the whole run; the main window and the table windows share them.
    ToolTable toolTable;
    // The journal of datum changes: undo, redo and the datums kept across runs.
    DatumJournal journal;
    ZeroPointTable zeroPointTable;

    std::unique_ptr<TAnzeige_1> main;
    std::unique_ptr<TNullpunktdaten> zeroPoints;
    std::unique_ptr<TReferenzpunktverschiebungform> axisSettings;
    std::unique_ptr<TTooldaten> tools;
    std::unique_ptr<TTeilkreis> boltCircle;
    // Rows and grids of holes and the divisions of B ("Lochbild", added after the others).
    std::unique_ptr<TLochbild> holePatterns;
    std::unique_ptr<TInfo> info;
    std::unique_ptr<TB_Achse_Form> bAxis;
    std::unique_ptr<TSerielle_Schnittstelle_oeffnen> portDialog;
    // The gauge-block calibration of the scales' linear factors.
    std::unique_ptr<TKalibrieren> calibration;
    // The serial box and the USB unit; made after the windows, closed before they go.
    std::unique_ptr<DeviceSession> device;
    // The on-screen keypad for every number entry while "Tastenfeld" is checked.
    std::unique_ptr<KeypadController> keypad;
    // Measured values to the shop floor: started by the start sequence, stopped by the exit.
    // The hole log hands its lines to it (HolePublisher).
    std::unique_ptr<DataOutput> dataOutput;
    std::unique_ptr<TDatenausgabe> dataOutputWindow;
    // The features added to the main window: the journal's menu and messages, the motion of
    // the machine with the feed beside the digits, the marks of compensated scales, and
    // "Antasten".
    std::unique_ptr<JournalWiring> journalWiring;
    std::unique_ptr<MotionWatch> motion;
    std::unique_ptr<FeedDisplay> feed;
    std::unique_ptr<CompensationMarks> compensationMarks;
    std::unique_ptr<ProbingWiring> probing;
    // The plan of a batch of parts ("Arbeitsplan") and its window.
    std::unique_ptr<PlanWiring> plans;

private:
    // MainWindowPeers
    void showZeroPointWindow() override;
    void showToolWindow() override;
    void showBoltCircleWindow() override;
    void showInfoWindow() override;
    AxisSettingsForm& axisSettingsForm() override;
    void offerPorts(const QList<int>& portNumbers) override;
    void showPortDialog() override;
    void setBAxisWindowVisible(bool visible) override;
    void showRotaryAxis(const AxisPicture& picture) override;
    void setRotaryReferenceCaption(const QString& caption) override;
    void setRotaryReferenceEnabled(bool enabled) override;
    QSize bAxisWindowFrame() const override;
    void placeBAxisWindowClient(const QRect& globalRect) override;
    void setAxisNames(const std::array<QString, 3>& names) override;
    void setCircleToolNumber(const QString& text) override;
    bool toolWindowShown() const override;
    void focusToolEntry(ToolEntryRef entry) override;

    // AxisSettingsHost
    void saveAndReloadSettings() override;
    void bringMainWindowToFront() override;

    // PortDialogHost, RotaryWindowHost
    void setStatusText(const QString& text) override;
    void openChosenPort() override;
    void referenceRun(int axisNumber) override;
    QString changeDatum(DatumKind kind, const std::function<QString()>& operation) override;

    // ToolWindowHost
    void recompute() override;
    QString selectedToolText() const override;
    void setSelectedToolText(const QString& text) override;
    void setToolFileLabel(const QString& text) override;
    void showMainWindow() override;
    void pauseReadout() override;
    void resumeReadoutIfConnected() override;

    // ZeroPointWindowHost (showing the main window and the readout as above)
    QString selectionText() const override;
    void setSelectionText(const QString& text) override;
    void reevaluateSelection() override;
    double capturedPosition(AxisId axis) const override;
    void setZeroPointFileLabel(const QString& fileName) override;

    // BoltCircleHost
    void resumeReadout() override;
    void confirmCircleCentre() override;
    void clearCircleCentre() override;
    bool switchRadiusCompensationOff() override;
    void showReadingsRed() override;
    void setToolNumberText(const QString& text) override;
    bool lengthsInInches() const override;
    bool distanceToGo() const override;
    void setDistanceToGo(bool on) override;
    bool logHole(const HoleRecord& record) override;
    bool rotaryAxisShown() const override;
    int shownDecimals(AxisId axis) const override;

    // CalibrationHost
    void takeOverFactor(AxisId axis, double factor) override;

    // InfoHost (bringing the main window to the front as for the settings window)
    double deviceVersion() const override;
    QString deviceDescription() const override;
    QString connectionStatusText() const override;
    QStringList compensationLines() const override;

    // The scales' error compensation from the settings file and the program folder, with
    // its messages; after every settings load.
    void loadCompensation();
    // The menu items of the later features, in their order in the menus.
    void addFeatureItems(WindowStacking& stacking);
    // "Zoll": X, Y and Z in inches; Lochbild relabels its targets when the unit changes.
    void setLengthUnit(bool inches);
    LengthUnit unitShown_ = LengthUnit::Millimetre;
    CycleObservers observers_;

    // The B window over the Z length-compensation group, kept there while the desktop frames it.
    std::unique_ptr<BWindowPlacement> bAxisPlacement_;

    ReadoutCore& core_;
    Dialogs& dialogs_;
    QString programFolder_;
    HoleLog holeLog_;  // "Bohrprotokoll.csv" in the program folder
    DesktopUrlOpener urls_;  // the maker's site opens in the default browser
};

}  // namespace sorvana
