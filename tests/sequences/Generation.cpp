/*
 * Builds the random inputs of a test sequence: anySetup draws the machine's configuration, and
 * anyCommand draws the next step. anyCommand reads the model as it stands, collects pairs of
 * weight and generator, adds those that an open guide or a running pattern makes sensible, and
 * hands the list to weighted, which draws one. make wraps a command type and its field generators
 * as a generator of CommandPtr, so that unlike commands fit in one list. The choice here only
 * steers: a command's own checkPreconditions can still reject a drawn step. The model is not
 * changed by drawing; trial moves are made on a copy.
 */
#include "Generation.h"

#include "AxisCommands.h"
#include "GuideCommands.h"
#include "ProbingCommands.h"
#include "TableCommands.h"
#include "PlanCommands.h"

#include <cmath>

namespace sorvana::sequences {

namespace {

// The setters fill named fields of a default-constructed T; a field without a setter keeps its
// default initialiser. The result is copied into a shared pointer to the base type.
template <class T, class... Setters>
rc::Gen<CommandPtr> make(Setters... setters)
{
    // Without setters there is nothing to build, so one shared T is handed out on each draw.
    if constexpr (sizeof...(Setters) == 0)
        return rc::gen::just<CommandPtr>(std::make_shared<T>());
    else
        return rc::gen::map(rc::gen::build<T>(setters...), [](const T& c) -> CommandPtr { return std::make_shared<T>(c); });
}

// One of the generators, chosen by weight (the list depends on the model).
rc::Gen<CommandPtr> weighted(std::vector<std::pair<std::size_t, rc::Gen<CommandPtr>>> options)
{
    // The list must not be empty and its weights must add up to more than zero, or the range below
    // has no number to draw.
    std::size_t total = 0;
    for (const auto& o : options)
        total += o.first;
    // Walks the list and takes each weight off the pick until it falls inside one. With weights 8,
    // 4, 2 the total is 14: a pick of 9 is not below 8, becomes 1, and 1 is below 4, so the second
    // generator is taken. The list is captured by value because the generator outlives this call.
    return rc::gen::mapcat(rc::gen::inRange<std::size_t>(0, total), [options](std::size_t pick) {
        for (const auto& [weight, generator] : options) {
            if (pick < weight)
                return generator;
            pick -= weight;
        }
        // Not reached while the pick is below the total; it gives the lambda a result on every
        // path.
        return options.back().second;
    });
}

rc::Gen<Axis> anyAxis() { return rc::gen::element(model::X, model::Y, model::Z, model::B); }
// Without B, the rotary axis, for commands that are drawn for lengths.
rc::Gen<Axis> linearAxis() { return rc::gen::element(model::X, model::Y, model::Z); }

rc::Gen<long long> term()
{
    // Upper bounds of inRange are exclusive, hence the odd last digit. Eight draws in eleven stay
    // within 200000 either way; one in eleven may reach 20000000000, which no longer fits in 32
    // bits.
    return rc::gen::weightedOneOf<long long>({
        {8, rc::gen::inRange<long long>(-200000, 200001)},
        {2, rc::gen::inRange<long long>(-99999999, 100000000)},
        {1, rc::gen::inRange<long long>(-20000000000LL, 20000000001LL)},
    });
}

// Moves that bring an axis to a few hundredths beside the speaking guide's target, so the
// colour must turn green within the tolerance and stay red beyond it. How far one count
// goes there is found by moving a copy of the model; the expected digits are then the
// model's own from the counts.
std::vector<rc::Gen<CommandPtr>> movesToTarget(const Model& m)
{
    std::vector<rc::Gen<CommandPtr>> moves;
    for (Axis a : {model::X, model::Y, model::B}) {
        const std::optional<Q> off = m.offTarget(a);
        // An axis without a target at the moment offers no move.
        if (!off)
            continue;
        const int channel = m.channelOf(a);
        // The trial runs on a copy, so m keeps its counts. The mean over 1000 counts gives the
        // slope, including the sign of an axis that counts backwards.
        Model probe = m;
        probe.moveMachine(channel, 1000);
        const std::optional<Q> moved = probe.offTarget(a);
        if (!moved)
            continue;
        // In doubles: only an aim, and the exact difference of two readings may need more than
        // 128 bits.
        const double perCount = (moved->toDouble() - off->toDouble()) / 1000;
        // A count that hardly changes the difference cannot be used for aiming: the division below
        // would give a huge or infinite number of counts.
        if (std::abs(perCount) < 1e-9)
            continue;
        const double now = off->toDouble();
        // Solves now + delta * perCount = wanted for delta, with wanted from -0.04 to 0.04. With
        // now = 2.5, perCount = 0.001 and thousandths = 20, delta is (0.02 - 2.5) / 0.001 = -2480
        // counts. The values are captured by copy, since the generator runs after this function
        // has returned.
        moves.push_back(rc::gen::map(rc::gen::inRange(-40, 41), [channel, now, perCount](int thousandths) -> CommandPtr {
            auto c = std::make_shared<Move>();
            c->channel = channel;
            c->delta = std::llround((thousandths / 1000.0 - now) / perCount);
            return c;
        }));
    }
    return moves;
}

}  // namespace

// Draws field by field inside gen::exec, because later draws depend on earlier ones, such as the
// table's ranges on the kind of axis.
rc::Gen<model::Setup> anySetup()
{
    using namespace rc;
    return gen::exec([] {
        model::Setup s;
        for (std::size_t c = 0; c < 4; ++c) {
            // In units of 10^-4, so 10 stands for 0.001 and 5 for 0.0005. The shifts on the next
            // line are in thousandths: 0 to 359.999 on B, -50 to 50 on the others.
            s.period[c] = Q::scaled(*gen::element<long long>(10, 20, 5, 50, 1), 4);
            s.shift[c] = c == model::B ? Q::scaled(*gen::inRange<long long>(0, 360000), 3) : Q::scaled(*gen::inRange<long long>(-50000, 50001), 3);
            s.factor[c] = Q(*gen::inRange<long long>(-500, 501));
            // A table of two to five points, ascending; on B within one turn. Spacings of a
            // few round lengths keep the model's fractions short.
            s.table[c].clear();
            // Two setups in five leave the channel's table empty.
            if (*gen::weightedOneOf<bool>({{2, gen::just(false)}, {3, gen::just(true)}})) {
                const bool rotary = c == model::B;
                long long position = rotary ? *gen::element<long long>(0, 10, 45) : *gen::element<long long>(-200, -100, -50, 0);
                // Two to five points, as the upper bound is exclusive. On B the last point lies at
                // 45 + 4 * 60 = 285 at most, so the table stays below a full turn.
                const int points = *gen::inRange(2, 6);
                for (int i = 0; i < points; ++i) {
                    const long long error = rotary ? *gen::inRange<long long>(-300, 301) : *gen::inRange<long long>(-50, 51);
                    s.table[c].push_back({Q(position), Q::scaled(error, 3)});
                    // Every step is positive, which keeps the positions strictly ascending without
                    // sorting.
                    position += rotary ? *gen::element<long long>(20, 40, 60) : *gen::element<long long>(25, 50, 100, 200);
                }
            }
        }
        return s;
    });
}

// The weights are relative to the sum of the list, so each option added for an open window makes
// the others a little rarer.
rc::Gen<CommandPtr> anyCommand(const Model& m)
{
    using namespace rc;
    // Counts for a plain Move: four in five stay within 50000 either way, the rest within 2000000.
    const auto delta = gen::weightedOneOf<long long>({
        {8, gen::inRange<long long>(-50000, 50001)},
        {2, gen::inRange<long long>(-2000000, 2000001)},
    });
    // These are offered whatever the model's state. Some draws may not fit it: Activate can pick a
    // guide window that is closed, and its precondition then rejects the step.
    std::vector<std::pair<std::size_t, Gen<CommandPtr>>> options = {
        {8, make<Preset>(gen::set(&Preset::axis, anyAxis()),
                         gen::set(&Preset::terms, gen::resize(3, gen::nonEmpty(gen::container<std::vector<long long>>(term())))),
                         gen::set(&Preset::style, gen::inRange(0, 3)))},
        {4, make<DatumButton>(gen::set(&DatumButton::which, gen::element(DatumButton::Nullen, DatumButton::CE)),
                              gen::set(&DatumButton::axis, anyAxis()))},
        {2, make<DatumButton>(gen::set(&DatumButton::which, gen::just(DatumButton::Halbieren)), gen::set(&DatumButton::axis, linearAxis()))},
        {2, make<DatumButton>(gen::set(&DatumButton::which, gen::just(DatumButton::Ref)), gen::set(&DatumButton::axis, anyAxis()),
                              gen::set(&DatumButton::mark, gen::weightedOneOf<bool>({{4, gen::just(true)}, {1, gen::just(false)}})))},
        {5, make<UndoRedo>(gen::set(&UndoRedo::undo, gen::arbitrary<bool>()))},
        {2, make<Zoll>()},
        {3, make<Tool>(gen::set(&Tool::number, gen::inRange(0, 11)), gen::set(&Tool::axis, linearAxis()),
                       gen::set(&Tool::mode, gen::element(Mode::Plus, Mode::Minus, Mode::Off)))},
        {2, make<ZeroPoint>(gen::set(&ZeroPoint::number, gen::inRange(0, 11)))},
        {12, make<Move>(gen::set(&Move::channel, gen::inRange(0, 4)), gen::set(&Move::delta, delta))},
        {1, make<Reverse>(gen::set(&Reverse::axis, anyAxis()))},
        {1, make<ThirdAxisRotary>()},
        {1, make<Unplug>()},
        {1, make<Rename>(gen::set(&Rename::axis, linearAxis()),
                         gen::set(&Rename::name, gen::element<std::string>("X", "Y", "Z", "Q", "W", "U", "Ü")))},
        {1, make<ToolCell>(gen::set(&ToolCell::tool, gen::inRange(1, 11)), gen::set(&ToolCell::field, gen::inRange(0, 4)),
                           gen::set(&ToolCell::thousandths, gen::inRange<long long>(-200000, 200001)))},
        {1, make<ZeroPointCell>(gen::set(&ZeroPointCell::row, gen::inRange(1, 11)), gen::set(&ZeroPointCell::axis, linearAxis()),
                                gen::set(&ZeroPointCell::thousandths, gen::inRange<long long>(-500000, 500001)))},
        {1, make<TableFile>(gen::set(&TableFile::tools, gen::arbitrary<bool>()), gen::set(&TableFile::save, gen::arbitrary<bool>()))},
        {2, make<Feed>(gen::set(&Feed::channel, gen::inRange(0, 4)), gen::set(&Feed::count, gen::inRange(1, 9)),
                       gen::set(&Feed::perCycle, gen::weightedOneOf<long long>({{3, gen::inRange<long long>(-100, 101)},
                                                                                 {2, gen::inRange<long long>(-5000, 5001)}})))},
        {3, make<Activate>(gen::set(&Activate::window, gen::element(Window::Main, Window::BWindow, Window::Circle, Window::Lochbild)))},
        {2, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Open)))},
        {2, make<Lochbild>(gen::set(&Lochbild::op, gen::just(Lochbild::Open)))},
    };
    // With a rotary third axis the choice narrows to X and Y. The distance is drawn as a size of
    // at least 20000 with a separate sign, so that it cannot come out near zero.
    if (m.delivering)
        options.push_back({1, make<Calibrate>(gen::set(&Calibrate::axis, m.thirdRotary ? gen::element(model::X, model::Y) : linearAxis()),
                                              gen::set(&Calibrate::delta, gen::map(gen::pair(gen::inRange<long long>(20000, 500001), gen::arbitrary<bool>()),
                                                                                   [](const std::pair<long long, bool>& d) { return d.second ? d.first : -d.first; })),
                                              gen::set(&Calibrate::ppm, gen::inRange(-5000, 5001)))});
    // Follows the order of the circle's work: Centre until the centre is confirmed, then Start
    // until a run begins or has ended, and Weiter while it runs. These conditions match those in
    // Circle::checkPreconditions.
    if (m.circle.open) {
        // Possible in every state of the open window.
        options.push_back({3, make<Circle>(gen::set(&Circle::op, gen::element(Circle::Ende, Circle::CloseBox, Circle::Restweg)))});
        if (!m.circle.centreConfirmed)
            options.push_back({4, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Centre)))});
        else if (!m.circle.running && !m.circle.ended)
            options.push_back({4, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Start)), gen::set(&Circle::holes, gen::element(1, 2, 4)),
                                               gen::set(&Circle::diameter, gen::map(gen::inRange(5, 101), [](int d) { return 2 * d; })),
                                               gen::set(&Circle::offset, gen::element(0, 90, 180, 270)))});
        // The higher weight lets a run get past its first holes before another step ends it.
        if (m.circle.running)
            options.push_back({6, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Weiter)))});
    }
    if (m.lochbild.open) {
        const auto units = gen::inRange<long long>(-100000, 100001);
        options.push_back({3, make<Lochbild>(gen::set(&Lochbild::op, gen::element(Lochbild::Ende, Lochbild::CloseBox, Lochbild::Restweg)))});
        // Unlike the circle, a pattern may be started again while one runs. One set of fields
        // serves all patterns: for a division startX is the start angle, here from -100 to 100
        // degrees. Spacings start at 1, so neighbouring holes do not coincide.
        options.push_back({4, make<Lochbild>(gen::set(&Lochbild::op, gen::just(Lochbild::Start)),
                                             gen::set(&Lochbild::pattern, gen::element(Pattern::Row, Pattern::Grid, Pattern::Division)),
                                             gen::set(&Lochbild::startX, units), gen::set(&Lochbild::startY, units),
                                             gen::set(&Lochbild::spacing, gen::inRange<long long>(1, 60001)),
                                             gen::set(&Lochbild::rowSpacing, gen::inRange<long long>(1, 60001)),
                                             gen::set(&Lochbild::quarter, gen::inRange(0, 4)), gen::set(&Lochbild::count, gen::inRange(1, 5)),
                                             gen::set(&Lochbild::rows, gen::inRange(1, 4)), gen::set(&Lochbild::frameOnly, gen::arbitrary<bool>()))});
        if (m.lochbild.running)
            options.push_back({6, make<Lochbild>(gen::set(&Lochbild::op, gen::just(Lochbild::Weiter)))});
    }
    // Units switched in the middle of a run: the tolerance and targets must keep their lengths.
    if (m.lochbild.running || m.circle.running)
        options.push_back({2, make<Zoll>()});
    // The operator goes back to the guide's window and drives to its holes.
    if (m.circle.open && m.active != Window::Circle)
        options.push_back({3, make<Activate>(gen::set(&Activate::window, gen::just(Window::Circle)))});
    // Comes on top of the general Activate above, which picks this window in just one of its four
    // choices.
    if (m.lochbild.open && m.active != Window::Lochbild)
        options.push_back({3, make<Activate>(gen::set(&Activate::window, gen::just(Window::Lochbild)))});
    for (auto& option : planCommands(m))
        options.push_back(std::move(option));
    // One entry of weight 6 for each axis that has a reachable target, so that a guide's holes are
    // really approached.
    for (const rc::Gen<CommandPtr>& move : movesToTarget(m))
        options.push_back({6, move});
    for (auto& option : probingCommands(m))
        options.push_back(std::move(option));
    // A restart costs as much as some fifty other steps: it comes about once in 250.
    for (auto& option : options)
        option.first *= 4;
    // Added after the multiplication, so its weight stays 1. The fixed list sums to 56, or 224
    // after the factor 4, which gives at most one restart in 225 steps; more options make it
    // rarer.
    options.push_back({1, make<Restart>(gen::set(&Restart::takeOver, gen::arbitrary<bool>()))});
    return weighted(std::move(options));
}

}  // namespace sorvana::sequences
