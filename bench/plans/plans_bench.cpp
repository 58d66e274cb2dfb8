// The exports of the largest plan allowed: 1000 steps of 10 holes (10000 in all, the
// bound), each with a note of 1000 characters, into a file in a temporary folder, piece by
// piece as the export job writes it. "bytes" is the file's size, "largest piece" the most
// the writer held at once (flat: it does not grow with the plan).

#include "plans/PlanExport.h"
#include "plans/PlanExportJob.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace sorvana {
namespace {

Plan largestPlan()
{
    Plan plan;
    plan.name = QStringLiteral("Größter Plan");
    for (int s = 0; s < kMostPlanSteps; ++s) {
        PlanStep step = defaultStep(s % 2 == 0 ? StepKind::Circle : StepKind::Grid);
        step.note = QString(kMostNoteCharacters, u'ä');
        step.tool = s % 10 + 1;
        step.zeroPoint = s % 9 + 1;
        step.x = s;
        if (step.kind == StepKind::Circle) {
            step.count = kMostPlanHoles / kMostPlanSteps;
        } else {
            step.count = 5;
            step.rowCount = 2;
        }
        plan.steps.push_back(step);
    }
    return plan;
}

void exportInto(benchmark::State& state, bool gcode)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Plan plan = largestPlan();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("plan.out"));
    qsizetype bytes = 0;
    qsizetype largestPiece = 0;
    for (auto _ : state) {
        auto writer = gcode ? planGCodeWriter(plan, GCodeOptions{}) : planCsvWriter(plan);
        FileReplacement file(path);
        if (!file.open())
            state.SkipWithError("the file cannot be written");
        bytes = 0;
        bool more = true;
        while (more) {
            QByteArray piece;
            more = writer->writeSome(piece, kExportPieceTargets);
            largestPiece = std::max(largestPiece, piece.size());
            bytes += piece.size();
            file.write(piece);
        }
        file.commit();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["largest piece"] = static_cast<double>(largestPiece);
}

void BM_GCodeOfTheLargestPlan(benchmark::State& state) { exportInto(state, true); }
void BM_CsvOfTheLargestPlan(benchmark::State& state) { exportInto(state, false); }
BENCHMARK(BM_GCodeOfTheLargestPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOfTheLargestPlan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvana

BENCHMARK_MAIN();
