// The model's cycle: what one reading of the unit does, the window the operator works in,
// and a new run of the program on the same folder.

#include "ModelRules.h"

namespace sorvana::model {

void Model::beginCommand()
{
    messages.clear();
    questions.clear();
}

void Model::tick(const std::function<bool(Axis, bool, bool)>& asked)
{
    if (delivering)
        takeReadings(asked);
    noteTablesAwaitingReference();
    millis += cycleMillis;
    noteMotion();
    if (probe.open)
        followUnit(*this);  // "Antasten" shows its lengths in the unit of the digits
    // Also without a delivering unit: a table comes into force with the marks it last
    // reported as soon as the axis is read from an input whose mark was found.
    noteTablesComingIntoForce();
}

void Model::takeReadings(const std::function<bool(Axis, bool, bool)>& asked)
{
    // The first reading of a run names the unit (the bench's reports product 0x2A01).
    if (!identified)
        status = QStringLiteral("Tarvenik DX-1 verbunden!");
    identified = true;
    const std::array<Mark, 4> before = deliveredMark;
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
            askedThisRun[a] = true;
            const std::optional<Q> restore = restoreOffset(a);
            if (!restore)
                continue;
            const bool differs = !(*restore == offset[a]);
            const bool borderline = near(*restore, offset[a], Q(1));
            if (!asked(a, differs, borderline && differs))
                continue;
            questions << QStringLiteral("Nullpunkt von %1 aus der letzten Sitzung übernehmen?").arg(nameOf(a));
            if (answerRestore) {
                const std::array<Q, 4> offsetsBefore = offset;
                offset[a] = *restore;
                commit(outcomeOf({a}, Kind::Uebernahme, offsetsBefore, centre));
            } else {
                referenced[a] = found(a);
                remember(a);
            }
        }
    }
}

void Model::enterBValue()
{
    if (!bEntryFocused)
        status = QStringLiteral(" Wert der in die Anzeige geschrieben werden soll eingeben ");
    bEntryFocused = true;
}

void Model::noteMotion()
{
    // The feed: the path speed of the scales of X, Y and Z (Z still while it is B's input)
    // over the changes of the last half second; none once the newest change is older than
    // 0,4 s; a window spanning less than 0,2 s keeps the feed shown; changes of no more than
    // a motion's threshold (three counts, at least 5 µm) are no motion. Shown in steps of
    // 1 mm/min below 100, 5 below 1000, 10 above.
    const std::array<Q, 3> now{scaleReading(X), scaleReading(Y), thirdRotary ? Q(0) : scaleReading(Z)};
    // Where the counts jump without a motion (nothing delivered, a direction reversed, the
    // third input switched) the motion starts afresh, the feed with it.
    if (!followMotion(*this)) {
        changes.clear();
        lastScales = now;
        feedShown = feedOther = Q(0);
        return;
    }
    if (!(now == lastScales))
        changes.emplace_back(millis, now);
    lastScales = now;
    while (!changes.empty() && changes.front().first < millis - 500)
        changes.pop_front();
    if (changes.empty() || millis - changes.back().first > 400) {
        feedShown = feedOther = Q(0);
        return;
    }
    const long long span = changes.back().first - changes.front().first;
    if (span < 200)
        return;
    // The sequences move one input at a time at a steady feed: the changes lie on a line.
    Q spread(0);
    int moving = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        const Q along = (changes.back().second[i] - changes.front().second[i]).abs();
        spread += along;
        if (along > motionThreshold(*this, static_cast<int>(i)))
            moving = static_cast<int>(i);
    }
    if (moving < 0) {
        feedShown = feedOther = Q(0);
        return;
    }
    const Q speed = spread * Q(60000) / Q(span);
    const Q step = speed < Q(100) ? Q(1) : speed < Q(1000) ? Q(5) : Q(10);
    const Shown quantised = shownText(speed / step, 0);
    // Shown before: it stays while the feed stays inside its band (a steady feed).
    if (feedShown == Q(0)) {
        feedAxis = moving;
        feedShown = Q::decimal(quantised.text.toStdString()) * step;
        feedOther = quantised.alternative.isEmpty() ? feedShown : Q::decimal(quantised.alternative.toStdString()) * step;
    }
}

void Model::noteTablesAwaitingReference()
{
    // Once a run, as soon as the unit delivers while a table cannot act yet: which tables
    // wait. When none waits any more, the status bar shows again what the notice covered,
    // unless something else was said since.
    QStringList waiting;
    for (Axis a : {X, Y, Z, B})
        if (!setup().table[a].empty() && !tableInForce(a) && !(a == Z && thirdRotary))
            waiting << QLatin1String(axisName(a));
    if (!tableNotice.isEmpty()) {
        if (waiting.isEmpty()) {
            if (status == tableNotice)
                status = beforeTableNotice;
            tableNotice.clear();
        }
        return;
    }
    if (tableNoticeGiven || !delivering || waiting.isEmpty())
        return;
    tableNoticeGiven = true;
    beforeTableNotice = status;
    tableNotice = waiting.join(QStringLiteral(", ")) + QStringLiteral(": Fehlerkompensation erst nach der Referenzmarke");
    status = tableNotice;
}

void Model::noteTablesComingIntoForce()
{
    // The first time an axis's table acts in a run, a datum set before it now reads
    // compensated: the status bar says so.
    for (Axis a : {X, Y, Z, B}) {
        if (!tableInForce(a) || tableActedThisRun[a])
            continue;
        tableActedThisRun[a] = true;
        if (!(offset[a] == Q(0)))
            status = QStringLiteral("%1: Die Fehlerkompensation wirkt ab jetzt, der gesetzte Nullpunkt zeigt nun kompensiert")
                         .arg(nameOf(a));
    }
}

void Model::referenceRun(int channel, bool withMark)
{
    const auto c = static_cast<std::size_t>(channel);
    mark[c] = Mark::Approach;
    runs[c] = 2;
    markThere[c] = withMark;
}

void Model::activate(Window w)
{
    if (w == active)
        return;
    for (Guide* g : {&circle, &lochbild, &planGuide})
        if (isActive(*g) && g->compensationChanged) {
            g->compensationChanged = false;
            messages << QStringLiteral("Radiuskorrektur wurde geändert !!!");
        }
    active = w;
    if (w == Window::Probing)
        followUnit(*this);
    if (w == Window::BWindow && bEntryFocused)
        status = QStringLiteral(" Wert der in die Anzeige geschrieben werden soll eingeben ");
    for (Guide* g : {&circle, &lochbild, &planGuide}) {
        if (!isActive(*g))
            continue;
        // While a guide leads, the digits show the spindle: the radius compensation goes off.
        if (mode[X] != Mode::Off || mode[Y] != Mode::Off) {
            mode[X] = Mode::Off;
            mode[Y] = Mode::Off;
            g->compensationChanged = true;
        }
        g->takenUp = ++clock;
    }
}

// ---- a new run --------------------------------------------------------------------------

std::optional<Q> Model::restoreOffset(Axis a) const
{
    const std::optional<Kept>& k = lastRun[a];
    if (!k || !k->referenced || !found(a))
        return std::nullopt;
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
    planGuide = {};
    const bool planHeader = plan.headerInLog;
    plan = {};
    plan.headerInLog = planHeader;
    active = Window::Main;
    bEntryFocused = false;
    answerRestore = takeOver;
    names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};  // a name is kept only by "Speichern"
    resetTables();
    newProbingRun(*this);
    changes.clear();
    lastScales = {};
    feedShown = feedOther = Q(0);
    status = QStringLiteral("Auswertelektronik nicht verbunden");
    tableNoticeGiven = false;
    tableNotice.clear();
    beforeTableNotice.clear();
    identified = false;
    runs = {};
    // A new program has read nothing yet: until the unit delivers, all is 0.
    deliveredMark = {};
    delivered = {};
}

}  // namespace sorvana::model
