// The model's plan: teach-in, the run through parts, steps and holes, its targets as the
// digits show them, what "Vorgaben" says, and its lines of the hole log.

#include "ModelRules.h"

#include <cmath>

namespace sorvana::model {

namespace {

// Leads a run through a copy of the taught plan, so later edits leave its targets alone. Entering
// a step goes enterStep, bringStepIntoForce, follow: the position first, then the tool and zero
// point it calls for, then the guide's targets, since the later stages read the position.
// planWeiter logs the current hole before it moves, and plan.hole (from 0) and the guide's hole
// (from 1) must advance together. Values that double arithmetic might round the other way travel
// as alternatives beside the targets until planResolve settles them.
const QString kGreyMessage = QStringLiteral("Keine Messwerte: die Anzeige ist grau");

// A length of the plan in the unit of the digits.
Q displayed(const Q& v, bool planInches, bool inchesShown)
{
    if (planInches == inchesShown)
        return v;
    return planInches ? v * kInch : v / kInch;
}

Q toMm(const Q& v, bool inchesShown) { return inchesShown ? v * kInch : v; }

// A target value as the digits show it (`places`), in mm: the text's value, and where a
// program in doubles may honestly show the neighbouring text, that one too.
struct Placed {
    Q mm;
    std::optional<Q> other;
};
// Rounds first in the unit of the digits and converts afterwards: 0,33333 inch at four places
// becomes 0,3333 and so 8,46582 mm. With `exact` set no second rounding is admitted and `other`
// stays empty.
Placed place(const Q& shownUnitValue, int places, bool inchesShown, bool exact)
{
    const Shown s = exact ? Shown{fixedText(shownUnitValue, places), {}} : shownText(shownUnitValue, places);
    Placed p{toMm(Q::decimal(s.text.toStdString()), inchesShown), std::nullopt};
    if (!s.alternative.isEmpty())
        p.other = toMm(Q::decimal(s.alternative.toStdString()), inchesShown);
    return p;
}

// An angle within a turn as B's digits show it (360,000 is 0).
Placed placeAngle(const Q& degrees, bool exact)
{
    // floor, not truncation, brings negative angles into the turn too: -90 / 360 has the floor -1,
    // which gives 270.
    const Q within = degrees - Q(static_cast<long long>((degrees / Q(360)).floor())) * Q(360);
    const auto inTurn = [](const QString& t) {
        const Q v = Q::decimal(t.toStdString());
        // Rounding can lift 359,9996 to the text 360,000, which has to count as 0 like the start
        // of the turn.
        return v >= Q(360) ? Q(0) : v;
    };
    const Shown s = exact ? Shown{fixedText(within, 3), {}} : shownText(within, 3);
    Placed p{inTurn(s.text), std::nullopt};
    if (!s.alternative.isEmpty())
        p.other = inTurn(s.alternative);
    return p;
}

const int kCos[] = {1, 0, -1, 0};
const int kSin[] = {0, 1, 0, -1};

// cos and sin of an angle in degrees: exact on the quarters, else to twelve places.
std::pair<Q, Q> cosSin(const Q& degrees)
{
    const Q turns = degrees / Q(90);
    if (Q(static_cast<long long>(turns.floor())) == turns) {
        // The remainder of a negative number is negative in C++, hence the added 4: -90 degrees is
        // -1 quarter, becomes 3 and picks cos 0, sin -1.
        const int q = static_cast<int>(((static_cast<long long>(turns.floor()) % 4) + 4) % 4);
        return {Q(kCos[q]), Q(kSin[q])};
    }
    const long double r = static_cast<long double>(degrees.toDouble()) * 3.14159265358979323846L / 180;
    return {Q::scaled(std::llround(std::cos(r) * 1e12L), 12), Q::scaled(std::llround(std::sin(r) * 1e12L), 12)};
}

const PlanStepModel& runStep(const Model& m) { return m.plan.runDoc.steps[static_cast<std::size_t>(m.plan.step)]; }

// Z of a position as the digits show it; recomputed from the plan when their unit changes.
void showZ(Model& m)
{
    PlanModel& p = m.plan;
    // Cleared before the early return, or a step without Z would keep showing the Z of the step
    // before.
    p.zText = {};
    p.inchesShown = m.inches;
    const PlanStepModel& s = runStep(m);
    if (s.kind != PlanKind::Position || !s.z)
        return;
    const Q z = displayed(*s.z, p.runDoc.inches, m.inches);
    p.zText = p.runDoc.inches == m.inches && !p.runDoc.converted ? Shown{fixedText(z, m.decimals()), {}} : shownText(z, m.decimals());
}

// The targets of the current step for the digits in force (followRun / setDisplay).
void computeTargets(Model& m)
{
    PlanModel& p = m.plan;
    const PlanStepModel& s = runStep(m);
    const bool di = m.inches;
    const int d = di ? 4 : 3;
    const bool same = p.runDoc.inches == di && !p.runDoc.converted;
    p.inchesAtStep = di;
    Model::Guide& g = m.planGuide;
    g.targets.clear();
    g.alternatives.clear();
    showZ(m);
    // Pushes to both lists together, so targets[i] and alternatives[i] belong to the same hole;
    // planResolve pairs them by that index.
    const auto add = [&](const std::optional<Placed>& x, const std::optional<Placed>& y, const std::optional<Placed>& b) {
        Target t, alt;
        if (x) {
            t.x = x->mm;
            alt.x = x->other;
        }
        if (y) {
            t.y = y->mm;
            alt.y = y->other;
        }
        if (b) {
            t.b = b->mm;
            alt.b = b->other;
        }
        g.targets.push_back(t);
        g.alternatives.push_back(alt);
    };
    const auto len = [&](const Q& v) { return displayed(v, p.runDoc.inches, di); };
    switch (s.kind) {
    case PlanKind::Position: {
        std::optional<Placed> x, y, b;
        if (s.x)
            x = place(len(*s.x), d, di, same);
        if (s.y)
            y = place(len(*s.y), d, di, same);
        if (s.b)
            b = placeAngle(*s.b, !p.runDoc.converted);
        add(x, y, b);
        break;
    }
    case PlanKind::Circle: {
        const Q r = len(s.diameter) / Q(2);
        for (int h = 0; h < s.count; ++h) {
            // Sine goes to X and cosine to Y, so angle 0 lies on the plus Y side and grows towards
            // plus X. With diameter 100, six holes and centre 0/0, hole 2 at 60 degrees is X
            // 43,301, Y 25,000.
            const auto [c, sn] = cosSin(Q(360) * Q::ratio(h, s.count) + s.angle);
            add(place(len(*s.x) + r * sn, d, di, false), place(len(*s.y) + r * c, d, di, false), std::nullopt);
        }
        break;
    }
    case PlanKind::Row:
    case PlanKind::Grid: {
        const auto [c, sn] = cosSin(s.angle);
        const int rows = s.kind == PlanKind::Row ? 1 : s.rowCount;
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < s.count; ++k) {
                // A frame keeps the outer rows and columns and skips the rest; the number kept
                // must equal what planHoleCount returns, or hole numbers run past the targets.
                const bool edge = r == 0 || r == rows - 1 || k == 0 || k == s.count - 1;
                if (s.kind == PlanKind::Grid && s.frameOnly && !edge)
                    continue;
                // Columns advance along the angle, rows at a right angle to its left. From 0/0 at
                // 90 degrees with spacing 10 and row spacing 5, k = 2 and r = 1 give X -5, Y 20.
                const Q x = len(*s.x) + Q(k) * len(s.spacing) * c - Q(r) * len(s.rowSpacing) * sn;
                const Q y = len(*s.y) + Q(k) * len(s.spacing) * sn + Q(r) * len(s.rowSpacing) * c;
                add(place(x, d, di, false), place(y, d, di, false), std::nullopt);
            }
        break;
    }
    case PlanKind::Division:
        // The full turn is shared evenly from the start angle: four holes from 0 stand at 0, 90,
        // 180 and 270. Only B is filled, by which logPlanHole recognises a division.
        for (int i = 0; i < s.count; ++i)
            add(std::nullopt, std::nullopt, placeAngle(s.angle + Q(360) * Q::ratio(i, s.count), false));
        break;
    }
}

// followRun: the guide starts the step's run anew at the run's hole, taken up.
void follow(Model& m)
{
    Model::Guide& g = m.planGuide;
    // A run that is over or not begun leaves no targets behind, so planTargetText and planResolve
    // find nothing to act on.
    if (!m.plan.started || m.plan.done) {
        g.running = false;
        g.targets.clear();
        g.alternatives.clear();
        m.plan.zText = {};
        return;
    }
    computeTargets(m);
    g.running = true;
    g.ended = false;
    g.hole = m.plan.hole + 1;
    g.takenUp = ++m.clock;
}

// Asks only where the planned value differs from the one in use, and one answer serves both
// questions. After a no the model keeps its tool or zero point, so the question returns at the
// next step entered while the plan still differs.
void bringStepIntoForce(Model& m, bool yes)
{
    if (const auto tool = planInForce(m, true); tool && *tool != m.tool) {
        m.questions << QStringLiteral("Werkzeug %1 einsetzen?").arg(*tool);
        if (yes)
            m.tool = *tool;
    }
    if (const auto zp = planInForce(m, false); zp && *zp != m.zeroPoint) {
        m.questions << QStringLiteral("Nullpunkt %1 wählen?").arg(*zp);
        if (yes)
            m.zeroPoint = *zp;
    }
}

void enterStep(Model& m, int index, bool atLastHole)
{
    // Set first: runStep on the next line reads the new step to find its last hole.
    m.plan.step = index;
    m.plan.hole = atLastHole ? planHoleCount(runStep(m)) - 1 : 0;
}

// The hole log's line of the current hole, from the last readings.
void logPlanHole(Model& m)
{
    const Model::Guide& g = m.planGuide;
    const PlanStepModel& s = runStep(m);
    // The guide's hole counts from 1, the list from 0; a running guide with targets is required.
    const Target t = g.targets[static_cast<std::size_t>(g.hole - 1)];
    HoleLine h;
    h.number = g.hole;
    h.inPlan = true;
    h.part = m.plan.part;
    h.parts = m.plan.parts;
    h.step = m.plan.step + 1;
    h.steps = static_cast<int>(m.plan.runDoc.steps.size());
    // Taken before the flag is set on the next line. A header is announced only when lines already
    // stand in the log, not at the top of an empty one.
    h.planHeaderBefore = !m.plan.headerInLog && !m.holes.empty();
    m.plan.headerInLog = true;
    h.pattern = s.kind == PlanKind::Circle ? QStringLiteral("Teilkreis") : planKindText(s.kind);
    h.inches = m.inches;
    bool inside = true, borderline = false;
    const auto lengths = [&](Axis a, const Q& target) {
        const Q off = m.spindle(a) - target;
        h.target[a] = m.inUnit(target);
        h.actual[a] = m.inUnit(m.spindle(a));
        h.deviation[a] = h.actual[a] - h.target[a];
        inside = inside && off.abs() <= kTolerance;
        borderline = borderline || near(off.abs(), kTolerance, Q(1));
    };
    if (s.kind == PlanKind::Position) {
        h.given = std::array<bool, 3>{t.x.has_value(), t.y.has_value(), t.b.has_value()};
        if (t.x)
            lengths(X, *t.x);
        if (t.y)
            lengths(Y, *t.y);
        if (t.b) {
            // The figures of B stand in the place of [2].
            h.target[2] = *t.b;
            h.actual[2] = m.shown(B);
            // Near the zero of the turn a plain difference misleads: 359,990 against 0,010 gives
            // 359,980 although the axis is 0,020 away.
            h.deviation[2] = shorterWayRound(m.shown(B) - *t.b);
            inside = inside && h.deviation[2].abs() <= kTolerance;
            borderline = borderline || near(h.deviation[2].abs(), kTolerance, Q(1));
        }
    } else if (t.b) {
        h.division = true;
        h.target[0] = *t.b;
        h.actual[0] = m.shown(B);
        h.deviation[0] = shorterWayRound(h.actual[0] - h.target[0]);
        inside = h.deviation[0].abs() <= kTolerance;
        borderline = near(h.deviation[0].abs(), kTolerance, Q(1));
    } else {
        lengths(X, *t.x);
        lengths(Y, *t.y);
    }
    h.inTolerance = inside;
    h.toleranceBorderline = borderline;
    m.lastHole = h;
    m.holes.push_back(h);
}

// Weiter and Ende log only measured readings.
bool refused(Model& m)
{
    if (m.delivering)
        return false;
    m.messages << kGreyMessage;
    return true;
}

}  // namespace

PlanStepModel defaultPlanStep(PlanKind kind)
{
    PlanStepModel s;
    s.kind = kind;
    // A fresh step has X and Y at 0; a division turns B alone, so they are emptied.
    if (kind == PlanKind::Division) {
        s.x.reset();
        s.y.reset();
    }
    switch (kind) {
    case PlanKind::Position: break;
    case PlanKind::Circle:
        s.diameter = Q(100);
        s.count = 6;
        break;
    case PlanKind::Grid:
        s.rowSpacing = Q(10);
        s.rowCount = 2;
        [[fallthrough]];
    case PlanKind::Row:
        s.spacing = Q(10);
        s.count = 3;
        break;
    case PlanKind::Division: s.count = 4; break;
    }
    return s;
}

QString planKindText(PlanKind kind)
{
    // The order must follow PlanKind, since the enum value is the index.
    static const char* const names[] = {"Position", "Lochkreis", "Lochreihe", "Lochfeld", "Teilung B"};
    return QString::fromUtf8(names[static_cast<int>(kind)]);
}

int planHoleCount(const PlanStepModel& s)
{
    if (s.kind == PlanKind::Position)
        return 1;
    if (s.kind != PlanKind::Grid)
        return s.count;
    // Two full rows plus two holes for each inner row: 5 by 4 gives 10 + 4 = 14 instead of 20.
    // With two or fewer rows or columns every hole lies on the edge, so the full product below
    // holds.
    if (s.frameOnly && s.count > 2 && s.rowCount > 2)
        return 2 * s.count + 2 * (s.rowCount - 2);
    return s.count * s.rowCount;
}

std::optional<int> planInForce(const Model& m, bool tool)
{
    const PlanModel& p = m.plan;
    if (!p.started)
        return std::nullopt;
    const int count = static_cast<int>(p.runDoc.steps.size());
    // From the second part on, the steps after the current one have already run in the part
    // before, so the search goes back round the plan. With four steps and step 1 the indices tried
    // are 1, 0, 3, 2; in the first part it stops at step 0.
    const int lowest = p.part > 1 ? p.step - (count - 1) : 0;
    for (int i = p.step; i >= lowest; --i) {
        const PlanStepModel& s = p.runDoc.steps[static_cast<std::size_t>((i + count) % count)];
        if (const auto v = tool ? s.tool : s.zeroPoint)
            return v;
    }
    return std::nullopt;
}

void planTeach(Model& m)
{
    if (refused(m))
        return;
    PlanModel& p = m.plan;
    const auto length = [&](const Q& mm) { return p.doc.inches ? rounded(mm / kInch, 5) : rounded(mm, 4); };
    PlanStepModel s;
    s.x = length(m.spindle(X));
    s.y = length(m.spindle(Y));
    if (!m.thirdRotary) {
        s.z = length(m.shown(Z));
        s.tool = m.tool;
    }
    s.b = rounded(m.shown(B), 4);
    p.doc.steps.push_back(s);
    p.row = static_cast<int>(p.doc.steps.size()) - 1;
}

void planStart(Model& m, bool yes)
{
    PlanModel& p = m.plan;
    const QString text = p.partsText;
    bool whole = !text.isEmpty();
    for (QChar c : text)
        whole = whole && c.isDigit();
    // The length is capped before toInt so that a long row of digits cannot overflow; 00012 passes
    // as 12, 10000 fails the range below.
    const int parts = whole && text.size() <= 5 ? text.toInt() : 0;
    if (parts < 1 || parts > 9999) {
        m.messages << QStringLiteral("Bitte die Anzahl der Teile von 1 bis 9999 eingeben !");
        return;
    }
    if (p.doc.steps.empty()) {
        m.messages << QStringLiteral("Der Arbeitsplan hat keinen Schritt !");
        return;
    }
    // The run works on this copy, so teaching or editing afterwards does not move its targets.
    p.runDoc = p.doc;
    p.started = true;
    p.done = false;
    p.parts = parts;
    p.part = 1;
    p.runPage = true;
    enterStep(m, 0, false);
    bringStepIntoForce(m, yes);
    follow(m);
}

void planWeiter(Model& m, bool yes)
{
    PlanModel& p = m.plan;
    if (!p.started || p.done)
        return;
    if (refused(m))
        return;
    // Logged before any counter moves, as the line takes hole, step and part from the current
    // state.
    logPlanHole(m);
    const int holes = planHoleCount(runStep(m));
    const int steps = static_cast<int>(p.runDoc.steps.size());
    // Inside a step the targets stay as they are and just both hole counters move; computing them
    // anew would undo what planResolve settled.
    if (p.hole + 1 < holes) {
        ++p.hole;
        ++m.planGuide.hole;
        return;
    }
    if (p.step + 1 < steps) {
        enterStep(m, p.step + 1, false);
    } else if (p.part < p.parts) {
        ++p.part;
        enterStep(m, 0, false);
    } else {
        // Part, step and hole keep their last values, which lets planZurueck reopen the run at the
        // last hole.
        p.done = true;
        follow(m);
        return;
    }
    bringStepIntoForce(m, yes);
    follow(m);
}

void planZurueck(Model& m, bool yes)
{
    PlanModel& p = m.plan;
    if (!p.started)
        return;
    // Only the flag is taken back, so the run stands at the last hole again; its log line stays.
    if (p.done) {
        p.done = false;
    } else if (p.hole > 0) {
        --p.hole;
    } else if (p.step > 0) {
        enterStep(m, p.step - 1, true);
        bringStepIntoForce(m, yes);
    } else if (p.part > 1) {
        --p.part;
        enterStep(m, static_cast<int>(p.runDoc.steps.size()) - 1, true);
        bringStepIntoForce(m, yes);
    } else {
        return;
    }
    follow(m);
}

void planEndRun(Model& m)
{
    m.plan.started = false;
    m.plan.done = false;
    m.plan.runPage = false;
    follow(m);
}

void planEnde(Model& m, bool yes, bool changed)
{
    PlanModel& p = m.plan;
    if (changed) {
        m.questions << QStringLiteral("Der Arbeitsplan wurde geändert. Speichern?");
        if (yes) {
            p.saved = p.doc;
            p.hasFile = true;
        } else {
            p.doc = p.saved;
            // The chosen row stays where the plan still has it.
            if (p.row >= static_cast<int>(p.doc.steps.size()))
                p.row = -1;
        }
        p.unsure = false;
    }
    const int steps = static_cast<int>(p.runDoc.steps.size());
    // Closing at the very last hole still logs it, through planWeiter; closing earlier logs
    // nothing. `started` is tested first so that runStep is not reached without a run.
    if (p.started && !p.done && p.part == p.parts && p.step == steps - 1 && p.hole == planHoleCount(runStep(m)) - 1)
        planWeiter(m, yes);
    planEndRun(m);
    p.open = false;
    m.activate(Window::Main);
}

void planUnitsShown(Model& m)
{
    PlanModel& p = m.plan;
    // The guide keeps its targets where they are on the machine and relabels them; Z is
    // the plan's again in the new unit.
    if (!p.started || p.done || p.inchesShown == m.inches)
        return;
    showZ(m);
}

void planResolve(Model& m, const std::vector<std::array<double, 3>>& chosen)
{
    Model::Guide& g = m.planGuide;
    if (!g.running || chosen.size() != g.targets.size())
        return;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        Target& t = g.targets[i];
        Target& alt = g.alternatives[i];
        std::optional<Q>* values[] = {&t.x, &t.y, &t.b};
        std::optional<Q>* others[] = {&alt.x, &alt.y, &alt.b};
        for (std::size_t a = 0; a < 3; ++a) {
            std::optional<Q>& value = *values[a];
            std::optional<Q>& other = *others[a];
            if (!other || !value)
                continue;
            // Swaps only when the choice matches the alternative and not the value, each within
            // 1e-9: value 1,235, other 1,234 and choice 1,234 make 1,234 the target. A NaN choice
            // fails the comparison and leaves the value.
            if (std::fabs(chosen[i][a] - other->toDouble()) < 1e-9 && std::fabs(chosen[i][a] - value->toDouble()) > 1e-9)
                std::swap(*value, *other);
            other.reset();  // settled: the program keeps it
        }
    }
}

Shown planTargetText(const Model& m, int axis)
{
    const PlanModel& p = m.plan;
    if (!p.started || p.done)
        return {};
    if (axis == 2)
        return p.zText;
    const std::optional<Target> t = m.currentTarget(m.planGuide);
    if (!t)
        return {};
    if (axis == 3)
        return t->b ? Shown{fixedText(*t->b, 3), {}} : Shown{};
    const std::optional<Q>& v = axis == 0 ? t->x : t->y;
    if (!v)
        return {};
    // Computed in the unit of the digits at the step's start: exact there; relabelled into
    // the other unit by a program in doubles.
    return m.inches == p.inchesAtStep ? Shown{fixedText(m.inUnit(*v), m.decimals()), {}} : shownText(m.inUnit(*v), m.decimals());
}

QString planSettingsText(const Model& m, bool* differs)
{
    const PlanModel& p = m.plan;
    QStringList parts;
    *differs = false;
    const auto add = [&](const QString& name, int inForce, std::optional<int> planned) {
        QString part = name + QLatin1Char(' ') + QString::number(inForce);
        if (planned && *planned != inForce) {
            part += QStringLiteral(" (Plan: %1)").arg(*planned);
            *differs = true;
        }
        parts << part;
    };
    add(QStringLiteral("Werkzeug"), m.tool, planInForce(m, true));
    add(QStringLiteral("Nullpunkt"), m.zeroPoint, planInForce(m, false));
    if (!p.done) {
        const PlanStepModel& s = runStep(m);
        const bool degrees = s.kind == PlanKind::Division || (s.kind == PlanKind::Position && s.b && !s.x && !s.y && !s.z);
        parts << (degrees ? QStringLiteral("Toleranz 0,02 Grad")
                  : m.inches ? QStringLiteral("Toleranz %1 Zoll").arg(generalText(rounded(kTolerance / kInch, 6)))
                             : QStringLiteral("Toleranz 0,02 mm"));
    }
    return parts.join(QStringLiteral("   "));
}

}  // namespace sorvana::model

namespace sorvana::model {

std::optional<bool> planChanged(const Model& m)
{
    const PlanModel& p = m.plan;
    // The comparison covers unit and steps but not `converted`; a real difference settles the
    // answer before doubt about doubles is considered.
    if (!(p.doc == p.saved))
        return true;
    if (p.unsure)
        return std::nullopt;
    return false;
}

}  // namespace sorvana::model
