/*
 * Carries out the operator's steps on the hole guides twice over: on the model, and, when a Bench
 * is given, on the running program. With a null Bench the same perform moves the model alone, so
 * every access to a widget stands behind a check of b. A guide step brings its window to the
 * front, works the controls, makes the matching change in the model and ends with cycles. Its
 * checkPreconditions reads the flags that earlier steps left in the model, so Open must come
 * before the other operations, and Start before Weiter. Restart departs from this pattern and
 * treats the two cases separately.
 */
#pragma once
// The commands on the windows and the hole guides: bringing a window to the front, the
// circle ("Teilkreis"), Lochbild, and a new run of the program on the same folder.

#include "Step.h"

#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace sorvana::sequences {

struct Activate : Step {
    Window window = Window::Main;
    std::string text() const override
    {
        // Indexed by the number of the Window value, so the order here must follow that
        // enumeration, and a new window needs its name in the same place.
        static const char* const names[] = {"Main", "BWindow", "Circle", "Lochbild", "Settings", "Calibration", "Plan"};
        return std::string("Activate ") + names[static_cast<int>(window)];
    }
    void checkPreconditions(const Model& m) const override
    {
        // A guide or plan window can come to the front only while the model holds it open; RC_PRE
        // discards the step otherwise.
        RC_PRE(window != Window::Circle || m.circle.open);
        RC_PRE(window != Window::Lochbild || m.lochbild.open);
        RC_PRE(window != Window::Plan || m.plan.open);
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, window);
        cycles(m, b);
    }
};

// One step at the circle guide. The number of holes, the diameter and the offset in degrees matter
// for Start alone; the other operations ignore them.
struct Circle : Step {
    enum Op { Open, Centre, Start, Weiter, Ende, CloseBox, Restweg };
    Op op = Open;
    int holes = 4;
    int diameter = 100;
    int offset = 0;
    std::string text() const override
    {
        // In the order of Op, whose value is the index.
        static const char* const names[] = {"open", "centre", "start", "weiter", "ende", "closebox", "restweg"};
        std::string s = std::string("Circle ") + names[op];
        if (op == Start)
            s += " " + std::to_string(holes) + " " + std::to_string(diameter) + " " + std::to_string(offset);
        return s;
    }
    void checkPreconditions(const Model& m) const override
    {
        // Ende, CloseBox and Restweg need no more than the open window; the operations below add
        // their own condition.
        if (op != Open)
            RC_PRE(m.circle.open);
        if (op == Centre)
            RC_PRE(!m.circle.centreConfirmed);
        // A circle that has ended cannot be started again until the model clears the flag.
        if (op == Start)
            RC_PRE(m.circle.centreConfirmed && !m.circle.running && !m.circle.ended);
        if (op == Weiter)
            RC_PRE(m.circle.running);
    }
    void perform(Model& m, Bench* b) const override
    {
        // Null without a bench, and used only together with b.
        TTeilkreis* w = b != nullptr ? b->run->windows.boltCircle.get() : nullptr;
        // Handled apart, since the common path below activates the circle's window, which is not
        // there yet. The action is triggered from the main window, and the model is marked open
        // before its window is activated.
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
        // Taken after the window change but before the click, so that commit gets the number of
        // recorded steps from before the operation. Centre is the one case that uses it.
        const std::size_t before = recordedSteps(b);
        switch (op) {
        case Centre: {
            if (b != nullptr)
                b->click(b->find<QPushButton>(w, "Button1"));
            m.questions << QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?");
            // The confirmed centre goes through commit, as it is a change that may be recorded.
            // The flag set afterwards rules out a second Centre and allows Start.
            commit(m, b, m.confirmCentre(), before);
            m.circle.centreConfirmed = true;
            break;
        }
        case Start:
            // The same three numbers are typed into the window and given to the model, so both
            // compute from equal inputs. Start10 is clicked last, when the fields are filled.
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
        // Both ways out differ only in the flag for endGuide; for the model they are the same end.
        case Ende:
        case CloseBox:
            endGuide(b, w, op == CloseBox);
            m.circleEnde();
            // Goes to the bench alone, not through the helper that also takes the model.
            if (b != nullptr)
                b->activate(Window::Main);  // where the program brings the operator
            break;
        case Restweg:
            if (b != nullptr)
                b->click(b->find<QCheckBox>(w, "Restweg"));
            // One flag for both guides: Lochbild's Restweg switches it too, so neither command may
            // keep its own.
            m.restweg = !m.restweg;
            break;
        // Returned above; listed so that the switch names every value of Op.
        case Open:
            break;
        }
        cycles(m, b);
    }
};

// Lists the controls that this command works, looked up when the function is called with a bench.
// A control newly used in perform belongs here too. Being inline, the object exists once however
// many sources include this header.
inline const Drives circleDrives("Circle", [](Bench& b) {
    Controls c{b.run->w.findChild<QAction*>(QStringLiteral("Teilkreis1"))};
    for (const char* name : {"Button1", "Locher", "Durchmesser", "Winkelver", "Start10", "Weiter", "Ende", "Restweg"})
        c.push_back(b.find(b.run->windows.boltCircle.get(), name));
    return c;
});

// One step at the hole-pattern guide. targets computes the holes from the same fields that enter
// types into the window, so the two must read each field in the same unit.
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
            // Writes all the values whatever the pattern, so a step can be rebuilt from its text.
            // The casts give the braced list the single type it needs.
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
        // Start has no condition beyond the open window, so it may replace a running pattern.
        if (op == Weiter)
            RC_PRE(m.lochbild.running);
    }
    // The targets the inputs give, in mm (B in degrees).
    std::vector<model::Target> targets(const Model& m) const
    {
        std::vector<model::Target> out;
        if (pattern == Pattern::Division) {
            for (int i = 0; i < count; ++i) {
                // Divides the full turn exactly and brings the angle into 0 to 360 by taking off
                // whole turns. A start of -30000 is -30 degrees; floor(-30 / 360) is -1, so the
                // result is 330.
                const Q angle = Q::scaled(startX, 3) + Q(360) * Q::ratio(i, count);
                Q within = angle - Q(static_cast<long long>((angle / Q(360)).floor())) * Q(360);
                // Exact to the decimals of B; 360 is 0.
                within = Q::decimal(model::fixedText(within, 3).toStdString());
                // Rounding can lift an angle just below a full turn, such as 359.9996, to 360.000,
                // which must read as 0.
                if (within >= Q(360))
                    within = Q(0);
                // A target holds X, Y and B in this order; an empty entry means that the axis has
                // no target.
                out.push_back({std::nullopt, std::nullopt, within});
            }
            return out;
        }
        const int places = m.decimals();
        const Q toMm = m.inches ? Q::decimal("25,4") : Q(1);
        // Quarter turns only, with quarter from 0 to 3 as index, so the directions are whole
        // numbers and the targets stay exact.
        static const int cosines[] = {1, 0, -1, 0};
        static const int sines[] = {0, 1, 0, -1};
        const int c = cosines[quarter], s = sines[quarter];
        // A row is a grid of one line; rows is ignored for it.
        const int rowCount = pattern == Pattern::Row ? 1 : rows;
        for (int r = 0; r < rowCount; ++r)
            for (int k = 0; k < count; ++k) {
                // With frameOnly the inner holes are left out: 3 rows of 4 lose 2 and keep 10. A
                // grid of one or two rows has no inner holes.
                const bool edge = r == 0 || r == rowCount - 1 || k == 0 || k == count - 1;
                if (pattern == Pattern::Grid && frameOnly && !edge)
                    continue;
                // Turns the grid about its start: k runs along the angle, r at a right angle to
                // it. With quarter 1, start 0/0, spacing 10000 and rowSpacing 5000, the hole r =
                // 1, k = 2 lies at x = -5000, y = 20000.
                const long long x = startX + k * spacing * c - r * rowSpacing * s;
                const long long y = startY + k * spacing * s + r * rowSpacing * c;
                // The numbers are in the last shown decimal of the current unit, and toMm turns
                // inches into mm, so a target keeps its length when the unit is switched later.
                out.push_back({Q::scaled(x, places) * toMm, Q::scaled(y, places) * toMm, std::nullopt});
            }
        return out;
    }
    void perform(Model& m, Bench* b) const override
    {
        TLochbild* w = b != nullptr ? b->run->windows.holePatterns.get() : nullptr;
        // As with the circle: opened from the main window, and marked open before its own window
        // is activated.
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
        // The inputs are typed and the targets computed from the same state of m, before
        // startLochbild changes it; both depend on its unit and decimals.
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
        // As with the circle, the model knows one kind of end, and the bench alone is then sent to
        // the main window.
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
    // Chooses the pattern, fills the fields which that pattern uses and clicks Start last. Values
    // left in the fields of another pattern are not touched.
    void enter(Bench& b, TLochbild& w, const Model& m) const
    {
        const char* radio = pattern == Pattern::Row ? "Lochreihe" : pattern == Pattern::Grid ? "Lochfeld" : "TeilungB";
        b.click(b.find<QRadioButton>(&w, radio));
        const int places = m.decimals();
        if (pattern == Pattern::Division) {
            b.type(b.find<QLineEdit>(&w, "Teilungen"), QString::number(count));
            // Angles have three decimals in either unit, as in targets, while the lengths below
            // follow the model's decimals.
            b.type(b.find<QLineEdit>(&w, "Startwinkel"), typedText(startX, 3));
        } else {
            b.type(b.find<QLineEdit>(&w, "StartX"), typedText(startX, places));
            b.type(b.find<QLineEdit>(&w, "StartY"), typedText(startY, places));
            // In whole degrees: quarter 3 is typed as 270.
            b.type(b.find<QLineEdit>(&w, "Winkel"), QString::number(90 * quarter));
            b.type(b.find<QLineEdit>(&w, "Abstand"), typedText(spacing, places));
            b.type(b.find<QLineEdit>(&w, "Anzahl"), QString::number(count));
            if (pattern == Pattern::Grid) {
                b.type(b.find<QLineEdit>(&w, "Abstand2"), typedText(rowSpacing, places));
                b.type(b.find<QLineEdit>(&w, "Anzahl2"), QString::number(rows));
                QCheckBox* frame = b.find<QCheckBox>(&w, "NurRand");
                // The box keeps its state from an earlier start and a click inverts it, so it is
                // clicked only when it differs from the wanted state.
                if (frame->isChecked() != frameOnly)
                    b.click(frame);
            }
        }
        b.click(b.find<QPushButton>(&w, "Start"));
    }
};

// Covers the controls of all three patterns, although a single Start works only those of its own.
inline const Drives lochbildDrives("Lochbild", [](Bench& b) {
    Controls c{b.run->w.findChild<QAction*>(QStringLiteral("Lochbild1"))};
    for (const char* name : {"Lochreihe", "Lochfeld", "TeilungB", "Teilungen", "Startwinkel", "StartX", "StartY", "Winkel", "Abstand", "Anzahl",
                             "Abstand2", "Anzahl2", "NurRand", "Start", "Weiter", "Ende", "Restweg"})
        c.push_back(b.find(b.run->windows.holePatterns.get(), name));
    return c;
});

// Has no precondition of its own, so it may fall in the middle of a run of either guide.
struct Restart : Step {
    bool takeOver = true;
    std::string text() const override { return takeOver ? "Restart ja" : "Restart nein"; }
    void perform(Model& m, Bench* b) const override
    {
        // With a bench the whole step is left to its restart, and m is not touched here.
        if (b != nullptr) {
            b->restart(takeOver);
            return;
        }
        m.restart(takeOver);
        // The marks are set aside for the first tick after the restart and put back for the three
        // that follow. The copy is taken after m.restart, so it holds the marks as the restart
        // left them.
        const std::array<model::Mark, 4> marks = m.mark;
        m.mark = {};
        m.tick();
        m.mark = marks;
        for (int i = 0; i < 3; ++i)
            m.tick();
    }
};

}  // namespace sorvana::sequences
