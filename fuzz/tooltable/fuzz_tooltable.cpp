// The fuzz input is a tool file of any length: it must load exactly when it has 320
// bytes or more, with the numbers of its first 320 bytes, and change nothing otherwise.
// The same bytes behind every byte-order mark are a note file, which must decode and
// encode again to the same text and encoding.
#include "platform/TableFiles.h"
#include "tools/ToolFiles.h"
#include "tools/ToolRecompute.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace sorvana;

// Memory-backed when the system has it, so that the many writes stay cheap.
QString folderTemplate()
{
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/fuzz_tooltable-XXXXXX");
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_tooltable: %s\n", what);
    std::abort();
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkToolFile(const QString& path, const QByteArray& bytes)
{
    ToolTable table;
    table.setText(1, ToolField::Length, QStringLiteral("vorher"));
    table.setToolDataChanged(false);
    const ToolOpenResult opened = openToolFile(table, path);
    if (bytes.size() < 320) {
        if (!opened.failure || opened.numbersLoaded)
            fail("a short tool file was loaded");
        if (table.text(1, ToolField::Length) != QStringLiteral("vorher") || table.toolDataChanged())
            fail("a short tool file changed the table");
        return;
    }
    if (!opened.numbersLoaded)
        fail("a tool file of 320 bytes or more was not loaded");
    for (int t = 1; t <= kToolCount; ++t) {
        for (ToolField f : kToolFields) {
            const int offset = 8 * fileIndex({t, f});
            const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + offset);
            double expected = 0;
            std::memcpy(&expected, &bits, 8);
            if (!sameBits(table.value(t, f), expected))
                fail("a number does not match its bytes");
            if (table.text(t, f).isEmpty())
                fail("an entry text is empty");
        }
    }
    // Whatever was loaded, one recompute leaves every number in range.
    const ToolRecompute outcome = recomputeTools(QStringLiteral("1"), table, true);
    applyToTable(outcome, table);
    for (int t = 1; t <= kToolCount; ++t)
        for (ToolField f : kToolFields)
            if (!toolValueInRange(table.value(t, f)))
                fail("a number out of range survived the recompute");
    if (!toolValueInRange(outcome.compensation->lengthCompensation / 2)
        || !toolValueInRange(outcome.compensation->radiusCompensation))
        fail("the compensation is out of range");
}

void checkNote(const QByteArray& bytes)
{
    const NoteRead first = decodeNote(bytes);
    if (first.failure)
        fail("decoding a note failed");
    const NoteRead again = decodeNote(encodeNote(first.note));
    if (again.note.text != first.note.text)
        fail("a note does not read back as written");
    if (again.note.encoding != first.note.encoding && first.note.encoding != NoteEncoding::Ansi)
        fail("a note changed its encoding");
    const QByteArray twice = encodeNote(again.note);
    if (twice != encodeNote(first.note))
        fail("writing a note twice gives different bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(folderTemplate());
    static const QString path = dir.filePath(QStringLiteral("Fuzz.tol"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input file");
        file.write(bytes);
    }
    checkToolFile(path, bytes);

    static const QByteArray marks[] = {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"),
                                       QByteArray("\xFE\xFF")};
    for (const QByteArray& mark : marks)
        checkNote(mark + bytes);
    return 0;
}
