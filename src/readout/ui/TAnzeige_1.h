#pragma once
// The main window: large digits of X, Y and Z with their button rows, the tool and
// zero-point selectors, the menu and the status bar. It runs the start sequence, the
// 10 ms readout cycle and the exit command.

#include "readout/CycleHost.h"
#include "readout/ReadoutCore.h"
#include "readout/ReadoutCycle.h"
#include "tools/CompensationMode.h"

#include <QMainWindow>

#include <array>
#include <memory>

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
class SensorLibrary;
class ValueBox;
class UpDown;
class TNullpunktdaten;
class TReferenzpunktverschiebungform;
class TTooldaten;
class TTeilkreis;
class TInfo;
class TB_Achse_Form;
class TSerielle_Schnittstelle_oeffnen;

// The windows created after the main window, which it shows, hides and relabels.
struct SecondaryWindows {
    TNullpunktdaten* zeroPoints = nullptr;
    TReferenzpunktverschiebungform* axisSettings = nullptr;
    TTooldaten* tools = nullptr;
    TTeilkreis* boltCircle = nullptr;
    TInfo* info = nullptr;
    TB_Achse_Form* bAxis = nullptr;
    TSerielle_Schnittstelle_oeffnen* portDialog = nullptr;
};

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

class TAnzeige_1 : public QMainWindow, public CycleHost {
    Q_OBJECT
public:
    struct Services {
        Dialogs& dialogs;
        TextMeasure& measure;
        QString programFolder;
    };

    TAnzeige_1(ReadoutCore& core, Services services, QWidget* parent = nullptr);
    ~TAnzeige_1() override;

    void attachWindows(const SecondaryWindows& windows);
    void setSensorLibrary(SensorLibrary* library);

    // Start sequence (Timer1), readout cycle (Schleife) and exit command.
    void USB_Install();
    void SchleifeTimer();
    void EndeClick();

    // Presentation of one axis (the cycle's last step).
    void ShowAxisValue(AxisId axis);
    void ShowAxisError(AxisId axis, int code);
    // Layout rule: scales every control from the client size.
    void FormResize();
    int layoutRunCount() const { return layoutRuns_; }
    int valueFontSize(AxisId axis) const { return valueFontSize_[channelOf(axis)]; }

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
    void showAxisValue(AxisId axis) override { ShowAxisValue(axis); }
    void showAxisError(AxisId axis, int code) override { ShowAxisError(axis, code); }
    QString readComSetting() override;
    void openSerialPort() override;
    void searchPortsAndAsk() override;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void showEvent(QShowEvent* event) override;    // FormShow
    void changeEvent(QEvent* event) override;      // FormActivate
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void buildAxisBlock(AxisId axis);
    void buildToolAndZeroPointArea();
    void buildStatusBar();
    void buildMenu();
    void updateClock();
    void shutDown();
    void restartCycleIfConnected();
    CompensationMode compensationMode(AxisId axis) const;
    void drawLinearValue(AxisId axis);

    ReadoutCore& core_;
    Services services_;
    ReadoutCycle cycle_;
    SecondaryWindows windows_;
    SensorLibrary* library_ = nullptr;
    std::array<AxisBlock, 3> blocks_{};
    std::array<int, 3> valueFontSize_{};
    int layoutRuns_ = 0;
    bool settingsMessageShown_ = false;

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
