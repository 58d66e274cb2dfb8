#pragma once
// The datum journal file: one header line naming the program folder, then one line per
// datum change, each ending in a CRC-32 of the rest of the line. Lines are only ever
// appended, so damage can only be at the end; reading stops at the first line that is
// cut off or fails its checksum, and everything before it holds.

#include "core/ReadoutCore.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvana {

inline const QString kJournalFileName = QStringLiteral("Sorvana_Fräsen.journal");

// What the operator did to a datum. Each has the word the status bar uses for it.
// Ablehnung: the operator declined the datum of the last run; the record keeps the datum
// the axis has instead. Kalibrieren: a new linear factor came into force and the set offset
// moved so that the datum stays where it was on the machine. Antasten: a probed edge, centre
// line or circle centre was given the value the operator typed.
enum class DatumKind { Setzen, Nullen, CE, Ref, Halbieren, Kreismitte, Uebernahme, Ablehnung, Kalibrieren, Antasten };
QString datumKindText(DatumKind kind);

// How the change came about: the operator's operation, or an undo or redo of one.
enum class DatumAction { Done, Undone, Redone };

// The two datum values of an axis the journal follows: the set offset, and the centre of
// a bolt-hole circle as the scale read it (none without a circle; in the file an empty
// field, in files of older versions a number that meant something else and is kept as read).
struct Datum {
    double setOffset = 0;
    std::optional<double> centre;
    friend bool operator==(const Datum&, const Datum&) = default;
};

// One line of the file. `referenced`: the axis's reference mark had been found and the
// value `after` was set relative to it, so it means the same after a restart and a new
// reference run. The settings that give the counts their meaning come with it.
struct DatumRecord {
    AxisId axis = AxisId::X;
    DatumKind kind = DatumKind::Setzen;
    DatumAction action = DatumAction::Done;
    Datum before;
    Datum after;
    bool referenced = false;
    double referenceShift = 0;   // the shift the readout applied, in display units
    QString referenceShiftText;  // as entered in the settings
    double periodLength = 1;
    bool reversed = false;
    bool thirdAxisRotary = false;
    // The axis's error compensation: its linear factor (µm/m) and its table's fingerprint
    // (empty without a table). Records written before compensation existed read as none.
    double linearFactor = 0;
    QString tableFingerprint;
    friend bool operator==(const DatumRecord&, const DatumRecord&) = default;
};

std::uint32_t crc32(const QByteArray& bytes);

QByteArray encodeJournalHeader(const QString& programFolder);
QByteArray encodeDatumRecord(const DatumRecord& record);
std::optional<DatumRecord> decodeDatumRecord(const QByteArray& line);

struct ParsedJournal {
    enum class Header { Valid, Garbage };
    Header header = Header::Garbage;
    QString programFolder;            // from a valid header
    std::vector<DatumRecord> records; // every good record before the first bad one
    qint64 goodBytes = 0;             // bytes up to and including the last good line
    // After the good part: nothing, a cut-off or failing last line (a torn write), or
    // complete lines after a failing one (damage that is no torn write).
    enum class Tail { Clean, Torn, Damaged };
    Tail tail = Tail::Clean;
};

ParsedJournal parseJournal(const QByteArray& bytes);

}  // namespace sorvana
