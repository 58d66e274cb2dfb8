/*
 * Each step applies one operator action or machine event to the model and, when a bench is given,
 * also to the running program; with a null bench the model advances alone. A typical step
 * activates the window it needs, drives the controls, makes the same change in the model and lets
 * cycles run. Where an action has an outcome to commit, recordedSteps is read before the deciding
 * clicks and passed on to commit. Preconditions discard steps that the current state does not
 * allow. The Drives constants beside the steps list the controls those steps operate.
 */
#pragma once
// The commands on the axes: setting, zeroing, clearing, halving, reference runs, undo and
// redo, the unit, tools and zero points chosen in the main window, the machine's motion,
// the count directions, the third axis as a rotary one, the unit unplugged, Kalibrieren.

#include "Step.h"

#include "compensation/ui/TKalibrieren.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "support/Waiting.h"
#include "ui/Tastenfeld.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace sorvana::sequences {

// The controls of the main window's axis blocks, of each axis.
template <class Pick>
Controls ofBlocks(Bench& b, Pick pick)
{
    // Goes through the linear axes only, so a step that also works on B has to add the B window's
    // controls itself. What pick returns for a block is appended in order.
    Controls out;
    for (AxisId a : kLinearAxes)
        for (QObject* o : pick(b.run->w.block(a)))
            out.push_back(o);
    return out;
}

// Found by object name; a name that no action carries gives null.
inline QAction* menuItem(Bench& b, const char* name) { return b.run->w.findChild<QAction*>(QString::fromLatin1(name)); }

// The terms are whole numbers in units of the last decimal place: with three places, 12500 stands
// for 12.5.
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
    // Style 0 types only the sum; the other styles, the keypad too, type the terms as arithmetic.
    // Terms 1500 and -250 are typed as 1500 minus 250 in the given places, while the model is
    // given their sum, 1250.
    QString typed(int places) const
    {
        long long sum = 0;
        for (long long t : terms)
            sum += t;
        if (style == 0)
            return typedText(sum, places);
        QString out;
        for (long long t : terms) {
            // The first term gets a sign only when it is negative; later ones get one each time.
            // The number itself is then written without its sign, so no term carries two.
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
        // Angles are typed with three places whatever the unit; lengths follow the places the
        // model uses at present. The same count scales the sum for the model, so both sides get
        // the same value.
        const int places = rotary ? 3 : m.decimals();
        long long sum = 0;
        for (long long t : terms)
            sum += t;
        const std::size_t before = recordedSteps(b);
        // The model has to know that the B entry is in use before anything is typed. It is told
        // that the entry was left only when the value was accepted, further down.
        if (rotary)
            m.enterBValue();
        if (b != nullptr)
            typeAndSet(*b, typed(places));
        const Model::Outcome out = m.preset(axis, Q::scaled(sum, places));
        // A message means the value was refused: it is noted as expected and nothing is committed.
        if (!out.message.isEmpty())
            m.messages << out.message;  // the B window's entry keeps the focus to type anew
        else
            commit(m, b, out, before);
        if (rotary && out.message.isEmpty())
            m.leaveBValue();
        cycles(m, b);
    }
    void typeAndSet(Bench& b, const QString& text) const
    {
        // B returns here before the style is looked at, so style 2 is typed directly for B and the
        // keypad serves the linear axes only.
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
        // Triggered only when the keypad is off, since no step here switches it off again and a
        // later one may find it on.
        if (!b.run->core.keypadOn)
            b.trigger("Tastenfeld1");
        // The click below goes straight through QTest and not through the bench, so the entry is
        // put among the driven controls by hand.
        b.drivenThisStep.insert(controlKey(entry->parent()));
        QTest::mouseClick(entry, Qt::LeftButton);
        TTastenfeld* keypad = nullptr;
        // The pointer is fetched anew at each poll, because there is no keypad until the click has
        // opened one.
        if (!test::waitUntil([&] { return (keypad = b.run->windows.keypad->keypad()) != nullptr && keypad->isVisible(); }))
            RC_FAIL("the keypad did not open");
        // Keys are found by the label they show; the first match is pressed, and a label without a
        // key fails the run instead of dropping a character.
        auto press = [&](const QString& label) {
            for (QPushButton* key : keypad->findChildren<QPushButton*>())
                if (key->text() == label) {
                    QTest::mouseClick(key, Qt::LeftButton);
                    return;
                }
            RC_FAIL("no key " + label.toStdString());
        };
        press(QStringLiteral("C"));
        // The minus key is labelled with the typographic minus sign, so the hyphen in the text has
        // to be translated; the other characters are their own labels. "5-3" presses 5, the minus
        // key and 3.
        for (QChar c : text)
            press(c == QLatin1Char('-') ? QStringLiteral("\u2212") : QString(c));
        QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
        // Waiting until the keypad is gone keeps the next entry from finding this one still open.
        if (!test::waitUntil([&] { return b.run->windows.keypad->keypad() == nullptr; }))
            RC_FAIL("the keypad did not close");
        b.quiet();
    }
};

inline const Drives presetDrives("Preset", [](Bench& b) {
    Controls c = ofBlocks(b, [](const AxisBlock& k) { return Controls{k.presetEntry, k.preset}; });
    // "Tastenfeld1" belongs here because a preset in style 2 may have to switch the keypad on
    // first.
    c.insert(c.end(), {b.run->windows.bAxis->Setzen_B, b.run->windows.bAxis->Setzenb, menuItem(b, "Tastenfeld1")});
    return c;
});

// Nullen, CE, Halbieren, Ref with or without its mark.
struct DatumButton : Step {
    // The order has to match the names in text(), which are indexed by this value.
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
        // The early return comes before leaveBValue on purpose: a button that cannot take the
        // focus leaves a B entry as it was.
        if (which == Ref && !m.identified) {
            // Until a unit has answered, "Ref" cannot be pressed (nor take the focus).
            if (b != nullptr)
                press(*b);
            cycles(m, b);
            return;
        }
        // Pressing one of the buttons takes the focus out of the B entry, so the model leaves it
        // before the outcome is worked out.
        if (rotary)
            m.leaveBValue();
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
        // The outcome of the button is committed first, then the run itself follows. B uses input
        // 3; the linear axes use their own index. The run is given three cycles where the other
        // buttons get one.
        if (which == Ref) {
            // The reference run of the axis's own input (B's own, also when B shows Z's).
            m.referenceRun(rotary ? 3 : axis, mark);
            cycles(m, b, 3);
        } else {
            cycles(m, b);
        }
    }
    // Whether the run will find its mark is set on the simulated unit before the click, because
    // the click is what starts the run. For B the last branch can only mean Ref, as the
    // preconditions exclude "Halbieren" there.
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
            // "Halbieren" is an action of the value box and not a button. Its name is the box's
            // own name with "_Halbieren" appended, which datumDrives has to build in the same way.
            b.trigger(block.valueBox->findChild<QAction*>(block.valueBox->objectName() + QStringLiteral("_Halbieren")));
            break;
        case Ref:
            b.unit.nextRunFindsItsMark = mark;
            b.click(block.reference);
            break;
        }
    }
};

inline const Drives datumDrives("Nullen, CE, Halbieren, Ref", [](Bench& b) {
    Controls c = ofBlocks(b, [](const AxisBlock& k) {
        return Controls{k.zero, k.clear, k.reference, k.valueBox->findChild<QAction*>(k.valueBox->objectName() + QStringLiteral("_Halbieren"))};
    });
    const TB_Achse_Form& w = *b.run->windows.bAxis;
    c.insert(c.end(), {w.Zaehlerb_Nullen, w.Nulpunktb_loeschen, w.Referenzpunkt_b});
    return c;
});

struct UndoRedo : Step {
    bool undo = true;
    std::string text() const override { return undo ? "Undo" : "Redo"; }
    // The text of the undone or redone step becomes the status directly; unlike a preset, nothing
    // goes through commit.
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger(undo ? "Rueckgaengig1" : "Wiederholen1");
        m.status = undo ? m.undoStep() : m.redoStep();
        cycles(m, b);
    }
};

inline const Drives undoDrives("Undo, Redo", [](Bench& b) { return Controls{menuItem(b, "Rueckgaengig1"), menuItem(b, "Wiederholen1")}; });

struct Zoll : Step {
    std::string text() const override { return "Zoll"; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr)
            b->trigger("Zoll1");
        m.inches = !m.inches;
        // Called after the switch, so that the plan's units are worked out with the new unit.
        model::planUnitsShown(m);
        cycles(m, b);
    }
};

inline const Drives zollDrives("Zoll", [](Bench& b) { return Controls{menuItem(b, "Zoll1")}; });

// The mode's number is also the index into the block's compensation items, so the two orders have
// to stay the same. The tool number is typed first, because the item clicked afterwards applies to
// the tool chosen by then.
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

inline const Drives toolDrives("Tool", [](Bench& b) {
    Controls c = ofBlocks(b, [](const AxisBlock& k) { return Controls(k.compensationItems.begin(), k.compensationItems.end()); });
    c.push_back(b.run->w.Werkzeug_Nr);
    return c;
});

struct ZeroPoint : Step {
    int number = 0;
    std::string text() const override { return "ZeroPoint " + std::to_string(number); }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        // Typing the number is the whole action; no button follows.
        if (b != nullptr)
            b->type(b->run->w.Nullpunkt_NR, QString::number(number));
        m.chooseZeroPoint(number);
        cycles(m, b);
    }
};

inline const Drives zeroPointDrives("ZeroPoint", [](Bench& b) { return Controls{b.run->w.Nullpunkt_NR}; });

// The scales count within 24 bits: the machine stays where they can count.
constexpr long long kFarthest = 8000000;

// Works on the machine and not on a window, so nothing is activated. The delta is in counts of the
// scale and may be negative.
struct Move : Step {
    int channel = 0;
    long long delta = 0;
    std::string text() const override { return "Move " + std::to_string(channel) + " " + std::to_string(delta); }
    void checkPreconditions(const Model& m) const override
    {
        const long long to = m.counts[static_cast<std::size_t>(channel)] + delta;
        // Landing exactly on the limit is allowed: from 7999990 a delta of 10 passes, and one of
        // 11 is discarded.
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
        // The item is chosen from the direction before the change, so it has to be triggered
        // before the model flips. A reversed axis gets its "Normal" item, any other its "Umkehr"
        // one.
        if (b != nullptr)
            b->trigger(m.reversed[axis] ? normal[axis] : reverse[axis]);
        m.reversed[axis] = !m.reversed[axis];
        cycles(m, b);
    }
};

inline const Drives reverseDrives("Reverse", [](Bench& b) {
    Controls c;
    for (const char* name : {"Normalx", "Normaly", "Normalz", "Normalb", "Umkehrx", "Umkehry", "Umkehrz", "umkehrb"})
        c.push_back(menuItem(b, name));
    return c;
});

// Each run flips the setting, so a second one makes the third axis linear again. The settings
// window must be opened from the menu before it can be activated, and it is closed before the main
// window becomes active again.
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

inline const Drives rotaryDrives("Rotary", [](Bench& b) {
    return Controls{menuItem(b, "Referenzpunktverschiebung"), b.find<QCheckBox>(b.run->windows.axisSettings.get(), "dritte_Achse_als_Drehachse")};
});

// The machine at a steady feed: a second standing, then one input moved by the same counts
// every tenth of a second for some cycles (the next step comes a second later).
struct Feed : Step {
    int channel = 0;
    long long perCycle = 10;
    int count = 6;
    std::string text() const override
    {
        return "Feed " + std::to_string(channel) + " " + std::to_string(perCycle) + " " + std::to_string(count);
    }
    // Checking the end position is enough, because all moves go the same way: 10 counts in 6
    // cycles end 60 counts on. For these values the loop below tests 10, 20, 30, 40 and 50 counts,
    // times the period, against the motion threshold and discards only exact equality.
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.delivering);
        const long long to = m.counts[static_cast<std::size_t>(channel)] + perCycle * count;
        RC_PRE(to <= kFarthest && to >= -kFarthest);
        // Half a second of changes spanning exactly a motion's threshold: a program in doubles
        // may take it for a motion or not.
        for (long long changes = 1; changes <= 5 && changes < count; ++changes)
            RC_PRE(!(Q(changes * (perCycle < 0 ? -perCycle : perCycle)) * m.setup().period[static_cast<std::size_t>(channel)]
                     == model::motionThreshold(m, channel)));
    }
    void perform(Model& m, Bench* b) const override
    {
        // This cycle still runs at the usual second, so the machine stands before the feed begins;
        // only then does the clock change to a tenth of a second.
        cycles(m, b);
        m.cycleMillis = 100;
        for (int i = 0; i < count; ++i) {
            if (b != nullptr)
                b->unit.counts[static_cast<std::size_t>(channel)] += perCycle;
            m.moveMachine(channel, perCycle);
            cycles(m, b);
        }
        // The model's clock has to go back to a second, or the steps that follow would be reckoned
        // at the pace of the feed.
        m.cycleMillis = 1000;
    }
};

// An axis renamed through its menu item: a letter typed over the old one, Enter.
struct Rename : Step {
    // Only X, Y and Z can be renamed: the list of menu items has three entries and is indexed by
    // the axis.
    Axis axis = model::X;
    std::string name = "X";
    std::string text() const override { return std::string("Rename ") + kAxisLetters[axis] + " " + name; }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr) {
            static const char* const items[] = {"Xumbennenen", "yumbennenen", "Zumbennenen"};
            b->trigger(items[axis]);
            QLineEdit* entry = b->run->w.block(programAxis(axis)).rename;
            // The keys are sent straight through QTest, so the entry is noted as driven by hand
            // and the bench is brought to rest afterwards.
            b->drivenThisStep.insert(controlKey(entry));
            QTest::keyClicks(entry, QString::fromStdString(name));
            QTest::keyClick(entry, Qt::Key_Return);
            b->quiet();
        }
        m.names[axis] = QString::fromStdString(name);
        cycles(m, b);
    }
};

inline const Drives renameDrives("Rename", [](Bench& b) {
    Controls c = ofBlocks(b, [](const AxisBlock& k) { return Controls{k.rename}; });
    for (const char* item : {"Xumbennenen", "yumbennenen", "Zumbennenen"})
        c.push_back(menuItem(b, item));
    return c;
});

// A toggle: the next one plugs the unit in again. While it delivers nothing, the preconditions of
// Feed and Calibrate discard those steps.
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
    // Must not be 0, because the gauge is divided by the distance travelled.
    long long delta = 100000;
    int ppm = 0;
    std::string text() const override
    {
        return std::string("Calibrate ") + kAxisLetters[axis] + " " + std::to_string(delta) + " " + std::to_string(ppm);
    }
    void checkPreconditions(const Model& m) const override
    {
        RC_PRE(m.delivering);
        // A rotary third axis has no length that a gauge block could measure.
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
            // The first face is taken before the counts change, so the distance between the two
            // faces is exactly delta.
            b->click(window->ErsteFlaeche);
            b->unit.counts[static_cast<std::size_t>(axis)] += delta;
        }
        m.moveMachine(axis, delta);
        cycles(m, b);
        // The scale read t; the gauge is L = t (1 + ppm 10^-6), typed to the micrometre.
        const Q travel = Q(delta < 0 ? -delta : delta) * m.setup().period[axis];
        // Adding a half before floor rounds to the nearest micrometre. With a period of 0.001,
        // 100000 counts are 100; at 12 ppm the gauge would be 100.0012 and is typed as 100.001.
        const Q gauge = Q::scaled(static_cast<long long>(((travel * (Q(1) + Q::ratio(ppm, 1000000))) * Q(1000) + Q::ratio(1, 2)).floor()), 3);
        // Worked out again from the rounded gauge, since that is all the program gets to see: the
        // example yields 10 and not the 12 it started from.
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
            // The text need not equal the model's own, only be one that the model accepts for the
            // exact value; anything else fails the run.
            if (!kept.matches(seen))
                RC_FAIL("Kalibrieren offers " + seen.toStdString() + " µm/m, the model " + kept.text.toStdString());
            // From here the model calculates with the factor the program showed, so a difference
            // at a rounding boundary does not carry on into later positions. Without a bench the
            // model's own text is used.
            factorText = seen;
            b->click(window->Uebernehmen);
            b->click(window->Schliessen);
        }
        commit(m, b, m.calibrate(axis, Q::decimal(factorText.toStdString())), before);
        activate(m, b, Window::Main);
        cycles(m, b);
    }
};

inline const Drives calibrateDrives("Calibrate", [](Bench& b) {
    TKalibrieren& w = *b.run->windows.calibration;
    Controls c(w.AchseItems.begin(), w.AchseItems.end());
    c.insert(c.end(), {menuItem(b, "Kalibrieren1"), w.ErsteFlaeche, w.ZweiteFlaeche, w.Nennmass, w.Tasterdurchmesser, w.Aussen, w.Uebernehmen,
                       w.Schliessen});
    return c;
});

}  // namespace sorvana::sequences
