/*
 * Works out what the operator must see after each command and reading cycle, so that it can be
 * compared with the real program. tick moves counts and marks into delivered and deliveredMark;
 * readings, colours, distances and texts are then derived afresh from these, the correction tables
 * and the datum state. The datum functions change offset, centre or factor at once and hand back
 * an Outcome; history and the kept datum follow when commit receives it, so commit belongs before
 * the next datum change. Both guides share one clock, and the one taken up last sets the targets.
 * restart turns kept into lastRun, from which the next cycles offer the old datums.
 */
#include "ReadoutModel.h"

#include <algorithm>

namespace sorvana::model {

namespace {

const Q kTolerance = Q::decimal("0,02");  // of every guide: mm for X and Y, degrees for B
const Q kMillion(1000000);
const Q kInch = Q::decimal("25,4");

// The points must be given in rising position: errorAt takes the first and last as the ends of the
// table and searches the pairs in order.
std::vector<TablePoint> points(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<TablePoint> out;
    for (const auto& [position, error] : list)
        out.push_back({Q::decimal(position), Q::decimal(error)});
    return out;
}

// Linear between two points.
Q between(const Q& p, const TablePoint& a, const TablePoint& b)
{
    // At 25 between (0, 0) and (50, 0,004) this gives 0,002. The two positions must differ, as
    // their distance is the divisor.
    return a.error + (b.error - a.error) * (p - a.position) / (b.position - a.position);
}

// The error of a table at `p`: between its points linearly, beyond its ends held; on B the
// reading modulo 360, and from the last point on to the first one turn on.
Q errorAt(const std::vector<TablePoint>& t, Q p, bool rotary)
{
    if (t.empty())
        return Q(0);
    if (rotary) {
        // The floor brings negative angles into 0 to 360 too: -90 / 360 has the floor -1, so -90
        // becomes 270. With B's table, 270 then lies halfway between 180 (0,2) and 360 (0), an
        // error of 0,1.
        p = p - Q(static_cast<long long>((p / Q(360)).floor())) * Q(360);
        if (p >= t.back().position)
            return between(p, t.back(), {t.front().position + Q(360), t.front().error});
        if (p < t.front().position)
            return between(p, {t.back().position - Q(360), t.back().error}, t.front());
    } else {
        if (p <= t.front().position)
            return t.front().error;
        if (p >= t.back().position)
            return t.back().error;
    }
    // Both ends of a pair count. A reading exactly on a shared point takes the earlier pair, and
    // the later one would give the same error.
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (p >= t[i].position && p <= t[i + 1].position)
            return between(p, t[i], t[i + 1]);
    return Q(0);
}

// The floor goes down for negative values as well: a circle of diameter 25 has the targets 12,5
// and -12,5, which read "12" and "-13".
QString wholeText(const Q& v)
{
    return QString::number(static_cast<long long>(v.floor()));
}

}  // namespace

// B's two points let the error rise to 0,2 at 180 degrees and fall back to 0 at the full turn. Z
// is given no table here.
Setup::Setup()
{
    table[X] = points({{"-100", "-0,012"}, {"0", "0"}, {"50", "0,004"}, {"150", "0,011"}});
    table[Y] = points({{"-200", "0,02"}, {"0", "0"}, {"200", "-0,03"}});
    table[B] = points({{"0", "0"}, {"180", "0,2"}});
}

const Setup& setup()
{
    // Built on the first call and constant afterwards, so callers can hold references into its
    // tables.
    static const Setup s;
    return s;
}

// undoStep and redoStep put this after the axis names, as in "X: Nullen rückgängig gemacht".
QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::Setzen: return QStringLiteral("Setzen");
    case Kind::Nullen: return QStringLiteral("Nullen");
    case Kind::CE: return QStringLiteral("CE");
    case Kind::Ref: return QStringLiteral("Ref");
    case Kind::Halbieren: return QStringLiteral("Halbieren");
    case Kind::Kreismitte: return QStringLiteral("Kreismitte");
    case Kind::Uebernahme: return QStringLiteral("Nullpunkt aus der letzten Sitzung");
    case Kind::Kalibrieren: return QStringLiteral("Kalibrieren");
    }
    return {};
}

const char* axisName(Axis a)
{
    // Indexed by the axis value, so the order here must follow the enumerators.
    static const char* const names[] = {"X", "Y", "Z", "B"};
    return names[a];
}

Q wrapDegrees(const Q& degrees)
{
    // Readings just under a full turn become small negative ones, so that three decimals do not
    // round up to 360,000: -0,0004 first becomes 359,9996, exceeds the bound and comes back as
    // -0,0004.
    Q d = degrees - Q(static_cast<long long>((degrees / Q(360)).floor())) * Q(360);
    if (d > Q::decimal("359,999"))
        d -= Q(360);
    return d;
}

// The result lies above -180 and up to 180: 350 becomes -10, -190 becomes 170, and both 180 and
// -180 give 180. A reading of 359,99 against a target of 0 is therefore -0,01 off, not 359,99.
Q shorterWayRound(const Q& degrees)
{
    // The remainder with the sign of the dividend, as a division that cuts toward zero leaves it.
    const Q turns = degrees / Q(360);
    const long long whole = static_cast<long long>(turns < Q(0) ? -((-turns).floor()) : turns.floor());
    Q d = degrees - Q(whole) * Q(360);
    if (d > Q(180))
        d -= Q(360);
    else if (d <= Q(-180))
        d += Q(360);
    return d;
}

Model::Model() : factor(setup().factor) {}

// ---- readings ---------------------------------------------------------------------------

bool Model::tableInForce(Axis a) const
{
    if (setup().table[a].empty() || (a == Z && thirdRotary))
        return false;
    return found(a);
}

// Reads delivered, not counts: while no new reading is taken in, the axis stands still even if the
// scale moves. The direction is applied here, before factor and table, so both work on the turned
// reading.
Q Model::scaleReading(Axis a) const
{
    if (a == Z && thirdRotary)
        return Q(0);
    const int c = channelOf(a);
    const Q p = Q(delivered[static_cast<std::size_t>(c)]) * setup().period[static_cast<std::size_t>(c)];
    return reversed[a] ? -p : p;
}

// Gives the error whether or not the table acts at the moment. outcomeOf and applyChange need it
// to compare a state with the table against one without, so other callers must ask tableInForce
// themselves.
Q Model::tableError(Axis a) const
{
    if (a == Z && thirdRotary)
        return Q(0);
    return errorAt(setup().table[a], scaleReading(a), a == B);
}

// The factor counts in millionths, and the table is looked up at the uncorrected reading p. On X,
// p = 50 with a factor of 100 gives 50,005, less the table's 0,004: 50,001. calibrate solves this
// same equation backwards and must change with it.
Q Model::fromScale(Axis a) const
{
    if (a == Z && thirdRotary)
        return Q(0);
    const Q p = scaleReading(a);
    return p + p * factor[a] / kMillion - (tableInForce(a) ? tableError(a) : Q(0));
}

Q Model::shiftInForce(Axis a) const
{
    // Each axis's own mark; the reference shift of B waits for B's own, as the counts of
    // the third input show it with B's direction and shift.
    return deliveredMark[a] == Mark::Found ? setup().shift[a] : Q(0);
}

Q Model::toolCompensation(Axis a) const
{
    // The length applies to Z and the radius to the others: tool 3 in mode Plus adds 30,5 on Z and
    // 3 on X.
    if (tool == 0 || mode[a] == Mode::Off)
        return Q(0);
    // Tool t has diameter 2t and length 10t + 0,5.
    const Q amount = a == Z ? Q(10 * tool) + Q::decimal("0,5") : Q(tool);
    return mode[a] == Mode::Plus ? amount : -amount;
}

Q Model::zeroPointOf(Axis a) const
{
    if (zeroPoint == 0)
        return Q(0);
    // Adding the axis number keeps the axes apart, so a mix-up between them shows: zero point 2
    // lies at 14,25 on X and 15,25 on Y.
    return Q(7 * zeroPoint + a) + Q::decimal("0,25");
}

// The position without tool compensation. The Lochbild guide and its hole log compare against
// this, while the digits of X, Y and Z add the compensation in shown.
Q Model::spindle(Axis a) const
{
    return fromScale(a) + shiftInForce(a) - zeroPointOf(a) + offset[a];
}

Q Model::shown(Axis a) const
{
    // B takes neither zero point nor tool compensation and is brought into one turn.
    if (a == B)
        return wrapDegrees(fromScale(B) + shiftInForce(B) + offset[B]);
    return spindle(a) + toolCompensation(a);
}

// Only for X and Y, the axes that have a centre. The centre is stored as a bare scale reading, so
// direction, factor and table are applied to it here as they act now; it thus stays at the same
// place on the machine when one of them changes. Offset, shift and zero point drop out of the
// difference.
Q Model::centreRelative(Axis a) const
{
    if (!centre[a])
        return spindle(a);
    const Q p = reversed[a] ? -*centre[a] : *centre[a];
    const Q atCentre = p + p * factor[a] / kMillion - (tableInForce(a) ? errorAt(setup().table[a], p, false) : Q(0));
    return fromScale(a) - atCentre;
}

Q Model::inUnit(const Q& mm) const { return inches ? mm / kInch : mm; }

Shown Model::text(Axis a) const
{
    // Degrees have no inch form, so B keeps three decimals in either unit.
    if (a == B)
        return shownText(shown(B), 3);
    return shownText(inUnit(shown(a)), decimals());
}

// ---- guides -----------------------------------------------------------------------------

const Model::Guide* Model::speaker() const
{
    // The circle speaks as soon as it is open, because it already leads to its centre; the
    // Lochbild speaks only while it runs. Of two on duty the later takenUp wins, and a guide with
    // takenUp 0 has not been taken up yet.
    const Guide* best = nullptr;
    for (const Guide* g : {&circle, &lochbild}) {
        const bool onDuty = g == &circle ? g->open : g->running;
        if (onDuty && g->takenUp > 0 && (best == nullptr || g->takenUp > best->takenUp))
            best = g;
    }
    return best;
}

Model::Guide* Model::speaker() { return const_cast<Guide*>(static_cast<const Model*>(this)->speaker()); }

bool Model::isActive(const Guide& g) const
{
    return active == (&g == &circle ? Window::Circle : Window::Lochbild);
}

std::optional<Target> Model::currentTarget(const Guide& g) const
{
    // hole counts from 1, so target hole - 1 is meant. A guide that has not started, or has ended,
    // has no target.
    if (!g.running || g.hole < 1 || g.hole > static_cast<int>(g.targets.size()))
        return std::nullopt;
    return g.targets[static_cast<std::size_t>(g.hole - 1)];
}

namespace {

// How far a reading lies from its target: the distance beyond the tolerance (negative
// inside), or none when the axis has no target.
std::optional<Q> beyond(const Model& m, Axis a)
{
    const std::optional<Q> off = m.offTarget(a);
    return off ? std::optional<Q>(off->abs() - kTolerance) : std::nullopt;
}

}  // namespace

std::optional<Q> Model::offTarget(Axis a) const
{
    const Guide* s = speaker();
    // For the colours the speaking guide's own window must be in front. remaining has no such
    // condition, so distances go on being shown when another window is activated.
    if (s == nullptr || !isActive(*s) || a == Z || s->ended)
        return std::nullopt;
    const bool isCircle = s == &circle;
    std::optional<Target> t = currentTarget(*s);
    if (!t) {
        if (!isCircle || a == B)
            return std::nullopt;
        t = Target{Q(0), Q(0), std::nullopt};  // the circle looks for its centre
    }
    if (a == B)
        return t->b ? std::optional<Q>(shorterWayRound(shown(B) - *t->b)) : std::nullopt;
    const std::optional<Q>& target = a == X ? t->x : t->y;
    if (!target)
        return std::nullopt;
    // The circle's targets count from its centre, the Lochbild's from the datum in force. The sign
    // is reading minus target.
    return (isCircle ? centreRelative(a) : spindle(a)) - *target;
}

Colour Model::colour(Axis a) const
{
    if (!delivering)
        return Colour::Grey;
    const std::optional<Q> off = beyond(*this, a);
    // A deviation of exactly 0,02 still counts as green. Red covers both an axis outside the
    // tolerance and one without a target.
    return off && *off <= Q(0) ? Colour::Green : Colour::Red;
}

// This close to the tolerance the program, which calculates in doubles, may land on either side,
// so neither colour can be insisted on.
bool Model::colourBorderline(Axis a) const
{
    const std::optional<Q> off = beyond(*this, a);
    return delivering && off && near(*off, Q(0), Q(1));
}

std::optional<Q> Model::remaining(Axis a) const
{
    // Unlike offTarget, this gives nothing while the circle still looks for its centre: a real
    // current target is needed. At 10 with a target of 12 the result is -2.
    const Guide* s = speaker();
    if (!restweg || s == nullptr || a == Z)
        return std::nullopt;
    const std::optional<Target> t = currentTarget(*s);
    if (!t)
        return std::nullopt;
    if (a == B)
        return t->b ? std::optional<Q>(shorterWayRound(shown(B) - *t->b)) : std::nullopt;
    const std::optional<Q>& target = a == X ? t->x : t->y;
    if (!target)
        return std::nullopt;
    return (s == &circle ? centreRelative(a) : spindle(a)) - *target;
}

std::optional<Shown> Model::remainingText(Axis a) const
{
    const std::optional<Q> left = remaining(a);
    if (!left)
        return std::nullopt;
    return a == B ? shownText(*left, 3) : shownText(inUnit(*left), decimals());
}

PositionFields Model::positionFields() const
{
    PositionFields f;
    for (Axis a : {X, Y, Z, B}) {
        f.position[a] = text(a);
        f.remaining[a] = remainingText(a);
    }
    // With no unit delivering, the texts still hold the last reading; live is what marks them as
    // old.
    f.live = delivering;
    f.inches = inches;
    f.tool = tool;
    f.zeroPoint = zeroPoint;
    return f;
}

QString Model::circleTarget(Axis a) const
{
    if (circle.ended)
        return QStringLiteral("Ende");
    if (const std::optional<Target> t = currentTarget(circle))
        return wholeText(a == X ? *t->x : *t->y);
    return QStringLiteral("0");
}

QString Model::lochbildTarget(Axis a) const
{
    if (lochbild.ended) {
        // B reads "Ende" only after a run whose targets had an angle; after a run on X and Y its
        // field stays empty.
        const bool bRun = !lochbild.targets.empty() && lochbild.targets.back().b.has_value();
        return a != B || bRun ? QStringLiteral("Ende") : QString();
    }
    const std::optional<Target> t = currentTarget(lochbild);
    if (!t)
        return QString();
    if (a == B)
        return t->b ? fixedText(*t->b, 3) : QString();
    const std::optional<Q>& v = a == X ? t->x : t->y;
    return v ? fixedText(inUnit(*v), decimals()) : QString();
}

QString Model::lochbildHoleCounter() const
{
    if (!lochbild.running && !lochbild.ended)
        return QString();
    // On the last hole Weiter does not raise hole any further, so an ended run of 6 holes keeps
    // showing "6 / 6".
    return QStringLiteral("%1 / %2").arg(lochbild.hole).arg(lochbild.targets.size());
}

// ---- the cycle ----------------------------------------------------------------------------

void Model::beginCommand()
{
    messages.clear();
    questions.clear();
    status.clear();
}

void Model::tick(const std::function<bool(Axis, bool, bool)>& asked)
{
    if (delivering)
        takeReadings(asked);
    // Also without a delivering unit: a table comes into force with the marks it last
    // reported as soon as the axis is read from an input whose mark was found.
    noteTablesComingIntoForce();
}

void Model::takeReadings(const std::function<bool(Axis, bool, bool)>& asked)
{
    identified = true;
    const std::array<Mark, 4> before = deliveredMark;
    // referenceRun sets runs to 2: the first reading brings it to 1 and still reports Approach,
    // the second brings it to 0 and reports Found if the mark is there. Without one the input
    // stays at Approach.
    for (std::size_t c = 0; c < 4; ++c)
        if (runs[c] > 0 && --runs[c] == 0 && markThere[c])
            mark[c] = Mark::Found;
    delivered = counts;
    deliveredMark = mark;
    // A mark found: the axes counted from it may take back the datum of the last run.
    for (int c = 0; c < 4; ++c) {
        if (before[static_cast<std::size_t>(c)] == Mark::Found || deliveredMark[static_cast<std::size_t>(c)] != Mark::Found)
            continue;
        for (Axis a : {X, Y, Z, B}) {
            if (channelOf(a) != c || askedThisRun[a])
                continue;
            // Set before looking for a kept datum, so an axis with nothing to offer now is not
            // asked about later in the same run either.
            askedThisRun[a] = true;
            const std::optional<Q> restore = restoreOffset(a);
            if (!restore)
                continue;
            const bool differs = !(*restore == offset[a]);
            const bool borderline = near(*restore, offset[a], Q(1));
            // The callback says whether the question really came up. It learns whether the datum
            // would change at all and whether the difference is too small to be sure of; if it
            // answers false, the axis stays as it is.
            if (!asked(a, differs, borderline && differs))
                continue;
            questions << QStringLiteral("Nullpunkt von %1 aus der letzten Sitzung übernehmen?").arg(QLatin1String(axisName(a)));
            if (answerRestore) {
                const std::array<Q, 4> offsetsBefore = offset;
                offset[a] = *restore;
                commit(outcomeOf({a}, Kind::Uebernahme, offsetsBefore, centre));
            } else {
                // A refusal is kept as well: the present offset replaces the old entry, so the
                // next run offers this datum and not the refused one.
                referenced[a] = found(a);
                remember(a);
            }
        }
    }
}

void Model::noteTablesComingIntoForce()
{
    // The first time an axis's table acts in a run, a datum set before it now reads
    // compensated: the status bar says so.
    for (Axis a : {X, Y, Z, B}) {
        if (!tableInForce(a) || tableActedThisRun[a])
            continue;
        // Noted even when the offset is 0, so a datum set later brings no message. status holds
        // one text: if several tables start in the same cycle, the last axis in the order X, Y, Z,
        // B remains.
        tableActedThisRun[a] = true;
        if (!(offset[a] == Q(0)))
            status = QStringLiteral("%1: Die Fehlerkompensation wirkt ab jetzt, der gesetzte Nullpunkt zeigt nun kompensiert")
                         .arg(QLatin1String(axisName(a)));
    }
}

void Model::referenceRun(int channel, bool withMark)
{
    const auto c = static_cast<std::size_t>(channel);
    // deliveredMark still holds the old state until the next reading, so shift and table act until
    // then and drop out while the mark is being approached.
    mark[c] = Mark::Approach;
    runs[c] = 2;
    markThere[c] = withMark;
}

void Model::activate(Window w)
{
    if (w == active)
        return;
    // Must run before active changes, as isActive tells here which guide is being left.
    for (Guide* g : {&circle, &lochbild})
        if (isActive(*g) && g->compensationChanged) {
            g->compensationChanged = false;
            messages << QStringLiteral("Radiuskorrektur wurde geändert !!!");
        }
    active = w;
    for (Guide* g : {&circle, &lochbild}) {
        if (!isActive(*g))
            continue;
        // While a guide leads, the digits show the spindle: the radius compensation goes off.
        if (mode[X] != Mode::Off || mode[Y] != Mode::Off) {
            // Z keeps its length compensation. The modes of X and Y are not put back on leaving;
            // the message given then is the only sign of the change.
            mode[X] = Mode::Off;
            mode[Y] = Mode::Off;
            g->compensationChanged = true;
        }
        g->takenUp = ++clock;
    }
}

// ---- datums -------------------------------------------------------------------------------

Model::Outcome Model::outcomeOf(const std::vector<Axis>& axes, Kind kind, const std::array<Q, 4>& offsetBefore,
                                 const std::array<std::optional<Q>, 2>& centreBefore) const
{
    // To be called after the change: offset and centre hold the new values, and the arguments are
    // copies taken before.
    Outcome out;
    for (Axis a : axes) {
        Change c;
        c.axis = a;
        c.kind = kind;
        c.offsetBefore = offsetBefore[a];
        c.offsetAfter = offset[a];
        if (a == X || a == Y) {
            c.centreBefore = centreBefore[a];
            c.centreAfter = centre[a];
        }
        const Q shiftNow = shiftInForce(a);
        c.shiftBefore = shiftNow;
        c.tableBefore = tableInForce(a);
        // "Ref" holds its shift and table back until the mark is found again.
        c.shiftAfter = kind == Kind::Ref ? setup().shift[a] : shiftNow;
        c.tableAfter = kind == Kind::Ref ? !setup().table[a].empty() && !(a == Z && thirdRotary) : c.tableBefore;
        c.referencedBefore = referenced[a];
        c.referencedAfter = found(a);
        const Q error = tableError(a);
        // The bare scale reading is the same before and after, so only offset, shift and table
        // error are compared. Ref on an axis whose offset is already 0 can therefore still be a
        // change, if a shift or a table is waiting for the mark.
        const Q shownBefore = c.offsetBefore + c.shiftBefore - (c.tableBefore ? error : Q(0));
        const Q shownAfter = c.offsetAfter + c.shiftAfter - (c.tableAfter ? error : Q(0));
        const bool centreSame = c.centreBefore == c.centreAfter;
        const bool changed = !(c.offsetBefore == c.offsetAfter) || !centreSame || !(shownBefore == shownAfter);
        // A change below a billionth of a millimetre: the program, in doubles, may see one
        // or none.
        const bool closeCall = centreSame && near(shownBefore, shownAfter, Q(1)) && near(c.offsetBefore, c.offsetAfter, Q(1));
        if (changed && !closeCall)
            out.step.push_back(c);
        if (changed || closeCall)
            out.ifRecorded.push_back(c);
        out.closeCall = out.closeCall || closeCall;
    }
    return out;
}

void Model::commit(const Outcome& outcome, bool recorded)
{
    // In a close call the caller passes on what the program did, and the model follows it. If no
    // step results, history, redo and the kept datum all stay untouched.
    const Step& step = outcome.closeCall ? (recorded ? outcome.ifRecorded : Step{}) : outcome.step;
    if (step.empty())
        return;
    undo.push_back(step);
    if (undo.size() > 100)
        undo.erase(undo.begin());
    redo.clear();
    for (const Change& c : step) {
        referenced[c.axis] = c.referencedAfter;
        remember(c.axis);
    }
}

void Model::remember(Axis a)
{
    kept[a] = Kept{offset[a], referenced[a], reversed[a], thirdRotary, factor[a]};
}

Model::Outcome Model::preset(Axis a, const Q& typedValue)
{
    const QString tooLarge = QStringLiteral("Zahl zu groß bitte neu eingeben !");
    const QString tooSmall = QStringLiteral("Zahl zu klein bitte neu eingeben !");
    // Both ends are allowed on B; 360 then reads as 0. A refused value returns an Outcome with
    // only the message and leaves the offset alone.
    if (a == B && (typedValue < Q(0) || typedValue > Q(360)))
        return {{}, {}, false, typedValue < Q(0) ? tooSmall : tooLarge};
    // Typed in the unit shown; the bounds hold for the millimetres it means.
    const Q value = a != B && inches ? typedValue * kInch : typedValue;
    if (a != B && (value >= Q(10000000) || value <= Q(-10000000)))
        return {{}, {}, false, value > Q(0) ? tooLarge : tooSmall};
    const std::array<Q, 4> before = offset;
    // shown minus offset is everything else in the digits, tool compensation included. If the axis
    // shows 12 with an offset of 5, presetting 0 gives 0 - 7 = -7, and the digits read 0.
    offset[a] = value - (shown(a) - offset[a]);
    return outcomeOf({a}, Kind::Setzen, before, centre);
}

Model::Outcome Model::nullen(Axis a)
{
    const std::array<Q, 4> before = offset;
    if (!(shown(a) == Q(0)))
        offset[a] -= shown(a);
    return outcomeOf({a}, Kind::Nullen, before, centre);
}

Model::Outcome Model::ce(Axis a)
{
    const std::array<Q, 4> before = offset;
    offset[a] = Q(0);
    return outcomeOf({a}, Kind::CE, before, centre);
}

// The offset ends up as after CE; the kind makes the difference, since outcomeOf then counts with
// the shift and table that return with the mark.
Model::Outcome Model::ref(Axis a)
{
    const std::array<Q, 4> before = offset;
    offset[a] = Q(0);
    return outcomeOf({a}, Kind::Ref, before, centre);
}

Model::Outcome Model::halve(Axis a)
{
    const std::array<Q, 4> before = offset;
    // An axis showing 30 shows 15 afterwards; the point halfway becomes the datum.
    offset[a] -= shown(a) / Q(2);
    return outcomeOf({a}, Kind::Halbieren, before, centre);
}

// Stores the reading without direction or correction, as centreRelative expects it. The offset
// does not change and serves as its own earlier state. Y comes before X, so the undo text begins
// "Y, X".
Model::Outcome Model::confirmCentre()
{
    const std::array<std::optional<Q>, 2> before = centre;
    for (Axis a : {X, Y})
        centre[a] = Q(delivered[a]) * setup().period[a];
    return outcomeOf({Y, X}, Kind::Kreismitte, offset, before);
}

Model::Outcome Model::calibrate(Axis a, const Q& newFactor)
{
    // The datum in force stays where it is on the machine: the scale's reading D where the
    // spindle reads 0 is found, and the offset takes the new factor's share of D.
    const Q target = zeroPointOf(a) - offset[a] - shiftInForce(a);  // what the compensated scale reads at D
    const Q k = factor[a] / kMillion;
    Q datum = target / (Q(1) + k);
    if (tableInForce(a)) {
        const std::vector<TablePoint>& t = setup().table[a];
        // p (1 + k) - e(p) = target, on the piece of the table where it holds.
        const auto solveFlat = [&](const Q& error) { return (target + error) / (Q(1) + k); };
        // The error is constant beyond the ends, so the left end is tried first, then the right.
        // Each solution holds only if it lies in its own range; otherwise the datum is between two
        // points.
        datum = solveFlat(t.front().error);
        if (datum > t.front().position) {
            datum = solveFlat(t.back().error);
            if (datum < t.back().position)
                for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                    const Q slope = (t[i + 1].error - t[i].error) / (t[i + 1].position - t[i].position);
                    // With the error e + (p - p0) slope on this piece, the equation is solved for
                    // p. On Y with factor 0 and target 100, the piece from 0 to 200 has the slope
                    // -0,00015, so p = 100 / 1,00015, about 99,985.
                    const Q p = (target + t[i].error - t[i].position * slope) / (Q(1) + k - slope);
                    if (p >= t[i].position && p <= t[i + 1].position) {
                        datum = p;
                        break;
                    }
                }
        }
    }
    const std::array<Q, 4> before = offset;
    // Kept to a femtometre: far below anything shown, and the fractions stay short across
    // many calibrations.
    offset[a] -= rounded(rounded(datum, 12) * (newFactor - factor[a]) / kMillion, 15);
    // Set last, since the datum and the offset's correction need the old factor. With D at 100 and
    // a change from 0 to 50, the offset falls by 0,005, just what the scale now reads more there.
    factor[a] = newFactor;
    return outcomeOf({a}, Kind::Kalibrieren, before, centre);
}

namespace {

void applyChange(Model& m, const Model::Change& c, bool forward)
{
    const Axis a = c.axis;
    const Q& target = forward ? c.offsetAfter : c.offsetBefore;
    // A step that moved only the circle's centre leaves the offset alone.
    if (!(c.offsetBefore == c.offsetAfter) || !(c.shiftBefore == c.shiftAfter) || c.tableBefore != c.tableAfter) {
        // The axis shows again what it showed then, whatever shift and table act now.
        const Q shiftNow = m.shiftInForce(a);
        const bool tableNow = m.tableInForce(a);
        const bool refAgain = forward && c.kind == Kind::Ref;
        const Q shiftThen = !forward ? c.shiftBefore : refAgain ? shiftNow : c.shiftAfter;
        const bool tableThen = !forward ? c.tableBefore : refAgain ? tableNow : c.tableAfter;
        // Offset plus shift must give the same sum as then: for an offset of 5 without shift and a
        // shift of 2 acting now, 3 is set. The table error is balanced likewise when it acts at
        // only one of the two times. A repeated Ref takes the present state for both, so its
        // offset is 0 again.
        Q offset = target + shiftThen - shiftNow;
        if (tableThen != tableNow)
            offset += tableThen ? -m.tableError(a) : m.tableError(a);
        m.offset[a] = offset;
    }
    if ((a == X || a == Y) && c.centreBefore != c.centreAfter)
        m.centre[a] = forward ? c.centreAfter : c.centreBefore;
    // An old state can be referenced again only if the mark is found now.
    m.referenced[a] = (forward ? c.referencedAfter : c.referencedBefore) && m.found(a);
    m.remember(a);
}

QString stepNames(const Model::Step& step)
{
    QStringList names;
    for (const Model::Change& c : step)
        names << QLatin1String(axisName(c.axis));
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString Model::undoStep()
{
    if (undo.empty())
        return QStringLiteral("Nichts rückgängig zu machen");
    const Step step = undo.back();
    undo.pop_back();
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        applyChange(*this, *it, false);
    // The step moves over unchanged and bypasses commit, which would clear redo. Undo and redo can
    // therefore be repeated from the same record.
    redo.push_back(step);
    return stepNames(step) + QStringLiteral(": ") + kindText(step.front().kind) + QStringLiteral(" rückgängig gemacht");
}

QString Model::redoStep()
{
    if (redo.empty())
        return QStringLiteral("Nichts zu wiederholen");
    const Step step = redo.back();
    redo.pop_back();
    for (const Change& c : step)
        applyChange(*this, c, true);
    undo.push_back(step);
    return stepNames(step) + QStringLiteral(": ") + kindText(step.front().kind) + QStringLiteral(" wiederhergestellt");
}

// The first change is enough to tell, as all changes of a step share one kind and commit stores no
// empty step. If these steps stayed, an undo could bring back the centre of a closed circle.
void Model::forgetCircleCentres()
{
    const auto isCentre = [](const Step& s) { return s.front().kind == Kind::Kreismitte; };
    undo.erase(std::remove_if(undo.begin(), undo.end(), isCentre), undo.end());
    redo.erase(std::remove_if(redo.begin(), redo.end(), isCentre), redo.end());
}

void Model::chooseTool(int t, Axis a, Mode m)
{
    tool = t;
    mode[a] = m;
}

// ---- the guides ---------------------------------------------------------------------------

void Model::openCircle()
{
    circle.open = true;
    activate(Window::Circle);
}

// The resulting angles must be 0, 90, 180 or 270, as any other would put the hole at the centre.
// Four holes with an offset of 90 and diameter 20 start at (10, 0), followed by (0, -10).
void Model::startCircle(int holeCount, int diameter, int offsetDegrees)
{
    circle.targets.clear();
    const Q radius = Q::ratio(diameter, 2);
    for (int h = 1; h <= holeCount; ++h) {
        // Hole h of n lies at the angle (h - 1) 360 / n + offset, clockwise from +Y: its X is
        // r sin, its Y r cos; on the quarters these are whole.
        const int angle = ((h - 1) * 360 / holeCount + offsetDegrees) % 360;
        const int sine = angle == 90 ? 1 : angle == 270 ? -1 : 0;
        const int cosine = angle == 0 ? 1 : angle == 180 ? -1 : 0;
        circle.targets.push_back({radius * Q(sine), radius * Q(cosine), std::nullopt});
    }
    circle.running = true;
    circle.ended = false;
    circle.hole = 1;
    circle.takenUp = ++clock;
}

void Model::logHole(const Guide& g, bool circleFrame)
{
    // Not checked: callers make sure that the guide runs and hole points to an existing target.
    const Target t = g.targets[static_cast<std::size_t>(g.hole - 1)];
    HoleLine h;
    h.number = g.hole;
    h.pattern = circleFrame ? QStringLiteral("Teilkreis")
                : g.pattern == Pattern::Row ? QStringLiteral("Lochreihe")
                : g.pattern == Pattern::Grid ? QStringLiteral("Lochfeld")
                                              : QStringLiteral("Teilung B");
    if (t.b) {
        h.division = true;
        h.target[0] = *t.b;
        h.actual[0] = shown(B);
        h.deviation[0] = shorterWayRound(h.actual[0] - h.target[0]);
        h.inTolerance = h.deviation[0].abs() <= kTolerance;
        h.toleranceBorderline = near(h.deviation[0].abs(), kTolerance, Q(1));
    } else {
        h.inches = !circleFrame && inches;
        const auto unit = [&](const Q& mm) { return h.inches ? mm / kInch : mm; };
        bool inside = true;
        bool borderline = false;
        for (Axis a : {X, Y}) {
            const Q targetMm = a == X ? *t.x : *t.y;
            const Q actualMm = circleFrame ? centreRelative(a) : spindle(a);
            h.target[a] = unit(targetMm);
            h.actual[a] = unit(actualMm);
            h.deviation[a] = h.actual[a] - h.target[a];
            // The tolerance is judged in millimetres even when the line is logged in inches. A
            // deviation of 0,001 inch is 0,0254 mm and thus outside.
            inside = inside && (actualMm - targetMm).abs() <= kTolerance;
            borderline = borderline || near((actualMm - targetMm).abs(), kTolerance, Q(1));
        }
        h.inTolerance = inside;
        h.toleranceBorderline = borderline;
    }
    lastHole = h;
    holes.push_back(h);
}

void Model::circleWeiter()
{
    if (!circle.running)
        return;
    // Logged before hole moves on, so the position is compared with the target the operator was
    // led to.
    logHole(circle, true);
    if (circle.hole >= static_cast<int>(circle.targets.size())) {
        circle.running = false;
        circle.ended = true;
    } else {
        ++circle.hole;
    }
}

void Model::circleEnde()
{
    // The last hole is logged in the circle's frame, before the centre is let go.
    if (circle.running && circle.hole == static_cast<int>(circle.targets.size()))
        logHole(circle, true);
    // Closing the circle ends its frame; the steps that set the centre go with it.
    centre = {};
    forgetCircleCentres();
    circle.running = false;
    circle.ended = false;
    circle.targets.clear();
    circle.hole = 1;
    circle.centreConfirmed = false;
    circle.open = false;
    activate(Window::Main);
}

void Model::openLochbild()
{
    lochbild.open = true;
    activate(Window::Lochbild);
}

void Model::startLochbild(Pattern p, const std::vector<Target>& targetsMm)
{
    lochbild.pattern = p;
    lochbild.targets = targetsMm;
    // An empty list starts nothing and leaves takenUp alone, so it does not take the lead from the
    // circle.
    lochbild.running = !targetsMm.empty();
    lochbild.ended = false;
    lochbild.hole = 1;
    if (lochbild.running)
        lochbild.takenUp = ++clock;
}

void Model::lochbildWeiter()
{
    if (!lochbild.running)
        return;
    logHole(lochbild, false);
    if (lochbild.hole >= static_cast<int>(lochbild.targets.size())) {
        lochbild.running = false;
        lochbild.ended = true;
    } else {
        ++lochbild.hole;
    }
}

void Model::lochbildEnde()
{
    // Ende logs the last hole only if Weiter has not done so already; after that Weiter running is
    // false. Leaving before the last hole logs nothing more.
    if (lochbild.running && lochbild.hole == static_cast<int>(lochbild.targets.size()))
        logHole(lochbild, false);
    lochbild.running = false;
    lochbild.ended = false;
    lochbild.targets.clear();
    lochbild.hole = 1;
    lochbild.open = false;
    activate(Window::Main);
}

// ---- a new run --------------------------------------------------------------------------

std::optional<Q> Model::restoreOffset(Axis a) const
{
    const std::optional<Kept>& k = lastRun[a];
    if (!k || !k->referenced || !found(a))
        return std::nullopt;
    // The kept offset fits only the readings it was set with. Another direction, axis type or
    // factor would put the datum elsewhere on the machine, so nothing is offered.
    if (k->reversed != reversed[a] || k->rotary != thirdRotary || !(k->factor == factor[a]))
        return std::nullopt;
    return k->offset;
}

void Model::restart(bool takeOver)
{
    // What the program folder keeps: the journal, the factors written by Kalibrieren.
    // Everything else starts anew; the operator sets unit, tool, zero point and the
    // compensation groups again as they were.
    lastRun = kept;
    // kept itself is not cleared: an axis left untouched in this run has its datum offered again
    // in the next.
    offset = {};
    centre = {};
    undo.clear();
    redo.clear();
    referenced = {true, true, true, true};
    askedThisRun = {};
    tableActedThisRun = {};
    reversed = {};
    thirdRotary = false;
    restweg = false;
    circle = {};
    lochbild = {};
    active = Window::Main;
    answerRestore = takeOver;
    identified = false;
    runs = {};
    // A new program has read nothing yet: until the unit delivers, all is 0.
    deliveredMark = {};
    // counts and mark stay, as they belong to the unit and not to the program. A mark found in an
    // earlier run thus counts as newly found at the first reading, which brings up the question
    // about the old datum.
    delivered = {};
}

}  // namespace sorvana::model
