#pragma once
// Window "Arbeitsplan": the plan of a batch of parts. Editing: the plan's name, unit and
// table files, its steps in a table with the values of the chosen step below it, teach-in
// ("Position übernehmen"), insert, delete and move, the file and the exports. "Abarbeiten"
// runs the plan for a number of parts: the note of each step large, the counters, the
// targets through the window's own hole guide, "Weiter" and "Zurück"; the plan's tool and
// zero-point tables come into force as the run starts, the step's tool and zero point as
// the operator agrees, and every position done goes into the hole log with the plan, part
// and step.

#include "boltcircle/HoleGuide.h"
#include "plans/PlanDocument.h"
#include "plans/PlanRun.h"
#include "plans/PlanRunState.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace sorvana {

class Dialogs;
class PlanHost;
struct FileDialogSpec;

class TArbeitsplan : public QWidget {
    Q_OBJECT
public:
    TArbeitsplan(Dialogs& dialogs, PlanHost& host, QWidget* parent = nullptr);

    // Design client sizes on a 1024 x 768 screen: the editing, and the run, which leaves
    // more of the main window in sight.
    // Both are as narrow as Lochbild, so the digits stay in sight beside them.
    static constexpr QSize kEditDesign{440, 720};
    static constexpr QSize kRunDesign{440, 520};

    HoleGuide& guide() { return guide_; }
    const PlanDocument& document() const { return document_; }

    // Opens the plan at `path` (after the question for unsaved changes) and shows the
    // window; a file that cannot be read is said and the plan in the window stays. True
    // when the plan was opened.
    bool openPlan(const QString& path);
    // Once at the start, after the plan of the last session was opened or not: a run of the
    // plan in the window that was cut off (the program killed, the power gone) is offered
    // to go on where it stood; "Nein", or a run that cannot go on, forgets it.
    void offerInterruptedRun();
    // The program ends: unsaved changes are offered to be saved first.
    void saveBeforeTheEnd() { unsavedChangesSettled(false); }

    // Editing.
    void PositionUebernehmenClick();
    void EinfuegenClick();
    void LoeschenClick();
    void NachObenClick();
    void NachUntenClick();
    // The file and the exports.
    void NeuClick();
    void OeffnenClick();
    void SpeichernClick();
    void SpeichernUnterClick();
    void CsvExportierenClick();
    void GCodeExportierenClick();
    // The run.
    void AbarbeitenClick();
    void WeiterClick();
    void ZurueckClick();
    void BearbeitenClick();
    void EndeClick();

    // "Restweg" checked or not (the setting every hole guide shares).
    void setDistanceToGo(bool on);
    // The digits' unit or decimals changed: the run's targets follow.
    void showUnits();
    // "Vorgaben" follows the tool and zero point in force in the main window (after every
    // readout cycle; cheap while nothing changed).
    void showSettings();
    // X, Y and Z carry the names the axes go by.
    void setAxisNames(const std::array<QString, 3>& names);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (TArbeitsplan_steps.cpp and TArbeitsplan_run.cpp).
    QWidget* buildEditPage();
    QWidget* buildStepForm();
    QWidget* buildRunPage();
    QLayout* buildButtonRow();
    QLineEdit* addEntry(const char* name, bool number);
    QLabel* buddyLabel(const QString& text, QWidget* buddy);
    // A part of the window laid out by `layout`, without margins of its own.
    QWidget* newPane(const char* name, QLayout* layout);
    QPushButton* addButton(const char* name, const QString& text, void (TArbeitsplan::*handler)());

    // Editing: what the window shows of the document, and the operator's entries.
    int currentStep() const;
    void showPlan(int selectStep);
    void showStepRow(int index);
    void showStepForm();
    void labelAxes();
    bool commitEntry(QLineEdit* entry);
    bool commitFocusedEntry();
    void chooseTableFile(bool tools);
    QString dialogFolder() const;
    void say(const std::optional<QString>& message);

    // The file: unsaved changes asked for; saving with and without a new name.
    bool unsavedChangesSettled(bool dropWhenDeclined);
    bool save();
    bool saveAs();
    void takeDocument(PlanDocument document);
    bool openFile(const QString& path);
    // An export of the plan's steps into a file the operator names.
    void exportPlan(const FileDialogSpec& spec, const std::function<QByteArray(const Plan&)>& bytes);

    // The run (TArbeitsplan_run.cpp).
    TargetDisplay targetDisplay() const;
    // The plan's tool and zero-point tables into force before its run; false when the run
    // does not start (the operator said "Nein", or a file could not be opened).
    bool bringTablesIntoForce();
    void bringStepIntoForce();
    // The run taken up as "Abarbeiten" takes it up (tables, tool and zero point); false
    // when it does not start.
    bool takeUpRun(PlanRun run);
    // Where the run stands into the program folder, or away once it has ended.
    void keepRunState();
    void showRun();
    void endRun();
    void showPage(bool run);

    // The guide follows the window's activation, as every guide window's does.
    void followActivation();
    void leaveGuide();

    Dialogs& dialogs_;
    PlanHost& host_;
    HoleGuide guide_;
    PlanDocument document_;
    std::optional<PlanRun> run_;
    RunStateFile runStateFile_;
    std::array<QString, 3> names_{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    bool placed_ = false;
    bool showing_ = false;  // the window is filling its controls: their signals change nothing

    QWidget* editPage_ = nullptr;
    QWidget* runPage_ = nullptr;
    // The row of buttons at the bottom: those of the editing, those of the run, and "Ende".
    std::vector<QWidget*> editButtons_;
    std::vector<QWidget*> runButtons_;
    // "Position übernehmen" and "Weiter": their keys act at once.
    QList<QAbstractButton*> takesPositions_;
    // Editing.
    QLineEdit* Name = nullptr;
    QComboBox* Einheit = nullptr;
    QLineEdit* Werkzeugdatei = nullptr;
    QLineEdit* Nullpunktdatei = nullptr;
    QTableWidget* Schritte = nullptr;
    QComboBox* Art = nullptr;
    QHash<QLineEdit*, StepField> fields_;  // the step form's number entries and the note
    struct FieldControls {
        QLabel* label = nullptr;
        QWidget* entry = nullptr;
    };
    std::map<StepField, FieldControls> fieldControls_;  // shown for the kinds that have the field
    QCheckBox* Rahmen = nullptr;
    QLineEdit* Teile = nullptr;
    // The run.
    QLabel* Teil = nullptr;
    QLabel* Schritt = nullptr;
    QLabel* Loch = nullptr;
    QLabel* HinweisGross = nullptr;
    std::array<QLabel*, 4> targetLetters_{};  // X, Y, Z, B
    std::array<QLabel*, 4> targets_{};        // ZielX, ZielY, ZielZ, ZielB
    QLabel* Vorgaben = nullptr;
    QCheckBox* Restweg = nullptr;
    QPushButton* Zurueck = nullptr;
    QPushButton* Weiter = nullptr;
    QPushButton* Ende = nullptr;
};

}  // namespace sorvana
