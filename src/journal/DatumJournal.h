#pragma once
// The datum journal: every change the operator makes to an axis's set offset or centre
// shift, for undo and redo, and kept in a file in the program folder so that a datum set
// relative to a found reference mark can be taken over after a restart and a new
// reference run.
//
// Wiring: run each operation through record(), e.g.
//   journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
//   const QString msg = journal.record(core, axis, DatumKind::Setzen,
//                                      [&] { return presetAxis(core, axis, text); });
// An operation that changes nothing records nothing.

#include "journal/JournalFormat.h"
#include "platform/AppendFile.h"

#include "core/ReadoutCore.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <deque>
#include <optional>
#include <type_traits>
#include <initializer_list>
#include <vector>
#include <utility>

namespace sorvana {

class DatumJournal {
public:
    static constexpr int kUndoSteps = 100;
    // The file is rewritten with only the current state once it grows past this.
    static constexpr qint64 kCompactionSize = 1024 * 1024;

    DatumJournal() = default;
    DatumJournal(const DatumJournal&) = delete;
    DatumJournal& operator=(const DatumJournal&) = delete;

    // Opens the journal file of `programFolder` at program start and takes from it what
    // the last run left. A file that cannot be read, is damaged in the middle or belongs
    // to another program folder is set aside under a new name and a fresh one begun; the
    // text for the operator is returned (also when the file cannot be written at all).
    // Without open() the journal keeps undo and redo in memory only.
    std::optional<QString> open(const QString& programFolder, const QDateTime& now = QDateTime::currentDateTime());
    QString filePath() const { return path_; }

    // Runs `operation` on `axis` and records the change of its datum as `kind`.
    template <class Operation>
    auto record(ReadoutCore& core, AxisId axis, DatumKind kind, Operation&& operation)
        -> std::invoke_result_t<Operation>
    {
        return recordTogether(core, {axis}, kind, std::forward<Operation>(operation));
    }
    // The same for an operation on several axes at once (the circle centre of X and Y):
    // one step for undo and redo.
    template <class Operation>
    auto recordTogether(ReadoutCore& core, std::initializer_list<AxisId> axes, DatumKind kind, Operation&& operation)
        -> std::invoke_result_t<Operation>
    {
        std::vector<std::pair<AxisId, Before>> before;
        for (AxisId a : axes)
            before.emplace_back(a, beforeOf(core, a));
        if constexpr (std::is_void_v<std::invoke_result_t<Operation>>) {
            std::forward<Operation>(operation)();
            noteChanges(core, kind, before);
        } else {
            auto result = std::forward<Operation>(operation)();
            noteChanges(core, kind, before);
            return result;
        }
    }
    // What an axis showed relative to its scale before a change: its datum, the reference
    // shift the readout added, whether it took off the error of the axis's table, and the
    // linear factor in force.
    struct Before {
        Datum datum;
        double shift = 0;
        bool table = false;
        double factor = 0;
    };
    static Before beforeOf(const ReadoutCore& core, AxisId axis);
    // The same for an operation already done, from what the axes had before it.
    void noteChanges(const ReadoutCore& core, DatumKind kind, const std::vector<std::pair<AxisId, Before>>& before);

    // Undo or redo the last change on any axis: the axis shows again exactly what it
    // showed before (after) that change, whatever reference shift the readout adds now
    // (a "Ref" undone after its mark was found again included), with the linear factor
    // then in force (a calibration undone gives back the datum and the old factor together).
    // The text for the status bar, e.g. "X: Nullen rückgängig gemacht" / "X: Nullen
    // wiederhergestellt", and the factor that came back when it changed ("X: Kalibrieren
    // rückgängig gemacht, wieder Faktor 100,00 µm/m"); nothing when there is nothing to undo
    // or redo.
    std::optional<QString> undo(ReadoutCore& core);
    std::optional<QString> redo(ReadoutCore& core);
    bool canUndo() const { return !undo_.empty(); }
    // How many steps were recorded in this run (also those since dropped from undo).
    std::size_t stepsRecorded() const { return stepsRecorded_; }
    bool canRedo() const { return !redo_.empty(); }

    // The bolt-hole circle has ended: its centre zeroings leave undo and redo, so that no
    // sequence of them brings a centre shift back.
    void forgetCircleCentres();

    // Asked when the axis's reference has been found ("Ref… OK"): the question for the
    // operator, "Nullpunkt von X aus der letzten Sitzung übernehmen?", once per axis and
    // run, and only when the last run left a datum set relative to the reference mark
    // that would change what the axis shows.
    std::optional<QString> restoreQuestion(AxisId axis, const ReadoutCore& core);
    // On "Ja": gives the axis that datum back (recorded for undo) and returns the set
    // offset it now has; nothing when there is nothing to take over.
    std::optional<double> applyRestore(AxisId axis, ReadoutCore& core);
    // On "Nein": the datum the axis has now is the one the next run offers, not the older
    // one that was declined.
    void declineRestore(AxisId axis, const ReadoutCore& core);

    // A failure to write the file found since the last call, said once each time writing
    // stops working.
    std::optional<QString> takeMessage();
    // Writing the file fails; cleared once a later write works again.
    bool writeFailing() const { return writeFailed_; }

    static Datum datumOf(const ReadoutCore& core, AxisId axis);

private:
    struct Entry {
        DatumRecord record;     // before and after as the operation left them
        bool beforeReferenced;  // the datum before it was set relative to the reference mark
        double shiftBefore;     // the reference shift the readout added before the change
        double shiftAfter;      // and after it (for "Ref": once the mark is found again)
        bool tableBefore;       // the axis's error table was in force before the change
        bool tableAfter;        // and after it (for "Ref": once the mark is found again)
        double factorBefore;    // the linear factor in force before the change (µm/m)
        double factorAfter;     // and after it (a calibration changes it)
    };

    // One step of undo and redo: the changes of one operation, one per axis it changed.
    using Step = std::vector<Entry>;
    // forward: a redo ("wiederhergestellt"), else an undo ("rückgängig gemacht").
    static QString stepText(const ReadoutCore& core, const Step& step, bool forward);

    void apply(ReadoutCore& core, const Entry& entry, bool forward);
    void write(const DatumRecord& record);
    bool retryWriting();
    void compact();
    bool startFresh();
    std::optional<double> restorableOffset(AxisId axis, const ReadoutCore& core) const;
    DatumRecord describe(const ReadoutCore& core, AxisId axis, DatumKind kind, const Datum& before,
                         DatumAction action, bool referenced) const;

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::size_t stepsRecorded_ = 0;
    // Whether each axis's current datum was set relative to its reference mark.
    std::array<bool, 4> referenced_{true, true, true, true};
    // The last record of each axis: what the next run takes over. As loaded, and as now.
    std::array<std::optional<DatumRecord>, 4> lastRun_{};
    std::array<std::optional<DatumRecord>, 4> latest_{};
    std::array<bool, 4> asked_{};

    QString folder_;
    QString path_;
    AppendFile file_;
    bool writeFailed_ = false;
    bool keepOff_ = false;  // the file there is not ours and could not be set aside
    std::optional<QString> message_;
};

}  // namespace sorvana
