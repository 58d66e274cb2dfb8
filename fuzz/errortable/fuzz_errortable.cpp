// The fuzz input is an error table file. The reader must either take a table that keeps
// every rule (at most 256 points, positions strictly ascending, errors within their bound,
// B from 0 to 360) and say nothing, or take none and say why, naming the file. A table
// taken reads back the same from its own points, and its error anywhere lies between the
// smallest and the largest error of its points.
#include "compensation/ErrorTableFile.h"
#include "compensation/ScaleCompensation.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using namespace sorvana;

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_errortable: %s\n", what);
    std::abort();
}

const QString kPath = QStringLiteral("/Programmordner/Kompensation.csv");

void check(const QByteArray& bytes, AxisId axis, const QLocale& locale)
{
    const ErrorTableRead read = parseErrorTable(bytes, kPath, axis, locale);
    if (read.points.empty()) {
        if (!read.message || !read.message->contains(kPath))
            fail("a table refused without a message naming its file");
        return;
    }
    if (read.message)
        fail("a table taken with a message");
    if (read.points.size() > static_cast<size_t>(kMaxTablePoints))
        fail("more points than allowed");
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (size_t i = 0; i < read.points.size(); ++i) {
        const ErrorTablePoint& p = read.points[i];
        if (!std::isfinite(p.position) || !std::isfinite(p.error) || std::fabs(p.error) > kLargestTableError)
            fail("a point out of bounds");
        if (axis == AxisId::B && (p.position < 0 || p.position > 360))
            fail("a B position outside 0..360");
        if (i > 0 && !(p.position > read.points[i - 1].position))
            fail("positions not strictly ascending");
        lowest = std::min(lowest, p.error);
        highest = std::max(highest, p.error);
    }
    const bool rotary = axis == AxisId::B;
    const double probes[] = {0,
                             -1,
                             1e-300,
                             359.9999999,
                             360,
                             -720.5,
                             1e15,
                             -1e15,
                             read.points.front().position,
                             read.points.back().position,
                             (read.points.front().position + read.points.back().position) / 2,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (double x : probes) {
        const double e = tableErrorAt(read.points, x, rotary);
        if (!std::isfinite(e))
            fail("an error that is no number");
        if (std::isfinite(x) && (e < lowest - 1e-12 || e > highest + 1e-12))
            fail("an error outside the errors of the points");
    }
    // Written back with all digits, the points read the same.
    QByteArray text = "Position;Fehler\r\n";
    for (const ErrorTablePoint& p : read.points)
        text += QByteArray::number(p.position, 'g', 17).replace('.', ',') + ';'
                + QByteArray::number(p.error, 'g', 17).replace('.', ',') + "\r\n";
    const ErrorTableRead again = parseErrorTable(text, kPath, axis, locale);
    if (again.points != read.points || errorTableFingerprint(again.points) != errorTableFingerprint(read.points))
        fail("a table does not read back from its own points");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(bytes, AxisId::X, german);
    check(bytes, AxisId::B, german);
    return 0;
}
