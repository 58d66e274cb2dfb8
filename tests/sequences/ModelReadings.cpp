// The model's readings: the setup of the folder, what each axis reads and shows, the
// guides' targets and colours, and what the data output must carry.

#include "ModelRules.h"

#include <sstream>

namespace sorvana::model {

namespace {

// The strings go through Q::decimal, so a table holds exact numbers such as 0,004 and no rounded
// doubles. The points are kept in the order given, and errorAt counts on rising positions.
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
    // The distance between the two positions is the divisor, so they must differ. At 25 between 0
    // with error 0 and 50 with error 0,004 the result is 0,002.
    return a.error + (b.error - a.error) * (p - a.position) / (b.position - a.position);
}

QString wholeText(const Q& v)
{
    // Rounds down, not toward zero: 7,9 gives 7, but -7,1 gives -8.
    return QString::number(static_cast<long long>(v.floor()));
}

}  // namespace

// The error of a table at `p`: between its points linearly, beyond its ends held; on B the
// reading modulo 360, and from the last point on to the first one turn on.
Q errorAt(const std::vector<TablePoint>& t, Q p, bool rotary)
{
    // Must come first, as the code below reads the first and the last point.
    if (t.empty())
        return Q(0);
    if (rotary) {
        // The floor brings negative readings into 0 to below 360 as well: -90 has floor -1 and
        // becomes 270.
        p = p - Q(static_cast<long long>((p / Q(360)).floor())) * Q(360);
        // The gap from the last point to the first is bridged by placing the first one turn later.
        // With 0:0 and 180:0,2 a reading of 270 lies halfway from 180:0,2 to 360:0 and gives 0,1.
        if (p >= t.back().position)
            return between(p, t.back(), {t.front().position + Q(360), t.front().error});
        // The same gap seen from below: the last point is placed one turn earlier, so a table that
        // does not start at 0 has no hole before its first point.
        if (p < t.front().position)
            return between(p, {t.back().position - Q(360), t.back().error}, t.front());
    } else {
        if (p <= t.front().position)
            return t.front().error;
        if (p >= t.back().position)
            return t.back().error;
    }
    // A reading exactly on an inner point is taken by the earlier pair; both neighbours give that
    // point's own error, so there is no jump.
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (p >= t[i].position && p <= t[i + 1].position)
            return between(p, t[i], t[i + 1]);
    return Q(0);
}

Setup::Setup()
{
    table[X] = points({{"-100", "-0,012"}, {"0", "0"}, {"50", "0,004"}, {"150", "0,011"}});
    table[Y] = points({{"-200", "0,02"}, {"0", "0"}, {"200", "-0,03"}});
    table[B] = points({{"0", "0"}, {"180", "0,2"}});
}

// Writes the setup as the one line that parse reads back, so the order of words and the separators
// must match there. Periods keep four places, shifts and table errors three, factors and table
// positions none; finer values would not survive the way back. An empty table is written as "-",
// so that each axis still has one word after its name.
std::string Setup::text() const
{
    const auto texts = [](const std::array<Q, 4>& values, int places) {
        std::string s;
        for (const Q& v : values)
            s += " " + fixedText(v, places).toStdString();
        return s;
    };
    std::string s = "Folder periods" + texts(period, 4) + " shifts" + texts(shift, 3) + " factors" + texts(factor, 0) + " tables";
    for (Axis a : {X, Y, Z, B}) {
        s += std::string(" ") + axisName(a) + " ";
        if (table[a].empty())
            s += "-";
        for (std::size_t i = 0; i < table[a].size(); ++i)
            s += (i > 0 ? "/" : "") + fixedText(table[a][i].position, 0).toStdString() + ":" + fixedText(table[a][i].error, 3).toStdString();
    }
    return s;
}

// Reads the words in the order text() writes them and gives none at the first name that does not
// fit or word that is absent. The chain of conditions consumes the stream as it goes, so its order
// is the order of the line.
std::optional<Setup> Setup::parse(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    Setup s;
    const auto values = [&](const char* name, std::array<Q, 4>& into) {
        if (!(in >> word) || word != name)
            return false;
        for (Q& v : into) {
            if (!(in >> word))
                return false;
            v = Q::decimal(word);
        }
        return true;
    };
    if (!(in >> word) || word != "Folder" || !values("periods", s.period) || !values("shifts", s.shift) || !values("factors", s.factor)
        || !(in >> word) || word != "tables")
        return std::nullopt;
    for (Axis a : {X, Y, Z, B}) {
        std::string points;
        if (!(in >> word >> points) || word != axisName(a))
            return std::nullopt;
        // The constructor has already filled some tables; without this the points read would be
        // appended to the default ones, and "-" would not give an empty table.
        s.table[a].clear();
        if (points == "-")
            continue;
        std::istringstream list(points);
        for (std::string point; std::getline(list, point, '/');) {
            const std::size_t colon = point.find(':');
            if (colon == std::string::npos)
                return std::nullopt;
            s.table[a].push_back({Q::decimal(point.substr(0, colon)), Q::decimal(point.substr(colon + 1))});
        }
    }
    return s;
}

// Uses the same places as text(), so the file matches what the line of a setup records.
QByteArray Setup::tableFile(Axis a) const
{
    QByteArray bytes = "Position;Fehler\r\n";
    for (const TablePoint& p : table[a])
        bytes += (fixedText(p.position, 0) + QLatin1Char(';') + fixedText(p.error, 3)).toUtf8() + "\r\n";
    return bytes;
}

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
    case Kind::Antasten: return QStringLiteral("Antasten");
    }
    return {};
}

const char* axisName(Axis a)
{
    static const char* const names[] = {"X", "Y", "Z", "B"};
    return names[a];
}

Q wrapDegrees(const Q& degrees)
{
    // The floor gives 0 to below 360. What lies above 359,999 is then moved one turn back, so
    // 359,9995 becomes -0,0005 and three places cannot show a full 360.
    Q d = degrees - Q(static_cast<long long>((degrees / Q(360)).floor())) * Q(360);
    if (d > Q::decimal("359,999"))
        d -= Q(360);
    return d;
}

Q shorterWayRound(const Q& degrees)
{
    // The remainder with the sign of the dividend, as a division that cuts toward zero leaves it.
    const Q turns = degrees / Q(360);
    const long long whole = static_cast<long long>(turns < Q(0) ? -((-turns).floor()) : turns.floor());
    Q d = degrees - Q(whole) * Q(360);
    // The remainder lies between -360 and 360, both excluded; this brings it above -180 and up to
    // 180. So 350 becomes -10, while 180 stays and -180 turns into 180.
    if (d > Q(180))
        d -= Q(360);
    else if (d <= Q(-180))
        d += Q(360);
    return d;
}

Model::Model(const Setup& folder) : setup_(std::make_shared<const Setup>(folder))
{
    // The readings use the model's own factors, which start as the folder's; the shared setup
    // itself is const.
    factor = setup_->factor;
    resetTables();
}

void Model::resetTables()
{
    // As the bench fills them at every start: tool t has diameter 2t and length 10t + 0,5;
    // zero point r lies at 7r + 0,25 on X, one more on Y, two more on Z.
    for (int t = 1; t <= 10; ++t)
        tools[static_cast<std::size_t>(t - 1)] = {Q(10 * t) + Q::ratio(1, 2), Q(2 * t), Q(0), Q(0)};
    for (int r = 1; r <= 10; ++r)
        for (Axis a : {X, Y, Z})
            zeroPoints[static_cast<std::size_t>(r - 1)][a] = Q(7 * r + a) + Q::ratio(1, 4);
}

// ---- readings ---------------------------------------------------------------------------

bool Model::tableInForce(Axis a) const
{
    // While the third input is rotary, Z has no scale, hence no table. Otherwise the table waits
    // for found(a), since its positions mean nothing before.
    if (setup().table[a].empty() || (a == Z && thirdRotary))
        return false;
    return found(a);
}

Q Model::scaleReading(Axis a) const
{
    if (a == Z && thirdRotary)
        return Q(0);
    const int c = channelOf(a);
    const Q p = Q(delivered[static_cast<std::size_t>(c)]) * setup().period[static_cast<std::size_t>(c)];
    // The direction is applied before any correction, so the error table is looked up at the
    // reading as it counts now.
    return reversed[a] ? -p : p;
}

Q Model::tableError(Axis a) const
{
    if (a == Z && thirdRotary)
        return Q(0);
    return errorAt(setup().table[a], scaleReading(a), a == B);
}

Q Model::fromScale(Axis a) const
{
    if (a == Z && thirdRotary)
        return Q(0);
    const Q p = scaleReading(a);
    // The factor is in millionths. Factor and table error both start from the uncorrected p, not
    // from each other's result: at X 100 with factor 50 the sum is 100,005, less the table's
    // 0,0075, which gives 99,9975.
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
    if (tool == 0 || mode[a] == Mode::Off)
        return Q(0);
    // The radius from the diameter and its fine correction; the length from its two.
    const ToolRow& row = tools[static_cast<std::size_t>(tool - 1)];
    // A row holds length, diameter, length correction and diameter correction. Tool 3 as filled by
    // resetTables gives 30,5 on Z and a radius of 3 on X and Y.
    const Q amount = a == Z ? row[0] + row[2] : (row[1] + row[3]) / Q(2);
    return mode[a] == Mode::Plus ? amount : -amount;
}

Q Model::zeroPointOf(Axis a) const
{
    if (zeroPoint == 0 || a == B)
        return Q(0);
    return zeroPoints[static_cast<std::size_t>(zeroPoint - 1)][a];
}

Q Model::spindle(Axis a) const
{
    return fromScale(a) + shiftInForce(a) - zeroPointOf(a) + offset[a];
}

Q Model::shown(Axis a) const
{
    // B takes neither zero point nor tool, and is wrapped only after shift and offset are added,
    // as the sum may leave the turn.
    if (a == B)
        return wrapDegrees(fromScale(B) + shiftInForce(B) + offset[B]);
    return spindle(a) + toolCompensation(a);
}

Q Model::centreRelative(Axis a) const
{
    if (!centre[a])
        return spindle(a);
    // The centre is kept without the count direction, so the sign is applied here. It then gets
    // the same factor and table correction as the live reading; shift, zero point and offset would
    // cancel in the difference and are left out.
    const Q p = reversed[a] ? -*centre[a] : *centre[a];
    const Q atCentre = p + p * factor[a] / kMillion - (tableInForce(a) ? errorAt(setup().table[a], p, false) : Q(0));
    return fromScale(a) - atCentre;
}

Q Model::inUnit(const Q& mm) const { return inches ? mm / kInch : mm; }

Shown Model::text(Axis a) const
{
    if (a == B)
        return shownText(shown(B), 3);
    return shownText(inUnit(shown(a)), decimals());
}

// ---- guides -----------------------------------------------------------------------------

const Model::Guide* Model::speaker() const
{
    const Guide* best = nullptr;
    // The guide taken up latest speaks. The circle is on duty while its window is open, the other
    // two only while running, and a takenUp of 0 keeps a guide out.
    for (const Guide* g : {&circle, &lochbild, &planGuide}) {
        const bool onDuty = g == &circle ? g->open : g->running;
        if (onDuty && g->takenUp > 0 && (best == nullptr || g->takenUp > best->takenUp))
            best = g;
    }
    return best;
}

Model::Guide* Model::speaker() { return const_cast<Guide*>(static_cast<const Model*>(this)->speaker()); }

bool Model::isActive(const Guide& g) const
{
    return active == (&g == &circle ? Window::Circle : &g == &lochbild ? Window::Lochbild : Window::Plan);
}

std::optional<Target> Model::currentTarget(const Guide& g) const
{
    // Holes count from 1, so 0 and numbers beyond the list mean no target.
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
    // Only the speaking guide whose window is active has a say in the colours, and Z has no target
    // in any guide.
    if (s == nullptr || !isActive(*s) || a == Z || s->ended)
        return std::nullopt;
    const bool isCircle = s == &circle;
    std::optional<Target> t = currentTarget(*s);
    if (!t) {
        if (!isCircle || a == B)
            return std::nullopt;
        t = Target{Q(0), Q(0), std::nullopt};  // the circle looks for its centre
    }
    // Taken the shorter way round, a reading of 359,99 lies -0,01 from a target of 0 and is within
    // tolerance, not a turn away.
    if (a == B)
        return t->b ? std::optional<Q>(shorterWayRound(shown(B) - *t->b)) : std::nullopt;
    const std::optional<Q>& target = a == X ? t->x : t->y;
    if (!target)
        return std::nullopt;
    return (isCircle ? centreRelative(a) : spindle(a)) - *target;
}

Colour Model::colour(Axis a) const
{
    if (!delivering)
        return Colour::Grey;
    const std::optional<Q> off = beyond(*this, a);
    // Exactly at the tolerance is still green; an axis without a target is red.
    return off && *off <= Q(0) ? Colour::Green : Colour::Red;
}

bool Model::colourBorderline(Axis a) const
{
    const std::optional<Q> off = beyond(*this, a);
    return delivering && off && near(*off, Q(0), Q(1));
}

std::optional<Q> Model::remaining(Axis a) const
{
    // Unlike offTarget, this does not ask which window is active, and a circle without a running
    // target gives none instead of the way to its centre.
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

Shown Model::feedNote(Axis a) const
{
    if (feedShown == Q(0) || a != feedAxis || !delivering)
        return {};
    const QString unit = inches ? QStringLiteral(" in/min") : QStringLiteral(" mm/min");
    Shown s = positionFields().feed;
    s.text += unit;
    // An empty alternative means there is none, so it must stay empty and not become a bare unit.
    if (!s.alternative.isEmpty())
        s.alternative += unit;
    return s;
}

PositionFields Model::positionFields() const
{
    PositionFields f;
    for (Axis a : {X, Y, Z, B}) {
        f.position[a] = text(a);
        f.remaining[a] = remainingText(a);
        f.error[a] = delivering ? errorCode[static_cast<std::size_t>(channelOf(a))] : 0;
        // An axis in error keeps its position text but carries no remaining distance.
        if (f.error[a] != 0)
            f.remaining[a].reset();
    }
    f.live = delivering;
    f.inches = inches;
    f.tool = tool;
    f.zeroPoint = zeroPoint;
    const auto feedText = [&](const Q& mmPerMinute) { return inches ? shownText(mmPerMinute / kInch, 1) : Shown{fixedText(mmPerMinute, 0), {}}; };
    if (!(feedShown == Q(0))) {
        f.feed = feedText(feedShown);
        // Where the feed may have been taken two ways, the second value's text is accepted too.
        if (!(feedOther == feedShown))
            f.feed.alternative = feedText(feedOther).text;
    }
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
        // After the end the targets are still there; the last one tells whether the run moved B,
        // and only then does B show the end.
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
    return QStringLiteral("%1 / %2").arg(lochbild.hole).arg(lochbild.targets.size());
}

}  // namespace sorvana::model
