#pragma once
// One operator step as both sides do it: a command of RapidCheck's state machine whose
// action runs once on the model alone (while sequences are generated) and once on the
// bench, where the model in step with the program is `bench->truth`; and the helpers
// every command uses to do a thing to the model, and to the program when there is one.

#include "ProgramBench.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <ostream>
#include <string>

namespace sorvana::sequences {

using model::Axis;
using model::Mode;
using model::Pattern;
using model::Q;
using model::Window;
using Command = rc::state::Command<Model, Bench>;
using CommandPtr = std::shared_ptr<const Command>;

inline constexpr const char* kAxisLetters = "XYZB";


// A command does its action once on the model alone (while sequences are generated) and
// once on the bench, where the model in step with the program is `bench->truth`.
struct Step : Command {
    void apply(Model& m) const override
    {
        m.beginCommand();
        perform(m, nullptr);
    }
    void run(const Model&, Bench& bench) const override
    {
        bench.truth.beginCommand();
        bench.beginStep();
        perform(bench.truth, &bench);
        checkDeclared(bench);
        bench.check();
    }
    void show(std::ostream& os) const override { os << text(); }
    virtual void perform(Model& m, Bench* b) const = 0;
    // The step as one line of a regression file.
    virtual std::string text() const = 0;
    // Every control the step drove is one that a command declares (Drives).
    static void checkDeclared(Bench& bench);
};

// The controls each command drives, as the commands declare them beside their code (one
// Drives object per command): the census of the program's controls reads them here.
using Controls = std::vector<QObject*>;
using DrivenControls = std::function<Controls(Bench&)>;
std::vector<std::pair<std::string, DrivenControls>>& controlRegistry();
// The keys (controlKey) of every control a command declares, with the program's windows of
// `bench`.
const std::set<QString>& declaredControls(Bench& bench);
struct Drives {
    Drives(const char* command, DrivenControls controls) { controlRegistry().emplace_back(command, std::move(controls)); }
};

// One readout cycle (or `n`): the bench's, or the model's alone.
void cycles(Model& m, Bench* b, int n = 1);
// A guide's window ended by its "Ende" or by the title bar's close box.
void endGuide(Bench* b, QWidget* window, bool closeBox);
void activate(Model& m, Bench* b, Window w);
std::size_t recordedSteps(Bench* b);
void commit(Model& m, Bench* b, const Model::Outcome& o, std::size_t before);
AxisId programAxis(Axis a);
// `units` of 10^-places as typed: "-12,345".
QString typedText(long long units, int places);

}  // namespace sorvana::sequences
