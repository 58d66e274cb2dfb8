#pragma once
// Window "Nullpunktdaten": the ten zero points N1..N10 with their X, Y and Z fields and
// notes, the take-over of the current axis positions into the active row, and saving
// and opening the table. Created once at start, hidden, shown by the main window.

#include "core/ReadoutCore.h"
#include "zeropoints/ZeroPointTable.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sorvana {

class Dialogs;
class TextMeasure;
class WindowStacking;
class ZeroPointWindowHost;

struct ZeroPointWindowServices {
    ZeroPointTable& table;
    ZeroPointWindowHost& host;
    Dialogs& dialogs;
    WindowStacking& stacking;
    TextMeasure& measure;
    QString programFolder;  // start folder of the file dialogs
};

class TNullpunktdaten : public QWidget {
    Q_OBJECT
public:
    TNullpunktdaten(const ZeroPointWindowServices& services, QWidget* parent = nullptr);
    ~TNullpunktdaten() override;

    // Column captions and take-over captions from the axis names: "X", "X übernehmen".
    void setAxisNames(const QString& x, const QString& y, const QString& z);
    // Field texts and notes as the table holds them (after the table was changed elsewhere).
    void showTable();
    // Opens the zero-point file at `path` as "Öffnen" does with the file chosen: zero
    // point 0, the coordinates and notes into the table, the file's name on the main
    // window, the messages shown. A file that cannot be read leaves the table as it was
    // (the zero point is 0 all the same). True when everything was read (and missing notes
    // written).
    bool openFile(const QString& path);

    int currentRow() const { return currentRow_; }

    // Handlers, as the buttons and events call them.
    void Speichern_NullpunktdatenClick();
    void oeffnenClick();
    void Abbrechen_NullpunktdatenClick();
    void X_uebernehmenClick();
    void Y_uebernehmenClick();
    void Z_uebernehmenClick();
    void FormResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:

    void build();
    void FormCreate();
    void FormShow();
    void FormKeyPress(QKeyEvent* event);
    void FormCloseQuery();
    void n(int row, AxisId axis, const QString& text);  // text change of any field
    void NXEnter(int row);  // NX1Enter .. NX10Enter
    void NX1Exit();             // the entry check of all thirty fields
    bool checkFields();         // the entry check; true when every field passed
    void nxLKeyDown(int row, int key);  // nx1LKeyDown .. nx10LKeyDown
    void focusvergabe(int row, AxisId axis);  // focusvergabe_nx1 .. focusvergabe_nz10
    void takeOver(AxisId axis);
    void returnToMain(bool endsSave);
    // The file into the table, its name on the main window, the messages; true when whole.
    bool loadFile(const QString& path);
    void setFieldText(int row, AxisId axis, const QString& text);

    QLineEdit*& field(int row, AxisId axis) { return fields_[channelOf(axis)][row - 1]; }

    ZeroPointTable& table_;
    ZeroPointWindowHost& host_;
    Dialogs& dialogs_;
    WindowStacking& stacking_;
    TextMeasure& measure_;
    QString programFolder_;

    std::array<std::array<QLineEdit*, kZeroPointRows>, 3> fields_{};
    std::array<QFrame*, kZeroPointRows> panels_{};
    std::array<QLabel*, kZeroPointRows> rowLabels_{};
    std::array<QPlainTextEdit*, kZeroPointRows> notes_{};
    std::array<QLabel*, 3> headers_{};
    std::array<QLabel*, 3> units_{};
    std::array<QPushButton*, 3> takeOverButtons_{};
    QPushButton* Speichern_Nullpunktdaten = nullptr;
    QPushButton* oeffnen = nullptr;
    QPushButton* Abbrechen_Nullpunktdaten = nullptr;

    int currentRow_ = 0;
    bool checking_ = false;  // the entry check is running (it moves the focus itself)
    bool showingTable_ = false;

    // Sizes recorded at creation for the layout rule.
    struct Design {
        int width = 0, height = 0;
        int rowLabelWidth = 0, rowLabelHeight = 0;
        int headerHeight = 0;
        int takeOverWidth = 0, takeOverHeight = 0;
        int noteFontSize = 0;
    } design_;
};

}  // namespace sorvana
