// Reading a drawing of 10^5 entities from a file: one where every entity is kept (circles,
// lines, arcs, polylines) and one as large where almost every entity is passed over (texts).
// The counters give the file's size and how much the process grew while the drawing read
// is held (resident memory), which follows what is kept, not the file. Then the nearest-next
// order through 10^5 holes.

#include "drawing/Drawing.h"
#include "drawing/HoleChoice.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace sorvana {
namespace {

// Times reading DXF files that are generated afresh for each benchmark run, and ordering random
// points held in memory. readFile has writeDrawing fill a temporary folder before the timed loop,
// then parses that file in each iteration and compares resident memory before and after. Its two
// benchmarks differ only in the flag that picks the entity kinds. They share the process and so
// its memory peak, which makes their registration order matter. The ordering benchmark uses no
// file.
constexpr int kEntities = 100000;

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second number is the resident size in pages: 25000 pages of 4096 bytes give 102.4
        // MB. An unreadable or missing file gives 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double peakMegabytes()
{
    rusage usage{};
    // The kernel's high-water mark for the whole process; it does not fall when memory is freed.
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1000;  // kB
}

// A DXF file as a CAD program of today writes its entities (subclass markers, handles).
QString writeDrawing(const QTemporaryDir& folder, const char* name, bool kept)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    // An empty path tells the caller that nothing was written.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  9\n$INSUNITS\n 70\n     4\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nENTITIES\n");
    // The fixed seed gives the same coordinates on every run, so timings compare like with like.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-500, 500);
    char entity[512];
    // Of every ten kept entities five are circles, two lines, two arcs and one a closed polyline:
    // 50000, 20000, 20000 and 10000 in all.
    for (int i = 0; i < kEntities; ++i) {
        // Drawn before the kind is chosen, so entity i has the same x and y in both files.
        const double x = at(random), y = at(random);
        int n = 0;
        if (!kept)
            n = std::snprintf(entity, sizeof entity,
                              "  0\nTEXT\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nBeschriftung\n100\nAcDbText\n 10\n%.6f\n 20\n%.6f\n"
                              " 30\n0.0\n 40\n2.5\n  1\nBohrung %d nach Zeichnung, entgratet und gesenkt\n100\nAcDbText\n",
                              0x100 + i, x, y, i);
        else if (i % 10 < 5)
            n = std::snprintf(entity, sizeof entity,
                              "  0\nCIRCLE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nBohrungen\n100\nAcDbCircle\n 10\n%.6f\n 20\n%.6f\n"
                              " 30\n0.0\n 40\n%.3f\n",
                              0x100 + i, x, y, 1.5 + (i % 7));
        else if (i % 10 < 7)
            n = std::snprintf(entity, sizeof entity,
                              "  0\nLINE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nKontur\n100\nAcDbLine\n 10\n%.6f\n 20\n%.6f\n"
                              " 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n",
                              0x100 + i, x, y, x + 10, y + 5);
        else if (i % 10 < 9)
            n = std::snprintf(entity, sizeof entity,
                              "  0\nARC\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nKontur\n100\nAcDbCircle\n 10\n%.6f\n 20\n%.6f\n"
                              " 30\n0.0\n 40\n12.5\n100\nAcDbArc\n 50\n15.0\n 51\n200.0\n",
                              0x100 + i, x, y);
        else
            n = std::snprintf(entity, sizeof entity,
                              "  0\nLWPOLYLINE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nKontur\n100\nAcDbPolyline\n 90\n4\n 70\n1\n"
                              " 10\n%.6f\n 20\n%.6f\n 10\n%.6f\n 20\n%.6f\n 42\n0.4142\n 10\n%.6f\n 20\n%.6f\n 10\n%.6f\n 20\n%.6f\n",
                              0x100 + i, x, y, x + 20, y, x + 20, y + 10, x, y + 10);
        // snprintf returns the length the text needs, so a longer template must still fit in 512
        // bytes or this would read past the buffer.
        file.write(entity, n);
    }
    file.write("  0\nENDSEC\n  0\nEOF\n");
    // The QFile closes on return, which flushes it, so the caller finds the complete file.
    return path;
}

void readFile(benchmark::State& state, bool kept)
{
    // This sets Qt's default locale only; snprintf follows the C locale and still writes decimal
    // points.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    const QString path = writeDrawing(folder, kept ? "kept.dxf" : "texts.dxf", kept);
    double grown = 0;
    size_t made = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        DrawingRead read = readDrawingFile(path);
        // Taken while `read` is still alive, since it is freed when the iteration ends. Each
        // iteration overwrites the value, so the counter shows the last one.
        grown = residentMegabytes() - before;
        if (!read.drawing) {
            state.SkipWithError(read.message.toStdString().c_str());
            return;
        }
        made = read.drawing->holes.size() + read.drawing->lines.size() + read.drawing->arcs.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
    state.counters["kept"] = static_cast<double>(made);
    state.counters["grown_MB"] = grown;
    state.counters["peak_MB"] = peakMegabytes();
}

// The texts first, so that the process's peak is theirs when they are reported.
void BM_ReadPassedOver(benchmark::State& state) { readFile(state, false); }
void BM_ReadKept(benchmark::State& state) { readFile(state, true); }
// Benchmarks run in the order they are registered, so these two lines must keep theirs.
BENCHMARK(BM_ReadPassedOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKept)->Unit(benchmark::kMillisecond);

void BM_NearestNext(benchmark::State& state)
{
    // The points are made once, outside the timing, and the position passed with them, (-600,
    // -600), lies outside their square of -500 to 500.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(-500, 500);
    std::vector<DrawingPoint> points(kEntities);
    for (DrawingPoint& p : points)
        p = {at(random), at(random)};
    for (auto _ : state)
        benchmark::DoNotOptimize(orderHoles(points, HoleOrder::NearestNext, {-600, -600}));
}
BENCHMARK(BM_NearestNext)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvana

BENCHMARK_MAIN();
