// "Werkzeuge → Antasten …" through the program's wiring: the real windows on the offscreen
// platform, the readout cycle fed with known counts (period length 0,001: 1000 counts are
// 1 mm) and the motion measured on the test's clock, 10 ms a cycle. The finder is 6 mm
// unless a case says otherwise: its centre stays 3 mm before an edge. Every expected value
// is worked out by hand in the comments.

#include "app/ProgramWindows.h"
#include "boltcircle/ui/TLochbild.h"
#include "compensation/ui/TKalibrieren.h"
#include "probing/ui/TAntasten.h"
#include "support/WindowsFixture.h"
#include "ui/ValueBox.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

namespace sorvana {
namespace {

struct AntastenWiring : test::WindowsFixture {
    TAntasten& window = windows.probing->window();
    qint64 now = 0;

    AntastenWiring()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        windows.journal.open(folder.path());
        for (AxisId a : kLinearAxes)
            core.settingsOf(a).periodLength = 0.001;
        windows.motion->setClock([this] { return now; });
        deviceDelivers();
        showMainWindow();
    }
    // One cycle with the machine at x / y (mm, on the scales: whole counts of each axis's
    // period length), 10 ms after the last one.
    void machineAt(double x, double y)
    {
        core.sample.channelValue[0] = std::round(x / core.settingsOf(AxisId::X).periodLength);
        core.sample.channelValue[1] = std::round(y / core.settingsOf(AxisId::Y).periodLength);
        now += 10;
        w.SchleifeTimer();
    }
    // The machine comes to x / y in 0,1 mm steps from 2 mm before on `axis` (from the
    // minus side for a positive `from`, the plus side for a negative one).
    void approach(double x, double y, AxisId axis, double from)
    {
        for (int step = 20; step >= 0; --step) {
            const double off = from * step / 20.0;
            machineAt(axis == AxisId::X ? x - off : x, axis == AxisId::Y ? y - off : y);
        }
        for (int i = 0; i < 5; ++i)
            machineAt(x, y);
    }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
    void trigger(const char* name) { w.action(name)->trigger(); }
    void open()
    {
        trigger("Antasten1");
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    void type(const char* entry, const QString& text)
    {
        QLineEdit* e = control<QLineEdit>(entry);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    QString text(const char* label) { return control<QLabel>(label)->text(); }
    QStringList points()
    {
        QStringList out;
        const QListWidget* list = control<QListWidget>("Punkte");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void preset(AxisId axis, const QString& value)
    {
        w.block(axis).presetEntry->setEditText(value);
        press(w.block(axis).preset);
    }
    // Kalibrieren on X, outside over a gauge of 100 with a finder of 10: the faces at the
    // scale's 0 and -109,976 give 110 / 109,976 - 1 = 218,23 µm/m, taken over.
    void calibrateX()
    {
        trigger("Kalibrieren1");
        QWidget& calibration = *windows.calibration;
        const auto in = [&](const char* name) { return calibration.findChild<QWidget*>(QString::fromLatin1(name)); };
        press(qobject_cast<QAbstractButton*>(in("AchseX")));
        machineAt(0, 10);
        press(qobject_cast<QAbstractButton*>(in("ErsteFlaeche")));
        machineAt(-109.976, 10);
        press(qobject_cast<QAbstractButton*>(in("ZweiteFlaeche")));
        for (const auto& [entry, typed] : {std::pair{"Nennmass", "100"}, std::pair{"Tasterdurchmesser", "10"}}) {
            auto* e = qobject_cast<QLineEdit*>(in(entry));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(typed));
        }
        press(qobject_cast<QAbstractButton*>(in("Aussen")));
        press(qobject_cast<QAbstractButton*>(in("Uebernehmen")));
        ASSERT_EQ(core.compensationOf(AxisId::X).linearFactor, 218.23) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        calibration.hide();
    }
};

TEST_F(AntastenWiring, TheMenuItemShowsTheWindowInFrontAndTheBWindowStepsBack)
{
    QAction* item = w.action("Antasten1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Antasten …"));
    EXPECT_EQ(item->property("helpContext").toInt(), 2200);
    const QList<QAction*> tools = w.menu("Bearbeiten")->actions();
    ASSERT_GE(tools.size(), 5);
    EXPECT_EQ(tools[3]->objectName(), QStringLiteral("Lochbild1"));
    EXPECT_EQ(tools[4], item) << "after Lochbild in \"Werkzeuge\"";

    stacking.calls.clear();
    open();
    EXPECT_EQ(stacking.calls, QStringList{QStringLiteral("B-Achse off")});
    click("Ende");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(stacking.calls.contains(QStringLiteral("B-Achse on"))) << "the B window back in front";
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 10000)) << "the main window in front";
}

// An edge on X from the minus side: the spindle stops at 47, the edge lies at 47 + 3 = 50.
// "Übernehmen" with 0: the set offset moves by 0 − 50, so X reads 0,000 at 50 and −3,000
// where the spindle stands. One undo gives X back what it showed.
TEST_F(AntastenWiring, AnEdgeTakenOverReadsZeroThereAndOneUndoTakesItBack)
{
    open();
    type("Durchmesser", QStringLiteral("6"));
    approach(47, 10, AxisId::X, 2);
    click("Erfassen");
    EXPECT_EQ(text("Seite"), QStringLiteral("angefahren von −X"));
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante X bei 50,000"));
    click("Uebernehmen");
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Übernommen: jetzt zeigt X dort 0,000"));
    machineAt(47, 10);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("-3,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("10,000")) << "Y untouched";
    machineAt(50, 10);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));

    trigger("Rueckgaengig1");
    EXPECT_EQ(w.statusText(0), QStringLiteral("X: Antasten rückgängig gemacht"));
    machineAt(50, 10);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("50,000"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A bore about X 30, Y 20 of Ø 40: the finder's centre touches at 20 − 3 = 17 from it, at
// (47 / 20), (30 / 37) and (13 / 20). Its centre taken over as 0 / 0 reads 0,000 / 0,000;
// X and Y come back together with one undo.
TEST_F(AntastenWiring, ABoresCentreReadsZeroAndOneUndoTakesBothBack)
{
    open();
    type("Durchmesser", QStringLiteral("6"));
    click("Kreismitte");
    for (const auto& [x, y] : {std::pair{47.0, 20.0}, std::pair{30.0, 37.0}, std::pair{13.0, 20.0}}) {
        machineAt(x, y);
        click("Erfassen");
    }
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kreismitte X 30,000 Y 20,000, Ø 40,000, größte Abweichung 0,000"));
    click("Uebernehmen");
    machineAt(30, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("0,000"));
    machineAt(47, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("17,000"));

    trigger("Rueckgaengig1");
    EXPECT_EQ(w.statusText(0), QStringLiteral("X, Y: Antasten rückgängig gemacht"));
    machineAt(30, 20);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("30,000"));
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("20,000"));
    trigger("Rueckgaengig1");
    EXPECT_EQ(w.statusText(0), QStringLiteral("Nichts rückgängig zu machen")) << "one step for both";
}

// Zero point 1 (Y 2) is selected and Y is preset to 1 at the scale's 0: Y shows
// 0 − 2 + 3, so its set offset is 3. The finder comes down in −Y to the scale's 13 (Y
// shows 13 − 2 + 3 = 14): from the plus side, the edge lies at 14 − 3 = 11. Written into
// zero point 3 to read 5: 11 + 2 − 5 = 8. With zero point 3 selected the edge (the scale's
// 13 − 3 = 10) reads 10 − 8 + 3 = 5.
TEST_F(AntastenWiring, ZeroPoint3WrittenAndSelectedReadsTheValue)
{
    windows.zeroPointTable.setCoordinate(1, AxisId::Y, QStringLiteral("2"));
    windows.zeroPointTable.zeroPointDataChanged = false;
    w.setZeroPointSelectionText(QStringLiteral("1"));
    machineAt(0, 0);
    w.block(AxisId::Y).presetEntry->setEditText(QStringLiteral("1"));
    QTest::mouseClick(w.block(AxisId::Y).preset, Qt::LeftButton);
    machineAt(0, 0);
    ASSERT_EQ(digits(AxisId::Y), QStringLiteral("1,000"));

    open();
    type("Durchmesser", QStringLiteral("6"));
    click("KanteY");
    approach(0, 13, AxisId::Y, -2);
    click("Erfassen");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante Y bei 11,000"));
    type("WertY", QStringLiteral("5"));
    click("InNullpunkt");
    type("NullpunktNr", QStringLiteral("3"));
    click("Uebernehmen");
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Nullpunkt 3 geschrieben: mit ihm zeigt Y dort 5,000"));
    EXPECT_EQ(windows.zeroPointTable.coordinate(3, AxisId::Y), QStringLiteral("8"));
    EXPECT_EQ(windows.zeroPointTable.coordinate(3, AxisId::X), QStringLiteral("0")) << "an edge on Y writes Y only";
    EXPECT_TRUE(windows.zeroPointTable.zeroPointDataChanged) << "saved as the table is";
    EXPECT_EQ(windows.zeroPoints->findChild<QLineEdit*>(QStringLiteral("NY3"))->text(), QStringLiteral("8"));
    machineAt(0, 10);
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("11,000")) << "zero point 1 still selected";

    w.setZeroPointSelectionText(QStringLiteral("3"));
    machineAt(0, 10);
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("5,000"));

    type("NullpunktNr", QStringLiteral("11"));
    approach(0, 13, AxisId::Y, -2);
    click("Erfassen");
    click("Uebernehmen");
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Bitte eine Nullpunktnummer von 1 bis 10 eingeben"));
}

// In Zoll the finder and the value are typed in inches: 0,25 in = 6,35 mm. The spindle
// stops at the scale's 25,4 mm (1 in) coming in +X: the edge lies at 25,4 + 3,175 =
// 28,575 mm = 1,125 in. Taken over as 0,5 in (12,7 mm): at 28,575 mm X reads 0,5000 in.
TEST_F(AntastenWiring, InInchesTheFinderAndTheValueAreInches)
{
    w.action("Zoll1")->setChecked(true);
    open();
    type("Durchmesser", QStringLiteral("0,25"));
    approach(25.4, 0, AxisId::X, 2);
    click("Erfassen");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante X bei 1,1250"));
    type("WertX", QStringLiteral("0,5"));
    click("Uebernehmen");
    machineAt(28.575, 0);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,5000"));
    // Kept in mm, as the settings file keeps every length.
    QFile file(w.settingsFile().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[Antasten]\r\nKantentaster=6,35\r\n"));
}

// X renamed U: the window's function, result and note name U, and so does the journal.
TEST_F(AntastenWiring, ARenamedAxisIsNamedEverywhere)
{
    w.startRename(AxisId::X);
    QTest::keyClicks(w.block(AxisId::X).rename, QStringLiteral("u"));
    w.renameStep(AxisId::X);
    open();
    EXPECT_EQ(control<QRadioButton>("KanteX")->text(), QStringLiteral("Kante U"));
    type("Durchmesser", QStringLiteral("6"));
    approach(-10, 0, AxisId::X, -2);  // from the plus side: the edge at −10 − 3 = −13
    click("Erfassen");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante U bei -13,000"));
    click("Uebernehmen");
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Übernommen: jetzt zeigt U dort 0,000"));
    machineAt(-13, 0);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    trigger("Rueckgaengig1");
    EXPECT_EQ(w.statusText(0), QStringLiteral("U: Antasten rückgängig gemacht"));
}

// The finder's diameter: kept in the settings file at once, read when the window first
// shows; taken from a tool as diameter + fine (8 − 0,02 = 7,98).
TEST_F(AntastenWiring, TheFinderComesFromTheSettingsFileOrATool)
{
    {
        QFile file(w.settingsFile().path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Antasten]\r\nKantentaster=4\r\n");
    }
    windows.toolTable.setValue(2, ToolField::Diameter, 8);
    windows.toolTable.setValue(2, ToolField::DiameterFine, -0.02);
    open();
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("4"));
    type("WerkzeugNr", QStringLiteral("2"));
    click("AusWerkzeug");
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("7,98"));
    QFile file(w.settingsFile().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Antasten]\r\nKantentaster=7,98\r\n"));
    type("WerkzeugNr", QStringLiteral("3"));  // an empty row: no diameter
    click("AusWerkzeug");
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Werkzeug 3 hat keinen gültigen Durchmesser"));
}

// While no device delivers (grey digits) no point is taken.
TEST_F(AntastenWiring, NoPointWhileTheDigitsAreGrey)
{
    open();
    core.sample.status = 0;  // the unit stops answering
    machineAt(5, 5);
    click("Erfassen");
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Keine Messwerte: die Anzeige ist grau"));
}

// The skew along X: from (0 / 0) to (100 / 100) the edge rises at 45°. Lochbild gets it
// as its angle, leaves "Teilung B" for a row and comes to the front; "Antasten" goes.
TEST_F(AntastenWiring, TheSkewBecomesLochbildsAngle)
{
    TLochbild& patterns = *windows.holePatterns;
    patterns.findChild<QRadioButton*>(QStringLiteral("TeilungB"))->setChecked(true);
    open();
    click("Schraeglage");
    machineAt(0, 0);
    click("Erfassen");
    machineAt(100, 100);
    click("Erfassen");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Schräglage 45,000°"));
    click("WinkelFuerLochbild");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(patterns.isVisible());
    EXPECT_TRUE(patterns.findChild<QRadioButton*>(QStringLiteral("Lochreihe"))->isChecked());
    EXPECT_EQ(patterns.findChild<QLineEdit*>(QStringLiteral("Winkel"))->text(), QStringLiteral("45"));
}

// A touch stays where it was on the machine: the edge found at the touch at 47 (from the
// minus side, the edge at 50 on the scale) is shown through whatever comes between the
// touch and "Übernehmen", and taken over from there: X then reads −3,000 at the touch
// (3,000 counting the other way) and 0,000 at the edge. Some cases begin with a Nullen at
// the scale's 20 before the touch, so that there is a datum to clear or undo.
TEST_F(AntastenWiring, ATouchStaysWhereItWasWhateverComesBetween)
{
    struct Case {
        const char* what;
        bool zeroedAt20First;
        std::function<void()> between;
        const char* resultThen;
        const char* atTheTouch;
        const char* atTheEdge;  // none where the scale's error compensation changes lengths
    };
    const Case cases[] = {
        // X reads 0 at 47: the edge 3 further.
        {"Nullen at the touch", false, [&] { press(w.block(AxisId::X).zero); }, "Kante X bei 3,000", "-3,000", "0,000"},
        {"Setzen 100 at the touch", false, [&] { preset(AxisId::X, QStringLiteral("100")); }, "Kante X bei 103,000",
         "-3,000", "0,000"},
        // Before: 47 − 20 + 3 = 30; cleared or undone: the scale's 50.
        {"CE", true, [&] { press(w.block(AxisId::X).clear); }, "Kante X bei 50,000", "-3,000", "0,000"},
        {"undo", true, [&] { trigger("Rueckgaengig1"); }, "Kante X bei 50,000", "-3,000", "0,000"},
        // Ref clears the datum; the mark found adds the shift of 10: 50 + 10.
        {"Ref, the mark found", true,
         [&] {
             press(w.block(AxisId::X).reference);
             core.setReferenceState(AxisId::X, kReferenceFound);
         },
         "Kante X bei 60,000", "-3,000", "0,000"},
        // Zero point 2 at X 12,5 selected: 50 − 12,5.
        {"another zero point", false, [&] { w.setZeroPointSelectionText(QStringLiteral("2")); }, "Kante X bei 37,500",
         "-3,000", "0,000"},
        // 218,23 µm/m: the touch at 47 x 1,00021823 = 47,01026, the edge 3 further.
        {"Kalibrieren", false, [&] { calibrateX(); }, "Kante X bei 50,010", "-3,000", nullptr},
        // Counting the other way the touch reads −47, approached from its plus side now.
        {"the count direction reversed", false, [&] { trigger("Umkehrx"); }, "Kante X bei -50,000", "3,000", "0,000"},
        // The table (0 at 0, 0,1 at 100) acts once the mark is found, and the shift of 10
        // with it: 47 − 0,047 + 10 + 3.
        {"a table coming into force", false, [&] { core.setReferenceState(AxisId::X, kReferenceFound); },
         "Kante X bei 59,953", "-3,000", nullptr},
    };
    windows.zeroPointTable.setCoordinate(2, AxisId::X, QStringLiteral("12,5"));
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
    w.setReferenceButtonsEnabled(true);
    open();
    type("Durchmesser", QStringLiteral("6"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case from a machine without a datum, a factor, a table or a found mark.
        trigger("Normalx");
        w.setZeroPointSelectionText(QStringLiteral("0"));
        core.compensationOf(AxisId::X) = {};
        core.setReferenceState(AxisId::X, kReferenceNone);
        core.axis(AxisId::X).setOffset = 0;
        if (std::string_view(c.what) == "a table coming into force")
            core.compensationOf(AxisId::X).table = {{0, 0}, {100, 0.1}};
        if (c.zeroedAt20First) {
            machineAt(20, 10);
            press(w.block(AxisId::X).zero);
        }
        approach(47, 10, AxisId::X, 2);
        click("Erfassen");
        ASSERT_EQ(text("Ergebnis"), c.zeroedAt20First ? QStringLiteral("Kante X bei 30,000") : QStringLiteral("Kante X bei 50,000"));

        c.between();
        machineAt(47, 10);
        EXPECT_EQ(text("Ergebnis"), QString::fromUtf8(c.resultThen)) << "shown as the digits read it now";
        click("Uebernehmen");
        EXPECT_EQ(text("Hinweis"), QStringLiteral("Übernommen: jetzt zeigt X dort 0,000"));
        machineAt(47, 10);
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.atTheTouch));
        if (c.atTheEdge) {
            machineAt(50, 10);
            EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.atTheEdge));
        }
    }
}

// Into a zero point the same: the edge (the scale's 50) touched at 47, X zeroed there,
// then written into zero point 3 to read 0. With zero point 3 selected the edge reads
// 0,000 and the touch −3,000.
TEST_F(AntastenWiring, ATouchWrittenIntoAZeroPointAfterANullenReadsTheValueAtTheEdge)
{
    open();
    type("Durchmesser", QStringLiteral("6"));
    approach(47, 10, AxisId::X, 2);
    click("Erfassen");
    press(w.block(AxisId::X).zero);
    machineAt(47, 10);
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante X bei 3,000"));
    click("InNullpunkt");
    type("NullpunktNr", QStringLiteral("3"));
    click("Uebernehmen");
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Nullpunkt 3 geschrieben: mit ihm zeigt X dort 0,000"));
    w.setZeroPointSelectionText(QStringLiteral("3"));
    machineAt(50, 10);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    machineAt(47, 10);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("-3,000"));
}

// A slot with its walls at the scale's 37 and 73 (a 6 mm finder: its centre touches at 40
// and 70): the left wall touched coming down in −X, X zeroed there, the right wall coming
// up in +X, where X reads 30. The slot's centre lies 15 from the first touch, its width is
// 30 + 6 = 36, inside; taken over as 0 it reads 0,000 at the scale's 55.
TEST_F(AntastenWiring, ACentreLineWithANullenBetweenItsTouches)
{
    open();
    type("Durchmesser", QStringLiteral("6"));
    click("MittellinieX");
    approach(40, 10, AxisId::X, -2);
    click("Erfassen");
    press(w.block(AxisId::X).zero);
    approach(70, 10, AxisId::X, 2);
    click("Erfassen");
    EXPECT_EQ(points(), QStringList({QStringLiteral("Punkt 1: X 0,000 Y 10,000, angefahren von +X"),
                                     QStringLiteral("Punkt 2: X 30,000 Y 10,000, angefahren von −X")}));
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Mitte X bei 15,000, Breite 36,000"));
    EXPECT_TRUE(control<QRadioButton>("Innen")->isChecked());
    click("Uebernehmen");
    machineAt(55, 10);
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
}

// A coarse scale whose last digit flickers by one count at the touch keeps the side the
// finder came from: X comes up in +X to count 4700 (10 µm: 47) or 3700 (0,0127 mm, a
// 0,0005 in scale: 46,99) and then reads one count more and back, again and again.
TEST_F(AntastenWiring, AFlickeringLastDigitKeepsTheSide)
{
    struct Case {
        double periodLength;
        double counts;
        const char* edge;
    };
    for (const Case& c : {Case{0.01, 4700, "Kante X bei 50,000"}, Case{0.0127, 3700, "Kante X bei 49,990"}}) {
        SCOPED_TRACE(c.periodLength);
        core.settingsOf(AxisId::X).periodLength = c.periodLength;
        open();
        type("Durchmesser", QStringLiteral("6"));
        const double touch = c.counts * c.periodLength;
        approach(touch, 10, AxisId::X, 2);
        for (int i = 0; i < 40; ++i)
            machineAt(touch + (i % 2 == 0 ? c.periodLength : 0), 10);
        click("Erfassen");
        EXPECT_EQ(text("Seite"), QStringLiteral("angefahren von −X"));
        EXPECT_EQ(text("Ergebnis"), QString::fromUtf8(c.edge));
        click("Neu");
    }
}

// Counts that jump without a motion tell no side: after the finder came up in +X to 47,
// the unit is plugged in again and counts from 0 where the machine stands, the count
// direction is reversed or the third input switched to B (the estimate starts afresh as a
// whole). "Erfassen" then asks for the side.
TEST_F(AntastenWiring, CountsThatJumpWithoutAMotionTellNoSide)
{
    struct Case {
        const char* what;
        std::function<void()> jump;
    };
    auto* thirdAxis = windows.axisSettings->findChild<QCheckBox*>(QStringLiteral("dritte_Achse_als_Drehachse"));
    ASSERT_NE(thirdAxis, nullptr);
    const Case cases[] = {
        {"the third input switched to B", [&] { thirdAxis->setChecked(true); }},
        {"the unit plugged in again",
         [&] {
             core.sample.status = 0;
             machineAt(47, 10);
             core.sample.status = 1;
             machineAt(0, 0);
         }},
        {"the count direction reversed", [&] { trigger("Umkehrx"); }},
    };
    open();
    type("Durchmesser", QStringLiteral("6"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trigger("Normalx");
        approach(47, 10, AxisId::X, 2);
        c.jump();
        for (int i = 0; i < 5; ++i)
            machineAt(core.sample.channelValue[0] / 1000, core.sample.channelValue[1] / 1000);
        click("Erfassen");
        EXPECT_EQ(text("Seite"), QStringLiteral("Anfahrrichtung unbekannt"));
        EXPECT_EQ(text("Ergebnis"), QStringLiteral("Von welcher Seite wurde angefahren? „von −X“ oder „von +X“ wählen"));
        click("Neu");
    }
}

// An axis that shows a device error gives no point: its name in force is said.
TEST_F(AntastenWiring, NoPointWhileXOrYShowsADeviceError)
{
    w.startRename(AxisId::Y);
    QTest::keyClicks(w.block(AxisId::Y).rename, QStringLiteral("v"));
    w.renameStep(AxisId::Y);
    open();
    click("Kreismitte");
    for (const auto& [channel, message] : {std::pair{0, "Keine Messwerte: X zeigt einen Gerätefehler"},
                                           std::pair{1, "Keine Messwerte: V zeigt einen Gerätefehler"}}) {
        SCOPED_TRACE(message);
        core.sample.channelErrorCode[channel] = 1;
        machineAt(5, 5);
        click("Erfassen");
        EXPECT_EQ(text("Hinweis"), QString::fromUtf8(message));
        EXPECT_TRUE(points().isEmpty());
        core.sample.channelErrorCode[channel] = 0;
    }
    machineAt(5, 5);
    click("Erfassen");
    EXPECT_EQ(points().size(), 1) << "taken once the digits are measured again";
}

// A result that would give a zero point beyond the table's +-9999,999 writes nothing: the
// edge at 15 read as -9990 needs 10005.
TEST_F(AntastenWiring, AZeroPointTheTableWouldRefuseIsNotWritten)
{
    open();
    type("Durchmesser", QStringLiteral("6"));
    approach(12, 0, AxisId::X, 2);
    click("Erfassen");
    ASSERT_EQ(text("Ergebnis"), QStringLiteral("Kante X bei 15,000"));
    type("WertX", QStringLiteral("-9990"));
    click("InNullpunkt");
    type("NullpunktNr", QStringLiteral("4"));
    click("Uebernehmen");
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Nullpunktverschiebung X zu Groß !"));
    EXPECT_EQ(windows.zeroPointTable.coordinate(4, AxisId::X), QStringLiteral("0"));
    EXPECT_EQ(points().size(), 1) << "the touch stays for another value";
    type("WertX", QStringLiteral("-9984"));
    click("Uebernehmen");
    EXPECT_EQ(windows.zeroPointTable.coordinate(4, AxisId::X), QStringLiteral("9999"));
}

// Zoll switched in the main window while points are held: at the next cycle the points,
// the result and the finder's entry are in inches, not only when the window comes back
// to the front.
TEST_F(AntastenWiring, ZollInTheMainWindowTurnsTheHeldPointsAtOnce)
{
    open();
    type("Durchmesser", QStringLiteral("6,35"));
    approach(25.4, 0, AxisId::X, 2);
    click("Erfassen");
    ASSERT_EQ(text("Ergebnis"), QStringLiteral("Kante X bei 28,575"));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    trigger("Zoll1");
    machineAt(25.4, 0);
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante X bei 1,1250"));
    EXPECT_EQ(points(), QStringList{QStringLiteral("Punkt 1: X 1,0000 Y 0,0000, angefahren von \u2212X")});
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("0,25"));
}

// "Neu" can no longer be pressed once the points are gone: the focus goes to "Erfassen",
// so the next Enter takes a touch instead of landing in "X soll zeigen".
TEST_F(AntastenWiring, AfterNeuEnterTakesTheNextTouch)
{
    open();
    approach(12, 0, AxisId::X, 2);
    click("Erfassen");
    click("Neu");
    ASSERT_TRUE(points().isEmpty());
    EXPECT_EQ(window.focusWidget(), control("Erfassen"));
    approach(20, 0, AxisId::X, 2);
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(points().size(), 1);
    EXPECT_EQ(control<QLineEdit>("WertX")->text(), QStringLiteral("0"));
}

}  // namespace
}  // namespace sorvana
