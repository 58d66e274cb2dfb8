// "Werkzeuge → Antasten …" through the program's wiring: the real windows on the offscreen
// platform, the readout cycle fed with known counts (period length 0,001: 1000 counts are
// 1 mm) and the motion measured on the test's clock, 10 ms a cycle. The finder is 6 mm
// unless a case says otherwise: its centre stays 3 mm before an edge. Every expected value
// is worked out by hand in the comments.

#include "app/ProgramWindows.h"
#include "boltcircle/ui/TLochbild.h"
#include "probing/ui/TAntasten.h"
#include "support/WindowsFixture.h"
#include "ui/ValueBox.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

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
    // One cycle with the machine at x / y (mm, on the scales), 10 ms after the last one.
    void machineAt(double x, double y)
    {
        core.sample.channelValue[0] = x * 1000;
        core.sample.channelValue[1] = y * 1000;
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

}  // namespace
}  // namespace sorvana
