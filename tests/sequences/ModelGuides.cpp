// The model's hole guides: the circle and Lochbild, their holes and the hole log.

#include "ModelRules.h"

namespace sorvana::model {

// Leads the operator hole by hole through a bolt circle or a Lochbild and logs what the axes read
// at each hole. Opening a guide activates its window, starting it fills the targets and sets the
// hole to 1, and each Weiter logs the current hole through logHole() and moves on. Ende closes the
// guide and returns to the main window. Both guides share the hole log and the clock that marks
// which was taken up last.
void Model::openCircle()
{
    circle.open = true;
    activate(Window::Circle);
}

void Model::startCircle(int holeCount, int diameter, int offsetDegrees)
{
    circle.targets.clear();
    const Q radius = Q::ratio(diameter, 2);
    // The sine and cosine below cover just 0, 90, 180 and 270 degrees, so hole count and offset
    // must put every hole on one of these. With 4 holes and offset 90, hole 1 lies at (r, 0) and
    // hole 2, at 180, at (0, -r).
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

// Needs a started guide: holes count from 1, the targets from 0. A target with a B value is judged
// as an angle, otherwise both x and y must be set.
void Model::logHole(const Guide& g, bool circleFrame)
{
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
        // The plain difference misleads near a full turn: 359.99 read against a target of 0
        // differs by 359.99, though the axis stands 0.01 away.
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
            // Judged in millimetres, not by h.deviation: with inches on, 0.0254 mm is logged as
            // 0.001.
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
    // Grey digits are no readings: the hole stays the current one.
    if (!delivering) {
        messages << QStringLiteral("Keine Messwerte: die Anzeige ist grau");
        return;
    }
    logHole(circle, true);
    // After the last hole the number stays where it is and running goes off, so a further Weiter
    // logs nothing.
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
    if (circle.running && circle.hole == static_cast<int>(circle.targets.size())) {
        if (delivering)
            logHole(circle, true);
        else
            messages << QStringLiteral("Keine Messwerte: die Anzeige ist grau");
    }
    // The centre's steps leave undo and redo too, or an undo could bring back a centre of the
    // closed circle.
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
    // An empty list starts nothing, so Weiter returns before it reads a target.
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
    // Grey digits are no readings: the hole stays the current one.
    if (!delivering) {
        messages << QStringLiteral("Keine Messwerte: die Anzeige ist grau");
        return;
    }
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
    // Logs the last hole if Weiter has not done so already; ending at hole 2 of 4 logs nothing.
    // Without readings the guide still closes, with a message instead of a log line.
    if (lochbild.running && lochbild.hole == static_cast<int>(lochbild.targets.size())) {
        if (delivering)
            logHole(lochbild, false);
        else
            messages << QStringLiteral("Keine Messwerte: die Anzeige ist grau");
    }
    lochbild.running = false;
    lochbild.ended = false;
    lochbild.targets.clear();
    lochbild.hole = 1;
    lochbild.open = false;
    activate(Window::Main);
}

}  // namespace sorvana::model
