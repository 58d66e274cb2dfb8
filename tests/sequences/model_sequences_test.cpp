// Random operator sequences against a model of the readout. Every operator action is a
// command (RapidCheck's state-machine testing): `apply` says what it does to the model of
// what the machinist must see, `run` does it to the real program through its windows and
// then compares, after every step, each value box's text, colour and letter, the B window,
// the hole guides' target labels and hole counters, the messages and questions, the status
// bar after undo and redo, the last line of Bohrprotokoll.csv, and the "position" and
// "bohrung" messages a real broker delivered.
//
// The CI run is the same every time (a fixed seed in tests/CMakeLists.txt). Longer runs
// with new seeds: scripts/sequences [steps] [seed]; each failing, shrunk sequence it finds
// is kept in tests/sequences/regressions/ and replayed by RegressionsStillPass.

#include "ProgramBench.h"

#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "compensation/ui/TKalibrieren.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "support/Waiting.h"
#include "ui/Tastenfeld.h"
#include "ui/ValueBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <optional>
#include <sstream>

namespace sorvana::sequences {
namespace {

using model::Axis;
using model::Mode;
using model::Model;
using model::Pattern;
using model::Q;
using model::Window;
using Command = rc::state::Command<Model, Bench>;
using CommandPtr = std::shared_ptr<const Command>;

const char* const kAxisLetters = "XYZB";

// ---- one step as both sides do it ---------------------------------------------------------

// A command does its action once on the model alone (while sequences are generated) and
// once on the bench, where the model in step with the program is `bench->truth`.
struct Step : Command {
    void apply(Model& m) const override
    {
        m.beginCommand();
        perform(m, nullptr);
    }
    void run(const Model&, Bench& bench) const override
    {
        bench.truth.beginCommand();
        perform(bench.truth, &bench);
        bench.check();
    }
    void show(std::ostream& os) const override { os << text(); }
    virtual void perform(Model& m, Bench* b) const = 0;
    // The step as one line of a regression file.
    virtual std::string text() const = 0;
};

void cycles(Model& m, Bench* b, int n = 1)
{
    if (b != nullptr) {
        b->cycle(n);
        return;
    }
    for (int i = 0; i < n; ++i)
        m.tick();
}

// A guide's window ended by its "Ende" or by the title bar's close box.
void endGuide(Bench* b, QWidget* window, bool closeBox)
{
    if (b == nullptr)
        return;
    if (closeBox)
        window->close();
    else
        b->click(b->find<QPushButton>(window, "Ende"));
    b->quiet();
}

void activate(Model& m, Bench* b, Window w)
{
    if (b != nullptr)
        b->activate(w);
    else
        m.activate(w);
}

std::size_t recordedSteps(Bench* b) { return b != nullptr ? b->stepsRecorded() : 0; }

void commit(Model& m, Bench* b, const Model::Outcome& o, std::size_t before)
{
    if (b != nullptr)
        b->commit(o, before);
    else
        m.commit(o);
}

AxisId programAxis(Axis a) { return static_cast<AxisId>(a); }

// `units` of 10^-places as typed: "-12,345".
QString typedText(long long units, int places) { return model::fixedText(Q::scaled(units, places), places); }

// ---- the axes ---------------------------------------------------------------------------------

struct Preset : Step {
    Axis axis = model::X;
    std::vector<long long> terms;
    int style = 0;  // 0 one number, 1 arithmetic, 2 on the keypad
    std::string text() const override
    {
        std::string s = std::string("Preset ") + kAxisLetters[axis] + " " + std::to_string(style);
        for (long long t : terms)
            s += " " + std::to_string(t);
        return s;
    }
    QString typed(int places) const
    {
        long long sum = 0;
        for (long long t : terms)
            sum += t;
        if (style == 0)
            return typedText(sum, places);
        QString out;
        for (long long t : terms) {
            if (!out.isEmpty() || t < 0)
                out += t < 0 ? QStringLiteral("-") : QStringLiteral("+");
            out += typedText(t < 0 ? -t : t, places);
        }
        return out;
    }
    void perform(Model& m, Bench* b) const override
    {
        const bool rotary = axis == model::B;
        activate(m, b, rotary ? Window::BWindow : Window::Main);
        const int places = rotary ? 3 : m.decimals();
        long long sum = 0;
        for (long long t : terms)
            sum += t;
        const std::size_t before = recordedSteps(b);
        if (b != nullptr)
            typeAndSet(*b, typed(places));
        const Model::Outcome out = m.preset(axis, Q::scaled(sum, places));
        if (!out.message.isEmpty())
            m.messages << out.message;
        else
            commit(m, b, out, before);
        cycles(m, b);
    }
    void typeAndSet(Bench& b, const QString& text) const
    {
        if (axis == model::B) {
            b.type(b.run->windows.bAxis->Setzen_B, text);
            b.click(b.run->windows.bAxis->Setzenb);
            return;
        }
        const AxisBlock& block = b.run->w.block(programAxis(axis));
        if (style == 2)
            onTheKeypad(b, block.presetEntry->lineEdit(), text);
        else
            b.type(block.presetEntry, text);
        b.click(block.preset);
    }
    static void onTheKeypad(Bench& b, QLineEdit* entry, const QString& text)
    {
        if (!b.run->core.keypadOn)
            b.trigger("Tastenfeld1");
        QTest::mouseClick(entry, Qt::LeftButton);
        TTastenfeld* keypad = nullptr;
        if (!test::waitUntil([&] { return (keypad = b.run->windows.keypad->keypad()) != nullptr && keypad->isVisible(); }))
            RC_FAIL("the keypad did not open");
        auto press = [&](const QString& label) {
            for (QPushButton* key : keypad->findChildren<QPushButton*>())
                if (key->text() == label) {
                    QTest::mouseClick(key, Qt::LeftButton);
                    return;
                }
            RC_FAIL("no key " + label.toStdString());
        };
        press(QStringLiteral("C"));
        for (QChar c : text)
            press(c == QLatin1Char('-') ? QStringLiteral("\u2212") : QString(c));
        QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
        if (!test::waitUntil([&] { return b.run->windows.keypad->keypad() == nullptr; }))
            RC_FAIL("the keypad did not close");
        b.quiet();
    }
};

// Nullen, CE, Halbieren, Ref with or without its mark.
struct DatumButton : Step {
    enum Which { Nullen, CE, Halbieren, Ref };
    Which which = Nullen;
    Axis axis = model::X;
    bool mark = true;
    std::string text() const override
    {
        static const char* const names[] = {"Nullen", "CE", "Halbieren", "Ref"};
        return std::string(names[which]) + " " + kAxisLetters[axis] + (which == Ref ? (mark ? " mark" : " nomark") : "");
    }
    // The B window has no "Halbieren".
    void checkPreconditions(const Model&) const override { RC_PRE(!(which == Halbieren && axis == model::B)); }
    void perform(Model& m, Bench* b) const override
    {
        const bool rotary = axis == model::B;
        activate(m, b, rotary ? Window::BWindow : Window::Main);
        if (which == Ref && !m.identified) {
            // Until a unit has answered, "Ref" cannot be pressed.
            if (b != nullptr)
                press(*b);
            cycles(m, b);
            return;
        }
        const std::size_t before = recordedSteps(b);
        if (b != nullptr)
            press(*b);
        Model::Outcome out;
        switch (which) {
        case Nullen: out = m.nullen(axis); break;
        case CE: out = m.ce(axis); break;
        case Halbieren: out = m.halve(axis); break;
        case Ref: out = m.ref(axis); break;
        }
        commit(m, b, out, before);
        if (which == Ref) {
            // The reference run of the axis's own input (B's own, also when B shows Z's).
            m.referenceRun(rotary ? 3 : axis, mark);
            cycles(m, b, 3);
        } else {
            cycles(m, b);
        }
    }
    void press(Bench& b) const
    {
        if (axis == model::B) {
            TB_Achse_Form& w = *b.run->windows.bAxis;
            b.unit.nextRunFindsItsMark = mark;
            b.click(which == Nullen ? w.Zaehlerb_Nullen : which == CE ? w.Nulpunktb_loeschen : w.Referenzpunkt_b);
            return;
        }
        const AxisBlock& block = b.run->w.block(programAxis(axis));
        switch (which) {
        case Nullen: b.click(block.zero); break;
        case CE: b.click(block.clear); break;
        case Halbieren:
            block.valueBox->findChild<QAction*>(block.valueBox->objectName() + QStringLiteral("_Halbieren"))->trigger();
            break;
        case Ref:
            b.unit.nextRunFindsItsMark = mark;
            b.click(block.reference);
            break;
        }
    }
};

struct UndoRedo : Step {
    bool undo = true;
    std::string text() const override { return undo ? "Undo" : "Redo"; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger(undo ? "Rueckgaengig1" : "Wiederholen1");
        m.status = undo ? m.undoStep() : m.redoStep();
        cycles(m, b);
    }
};

struct Zoll : Step {
    std::string text() const override { return "Zoll"; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger("Zoll1");
        m.inches = !m.inches;
        cycles(m, b);
    }
};

struct Tool : Step {
    int number = 0;
    Axis axis = model::X;
    Mode mode = Mode::Off;
    std::string text() const override
    {
        return "Tool " + std::to_string(number) + " " + kAxisLetters[axis] + " " + std::to_string(int(mode));
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr) {
            b->type(b->run->w.Werkzeug_Nr, QString::number(number));
            b->click(b->run->w.block(programAxis(axis)).compensationItems[static_cast<std::size_t>(mode)]);
        }
        m.chooseTool(number, axis, mode);
        cycles(m, b);
    }
};

struct ZeroPoint : Step {
    int number = 0;
    std::string text() const override { return "ZeroPoint " + std::to_string(number); }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->type(b->run->w.Nullpunkt_NR, QString::number(number));
        m.chooseZeroPoint(number);
        cycles(m, b);
    }
};

// The scales count within 24 bits: the machine stays where they can count.
constexpr long long kFarthest = 8000000;

struct Move : Step {
    int channel = 0;
    long long delta = 0;
    std::string text() const override { return "Move " + std::to_string(channel) + " " + std::to_string(delta); }
    void checkPreconditions(const Model& m) const override
    {
        const long long to = m.counts[static_cast<std::size_t>(channel)] + delta;
        RC_PRE(to <= kFarthest && to >= -kFarthest);
    }
    void perform(Model& m, Bench* b) const override
    {
        if (b != nullptr)
            b->unit.counts[static_cast<std::size_t>(channel)] += delta;
        m.moveMachine(channel, delta);
        cycles(m, b);
    }
};

struct Reverse : Step {
    Axis axis = model::X;
    std::string text() const override { return std::string("Reverse ") + kAxisLetters[axis]; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        static const char* const normal[] = {"Normalx", "Normaly", "Normalz", "Normalb"};
        static const char* const reverse[] = {"Umkehrx", "Umkehry", "Umkehrz", "umkehrb"};
        if (b != nullptr)
            b->trigger(m.reversed[axis] ? normal[axis] : reverse[axis]);
        m.reversed[axis] = !m.reversed[axis];
        cycles(m, b);
    }
};

struct ThirdAxisRotary : Step {
    std::string text() const override { return "Rotary"; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger("Referenzpunktverschiebung");
        activate(m, b, Window::Settings);
        if (b != nullptr) {
            b->click(b->find<QCheckBox>(b->run->windows.axisSettings.get(), "dritte_Achse_als_Drehachse"));
            b->run->windows.axisSettings->close();
        }
        m.thirdRotary = !m.thirdRotary;
        activate(m, b, Window::Main);
        cycles(m, b);
    }
};

struct Unplug : Step {
    std::string text() const override { return "Unplug"; }
    void perform(Model& m, Bench* b) const override
    {
        if (b != nullptr)
            b->unit.delivering = !b->unit.delivering;
        m.delivering = !m.delivering;
        cycles(m, b);
    }
};

// Kalibrieren with a gauge block: the first face where the axis stands, the second `delta`
// counts on, the gauge `ppm` millionths longer than the scale read.
struct Calibrate : Step {
    Axis axis = model::X;
    long long delta = 100000;
    int ppm = 0;
    std::string text() const override
    {
        return std::string("Calibrate ") + kAxisLetters[axis] + " " + std::to_string(delta) + " " + std::to_string(ppm);
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.delivering);
        RC_PRE(!(axis == model::Z && m.thirdRotary));
        const long long to = m.counts[axis] + delta;
        RC_PRE(to <= kFarthest && to >= -kFarthest);
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        TKalibrieren* window = b != nullptr ? b->run->windows.calibration.get() : nullptr;
        if (b != nullptr)
            b->trigger("Kalibrieren1");
        activate(m, b, Window::Calibration);
        if (b != nullptr) {
            b->click(window->AchseItems[static_cast<std::size_t>(axis)]);
            b->click(window->ErsteFlaeche);
            b->unit.counts[static_cast<std::size_t>(axis)] += delta;
        }
        m.moveMachine(axis, delta);
        cycles(m, b);
        // The scale read t; the gauge is L = t (1 + ppm 10^-6), typed to the micrometre.
        const Q travel = Q(delta < 0 ? -delta : delta) * model::setup().period[axis];
        const Q gauge = Q::scaled(static_cast<long long>(((travel * (Q(1) + Q::ratio(ppm, 1000000))) * Q(1000) + Q::ratio(1, 2)).floor()), 3);
        const Q exact = (gauge / travel - Q(1)) * Q(1000000);
        const model::Shown kept = model::shownText(exact, 2);
        const std::size_t before = recordedSteps(b);
        QString factorText = kept.text;
        if (b != nullptr) {
            b->click(window->ZweiteFlaeche);
            b->type(window->Nennmass, model::fixedText(gauge, 3));
            b->type(window->Tasterdurchmesser, QStringLiteral("0"));
            b->click(window->Aussen);
            // A factor that lies on a rounding boundary: as the program rounds it.
            const QString seen = window->NeuerFaktor->text().section(QLatin1Char(' '), 0, 0);
            if (!kept.matches(seen))
                RC_FAIL("Kalibrieren offers " + seen.toStdString() + " µm/m, the model " + kept.text.toStdString());
            factorText = seen;
            b->click(window->Uebernehmen);
            b->click(window->Schliessen);
        }
        commit(m, b, m.calibrate(axis, Q::decimal(factorText.toStdString())), before);
        activate(m, b, Window::Main);
        cycles(m, b);
    }
};

// ---- windows and guides -------------------------------------------------------------------

struct Activate : Step {
    Window window = Window::Main;
    std::string text() const override
    {
        static const char* const names[] = {"Main", "BWindow", "Circle", "Lochbild", "Settings", "Calibration"};
        return std::string("Activate ") + names[static_cast<int>(window)];
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(window != Window::Circle || m.circle.open);
        RC_PRE(window != Window::Lochbild || m.lochbild.open);
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, window);
        cycles(m, b);
    }
};

struct Circle : Step {
    enum Op { Open, Centre, Start, Weiter, Ende, CloseBox, Restweg };
    Op op = Open;
    int holes = 4;
    int diameter = 100;
    int offset = 0;
    std::string text() const override
    {
        static const char* const names[] = {"open", "centre", "start", "weiter", "ende", "closebox", "restweg"};
        std::string s = std::string("Circle ") + names[op];
        if (op == Start)
            s += " " + std::to_string(holes) + " " + std::to_string(diameter) + " " + std::to_string(offset);
        return s;
    }
    void checkPreconditions(const Model& m) const override
    {
        if (op != Open)
            RC_PRE(m.circle.open);
        if (op == Centre)
            RC_PRE(!m.circle.centreConfirmed);
        if (op == Start)
            RC_PRE(m.circle.centreConfirmed && !m.circle.running && !m.circle.ended);
        if (op == Weiter)
            RC_PRE(m.circle.running);
    }
    void perform(Model& m, Bench* b) const override
    {
        TTeilkreis* w = b != nullptr ? b->run->windows.boltCircle.get() : nullptr;
        if (op == Open) {
            activate(m, b, Window::Main);
            if (b != nullptr)
                b->trigger("Teilkreis1");
            m.circle.open = true;
            activate(m, b, Window::Circle);
            cycles(m, b);
            return;
        }
        activate(m, b, Window::Circle);
        const std::size_t before = recordedSteps(b);
        switch (op) {
        case Centre: {
            if (b != nullptr)
                b->click(b->find<QPushButton>(w, "Button1"));
            m.questions << QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?");
            commit(m, b, m.confirmCentre(), before);
            m.circle.centreConfirmed = true;
            break;
        }
        case Start:
            if (b != nullptr) {
                b->type(b->find<QLineEdit>(w, "Locher"), QString::number(holes));
                b->type(b->find<QLineEdit>(w, "Durchmesser"), QString::number(diameter));
                b->type(b->find<QLineEdit>(w, "Winkelver"), QString::number(offset));
                b->click(b->find<QPushButton>(w, "Start10"));
            }
            m.startCircle(holes, diameter, offset);
            break;
        case Weiter:
            if (b != nullptr)
                b->click(b->find<QPushButton>(w, "Weiter"));
            m.circleWeiter();
            break;
        case Ende:
        case CloseBox:
            endGuide(b, w, op == CloseBox);
            m.circleEnde();
            if (b != nullptr)
                b->activate(Window::Main);  // where the program brings the operator
            break;
        case Restweg:
            if (b != nullptr)
                b->click(b->find<QCheckBox>(w, "Restweg"));
            m.restweg = !m.restweg;
            break;
        case Open:
            break;
        }
        cycles(m, b);
    }
};

struct Lochbild : Step {
    enum Op { Open, Start, Weiter, Ende, CloseBox, Restweg };
    Op op = Open;
    Pattern pattern = Pattern::Row;
    // Row and grid: start X, start Y, spacing, spacing of rows in units of the digits'
    // last place; the angle in quarters; counts. Division: count, start angle in
    // thousandths of a degree.
    long long startX = 0, startY = 0, spacing = 10000, rowSpacing = 10000;
    int quarter = 0, count = 3, rows = 2;
    bool frameOnly = false;
    std::string text() const override
    {
        static const char* const names[] = {"open", "start", "weiter", "ende", "closebox", "restweg"};
        std::string s = std::string("Lochbild ") + names[op];
        if (op == Start) {
            s += pattern == Pattern::Row ? " row" : pattern == Pattern::Grid ? " grid" : " division";
            for (long long v : {startX, startY, spacing, rowSpacing, static_cast<long long>(quarter),
                                static_cast<long long>(count), static_cast<long long>(rows), static_cast<long long>(frameOnly)})
                s += " " + std::to_string(v);
        }
        return s;
    }
    void checkPreconditions(const Model& m) const override
    {
        if (op != Open)
            RC_PRE(m.lochbild.open);
        if (op == Weiter)
            RC_PRE(m.lochbild.running);
    }
    // The targets the inputs give, in mm (B in degrees).
    std::vector<model::Target> targets(const Model& m) const
    {
        std::vector<model::Target> out;
        if (pattern == Pattern::Division) {
            for (int i = 0; i < count; ++i) {
                const Q angle = Q::scaled(startX, 3) + Q(360) * Q::ratio(i, count);
                Q within = angle - Q(static_cast<long long>((angle / Q(360)).floor())) * Q(360);
                // Exact to the decimals of B; 360 is 0.
                within = Q::decimal(model::fixedText(within, 3).toStdString());
                if (within >= Q(360))
                    within = Q(0);
                out.push_back({std::nullopt, std::nullopt, within});
            }
            return out;
        }
        const int places = m.decimals();
        const Q toMm = m.inches ? Q::decimal("25,4") : Q(1);
        static const int cosines[] = {1, 0, -1, 0};
        static const int sines[] = {0, 1, 0, -1};
        const int c = cosines[quarter], s = sines[quarter];
        const int rowCount = pattern == Pattern::Row ? 1 : rows;
        for (int r = 0; r < rowCount; ++r)
            for (int k = 0; k < count; ++k) {
                const bool edge = r == 0 || r == rowCount - 1 || k == 0 || k == count - 1;
                if (pattern == Pattern::Grid && frameOnly && !edge)
                    continue;
                const long long x = startX + k * spacing * c - r * rowSpacing * s;
                const long long y = startY + k * spacing * s + r * rowSpacing * c;
                out.push_back({Q::scaled(x, places) * toMm, Q::scaled(y, places) * toMm, std::nullopt});
            }
        return out;
    }
    void perform(Model& m, Bench* b) const override
    {
        TLochbild* w = b != nullptr ? b->run->windows.holePatterns.get() : nullptr;
        if (op == Open) {
            activate(m, b, Window::Main);
            if (b != nullptr)
                b->trigger("Lochbild1");
            m.lochbild.open = true;
            activate(m, b, Window::Lochbild);
            cycles(m, b);
            return;
        }
        activate(m, b, Window::Lochbild);
        switch (op) {
        case Start:
            if (b != nullptr)
                enter(*b, *w, m);
            m.startLochbild(pattern, targets(m));
            break;
        case Weiter:
            if (b != nullptr)
                b->click(b->find<QPushButton>(w, "Weiter"));
            m.lochbildWeiter();
            break;
        case Ende:
        case CloseBox:
            endGuide(b, w, op == CloseBox);
            m.lochbildEnde();
            if (b != nullptr)
                b->activate(Window::Main);
            break;
        case Restweg:
            if (b != nullptr)
                b->click(b->find<QCheckBox>(w, "Restweg"));
            m.restweg = !m.restweg;
            break;
        case Open:
            break;
        }
        cycles(m, b);
    }
    void enter(Bench& b, TLochbild& w, const Model& m) const
    {
        const char* radio = pattern == Pattern::Row ? "Lochreihe" : pattern == Pattern::Grid ? "Lochfeld" : "TeilungB";
        b.click(b.find<QRadioButton>(&w, radio));
        const int places = m.decimals();
        if (pattern == Pattern::Division) {
            b.type(b.find<QLineEdit>(&w, "Teilungen"), QString::number(count));
            b.type(b.find<QLineEdit>(&w, "Startwinkel"), typedText(startX, 3));
        } else {
            b.type(b.find<QLineEdit>(&w, "StartX"), typedText(startX, places));
            b.type(b.find<QLineEdit>(&w, "StartY"), typedText(startY, places));
            b.type(b.find<QLineEdit>(&w, "Winkel"), QString::number(90 * quarter));
            b.type(b.find<QLineEdit>(&w, "Abstand"), typedText(spacing, places));
            b.type(b.find<QLineEdit>(&w, "Anzahl"), QString::number(count));
            if (pattern == Pattern::Grid) {
                b.type(b.find<QLineEdit>(&w, "Abstand2"), typedText(rowSpacing, places));
                b.type(b.find<QLineEdit>(&w, "Anzahl2"), QString::number(rows));
                QCheckBox* frame = b.find<QCheckBox>(&w, "NurRand");
                if (frame->isChecked() != frameOnly)
                    b.click(frame);
            }
        }
        b.click(b.find<QPushButton>(&w, "Start"));
    }
};

struct Restart : Step {
    bool takeOver = true;
    std::string text() const override { return takeOver ? "Restart ja" : "Restart nein"; }
    void perform(Model& m, Bench* b) const override
    {
        if (b != nullptr) {
            b->restart(takeOver);
            return;
        }
        m.restart(takeOver);
        const std::array<model::Mark, 4> marks = m.mark;
        m.mark = {};
        m.tick();
        m.mark = marks;
        for (int i = 0; i < 3; ++i)
            m.tick();
    }
};

// ---- generation --------------------------------------------------------------------------

template <class T, class... Setters>
rc::Gen<CommandPtr> make(Setters... setters)
{
    if constexpr (sizeof...(Setters) == 0)
        return rc::gen::just<CommandPtr>(std::make_shared<T>());
    else
        return rc::gen::map(rc::gen::build<T>(setters...), [](const T& c) -> CommandPtr { return std::make_shared<T>(c); });
}

// One of the generators, chosen by weight (the list depends on the model).
rc::Gen<CommandPtr> weighted(std::vector<std::pair<std::size_t, rc::Gen<CommandPtr>>> options)
{
    std::size_t total = 0;
    for (const auto& o : options)
        total += o.first;
    return rc::gen::mapcat(rc::gen::inRange<std::size_t>(0, total), [options](std::size_t pick) {
        for (const auto& [weight, generator] : options) {
            if (pick < weight)
                return generator;
            pick -= weight;
        }
        return options.back().second;
    });
}

rc::Gen<Axis> anyAxis() { return rc::gen::element(model::X, model::Y, model::Z, model::B); }
rc::Gen<Axis> linearAxis() { return rc::gen::element(model::X, model::Y, model::Z); }

rc::Gen<long long> term()
{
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
        if (!off)
            continue;
        const int channel = m.channelOf(a);
        Model probe = m;
        probe.moveMachine(channel, 1000);
        const std::optional<Q> moved = probe.offTarget(a);
        if (!moved)
            continue;
        const double perCount = (*moved - *off).toDouble() / 1000;
        if (std::abs(perCount) < 1e-9)
            continue;
        const double now = off->toDouble();
        moves.push_back(rc::gen::map(rc::gen::inRange(-40, 41), [channel, now, perCount](int thousandths) -> CommandPtr {
            auto c = std::make_shared<Move>();
            c->channel = channel;
            c->delta = std::llround((thousandths / 1000.0 - now) / perCount);
            return c;
        }));
    }
    return moves;
}

rc::Gen<CommandPtr> anyCommand(const Model& m)
{
    using namespace rc;
    const auto delta = gen::weightedOneOf<long long>({
        {8, gen::inRange<long long>(-50000, 50001)},
        {2, gen::inRange<long long>(-2000000, 2000001)},
    });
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
        {3, make<Activate>(gen::set(&Activate::window, gen::element(Window::Main, Window::BWindow, Window::Circle, Window::Lochbild)))},
        {2, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Open)))},
        {2, make<Lochbild>(gen::set(&Lochbild::op, gen::just(Lochbild::Open)))},
    };
    if (m.delivering)
        options.push_back({1, make<Calibrate>(gen::set(&Calibrate::axis, m.thirdRotary ? gen::element(model::X, model::Y) : linearAxis()),
                                              gen::set(&Calibrate::delta, gen::map(gen::pair(gen::inRange<long long>(20000, 500001), gen::arbitrary<bool>()),
                                                                                   [](const std::pair<long long, bool>& d) { return d.second ? d.first : -d.first; })),
                                              gen::set(&Calibrate::ppm, gen::inRange(-5000, 5001)))});
    if (m.circle.open) {
        options.push_back({3, make<Circle>(gen::set(&Circle::op, gen::element(Circle::Ende, Circle::CloseBox, Circle::Restweg)))});
        if (!m.circle.centreConfirmed)
            options.push_back({4, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Centre)))});
        else if (!m.circle.running && !m.circle.ended)
            options.push_back({4, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Start)), gen::set(&Circle::holes, gen::element(1, 2, 4)),
                                               gen::set(&Circle::diameter, gen::map(gen::inRange(5, 101), [](int d) { return 2 * d; })),
                                               gen::set(&Circle::offset, gen::element(0, 90, 180, 270)))});
        if (m.circle.running)
            options.push_back({6, make<Circle>(gen::set(&Circle::op, gen::just(Circle::Weiter)))});
    }
    if (m.lochbild.open) {
        const auto units = gen::inRange<long long>(-100000, 100001);
        options.push_back({3, make<Lochbild>(gen::set(&Lochbild::op, gen::element(Lochbild::Ende, Lochbild::CloseBox, Lochbild::Restweg)))});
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
    if (m.lochbild.open && m.active != Window::Lochbild)
        options.push_back({3, make<Activate>(gen::set(&Activate::window, gen::just(Window::Lochbild)))});
    for (const rc::Gen<CommandPtr>& move : movesToTarget(m))
        options.push_back({6, move});
    // A restart costs as much as some fifty other steps: it comes about once in 250.
    for (auto& option : options)
        option.first *= 4;
    options.push_back({1, make<Restart>(gen::set(&Restart::takeOver, gen::arbitrary<bool>()))});
    return weighted(std::move(options));
}

// ---- regression files ---------------------------------------------------------------------

[[noreturn]] void unknownStep(const std::string& line)
{
    throw std::runtime_error("a regression file has a step the test does not know: " + line);
}

Axis axisOf(const std::string& letter, const std::string& line)
{
    const std::size_t at = letter.size() == 1 ? std::string(kAxisLetters).find(letter[0]) : std::string::npos;
    if (at == std::string::npos)
        unknownStep(line);
    return static_cast<Axis>(at);
}

// The index of `name` among `names`; a name not among them fails the replay loudly.
template <std::size_t N>
int nameIndex(const char* const (&names)[N], const std::string& name, const std::string& line)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    unknownStep(line);
}

CommandPtr parseStep(const std::string& line)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "Preset") {
        auto c = std::make_shared<Preset>();
        std::string axis;
        in >> axis >> c->style;
        c->axis = axisOf(axis, line);
        for (long long t; in >> t;)
            c->terms.push_back(t);
        return c;
    }
    for (int which = 0; which < 4; ++which) {
        static const char* const names[] = {"Nullen", "CE", "Halbieren", "Ref"};
        if (kind == names[which]) {
            auto c = std::make_shared<DatumButton>();
            std::string axis, mark;
            in >> axis >> mark;
            c->which = static_cast<DatumButton::Which>(which);
            c->axis = axisOf(axis, line);
            c->mark = mark != "nomark";
            return c;
        }
    }
    if (kind == "Undo" || kind == "Redo") {
        auto c = std::make_shared<UndoRedo>();
        c->undo = kind == "Undo";
        return c;
    }
    if (kind == "Zoll")
        return std::make_shared<Zoll>();
    if (kind == "Tool") {
        auto c = std::make_shared<Tool>();
        std::string axis;
        int mode = 2;
        in >> c->number >> axis >> mode;
        c->axis = axisOf(axis, line);
        c->mode = static_cast<Mode>(mode);
        return c;
    }
    if (kind == "ZeroPoint") {
        auto c = std::make_shared<ZeroPoint>();
        in >> c->number;
        return c;
    }
    if (kind == "Move") {
        auto c = std::make_shared<Move>();
        in >> c->channel >> c->delta;
        return c;
    }
    if (kind == "Reverse") {
        auto c = std::make_shared<Reverse>();
        std::string axis;
        in >> axis;
        c->axis = axisOf(axis, line);
        return c;
    }
    if (kind == "Rotary")
        return std::make_shared<ThirdAxisRotary>();
    if (kind == "Unplug")
        return std::make_shared<Unplug>();
    if (kind == "Calibrate") {
        auto c = std::make_shared<Calibrate>();
        std::string axis;
        in >> axis >> c->delta >> c->ppm;
        c->axis = axisOf(axis, line);
        return c;
    }
    if (kind == "Activate") {
        auto c = std::make_shared<Activate>();
        std::string name;
        in >> name;
        static const char* const names[] = {"Main", "BWindow", "Circle", "Lochbild", "Settings", "Calibration"};
        c->window = static_cast<Window>(nameIndex(names, name, line));
        return c;
    }
    if (kind == "Circle") {
        auto c = std::make_shared<Circle>();
        std::string op;
        in >> op;
        static const char* const names[] = {"open", "centre", "start", "weiter", "ende", "closebox", "restweg"};
        c->op = static_cast<Circle::Op>(nameIndex(names, op, line));
        if (c->op == Circle::Start)
            in >> c->holes >> c->diameter >> c->offset;
        return c;
    }
    if (kind == "Lochbild") {
        auto c = std::make_shared<Lochbild>();
        std::string op;
        in >> op;
        static const char* const names[] = {"open", "start", "weiter", "ende", "closebox", "restweg"};
        c->op = static_cast<Lochbild::Op>(nameIndex(names, op, line));
        if (c->op == Lochbild::Start) {
            std::string pattern;
            long long frame = 0;
            in >> pattern >> c->startX >> c->startY >> c->spacing >> c->rowSpacing >> c->quarter >> c->count >> c->rows >> frame;
            static const char* const patterns[] = {"row", "grid", "division"};
            static constexpr Pattern kinds[] = {Pattern::Row, Pattern::Grid, Pattern::Division};
            c->pattern = kinds[nameIndex(patterns, pattern, line)];
            c->frameOnly = frame != 0;
        }
        return c;
    }
    if (kind == "Restart") {
        auto c = std::make_shared<Restart>();
        std::string answer;
        in >> answer;
        static const char* const answers[] = {"nein", "ja"};
        c->takeOver = nameIndex(answers, answer, line) == 1;
        return c;
    }
    unknownStep(line);
}

// Shrinking a long failing sequence runs many shorter ones. Past a budget (seconds in
// SORVANA_SHRINK_SECONDS, 300 unless told) the smallest failing sequence found by then is
// reported and the test program ends with a failure: RapidCheck would otherwise go on
// through candidates for hours.
std::optional<QElapsedTimer> shrinking;
std::vector<std::string> smallestFailing;
std::string smallestFailure;

void endShrinkingPastBudget()
{
    if (!shrinking)
        return;
    const char* given = std::getenv("SORVANA_SHRINK_SECONDS");
    const long long budget = given != nullptr ? std::atoll(given) : 300;
    if (shrinking->elapsed() < budget * 1000)
        return;
    std::fprintf(stderr, "operator sequences: shrinking stopped after %lld s; the smallest failing sequence found (%zu steps):\n",
                 budget, smallestFailing.size());
    for (const std::string& step : smallestFailing)
        std::fprintf(stderr, "%s\n", step.c_str());
    std::fprintf(stderr, "\n%s\n", smallestFailure.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors: the broker this program started goes first.
    sharedBroker().kill();
    std::_Exit(1);
}

struct Ran {
    long long steps = 0;
    long long greenSteps = 0;
};

Ran runSequence(const std::vector<CommandPtr>& commands, bool shrinkable)
{
    if (shrinkable)
        endShrinkingPastBudget();
    Bench bench;
    std::size_t done = 0;
    try {
        Model model = bench.truth;
        for (const CommandPtr& c : commands) {
            c->checkPreconditions(model);
            c->run(model, bench);
            c->apply(model);
            ++done;
        }
        bench.settleDataOutput();
    } catch (...) {
        // Up to the step that failed.
        std::vector<std::string> steps;
        for (std::size_t i = 0; i < commands.size() && i <= done; ++i)
            steps.push_back(static_cast<const Step&>(*commands[i]).text());
        if (const char* path = std::getenv("SORVANA_SEQUENCE_FAILURE")) {
            std::ofstream out(path);
            for (const std::string& step : steps)
                out << step << '\n';
        }
        if (shrinkable) {
            if (!shrinking)
                shrinking.emplace().start();
            smallestFailing = steps;
            try {
                throw;
            } catch (const rc::detail::CaseResult& result) {
                smallestFailure = result.description;
            } catch (const std::exception& e) {
                smallestFailure = e.what();
            } catch (...) {
                smallestFailure = "an unknown exception";
            }
        }
        throw;
    }
    return {bench.steps, bench.greenSteps};
}

long long totalSteps = 0;

struct StepCount : ::testing::Environment {
    void TearDown() override
    {
        if (totalSteps > 0)
            std::printf("operator sequences: %lld steps checked against the model\n", totalSteps);
    }
};
const auto* const stepCount = ::testing::AddGlobalTestEnvironment(new StepCount);

RC_GTEST_PROP(ModelSequences, TheProgramShowsWhatTheModelSays, ())
{
    const Model initial;
    const auto commands = *rc::state::gen::commands(initial, &anyCommand);
    std::vector<CommandPtr> list(commands.begin(), commands.end());
    const Ran ran = runSequence(list, true);
    totalSteps += ran.steps;
    RC_CLASSIFY(ran.greenSteps > 0, "an axis had to show green");
}

// Every sequence that once failed, as scripts/sequences kept it.
TEST(ModelSequences, RegressionsStillPass)
{
    const QDir dir(QStringLiteral(SORVANA_SOURCE_DIR "/tests/sequences/regressions"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        std::ifstream in(dir.filePath(name).toStdString());
        std::vector<CommandPtr> commands;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                commands.push_back(parseStep(line));
        try {
            totalSteps += runSequence(commands, false).steps;
        } catch (const rc::detail::CaseResult& result) {
            ADD_FAILURE() << result.description;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
}  // namespace sorvana::sequences
