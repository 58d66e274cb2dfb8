#pragma once
// The main window: large digits of X, Y and Z with their button rows, the tool and
// zero-point selectors, the menu and the status bar. It runs the start sequence, the
// 10 ms readout cycle and the exit command; the device session it is given does the
// device work, and the application starts and stops that session.

#include "device/DeviceSession.h"
#include "platform/IniFile.h"
#include "readout/CycleHost.h"
#include "readout/LayoutRule.h"
#include "core/ReadoutCore.h"
#include "readout/ReadoutCycle.h"
#include "journal/JournalFormat.h"
#include "ui/LetterMark.h"
#include "zeropoints/ZeroPointSelection.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace sorvana {

class Dialogs;
class TextMeasure;
class WindowStacking;
class SensorLibrary;
class ValueBox;
class UpDown;
class MainWindowPeers;
class DatumRecorder;
class ToolTable;
class ZeroPointTable;

// One block of the main window: the digits of an axis and its row of buttons.
struct AxisBlock {
    QWidget* block = nullptr;       // Anzeige_x
    QWidget* panel = nullptr;       // PanelX
    QLabel* letter = nullptr;       // Anzeige1X
    ValueBox* valueBox = nullptr;   // PaintBox1
    QLineEdit* rename = nullptr;    // x_umbenennen
    QPushButton* axisButton = nullptr;  // ButtonX
    QPushButton* clear = nullptr;   // Nulpunktx_loeschen ("CE")
    QComboBox* presetEntry = nullptr;   // Setzen_X
    QPushButton* preset = nullptr;  // Setzen
    QPushButton* zero = nullptr;    // Zaehlerx_Nullen
    QPushButton* reference = nullptr;   // Referenzpunkt_X
    QFrame* errorBar = nullptr;     // Fehler1
    QGroupBox* compensation = nullptr;  // RadioGroup1
    std::array<QRadioButton*, 3> compensationItems{};
};

class TAnzeige_1 : public QMainWindow, public CycleHost, public SerialLinkHost, public ZeroPointSource {
    Q_OBJECT
public:
    struct Services {
        Dialogs& dialogs;
        TextMeasure& measure;
        WindowStacking& stacking;
        QString programFolder;
    };

    TAnzeige_1(ReadoutCore& core, Services services, QWidget* parent = nullptr);
    ~TAnzeige_1() override;

    void setPeers(MainWindowPeers* peers) { peers_ = peers; }
    // The tool and zero-point tables, which the table windows edit.
    void setTables(ToolTable* tools, ZeroPointTable* zeroPoints);
    // Who records the operators' datum changes (undo, the journal file); none: they just run.
    void setDatumRecorder(DatumRecorder* recorder) { recorder_ = recorder; }
    // Runs an operator's change of an axis's datum through the recorder.
    void changeDatum(AxisId axis, DatumKind kind, const std::function<void()>& operation);
    // The hole guides (bolt-hole circle, hole patterns): colours and distances to go.
    void setHoleGuidance(HoleGuidance* guidance) { cycle_.setHoleGuidance(guidance); }
    // Told what every readout cycle presented (the data output).
    void setReadoutObserver(ReadoutObserver* observer) { cycle_.setObserver(observer); }

    // Tool selection: the recompute of the tool table and the tool number's checks.
    void Tooltabelle();
    void Werkzeug_NrExit();
    QString toolNumberText() const;
    void setToolNumberText(const QString& text);  // its change runs the recompute
    void setToolFileLabel(const QString& text);   // ToolDatei
    // Zero-point selection and the shift of X, Y, Z by the selected zero point.
    void Nullpunkt_NRChange();
    void Nullpunkt_NRExit();
    QString zeroPointSelectionText() const;
    void setZeroPointSelectionText(const QString& text);
    void setZeroPointFileLabel(const QString& text);  // NullpDatei
    double zeroPointShift(AxisId axis) override;      // Nullpunkt_tabelle_berechnenClick
    // Both radius compensations to "Aus"; true when one was on.
    bool switchRadiusCompensationOff();
    // The readout timer, held by the table windows and the bolt-hole circle.
    void pauseReadout();
    void resumeReadout();
    void resumeReadoutIfConnected();
    // The device session the clicks and the cycle go through (owned by the application).
    void setDeviceSession(DeviceSession* device);
    // A library loaded elsewhere as the session's USB source.
    void setSensorLibrary(SensorLibrary* library);

    // Start sequence (Timer1), readout cycle (Schleife) and exit command.
    void USB_Install();
    void SchleifeTimer();
    void EndeClick();

    // Layout rule: scales every control from the client size.
    void FormResize();
    int layoutRunCount() const { return layoutRuns_; }
    int valueFontSize(AxisId axis) const { return valueFontSize_[channelOf(axis)]; }

    // Axis operations under the digits (one handler of each kind for all three rows).
    void presetClick(AxisId axis);         // "Setzen"
    void zeroClick(AxisId axis);           // "Nullen"
    void clearClick(AxisId axis);          // "CE"
    void referenceClick(AxisId axis);      // "Ref"
    void axisButtonClick(AxisId axis);     // "&X": focus to "CE"
    void presetEntryExit(AxisId axis);     // the preset entry loses the focus
    void SetzenClick() { presetClick(AxisId::X); }
    void SetzenYClick() { presetClick(AxisId::Y); }
    void SetzenZClick() { presetClick(AxisId::Z); }
    void Zaehlerx_NullenClick() { zeroClick(AxisId::X); }
    void Zaehlery_NullenClick() { zeroClick(AxisId::Y); }
    void Zaehlerz_NullenClick() { zeroClick(AxisId::Z); }
    void Nulpunktx_loeschenClick() { clearClick(AxisId::X); }
    void Nulpunkty_loeschenClick() { clearClick(AxisId::Y); }
    void Nulpunktz_loeschenClick() { clearClick(AxisId::Z); }
    void Referenzpunkt_XClick() { referenceClick(AxisId::X); }
    void Referenzpunkt_yClick() { referenceClick(AxisId::Y); }
    void Referenzpunkt_zClick() { referenceClick(AxisId::Z); }
    // The windows of the menu "Werkzeuge" and the info window.
    void tooldatentabellenClick();
    void NullpunktdatentabellenClick();
    void teilkreiClick();
    void Info1Click();
    // Circle-centre zeroing, run by the bolt-hole circle (the application records both as
    // one step of the journal).
    void Teilapparat_NullenxClick();
    void Teilapparat_NullenyClick();

    // Axis configuration commands of the menu "Achse".
    void setAxisCount(int count);          // "X", "X Y", "X Y Z"
    void X1Click() { setAxisCount(1); }
    void XY1Click() { setAxisCount(2); }
    void XYZ1Click() { setAxisCount(3); }
    void B_AchseClick();
    void setCountDirection(AxisId axis, bool reversed);
    void NormalxClick() { setCountDirection(AxisId::X, false); }
    void UmkehrxClick() { setCountDirection(AxisId::X, true); }
    void NormalyClick() { setCountDirection(AxisId::Y, false); }
    void UmkehryClick() { setCountDirection(AxisId::Y, true); }
    void NormalzClick() { setCountDirection(AxisId::Z, false); }
    void UmkehrzClick() { setCountDirection(AxisId::Z, true); }
    void NormalbClick() { setCountDirection(AxisId::B, false); }
    void umkehrbClick() { setCountDirection(AxisId::B, true); }
    void startRename(AxisId axis);         // the "Umbenennen" items and a click on the letter
    void renameStep(AxisId axis);          // the rename edit loses the focus
    void XumbennenenClick() { startRename(AxisId::X); }
    void yumbennenenClick() { startRename(AxisId::Y); }
    void ZumbennenenClick() { startRename(AxisId::Z); }
    void x_umbenennenExit() { renameStep(AxisId::X); }
    void y_umbenennenExit() { renameStep(AxisId::Y); }
    void z_umbenennenExit() { renameStep(AxisId::Z); }
    // Captions that carry the axis names, from the current rename edits.
    void relabelFromNames();

    // Settings file: load and apply, and write from the current state.
    void StartClick();
    void Speichern1Click();
    void ReferenzpunktverschiebungClick();
    IniFile& settingsFile() { return settingsFile_; }

    // What the program adds to the window: a small text beside an axis letter (placed with
    // the letter by every layout pass) and a widget at the right of the status bar.
    LetterMark* addLetterMark(AxisId axis, const QString& objectName, LetterMark::Line line);
    void addStatusWidget(QWidget* widget);

    QString statusText(int panel) const;
    AxisBlock& block(AxisId axis) { return blocks_[channelOf(axis)]; }
    QTimer* Timer1 = nullptr;
    QTimer* Schleife = nullptr;

    // CycleHost
    void setStatusText(const QString& text) override;
    void setReferenceCaption(AxisId axis, const QString& caption) override;
    void hideLinearReferenceButtons() override;
    void enableReferenceButtons() override;
    void disablePeriodLengthEdits() override;
    void refreshValueBox(AxisId axis) override;
    void referenceFound(AxisId axis) override;
    void showAxis(AxisId axis, const AxisPicture& picture) override;
    QString statusText() const override;
    QString readComSetting() override;
    void openSerialPort() override { InstallComClick(); }
    void searchPortsAndAsk() override;

    // SerialLinkHost
    void setReferenceButtonsEnabled(bool enabled) override;
    void enableReadoutTimer() override;
    void enableClearPortCommand() override;

    // Serial port: open and identify the box on port ComClick; forget the port.
    void InstallComClick();
    void loeschenClick();

signals:
    // The start sequence has applied the settings: the device session starts now.
    void deviceStartDue();
    // The operator confirmed the exit: the device session closes before the program ends.
    void deviceShutdownDue();
    // The settings file has been loaded and applied (at start and after the settings
    // window's save): what else the file and the program folder hold is loaded now.
    void settingsApplied();
    // "Speichern" has written the settings file.
    void settingsSaved();
    // The axis's reference mark was found ("Ref… OK").
    void referenceMarkFound(sorvana::AxisId axis);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // FormKeyPress and focus exits
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void showEvent(QShowEvent* event) override;    // FormShow
    void changeEvent(QEvent* event) override;      // FormActivate
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;  // the B window follows the client area

private:
    void FormCreate();
    void buildAxisBlock(AxisId axis);
    void buildToolAndZeroPointArea();
    void buildStatusBar();
    void buildMenu();
    void connectAxisControls();
    void watchKeysAndFocus();
    void updateClock();
    void reportMissingSettingsFile();
    void shutDown();
    void paintLinearAxis(AxisId axis, const AxisPicture& picture);
    void showTableWindow(void (MainWindowPeers::*showWindow)());
    std::array<QString, 3> axisNames() const;
    void applyGeometry(const GeometryTable& rects);
    void runLayoutPass();
    AxisLetter letterOf(AxisId axis) const;  // what the axis's letter shows
    void placeBWindow();
    void connectSelectors();
    void showNote(QPlainTextEdit* panel, const QString& note);
    void placeLetterMarks();

    ReadoutCore& core_;
    Services services_;
    IniFile settingsFile_;
    DesignLayout designLayout_;
    GeometryTable geometry_;            // the controls' places as the layout left them
    QHash<QString, QWidget*> controls_; // the controls the layout places, by name
    ReadoutCycle cycle_;
    MainWindowPeers* peers_ = nullptr;
    DatumRecorder* recorder_ = nullptr;
    ToolTable* toolTable_ = nullptr;
    ZeroPointTable* zeroPointTable_ = nullptr;
    ZeroPointShiftMemory zeroPointMemory_;
    DeviceSession* device_ = nullptr;
    std::array<AxisBlock, 3> blocks_{};
    std::array<int, 3> valueFontSize_{};
    std::array<bool, 3> distanceToGo_{};  // the digits are the distance still to go
    int layoutRuns_ = 0;
    QSize layoutClient_;  // the client size the last layout was made for
    bool settingsMessageShown_ = false;
    bool missingSettingsCheckPending_ = false;

public:
    QWidget* client = nullptr;
    QLabel* Label_T = nullptr;
    QLineEdit* Werkzeug_Nr = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* ToolDatei = nullptr;
    QPlainTextEdit* MemTool = nullptr;
    QLabel* Label_N = nullptr;
    QLineEdit* Nullpunkt_NR = nullptr;
    UpDown* UpDown2 = nullptr;
    QLabel* NullpDatei = nullptr;
    QPlainTextEdit* MemNullpunkt = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 2> statusPanels{};
    QMenuBar* MainMenu1 = nullptr;
    QAction* action(const char* objectName) const;
    QMenu* menu(const char* objectName) const;
};

}  // namespace sorvana
