/*
 * Drives the program's own windows through test steps and compares what they show, log and publish
 * with a model, truth, that is advanced alongside. The bench writes a program folder and starts a
 * Run on it; cycle() then feeds one sample of the Unit through the main window's timer handler and
 * ticks the model. check() compares labels, colours, dialogs and status text, then the hole log
 * and the broker's messages. Log and broker are read incrementally: holesInLog_, holeLogSize_,
 * holesArrived_ and expected_ mark what is already matched and have to move together with it.
 * beginStep() has to come before a step's actions, because its time is the lower limit for the
 * stamps of the holes logged in that step.
 */
#include "ProgramBench.h"

#include "ProbingBench.h"

#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "app/PlanWiring.h"
#include "compensation/ui/TKalibrieren.h"
#include "plans/ui/TArbeitsplan.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "support/Waiting.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <rapidcheck.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace sorvana::sequences {

using model::Colour;
using model::Q;
using model::Shown;

namespace {

// RC_FAIL throws out of the running rapidcheck case, so nothing after a failed expectation runs.
// The text is put together by the caller even when ok is true, so an expression in it has to be
// valid in both cases; this is why checkBroker() tests expected_.empty() inside its message.
void expect(bool ok, const std::string& what)
{
    if (!ok)
        RC_FAIL(what);
}

std::string str(const QString& s) { return s.toStdString(); }

// Names both accepted texts in a failure message: a text 12,35 with the alternative 12,34 reads
// "12,35" or "12,34".
std::string shownStr(const Shown& s)
{
    return '"' + str(s.text) + '"' + (s.alternative.isEmpty() ? std::string() : " or \"" + str(s.alternative) + '"');
}

QColor colourOf(Colour c)
{
    return c == Colour::Grey ? QColor(Qt::gray) : c == Colour::Green ? QColor(Qt::green) : QColor(Qt::red);
}

const char* colourName(const QColor& c)
{
    return c == QColor(Qt::gray) ? "grey" : c == QColor(Qt::green) ? "green" : c == QColor(Qt::red) ? "red" : "another colour";
}

// ---- what the broker delivered ----------------------------------------------------------

// The text of a JSON member's plain value ("12.340", "null", "true"), or none.
std::optional<QString> member(const QByteArray& json, const QString& name, int from = 0)
{
    // The value is cut out of the raw text, since a JSON parser would turn 12.340 into a number
    // and lose its last zero. The first match from the given position on wins, whatever its
    // nesting, so callers cut the text or pass a start to reach a nested member.
    const QByteArray key = '"' + name.toUtf8() + "\":";
    const qsizetype at = json.indexOf(key, from);
    if (at < 0)
        return std::nullopt;
    qsizetype begin = at + key.size();
    qsizetype end = begin;
    // A string keeps both its quotes in the result, so the text "null" and a bare null stay
    // different. Callers therefore compare strings with their quotes, such as "mm".
    if (end < json.size() && json[end] == '"') {
        end = json.indexOf('"', begin + 1);
        if (end < 0)
            return std::nullopt;
        ++end;
    } else {
        // A bare value ends at the next comma or brace. An opening brace ends it at once, so a
        // member that holds an object yields an empty text, not none.
        while (end < json.size() && json[end] != ',' && json[end] != '}' && json[end] != '{')
            ++end;
    }
    return QString::fromUtf8(json.mid(begin, end - begin));
}

// A shown figure against a JSON number with exactly its digits.
bool sameFigure(const Shown& want, const std::optional<QString>& got)
{
    if (!got)
        return false;
    // The program shows a decimal comma where JSON has a point: 12.340 becomes 12,340 before the
    // comparison, with its number of digits unchanged.
    QString text = *got;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return want.matches(text);
}

}  // namespace

// A "position" message, its members as texts.
struct PositionMessage {
    // Index 0 to 3 is X, Y, Z, B, the order of the keys in parsePosition(). No value means that
    // the member is absent; a JSON null arrives as the text null.
    std::array<std::optional<QString>, 4> position;
    std::array<std::optional<QString>, 4> remaining;
    // Set by the presence of the "restweg" object itself, so an empty object differs from a
    // missing one when matches() compares it with the model's distances.
    bool hasRemaining = false;
    std::optional<QString> live, unit, tool, zeroPoint, feed, machine;
    std::optional<qint64> time;  // "zeit", ms since the epoch; none when it is not a time of this place
    std::array<int, 4> error{};   // "fehler": the device error of an axis (0: none)
    QStringList members;          // the names of all members, sorted
};

namespace {

// "zeit": an ISO 8601 time with milliseconds and the local offset from UTC.
std::optional<qint64> timeStamp(const std::optional<QString>& member)
{
    if (!member || member->size() < 2)
        return std::nullopt;
    // Takes off the quotes that member() leaves on a string; the size test above makes sure there
    // are two characters to remove.
    const QString text = member->mid(1, member->size() - 2);
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Qt's ISO format also accepts a time without a fraction, so the point is tested separately.
    // The offset has to be the one this computer has at that instant: two hours ahead of UTC,
    // 12:00:00.000+02:00 passes, while 10:00:00.000Z, the same instant, does not.
    if (!t.isValid() || !text.contains(QLatin1Char('.')) || t.offsetFromUtc() != QDateTime::fromMSecsSinceEpoch(t.toMSecsSinceEpoch()).offsetFromUtc())
        return std::nullopt;
    return t.toMSecsSinceEpoch();
}

QStringList memberNames(const QByteArray& json)
{
    // Text that is not a JSON object gives an empty list here, which cannot equal what
    // positionMembers() returns, so a malformed message fails to match.
    QStringList names = QJsonDocument::fromJson(json).object().keys();
    names.sort();
    return names;
}

PositionMessage parsePosition(const QByteArray& json)
{
    static const char* const keys[] = {"X", "Y", "Z", "B"};
    PositionMessage p;
    // The distances use the same axis names as the positions, so the text is split where they
    // start. In {"X":1.000,"restweg":{"X":0.500}} the head yields 1.000 and the rest 0.500. This
    // relies on the positions standing before "restweg" in the message.
    const int restweg = json.indexOf("\"restweg\":");
    const QByteArray head = restweg < 0 ? json : json.left(restweg);
    for (int a = 0; a < 4; ++a) {
        p.position[a] = member(head, QLatin1String(keys[a]));
        if (restweg >= 0)
            p.remaining[a] = member(json.mid(restweg), QLatin1String(keys[a]));
    }
    p.hasRemaining = restweg >= 0;
    p.live = member(json, QStringLiteral("live"));
    p.unit = member(json, QStringLiteral("einheit"));
    p.tool = member(json, QStringLiteral("werkzeug"));
    p.zeroPoint = member(json, QStringLiteral("nullpunkt"));
    p.feed = member(json, QStringLiteral("vorschub"));
    p.machine = member(json, QStringLiteral("maschine"));
    p.time = timeStamp(member(json, QStringLiteral("zeit")));
    p.members = memberNames(json);
    // The error codes are whole numbers whose spelling does not matter, so they go through the
    // JSON parser. A missing object or axis ends as 0, which means no error.
    const QJsonObject errors = QJsonDocument::fromJson(json).object().value(QStringLiteral("fehler")).toObject();
    for (int a = 0; a < 4; ++a)
        p.error[a] = errors.value(QLatin1String(keys[a])).toInt();
    return p;
}

// The members every "position" has; "restweg" only while a distance is shown, "fehler" only
// while an axis shows a device error (the bench's unit reports none).
QStringList positionMembers(bool withRemaining, bool withErrors = false)
{
    QStringList names{QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("einheit"),
                      QStringLiteral("live"), QStringLiteral("maschine"), QStringLiteral("nullpunkt"), QStringLiteral("vorschub"),
                      QStringLiteral("werkzeug"), QStringLiteral("zeit")};
    if (withRemaining)
        names << QStringLiteral("restweg");
    if (withErrors)
        names << QStringLiteral("fehler");
    // The two optional names are appended at the end, so the list is sorted afterwards;
    // memberNames() sorts as well, and the lists can be compared directly.
    names.sort();
    return names;
}

// A message against a cycle's reading; `timed`: also sent as shown in that cycle.
bool matches(const ExpectedPosition& e, const QString& machine, const PositionMessage& p, bool timed = true)
{
    const model::PositionFields& f = e.fields;
    // The machine is compared with quotes because member() keeps them. Even when timed is false a
    // valid time has to be there; just its place within the cycle is then left open.
    if (p.machine != QLatin1Char('"') + machine + QLatin1Char('"') || !p.time || (timed && (*p.time < e.from || *p.time > e.to))
        || !sameFigure(f.feed, p.feed))
        return false;
    bool anyRemaining = false;
    bool anyError = false;
    for (int a = 0; a < 4; ++a) {
        // An axis in error has no value, only its code.
        if (p.error[a] != f.error[a])
            return false;
        anyError = anyError || f.error[a] != 0;
        // An axis with an error code has to carry null, and an axis without one has to show the
        // model's figure digit for digit.
        if (f.error[a] != 0 ? p.position[a] != QStringLiteral("null") : !sameFigure(f.position[a], p.position[a]))
            return false;
        // Checked in both directions: a distance the model shows must be sent, and a distance the
        // model does not show must be absent.
        if (f.remaining[a]) {
            anyRemaining = true;
            if (!sameFigure(*f.remaining[a], p.remaining[a]))
                return false;
        } else if (p.remaining[a]) {
            return false;
        }
    }
    // The member lists have to be equal, so a surplus member fails just as a missing one does. A
    // member added to the program's message has to be added to positionMembers() too.
    return anyRemaining == p.hasRemaining && p.members == positionMembers(anyRemaining, anyError) && p.live == (f.live ? QStringLiteral("true") : QStringLiteral("false"))
           && p.unit == (f.inches ? QStringLiteral("\"inch\"") : QStringLiteral("\"mm\""))
           && p.tool == QString::number(f.tool) && p.zeroPoint == QString::number(f.zeroPoint);
}

// Hole messages are compared as numbers, not digit by digit. The tolerance is relative above 1 and
// absolute below: a wanted 250 allows 2.5e-7, a wanted 0 allows 1e-9. A null or a quoted text does
// not convert and counts as no match.
bool nearNumber(const std::optional<QString>& got, const Q& want)
{
    if (!got)
        return false;
    bool ok = false;
    const double v = got->toDouble(&ok);
    return ok && std::fabs(v - want.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(want.toDouble()));
}

// Compares one hole message with the model's hole: stamp within the step, machine, pattern and
// number first, then the three groups of figures, then plan counts, unit and verdict.
bool matches(const model::HoleLine& h, const std::pair<qint64, qint64>& when, const QString& machine, const QByteArray& json)
{
    const std::optional<qint64> time = timeStamp(member(json, QStringLiteral("zeit")));
    if (!time || *time < when.first || *time > when.second
        || member(json, QStringLiteral("maschine")) != QLatin1Char('"') + machine + QLatin1Char('"'))
        return false;
    if (member(json, QStringLiteral("muster")) != QLatin1Char('"') + h.pattern + QLatin1Char('"')
        || member(json, QStringLiteral("bohrung")) != QString::number(h.number))
        return false;
    const QString text = QString::fromUtf8(json);
    const char* groups[] = {"soll", "ist", "abweichung"};
    const std::array<Q, 3>* values[] = {&h.target, &h.actual, &h.deviation};
    for (int g = 0; g < 3; ++g) {
        // The three groups use the same axis names, so the start of the group is found first and
        // the search for an axis begins there.
        const int at = text.indexOf(QStringLiteral("\"%1\":{").arg(QLatin1String(groups[g])));
        if (at < 0)
            return false;
        if (h.given) {
            // Cutting the text at the group's closing brace keeps the search inside it. Without
            // the cut, a Y missing from "soll" would be found in "ist", and an axis the plan does
            // not give would seem to be there.
            const int end = text.indexOf(QLatin1Char('}'), at);
            const char* names[] = {"X", "Y", "B"};
            for (int a = 0; a < 3; ++a) {
                const std::optional<QString> got = member(json.left(end), QLatin1String(names[a]), at);
                // An axis the plan gives needs its number; for an axis it does not give, even a
                // null is a mismatch, because the member must be absent.
                if ((*h.given)[a] ? !nearNumber(got, (*values[g])[a]) : got.has_value())
                    return false;
            }
        } else if (h.division) {
            // For a division the model keeps the angle in element 0, although the message names it
            // B. For a plan's position B is in element 2.
            if (!nearNumber(member(json, QStringLiteral("B"), at), (*values[g])[0]))
                return false;
        } else if (!nearNumber(member(json, QStringLiteral("X"), at), (*values[g])[0])
                   || !nearNumber(member(json, QStringLiteral("Y"), at), (*values[g])[1])) {
            return false;
        }
    }
    // Degrees apply when B is the sole axis concerned. A plan's position with X and B is sent in
    // mm or inches, even though it also contains an angle.
    const bool degrees = h.division || (h.given && !(*h.given)[0] && !(*h.given)[1]);
    const QString unit = degrees ? QStringLiteral("\"deg\"") : h.inches ? QStringLiteral("\"inch\"") : QStringLiteral("\"mm\"");
    if (h.inPlan
        && (member(json, QStringLiteral("teil")) != QString::number(h.part) || member(json, QStringLiteral("teile")) != QString::number(h.parts)
            || member(json, QStringLiteral("schritt")) != QString::number(h.step)
            || member(json, QStringLiteral("schritte")) != QString::number(h.steps)))
        return false;
    // Where the model marks the verdict as borderline, rounding may tip it either way, so
    // "inToleranz" is not compared.
    return member(json, QStringLiteral("einheit")) == unit
           && (h.toleranceBorderline
               || member(json, QStringLiteral("inToleranz")) == (h.inTolerance ? QStringLiteral("true") : QStringLiteral("false")));
}

// A hole log's line against the model: date and time within the step that logged it (to
// the second), pattern, hole, figures, verdict, unit.
std::optional<std::string> holeLineDifference(const model::HoleLine& h, const std::pair<qint64, qint64>& when, const QString& line)
{
    const QStringList cells = line.split(QLatin1Char(';'));
    // Cells 0 and 1 are date and time, 2 the pattern, 3 the hole, 4 to 9 X and Y of target, actual
    // and deviation, 10 to 12 the three figures of B, 13 the verdict and 14 the unit. A plan's
    // line adds an empty cell 15 and four counts. The number of cells is tested first because the
    // code below indexes them directly.
    if (cells.size() != (h.inPlan ? 20 : 15))
        return "the hole log's line has " + std::to_string(cells.size()) + " cells: " + str(line);
    const QDateTime logged = QDateTime::fromString(cells[0] + QLatin1Char(' ') + cells[1], QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // The log's stamp has whole seconds, so the start is rounded down: a step begun at 5700 ms
    // accepts a stamp of 5000 ms. The end needs no rounding, since cutting off the milliseconds
    // can only make a stamp earlier.
    if (!logged.isValid() || logged.toMSecsSinceEpoch() < when.first / 1000 * 1000 || logged.toMSecsSinceEpoch() > when.second)
        return "the hole log's line is stamped " + str(cells[0]) + " " + str(cells[1]) + ", the step ran from "
               + str(QDateTime::fromMSecsSinceEpoch(when.first).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"))) + " to "
               + str(QDateTime::fromMSecsSinceEpoch(when.second).toString(QStringLiteral("HH:mm:ss.zzz"))) + ": " + str(line);
    // Cell index and wanted text are collected first, so the three kinds of hole share one
    // comparison loop and one failure message.
    std::vector<std::pair<int, Shown>> figures;
    if (h.given) {
        // A plan's position: the axes it gives, the others empty; B's figures in [2].
        const int d = h.inches ? 4 : 3;
        // The cell is 4 + 2 * g + a: the actual Y has g = 1 and a = 1 and stands in cell 7. B goes
        // to 10 + g, so its deviation is in cell 12. X and Y have four places in inches and three
        // in mm; B has three in both.
        const std::array<Q, 3>* groups[] = {&h.target, &h.actual, &h.deviation};
        for (int g = 0; g < 3; ++g) {
            for (int a = 0; a < 2; ++a)
                figures.emplace_back(4 + 2 * g + a, (*h.given)[a] ? model::shownText((*groups[g])[a], d) : Shown{});
            figures.emplace_back(10 + g, (*h.given)[2] ? model::shownText((*groups[g])[2], 3) : Shown{});
        }
    } else if (h.division) {
        // The angle of a division is in element 0 of its three arrays, but belongs in B's cells 10
        // to 12. The X and Y cells 4 to 9 must then be empty.
        for (int i = 0; i < 3; ++i)
            figures.emplace_back(10 + i, model::shownText((i == 0 ? h.target : i == 1 ? h.actual : h.deviation)[0], 3));
        for (int i = 4; i < 10; ++i)
            figures.emplace_back(i, Shown{QString(), {}});
    } else {
        const int d = h.inches ? 4 : 3;
        const std::array<Q, 3>* groups[] = {&h.target, &h.actual, &h.deviation};
        for (int g = 0; g < 3; ++g)
            for (int a = 0; a < 2; ++a)
                figures.emplace_back(4 + 2 * g + a, model::shownText((*groups[g])[a], d));
        // A hole with X and Y alone leaves the cells of B empty, and they are checked for that.
        for (int i = 10; i < 13; ++i)
            figures.emplace_back(i, Shown{QString(), {}});
    }
    for (const auto& [cell, want] : figures)
        if (!want.matches(cells[cell]))
            return "hole log cell " + std::to_string(cell) + " is \"" + str(cells[cell]) + "\", the model says " + shownStr(want)
                   + " in: " + str(line);
    const bool degrees = h.division || (h.given && !(*h.given)[0] && !(*h.given)[1]);
    const QString unit = degrees ? QStringLiteral("Grad") : h.inches ? QStringLiteral("Zoll") : QStringLiteral("mm");
    if (h.inPlan) {
        const QStringList plan{QString(), QString::number(h.part), QString::number(h.parts), QString::number(h.step), QString::number(h.steps)};
        // Compares the whole rest of the line at once, including the empty cell 15 that stands
        // before part, parts, step and steps.
        if (cells.mid(15) != plan)
            return "the hole log's plan cells are " + str(cells.mid(15).join(QLatin1Char(';'))) + ", the model says part "
                   + std::to_string(h.part) + " of " + std::to_string(h.parts) + ", step " + std::to_string(h.step) + " of "
                   + std::to_string(h.steps) + ": " + str(line);
    }
    if (cells[2] != h.pattern || cells[3] != QString::number(h.number) || cells[14] != unit)
        return "hole log line " + str(line) + " is not hole " + std::to_string(h.number) + " of " + str(h.pattern) + " in " + str(unit);
    if (!h.toleranceBorderline && cells[13] != (h.inTolerance ? QStringLiteral("ja") : QStringLiteral("nein")))
        return "hole log verdict \"" + str(cells[13]) + "\" in: " + str(line);
    return std::nullopt;
}

// Gives each bench in this process its own machine name and so its own topic. The broker is
// shared, and with equal names one bench's subscriber would receive another's messages.
std::atomic<int> benches{0};

}  // namespace

// ---- the unit ---------------------------------------------------------------------------------

void Unit::install(DeviceSample& s)
{
    // Writes the same status and product id as a delivering sensorwert(), but no channel values,
    // so the device is known before the first reading.
    s.status = 1;
    s.productId = 0x2A01;
}

void Unit::sensorwert(DeviceSample& s)
{
    // While the unit does not deliver, the channel fields of the sample stay as they were, and a
    // reference run in progress does not count down.
    if (!delivering) {
        s.status = 0;
        return;
    }
    for (std::size_t c = 0; c < 4; ++c) {
        // referenceRun() sets the counter to 2. The first sample lowers it to 1 and still reports
        // state 2; the second lowers it to 0 and reports 16 in that same sample. Without a mark
        // the state stays at 2.
        if (runs[c] > 0 && --runs[c] == 0 && markThere[c])
            reference[c] = 16;
        s.channelValue[c] = static_cast<double>(counts[c]);
        s.channelReferenceState[c] = reference[c];
        s.channelErrorCode[c] = errorCode[c];
    }
    s.status = 1;
    s.version = 105;
    s.productId = 0x2A01;
}

void Unit::referenceRun(int axisNumber)
{
    // Axis numbers start at 1, channels at 0. An axis number of 0 would wrap round to a huge
    // index.
    const auto c = static_cast<std::size_t>(axisNumber - 1);
    reference[c] = 2;
    runs[c] = 2;
    // Whether the mark is found is settled when the run starts; changing nextRunFindsItsMark later
    // affects just the runs that follow.
    markThere[c] = nextRunFindsItsMark;
}

test::MqttBroker& sharedBroker()
{
    // The broker is started at the first call and lives until the process ends. The result of the
    // start is kept as well, so after a failed start later calls throw too instead of trying
    // again.
    static test::MqttBroker broker;
    static const bool started = broker.start();
    if (!started)
        throw std::runtime_error("the test broker (mosquitto) did not start; scripts/bootstrap installs it");
    return broker;
}

// ---- one run ----------------------------------------------------------------------------------

Run::Run(const QString& folder, Unit& unit, bool takeOver)
    : windows(core, ProgramServices{dialogs, measure, stacking, folder}), w(*windows.main)
{
    // The prepared answers are in place before StartClick() and the first cycle, so a dialog
    // opened by either of them finds them.
    dialogs.takeOver = takeOver;
    dialogs.planPath = QDir(folder).filePath(QStringLiteral("Teil.plan"));
    w.Timer1->stop();
    w.StartClick();  // the settings file: scales, shifts, factors, tables, broker
    // Tool 3 gets the diameter 6 and the length 30,5. The values differ from tool to tool, so a
    // wrong tool leads to a wrong figure. The model has to calculate with the same values, or
    // check() fails.
    for (int t = 1; t <= kToolCount; ++t) {
        windows.toolTable.setText(t, ToolField::Diameter, QString::number(2 * t));
        windows.toolTable.setText(t, ToolField::Length, QStringLiteral("%1,5").arg(10 * t));
    }
    for (int r = 1; r <= 10; ++r)
        for (AxisId a : kLinearAxes)
            windows.zeroPointTable.setCoordinate(r, a, QStringLiteral("%1,25").arg(7 * r + channelOf(a)));
    w.Tooltabelle();  // the tools' numbers from their texts, as a table opened from its file has them
    w.setSensorLibrary(&unit);
    core.state.libraryActive = true;
    unit.install(core.sample);
    core.state.cycleCount = 1;  // a USB unit answers: no port search
    windows.journal.open(folder);
    // Feeds are measured on the unit's own clock, which cycle() advances, so they do not depend on
    // how fast the test runs. The clock and the sensor library both refer to the unit, which
    // therefore has to outlive this Run.
    windows.motion->setClock([&unit] { return unit.millis; });
    windows.dataOutput->start();
    windows.showMain();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w, test::kHangLimitMs);
    // From here on the cycle timer is silent and cycles run when Bench::cycle() calls the handler,
    // which keeps program and model in step.
    w.Schleife->stop();
}

// The body runs before the members are destroyed, so the main window has let go of the unit by the
// time the windows are taken down.
Run::~Run() { w.setSensorLibrary(nullptr); }

// ---- the bench ------------------------------------------------------------------------------

namespace {

// The program folder of a run: in memory where the system offers it, so the journal's and
// the hole log's flushes to disk do not set the pace of thousands of steps.
QString folderTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    const QFileInfo info(memory);
    // Falls back to the system's temporary folder where the memory folder is missing or not
    // writable. The XXXXXX at the end of the template is the part replaced to make the name
    // unique.
    const QString root = info.isDir() && info.isWritable() ? memory : QDir::tempPath();
    return root + QStringLiteral("/sorvana-folge-XXXXXX");
}

}  // namespace

// The order counts: the folder is written first because the start of the program reads it. The
// closing cycle() and check() leave the bench with a verified state and one expected reading,
// which settleDataOutput() relies on.
Bench::Bench(const model::Setup& folder)
    : truth(folder), folder_(folderTemplate()), machine_(QStringLiteral("folge%1").arg(++benches))
{
    writeFolder();
    // Subscribed, and confirmed, before the program starts, so that the messages of the first
    // cycle are not missed.
    subscriber_ = std::make_unique<test::MqttSubscriber>(sharedBroker().port(), "sorvana/" + machine_.toUtf8() + "/#");
    if (!subscriber_->waitSubscribed())
        throw std::runtime_error("the test subscriber did not subscribe");
    startRun(true);
    cycle();
    check();
}

// The Run refers to the unit and works in the folder, so it is ended here explicitly, while the
// bench's other members still exist.
Bench::~Bench() { run.reset(); }

void Bench::writeFolder()
{
    const model::Setup& setup = truth.setup();
    QString settings = QStringLiteral("[Schnittstelle]\nCOM=0\n[B-Achse]\nB-Achse=true\n[Anzeige]\nAnzeige=3\nVorschub=true\n[Achsenname]\n1.=X\n2.=Y\n3.=Z\n");
    // Writes one section with a line per axis, its value with the given number of places. The
    // section and the key may differ: the factors stand under [Fehlerkompensation] as "Linear X="
    // and so on.
    const auto section = [&](const char* name, const char* key, const std::array<Q, 4>& values, int places) {
        settings += QStringLiteral("[%1]\n").arg(QString::fromUtf8(name));
        for (Axis a : model::kAxes)
            settings += QStringLiteral("%1 %2=%3\n").arg(QString::fromUtf8(key), QLatin1String(model::axisName(a)), model::fixedText(values[a], places));
    };
    section("Referenzpunktverschiebung", "Referenzpunktverschiebung", setup.shift, 3);
    section("Periodenlänge", "Periodenlänge", setup.period, 4);
    settings += QStringLiteral("[Nachkommastelle]\nNachkommastelle X=3\nNachkommastelle Y=3\nNachkommastelle Z=3\nNachkommastelle B=3\n"
                               "[Achse]\nDritte Achse auf Drehachse=false\n");
    section("Fehlerkompensation", "Linear", setup.factor, 0);
    settings += QStringLiteral("[Datenausgabe]\nBroker=%1\nMaschine=%2\n").arg(sharedBroker().address(), machine_);
    // The text is put together with plain line feeds and changed to CR LF once, just before it is
    // encoded.
    std::vector<std::pair<QString, QByteArray>> files{{QStringLiteral("Sorvana_Fräsen.ini"), settings.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8()}};
    for (Axis a : model::kAxes)
        if (!setup.table[a].empty())
            files.emplace_back(QStringLiteral("Kompensation_%1.csv").arg(QLatin1String(model::axisName(a))), setup.tableFile(a));
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(folder_.path()).filePath(name));
        // A short write counts as failure too. The file object ends with each pass of the loop,
        // which closes the file and flushes it before the program is started.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the program folder");
    }
}

void Bench::startRun(bool takeOver)
{
    // restart() resets run beforehand, because this assignment builds the new Run first and
    // destroys an old one afterwards; two programs would then share the folder and the unit for a
    // moment.
    run = std::make_unique<Run>(folder_.path(), unit, takeOver);
    // The labels belong to the window of this Run, so the pointers are looked up again at each
    // start.
    for (Axis a : {model::X, model::Y, model::Z})
        feedNotes_[a] = find<QLabel>(&run->w, (std::string("Vorschub") + model::axisName(a)).c_str());
    // A new Run brings new dialogs with empty lists, so these two positions go back to 0. The
    // positions in the hole log and in the broker's messages stay, since the file and the
    // subscriber outlive the Run.
    errorsSeen_ = 0;
    questionsSeen_ = 0;
}

void Bench::cycle(int n)
{
    for (int i = 0; i < n; ++i) {
        // Remembers where this cycle's questions begin, so that the model is told just about those
        // and not about earlier ones.
        const int questionsBefore = static_cast<int>(run->dialogs.questions.size());
        const qint64 from = QDateTime::currentMSecsSinceEpoch();
        // A second per cycle: a jump of the scales between two cycles is no feed.
        unit.millis += truth.cycleMillis;
        run->w.SchleifeTimer();
        // The handler may have started the cycle timer again; left running, it would add cycles
        // that the model does not know of.
        quiet();
        const QStringList asked = run->dialogs.questions.mid(questionsBefore);
        // The model decides for itself whether an axis asks to take over its zero point. Where the
        // decision is too close to call, the program's behaviour settles it: if the question for
        // that axis was asked in this cycle, the model follows.
        truth.tick([&](Axis a, bool says, bool closeCall) {
            if (!closeCall)
                return says;
            return asked.contains(QStringLiteral("Nullpunkt von %1 aus der letzten Sitzung übernehmen?").arg(QLatin1String(model::axisName(a))));
        });
        // Recorded after the tick, so the fields are those of this cycle. The two times enclose
        // the handler's run, and the time in a position message has to lie between them.
        recordExpected(from, QDateTime::currentMSecsSinceEpoch());
    }
}

void Bench::beginStep() { stepStarted_ = QDateTime::currentMSecsSinceEpoch(); }

void Bench::recordExpected(qint64 from, qint64 to)
{
    expected_.push_back({truth.positionFields(), from, to});
}

void Bench::activate(model::Window w)
{
    QWidget* window = nullptr;
    // The chosen window has to exist already, since show() uses the pointer at once.
    switch (w) {
    case model::Window::Main: window = &run->w; break;
    case model::Window::BWindow: window = run->windows.bAxis.get(); break;
    case model::Window::Circle: window = run->windows.boltCircle.get(); break;
    case model::Window::Lochbild: window = run->windows.holePatterns.get(); break;
    case model::Window::Settings: window = run->windows.axisSettings.get(); break;
    case model::Window::Calibration: window = run->windows.calibration.get(); break;
    case model::Window::Plan: window = &run->windows.plans->window(); break;
    case model::Window::Probing: window = &run->windows.probing->window(); break;
    }
    show(window);
    // The model follows after show() has succeeded; if the window does not become active, expect()
    // ends the case before this.
    truth.activate(w);
}

void Bench::show(QWidget* window)
{
    window->activateWindow();
    QApplication::processEvents();
    // The wait is needed only where the window system has not yet moved the focus while the
    // pending events were handled.
    if (QGuiApplication::focusWindow() != window->windowHandle())
        expect(QTest::qWaitForWindowActive(window, test::kHangLimitMs), "the window " + str(window->objectName()) + " did not become active");
    quiet();
}

QString controlKey(const QObject* control)
{
    // A menu item belongs to the window whose menu holds it; anything else to its window.
    const QObject* window = control;
    // Climbs the parents to the nearest real window. A QMenu is a top-level window itself and is
    // passed over, so an action in the main window's menu is listed under the main window. Without
    // such a parent, the control's own name is used on both sides of the slash.
    for (const QObject* o = control->parent(); o != nullptr; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w != nullptr && w->isWindow() && qobject_cast<const QMenu*>(w) == nullptr) {
            window = o;
            break;
        }
    }
    return window->objectName() + QLatin1Char('/') + control->objectName();
}

// One set for the whole process, shared by its benches and returned by reference so that callers
// can add to it.
std::set<QString>& Bench::everDriven()
{
    static std::set<QString> driven;
    return driven;
}

// On a check box or radio button the click lands 8 pixels from the left edge, or in the middle if
// it is narrower than 16: a width of 200 gives 8, a width of 10 gives 5. The key is noted before
// the click, which may close the window the button belongs to.
void Bench::click(QWidget* button)
{
    drivenThisStep.insert(controlKey(button));
    // A check box or a radio button takes a click on its mark or its text, as the operator
    // clicks it; its middle may lie beyond its text.
    if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr)
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
    quiet();
}

// Needed after whatever handles events or runs the program's handlers, since these may start the
// cycle timer again. Cycles are then left to cycle().
void Bench::quiet()
{
    run->w.Schleife->stop();
}

void Bench::type(QWidget* entry, const QString& text)
{
    drivenThisStep.insert(controlKey(entry));
    // The entry has to be a line edit or an editable combo box; a combo box is typed into through
    // its inner line edit.
    QLineEdit* line = qobject_cast<QLineEdit*>(entry);
    if (auto* combo = qobject_cast<QComboBox*>(entry))
        line = combo->lineEdit();
    line->setFocus();
    // With the old text selected, the first key replaces it. An empty text types no key, so the
    // old text then stays as it was.
    line->selectAll();
    QTest::keyClicks(line, text);
}

void Bench::trigger(const char* action)
{
    // The name has to exist in the main window, because the pointer found is used at once to note
    // the control.
    trigger(run->w.findChild<QAction*>(QString::fromLatin1(action)));
}

void Bench::trigger(QAction* action)
{
    drivenThisStep.insert(controlKey(action));
    action->trigger();
}

// Throws for an unknown name instead of returning null, which is why callers use the result
// without testing it.
template <class T>
T* Bench::find(QWidget* window, const char* name) const
{
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (c == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return c;
}
// The template's body is in this source file, so the types used elsewhere are instantiated here.
// Another control type needs a line of its own, or linking fails.
template QWidget* Bench::find<QWidget>(QWidget*, const char*) const;
template QLabel* Bench::find<QLabel>(QWidget*, const char*) const;
template QLineEdit* Bench::find<QLineEdit>(QWidget*, const char*) const;
template QPushButton* Bench::find<QPushButton>(QWidget*, const char*) const;
template QRadioButton* Bench::find<QRadioButton>(QWidget*, const char*) const;
template QCheckBox* Bench::find<QCheckBox>(QWidget*, const char*) const;
template QComboBox* Bench::find<QComboBox>(QWidget*, const char*) const;
template QTableWidget* Bench::find<QTableWidget>(QWidget*, const char*) const;

std::size_t Bench::stepsRecorded() const { return run->windows.journal.stepsRecorded(); }

// stepsBefore is stepsRecorded() taken before the action. The model must expect one journal step
// for a change and none otherwise; two recorded steps for one change fail.
void Bench::commit(const Model::Outcome& outcome, std::size_t stepsBefore)
{
    const std::size_t recorded = stepsRecorded() - stepsBefore;
    // When the model cannot tell whether a change counts, it does not judge the program but takes
    // over what the journal shows.
    if (outcome.closeCall) {
        truth.commit(outcome, recorded > 0);
        return;
    }
    expect(recorded == (outcome.step.empty() ? 0U : 1U),
           "the journal recorded " + std::to_string(recorded) + " steps for a change the model "
               + (outcome.step.empty() ? "sees as none" : "records as one step"));
    truth.commit(outcome);
}

void Bench::restart(bool takeOver)
{
    // Every hole line reaches the broker before the program ends (or is kept and sent at the
    // next start); the newest position is not waited for, the old run's last readings may
    // still arrive in order.
    settleDataOutput(false);
    run.reset();
    const std::array<double, 4> marks = unit.reference;
    // The counts stay, as the scales have not moved, but marks and reference runs are cleared.
    // Without clearing the runs, one still counting down could report its mark during the first
    // cycle.
    unit.reference = {};
    unit.runs = {};
    startRun(takeOver);
    truth.restart(takeOver);
    // The operator sets the unit, tool, zero point and compensation groups as they were.
    if (truth.inches)
        trigger("Zoll1");
    run->w.setToolNumberText(QString::number(truth.tool));
    run->w.setZeroPointSelectionText(QString::number(truth.zeroPoint));
    for (int a = 0; a < 3; ++a)
        click(run->w.block(kLinearAxes[static_cast<std::size_t>(a)]).compensationItems[static_cast<std::size_t>(truth.mode[static_cast<std::size_t>(a)])]);
    // The unit reports its marks again after its first reading.
    const std::array<model::Mark, 4> modelMarks = truth.mark;
    // Program and model both go through the first cycle without marks and get them back together.
    // If just one side had them, the readings would differ after the restart.
    truth.mark = {};
    cycle();
    unit.reference = marks;
    truth.mark = modelMarks;
    cycle(3);
}

// ---- seeing -----------------------------------------------------------------------------------

void Bench::check()
{
    ++steps;
    const Model& m = truth;
    // Counts a step once, however many axes are green in it.
    if (std::any_of(std::begin(model::kAxes), std::end(model::kAxes), [&](Axis a) { return m.colour(a) == Colour::Green; }))
        ++greenSteps;
    for (Axis a : {model::X, model::Y, model::Z, model::B}) {
        const std::string name = model::axisName(a);
        // A distance to go takes the place of the position in the same display; the axis letter
        // then carries an arrow, which is checked below.
        const std::optional<Shown> left = m.remainingText(a);
        const Shown want = left ? *left : m.text(a);
        QString seen;
        QColor colour;
        QString letter;
        // B is shown in its own window; the three linear axes have blocks in the main window.
        if (a == model::B) {
            seen = run->windows.bAxis->AnzeigeB->text().trimmed();
            colour = run->windows.bAxis->AnzeigeB->palette().color(QPalette::WindowText);
            letter = run->windows.bAxis->Label18->text();
        } else {
            const AxisBlock& block = run->w.block(kLinearAxes[static_cast<std::size_t>(a)]);
            seen = block.valueBox->text().trimmed();
            colour = block.valueBox->palette().color(QPalette::WindowText);
            letter = block.letter->text();
        }
        expect(want.matches(seen), name + " shows \"" + str(seen) + "\", the model says " + shownStr(want)
                                       + (left ? " (distance to go)" : ""));
        const QString wantLetter = m.nameOf(a) + (left ? QStringLiteral("\u2192") : QString());
        expect(letter == wantLetter, name + "'s letter reads \"" + str(letter) + "\", the model says \"" + str(wantLetter) + '"');
        if (a != model::B) {
            // A hidden note says nothing, whatever text it kept.
            const QLabel* note = feedNotes_[a];
            const QString feed = note->isHidden() ? QString() : note->text();
            const Shown wantFeed = m.feedNote(a);
            expect(wantFeed.matches(feed), name + "'s feed reads \"" + str(feed) + "\", the model says " + shownStr(wantFeed));
        }
        // Close to the limit between two colours rounding decides, so the colour is not compared
        // there.
        if (!m.colourBorderline(a))
            expect(colour == colourOf(m.colour(a)), name + " is " + colourName(colour) + ", the model says "
                                                        + colourName(colourOf(m.colour(a))));
    }
    // The pattern windows are looked at only while the model has them open.
    if (m.circle.open) {
        TTeilkreis& c = *run->windows.boltCircle;
        for (Axis a : {model::X, model::Y}) {
            const QString seen = find<QLabel>(&c, a == model::X ? "X_Anzeige" : "Y_Anzeige")->text();
            expect(seen == m.circleTarget(a), std::string("the circle's target ") + model::axisName(a) + " reads \"" + str(seen)
                                                  + "\", the model says \"" + str(m.circleTarget(a)) + '"');
        }
        const QString hole = find<QLabel>(&c, "bear_Loch")->text();
        expect(hole == QString::number(m.circle.hole), "the circle's hole reads " + str(hole));
    }
    if (m.lochbild.open) {
        TLochbild& l = *run->windows.holePatterns;
        const std::pair<const char*, Axis> labels[] = {{"ZielX", model::X}, {"ZielY", model::Y}, {"ZielB", model::B}};
        for (const auto& [label, a] : labels) {
            const QString seen = find<QLabel>(&l, label)->text();
            expect(seen == m.lochbildTarget(a), std::string("Lochbild's ") + label + " reads \"" + str(seen) + "\", the model says \""
                                                    + str(m.lochbildTarget(a)) + '"');
        }
        const QString counter = find<QLabel>(&l, "Loch")->text();
        expect(counter == m.lochbildHoleCounter(), "Lochbild's hole counter reads \"" + str(counter) + "\", the model says \""
                                                       + str(m.lochbildHoleCounter()) + '"');
    }
    // Takes the messages added since the last check and compares the whole list, so a surplus
    // message fails as well as a missing one. The position moves on before the comparison.
    const QStringList errors = run->dialogs.errors.mid(errorsSeen_);
    errorsSeen_ = static_cast<int>(run->dialogs.errors.size());
    expect(errors == m.messages, "the operator was told [" + str(errors.join(QStringLiteral(" | "))) + "], the model says ["
                                     + str(m.messages.join(QStringLiteral(" | "))) + "]");
    const QStringList questions = run->dialogs.questions.mid(questionsSeen_);
    questionsSeen_ = static_cast<int>(run->dialogs.questions.size());
    expect(questions == m.questions, "the operator was asked [" + str(questions.join(QStringLiteral(" | "))) + "], the model says ["
                                         + str(m.questions.join(QStringLiteral(" | "))) + "]");
    expect(run->w.statusText(0) == m.status, "the status bar reads \"" + str(run->w.statusText(0)) + "\", the model says \""
                                                     + str(m.status) + '"');
    checkPlan();
    checkProbing(*this);
    // Has to come before checkBroker(), because it fills holeTimes_, against which the broker's
    // hole messages are checked.
    checkHoleLog();
    checkBroker();
}

// Reads the file from holeLogSize_ on and pairs its lines, in order, with the model's holes from
// holesInLog_ on. New holes get the time from beginStep() until now, and those times serve the
// broker's check too.
void Bench::checkHoleLog()
{
    // The holes of this step were logged within it.
    while (holeTimes_.size() < truth.holes.size())
        holeTimes_.emplace_back(stepStarted_, QDateTime::currentMSecsSinceEpoch());
    // Every line written since the last step: the header first, then one per hole the
    // model logged, none else.
    const QFileInfo info(QDir(folder_.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
    // A log that does not exist yet counts as empty, so a bench without holes returns just below.
    const qint64 size = info.exists() ? info.size() : 0;
    // Both have to be unchanged: if the file grew without a new hole, reading goes on, and a
    // surplus line shows up in the count.
    if (truth.holes.size() == holesInLog_ && size == holeLogSize_)
        return;
    QFile f(info.filePath());
    expect(f.open(QIODevice::ReadOnly), "no hole log although holes were done");
    expect(f.seek(holeLogSize_), "the hole log has shrunk");
    QList<QByteArray> lines = f.readAll().split('\n');
    holeLogSize_ = size;
    // After the last line feed the split leaves an empty piece, which would count as one line too
    // many.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (holesInLog_ == 0 && !lines.isEmpty())
        lines.removeFirst();  // the header
    std::size_t headers = 0;
    // A hole with planHeaderBefore brings a second line. Two new holes, the second with such a
    // header, make 2 + 1 = 3 lines.
    for (std::size_t i = holesInLog_; i < truth.holes.size(); ++i)
        headers += truth.holes[i].planHeaderBefore ? 1 : 0;
    expect(static_cast<std::size_t>(lines.size()) == truth.holes.size() - holesInLog_ + headers,
           "the hole log got " + std::to_string(lines.size()) + " lines for " + std::to_string(truth.holes.size() - holesInLog_)
               + " holes the model logged");
    // With that example the lines come as hole, header, hole. The flag starts false; after the
    // first hole holesInLog_ points to the second and the flag turns true, so the next line is
    // read as a header and does not advance holesInLog_.
    bool headerDue = holesInLog_ < truth.holes.size() && truth.holes[holesInLog_].planHeaderBefore;
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (headerDue) {
            // A log begun outside a plan gets the plan's header before its first plan line.
            expect(line.endsWith(QStringLiteral(";Arbeitsplan;Teil;Teile;Schritt;Schritte")), "the hole log has \"" + str(line)
                                                                                            + "\" where the plan's header is due");
            headerDue = false;
            continue;
        }
        if (const auto difference = holeLineDifference(truth.holes[holesInLog_], holeTimes_[holesInLog_], line))
            RC_FAIL(*difference);
        ++holesInLog_;
        headerDue = holesInLog_ < truth.holes.size() && truth.holes[holesInLog_].planHeaderBefore;
    }
}

void Bench::checkBroker()
{
    for (const test::MqttSubscriber::Message& message : subscriber_->takeMessages()) {
        if (message.topic.endsWith("/position")) {
            // Only the newest reading is sent, at most ten a second: the messages are some of
            // the readings shown, in their order.
            const PositionMessage received = parsePosition(message.payload);
            // The search starts at the oldest reading not yet passed, since several readings may
            // have gone unsent before this one.
            std::size_t i = 0;
            while (i < expected_.size() && !matches(expected_[i], machine_, received))
                ++i;
            expect(i < expected_.size(), "the broker delivered a position no cycle showed: " + message.payload.toStdString()
                                             + "; the newest the model says: X " + shownStr(expected_.empty() ? Shown{} : expected_.back().fields.position[0]));
            // Drops the readings before the match but keeps the match itself, so a further message
            // may match it again. If the third of three matches, two are erased; a later message
            // with one of those two then fails, which enforces the order.
            expected_.erase(expected_.begin(), expected_.begin() + static_cast<std::ptrdiff_t>(i));
            // Kept because takeMessages() hands the messages over once, and settleDataOutput()
            // still needs the latest position.
            lastPosition_ = std::make_unique<PositionMessage>(received);
        } else if (message.topic.endsWith("/bohrung")) {
            // At least once, in order: the next hole, or the one before again.
            const bool again = holesArrived_ > 0 && matches(truth.holes[holesArrived_ - 1], holeTimes_[holesArrived_ - 1], machine_, message.payload);
            if (!again) {
                // Both sizes are tested before indexing, as a hole may be in the model before
                // checkHoleLog() has noted its time. A repeated hole skips this block and leaves
                // holesArrived_ unchanged.
                expect(holesArrived_ < truth.holes.size() && holesArrived_ < holeTimes_.size()
                           && matches(truth.holes[holesArrived_], holeTimes_[holesArrived_], machine_, message.payload),
                       "the broker delivered a hole the model did not log next: " + message.payload.toStdString());
                ++holesArrived_;
            }
        }
    }
}

// Polls checkBroker() until the model's holes have arrived and, if asked for, the newest position
// too. The messages are checked in full while it waits, so a wrong one fails at once.
void Bench::settleDataOutput(bool newestPosition)
{
    const bool settled = test::waitUntil(
        [&] {
            checkBroker();
            // Compared without the time, so a position sent in an earlier cycle counts when its
            // contents equal the newest reading.
            return holesArrived_ == truth.holes.size() && (!newestPosition || (lastPosition_ && matches(expected_.back(), machine_, *lastPosition_, false)));
        },
        test::kHangLimitMs);
    expect(settled, "the data output did not deliver the newest reading and every hole within the hang limit ("
                        + std::to_string(holesArrived_) + " of " + std::to_string(truth.holes.size()) + " holes)");
    if (!newestPosition)
        return;
    // Once the newest position has arrived, the earlier readings are done with, and the last is
    // kept for comparison with later messages. The early return above keeps them instead, as some
    // may still be on their way.
    expected_.erase(expected_.begin(), expected_.end() - 1);
}

}  // namespace sorvana::sequences
