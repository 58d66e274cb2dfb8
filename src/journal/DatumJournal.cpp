#include "journal/DatumJournal.h"

#include "core/NumberText.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace sorvana {

namespace {

// Far more than the file ever holds once compacted; anything larger is no journal.
constexpr qint64 kLargestReadable = 16 * DatumJournal::kCompactionSize;

QString cannotWrite(const QString& path)
{
    return QStringLiteral("In \"%1\" kann nicht geschrieben werden. Die Nullpunkte werden nicht für die nächste "
                          "Sitzung aufbewahrt, bis das Schreiben wieder gelingt.")
        .arg(QDir::toNativeSeparators(path));
}

bool sameFolder(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (QDir::cleanPath(a).compare(QDir::cleanPath(b), cs) == 0)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca.compare(cb, cs) == 0;
}

// The axis's counts are relative to a found reference mark: the mark of the input it
// shows (Z's for B while the third axis is rotary).
bool referenceFound(const ReadoutCore& core, AxisId axis)
{
    return core.referenceState(countSource(core, axis)) == kReferenceFound;
}

// The axis as the operator knows it: its letter, or the name it was given.
QString shownName(const ReadoutCore& core, AxisId axis)
{
    const QString name = core.settingsOf(axis).name;
    return name.isEmpty() ? axisLetter(axis) : name;
}

}  // namespace

Datum DatumJournal::datumOf(const ReadoutCore& core, AxisId axis)
{
    const AxisReadout& r = core.axis(axis);
    return {r.setOffset, r.circleCentre};
}

std::optional<QString> DatumJournal::open(const QString& programFolder, const QDateTime& now)
{
    file_.close();
    writeFailed_ = false;
    keepOff_ = false;
    message_.reset();
    // A new run: every axis may be asked again, and nothing of another run is undone.
    asked_ = {};
    undo_.clear();
    redo_.clear();
    folder_ = QDir(programFolder).absolutePath();
    path_ = QDir(folder_).filePath(kJournalFileName);
    const QString shown = QDir::toNativeSeparators(path_);
    std::optional<QString> said;

    if (QFileInfo::exists(path_)) {
        bool tooLarge = false;
        const auto bytes = readWholeFile(path_, kLargestReadable, &tooLarge);
        ParsedJournal parsed;
        if (bytes)
            parsed = parseJournal(*bytes);
        const bool empty = bytes && bytes->isEmpty();
        const bool readable = parsed.header == ParsedJournal::Header::Valid;
        const bool ours = readable && sameFolder(parsed.programFolder, folder_);
        if (readable && ours) {
            for (const DatumRecord& r : parsed.records)
                latest_[channelOf(r.axis)] = r;
            lastRun_ = latest_;
        }
        if (!empty && (!ours || parsed.tail == ParsedJournal::Tail::Damaged)) {
            const QString aside = setFileAside(path_, now);
            if (aside.isEmpty()) {
                // Another file that cannot be moved is never written over.
                writeFailed_ = true;
                keepOff_ = true;
                return QStringLiteral("Die Datei \"%1\" ist kein brauchbares Nullpunktjournal und kann nicht umbenannt werden. "
                                      "Die Nullpunkte dieser Sitzung werden nicht aufbewahrt.")
                    .arg(shown);
            }
            const QString asideShown = QDir::toNativeSeparators(aside);
            if (!readable)
                said = QStringLiteral("Die Datei \"%1\" ist kein lesbares Nullpunktjournal. Sie wurde in \"%2\" umbenannt; "
                                      "ein neues Journal wird begonnen.")
                           .arg(shown, asideShown);
            else if (!ours)
                said = QStringLiteral("Die Datei \"%1\" ist das Nullpunktjournal des Programmordners \"%3\". Sie wurde in \"%2\" "
                                      "umbenannt; ein neues Journal wird begonnen.")
                           .arg(shown, asideShown, QDir::toNativeSeparators(parsed.programFolder));
            else
                said = QStringLiteral("Die Datei \"%1\" ist beschädigt; nur die Einträge vor der beschädigten Stelle werden "
                                      "verwendet. Die beschädigte Datei wurde in \"%2\" umbenannt.")
                           .arg(shown, asideShown);
        } else if (ours && parsed.tail == ParsedJournal::Tail::Clean) {
            // Whole: go on appending to it.
            if (file_.open(path_))
                return said;
            writeFailed_ = true;
            return cannotWrite(path_);
        }
    }
    // A new file, or the good part of a cut-off one, written as a whole.
    if (!startFresh()) {
        writeFailed_ = true;
        return said ? *said + QLatin1Char('\n') + cannotWrite(path_) : cannotWrite(path_);
    }
    return said;
}

bool DatumJournal::startFresh()
{
    file_.close();
    QByteArray bytes = encodeJournalHeader(folder_);
    for (const auto& r : latest_) {
        if (r)
            bytes += encodeDatumRecord(*r);
    }
    const bool replaced = replaceFile(path_, bytes);
    // Appending goes on in the file that is there now, the new one or the old one.
    return file_.open(path_) && replaced;
}

void DatumJournal::write(const DatumRecord& record)
{
    if (path_.isEmpty())
        return;
    // After a failure every change tries again: the file written anew holds the record.
    if (writeFailed_) {
        retryWriting();
        return;
    }
    if (!file_.append(encodeDatumRecord(record))) {
        writeFailed_ = true;
        file_.close();
        message_ = cannotWrite(path_);
        return;
    }
    if (file_.size() > kCompactionSize)
        compact();
}

bool DatumJournal::retryWriting()
{
    if (keepOff_ || !startFresh())
        return false;
    writeFailed_ = false;
    return true;
}

void DatumJournal::compact()
{
    // When the replacement fails the old file stays whole and is appended to further.
    if (!startFresh() && !file_.isOpen()) {
        writeFailed_ = true;
        message_ = cannotWrite(path_);
    }
}

std::optional<QString> DatumJournal::takeMessage()
{
    return std::exchange(message_, std::nullopt);
}

DatumJournal::Before DatumJournal::beforeOf(const ReadoutCore& core, AxisId axis)
{
    return {datumOf(core, axis), referenceShiftInForce(core, axis), core.axis(axis).tableInForce,
            core.compensationOf(axis).linearFactor};
}

DatumRecord DatumJournal::describe(const ReadoutCore& core, AxisId axis, DatumKind kind, const Datum& before,
                                   DatumAction action, bool referenced) const
{
    DatumRecord r;
    r.axis = axis;
    r.kind = kind;
    r.action = action;
    r.before = before;
    r.after = datumOf(core, axis);
    r.referenced = referenced;
    r.referenceShift = currentReferenceShift(core, axis);
    r.referenceShiftText = core.settingsOf(axis).referenceShift;
    r.periodLength = periodLengthInUse(core, axis);
    r.reversed = core.settingsOf(axis).reversed;
    r.thirdAxisRotary = core.thirdAxisRotary;
    r.linearFactor = core.compensationOf(axis).linearFactor;
    r.tableFingerprint = core.compensationOf(axis).tableFingerprint;
    return r;
}

void DatumJournal::noteChanges(const ReadoutCore& core, DatumKind kind,
                               const std::vector<std::pair<AxisId, Before>>& befores)
{
    Step step;
    for (const auto& [axis, before] : befores) {
        // "Ref" stops the shift and the error table until the mark is found again; from then
        // on the axis shows what its datum says relative to both.
        const bool ref = kind == DatumKind::Ref;
        const double shiftAfter = ref ? currentReferenceShift(core, axis) : referenceShiftInForce(core, axis);
        const bool tableAfter = ref ? !core.compensationOf(axis).table.empty() : core.axis(axis).tableInForce;
        const Datum after = datumOf(core, axis);
        const double error = core.axis(axis).tableError;
        const bool shownChanged = before.datum.setOffset + before.shift - (before.table ? error : 0.0)
                                  != after.setOffset + shiftAfter - (tableAfter ? error : 0.0);
        const double factorAfter = core.compensationOf(axis).linearFactor;
        if (after == before.datum && !shownChanged && factorAfter == before.factor)
            continue;
        const int a = channelOf(axis);
        const bool referencedNow = referenceFound(core, axis);
        const DatumRecord r = describe(core, axis, kind, before.datum, DatumAction::Done, referencedNow);
        step.push_back({r, referenced_[a], before.shift, shiftAfter, before.table, tableAfter, before.factor, factorAfter});
        referenced_[a] = referencedNow;
        latest_[a] = r;
        write(r);
    }
    if (step.empty())
        return;
    ++stepsRecorded_;
    undo_.push_back(std::move(step));
    while (undo_.size() > static_cast<std::size_t>(kUndoSteps))
        undo_.pop_front();
    redo_.clear();
}

void DatumJournal::apply(ReadoutCore& core, const Entry& entry, bool forward)
{
    const DatumRecord& e = entry.record;
    const Datum& target = forward ? e.after : e.before;
    const Datum current = datumOf(core, e.axis);
    // Only what the operation changed goes back: the bolt-hole circle may have cleared
    // the centre shift since a zeroing of this axis. The set offset makes up for a
    // reference shift that the readout adds now and did not then, or the other way.
    AxisReadout& r = core.axis(e.axis);
    if (e.before.setOffset != e.after.setOffset || entry.shiftBefore != entry.shiftAfter
        || entry.tableBefore != entry.tableAfter) {
        const double shiftNow = referenceShiftInForce(core, e.axis);
        const bool tableNow = r.tableInForce;
        // "Ref" done again clears the datum; its digits come with the reference run.
        const bool refAgain = forward && e.kind == DatumKind::Ref;
        const double shiftThen = !forward ? entry.shiftBefore : refAgain ? shiftNow : entry.shiftAfter;
        const bool tableThen = !forward ? entry.tableBefore : refAgain ? tableNow : entry.tableAfter;
        double offset = shiftThen == shiftNow ? target.setOffset : target.setOffset + shiftThen - shiftNow;
        // The error the table takes off here, where the machine stands now, as the readout
        // took it off then and does not now, or the other way round.
        if (tableThen != tableNow)
            offset += tableThen ? -r.tableError : r.tableError;
        r.setOffset = offset;
    }
    if (e.before.centre != e.after.centre)
        r.circleCentre = target.centre;
    // The factor of a calibration goes with the datum it kept in place.
    if (entry.factorBefore != entry.factorAfter)
        core.compensationOf(e.axis).linearFactor = forward ? entry.factorAfter : entry.factorBefore;
    const int a = channelOf(e.axis);
    // The value goes back with what it was relative to, as far as the reference still holds.
    referenced_[a] = (forward ? e.referenced : entry.beforeReferenced) && referenceFound(core, e.axis);
    const DatumRecord written =
        describe(core, e.axis, e.kind, current, forward ? DatumAction::Redone : DatumAction::Undone, referenced_[a]);
    latest_[a] = written;
    write(written);
}

void DatumJournal::forgetCircleCentres()
{
    const auto isCentre = [](const Step& step) { return step.front().record.kind == DatumKind::Kreismitte; };
    std::erase_if(undo_, isCentre);
    std::erase_if(redo_, isCentre);
}

QString DatumJournal::stepText(const ReadoutCore& core, const Step& step, bool forward)
{
    QStringList names;
    for (const Entry& e : step)
        names << shownName(core, e.record.axis);
    QString text = QStringLiteral("%1: %2 %3").arg(names.join(QStringLiteral(", ")), datumKindText(step.front().record.kind),
                                                   forward ? QStringLiteral("wiederhergestellt")
                                                           : QStringLiteral("rückgängig gemacht"));
    // Which factor is in force now, where the step changed it.
    for (const Entry& e : step) {
        if (e.factorBefore == e.factorAfter)
            continue;
        const QString factor = linearFactorShown(forward ? e.factorAfter : e.factorBefore);
        text += forward ? QStringLiteral(", Faktor %1").arg(factor) : QStringLiteral(", wieder Faktor %1").arg(factor);
    }
    return text;
}

std::optional<QString> DatumJournal::undo(ReadoutCore& core)
{
    if (undo_.empty())
        return std::nullopt;
    const Step step = undo_.back();
    undo_.pop_back();
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        apply(core, *it, false);
    redo_.push_back(step);
    return stepText(core, step, false);
}

std::optional<QString> DatumJournal::redo(ReadoutCore& core)
{
    if (redo_.empty())
        return std::nullopt;
    const Step step = redo_.back();
    redo_.pop_back();
    for (const Entry& e : step)
        apply(core, e, true);
    undo_.push_back(step);
    return stepText(core, step, true);
}

std::optional<double> DatumJournal::restorableOffset(AxisId axis, const ReadoutCore& core) const
{
    const auto& last = lastRun_[channelOf(axis)];
    if (!last || !last->referenced || !referenceFound(core, axis))
        return std::nullopt;
    // Counts that mean something else now: another scale, direction or input.
    const AxisSettings& s = core.settingsOf(axis);
    if (periodLengthInUse(core, axis) != last->periodLength || s.reversed != last->reversed
        || core.thirdAxisRotary != last->thirdAxisRotary)
        return std::nullopt;
    // A scale compensated otherwise shows the same place as another value.
    const AxisCompensation& c = core.compensationOf(axis);
    if (c.linearFactor != last->linearFactor || c.tableFingerprint != last->tableFingerprint)
        return std::nullopt;
    // The same machine position shows the same value: a reference shift changed since
    // then moves the set offset the other way.
    const double shift = currentReferenceShift(core, axis);
    const double offset =
        shift == last->referenceShift ? last->after.setOffset : last->after.setOffset + last->referenceShift - shift;
    if (!std::isfinite(offset))
        return std::nullopt;
    return offset;
}

std::optional<QString> DatumJournal::restoreQuestion(AxisId axis, const ReadoutCore& core)
{
    const int a = channelOf(axis);
    if (asked_[a] || !referenceFound(core, axis))
        return std::nullopt;
    asked_[a] = true;
    const auto offset = restorableOffset(axis, core);
    if (!offset || *offset == core.axis(axis).setOffset)
        return std::nullopt;
    return QStringLiteral("Nullpunkt von %1 aus der letzten Sitzung übernehmen?").arg(shownName(core, axis));
}

std::optional<double> DatumJournal::applyRestore(AxisId axis, ReadoutCore& core)
{
    const auto offset = restorableOffset(axis, core);
    if (!offset)
        return std::nullopt;
    asked_[channelOf(axis)] = true;
    record(core, axis, DatumKind::Uebernahme, [&] { core.axis(axis).setOffset = *offset; });
    return offset;
}

void DatumJournal::declineRestore(AxisId axis, const ReadoutCore& core)
{
    // The reference is found now: the datum as it stands is relative to it, and it is
    // what the next run takes over (or offers) instead of the declined one.
    const int a = channelOf(axis);
    const Datum now = datumOf(core, axis);
    referenced_[a] = referenceFound(core, axis);
    const DatumRecord r = describe(core, axis, DatumKind::Ablehnung, now, DatumAction::Done, referenced_[a]);
    latest_[a] = r;
    write(r);
}

}  // namespace sorvana
