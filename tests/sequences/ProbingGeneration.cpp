// The commands of "Antasten" as the sequences draw them, and as regression files keep them.

#include "ProbingCommands.h"

#include <sstream>
#include <stdexcept>

namespace sorvana::sequences {

namespace {

using namespace rc;

// Each run of the generator makes a fresh T, and `fill` draws its fields with `*gen`, which
// RapidCheck allows only inside a running generator. `gen::exec` records those draws, so a failing
// sequence can be shrunk field by field. `fill` is captured by value because it runs after the
// caller has returned.
template <class T>
Gen<CommandPtr> one(const std::function<void(T&)>& fill)
{
    return gen::exec([fill] {
        auto c = std::make_shared<T>();
        fill(*c);
        return CommandPtr(c);
    });
}

// The result counts units of the last place shown, and `inRange` leaves out its upper bound: 50000
// is 50.000 mm, 19685 is 1.9685 in or 49.9999 mm. Both stay within validDiameter's 50 mm, so the
// preconditions of the diameter steps hold.
long long anyDiameter(bool inches)
{
    // Up to 50 mm in the unit shown, common finders more often.
    if (inches)
        return *gen::weightedOneOf<long long>({{2, gen::element<long long>(1575, 2362, 3937)}, {1, gen::inRange<long long>(1, 19686)}});
    return *gen::weightedOneOf<long long>({{2, gen::element<long long>(4000, 6000, 10000)}, {1, gen::inRange<long long>(1, 50001)}});
}

// A side of 2 to 40 mm in µm, never zero. The sign lets the opposite corner of Kreismitte's
// rectangle lie on either side of the first touch.
long long signedSide()
{
    const long long microns = *gen::inRange<long long>(2000, 40001);
    return *gen::arbitrary<bool>() ? microns : -microns;
}

}  // namespace

// Offers steps that suit the model's present state, so that few are thrown out by their own
// checkPreconditions. While the window is closed only ProbingOpen is offered, since the others
// require it open.
std::vector<std::pair<std::size_t, Gen<CommandPtr>>> probingCommands(const Model& m)
{
    const model::ProbingState& p = m.probe;
    std::vector<std::pair<std::size_t, Gen<CommandPtr>>> options;
    if (!p.open) {
        options.push_back({2, gen::just<CommandPtr>(std::make_shared<ProbingOpen>())});
        return options;
    }
    // What the generators need, copied: they run after this returns.
    const bool focused = p.entryFocused;
    const bool inches = m.inches;
    const bool alongY = model::onY(p.function);
    const bool edge = p.function == Probe::EdgeX || p.function == Probe::EdgeY;
    const bool skew = p.function == Probe::Skew;
    // Touches weigh most, so several points tend to gather before a change of function or "Neu"
    // clears them.
    options.push_back({12, one<ProbingTouch>([focused, alongY](ProbingTouch& c) {
                           const auto travel = gen::weightedOneOf<long long>(
                               {{1, gen::just(0LL)}, {3, gen::inRange<long long>(-3000, 3001)}, {2, gen::inRange<long long>(-60000, 60001)}});
                           c.dx = *travel;
                           c.dy = *travel;
                           // With the approach along X, half the draws add no travel in Y.
                           if (!alongY && *gen::arbitrary<bool>())
                               c.dy = 0;
                           // Near the threshold of a motion (a few counts), or well beyond it.
                           c.approach = *gen::weightedOneOf<int>({{1, gen::just(0)}, {3, gen::inRange(-12, 13)}, {3, gen::inRange(-400, 401)}});
                           c.flicker = *gen::weightedOneOf<int>({{3, gen::just(0)}, {1, gen::element(-1, 1)}});
                           // Space and Enter are drawn only while the diameter entry lacks the
                           // focus, as ProbingTouch's precondition demands.
                           c.how = focused ? 0 : *gen::weightedOneOf<int>({{3, gen::just(0)}, {1, gen::just(1)}, {1, gen::just(2)}});
                           // Bit 0 picks the rectangle's second X, bit 1 its second Y: corner 2 is
                           // first X, second Y. Only Kreismitte uses it.
                           c.corner = *gen::inRange(0, 4);
                           // The sides count only for the first touch of a circle; later touches
                           // use the rectangle kept in the model.
                           c.width = signedSide();
                           c.height = signedSide();
                       })});
    options.push_back({3, one<ProbingFunction>([](ProbingFunction& c) { c.function = static_cast<Probe>(*gen::inRange(0, 6)); })});
    // The edge functions have neither choice, and `skew` picks the pair that the present function
    // shows.
    if (!edge)
        options.push_back({1, one<ProbingChoice>([skew](ProbingChoice& c) {
                               c.skew = skew;
                               c.second = *gen::arbitrary<bool>();
                           })});
    options.push_back({1, one<ProbingDiameter>([inches](ProbingDiameter& c) { c.units = anyDiameter(inches); })});
    options.push_back({1, one<ProbingFromTool>([inches](ProbingFromTool& c) {
                           // One draw in nine is 0 or 11, just outside the table, to reach the
                           // refusal message.
                           c.tool = *gen::weightedOneOf<int>({{8, gen::inRange(1, 11)}, {1, gen::element(0, 11)}});
                           // Drawn every time, because only perform finds out whether the tool's
                           // diameter is refused.
                           c.fallback = anyDiameter(inches);
                       })});
    options.push_back({2, one<ProbingPoints>([edge](ProbingPoints& c) {
                           // Off the edge functions the range starts at 2, leaving TakeBack and
                           // New; the side buttons need an edge.
                           c.op = static_cast<ProbingPoints::Op>(*gen::inRange(edge ? 0 : 2, 4));
                       })});
    // Without a result the step keeps weight 1, as pressing the button must then change nothing.
    const bool ready = model::probeResult(m).has_value() && !model::probeDoubtful(m);
    if (p.function != Probe::Skew)
        options.push_back({ready ? 5U : 1U, one<ProbingTakeOver>([](ProbingTakeOver& c) {
                               c.zeroPoint = *gen::weightedOneOf<bool>({{3, gen::just(false)}, {2, gen::just(true)}});
                               c.row = *gen::weightedOneOf<int>({{8, gen::inRange(1, 11)}, {1, gen::element(0, 11)}});
                               const auto value = gen::weightedOneOf<long long>({{2, gen::just(0LL)}, {3, gen::inRange<long long>(-100000, 100001)}});
                               c.x = *value;
                               c.y = *value;
                           })});
    else if (!model::probeDoubtful(m))
        options.push_back({ready ? 2U : 1U, gen::just<CommandPtr>(std::make_shared<ProbingAngle>())});
    options.push_back({1, one<ProbingEnd>([](ProbingEnd& c) { c.closeBox = *gen::arbitrary<bool>(); })});
    if (m.delivering)
        options.push_back({1, one<ProbingFault>([](ProbingFault& c) {
                               c.axis = *gen::inRange(0, 2);
                               c.code = *gen::element(1, 2, 3, 5, 7);
                           })});
    return options;
}

// Reads back what each step's text() writes, after the word "Probing": "takeover axis 3 0 1500"
// gives row 3, x 0, y 1500. A changed text() needs the same change here, or saved regression files
// no longer load.
CommandPtr parseProbingStep(std::istream& in, const std::string& line)
{
    // Always throws; the return type only lets branches write `return unknown()`.
    const auto unknown = [&line]() -> CommandPtr { throw std::runtime_error("a regression file has a step the test does not know: " + line); };
    // The word's position in the list. A missing word matches no name and so also throws, which is
    // why some reads go unchecked.
    const auto index = [&](const std::string& word, std::initializer_list<const char*> names) {
        int i = 0;
        for (const char* n : names) {
            if (word == n)
                return i;
            ++i;
        }
        unknown();
        return -1;
    };
    std::string op;
    in >> op;
    if (op == "open")
        return std::make_shared<ProbingOpen>();
    if (op == "function") {
        std::string name;
        in >> name;
        auto c = std::make_shared<ProbingFunction>();
        // The names must stand in the order of Probe, as in kProbeNames, because the position is
        // cast.
        c->function = static_cast<Probe>(index(name, {"kantex", "kantey", "mittex", "mittey", "kreis", "schraeg"}));
        return c;
    }
    if (op == "contact" || op == "edge") {
        std::string which;
        in >> which;
        auto c = std::make_shared<ProbingChoice>();
        c->skew = op == "edge";
        c->second = (c->skew ? index(which, {"x", "y"}) : index(which, {"innen", "aussen"})) == 1;
        return c;
    }
    if (op == "diameter") {
        auto c = std::make_shared<ProbingDiameter>();
        if (!(in >> c->units))
            return unknown();
        return c;
    }
    if (op == "tool") {
        auto c = std::make_shared<ProbingFromTool>();
        if (!(in >> c->tool >> c->fallback))
            return unknown();
        return c;
    }
    if (op == "touch") {
        auto c = std::make_shared<ProbingTouch>();
        std::string how;
        // The corner must fit its two bits.
        if (!(in >> c->dx >> c->dy >> c->approach >> c->flicker >> how >> c->corner >> c->width >> c->height) || c->corner < 0 || c->corner > 3)
            return unknown();
        c->how = index(how, {"button", "space", "enter"});
        return c;
    }
    if (op == "fault") {
        auto c = std::make_shared<ProbingFault>();
        std::string axis;
        if (!(in >> axis >> c->code))
            return unknown();
        c->axis = index(axis, {"X", "Y"});
        return c;
    }
    if (op == "side" || op == "takeback" || op == "new") {
        auto c = std::make_shared<ProbingPoints>();
        std::string which;
        if (op == "side")
            in >> which;
        // The cast relies on Minus and Plus being the first two values of Op.
        c->op = op == "takeback" ? ProbingPoints::TakeBack
              : op == "new"      ? ProbingPoints::New
                                 : static_cast<ProbingPoints::Op>(index(which, {"minus", "plus"}));
        return c;
    }
    if (op == "takeover") {
        auto c = std::make_shared<ProbingTakeOver>();
        std::string into;
        if (!(in >> into >> c->row >> c->x >> c->y))
            return unknown();
        c->zeroPoint = index(into, {"axis", "zeropoint"}) == 1;
        return c;
    }
    if (op == "angle")
        return std::make_shared<ProbingAngle>();
    if (op == "end") {
        std::string how;
        in >> how;
        auto c = std::make_shared<ProbingEnd>();
        c->closeBox = index(how, {"ende", "closebox"}) == 1;
        return c;
    }
    return unknown();
}

}  // namespace sorvana::sequences
