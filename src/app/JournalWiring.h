#pragma once
// The datum journal as the operator meets it: the menu "Bearbeiten" with "Rückgängig"
// (Strg+Z) and "Wiederholen" (Strg+Y), "Halbieren" on the context menu of every value box
// and as the key "H" in a preset entry, the question whether an axis takes back the datum
// of the last run once its reference mark is found, and the journal's messages with the
// note in the status bar while the file cannot be written. Every datum change of the
// program is recorded through it. A linear factor that undo or redo brings back (that of a
// calibration) is written to the settings file at once, as "Kalibrieren" wrote it.

#include "core/ReadoutCore.h"
#include "journal/DatumJournal.h"
#include "readout/ui/DatumRecorder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace sorvana {

class Dialogs;
class StatusNote;
class TAnzeige_1;

class JournalWiring : public QObject, public DatumRecorder {
    Q_OBJECT
public:
    JournalWiring(DatumJournal& journal, ReadoutCore& core, TAnzeige_1& main, Dialogs& dialogs, QString programFolder);

    // DatumRecorder: one step; a journal that cannot be written says so after the change.
    void recordDatumChange(AxisId axis, DatumKind kind, const std::function<void()>& operation) override;
    // One operation on several axes (the circle centre, a probed point): one step.
    void recordTogether(const std::vector<AxisId>& axes, DatumKind kind, const std::function<void()>& operation);

    // "Bearbeiten": undo and redo of the last datum change on any axis.
    void RueckgaengigClick();
    void WiederholenClick();
    // "Halbieren": the axis shows half of what it showed.
    void halveClick(AxisId axis);

signals:
    // Undo or redo gave an axis another linear factor; `said` is the text of the status bar.
    void linearFactorRestored(const QString& said);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // "H" in a preset entry

private:
    void buildMenu();
    // The start sequence: the datums of the last run, for the axes whose marks are found again.
    void openAtStart();
    void offerLastRunDatum(AxisId foundAxis);
    // Undo or redo by `step`: the status bar says what it did, a factor it changed is kept.
    void undoOrRedo(std::optional<QString> (DatumJournal::*step)(ReadoutCore&), const QString& nothing);
    // The journal's message, once, and the note while it cannot write.
    void tell();

    DatumJournal& journal_;
    ReadoutCore& core_;
    TAnzeige_1& main_;
    Dialogs& dialogs_;
    QString programFolder_;
    StatusNote* note_ = nullptr;
};

}  // namespace sorvana
