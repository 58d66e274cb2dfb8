// The main window's layout rule at 1920 x 1080 with the toolkit's font metrics. Run
// with repetitions for median and spread, e.g.
//   bench_layout --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "platform/widgets/ScratchTextMeasure.h"
#include "core/FontFit.h"
#include "readout/LayoutRule.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

sorvana::LayoutRequest fullHdRequest()
{
    sorvana::LayoutRequest request;
    request.client = QSize(1920, 1080);
    request.geometry = sorvana::designGeometry();
    request.bWindowFrame = QSize(8, 31);
    return request;
}

// Counts the questions that reach the toolkit.
class CountingMeasure : public sorvana::TextMeasure {
public:
    int textHeight(const sorvana::FontSpec& font, int pointSize) override
    {
        ++count;
        return inner.textHeight(font, pointSize);
    }
    int textWidth(const QString& text, const sorvana::FontSpec& font, int pointSize) override
    {
        ++count;
        return inner.textWidth(text, font, pointSize);
    }
    sorvana::ScratchTextMeasure inner;
    long long count = 0;
};

// A run that has to measure every size anew, as the first layout of the window does.
void BM_LayoutRuleFirstRun(benchmark::State& state)
{
    const sorvana::DesignLayout design = sorvana::makeDesignLayout();
    const sorvana::LayoutRequest request = fullHdRequest();
    long long measured = 0;
    for (auto _ : state) {
        CountingMeasure measure;
        sorvana::LayoutResult result = sorvana::FormResize(request, design, measure);
        benchmark::DoNotOptimize(result);
        measured = measure.count;
    }
    state.counters["measurements"] = static_cast<double>(measured);
}
BENCHMARK(BM_LayoutRuleFirstRun)->Unit(benchmark::kMillisecond);

// Later runs with the measure's answers remembered across runs, as the window keeps them.
void BM_LayoutRuleRemembered(benchmark::State& state)
{
    const sorvana::DesignLayout design = sorvana::makeDesignLayout();
    const sorvana::LayoutRequest request = fullHdRequest();
    sorvana::ScratchTextMeasure scratch;
    sorvana::RememberingTextMeasure measure(scratch);
    sorvana::FormResize(request, design, measure);
    for (auto _ : state) {
        sorvana::LayoutResult result = sorvana::FormResize(request, design, measure);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LayoutRuleRemembered)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; measuring on an image needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
