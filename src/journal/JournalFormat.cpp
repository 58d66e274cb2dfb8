/*
 * Turns datum changes into checksummed, tab-separated text lines and reads them back. Encoding
 * builds the body of a line from its fields and seals it with a CRC-32; decoding checks that seal
 * before it splits the body and converts the fields. The parser takes the header line first, then
 * decodes record after record until one fails, moving the end of the good part along as it goes.
 * Small converter pairs serve the two directions and must stay inverse to each other, or lines
 * just written will not read back. The only shared state is constant tables.
 */
#include "journal/JournalFormat.h"

#include <QList>

#include <array>

namespace sorvana {

namespace {

constexpr char kHeaderTag[] = "SORVANA-NULLPUNKTJOURNAL";
// Compared for equality when a header is read, so changing it makes every existing journal count
// as having no valid header.
constexpr char kVersion[] = "1";
constexpr char kRecordTag[] = "D";
// A record without the compensation's two fields was written before compensation existed.
constexpr int kRecordFieldsWithoutCompensation = 14;
// Counts the tag but not the checksum, which is already off when the fields are split. Decoding
// goes by position, so the indices in decodeDatumRecord, this count and the list in
// encodeDatumRecord must change together.
constexpr int kRecordFields = 16;

struct KindName {
    DatumKind kind;
    const char* code;  // in the file
    const char* text;  // in the status bar
};
// The codes stand in existing files: renaming one makes old records undecodable, and parsing stops
// at the first of them. The texts are for display and may change freely.
constexpr std::array<KindName, 10> kKinds{{
    {DatumKind::Setzen, "Setzen", "Setzen"},
    {DatumKind::Nullen, "Nullen", "Nullen"},
    {DatumKind::CE, "CE", "CE"},
    {DatumKind::Ref, "Ref", "Ref"},
    {DatumKind::Halbieren, "Halbieren", "Halbieren"},
    {DatumKind::Kreismitte, "Kreismitte", "Kreismitte"},
    {DatumKind::Uebernahme, "Uebernahme", "Nullpunkt aus der letzten Sitzung"},
    {DatumKind::Ablehnung, "Ablehnung", "Nullpunkt der letzten Sitzung abgelehnt"},
    {DatumKind::Kalibrieren, "Kalibrieren", "Kalibrieren"},
    {DatumKind::Antasten, "Antasten", "Antasten"},
}};

const std::array<std::uint32_t, 256>& crcTable()
{
    // Built once, on the first call; C++ makes the initialisation of a local static thread-safe.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Divides the index by the reflected CRC-32 polynomial, one bit per round. Index 128,
            // for example, is shifted to 1 in seven rounds, and the eighth gives 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// 17 significant digits are enough for a double to come back exactly the same, so a decoded record
// equals the one written.
QByteArray number(double value) { return QByteArray::number(value, 'g', 17); }
QByteArray flag(bool value) { return value ? "1" : "0"; }
QByteArray optionalNumber(const std::optional<double>& value) { return value ? number(*value) : QByteArray(); }

std::optional<double> toNumber(const QByteArray& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// An empty field is none; anything else must be a number.
std::optional<std::optional<double>> toOptionalNumber(const QByteArray& text)
{
    // The outer optional tells whether the field was readable, the inner one whether it holds a
    // value. An empty field therefore passes the check in decodeDatumRecord, while "abc" fails it.
    if (text.isEmpty())
        return std::optional<double>();
    if (const auto value = toNumber(text))
        return std::optional<double>(*value);
    return std::nullopt;
}

std::optional<bool> toFlag(const QByteArray& text)
{
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

// The line `body` followed by a tab, its checksum in hexadecimal and the line end.
QByteArray sealed(const QByteArray& body)
{
    // The padding matters because number() drops leading zeros: 0x1a2b becomes "00001a2b", and
    // unsealed takes exactly eight digits.
    return body + '\t' + QByteArray::number(crc32(body), 16).rightJustified(8, '0') + '\n';
}

// The body of a line (without its line end) whose checksum holds.
std::optional<QByteArray> unsealed(const QByteArray& line)
{
    // Searches from the end, since the body has tabs of its own and only the last one separates
    // the checksum.
    const qsizetype tab = line.lastIndexOf('\t');
    if (tab < 0 || line.size() - tab - 1 != 8)
        return std::nullopt;
    const QByteArray body = line.left(tab);
    const QByteArray sum = line.mid(tab + 1);
    // Accepts only the spelling sealed writes; toUInt alone would also take forms such as capital
    // digits or a "0x" prefix.
    for (char c : sum) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    bool ok = false;
    const auto value = sum.toUInt(&ok, 16);
    if (!ok || value != crc32(body))
        return std::nullopt;
    return body;
}

QByteArray kindCode(DatumKind kind)
{
    // A kind without a row in kKinds yields an empty code, which kindFromCode refuses, so a new
    // DatumKind needs a row before it is recorded.
    for (const KindName& k : kKinds) {
        if (k.kind == kind)
            return k.code;
    }
    return {};
}

std::optional<DatumKind> kindFromCode(const QByteArray& code)
{
    for (const KindName& k : kKinds) {
        if (code == k.code)
            return k.kind;
    }
    return std::nullopt;
}

std::optional<AxisId> axisFromLetter(const QByteArray& letter)
{
    for (AxisId a : kAllAxes) {
        if (letter == axisLetter(a).toLatin1())
            return a;
    }
    return std::nullopt;
}

QByteArray actionCode(DatumAction action)
{
    // Without a default label, compilers can warn when a new action has no case here;
    // actionFromCode needs the matching letter as well.
    switch (action) {
    case DatumAction::Undone:
        return "U";
    case DatumAction::Redone:
        return "R";
    case DatumAction::Done:
        break;
    }
    return "D";
}

std::optional<DatumAction> actionFromCode(const QByteArray& code)
{
    if (code == "D")
        return DatumAction::Done;
    if (code == "U")
        return DatumAction::Undone;
    if (code == "R")
        return DatumAction::Redone;
    return std::nullopt;
}

std::optional<QString> headerFolder(const QByteArray& line)
{
    const auto body = unsealed(line);
    if (!body)
        return std::nullopt;
    const QList<QByteArray> fields = body->split('\t');
    if (fields.size() != 3 || fields[0] != kHeaderTag || fields[1] != kVersion)
        return std::nullopt;
    // The encoded form is plain ASCII, so the percent signs are resolved on the bytes first and
    // the result is then read as UTF-8.
    const QString folder = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2]));
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

}  // namespace

QString datumKindText(DatumKind kind)
{
    for (const KindName& k : kKinds) {
        if (k.kind == kind)
            return QString::fromUtf8(k.text);
    }
    return {};
}

std::uint32_t crc32(const QByteArray& bytes)
{
    // Standard reflected CRC-32: the register starts with all bits set and is inverted at the end.
    // Empty input gives 0, and the ASCII digits "123456789" give 0xCBF43926.
    const auto& table = crcTable();
    std::uint32_t c = 0xFFFFFFFFU;
    for (char ch : bytes)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

QByteArray encodeJournalHeader(const QString& programFolder)
{
    QByteArray body = kHeaderTag;
    body += '\t';
    body += kVersion;
    body += '\t';
    // Percent-encoding turns a tab into %09 and a line feed into %0A, so a folder name cannot
    // break the field or line structure. An empty folder gives a header that headerFolder rejects.
    body += programFolder.toUtf8().toPercentEncoding();
    return sealed(body);
}

QByteArray encodeDatumRecord(const DatumRecord& r)
{
    // The order is the file format: decodeDatumRecord reads the same positions, 0 for the tag to
    // 15 for the fingerprint. Free text is percent-encoded to keep separators out of it.
    const QList<QByteArray> fields{
        kRecordTag,
        axisLetter(r.axis).toLatin1(),
        kindCode(r.kind),
        actionCode(r.action),
        number(r.before.setOffset),
        number(r.after.setOffset),
        optionalNumber(r.before.centre),
        optionalNumber(r.after.centre),
        flag(r.referenced),
        number(r.referenceShift),
        r.referenceShiftText.toUtf8().toPercentEncoding(),
        number(r.periodLength),
        flag(r.reversed),
        flag(r.thirdAxisRotary),
        number(r.linearFactor),
        r.tableFingerprint.toUtf8().toPercentEncoding(),
    };
    return sealed(fields.join('\t'));
}

std::optional<DatumRecord> decodeDatumRecord(const QByteArray& line)
{
    // The line end is optional here: encodeDatumRecord's output can be passed as it is, and
    // parseJournal passes lines already cut before it.
    QByteArray text = line;
    if (text.endsWith('\n'))
        text.chop(1);
    const auto body = unsealed(text);
    if (!body)
        return std::nullopt;
    // Empty parts are kept by split, so a missing centre or an empty fingerprint still counts as a
    // field.
    const QList<QByteArray> f = body->split('\t');
    if ((f.size() != kRecordFields && f.size() != kRecordFieldsWithoutCompensation) || f[0] != kRecordTag)
        return std::nullopt;
    const bool compensation = f.size() == kRecordFields;
    const auto axis = axisFromLetter(f[1]);
    const auto kind = kindFromCode(f[2]);
    const auto action = actionFromCode(f[3]);
    const auto beforeOffset = toNumber(f[4]);
    const auto afterOffset = toNumber(f[5]);
    const auto beforeCentre = toOptionalNumber(f[6]);
    const auto afterCentre = toOptionalNumber(f[7]);
    const auto referenced = toFlag(f[8]);
    const auto shift = toNumber(f[9]);
    const auto period = toNumber(f[11]);
    const auto reversed = toFlag(f[12]);
    const auto rotary = toFlag(f[13]);
    // Index 14 exists only in the longer form. The shorter one gets 0.0 rather than none, so that
    // the common check below does not refuse it.
    const auto factor = compensation ? toNumber(f[14]) : std::optional<double>(0.0);
    // Has to come before the first dereference below. One unreadable field rejects the whole
    // record; nothing is filled in by half.
    if (!axis || !kind || !action || !beforeOffset || !afterOffset || !beforeCentre || !afterCentre
        || !referenced || !shift || !period || !reversed || !rotary || !factor)
        return std::nullopt;
    DatumRecord r;
    r.axis = *axis;
    r.kind = *kind;
    r.action = *action;
    r.before = {*beforeOffset, *beforeCentre};
    r.after = {*afterOffset, *afterCentre};
    r.referenced = *referenced;
    r.referenceShift = *shift;
    r.referenceShiftText = QString::fromUtf8(QByteArray::fromPercentEncoding(f[10]));
    r.periodLength = *period;
    r.reversed = *reversed;
    r.thirdAxisRotary = *rotary;
    r.linearFactor = *factor;
    if (compensation)
        r.tableFingerprint = QString::fromUtf8(QByteArray::fromPercentEncoding(f[15]));
    return r;
}

ParsedJournal parseJournal(const QByteArray& bytes)
{
    ParsedJournal parsed;
    // Without a complete, valid header line the result keeps its defaults: garbage header, no
    // records, zero good bytes and a clean tail. The tail therefore means something only when the
    // header is valid.
    qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return parsed;
    const auto folder = headerFolder(bytes.left(end));
    if (!folder)
        return parsed;
    parsed.header = ParsedJournal::Header::Valid;
    parsed.programFolder = *folder;
    qsizetype start = end + 1;
    // Moves only past lines that were accepted. With a header of 60 bytes and one good record of
    // 100, line ends included, it goes from 60 to 160 and stays there whatever follows.
    parsed.goodBytes = start;
    while (start < bytes.size()) {
        end = bytes.indexOf('\n', start);
        // A last piece without its line end is not decoded at all, so it counts as torn even if
        // its checksum would hold.
        if (end < 0) {
            parsed.tail = ParsedJournal::Tail::Torn;
            break;
        }
        const auto record = decodeDatumRecord(bytes.mid(start, end - start));
        if (!record) {
            // A failing line with complete lines after it is not a cut-off write.
            const bool more = bytes.indexOf('\n', end + 1) >= 0;
            // Leftover bytes without a line end after the failing line do not count as a complete
            // line, so that case is still Torn.
            parsed.tail = more ? ParsedJournal::Tail::Damaged : ParsedJournal::Tail::Torn;
            break;
        }
        parsed.records.push_back(*record);
        start = end + 1;
        parsed.goodBytes = start;
    }
    return parsed;
}

}  // namespace sorvana
