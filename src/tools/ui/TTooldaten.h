#pragma once
// Window "Tooldaten": the ten rows of the tool table with four number entries each, the
// note of the row being edited, and the buttons that save, open and go back. The window
// mirrors the ToolTable: what the operator types goes into the table, what the program
// puts into the table (recompute, open) shows in the entries.

#include "tools/ToolTable.h"
#include "tools/ui/ToolWindowHost.h"

#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sorvana {

class TTooldaten : public QWidget {
    Q_OBJECT
public:
    TTooldaten(ToolTable& table, const ToolWindowServices& services, QWidget* parent = nullptr);
    ~TTooldaten() override;

    ToolTable& table() { return table_; }

    // The focus helpers (focusvergabe_t<n>l ...): the focus to one entry.
    void focusEntry(ToolEntryRef ref);
    // Entries and notes show the table's texts again.
    void showTableTexts();
    // Opens the tool file at `path` as "Öffnen" does with the file chosen: tool number 0,
    // the numbers and notes into the table, the file's name on the main window, the
    // messages shown. A file that cannot be read leaves the table as it was (the tool
    // number is 0 all the same). True when everything was read (and missing notes written).
    bool openFile(const QString& path);

    // Handlers of the buttons, the window events and the page keys.
    void Speichern_TooldatenClick();
    void toeffnenClick();
    void Abbrechen_tooldatenClick();
    void FormShow();
    void FormResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void T1LChange(ToolEntryRef ref);
    void T1dExit();
    void rowEnter(int tool);
    void rowKeyDown(int tool, int key);
    void Memot10Change();
    void noteEdited(int tool);
    void recompute();
    // The file into the table, its name on the main window, the messages; true when whole.
    bool loadFile(const QString& path);
    // The recompute's check of the entries, applied here: messages, resets and focus.
    void checkEntries();
    void showEntryText(ToolEntryRef ref);
    void showNoteText(int tool);
    QLineEdit* edit(ToolEntryRef ref) const;
    // Which entry an object is, if it is one.
    bool entryOf(const QObject* object, ToolEntryRef& ref) const;

    ToolTable& table_;
    ToolWindowHost& host_;
    Dialogs& dialogs_;
    WindowStacking& stacking_;
    TextMeasure& measure_;
    QString programFolder_;

    // Own dialogs and recomputes open boxes of their own; they neither leave the window
    // nor count as leaving an entry.
    int busy_ = 0;
    bool showingNote_ = false;

    std::array<QLabel*, kToolCount> rowLabels_{};                     // T1 .. T10
    std::array<QFrame*, kToolCount> panels_{};                        // PanelT1 ..
    std::array<std::array<QLineEdit*, 4>, kToolCount> entries_{};     // by ToolField
    std::array<QPlainTextEdit*, kToolCount> memos_{};                 // Memot1 ..
    QLabel* Laenge = nullptr;
    QLabel* TDurchmesser = nullptr;
    QLabel* fein = nullptr;
    QLabel* Labelmm1 = nullptr;
    QLabel* Labelmm2 = nullptr;
    QLabel* LabelLmm = nullptr;
    QLabel* LabelDurschmesser_mm = nullptr;
    QPushButton* Speichern_Tooldaten = nullptr;
    QPushButton* toeffnen = nullptr;
    QPushButton* Abbrechen_tooldaten = nullptr;

    // Kept at creation for the layout rule.
    struct DesignSizes {
        int clientWidth = 0, clientHeight = 0;
        int t1Width = 0, t1Height = 0;
        int laengeHeight = 0;
        int memoWidth = 0, memoHeight = 0, memoFontSize = 0;
        int saveHeight = 0;
    } design_;
};

}  // namespace sorvana
