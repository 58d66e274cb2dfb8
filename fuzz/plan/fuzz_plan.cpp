// The fuzz input is a plan file. The reader must either take a plan that keeps every rule
// or refuse it with a message naming a line (or the file's size). A plan taken is written
// back byte for byte while unchanged, and reads back the same when written anew, and when
// written back after a change (a step removed, the steps reversed, the name changed). A
// plan of not too many holes is run through two parts and exported.
#include "plans/PlanExport.h"
#include "plans/PlanFile.h"
#include "plans/PlanRun.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace sorvana;

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_plan: %s\n", what);
    std::abort();
}

void expectReadBack(const Plan& plan, const QByteArray& bytes, const char* what)
{
    const PlanParse again = parsePlan(bytes);
    if (!again.plan || *again.plan != plan) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(again.message), bytes.left(2000).constData());
        fail(what);
    }
}

// The export's file, written in pieces of a few targets.
QByteArray whole(std::unique_ptr<PlanExportWriter> writer)
{
    QByteArray out;
    while (writer->writeSome(out, 7)) {
    }
    if (writer->written() != writer->total())
        fail("the export left targets out");
    return out;
}

void runAndExport(const Plan& plan)
{
    long long holes = 0;
    for (const PlanStep& step : plan.steps)
        holes += holeCount(step);
    if (plan.steps.empty() || holes > 2000)
        return;
    PlanRun run(plan, TargetDisplay{});
    if (run.start(2))
        fail("a plan read does not start");
    long long moves = 0;
    while (run.next() != RunMove::Done)
        if (++moves > 2 * holes)
            fail("the run does not end");
    if (moves != 2 * holes - 1)
        fail("the run missed holes");
    long long backs = 0;  // out of the end, then every hole back to the first
    while (run.back() != RunMove::None)
        if (++backs > 2 * holes)
            fail("the run does not go back to its start");
    if (backs != 2 * holes || run.part() != 1 || run.stepNumber() != 1 || run.hole() != 1)
        fail("the run does not go back the way it came");
    if (whole(planCsvWriter(plan)).count('\n') != holes + 1)
        fail("the CSV has not one line per target");
    if (!gcodeProblem(plan, GCodeOptions{}) && !whole(planGCodeWriter(plan, GCodeOptions{})).endsWith("M30\r\n"))
        fail("the G-code has no end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QLocale german = [] {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        return QLocale();
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PlanParse read = parsePlan(bytes);
    if (read.plan && planHoleCount(read.plan->steps) > kMostPlanHoles)
        fail("a plan of too many holes was taken");
    if (!read.plan) {
        if (read.line < 1 ? bytes.size() <= kMostPlanFileBytes : !read.message.startsWith(QStringLiteral("Zeile %1: ").arg(read.line)))
            fail("a file refused without a message naming its line");
        return 0;
    }
    const Plan& plan = *read.plan;
    if (plan.steps.size() > static_cast<size_t>(kMostPlanSteps))
        fail("more steps than allowed");
    for (const PlanStep& step : plan.steps)
        if (stepProblem(step))
            fail("a step taken that breaks a rule");
    if (planFileBytes(plan, &read.source) != bytes)
        fail("an unchanged plan is not written back byte for byte");
    expectReadBack(plan, planFileBytes(plan), "a plan written anew does not read back the same");

    Plan changed = plan;
    if (!changed.steps.empty()) {
        changed.steps.erase(changed.steps.begin());
        expectReadBack(changed, planFileBytes(changed, &read.source), "a plan without its first step");
    }
    changed = plan;
    std::reverse(changed.steps.begin(), changed.steps.end());
    changed.name = plan.name == QStringLiteral("geändert") ? QStringLiteral("anders") : QStringLiteral("geändert");
    changed.unit = plan.unit == LengthUnit::Inch ? LengthUnit::Millimetre : LengthUnit::Inch;
    expectReadBack(changed, planFileBytes(changed, &read.source), "a plan with reversed steps and another name");
    runAndExport(plan);
    return 0;
}
