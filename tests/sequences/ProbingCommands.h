#pragma once
// The commands on the window "Antasten": opening it, the six functions, inside or outside,
// the skew's edge, the finder's diameter typed or "aus Werkzeug", a touch (the finder brought
// to the part with a motion of some counts, then "Erfassen" by button, Space or Enter), a
// touch while an axis shows a device error, the side buttons, "Letzten Punkt löschen",
// "Neu", "Übernehmen" into the axes or a zero point, "Als Winkel für Lochbild" and the end.

#include "AxisCommands.h"
#include "ModelRules.h"
#include "ProbingBench.h"
#include "Step.h"

#include "boltcircle/ui/TLochbild.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <istream>
#include <utility>
#include <vector>

namespace sorvana::sequences {

using model::Probe;

inline constexpr const char* kProbeNames[] = {"kantex", "kantey", "mittex", "mittey", "kreis", "schraeg"};
inline constexpr const char* kProbeButtons[] = {"KanteX", "KanteY", "MittellinieX", "MittellinieY", "Kreismitte", "Schraeglage"};

namespace probing {

inline QWidget* window(Bench* b) { return b != nullptr ? &probingWindow(*b) : nullptr; }

template <class T>
T* control(Bench& b, const char* name)
{
    return b.find<T>(&probingWindow(b), name);
}

// The window to the front (it stays open on top of the others).
inline void toFront(Model& m, Bench* b) { activate(m, b, Window::Probing); }

inline bool centreLine(Probe f) { return f == Probe::CentreLineX || f == Probe::CentreLineY; }
inline bool edge(Probe f) { return f == Probe::EdgeX || f == Probe::EdgeY; }

// A length typed in the window's unit: `units` of its last place, in mm.
inline Q typedMillimetres(const Model& m, long long units)
{
    const Q typed = Q::scaled(units, m.decimals());
    return m.inches ? typed * model::kInch : typed;
}

inline void typeDiameter(Model& m, Bench* b, long long units)
{
    if (b != nullptr) {
        QLineEdit* entry = control<QLineEdit>(*b, "Durchmesser");
        b->type(entry, typedText(units, m.decimals()));
        // Leaving the entry puts the diameter in force.
        QTest::keyClick(entry, Qt::Key_Tab);
        b->quiet();
    }
    m.probe.entry = Q::scaled(units, m.decimals());
    m.probe.entryText = typedText(units, m.decimals());
    m.probe.entryDoubtful = false;
    model::applyDiameter(m);
    m.probe.entryFocused = true;
}

inline bool validDiameter(const Q& mm) { return mm > Q(0) && mm <= Q(50); }

}  // namespace probing

struct ProbingOpen : Step {
    std::string text() const override { return "Probing open"; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger("Antasten1");
        model::showProbing(m);
        probing::toFront(m, b);
        cycles(m, b);
    }
};

struct ProbingFunction : Step {
    Probe function = Probe::EdgeX;
    std::string text() const override { return std::string("Probing function ") + kProbeNames[static_cast<int>(function)]; }
    void checkPreconditions(const Model& m) const override { RC_PRE(m.probe.open); }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        if (b != nullptr)
            b->click(probing::control<QRadioButton>(*b, kProbeButtons[static_cast<int>(function)]));
        model::ProbingState& p = m.probe;
        if (function != p.function)
            p.points.clear();
        p.function = function;
        p.note = model::Texts(QString());
        p.entryFocused = false;
        cycles(m, b);
    }
};

// "innen" or "außen" (centre lines and circles), or the skew's edge along X or Y.
struct ProbingChoice : Step {
    bool skew = false;
    bool second = false;  // außen; along Y
    std::string text() const override
    {
        return std::string("Probing ") + (skew ? (second ? "edge y" : "edge x") : (second ? "contact aussen" : "contact innen"));
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        const Probe f = m.probe.function;
        const bool shown = skew ? f == Probe::Skew : (probing::centreLine(f) || f == Probe::Circle);
        RC_PRE(shown);
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        if (b != nullptr)
            b->click(probing::control<QRadioButton>(*b, skew ? (second ? "EntlangY" : "EntlangX") : (second ? "Aussen" : "Innen")));
        (skew ? m.probe.alongY : m.probe.outside) = second;
        m.probe.entryFocused = false;
        cycles(m, b);
    }
};

// The finder's diameter typed in the unit shown (its last place), then the entry left.
struct ProbingDiameter : Step {
    long long units = 6000;
    std::string text() const override { return "Probing diameter " + std::to_string(units); }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(probing::validDiameter(probing::typedMillimetres(m, units)));
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        probing::typeDiameter(m, b, units);
        cycles(m, b);
    }
};

// "Werkzeug Nr." typed and "aus Werkzeug": the tool table's diameter and fine correction;
// where that is refused as a finder's, the operator types `fallback` instead.
struct ProbingFromTool : Step {
    int tool = 1;
    long long fallback = 6000;
    std::string text() const override { return "Probing tool " + std::to_string(tool) + " " + std::to_string(fallback); }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(probing::validDiameter(probing::typedMillimetres(m, fallback)));
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        if (b != nullptr) {
            b->type(probing::control<QLineEdit>(*b, "WerkzeugNr"), QString::number(tool));
            b->click(probing::control<QPushButton>(*b, "AusWerkzeug"));
        }
        model::ProbingState& p = m.probe;
        p.entryFocused = true;
        if (tool < 1 || tool > 10) {
            m.messages << QStringLiteral("Bitte eine Werkzeugnummer von 1 bis 10 eingeben");
            cycles(m, b);
            return;
        }
        const model::Model::ToolRow& row = m.tools[static_cast<std::size_t>(tool - 1)];
        const Q diameter = row[1] + row[3];
        if (!(diameter > Q(0))) {
            m.messages << QStringLiteral("Werkzeug %1 hat keinen gültigen Durchmesser").arg(tool);
            cycles(m, b);
            return;
        }
        const Q shown = m.inUnit(diameter);
        p.entry = model::fifteenDigits(shown);
        p.entryText = model::generalText(p.entry);
        if (b != nullptr && !(p.entry == shown)) {
            p.entryText = probing::control<QLineEdit>(*b, "Durchmesser")->text();
            p.entry = adoptFifteenDigits(p.entryText, shown, "Antasten's diameter from the tool");
        }
        p.entryDoubtful = false;
        if (probing::validDiameter(m.inches ? p.entry * model::kInch : p.entry)) {
            model::applyDiameter(m);
            p.entryFocused = false;
        } else {
            m.messages << QStringLiteral("Der Durchmesser des Kantentasters muss größer als 0 und höchstens 50 mm sein");
            probing::typeDiameter(m, b, fallback);
        }
        cycles(m, b);
    }
};

// The finder brought to a touch: from where the machine stands by (dx, dy) counts, or for
// Kreismitte to a corner of a rectangle (its sides `width` and `height` µm from the first
// touch), the last `approach` counts along the function's axis (X for the others) as one
// motion, the last digit flickering by `flicker` counts and back; then "Erfassen" by its
// button, Space or Enter.
struct ProbingTouch : Step {
    long long dx = 0, dy = 0;
    int approach = 20;
    int flicker = 0;
    int how = 0;  // 0 the button, 1 Space, 2 Enter
    int corner = 0;
    long long width = 20000, height = 15000;
    std::string text() const override
    {
        static const char* const hows[] = {"button", "space", "enter"};
        return "Probing touch " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(approach) + " "
               + std::to_string(flicker) + " " + hows[how] + " " + std::to_string(corner) + " " + std::to_string(width) + " "
               + std::to_string(height);
    }
    int approachAxis(const Model& m) const { return model::onY(m.probe.function) ? 1 : 0; }
    // Kreismitte's rectangle (counts X1 Y1 X2 Y2) with the first touch, `dx` `dy` from where
    // the machine stands, as its corner `corner`.
    std::array<long long, 4> rectangleFrom(const Model& m) const
    {
        const auto side = [&](long long microns, int axis) {
            return static_cast<long long>((Q::scaled(microns, 3) / m.setup().period[static_cast<std::size_t>(axis)]).floor());
        };
        const long long w = side(width, 0), h = side(height, 1);
        const long long x = m.counts[0] + dx, y = m.counts[1] + dy;
        const long long x1 = (corner & 1) != 0 ? x - w : x;
        const long long y1 = (corner & 2) != 0 ? y - h : y;
        return {x1, y1, x1 + w, y1 + h};
    }
    // Where the touch lies (counts of X and Y), and the corner for Kreismitte.
    std::pair<std::array<long long, 2>, int> target(const Model& m) const
    {
        if (m.probe.function != Probe::Circle)
            return {{m.counts[0] + dx, m.counts[1] + dy}, -1};
        const std::array<long long, 4> r = m.probe.points.empty() ? rectangleFrom(m) : m.probe.rectangle;
        return {{(corner & 1) != 0 ? r[2] : r[0], (corner & 2) != 0 ? r[3] : r[1]}, corner};
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(how == 0 || !m.probe.entryFocused);
        RC_PRE(m.probe.function != Probe::Circle || m.probe.points.size() < 6);
        const auto [at, c] = target(m);
        for (long long v : at)
            RC_PRE(v + approach <= kFarthest && v - approach >= -kFarthest);
    }
    void moveTo(Model& m, Bench* b, int channel, long long to) const
    {
        const long long delta = to - m.counts[static_cast<std::size_t>(channel)];
        if (b != nullptr)
            b->unit.counts[static_cast<std::size_t>(channel)] += delta;
        m.moveMachine(channel, delta);
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        const auto [at, c] = target(m);
        if (m.probe.function == Probe::Circle && m.probe.points.empty())
            m.probe.rectangle = rectangleFrom(m);
        const int axis = approachAxis(m);
        moveTo(m, b, 0, at[0] - (axis == 0 ? approach : 0));
        moveTo(m, b, 1, at[1] - (axis == 1 ? approach : 0));
        cycles(m, b);
        moveTo(m, b, axis, at[static_cast<std::size_t>(axis)]);
        cycles(m, b);
        if (flicker != 0) {
            moveTo(m, b, axis, at[static_cast<std::size_t>(axis)] + flicker);
            cycles(m, b);
            moveTo(m, b, axis, at[static_cast<std::size_t>(axis)]);
            cycles(m, b);
        }
        if (b != nullptr)
            press(*b);
        erfassen(m, b, c);
        if (how == 0)
            m.probe.entryFocused = false;
        cycles(m, b);
    }
    void press(Bench& b) const
    {
        if (how == 0) {
            b.click(probing::control<QPushButton>(b, "Erfassen"));
            return;
        }
        QWidget* w = &probingWindow(b);
        QWidget* focus = w->focusWidget() != nullptr ? w->focusWidget() : w;
        QTest::keyClick(focus, how == 1 ? Qt::Key_Space : Qt::Key_Return);
        b.quiet();
    }
    // "Erfassen" as the model sees it: the diameter entry read, then the touch taken from the
    // newest reading, or refused.
    static void erfassen(Model& m, Bench* b, int corner)
    {
        model::applyDiameter(m);
        model::ProbingState& p = m.probe;
        if (!m.delivering) {
            p.note = QStringLiteral("Keine Messwerte: die Anzeige ist grau");
            return;
        }
        const int axis = model::onY(p.function) ? 1 : 0;
        const std::vector<int> sides = model::approachSides(m, axis);
        int side = sides.front();
        // Where the motion came to exactly its threshold: the side the program took.
        if (b != nullptr && model::sideCounts(p.function) && sides.size() > 1) {
            side = sideTaken(*b, sides);
            model::agreeSide(m, axis, side);
        }
        model::capture(m, side, corner);
    }
};

// A touch while the unit reports a device error on X or Y: "Erfassen" takes nothing.
struct ProbingFault : Step {
    int axis = 0;
    int code = 1;
    std::string text() const override { return std::string("Probing fault ") + (axis == 1 ? "Y " : "X ") + std::to_string(code); }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(m.delivering);
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        const auto report = [&](int c) {
            if (b != nullptr)
                b->unit.errorCode[static_cast<std::size_t>(axis)] = c;
            m.errorCode[static_cast<std::size_t>(axis)] = c;
        };
        report(code);
        cycles(m, b);
        if (b != nullptr)
            b->click(probing::control<QPushButton>(*b, "Erfassen"));
        model::applyDiameter(m);
        m.probe.note = QStringLiteral("Keine Messwerte: %1 zeigt einen Gerätefehler").arg(m.nameOf(axis == 1 ? model::Y : model::X));
        m.probe.entryFocused = false;
        report(0);
        cycles(m, b);
    }
};

// The buttons below the points: the edge's side "von −X" / "von +X", "Letzten Punkt
// löschen", "Neu"; each can be pressed only while there are points.
struct ProbingPoints : Step {
    enum Op { Minus, Plus, TakeBack, New };
    Op op = New;
    std::string text() const override
    {
        static const char* const names[] = {"side minus", "side plus", "takeback", "new"};
        return std::string("Probing ") + names[op];
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(op > Plus || probing::edge(m.probe.function));
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        static const char* const buttons[] = {"VonMinus", "VonPlus", "LetzterPunktLoeschen", "Neu"};
        if (b != nullptr)
            b->click(probing::control<QPushButton>(*b, buttons[op]));
        model::ProbingState& p = m.probe;
        if (!p.points.empty()) {
            p.entryFocused = false;
            switch (op) {
            case Minus:
            case Plus: {
                const int side = op == Minus ? 1 : -1;  // as the digits count
                p.points.front().side = m.reversed[model::onY(p.function) ? model::Y : model::X] ? -side : side;
                break;
            }
            case TakeBack:
                p.points.pop_back();
                p.note = model::Texts(QString());
                break;
            case New:
                p.points.clear();
                p.note = model::Texts(QString());
                break;
            }
        }
        cycles(m, b);
    }
};

// "Übernehmen": each axis the result lies on shows `x` / `y` (its last place, typed in the
// unit shown) there: set ("Achse setzen", one step of undo) or written into zero point `row`.
struct ProbingTakeOver : Step {
    bool zeroPoint = false;
    int row = 1;
    long long x = 0, y = 0;
    std::string text() const override
    {
        return std::string("Probing takeover ") + (zeroPoint ? "zeropoint " : "axis ") + std::to_string(row) + " " + std::to_string(x) + " "
               + std::to_string(y);
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(m.probe.function != Probe::Skew);
        RC_PRE(!model::probeDoubtful(m));
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        model::ProbingState& p = m.probe;
        const bool circle = p.function == Probe::Circle;
        std::vector<Axis> axes;
        if (circle || !model::onY(p.function))
            axes.push_back(model::X);
        if (circle || model::onY(p.function))
            axes.push_back(model::Y);
        if (b != nullptr) {
            b->click(probing::control<QRadioButton>(*b, zeroPoint ? "InNullpunkt" : "AchseSetzen"));
            if (zeroPoint)
                b->type(probing::control<QLineEdit>(*b, "NullpunktNr"), QString::number(row));
            for (Axis a : axes)
                b->type(probing::control<QLineEdit>(*b, a == model::X ? "WertX" : "WertY"), typedText(a == model::X ? x : y, m.decimals()));
        }
        p.entryFocused = true;
        const std::optional<model::ProbeResult> result = model::probeResult(m);
        const std::size_t before = recordedSteps(b);
        if (b != nullptr)
            b->click(probing::control<QPushButton>(*b, "Uebernehmen"));
        if (!result) {
            cycles(m, b);
            return;
        }
        if (zeroPoint && (row < 1 || row > 10)) {
            m.messages << QStringLiteral("Bitte eine Nullpunktnummer von 1 bis 10 eingeben");
            cycles(m, b);
            return;
        }
        // A zero point beyond what its table takes is not written.
        if (zeroPoint)
            for (Axis a : axes) {
                const Q exact = (a == model::X ? *result->x : *result->y) + m.zeroPointOf(a) - probing::typedMillimetres(m, a == model::X ? x : y);
                if (exact.abs() > Q::decimal("9999,999")) {
                    m.messages << QStringLiteral("Nullpunktverschiebung %1 zu Groß !").arg(QLatin1String(model::axisName(a)));
                    p.entryFocused = false;
                    cycles(m, b);
                    return;
                }
            }
        p.entryFocused = false;
        model::Texts said(zeroPoint ? QStringLiteral("Nullpunkt %1 geschrieben: mit ihm zeigt ").arg(row) : QStringLiteral("Übernommen: jetzt zeigt "));
        const std::array<Q, 4> offsets = m.offset;
        for (Axis a : axes) {
            const Q value = probing::typedMillimetres(m, a == model::X ? x : y);
            const Q at = a == model::X ? *result->x : *result->y;
            said = said + model::Texts(a == axes.front() ? QString() : QStringLiteral(", ")) + model::Texts(m.nameOf(a) + QStringLiteral(" dort "))
                   + model::shownText(m.inUnit(value), m.decimals());
            if (!zeroPoint) {
                m.offset[a] += value - at;
                continue;
            }
            // The row such that, with it chosen, the axis reads the value there.
            const Q exact = at + m.zeroPointOf(a) - value;
            Q& cell = m.zeroPoints[static_cast<std::size_t>(row - 1)][a];
            cell = b != nullptr ? adoptFifteenDigits(b->run->windows.zeroPointTable.coordinate(row, programAxis(a)), exact,
                                                     std::string("zero point ") + std::to_string(row) + " " + model::axisName(a))
                                : model::fifteenDigits(exact);
        }
        if (!zeroPoint)
            commit(m, b, m.outcomeOf(axes, model::Kind::Antasten, offsets, m.centre), before);
        p.points.clear();
        p.note = said;
        cycles(m, b);
    }
};

// "Als Winkel für Lochbild": the skew goes to Lochbild, which comes to the front.
struct ProbingAngle : Step {
    std::string text() const override { return "Probing angle"; }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.probe.open);
        RC_PRE(m.probe.function == Probe::Skew);
        RC_PRE(!model::probeDoubtful(m));
    }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        if (b != nullptr)
            b->click(probing::control<QPushButton>(*b, "WinkelFuerLochbild"));
        const std::optional<long double> angle = model::probeResult(m) ? model::skewAngle(m) : std::nullopt;
        if (!angle) {
            cycles(m, b);
            return;
        }
        m.probe.entryFocused = false;
        m.probe.note = model::Texts(QStringLiteral("Winkel ")) + *model::skewAngleText(m) + model::Texts(QStringLiteral("° an Lochbild übergeben"));
        m.probe.open = false;
        m.lochbild.open = true;
        if (b != nullptr) {
            TLochbild& l = *b->run->windows.holePatterns;
            bool ok = false;
            const double offered = QLocale().toDouble(b->find<QLineEdit>(&l, "Winkel")->text(), &ok);
            if (!ok || std::fabs(offered - static_cast<double>(*angle)) > 1e-9)
                RC_FAIL("Lochbild's angle reads \"" + b->find<QLineEdit>(&l, "Winkel")->text().toStdString() + "\", the skew is "
                        + std::to_string(static_cast<double>(*angle)));
            if (b->find<QRadioButton>(&l, "TeilungB")->isChecked())
                RC_FAIL("Lochbild still divides B after the skew came as its angle");
        }
        activate(m, b, Window::Lochbild);
        cycles(m, b);
    }
};

// "Ende", or the title bar's close box (the operator then goes to the main window).
struct ProbingEnd : Step {
    bool closeBox = false;
    std::string text() const override { return closeBox ? "Probing end closebox" : "Probing end ende"; }
    void checkPreconditions(const Model& m) const override { RC_PRE(m.probe.open); }
    void perform(Model& m, Bench* b) const override
    {
        probing::toFront(m, b);
        endGuide(b, probing::window(b), closeBox);
        m.probe.open = false;
        if (!closeBox)
            m.probe.entryFocused = false;
        activate(m, b, Window::Main);
        cycles(m, b);
    }
};

inline const Drives probingDrives("Probing", [](Bench& b) {
    QWidget* w = &probingWindow(b);
    Controls c{b.run->w.findChild<QAction*>(QStringLiteral("Antasten1"))};
    for (const char* name : kProbeButtons)
        c.push_back(b.find(w, name));
    for (const char* name : {"Innen", "Aussen", "EntlangX", "EntlangY", "Durchmesser", "WerkzeugNr", "AusWerkzeug", "Erfassen",
                             "VonMinus", "VonPlus", "LetzterPunktLoeschen", "Neu", "AchseSetzen", "InNullpunkt", "NullpunktNr",
                             "WertX", "WertY", "Uebernehmen", "WinkelFuerLochbild", "Ende"})
        c.push_back(b.find(w, name));
    return c;
});

// The commands of the window that may come next, with their weights (in the units of the
// other commands' weights).
std::vector<std::pair<std::size_t, rc::Gen<CommandPtr>>> probingCommands(const Model& m);
// A line of a regression file that starts with "Probing"; a failure for one it does not know.
CommandPtr parseProbingStep(std::istream& in, const std::string& line);

}  // namespace sorvana::sequences
