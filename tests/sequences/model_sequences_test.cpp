// Random operator sequences against a model of the readout. Every operator action is a
// command (RapidCheck's state-machine testing): `apply` says what it does to the model of
// what the machinist must see, `run` does it to the real program through its windows and
// then compares, after every step, each value box's text, colour and letter, the B window,
// the hole guides' target labels and hole counters, the messages and questions, the status
// bar after undo and redo, the last line of Bohrprotokoll.csv, and the "position" and
// "bohrung" messages a real broker delivered.
//
// The CI run is the same every time (a fixed seed in tests/CMakeLists.txt). Longer runs
// with new seeds: scripts/sequences [steps] [seed]; each failing, shrunk sequence it finds
// is kept in tests/sequences/regressions/ and replayed by RegressionsStillPass.

#include "Generation.h"
#include "RegressionFiles.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace sorvana::sequences {
namespace {

// Shrinking a long failing sequence runs many shorter ones. Past a budget (seconds in
// SORVANA_SHRINK_SECONDS, 300 unless told) the smallest failing sequence found by then is
// reported and the test program ends with a failure: RapidCheck would otherwise go on
// through candidates for hours.
std::optional<QElapsedTimer> shrinking;
std::vector<std::string> smallestFailing;
std::string smallestFailure;

void endShrinkingPastBudget()
{
    if (!shrinking)
        return;
    const char* given = std::getenv("SORVANA_SHRINK_SECONDS");
    const long long budget = given != nullptr ? std::atoll(given) : 300;
    if (shrinking->elapsed() < budget * 1000)
        return;
    std::fprintf(stderr, "operator sequences: shrinking stopped after %lld s; the smallest failing sequence found (%zu steps):\n",
                 budget, smallestFailing.size());
    for (const std::string& step : smallestFailing)
        std::fprintf(stderr, "%s\n", step.c_str());
    std::fprintf(stderr, "\n%s\n", smallestFailure.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors: the broker this program started goes first.
    sharedBroker().kill();
    std::_Exit(1);
}

struct Ran {
    long long steps = 0;
    long long greenSteps = 0;
};

Ran runSequence(const model::Setup& folder, const std::vector<CommandPtr>& commands, bool shrinkable)
{
    if (shrinkable)
        endShrinkingPastBudget();
    Bench bench(folder);
    std::size_t done = 0;
    try {
        Model model = bench.truth;
        for (const CommandPtr& c : commands) {
            c->checkPreconditions(model);
            c->run(model, bench);
            c->apply(model);
            ++done;
        }
        bench.settleDataOutput();
    } catch (...) {
        // Up to the step that failed.
        std::vector<std::string> steps{folder.text()};
        for (std::size_t i = 0; i < commands.size() && i <= done; ++i)
            steps.push_back(static_cast<const Step&>(*commands[i]).text());
        if (const char* path = std::getenv("SORVANA_SEQUENCE_FAILURE")) {
            std::ofstream out(path);
            for (const std::string& step : steps)
                out << step << '\n';
        }
        if (shrinkable) {
            if (!shrinking)
                shrinking.emplace().start();
            smallestFailing = steps;
            try {
                throw;
            } catch (const rc::detail::CaseResult& result) {
                smallestFailure = result.description;
            } catch (const std::exception& e) {
                smallestFailure = e.what();
            } catch (...) {
                smallestFailure = "an unknown exception";
            }
        }
        throw;
    }
    return {bench.steps, bench.greenSteps};
}

long long totalSteps = 0;

struct StepCount : ::testing::Environment {
    void TearDown() override
    {
        if (totalSteps > 0)
            std::printf("operator sequences: %lld steps checked against the model\n", totalSteps);
        // A run as long as CI's drives every control a command declares: a declaration
        // (and with it the census) does not claim a control the commands never reach.
        if (totalSteps < 50000)
            return;
        Bench bench;
        QStringList never;
        for (const QString& key : declaredControls(bench))
            if (Bench::everDriven().count(key) == 0)
                never << key;
        if (!never.isEmpty())
            ADD_FAILURE() << "declared but never driven in " << totalSteps << " steps: " << never.join(QStringLiteral(" ")).toStdString();
    }
};
const auto* const stepCount = ::testing::AddGlobalTestEnvironment(new StepCount);

RC_GTEST_PROP(ModelSequences, TheProgramShowsWhatTheModelSays, ())
{
    const model::Setup folder = *anySetup();
    const Model initial(folder);
    const auto commands = *rc::state::gen::commands(initial, &anyCommand);
    std::vector<CommandPtr> list(commands.begin(), commands.end());
    const Ran ran = runSequence(folder, list, true);
    totalSteps += ran.steps;
    RC_CLASSIFY(ran.greenSteps > 0, "an axis had to show green");
}

// Every sequence that once failed, as scripts/sequences kept it.
TEST(ModelSequences, RegressionsStillPass)
{
    const QDir dir(QStringLiteral(SORVANA_SOURCE_DIR "/tests/sequences/regressions"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        std::ifstream in(dir.filePath(name).toStdString());
        std::vector<CommandPtr> commands;
        model::Setup folder;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            if (line.rfind("Folder ", 0) == 0) {
                const std::optional<model::Setup> read = model::Setup::parse(line);
                if (!read)
                    throw std::runtime_error("a regression file has a folder line the test does not know: " + line);
                folder = *read;
            } else {
                commands.push_back(parseStep(line));
            }
        }
        try {
            totalSteps += runSequence(folder, commands, false).steps;
        } catch (const rc::detail::CaseResult& result) {
            ADD_FAILURE() << result.description;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
}  // namespace sorvana::sequences
