#include "ProgramBench.h"

#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "compensation/ui/TKalibrieren.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "support/Waiting.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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

void expect(bool ok, const std::string& what)
{
    if (!ok)
        RC_FAIL(what);
}

std::string str(const QString& s) { return s.toStdString(); }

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
    const QByteArray key = '"' + name.toUtf8() + "\":";
    const qsizetype at = json.indexOf(key, from);
    if (at < 0)
        return std::nullopt;
    qsizetype begin = at + key.size();
    qsizetype end = begin;
    if (end < json.size() && json[end] == '"') {
        end = json.indexOf('"', begin + 1);
        if (end < 0)
            return std::nullopt;
        ++end;
    } else {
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
    QString text = *got;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return want.matches(text);
}

}  // namespace

// A "position" message, its members as texts.
struct PositionMessage {
    std::array<std::optional<QString>, 4> position;
    std::array<std::optional<QString>, 4> remaining;
    bool hasRemaining = false;
    std::optional<QString> live, unit, tool, zeroPoint;
};

namespace {

PositionMessage parsePosition(const QByteArray& json)
{
    static const char* const keys[] = {"X", "Y", "Z", "B"};
    PositionMessage p;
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
    return p;
}

bool matches(const model::PositionFields& f, const PositionMessage& p)
{
    bool anyRemaining = false;
    for (int a = 0; a < 4; ++a) {
        if (!sameFigure(f.position[a], p.position[a]))
            return false;
        if (f.remaining[a]) {
            anyRemaining = true;
            if (!sameFigure(*f.remaining[a], p.remaining[a]))
                return false;
        } else if (p.remaining[a]) {
            return false;
        }
    }
    return anyRemaining == p.hasRemaining && p.live == (f.live ? QStringLiteral("true") : QStringLiteral("false"))
           && p.unit == (f.inches ? QStringLiteral("\"inch\"") : QStringLiteral("\"mm\""))
           && p.tool == QString::number(f.tool) && p.zeroPoint == QString::number(f.zeroPoint);
}

bool nearNumber(const std::optional<QString>& got, const Q& want)
{
    if (!got)
        return false;
    bool ok = false;
    const double v = got->toDouble(&ok);
    return ok && std::fabs(v - want.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(want.toDouble()));
}

bool matches(const model::HoleLine& h, const QByteArray& json)
{
    if (member(json, QStringLiteral("muster")) != QLatin1Char('"') + h.pattern + QLatin1Char('"')
        || member(json, QStringLiteral("bohrung")) != QString::number(h.number))
        return false;
    const QString text = QString::fromUtf8(json);
    const char* groups[] = {"soll", "ist", "abweichung"};
    const std::array<Q, 3>* values[] = {&h.target, &h.actual, &h.deviation};
    for (int g = 0; g < 3; ++g) {
        const int at = text.indexOf(QStringLiteral("\"%1\":{").arg(QLatin1String(groups[g])));
        if (at < 0)
            return false;
        if (h.division) {
            if (!nearNumber(member(json, QStringLiteral("B"), at), (*values[g])[0]))
                return false;
        } else if (!nearNumber(member(json, QStringLiteral("X"), at), (*values[g])[0])
                   || !nearNumber(member(json, QStringLiteral("Y"), at), (*values[g])[1])) {
            return false;
        }
    }
    const QString unit = h.division ? QStringLiteral("\"deg\"") : h.inches ? QStringLiteral("\"inch\"") : QStringLiteral("\"mm\"");
    return member(json, QStringLiteral("einheit")) == unit
           && (h.toleranceBorderline
               || member(json, QStringLiteral("inToleranz")) == (h.inTolerance ? QStringLiteral("true") : QStringLiteral("false")));
}

// The tail of a hole log's line against the model: pattern, hole, figures, verdict, unit.
std::optional<std::string> holeLineDifference(const model::HoleLine& h, const QString& line)
{
    const QStringList cells = line.split(QLatin1Char(';'));
    if (cells.size() != 15)
        return "the hole log's last line has " + std::to_string(cells.size()) + " cells: " + str(line);
    std::vector<std::pair<int, Shown>> figures;
    if (h.division) {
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
        for (int i = 10; i < 13; ++i)
            figures.emplace_back(i, Shown{QString(), {}});
    }
    for (const auto& [cell, want] : figures)
        if (!want.matches(cells[cell]))
            return "hole log cell " + std::to_string(cell) + " is \"" + str(cells[cell]) + "\", the model says " + shownStr(want)
                   + " in: " + str(line);
    const QString unit = h.division ? QStringLiteral("Grad") : h.inches ? QStringLiteral("Zoll") : QStringLiteral("mm");
    if (cells[2] != h.pattern || cells[3] != QString::number(h.number) || cells[14] != unit)
        return "hole log line " + str(line) + " is not hole " + std::to_string(h.number) + " of " + str(h.pattern) + " in " + str(unit);
    if (!h.toleranceBorderline && cells[13] != (h.inTolerance ? QStringLiteral("ja") : QStringLiteral("nein")))
        return "hole log verdict \"" + str(cells[13]) + "\" in: " + str(line);
    return std::nullopt;
}

std::atomic<int> benches{0};

}  // namespace

// ---- the unit ---------------------------------------------------------------------------------

void Unit::install(DeviceSample& s)
{
    s.status = 1;
    s.productId = 0x2A01;
}

void Unit::sensorwert(DeviceSample& s)
{
    if (!delivering) {
        s.status = 0;
        return;
    }
    for (std::size_t c = 0; c < 4; ++c) {
        if (runs[c] > 0 && --runs[c] == 0 && markThere[c])
            reference[c] = 16;
        s.channelValue[c] = static_cast<double>(counts[c]);
        s.channelReferenceState[c] = reference[c];
    }
    s.status = 1;
    s.version = 105;
    s.productId = 0x2A01;
}

void Unit::referenceRun(int axisNumber)
{
    const auto c = static_cast<std::size_t>(axisNumber - 1);
    reference[c] = 2;
    runs[c] = 2;
    markThere[c] = nextRunFindsItsMark;
}

test::MqttBroker& sharedBroker()
{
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
    dialogs.takeOver = takeOver;
    w.Timer1->stop();
    w.StartClick();  // the settings file: scales, shifts, factors, tables, broker
    for (int t = 1; t <= kToolCount; ++t) {
        windows.toolTable.setText(t, ToolField::Diameter, QString::number(2 * t));
        windows.toolTable.setText(t, ToolField::Length, QStringLiteral("%1,5").arg(10 * t));
    }
    for (int r = 1; r <= 10; ++r)
        for (AxisId a : kLinearAxes)
            windows.zeroPointTable.setCoordinate(r, a, QStringLiteral("%1,25").arg(7 * r + channelOf(a)));
    w.setSensorLibrary(&unit);
    core.state.libraryActive = true;
    unit.install(core.sample);
    core.state.cycleCount = 1;  // a USB unit answers: no port search
    windows.journal.open(folder);
    windows.dataOutput->start();
    windows.showMain();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w, test::kHangLimitMs);
    w.Schleife->stop();
}

Run::~Run() { w.setSensorLibrary(nullptr); }

// ---- the bench ------------------------------------------------------------------------------

namespace {

// The program folder of a run: in memory where the system offers it, so the journal's and
// the hole log's flushes to disk do not set the pace of thousands of steps.
QString folderTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    const QFileInfo info(memory);
    const QString root = info.isDir() && info.isWritable() ? memory : QDir::tempPath();
    return root + QStringLiteral("/sorvana-folge-XXXXXX");
}

}  // namespace

Bench::Bench() : folder_(folderTemplate()), machine_(QStringLiteral("folge%1").arg(++benches))
{
    writeFolder();
    subscriber_ = std::make_unique<test::MqttSubscriber>(sharedBroker().port(), "sorvana/" + machine_.toUtf8() + "/#");
    if (!subscriber_->waitSubscribed())
        throw std::runtime_error("the test subscriber did not subscribe");
    startRun(true);
    cycle();
    check();
}

Bench::~Bench() { run.reset(); }

void Bench::writeFolder()
{
    const QByteArray settings = QStringLiteral(
        "[Schnittstelle]\nCOM=0\n[B-Achse]\nB-Achse=true\n[Anzeige]\nAnzeige=3\n[Achsenname]\n1.=X\n2.=Y\n3.=Z\n"
        "[Referenzpunktverschiebung]\nReferenzpunktverschiebung X=10\nReferenzpunktverschiebung Y=-5,5\n"
        "Referenzpunktverschiebung Z=2,25\nReferenzpunktverschiebung B=30\n"
        "[Periodenlänge]\nPeriodenlänge X=0,001\nPeriodenlänge Y=0,002\nPeriodenlänge Z=0,0005\nPeriodenlänge B=0,001\n"
        "[Nachkommastelle]\nNachkommastelle X=3\nNachkommastelle Y=3\nNachkommastelle Z=3\nNachkommastelle B=3\n"
        "[Achse]\nDritte Achse auf Drehachse=false\n"
        "[Fehlerkompensation]\nLinear X=240\nLinear Z=-125\nLinear B=500\n"
        "[Datenausgabe]\nBroker=%1\nMaschine=%2\n")
                                   .arg(sharedBroker().address(), machine_)
                                   .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                                   .toUtf8();
    const std::pair<const char*, QByteArray> files[] = {
        {"Sorvana_Fräsen.ini", settings},
        {"Kompensation_X.csv", "Position;Fehler\r\n-100;-0,012\r\n0;0\r\n50;0,004\r\n150;0,011\r\n"},
        {"Kompensation_Y.csv", "-200;0,02\n0;0\n200;-0,03\n"},
        {"Kompensation_B.csv", "0;0\n180;0,2\n"},
    };
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(folder_.path()).filePath(QString::fromUtf8(name)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the program folder");
    }
}

void Bench::startRun(bool takeOver)
{
    run = std::make_unique<Run>(folder_.path(), unit, takeOver);
    errorsSeen_ = 0;
    questionsSeen_ = 0;
}

void Bench::cycle(int n)
{
    for (int i = 0; i < n; ++i) {
        const int questionsBefore = static_cast<int>(run->dialogs.questions.size());
        run->w.SchleifeTimer();
        quiet();
        const QStringList asked = run->dialogs.questions.mid(questionsBefore);
        truth.tick([&](Axis a, bool says, bool closeCall) {
            if (!closeCall)
                return says;
            return asked.contains(QStringLiteral("Nullpunkt von %1 aus der letzten Sitzung übernehmen?").arg(QLatin1String(model::axisName(a))));
        });
        recordExpected();
    }
}

void Bench::recordExpected()
{
    expected_.push_back(truth.positionFields());
}

void Bench::activate(model::Window w)
{
    QWidget* window = nullptr;
    switch (w) {
    case model::Window::Main: window = &run->w; break;
    case model::Window::BWindow: window = run->windows.bAxis.get(); break;
    case model::Window::Circle: window = run->windows.boltCircle.get(); break;
    case model::Window::Lochbild: window = run->windows.holePatterns.get(); break;
    case model::Window::Settings: window = run->windows.axisSettings.get(); break;
    case model::Window::Calibration: window = run->windows.calibration.get(); break;
    }
    window->activateWindow();
    QApplication::processEvents();
    if (QGuiApplication::focusWindow() != window->windowHandle())
        expect(QTest::qWaitForWindowActive(window, test::kHangLimitMs), "the window " + str(window->objectName()) + " did not become active");
    quiet();
    truth.activate(w);
}

void Bench::click(QWidget* button)
{
    // A check box or a radio button takes a click on its mark or its text, as the operator
    // clicks it; its middle may lie beyond its text.
    if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr)
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
    quiet();
}

void Bench::quiet()
{
    run->w.Schleife->stop();
}

void Bench::type(QWidget* entry, const QString& text)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(entry);
    if (auto* combo = qobject_cast<QComboBox*>(entry))
        line = combo->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

void Bench::trigger(const char* action)
{
    run->w.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

template <class T>
T* Bench::find(QWidget* window, const char* name) const
{
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (c == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return c;
}
template QWidget* Bench::find<QWidget>(QWidget*, const char*) const;
template QLabel* Bench::find<QLabel>(QWidget*, const char*) const;
template QLineEdit* Bench::find<QLineEdit>(QWidget*, const char*) const;
template QPushButton* Bench::find<QPushButton>(QWidget*, const char*) const;
template QRadioButton* Bench::find<QRadioButton>(QWidget*, const char*) const;
template QCheckBox* Bench::find<QCheckBox>(QWidget*, const char*) const;
template QComboBox* Bench::find<QComboBox>(QWidget*, const char*) const;

std::size_t Bench::stepsRecorded() const { return run->windows.journal.stepsRecorded(); }

void Bench::commit(const Model::Outcome& outcome, std::size_t stepsBefore)
{
    const std::size_t recorded = stepsRecorded() - stepsBefore;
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
    if (std::any_of(std::begin(model::kAxes), std::end(model::kAxes), [&](Axis a) { return m.colour(a) == Colour::Green; }))
        ++greenSteps;
    for (Axis a : {model::X, model::Y, model::Z, model::B}) {
        const std::string name = model::axisName(a);
        const std::optional<Shown> left = m.remainingText(a);
        const Shown want = left ? *left : m.text(a);
        QString seen;
        QColor colour;
        QString letter;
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
        const QString wantLetter = QString::fromStdString(name) + (left ? QStringLiteral("\u2192") : QString());
        expect(letter == wantLetter, name + "'s letter reads \"" + str(letter) + "\", the model says \"" + str(wantLetter) + '"');
        if (!m.colourBorderline(a))
            expect(colour == colourOf(m.colour(a)), name + " is " + colourName(colour) + ", the model says "
                                                        + colourName(colourOf(m.colour(a))));
    }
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
    const QStringList errors = run->dialogs.errors.mid(errorsSeen_);
    errorsSeen_ = static_cast<int>(run->dialogs.errors.size());
    expect(errors == m.messages, "the operator was told [" + str(errors.join(QStringLiteral(" | "))) + "], the model says ["
                                     + str(m.messages.join(QStringLiteral(" | "))) + "]");
    const QStringList questions = run->dialogs.questions.mid(questionsSeen_);
    questionsSeen_ = static_cast<int>(run->dialogs.questions.size());
    expect(questions == m.questions, "the operator was asked [" + str(questions.join(QStringLiteral(" | "))) + "], the model says ["
                                         + str(m.questions.join(QStringLiteral(" | "))) + "]");
    if (!m.status.isEmpty())
        expect(run->w.statusText(0) == m.status, "the status bar reads \"" + str(run->w.statusText(0)) + "\", the model says \""
                                                     + str(m.status) + '"');
    checkHoleLog();
    checkBroker();
}

void Bench::checkHoleLog()
{
    if (truth.holes.size() == holesInLog_)
        return;
    holesInLog_ = truth.holes.size();
    QFile f(QDir(folder_.path()).filePath(QStringLiteral("Bohrprotokoll.csv")));
    expect(f.open(QIODevice::ReadOnly), "no hole log although holes were done");
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    expect(static_cast<std::size_t>(lines.size()) == holesInLog_ + 1,
           "the hole log has " + std::to_string(lines.size()) + " lines for " + std::to_string(holesInLog_) + " holes");
    const QString last = QString::fromUtf8(lines.last()).trimmed();
    if (const auto difference = holeLineDifference(*truth.lastHole, last))
        RC_FAIL(*difference);
}

void Bench::checkBroker()
{
    for (const test::MqttSubscriber::Message& message : subscriber_->takeMessages()) {
        if (message.topic.endsWith("/position")) {
            // Only the newest reading is sent, at most ten a second: the messages are some of
            // the readings shown, in their order.
            const PositionMessage received = parsePosition(message.payload);
            std::size_t i = 0;
            while (i < expected_.size() && !matches(expected_[i], received))
                ++i;
            expect(i < expected_.size(), "the broker delivered a position no cycle showed: " + message.payload.toStdString()
                                             + "; the newest the model says: X " + shownStr(expected_.empty() ? Shown{} : expected_.back().position[0]));
            expected_.erase(expected_.begin(), expected_.begin() + static_cast<std::ptrdiff_t>(i));
            lastPosition_ = std::make_unique<PositionMessage>(received);
        } else if (message.topic.endsWith("/bohrung")) {
            // At least once, in order: the next hole, or the one before again.
            const bool again = holesArrived_ > 0 && matches(truth.holes[holesArrived_ - 1], message.payload);
            if (!again) {
                expect(holesArrived_ < truth.holes.size() && matches(truth.holes[holesArrived_], message.payload),
                       "the broker delivered a hole the model did not log next: " + message.payload.toStdString());
                ++holesArrived_;
            }
        }
    }
}

void Bench::settleDataOutput(bool newestPosition)
{
    const bool settled = test::waitUntil(
        [&] {
            checkBroker();
            return holesArrived_ == truth.holes.size() && (!newestPosition || (lastPosition_ && matches(expected_.back(), *lastPosition_)));
        },
        test::kHangLimitMs);
    expect(settled, "the data output did not deliver the newest reading and every hole within the hang limit ("
                        + std::to_string(holesArrived_) + " of " + std::to_string(truth.holes.size()) + " holes)");
    if (!newestPosition)
        return;
    expected_.erase(expected_.begin(), expected_.end() - 1);
}

}  // namespace sorvana::sequences
