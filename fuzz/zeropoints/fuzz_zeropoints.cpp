// The fuzz input is a zero-point file; its tail past the 240 bytes is also the note file
// of row 1. The open must take exactly the first 240 bytes, show every number as a text
// that reads back as the same number, and a save of what was opened must write the same
// 240 bytes and the note as it was read.
#include "platform/TableFiles.h"
#include "core/NumberText.h"
#include "zeropoints/ZeroPointChecks.h"
#include "zeropoints/ZeroPointFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace sorvana;

// The XXXXXX is what QTemporaryDir replaces with characters of its own, so that fuzz processes
// running side by side do not share files. The folder in memory is preferred because every input
// rewrites its files; without it the system's temporary folder serves.
QString folderTemplate()
{
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/fuzz_zeropoints-XXXXXX");
}

// Ends the process, because the fuzzer only records an input as failing when the run crashes; a
// plain return would count as a pass.
void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_zeropoints: %s\n", what);
    std::abort();
}

// The same paths serve every input, so the file is truncated: otherwise the tail of a longer
// earlier input would remain. The file closes on return, which puts the bytes in place before the
// code under test opens it.
void writeAll(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write an input file");
    file.write(data, static_cast<qint64>(size));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read a written file");
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Done once, before the first number is turned into text. German writes a decimal comma, so
    // code that follows the default locale meets a comma here instead of a point.
    static const bool german = [] {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        return true;
    }();
    (void)german;
    static QTemporaryDir dir(folderTemplate());
    static const QString path = dir.filePath(QStringLiteral("Fuzz.nul"));
    static const QString note1 = dir.filePath(QStringLiteral("FuzzNul1.mem"));
    static const QString copy = dir.filePath(QStringLiteral("Kopie.nul"));
    const char* bytes = reinterpret_cast<const char*>(data);
    writeAll(path, bytes, size);
    // With 300 bytes the note gets the last 60; with 100 bytes the start is 100 and the note is
    // empty, so the pointer never passes the end of the data.
    const std::size_t noteStart = size > 240 ? 240 : size;
    writeAll(note1, bytes + noteStart, size - noteStart);

    const ZeroPointTable before;
    const ZeroPointOpen opened = openZeroPointTable(path, before);
    if (size < 240) {
        if (opened.loaded || !opened.failure)
            fail("a short file was taken");
        return 0;
    }
    if (!opened.loaded)
        fail("a whole file was refused");
    if (opened.failure)
        fail("the open failed on a note");
    // The size is at least 240 from here on, so the subtraction cannot wrap; exactly 240 bytes
    // give an empty note.
    const QByteArray expectedNote = QByteArray(bytes + 240, static_cast<qsizetype>(size - 240));
    if (opened.table.entry(1).note.text != decodeNote(expectedNote).note.text)
        fail("the note of row 1 is not the file's");

    bool allFinite = true;
    for (AxisId axis : kLinearAxes) {
        for (int row = 1; row <= kZeroPointRows; ++row) {
            double stored = 0;
            // Copied rather than read through a cast pointer, since the fuzzer's buffer need not
            // be aligned for a double.
            std::memcpy(&stored, bytes + ZeroPointTable::numberIndex(row, axis) * 8, 8);
            const QString text = opened.table.coordinate(row, axis);
            const std::optional<double> shown = parseNumber(text);
            // An infinity or a NaN may be shown as any text that does not parse as a number. One
            // of them is enough to make the save below fail.
            if (!std::isfinite(stored)) {
                allFinite = false;
                if (shown)
                    fail("a value that is no number reads as one");
                continue;
            }
            if (!shown)
                fail("a shown number does not read back");
            // The tolerance is relative: for 1000 it is 1e-11. For a stored 0 it is 0, so only a
            // zero of either sign passes.
            if (*shown != stored && std::fabs(*shown - stored) > 1e-14 * std::fabs(stored))
                fail("a shown number reads back as another value");
        }
    }
    (void)validateZeroPoints(opened.table);

    const ZeroPointSave saved = saveZeroPointTable(copy, opened.table);
    if (!allFinite) {
        if (!saved.failure)
            fail("a text that is no number was saved");
        return 0;
    }
    if (saved.failure)
        fail("the save failed");
    const QByteArray written = readAll(copy);
    // Checked before the loop, which reads 30 numbers of 8 bytes and would otherwise run past the
    // end of a shorter file.
    if (written.size() != 240)
        fail("the saved file is not 240 bytes");
    // 15 significant digits: a number with more comes back as its nearest 15-digit one.
    for (int i = 0; i < 30; ++i) {
        double a = 0;
        double b = 0;
        std::memcpy(&a, bytes + i * 8, 8);
        std::memcpy(&b, written.constData() + i * 8, 8);
        if (a != b && std::fabs(a - b) > 1e-14 * std::fabs(a))
            fail("the save wrote another number");
    }
    // Compared with the decoded note encoded again, not with the raw tail of the input.
    if (readAll(dir.filePath(QStringLiteral("KopieNul1.mem"))) != encodeNote(opened.table.entry(1).note))
        fail("the note was not written as read");
    return 0;
}
