// The datum journal: undo and redo of the operator's datum changes, the journal file that
// survives a power cut, and taking a datum over after a restart and a new reference run.

#include "journal/DatumJournal.h"
#include "journal/JournalFormat.h"

#include "core/NumberText.h"
#include "readout/AxisDisplay.h"
#include "readout/AxisOperations.h"
#include "readout/ReadoutCycle.h"
#include "support/QuietCycleHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// The measuring box: it counts from where it was switched on, and from the reference mark
// once the mark has been found. It knows nothing of the readout's direction, scaling or
// shifts; it delivers counts of the axis's period length.
struct Scale {
    double origin = 0;  // machine position at which counting began
    double mark = 0;    // machine position of the reference mark
};

// What the windows would paint after a cycle, kept per axis.
class PaintingHost : public test::QuietCycleHost {
public:
    void showAxis(AxisId axis, const AxisPicture& picture) override { shown[channelOf(axis)] = picture.text.trimmed(); }
    QString readComSetting() override { return QStringLiteral("Error"); }

    std::array<QString, 4> shown;
};

// The axis stands at `machine`: the box delivers its counts and one real readout cycle
// runs (direction, scaling, reference shift, display step). Returns the text the axis shows.
QString show(ReadoutCore& core, AxisId axis, const Scale& scale, double machine)
{
    const bool found = core.referenceState(axis) == kReferenceFound;
    core.sample.channelValue[channelOf(axis)] = (machine - (found ? scale.mark : scale.origin)) / core.settingsOf(axis).periodLength;
    PaintingHost host;
    ReadoutCycle cycle(core, host);
    cycle.run();
    return host.shown[channelOf(axis)];
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList setAside(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.alt")}, QDir::Files);
}

// ---------------------------------------------------------------------------------------
// Undo and redo

TEST(DatumUndo, OperationsOnSeveralAxesUndoneAndRedoneInOrder)
{
    ReadoutCore core;
    DatumJournal journal;
    const Scale scale{};
    struct Step {
        AxisId axis;
        DatumKind kind;
        double machine;  // where the axis stands when the operator acts
        std::function<void(ReadoutCore&, AxisId)> operation;
        const char* undone;
        const char* redone;
    };
    const auto preset = [](const char* text) {
        return [text](ReadoutCore& c, AxisId a) { EXPECT_EQ(presetAxis(c, a, QString::fromUtf8(text)), QString()); };
    };
    const std::vector<Step> steps{
        {AxisId::X, DatumKind::Nullen, 12.5, zeroAxis, "X: Nullen rückgängig gemacht", "X: Nullen wiederhergestellt"},
        {AxisId::Y, DatumKind::Setzen, -3.25, preset("100,125"), "Y: Setzen rückgängig gemacht", "Y: Setzen wiederhergestellt"},
        {AxisId::X, DatumKind::Setzen, 40, preset("-7,5"), "X: Setzen rückgängig gemacht", "X: Setzen wiederhergestellt"},
        {AxisId::B, DatumKind::Nullen, 90, zeroAxis, "B: Nullen rückgängig gemacht", "B: Nullen wiederhergestellt"},
        {AxisId::Z, DatumKind::Halbieren, -61, halveAxis, "Z: Halbieren rückgängig gemacht", "Z: Halbieren wiederhergestellt"},
        {AxisId::X, DatumKind::Kreismitte, 5, [](ReadoutCore& c, AxisId a) { zeroAtCircleCentre(c, a); },
         "X: Kreismitte rückgängig gemacht", "X: Kreismitte wiederhergestellt"},
        {AxisId::Y, DatumKind::CE, 8, clearAxisOffset, "Y: CE rückgängig gemacht", "Y: CE wiederhergestellt"},
        {AxisId::X, DatumKind::Ref, 9, requestReference, "X: Ref rückgängig gemacht", "X: Ref wiederhergestellt"},
    };
    // What every axis shows (and its circle centre) before each step and after the last.
    using Shown = std::array<std::pair<double, std::optional<double>>, 4>;
    const auto snapshot = [&] {
        Shown s;
        for (AxisId a : kAllAxes)
            s[channelOf(a)] = {core.axis(a).setOffset, core.axis(a).circleCentre};
        return s;
    };
    std::vector<Shown> states;
    for (const Step& step : steps) {
        show(core, step.axis, scale, step.machine);
        states.push_back(snapshot());
        journal.record(core, step.axis, step.kind, [&] { step.operation(core, step.axis); });
    }
    states.push_back(snapshot());

    for (std::size_t i = steps.size(); i-- > 0;) {
        const auto said = journal.undo(core);
        ASSERT_TRUE(said.has_value()) << i;
        EXPECT_EQ(*said, QString::fromUtf8(steps[i].undone));
        EXPECT_EQ(snapshot(), states[i]) << steps[i].undone;
    }
    EXPECT_FALSE(journal.undo(core).has_value());
    EXPECT_EQ(snapshot(), states.front());

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto said = journal.redo(core);
        ASSERT_TRUE(said.has_value()) << i;
        EXPECT_EQ(*said, QString::fromUtf8(steps[i].redone));
        EXPECT_EQ(snapshot(), states[i + 1]) << steps[i].redone;
    }
    EXPECT_FALSE(journal.redo(core).has_value());
    EXPECT_EQ(snapshot(), states.back());
}

TEST(DatumUndo, UndoGivesBackTheDigitsTheOperatorSaw)
{
    ReadoutCore core;
    DatumJournal journal;
    const Scale scale{};
    show(core, AxisId::X, scale, 20.0);
    ASSERT_EQ(presetAxis(core, AxisId::X, QStringLiteral("5")), QString());
    EXPECT_EQ(show(core, AxisId::X, scale, 20.0), QStringLiteral("5,000"));
    journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
    EXPECT_EQ(show(core, AxisId::X, scale, 20.0), QStringLiteral("0,000"));
    EXPECT_EQ(journal.undo(core), QStringLiteral("X: Nullen rückgängig gemacht"));
    EXPECT_EQ(show(core, AxisId::X, scale, 20.0), QStringLiteral("5,000"));
}

TEST(DatumUndo, NothingToUndoOrRedoChangesNothing)
{
    ReadoutCore core;
    core.axis(AxisId::X).setOffset = 3;
    DatumJournal journal;
    EXPECT_FALSE(journal.canUndo());
    EXPECT_FALSE(journal.undo(core).has_value());
    EXPECT_FALSE(journal.redo(core).has_value());
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 3);
}

TEST(DatumUndo, OperationsThatChangeNothingAreNotRecorded)
{
    ReadoutCore core;
    DatumJournal journal;
    core.axis(AxisId::X).position = 0;  // shows 0: Nullen leaves everything
    journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
    // A rejected preset keeps its message and records nothing.
    const QString said = journal.record(core, AxisId::Y, DatumKind::Setzen,
                                        [&] { return presetAxis(core, AxisId::Y, QStringLiteral("abc")); });
    EXPECT_EQ(said, QStringLiteral("Keine Zahl bitte neu eingeben !"));
    journal.record(core, AxisId::Z, DatumKind::CE, [&] { clearAxisOffset(core, AxisId::Z); });
    EXPECT_FALSE(journal.canUndo());
}

TEST(DatumUndo, NewChangeClearsRedo)
{
    ReadoutCore core;
    DatumJournal journal;
    const auto set = [&](AxisId a, double v, DatumKind k) {
        journal.record(core, a, k, [&] { core.axis(a).setOffset = v; });
    };
    set(AxisId::X, 1, DatumKind::Setzen);
    set(AxisId::Y, 2, DatumKind::Nullen);
    ASSERT_TRUE(journal.undo(core).has_value());
    EXPECT_TRUE(journal.canRedo());
    set(AxisId::Z, 3, DatumKind::CE);
    EXPECT_FALSE(journal.canRedo());
    EXPECT_FALSE(journal.redo(core).has_value());
    EXPECT_EQ(core.axis(AxisId::Y).setOffset, 0);
    EXPECT_EQ(journal.undo(core), QStringLiteral("Z: CE rückgängig gemacht"));
    EXPECT_EQ(journal.undo(core), QStringLiteral("X: Setzen rückgängig gemacht"));
    EXPECT_FALSE(journal.undo(core).has_value());
}

TEST(DatumUndo, HundredAndOneChangesKeepTheLastHundred)
{
    ReadoutCore core;
    DatumJournal journal;
    for (int i = 1; i <= 101; ++i)
        journal.record(core, AxisId::X, DatumKind::Setzen, [&] { core.axis(AxisId::X).setOffset = i; });
    int undone = 0;
    while (journal.undo(core))
        ++undone;
    EXPECT_EQ(undone, 100);
    // The first change is beyond reach: its value stays.
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 1);
    int redone = 0;
    while (journal.redo(core))
        ++redone;
    EXPECT_EQ(redone, 100);
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 101);
}

TEST(DatumUndo, UndoOfACentreZeroingKeepsTheSetOffsetAndTheOtherWayRound)
{
    ReadoutCore core;
    DatumJournal journal;
    core.axis(AxisId::X).scaledValue = 4;
    journal.record(core, AxisId::X, DatumKind::Kreismitte, [&] { zeroAtCircleCentre(core, AxisId::X); });
    core.axis(AxisId::X).position = 10;
    journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
    core.axis(AxisId::X).circleCentre.reset();  // the circle ended
    ASSERT_TRUE(journal.undo(core));            // Nullen
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 0);
    EXPECT_FALSE(core.axis(AxisId::X).circleCentre.has_value());
}

// The centre of a circle is confirmed for X and Y at once: one step back and forth, named
// with the axes as they are called now.
TEST(DatumUndo, ACentreOfXAndYIsOneStep)
{
    ReadoutCore core;
    DatumJournal journal;
    core.settingsOf(AxisId::Y).name = QStringLiteral("V");
    core.axis(AxisId::X).position = 7;
    journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
    core.axis(AxisId::X).scaledValue = 12.5;
    core.axis(AxisId::Y).scaledValue = -3;
    journal.recordTogether(core, {AxisId::Y, AxisId::X}, DatumKind::Kreismitte, [&] {
        zeroAtCircleCentre(core, AxisId::Y);
        zeroAtCircleCentre(core, AxisId::X);
    });
    EXPECT_EQ(journal.undo(core), QStringLiteral("V, X: Kreismitte rückgängig gemacht"));
    EXPECT_FALSE(core.axis(AxisId::X).circleCentre.has_value());
    EXPECT_FALSE(core.axis(AxisId::Y).circleCentre.has_value());
    EXPECT_EQ(core.axis(AxisId::X).setOffset, -7) << "the step before stays";
    EXPECT_EQ(journal.redo(core), QStringLiteral("V, X: Kreismitte wiederhergestellt"));
    EXPECT_EQ(core.axis(AxisId::X).circleCentre, 12.5);
    EXPECT_EQ(core.axis(AxisId::Y).circleCentre, -3);
}

// ---------------------------------------------------------------------------------------
// The journal file

class JournalFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString folder() const { return dir.path(); }
    QString path() const { return QDir(dir.path()).filePath(kJournalFileName); }

    // Changes made with the reference of every axis found.
    static void referenceAll(ReadoutCore& core)
    {
        for (AxisId a : kAllAxes)
            core.setReferenceState(a, kReferenceFound);
    }

    QTemporaryDir dir;
};

TEST_F(JournalFile, RecordsAreAppendedOneLineEach)
{
    ReadoutCore core;
    referenceAll(core);
    DatumJournal journal;
    EXPECT_FALSE(journal.open(folder()).has_value());
    EXPECT_EQ(journal.filePath(), path());
    for (int i = 1; i <= 3; ++i)
        journal.record(core, AxisId::Y, DatumKind::Setzen, [&] { core.axis(AxisId::Y).setOffset = i * 1.5; });
    journal.undo(core);
    const ParsedJournal parsed = parseJournal(readAll(path()));
    ASSERT_EQ(parsed.header, ParsedJournal::Header::Valid);
    EXPECT_EQ(parsed.programFolder, QDir(folder()).absolutePath());
    EXPECT_EQ(parsed.tail, ParsedJournal::Tail::Clean);
    ASSERT_EQ(parsed.records.size(), 4U);
    EXPECT_EQ(parsed.records[2].after.setOffset, 4.5);
    EXPECT_EQ(parsed.records[3].action, DatumAction::Undone);
    EXPECT_EQ(parsed.records[3].after.setOffset, 3.0);
    EXPECT_TRUE(parsed.records[3].referenced);
}

// A calibration is undone with its factor: the set offset and the factor that were in
// force come back in one step, and redo brings both again, also for a calibration that
// moved no offset (the machine stood where the old and the new factor agree). The file
// keeps what is in force, so the next run compares its compensation with the right one.
TEST_F(JournalFile, ACalibrationIsUndoneAndRedoneWithItsFactor)
{
    struct Case {
        const char* what;
        double offset;  // set by the calibration, beside the factor 150
    };
    for (const Case& c : {Case{"offset and factor", 4.9}, Case{"the factor alone", 5}}) {
        SCOPED_TRACE(c.what);
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        core.axis(AxisId::X).setOffset = 5;
        core.compensationOf(AxisId::X).linearFactor = 100;
        journal.record(core, AxisId::X, DatumKind::Kalibrieren, [&] {
            core.axis(AxisId::X).setOffset = c.offset;
            core.compensationOf(AxisId::X).linearFactor = 150;
        });
        ASSERT_TRUE(journal.canUndo());
        EXPECT_EQ(journal.undo(core), QStringLiteral("X: Kalibrieren rückgängig gemacht, wieder Faktor 100,00 µm/m"));
        EXPECT_EQ(core.axis(AxisId::X).setOffset, 5);
        EXPECT_EQ(core.compensationOf(AxisId::X).linearFactor, 100);
        EXPECT_EQ(parseJournal(readAll(path())).records.back().linearFactor, 100);
        EXPECT_EQ(journal.redo(core), QStringLiteral("X: Kalibrieren wiederhergestellt, Faktor 150,00 µm/m"));
        EXPECT_EQ(core.axis(AxisId::X).setOffset, c.offset);
        EXPECT_EQ(core.compensationOf(AxisId::X).linearFactor, 150);
        EXPECT_EQ(parseJournal(readAll(path())).records.back().linearFactor, 150);
        QFile::remove(path());
    }
}

TEST(JournalFormat, RecordsReadBackExactly)
{
    DatumRecord r;
    r.axis = AxisId::B;
    r.kind = DatumKind::Uebernahme;
    r.action = DatumAction::Redone;
    r.before = {0.1 + 0.2, -1e-300};
    r.after = {-123456.78901234567, 359.999};
    r.referenced = true;
    r.referenceShift = -0.3;
    r.referenceShiftText = QStringLiteral(" -0,3\tä\n%x");
    r.periodLength = 0.005;
    r.reversed = true;
    r.thirdAxisRotary = true;
    r.linearFactor = -240.06;
    r.tableFingerprint = QStringLiteral("0123456789abcdef");
    const QByteArray line = encodeDatumRecord(r);
    EXPECT_TRUE(line.endsWith('\n'));
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_EQ(decodeDatumRecord(line), r);
}

// The file as this program writes it, byte for byte, with the checksums (CRC-32) worked
// out once with another implementation. Journals of earlier runs hold these bytes: a
// program that writes them differently or no longer reads them loses those datums.
const QByteArray kHeaderLine = "SORVANA-NULLPUNKTJOURNAL\t1\t%2Fwerkstatt%2FFr%C3%A4sen%201\t33297680\n";
// Written before the compensation existed: the fourteen fields of then.
const QByteArray kRecordWithoutCompensation = "D\tX\tNullen\tD\t0\t-12.5\t0\t0\t1\t10\t10\t0.001\t0\t0\t2c51948e\n";
// Every field set, numbers with 17 significant digits, the entered text percent-encoded.
const QByteArray kRecordZ = "D\tZ\tHalbieren\tU\t12.5\t0.10000000000000001\t0\t-3.25\t1\t-0.29999999999999999\t-0%2C3"
                            "\t0.0050000000000000001\t1\t0\t240\t3f2a9c01\t7b5052bc\n";
// A compensated axis without a table: the fingerprint is an empty last field.
const QByteArray kRecordB = "D\tB\tUebernahme\tR\t0\t90\t0\t0\t1\t0\t0\t1\t0\t0\t-35.5\t\t2cc1f118\n";

const DatumRecord kDatumX{AxisId::X, DatumKind::Nullen, DatumAction::Done, {0, 0}, {-12.5, 0}, true, 10, QStringLiteral("10"),
                          0.001, false, false, 0, QString()};
const DatumRecord kDatumZ{AxisId::Z, DatumKind::Halbieren, DatumAction::Undone, {12.5, 0}, {0.1, -3.25}, true, -0.3,
                          QStringLiteral("-0,3"), 0.005, true, false, 240, QStringLiteral("3f2a9c01")};
const DatumRecord kDatumB{AxisId::B, DatumKind::Uebernahme, DatumAction::Redone, {0, 0}, {90, 0}, true, 0, QStringLiteral("0"),
                          1, false, false, -35.5, QString()};

TEST(JournalFormat, TodaysBytes)
{
    EXPECT_EQ(crc32("123456789"), 0xCBF43926U);  // the check value every CRC-32 gives
    EXPECT_EQ(encodeJournalHeader(QStringLiteral("/werkstatt/Fräsen 1")), kHeaderLine);
    EXPECT_EQ(encodeDatumRecord(kDatumZ), kRecordZ);
    EXPECT_EQ(encodeDatumRecord(kDatumB), kRecordB);
    EXPECT_EQ(decodeDatumRecord(kRecordZ), kDatumZ);
    EXPECT_EQ(decodeDatumRecord(kRecordB), kDatumB);
}

// A record of then read as a datum of an uncompensated scale.
TEST(JournalFormat, RecordsWithoutCompensationReadAsUncompensated)
{
    EXPECT_EQ(decodeDatumRecord(kRecordWithoutCompensation), kDatumX);
}

// A journal begun before the compensation existed and appended to since.
TEST(JournalFormat, AnOlderJournalAppendedToIsReadWhole)
{
    const QByteArray file = kHeaderLine + kRecordWithoutCompensation + kRecordZ + kRecordB;
    const ParsedJournal parsed = parseJournal(file);
    EXPECT_EQ(parsed.header, ParsedJournal::Header::Valid);
    EXPECT_EQ(parsed.programFolder, QStringLiteral("/werkstatt/Fräsen 1"));
    EXPECT_EQ(parsed.records, (std::vector<DatumRecord>{kDatumX, kDatumZ, kDatumB}));
    EXPECT_EQ(parsed.tail, ParsedJournal::Tail::Clean);
    EXPECT_EQ(parsed.goodBytes, file.size());
}

TEST_F(JournalFile, CutAnywhereInTheLastRecordKeepsEveryEarlierOne)
{
    {
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        journal.record(core, AxisId::X, DatumKind::Setzen, [&] { core.axis(AxisId::X).setOffset = 11.5; });
        journal.record(core, AxisId::Y, DatumKind::Setzen, [&] { core.axis(AxisId::Y).setOffset = -2.25; });
        journal.record(core, AxisId::Y, DatumKind::Nullen, [&] { core.axis(AxisId::Y).setOffset = 7.125; });
    }
    const QByteArray whole = readAll(path());
    const ParsedJournal complete = parseJournal(whole);
    ASSERT_EQ(complete.records.size(), 3U);
    const qsizetype lastStart = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    for (qsizetype cut = lastStart; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QByteArray torn = whole.left(cut);
        const ParsedJournal parsed = parseJournal(torn);
        ASSERT_EQ(parsed.records.size(), 2U);
        EXPECT_EQ(parsed.records[0], complete.records[0]);
        EXPECT_EQ(parsed.records[1], complete.records[1]);
        EXPECT_EQ(parsed.tail, cut == lastStart ? ParsedJournal::Tail::Clean : ParsedJournal::Tail::Torn);

        // The next run takes over what the earlier records say, silently, and what it
        // records itself is read by the run after it.
        writeAll(path(), torn);
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        EXPECT_FALSE(journal.open(folder()).has_value());
        EXPECT_EQ(journal.applyRestore(AxisId::X, core), 11.5);
        EXPECT_EQ(journal.applyRestore(AxisId::Y, core), -2.25);
        journal.record(core, AxisId::Z, DatumKind::Setzen, [&] { core.axis(AxisId::Z).setOffset = 1; });
        const ParsedJournal after = parseJournal(readAll(path()));
        EXPECT_EQ(after.tail, ParsedJournal::Tail::Clean);
        ASSERT_FALSE(after.records.empty());
        EXPECT_EQ(after.records.back().axis, AxisId::Z);
        EXPECT_TRUE(setAside(folder()).isEmpty());
    }
}

TEST_F(JournalFile, WrongChecksumStopsReadingThere)
{
    {
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        journal.record(core, AxisId::X, DatumKind::Setzen, [&] { core.axis(AxisId::X).setOffset = 1.5; });
        journal.record(core, AxisId::X, DatumKind::Setzen, [&] { core.axis(AxisId::X).setOffset = 2.5; });
        journal.record(core, AxisId::Y, DatumKind::Setzen, [&] { core.axis(AxisId::Y).setOffset = 3.5; });
    }
    QByteArray bytes = readAll(path());
    // The second record's new offset 2.5 becomes 2.6: its checksum no longer holds.
    const qsizetype at = bytes.indexOf("\t2.5\t");
    ASSERT_GT(at, 0);
    bytes[at + 3] = '6';

    // In the middle: what comes after cannot be trusted either. The damaged file is kept
    // aside and the operator told; the record before the damage still counts.
    {
        writeAll(path(), bytes);
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        const auto said = journal.open(folder());
        ASSERT_TRUE(said.has_value());
        EXPECT_TRUE(said->contains(QStringLiteral("ist beschädigt"))) << said->toStdString();
        const QStringList aside = setAside(folder());
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(said->contains(aside.front()));
        EXPECT_EQ(readAll(QDir(folder()).filePath(aside.front())), bytes);
        EXPECT_EQ(parseJournal(readAll(path())).records.size(), 1U);
        EXPECT_EQ(journal.applyRestore(AxisId::X, core), 1.5);
        EXPECT_FALSE(journal.restoreQuestion(AxisId::Y, core).has_value());
        QFile::remove(QDir(folder()).filePath(aside.front()));
    }
    // In the last record: a write cut short by a power cut, ignored without a word.
    {
        const QByteArray good = bytes.left(bytes.indexOf("\t2.6\t"));
        const qsizetype lastStart = good.lastIndexOf('\n') + 1;
        QByteArray lastBad = bytes.left(bytes.indexOf('\n', lastStart) + 1);
        writeAll(path(), lastBad);
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        EXPECT_FALSE(journal.open(folder()).has_value());
        EXPECT_TRUE(setAside(folder()).isEmpty());
        EXPECT_EQ(journal.applyRestore(AxisId::X, core), 1.5);
    }
}

TEST_F(JournalFile, UnreadableOrForeignFilesAreSetAside)
{
    const QByteArray foreign = encodeJournalHeader(QStringLiteral("/anderer/Ordner"))
                               + encodeDatumRecord(DatumRecord{AxisId::X, DatumKind::Nullen, DatumAction::Done,
                                                               {0, 0}, {5, 0}, true, 0, QStringLiteral("0"), 1, false, false, 0, QString()});
    QByteArray header = encodeJournalHeader(QDir(folder()).absolutePath());
    header[3] = 'x';  // a header whose checksum fails
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"garbage", QByteArray("\x00\xff garbage\nmore\n", 17), "ist kein lesbares Nullpunktjournal"},
        {"bad header", header + "D\tX\n", "ist kein lesbares Nullpunktjournal"},
        {"no line end", QByteArray(300, 'a'), "ist kein lesbares Nullpunktjournal"},
        {"other folder", foreign, "ist das Nullpunktjournal des Programmordners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path(), c.bytes);
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        const auto said = journal.open(folder());
        ASSERT_TRUE(said.has_value());
        EXPECT_TRUE(said->contains(QString::fromUtf8(c.says))) << said->toStdString();
        const QStringList aside = setAside(folder());
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(said->contains(aside.front()));
        EXPECT_EQ(readAll(QDir(folder()).filePath(aside.front())), c.bytes);
        // A fresh journal of this folder, from which nothing is taken over.
        const ParsedJournal fresh = parseJournal(readAll(path()));
        EXPECT_EQ(fresh.header, ParsedJournal::Header::Valid);
        EXPECT_EQ(fresh.programFolder, QDir(folder()).absolutePath());
        EXPECT_TRUE(fresh.records.empty());
        EXPECT_FALSE(journal.applyRestore(AxisId::X, core).has_value());
        QFile::remove(QDir(folder()).filePath(aside.front()));
    }
    // An empty file has nothing worth keeping.
    writeAll(path(), {});
    DatumJournal journal;
    EXPECT_FALSE(journal.open(folder()).has_value());
    EXPECT_TRUE(setAside(folder()).isEmpty());
    EXPECT_EQ(parseJournal(readAll(path())).header, ParsedJournal::Header::Valid);
}

TEST_F(JournalFile, AFolderThatCannotBeWrittenIsSaidOnceAndUndoStillWorks)
{
    ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
    ReadoutCore core;
    DatumJournal journal;
    const auto said = journal.open(folder());
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(said.has_value());
    EXPECT_TRUE(said->contains(QStringLiteral("kann nicht geschrieben werden"))) << said->toStdString();
    journal.record(core, AxisId::X, DatumKind::Setzen, [&] { core.axis(AxisId::X).setOffset = 2; });
    EXPECT_FALSE(journal.takeMessage().has_value());
    EXPECT_EQ(journal.undo(core), QStringLiteral("X: Setzen rückgängig gemacht"));
    EXPECT_EQ(core.axis(AxisId::X).setOffset, 0);
}

TEST_F(JournalFile, CompactedPastOneMebibyteKeepingTheState)
{
    // A long-running journal just short of the limit.
    DatumRecord r{AxisId::X, DatumKind::Setzen, DatumAction::Done, {0, 0}, {0, 0}, true, 0, QStringLiteral("0"), 1, false, false, 0, QString()};
    QByteArray bytes = encodeJournalHeader(QDir(folder()).absolutePath());
    for (int i = 0; bytes.size() < DatumJournal::kCompactionSize - 30; ++i) {
        r.axis = kAllAxes[i % 4];
        r.before = r.after;
        r.after.setOffset = i * 0.5;
        bytes += encodeDatumRecord(r);
    }
    writeAll(path(), bytes);
    const ParsedJournal before = parseJournal(bytes);
    std::array<double, 4> last{};
    for (const DatumRecord& rec : before.records)
        last[channelOf(rec.axis)] = rec.after.setOffset;

    ReadoutCore core;
    referenceAll(core);
    DatumJournal journal;
    ASSERT_FALSE(journal.open(folder()).has_value());
    // While the folder refuses the replacement, the file keeps growing and stays whole.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
    for (int i = 0; i < 4; ++i)
        journal.record(core, AxisId::Z, DatumKind::Setzen, [&] { core.axis(AxisId::Z).setOffset = 100 + i; });
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray grown = readAll(path());
    EXPECT_GT(grown.size(), DatumJournal::kCompactionSize);
    EXPECT_EQ(parseJournal(grown).records.size(), before.records.size() + 4);
    EXPECT_FALSE(journal.takeMessage().has_value());

    journal.record(core, AxisId::Y, DatumKind::Nullen, [&] { core.axis(AxisId::Y).setOffset = -8.25; });
    const QByteArray compacted = readAll(path());
    EXPECT_LT(compacted.size(), 4096);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{kJournalFileName});
    EXPECT_EQ(parseJournal(compacted).tail, ParsedJournal::Tail::Clean);
    // Appending goes on in the new file.
    journal.record(core, AxisId::B, DatumKind::Nullen, [&] { core.axis(AxisId::B).setOffset = 12; });

    ReadoutCore next;
    referenceAll(next);
    DatumJournal again;
    ASSERT_FALSE(again.open(folder()).has_value());
    EXPECT_EQ(again.applyRestore(AxisId::X, next), last[0]);
    EXPECT_EQ(again.applyRestore(AxisId::Y, next), -8.25);
    EXPECT_EQ(again.applyRestore(AxisId::Z, next), 103);
    EXPECT_EQ(again.applyRestore(AxisId::B, next), 12);
}

// ---------------------------------------------------------------------------------------
// Taking a datum over in the next run

class Restore : public JournalFile {
protected:
    // Run 1: the reference of X and Z found, Y's not. The operator zeroes X, presets Y and
    // Z. Returns what X and Z showed at the end.
    void firstRun()
    {
        ReadoutCore core;
        core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
        core.settingsOf(AxisId::X).periodLength = 0.005;
        core.settingsOf(AxisId::Z).reversed = true;
        core.setReferenceState(AxisId::X, kReferenceFound);
        core.setReferenceState(AxisId::Z, kReferenceFound);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        for (AxisId a : kLinearAxes)
            show(core, a, run1, 123.455);
        journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
        journal.record(core, AxisId::Y, DatumKind::Setzen, [&] { return presetAxis(core, AxisId::Y, QStringLiteral("3")); });
        journal.record(core, AxisId::Z, DatumKind::Setzen, [&] { return presetAxis(core, AxisId::Z, QStringLiteral("-2,5")); });
        shownX = show(core, AxisId::X, run1, 80.125);
        shownZ = show(core, AxisId::Z, run1, 80.125);
        EXPECT_EQ(shownX, QStringLiteral("-43,330"));
    }

    // Run 2 after the restart: the counts start elsewhere; the marks lie where they lay.
    static void secondRun(ReadoutCore& core)
    {
        core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
        core.settingsOf(AxisId::X).periodLength = 0.005;
        core.settingsOf(AxisId::Z).reversed = true;
    }

    const Scale run1{-500.0, 37.5};
    const Scale run2{212.25, 37.5};
    QString shownX;
    QString shownZ;
};

TEST_F(Restore, SamePositionShowsTheSameValueAfterRestartAndReference)
{
    firstRun();
    ReadoutCore core;
    secondRun(core);
    DatumJournal journal;
    ASSERT_FALSE(journal.open(folder()).has_value());
    EXPECT_NE(show(core, AxisId::X, run2, 80.125), shownX);
    // Not before the mark is found.
    EXPECT_FALSE(journal.restoreQuestion(AxisId::X, core).has_value());

    core.setReferenceState(AxisId::X, kReferenceFound);
    core.setReferenceState(AxisId::Y, kReferenceFound);
    core.setReferenceState(AxisId::Z, kReferenceFound);
    EXPECT_EQ(journal.restoreQuestion(AxisId::X, core), QStringLiteral("Nullpunkt von X aus der letzten Sitzung übernehmen?"));
    EXPECT_FALSE(journal.restoreQuestion(AxisId::X, core).has_value());  // once per run
    // Y's preset was made without its mark: its counts meant nothing after the restart.
    EXPECT_FALSE(journal.restoreQuestion(AxisId::Y, core).has_value());
    EXPECT_FALSE(journal.applyRestore(AxisId::Y, core).has_value());
    EXPECT_EQ(journal.restoreQuestion(AxisId::Z, core), QStringLiteral("Nullpunkt von Z aus der letzten Sitzung übernehmen?"));

    ASSERT_TRUE(journal.applyRestore(AxisId::X, core).has_value());
    ASSERT_TRUE(journal.applyRestore(AxisId::Z, core).has_value());
    EXPECT_EQ(show(core, AxisId::X, run2, 80.125), shownX);
    EXPECT_EQ(show(core, AxisId::Z, run2, 80.125), shownZ);

    // Taken over is undone like any other change.
    EXPECT_EQ(journal.undo(core), QStringLiteral("Z: Nullpunkt aus der letzten Sitzung rückgängig gemacht"));
    EXPECT_EQ(core.axis(AxisId::Z).setOffset, 0);

    // The run after that takes over what this run ended with.
    ReadoutCore third;
    secondRun(third);
    third.setReferenceState(AxisId::X, kReferenceFound);
    DatumJournal next;
    ASSERT_FALSE(next.open(folder()).has_value());
    ASSERT_TRUE(next.restoreQuestion(AxisId::X, third).has_value());
    next.applyRestore(AxisId::X, third);
    EXPECT_EQ(show(third, AxisId::X, run2, 80.125), shownX);
}

TEST_F(Restore, ChangedReferenceShiftIsAllowedFor)
{
    firstRun();
    ReadoutCore core;
    secondRun(core);
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("-4,75");
    core.setReferenceState(AxisId::X, kReferenceFound);
    DatumJournal journal;
    ASSERT_FALSE(journal.open(folder()).has_value());
    ASSERT_TRUE(journal.restoreQuestion(AxisId::X, core).has_value());
    journal.applyRestore(AxisId::X, core);
    EXPECT_EQ(show(core, AxisId::X, run2, 80.125), shownX);
}

TEST_F(Restore, NotOfferedWhenTheCountsMeanSomethingElse)
{
    firstRun();
    struct Case {
        const char* name;
        std::function<void(ReadoutCore&)> change;
    };
    const Case cases[] = {
        {"period length", [](ReadoutCore& c) { c.settingsOf(AxisId::X).periodLength = 0.01; }},
        {"direction", [](ReadoutCore& c) { c.settingsOf(AxisId::X).reversed = true; }},
        {"third axis rotary", [](ReadoutCore& c) { c.thirdAxisRotary = true; }},
        {"reference state approach", [](ReadoutCore& c) { c.setReferenceState(AxisId::X, kReferenceApproach); }},
        // The same place shows another value on a scale compensated since.
        {"linear factor", [](ReadoutCore& c) { c.compensationOf(AxisId::X).linearFactor = 240; }},
        {"error table", [](ReadoutCore& c) {
             c.compensationOf(AxisId::X).table = {{0, 0}, {100, 0.01}};
             c.compensationOf(AxisId::X).tableFingerprint = QStringLiteral("a table");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadoutCore core;
        secondRun(core);
        core.setReferenceState(AxisId::X, kReferenceFound);
        c.change(core);
        DatumJournal journal;
        const auto said = journal.open(folder());
        EXPECT_FALSE(said.has_value());
        EXPECT_FALSE(journal.restoreQuestion(AxisId::X, core).has_value());
        EXPECT_FALSE(journal.applyRestore(AxisId::X, core).has_value());
        EXPECT_EQ(core.axis(AxisId::X).setOffset, 0);
    }
}

// A datum set on a compensated scale is offered back when the compensation is the same,
// and not when the factor or the table has changed since.
TEST_F(Restore, OfferedOnlyWithTheSameCompensation)
{
    const auto compensate = [](ReadoutCore& c, double factor, const char* fingerprint) {
        AxisCompensation& x = c.compensationOf(AxisId::X);
        x.linearFactor = factor;
        x.table = {{0, 0}, {100, 0.01}};
        x.tableFingerprint = QString::fromLatin1(fingerprint);
    };
    {
        ReadoutCore core;
        compensate(core, 240, "first table");
        core.setReferenceState(AxisId::X, kReferenceFound);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        core.axis(AxisId::X).position = 12.5;
        journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
    }
    struct Case {
        const char* name;
        double factor;
        const char* fingerprint;
        bool offered;
    };
    const Case cases[] = {
        {"unchanged", 240, "first table", true},
        {"other factor", 240.06, "first table", false},
        {"other table", 240, "second table", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadoutCore core;
        compensate(core, c.factor, c.fingerprint);
        core.setReferenceState(AxisId::X, kReferenceFound);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        EXPECT_EQ(journal.restoreQuestion(AxisId::X, core).has_value(), c.offered);
        EXPECT_EQ(journal.applyRestore(AxisId::X, core), c.offered ? std::optional<double>(-12.5) : std::nullopt);
    }
}

TEST_F(Restore, DatumSetBeforeTheReferenceIsNotOfferedEvenWhenBroughtBackByUndo)
{
    {
        ReadoutCore core;
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        core.axis(AxisId::X).position = 50;
        journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
        journal.record(core, AxisId::X, DatumKind::Ref, [&] { requestReference(core, AxisId::X); });
        core.setReferenceState(AxisId::X, kReferenceFound);
        // The operator takes the clear back: the old offset belongs to the old counts.
        ASSERT_EQ(journal.undo(core), QStringLiteral("X: Ref rückgängig gemacht"));
        EXPECT_EQ(core.axis(AxisId::X).setOffset, -50);
    }
    ReadoutCore core;
    core.setReferenceState(AxisId::X, kReferenceFound);
    DatumJournal journal;
    ASSERT_FALSE(journal.open(folder()).has_value());
    EXPECT_FALSE(journal.restoreQuestion(AxisId::X, core).has_value());
}

TEST_F(Restore, NoQuestionWhenNothingWouldChange)
{
    {
        ReadoutCore core;
        referenceAll(core);
        DatumJournal journal;
        ASSERT_FALSE(journal.open(folder()).has_value());
        core.axis(AxisId::X).position = 5;
        journal.record(core, AxisId::X, DatumKind::Nullen, [&] { zeroAxis(core, AxisId::X); });
        journal.record(core, AxisId::X, DatumKind::CE, [&] { clearAxisOffset(core, AxisId::X); });
    }
    ReadoutCore core;
    referenceAll(core);
    DatumJournal journal;
    ASSERT_FALSE(journal.open(folder()).has_value());
    EXPECT_FALSE(journal.restoreQuestion(AxisId::X, core).has_value());
}

}  // namespace
}  // namespace sorvana
