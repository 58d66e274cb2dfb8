// The picture of the work ("Ansicht") with a field of 100 x 100 holes at 1280 x 1024:
// the decision a reading asks for (does it move a pixel?), far from the current hole and
// within the positioning aid's zoom, and painting the widget to an image, all anew and
// with the holes' layer kept. Run with repetitions for median and spread, e.g.
//   bench_view --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "boltcircle/HolePatterns.h"
#include "view/ViewModel.h"
#include "view/ViewPatterns.h"
#include "view/ui/ViewWidget.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace sorvana;

// 10^4 holes 5 mm apart, half of them done, hole 5001 current at (0, 250).
ViewPattern bigField()
{
    return patternOfRun(gridRun(0, 0, 0, 5, 100, 5, 100, false, PatternUnit{}), 5001, false);
}

constexpr double kHoleX = 0, kHoleY = 250;

// A reading every 10 ms of a spindle moving at 500 mm/min: 0,083 mm a reading. The
// distances written change with every reading, so each asks for the live part anew.
void BM_FrameDecisionFar(benchmark::State& state)
{
    ViewModel model;
    model.setSize(QSize(1280, 1024));
    model.setOperatorScale(1.25);
    model.setPattern(bigField());
    double x = 100;
    long long repaints = 0, readings = 0;
    quint64 layer = 0;  // the painter keeps the holes' layer
    for (auto _ : state) {
        x += 0.0833;
        if (x > 400)
            x = 100;
        const bool repaint = model.setReading({x, 300, 0, false});
        if (repaint) {
            ++repaints;
            const ViewPicture picture = model.picture(layer);
            layer = picture.layer;
            benchmark::DoNotOptimize(picture);
        }
        ++readings;
    }
    state.counters["repaint share"] = readings ? double(repaints) / double(readings) : 0;
}
BENCHMARK(BM_FrameDecisionFar)->Unit(benchmark::kMicrosecond);

// The spindle standing still under the fit: no text changes, no pixel moves.
void BM_FrameDecisionStill(benchmark::State& state)
{
    ViewModel model;
    model.setSize(QSize(1280, 1024));
    model.setOperatorScale(1.25);
    model.setPattern(bigField());
    model.setReading({100, 300, 0, false});
    model.picture();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.setReading({100, 300, 0, false}));
}
BENCHMARK(BM_FrameDecisionStill)->Unit(benchmark::kMicrosecond);

// Creeping the last 2 mm onto the current hole: the view zooms with every reading, so
// the layer is new every time (the holes in view only: the rest are left out).
void BM_FrameDecisionApproach(benchmark::State& state)
{
    ViewModel model;
    model.setSize(QSize(1280, 1024));
    model.setOperatorScale(1.25);
    model.setPattern(bigField());
    double d = 2;
    quint64 layer = 0;
    for (auto _ : state) {
        d = d > 0.001 ? d * 0.99 : 2;
        if (model.setReading({kHoleX + d, kHoleY, 0, false})) {
            const ViewPicture picture = model.picture(layer);
            layer = picture.layer;
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(BM_FrameDecisionApproach)->Unit(benchmark::kMicrosecond);

// Painting: every frame a new view (the layer of 10^4 holes drawn anew), or only the
// spindle moved (the layer kept).
void paint(benchmark::State& state, bool newView)
{
    ViewWidget view;
    view.setOperatorScale(1.25);
    view.resize(1280, 1024);
    view.setPattern(bigField());
    QImage image(view.size(), QImage::Format_RGB32);
    double x = 100;
    for (auto _ : state) {
        x += 0.5;
        if (x > 400)
            x = 100;
        view.setReading({x, 300, 0, false});
        if (newView)
            view.resize(newView && view.width() == 1280 ? 1279 : 1280, 1024);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
void BM_PaintFit10k(benchmark::State& state) { paint(state, true); }
void BM_PaintSpindleOnly10k(benchmark::State& state) { paint(state, false); }
BENCHMARK(BM_PaintFit10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSpindleOnly10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
