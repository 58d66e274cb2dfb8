// The fuzz input is a datum journal file. The reader must keep exactly the good records
// before the first bad line, read its own writing back unchanged, and the journal must
// open any file (taking it, cutting it back or setting it aside) and leave a whole file
// of its own folder behind, into which its next record goes.
#include "journal/DatumJournal.h"
#include "journal/JournalFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace sorvana;

// Memory-backed when the system has it, so that the many writes stay cheap.
QString folderTemplate()
{
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/fuzz_journal-XXXXXX");
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_journal: %s\n", what);
    std::abort();
}

void checkReader(const QByteArray& bytes)
{
    const ParsedJournal parsed = parseJournal(bytes);
    if (parsed.goodBytes < 0 || parsed.goodBytes > bytes.size())
        fail("the good part lies outside the file");
    if (parsed.header == ParsedJournal::Header::Garbage) {
        if (!parsed.records.empty())
            fail("records taken from a file without a header");
        return;
    }
    // The good part alone reads the same and is whole.
    const ParsedJournal good = parseJournal(bytes.left(parsed.goodBytes));
    if (good.records.size() != parsed.records.size() || good.tail != ParsedJournal::Tail::Clean)
        fail("the good part does not read the same");
    // Every record written again reads back to the same line.
    for (const DatumRecord& r : parsed.records) {
        const QByteArray line = encodeDatumRecord(r);
        const auto back = decodeDatumRecord(line);
        if (!back || encodeDatumRecord(*back) != line)
            fail("a record does not read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(folderTemplate());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkReader(bytes);

    QDir folder(dir.path());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    const QString path = folder.filePath(kJournalFileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input file");
        file.write(bytes);
    }

    ReadoutCore core;
    for (AxisId a : kAllAxes)
        core.setReferenceState(a, kReferenceFound);
    DatumJournal journal;
    (void)journal.open(dir.path());
    for (AxisId a : kAllAxes) {
        if (journal.restoreQuestion(a, core))
            (void)journal.applyRestore(a, core);
    }
    journal.record(core, AxisId::X, DatumKind::Setzen, [&] { core.axis(AxisId::X).setOffset += 1.25; });
    (void)journal.undo(core);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("no journal file after opening");
    const ParsedJournal after = parseJournal(file.readAll());
    if (after.header != ParsedJournal::Header::Valid || after.tail != ParsedJournal::Tail::Clean)
        fail("the journal left behind is not whole");
    if (!QFileInfo(after.programFolder).isDir() || QDir(after.programFolder) != folder)
        fail("the journal left behind names another folder");
    if (after.records.size() < 2 || after.records.back().action != DatumAction::Undone)
        fail("the journal's own records are missing");
    return 0;
}
