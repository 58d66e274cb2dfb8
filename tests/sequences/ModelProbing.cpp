// The model of the window "Antasten": the motion the side of approach hears of, where the
// digits show a touch now, and the texts of the result and the points.

#include "ModelProbing.h"

#include "ModelRules.h"

#include <algorithm>
#include <cmath>

namespace sorvana::model {

namespace {

// Works out what a probing window must show from the stored touches. capture keeps raw scale
// counts, and shownAt turns them into displayed positions on each request, so earlier touches
// follow a later change of zero point, offset or counting direction. status judges the points for
// the chosen function, and probeResult, probeDoubtful and resultLine draw on it, so they agree.
// followMotion has to see each reading in turn, because the approach side comes from travel since
// the last registered motion. Where double arithmetic might decide either way, several motions or
// texts are carried side by side.
constexpr long long kDirectionHoldMillis = 5000;  // the side of the last motion holds this long
const Q kMinMotion = Q::ratio(5, 1000);           // mm
constexpr long long kMotionCounts = 3;
const Q kMinPointDistance = Q::ratio(1, 100);     // two touches closer than this are one

const QString kWidthRefusal = QStringLiteral("Die Breite ist 0 oder kleiner: bitte innen/außen und den Durchmesser des Kantentasters prüfen");
const QString kTooCloseRefusal = QStringLiteral("Zwei Punkte liegen zu dicht beieinander");
const QString kCircleRefusal = QStringLiteral("Der Durchmesser ist 0 oder kleiner: bitte innen/außen und den Durchmesser des Kantentasters prüfen");

long double wide(const Q& q) { return static_cast<long double>(q.num()) / static_cast<long double>(q.den()); }

// X or Y by the name it goes by now (axes can be renamed).
QString axisName(const Model& m, int axis) { return m.nameOf(axis == 1 ? Y : X); }
int sideAxis(Probe f) { return onY(f) ? 1 : 0; }

Texts length(const Model& m, const Q& mm) { return shownText(m.inUnit(mm), m.decimals()); }

// A value worked out in long double (far more exact than a program's doubles): its text,
// and its neighbour where it lies within a millionth of a digit of a rounding boundary.
Texts approximately(long double v, int places)
{
    const long double scaled = v * std::pow(10.0L, places);
    const long double lower = std::floor(scaled);
    const long double fraction = scaled - lower;
    const auto text = [places](long double units) { return fixedText(Q::scaled(static_cast<long long>(units), places), places); };
    // 12,3455 at three places scales to 12345,5, so both 12,345 and 12,346 are accepted.
    if (std::fabs(fraction - 0.5L) < 1e-6L) {
        Texts t(text(lower));
        t.any.push_back(text(lower + 1));
        return t;
    }
    return text(fraction > 0.5L ? lower + 1 : lower);
}

// Where the machine stands in the newest reading, as the scales of X and Y count there.
std::array<long long, 2> touchCounts(const Model& m) { return {m.delivered[0], m.delivered[1]}; }

Q shownOnAxis(const Model& m, std::size_t i)
{
    const int a = sideAxis(m.probe.function);
    return shownAt(m, a, scaleOf(m, a, m.probe.points[i].counts[static_cast<std::size_t>(a)]));
}

struct Status {
    // Neither result nor refusal means that a touch or the approach side is still wanted;
    // resultLine then shows the prompt.
    std::optional<ProbeResult> result;
    QString refusal;
    bool doubtful = false;  // on a boundary a program in doubles may decide either way
};

// The rectangle's corners shown now: the least and greatest X and Y of the points.
struct Shape {
    Q x0, x1, y0, y1;
};

// Takes the touches as corners of one upright rectangle: three of them already fix its least and
// greatest X and Y, and the circle through them has its centre in the middle and the diagonal as
// diameter.
Shape shapeOf(const Model& m)
{
    Shape s;
    bool first = true;
    for (const ProbePoint& p : m.probe.points) {
        const Q x = shownAt(m, 0, scaleOf(m, 0, p.counts[0]));
        const Q y = shownAt(m, 1, scaleOf(m, 1, p.counts[1]));
        if (first || x < s.x0)
            s.x0 = x;
        if (first || x > s.x1)
            s.x1 = x;
        if (first || y < s.y0)
            s.y0 = y;
        if (first || y > s.y1)
            s.y1 = y;
        first = false;
    }
    return s;
}

long double circleDiameter(const Model& m)
{
    const Shape s = shapeOf(m);
    const long double dx = wide(s.x1 - s.x0);
    const long double dy = wide(s.y1 - s.y0);
    const long double d = wide(m.probe.diameter);
    // The touches hold the probe's centre, half a probe diameter off the wall. Corners 0/0, 30/0
    // and 30/40 have the diagonal 50; with a probe of 6 that is a circle of 44 outside and 56
    // inside.
    return std::sqrt(dx * dx + dy * dy) + (m.probe.outside ? -d : d);
}

// The skew's two touches as the angle's atan2 takes them: across and along the edge.
std::pair<Q, Q> skewLegs(const Model& m)
{
    const ProbingState& p = m.probe;
    const Q dx = shownAt(m, 0, scaleOf(m, 0, p.points[1].counts[0])) - shownAt(m, 0, scaleOf(m, 0, p.points[0].counts[0]));
    const Q dy = shownAt(m, 1, scaleOf(m, 1, p.points[1].counts[1])) - shownAt(m, 1, scaleOf(m, 1, p.points[0].counts[1]));
    // The sign of X is turned for an edge along Y so that a counterclockwise tilt is positive for
    // both edge directions.
    return p.alongY ? std::pair<Q, Q>{-dx, dy} : std::pair<Q, Q>{dy, dx};
}

Status status(const Model& m)
{
    const ProbingState& p = m.probe;
    Status s;
    if (p.points.size() < pointsNeeded(p.function))
        return s;
    const Q r = p.diameter / Q(2);
    switch (p.function) {
    case Probe::EdgeX:
    case Probe::EdgeY: {
        // Without a known side the edge could lie on either side of the probe, so no result is
        // given and the prompt asks for it.
        const int side = shownSide(m, 0);
        if (side == 0)
            return s;
        // Approached in the plus direction, the edge lies half a diameter further on: a touch at
        // 10 with a probe of 6 gives 13, from the other side 7.
        const Q edge = shownOnAxis(m, 0) + (side > 0 ? r : -r);
        s.result = onY(p.function) ? ProbeResult{std::nullopt, edge} : ProbeResult{edge, std::nullopt};
        return s;
    }
    case Probe::CentreLineX:
    case Probe::CentreLineY: {
        const Q a = shownOnAxis(m, 0), b = shownOnAxis(m, 1);
        // Touches at 10 and 50 with a probe of 6 make 34 outside and 46 inside. The centre needs
        // no such correction, as the two offsets cancel.
        const Q width = (b - a).abs() + (p.outside ? -p.diameter : p.diameter);
        // Set before the refusal, so that a width at the boundary carries both and resultLine can
        // accept either.
        s.doubtful = near(width, Q(0), Q(1));
        if (!(width > Q(0))) {
            s.refusal = kWidthRefusal;
            return s;
        }
        const Q centre = (a + b) / Q(2);
        s.result = onY(p.function) ? ProbeResult{std::nullopt, centre} : ProbeResult{centre, std::nullopt};
        return s;
    }
    case Probe::Circle: {
        for (std::size_t i = 0; i < p.points.size(); ++i)
            for (std::size_t j = i + 1; j < p.points.size(); ++j)
                if (p.points[i].counts == p.points[j].counts) {
                    s.refusal = kTooCloseRefusal;
                    return s;
                }
        const long double diameter = circleDiameter(m);
        s.doubtful = std::fabs(diameter) < 1e-9L;
        if (!(diameter > 0)) {
            s.refusal = kCircleRefusal;
            return s;
        }
        const Shape shape = shapeOf(m);
        s.result = ProbeResult{(shape.x0 + shape.x1) / Q(2), (shape.y0 + shape.y1) / Q(2)};
        return s;
    }
    case Probe::Skew:
        break;
    }
    const auto [across, along] = skewLegs(m);
    const long double distance = std::hypot(wide(across), wide(along));
    s.doubtful = std::fabs(distance - wide(kMinPointDistance)) < 1e-12L;
    if (!(distance >= wide(kMinPointDistance))) {
        s.refusal = kTooCloseRefusal;
        return s;
    }
    // Set but empty: a skew has no X or Y to offer, yet must count as having a result.
    s.result = ProbeResult{};
    return s;
}

QString prompt(const Model& m)
{
    const ProbingState& p = m.probe;
    const QString axis = axisName(m, sideAxis(p.function));
    if ((p.function == Probe::EdgeX || p.function == Probe::EdgeY) && !p.points.empty())
        return QStringLiteral("Von welcher Seite wurde angefahren? \u201Evon \u2212%1\u201C oder \u201Evon +%1\u201C w\u00E4hlen").arg(axis);
    const QString next = QString::number(p.points.size() + 1);
    if (p.function == Probe::Circle)
        return QStringLiteral("Punkt %1 antasten und erfassen (mindestens 3)").arg(next);
    return QStringLiteral("Punkt %1 von %2 antasten und erfassen").arg(next, QString::number(pointsNeeded(p.function)));
}

}  // namespace

// ---- texts ------------------------------------------------------------------------------

Texts::Texts(const Shown& s) : any{s.text}
{
    if (!s.alternative.isEmpty())
        any.push_back(s.alternative);
}

bool Texts::matches(const QString& seen) const { return std::find(any.begin(), any.end(), seen) != any.end(); }

QString Texts::said() const
{
    QStringList quoted;
    for (const QString& t : any)
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    return quoted.join(QStringLiteral(" or "));
}

// Joins every text of one part with every text of the other, so two doubtful numbers give up to
// four lines, equal ones once. An operand without texts leaves the whole empty.
Texts operator+(const Texts& a, const Texts& b)
{
    Texts out;
    for (const QString& x : a.any)
        for (const QString& y : b.any)
            if (!out.matches(x + y))
                out.any.push_back(x + y);
    return out;
}

QString generalText(const Q& v)
{
    // Zero has no leading digit: the second loop below would never end.
    if (v == Q(0))
        return QStringLiteral("0");
    const Q magnitude = v.abs();
    const auto tenTo = [](int e) {
        Q p(1);
        for (int i = 0; i < (e < 0 ? -e : e); ++i)
            p = e < 0 ? p / Q(10) : p * Q(10);
        return p;
    };
    int exponent = 0;  // 10^exponent <= magnitude < 10^(exponent + 1)
    while (magnitude >= tenTo(exponent + 1))
        ++exponent;
    while (magnitude < tenTo(exponent))
        --exponent;
    // Leaves fifteen significant digits: 123,456 has exponent 2 and gets 12 places, 0,00123 has -3
    // and gets 17.
    const int places = exponent >= 0 ? std::max(0, 14 - exponent) : 14 - exponent;
    QString text = fixedText(v, places);
    // Zeros are cut only behind a comma, so 100 does not shrink to 1.
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(',')))
            text.chop(1);
    }
    return text;
}

Q fifteenDigits(const Q& v) { return Q::decimal(generalText(v).toStdString()); }

// ---- the motion ---------------------------------------------------------------------------

Q motionThreshold(const Model& m, int channel)
{
    // The larger of three counts and 0,005 mm decides: a period of 0,001 leaves 0,005 in force,
    // one of 0,005 raises it to 0,015.
    const Q counts = Q(kMotionCounts) * m.setup().period[static_cast<std::size_t>(channel)];
    return counts > kMinMotion ? counts : kMinMotion;
}

bool followMotion(Model& m)
{
    ProbingState& p = m.probe;
    const std::array<bool, 4> counting{m.reversed[X], m.reversed[Y], m.reversed[Z], m.thirdRotary};
    // Losing the readings or changing a counting direction makes the old anchor and sign
    // worthless, so following starts over with one motion not yet begun.
    if (!m.delivering || counting != p.counting) {
        p.motions = {ApproachMotion{}};
        p.counting = counting;
    }
    if (!m.delivering)
        return false;
    bool fresh = false;
    std::vector<ApproachMotion> next;
    const auto keep = [&next](const ApproachMotion& a) {
        if (std::find(next.begin(), next.end(), a) == next.end())
            next.push_back(a);
    };
    for (const ApproachMotion& before : p.motions) {
        // The first reading only sets the anchor; there is nothing to measure travel from yet.
        if (!before.started) {
            ApproachMotion a;
            a.started = true;
            a.anchor = touchCounts(m);
            keep(a);
            fresh = true;
            continue;
        }
        std::vector<ApproachMotion> ways{before};
        // The axes are handled one after the other, so a doubt in X and one in Y multiply to four
        // ways.
        for (std::size_t i = 0; i < 2; ++i) {
            std::vector<ApproachMotion> further;
            for (const ApproachMotion& way : ways) {
                const long long moved = m.delivered[i] - way.anchor[i];
                const Q travel = Q(moved < 0 ? -moved : moved) * m.setup().period[i];
                const Q threshold = motionThreshold(m, static_cast<int>(i));
                ApproachMotion registered = way;
                // The anchor moves only with a registered motion, so slow steps below the
                // threshold add up until they pass it.
                registered.anchor[i] = m.delivered[i];
                registered.sign[i] = moved > 0 ? 1 : -1;
                registered.at[i] = m.millis;
                if (travel > threshold) {
                    further.push_back(registered);
                } else {
                    further.push_back(way);
                    // Exactly at the threshold a double may fall on either side, so the motion is
                    // kept both registered and unregistered.
                    if (travel == threshold)
                        further.push_back(registered);
                }
            }
            ways = further;
        }
        for (const ApproachMotion& way : ways)
            keep(way);
    }
    // Bounds the growth, as repeated doubts could double the list with each reading.
    if (next.size() > 8)
        next.resize(8);
    p.motions = next;
    return !fresh;
}

namespace {

int sideOf(const Model& m, const ApproachMotion& a, int axis)
{
    const auto i = static_cast<std::size_t>(axis);
    // 0 stands for unknown. A motion exactly 5000 ms old still counts, an older one does not.
    return a.sign[i] == 0 || m.millis - a.at[i] > kDirectionHoldMillis ? 0 : a.sign[i];
}

}  // namespace

std::vector<int> approachSides(const Model& m, int axis)
{
    std::vector<int> sides;
    for (const ApproachMotion& a : m.probe.motions) {
        const int side = sideOf(m, a, axis);
        if (std::find(sides.begin(), sides.end(), side) == sides.end())
            sides.push_back(side);
    }
    return sides;
}

// Narrows the motions to those that fit the side given. If none fits, all stay, so this step
// cannot empty the list.
void agreeSide(Model& m, int axis, int side)
{
    std::vector<ApproachMotion> agreeing;
    for (const ApproachMotion& a : m.probe.motions)
        if (sideOf(m, a, axis) == side)
            agreeing.push_back(a);
    if (!agreeing.empty())
        m.probe.motions = agreeing;
}

// ---- the window ---------------------------------------------------------------------------

bool sideCounts(Probe f) { return f != Probe::Circle && f != Probe::Skew; }
bool onY(Probe f) { return f == Probe::EdgeY || f == Probe::CentreLineY; }

// For the circle this is a minimum, as capture goes on adding points; for the others it is the
// full set.
std::size_t pointsNeeded(Probe f)
{
    if (f == Probe::EdgeX || f == Probe::EdgeY)
        return 1;
    return f == Probe::Circle ? 3 : 2;
}

Q scaleOf(const Model& m, int axis, long long counts) { return Q(counts) * m.setup().period[static_cast<std::size_t>(axis)]; }

Q shownAt(const Model& m, int axis, const Q& scale)
{
    const Axis a = axis == 1 ? Y : X;
    const Q p = m.reversed[a] ? -scale : scale;
    // The factor is in millionths: 50 at 200 mm adds 0,01 mm. The table's error is subtracted, and
    // just while a table is in force.
    const Q compensated = p + p * m.factor[a] / kMillion - (m.tableInForce(a) ? errorAt(m.setup().table[a], p, false) : Q(0));
    return compensated + m.shiftInForce(a) - m.zeroPointOf(a) + m.offset[a];
}

int shownSide(const Model& m, std::size_t i)
{
    const int side = m.probe.points[i].side;
    return m.reversed[sideAxis(m.probe.function) == 1 ? Y : X] ? -side : side;
}

std::optional<ProbeResult> probeResult(const Model& m) { return status(m).result; }

bool probeDoubtful(const Model& m) { return status(m).doubtful; }

std::optional<long double> skewAngle(const Model& m)
{
    if (m.probe.function != Probe::Skew || m.probe.points.size() < 2)
        return std::nullopt;
    const auto [across, along] = skewLegs(m);
    // Two equal touches have no direction; atan2 would still return a number.
    if (across == Q(0) && along == Q(0))
        return std::nullopt;
    if (across == Q(0))
        return 0.0L;
    if (along == Q(0))
        return 90.0L;
    long double degrees = std::atan2(wide(across), wide(along)) * 180.0L / 3.141592653589793238462643383279502884L;
    // A line has no sense of direction, so the order of the touches must not matter: 178 becomes
    // -2, and the range is above -90 up to 90.
    if (degrees > 90)
        degrees -= 180;
    else if (degrees <= -90)
        degrees += 180;
    return degrees;
}

std::optional<Texts> skewAngleText(const Model& m)
{
    const std::optional<long double> angle = skewAngle(m);
    if (!angle)
        return std::nullopt;
    return *angle == 0 ? Texts(QStringLiteral("0,000")) : approximately(*angle, 3);
}

Texts resultLine(const Model& m)
{
    const ProbingState& p = m.probe;
    const Status s = status(m);
    Texts out;
    if (!s.result && s.refusal.isEmpty())
        return prompt(m);
    const QString axis = axisName(m, sideAxis(p.function));
    // On a boundary the refusal and the result are both right.
    if (s.doubtful || !s.refusal.isEmpty())
        out.any.push_back(!s.refusal.isEmpty() ? s.refusal
                          : p.function == Probe::Circle ? kCircleRefusal
                          : p.function == Probe::Skew   ? kTooCloseRefusal
                                                        : kWidthRefusal);
    // A clear refusal stands alone; in doubt the result's text is accepted beside it.
    if (!s.refusal.isEmpty() && !s.doubtful)
        return out;
    Texts result;
    switch (p.function) {
    case Probe::EdgeX:
    case Probe::EdgeY:  // never on a boundary: always with its result here
        result = Texts(QStringLiteral("Kante %1 bei ").arg(axis)) + length(m, onY(p.function) ? *s.result->y : *s.result->x);
        break;
    case Probe::CentreLineX:
    case Probe::CentreLineY: {
        // Worked out from the points again, because s.result is empty when a doubtful width was
        // refused.
        const Q a = shownOnAxis(m, 0), b = shownOnAxis(m, 1);
        const Q width = (b - a).abs() + (p.outside ? -p.diameter : p.diameter);
        result = Texts(QStringLiteral("Mitte %1 bei ").arg(axis)) + length(m, (a + b) / Q(2)) + Texts(QStringLiteral(", Breite ")) + length(m, width);
        break;
    }
    case Probe::Circle: {
        const Shape shape = shapeOf(m);
        const long double diameter = circleDiameter(m) / (m.inches ? wide(kInch) : 1.0L);
        result = Texts(QStringLiteral("Kreismitte %1 ").arg(m.nameOf(X))) + length(m, (shape.x0 + shape.x1) / Q(2))
                 + Texts(QStringLiteral(" %1 ").arg(m.nameOf(Y)))
                 + length(m, (shape.y0 + shape.y1) / Q(2)) + Texts(QStringLiteral(", \u00D8 ")) + approximately(diameter, m.decimals())
                 + Texts(QStringLiteral(", gr\u00F6\u00DFte Abweichung ")) + length(m, Q(0));
        break;
    }
    case Probe::Skew:
        // An angle exists here, since two equal touches, at distance 0, are a clear refusal and
        // have already returned above.
        result = Texts(QStringLiteral("Schr\u00E4glage ")) + *skewAngleText(m) + Texts(QStringLiteral("\u00B0"));
        break;
    }
    for (const QString& t : result.any)
        out.any.push_back(t);
    return out;
}

Texts pointLine(const Model& m, std::size_t i)
{
    const ProbePoint& point = m.probe.points[i];
    Texts line = Texts(QStringLiteral("Punkt %1: %2 ").arg(QString::number(i + 1), m.nameOf(X)))
                 + length(m, shownAt(m, 0, scaleOf(m, 0, point.counts[0]))) + Texts(QStringLiteral(" %1 ").arg(m.nameOf(Y))) + length(m, shownAt(m, 1, scaleOf(m, 1, point.counts[1])));
    if (!sideCounts(m.probe.function))
        return line;
    const int side = shownSide(m, i);
    const QString axis = axisName(m, sideAxis(m.probe.function));
    // Moving in plus means coming from the minus side, hence the opposite sign in the text.
    return line + Texts(side == 0 ? QStringLiteral(", Anfahrrichtung unbekannt")
                                  : QStringLiteral(", angefahren von %1%2").arg(side > 0 ? QStringLiteral("\u2212") : QStringLiteral("+"), axis));
}

// ---- operator actions ---------------------------------------------------------------------

void showProbing(Model& m)
{
    ProbingState& p = m.probe;
    p.open = true;
    if (p.loaded) {
        followUnit(m);
        return;
    }
    p.loaded = true;
    p.entryInches = m.inches;
    if (p.kept)
        p.diameter = *p.kept;
    p.entry = fifteenDigits(m.inUnit(p.diameter));
    p.entryText = generalText(p.entry);
    // The entry holds fifteen digits, so a diameter such as 6 mm, as 0,236220472440945 inch, no
    // longer equals its source; the mark records that.
    p.entryDoubtful = !(p.entry == m.inUnit(p.diameter));
}

void followUnit(Model& m)
{
    ProbingState& p = m.probe;
    if (!p.loaded || p.entryInches == m.inches)
        return;
    const Q converted = p.entryInches ? p.entry * kInch : p.entry / kInch;
    // Converts the entry itself, not the stored diameter, so rounding can build up with each
    // change of unit; the doubt mark, once set, therefore stays.
    p.entry = fifteenDigits(converted);
    p.entryText = generalText(p.entry);
    p.entryDoubtful = p.entryDoubtful || !(p.entry == converted);
    p.entryInches = m.inches;
}

void applyDiameter(Model& m)
{
    ProbingState& p = m.probe;
    p.diameter = p.entryInches ? p.entry * kInch : p.entry;
    p.kept = fifteenDigits(p.diameter);
}

void capture(Model& m, int side, int corner)
{
    ProbingState& p = m.probe;
    // A touch after a full set begins a new one; a circle keeps collecting.
    if (p.function != Probe::Circle && p.points.size() >= pointsNeeded(p.function))
        p.points.clear();
    p.points.push_back({touchCounts(m), sideCounts(p.function) ? side : 0, corner});
    p.note = Texts(QString());
    const bool centreLine = p.function == Probe::CentreLineX || p.function == Probe::CentreLineY;
    if (!centreLine || p.points.size() != 2)
        return;
    // Inside or outside as the two touches' sides tell it: the lower wall touched from its
    // plus side is a slot.
    const Q a = shownOnAxis(m, 0), b = shownOnAxis(m, 1);
    const int sideA = shownSide(m, 0), sideB = shownSide(m, 1);
    // Equal positions, an unknown side or two equal sides tell nothing, and the earlier choice of
    // inside or outside stays.
    if (a == b || sideA == 0 || sideB == 0 || sideA == sideB)
        return;
    const int lower = a < b ? sideA : sideB;
    // A touch at 10 reached moving minus and one at 50 moving plus give a slot; the opposite
    // directions give a part measured from outside.
    p.outside = lower > 0;
}

void newProbingRun(Model& m)
{
    // Copied out before the reset, which returns the rest of the state to its defaults.
    const std::optional<Q> kept = m.probe.kept;
    m.probe = ProbingState{};
    m.probe.kept = kept;
}

}  // namespace sorvana::model
