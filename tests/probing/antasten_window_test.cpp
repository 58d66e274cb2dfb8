// The window "Antasten" on the offscreen platform with a host double that records what it
// is asked: the operator chooses a function, types the finder's diameter, takes points with
// "Erfassen" or Space, reads the result and takes it over. Expected values are worked out
// by hand in the comments.

#include "core/ReadingCheck.h"
#include "probing/ProbingHost.h"
#include "probing/ProbingInputs.h"
#include "probing/ui/TAntasten.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include "support/QtPrinters.h"

namespace sorvana {

// Failure messages name the axis and the numbers taken over.
inline void PrintTo(const DatumTakeOver& t, std::ostream* os)
{
    *os << "{" << axisLetter(t.axis).toStdString() << ", " << t.resultPosition << ", " << t.value << "}";
}
inline bool operator==(const DatumTakeOver& a, const DatumTakeOver& b)
{
    return a.axis == b.axis && a.resultPosition == b.resultPosition && a.value == b.value;
}

namespace {

using Takes = std::vector<DatumTakeOver>;

class RecordingHost : public ProbingHost {
public:
    Outcome<MachinePoint> touch() override
    {
        if (!position)
            return Outcome<MachinePoint>::refused(kNoReadingsMessage);
        return {MachinePoint{(*position)[0], (*position)[1]}, QString()};
    }
    // The digits read the scales' readings as they are.
    DatumFrame datumFrame() override { return {}; }
    const MotionEstimate& motion() const override { return moves; }
    LengthUnit lengthUnit() const override { return unit; }
    int shownDecimals(AxisId axis) const override { return axis == AxisId::Y ? decimalsY : decimalsX; }
    AxisNames axisNames() const override { return names; }
    std::optional<double> toolDiameter(int toolNumber) const override
    {
        const auto t = tools.find(toolNumber);
        return t == tools.end() ? std::nullopt : std::optional(t->second);
    }
    QString finderDiameterSetting() const override { return keptDiameter; }
    void rememberFinderDiameter(const QString& text) override
    {
        keptDiameter = text;
        remembered << text;
    }
    void takeOverDatum(const Takes& takeOvers) override { datums.push_back(takeOvers); }
    std::optional<QString> writeZeroPoint(int row, const Takes& takeOvers) override
    {
        zeroPoints.push_back({row, takeOvers});
        return zeroPointFailure;
    }
    void offerRowAngle(double degrees) override { angles.push_back(degrees); }
    void showMainWindow() override { ++mainWindowShown; }

    // The machine at x / y (mm), standing still.
    void at(double x, double y) { position = LinearPosition{x, y, 0}; }

    std::optional<LinearPosition> position = LinearPosition{0, 0, 0};
    MotionEstimate moves;
    LengthUnit unit = LengthUnit::Millimetre;
    int decimalsX = 3;
    int decimalsY = 3;
    AxisNames names;
    std::map<int, double> tools;
    QString keptDiameter = QStringLiteral("6");
    QStringList remembered;
    std::vector<Takes> datums;
    std::vector<std::pair<int, Takes>> zeroPoints;
    std::optional<QString> zeroPointFailure;
    std::vector<double> angles;
    int mainWindowShown = 0;
};

struct AntastenWindow : ::testing::Test {
    test::ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<TAntasten> window;

    // Made when a test has set the host up, as the program makes it once its settings are read.
    void open()
    {
        if (!window)
            window = std::make_unique<TAntasten>(dialogs, host);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 10000));
    }
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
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
    }
    // A point taken with the machine standing at x / y.
    void captureAt(double x, double y)
    {
        host.at(x, y);
        click("Erfassen");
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
    bool enabled(const char* name) { return control(name)->isEnabled(); }
};

// Three points on a bore: the centre, and the bore's diameter with the finder's 6 mm
// (kept in the settings) added; taking the last one back and starting anew.
TEST_F(AntastenWindow, CircleFromThreePoints)
{
    open();
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("6"));
    click("Kreismitte");
    EXPECT_TRUE(control<QRadioButton>("Innen")->isChecked());
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Punkt 1 antasten und erfassen (mindestens 3)"));
    // The finder's centre on a circle of radius 7,5 about (10 / −5).
    captureAt(17.5, -5);
    captureAt(10, 2.5);
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Punkt 3 antasten und erfassen (mindestens 3)"));
    EXPECT_FALSE(enabled("Uebernehmen"));
    captureAt(2.5, -5);
    EXPECT_EQ(points(), QStringList({QStringLiteral("Punkt 1: X 17,500 Y -5,000"), QStringLiteral("Punkt 2: X 10,000 Y 2,500"),
                                     QStringLiteral("Punkt 3: X 2,500 Y -5,000")}));
    // 2 x 7,5 + 6 = 21.
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kreismitte X 10,000 Y -5,000, Ø 21,000, größte Abweichung 0,000"));
    EXPECT_TRUE(enabled("Uebernehmen"));
    // A boss: 2 x 7,5 − 6 = 9.
    click("Aussen");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kreismitte X 10,000 Y -5,000, Ø 9,000, größte Abweichung 0,000"));

    click("LetzterPunktLoeschen");
    EXPECT_EQ(points().size(), 2);
    EXPECT_FALSE(enabled("Uebernehmen"));
    click("Neu");
    EXPECT_TRUE(points().isEmpty());
    EXPECT_FALSE(enabled("Neu"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(host.remembered.isEmpty()) << "the kept diameter was not changed";
    EXPECT_TRUE(host.datums.empty()) << "nothing changes before Übernehmen";
}

// Space and Enter take a point unless the focus is in an entry: there Space is typed and
// Enter moves on.
TEST_F(AntastenWindow, SpaceAndEnterCapture)
{
    open();
    click("Kreismitte");
    control("Kreismitte")->setFocus();
    host.at(1, 2);
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    ASSERT_EQ(points(), QStringList{QStringLiteral("Punkt 1: X 1,000 Y 2,000")});
    control("Erfassen")->setFocus();
    host.at(3, 4);
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(points().size(), 2);
    QTest::keyClick(window->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(points().size(), 3);

    QLineEdit* value = control<QLineEdit>("WertX");
    value->setFocus();
    QTest::keyClick(value, Qt::Key_Space);
    EXPECT_EQ(value->text(), QStringLiteral("0 "));
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_FALSE(value->hasFocus()) << "Enter moves on";
    EXPECT_EQ(points().size(), 3);
    EXPECT_TRUE(dialogs.shown.empty());
}

// An edge: the side from the machine's last motion, turned by the operator; without a
// motion the window asks for the side and shows no result until it is named.
TEST_F(AntastenWindow, EdgeSideFromTheMotionAndTurned)
{
    host.names = {QStringLiteral("X"), QStringLiteral("V")};
    open();
    EXPECT_EQ(control<QRadioButton>("KanteY")->text(), QStringLiteral("Kante V"));
    click("KanteY");
    // Y came up to the edge in + and stopped at 12: from the minus side.
    for (qint64 t = 0; t <= 2000; t += 10)
        host.moves.add(t, {3, std::min(12.0, 10.0 + 0.002 * double(t)), 0});
    captureAt(3, 12);
    EXPECT_EQ(text("Seite"), QStringLiteral("angefahren von −V"));
    EXPECT_TRUE(control<QPushButton>("VonMinus")->isChecked());
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante V bei 15,000"));  // 12 + 6 / 2
    EXPECT_EQ(points(), QStringList{QStringLiteral("Punkt 1: X 3,000 V 12,000, angefahren von −V")});
    click("VonPlus");
    EXPECT_EQ(text("Seite"), QStringLiteral("angefahren von +V"));
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante V bei 9,000"));  // 12 − 3

    host.moves.reset();  // the machine has not moved
    captureAt(3, 20);
    EXPECT_EQ(text("Seite"), QStringLiteral("Anfahrrichtung unbekannt"));
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Von welcher Seite wurde angefahren? „von −V“ oder „von +V“ wählen"));
    EXPECT_FALSE(enabled("Uebernehmen"));
    EXPECT_EQ(control<QPushButton>("VonMinus")->text(), QStringLiteral("von −V"));
    click("VonMinus");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Kante V bei 23,000"));
    EXPECT_TRUE(enabled("Uebernehmen"));
}

// A bad diameter is named when the focus leaves the entry, and the focus goes back; no
// point is taken with it. A good one, typed or from the tool table, is remembered.
TEST_F(AntastenWindow, FinderDiameterCheckedAndRemembered)
{
    host.tools = {{4, 8.0}, {6, 63.0}};
    open();
    click("Kreismitte");
    struct Case {
        const char* typed;
        const QString& message;
    };
    const Case bad[] = {{"0", kFinderDiameterMessage}, {"60", kFinderDiameterMessage}, {"sechs", kNoNumberMessage}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.typed);
        dialogs.shown.clear();
        type("Durchmesser", QString::fromUtf8(c.typed));
        QTest::keyClick(control("Durchmesser"), Qt::Key_Tab);
        ASSERT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(control("Durchmesser")->hasFocus());
        // A click on "Erfassen" leaves the entry again: the message once more, no point.
        click("Erfassen");
        EXPECT_EQ(dialogs.texts(), QStringList({c.message, c.message}));
        EXPECT_TRUE(control("Durchmesser")->hasFocus());
        EXPECT_TRUE(points().isEmpty());
    }
    EXPECT_TRUE(host.remembered.isEmpty());

    dialogs.shown.clear();
    type("Durchmesser", QStringLiteral("3+1,5"));
    QTest::keyClick(control("Durchmesser"), Qt::Key_Tab);
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("4,5"));
    EXPECT_EQ(host.remembered, QStringList{QStringLiteral("4,5")});

    type("WerkzeugNr", QStringLiteral("4"));
    click("AusWerkzeug");
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("8"));
    EXPECT_EQ(host.remembered.last(), QStringLiteral("8"));
    EXPECT_TRUE(dialogs.shown.empty());
    // No tool 5, no tool 11; tool 6 is too large for a finder.
    const std::pair<const char*, QString> tools[] = {
        {"5", noToolDiameterMessage(5)}, {"11", kProbingToolNumberMessage}, {"6", kFinderDiameterMessage}};
    for (const auto& [tool, message] : tools) {
        SCOPED_TRACE(tool);
        dialogs.shown.clear();
        type("WerkzeugNr", QString::fromLatin1(tool));
        click("AusWerkzeug");
        EXPECT_EQ(dialogs.texts(), QStringList{message});
    }
    EXPECT_TRUE(control("Durchmesser")->hasFocus()) << "the tool's 63 mm wait in the entry";
    EXPECT_EQ(host.remembered.last(), QStringLiteral("8"));
}

// A kept diameter that is no valid one stays in the entry with a note; "Erfassen" names it.
TEST_F(AntastenWindow, BadKeptDiameterIsShownAndNamed)
{
    host.keptDiameter = QStringLiteral("sechs");
    open();
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("sechs"));
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Der gespeicherte Durchmesser „sechs“ gilt nicht: Keine Zahl bitte neu eingeben !"));
    click("Erfassen");
    EXPECT_EQ(dialogs.texts(), QStringList{kNoNumberMessage});
    EXPECT_TRUE(points().isEmpty());
}

// While no device delivers, "Erfassen" says so and takes nothing.
TEST_F(AntastenWindow, NoReadingsNoPoint)
{
    host.position.reset();
    open();
    click("Erfassen");
    EXPECT_EQ(text("Hinweis"), kNoReadingsMessage);
    EXPECT_TRUE(points().isEmpty());
}

// "Übernehmen" hands the host the edge and the typed value; the points are done with.
TEST_F(AntastenWindow, TakeOverAnEdgeWithATypedValue)
{
    open();
    click("KanteX");
    captureAt(12, 3);
    click("VonMinus");  // edge at 12 + 3 = 15
    EXPECT_FALSE(control("WertY")->isVisible()) << "an edge on X sets X only";
    type("WertX", QStringLiteral("x"));
    click("Uebernehmen");
    EXPECT_EQ(dialogs.texts(), QStringList{kNoNumberMessage});
    EXPECT_TRUE(control("WertX")->hasFocus());
    EXPECT_TRUE(host.datums.empty());

    type("WertX", QStringLiteral("2*5"));
    click("Uebernehmen");
    ASSERT_EQ(host.datums.size(), 1u);
    EXPECT_EQ(host.datums[0], (Takes{{AxisId::X, 15, 10}}));
    EXPECT_EQ(control<QLineEdit>("WertX")->text(), QStringLiteral("10"));
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Übernommen: jetzt zeigt X dort 10,000"));
    EXPECT_TRUE(points().isEmpty());
    EXPECT_FALSE(enabled("Uebernehmen")) << "a second click would move the datum again";
}

// In inches: the finder and the value are typed in inches and handed over in mm.
TEST_F(AntastenWindow, TakeOverInInches)
{
    host.unit = LengthUnit::Inch;
    host.keptDiameter = QStringLiteral("5,08");  // 0,2 in
    host.decimalsX = host.decimalsY = 4;
    open();
    EXPECT_EQ(control<QLineEdit>("Durchmesser")->text(), QStringLiteral("0,2"));
    EXPECT_EQ(text("DurchmesserEinheit"), QStringLiteral("Zoll"));
    click("MittellinieX");
    // A slot: its walls touched at 10 and 40 mm: centre 25 mm = 0,98425 in, width 30 + 5,08.
    click("Innen");
    captureAt(10, 0);
    captureAt(40, 0);
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Mitte X bei 0,9843, Breite 1,3811"));
    type("WertX", QStringLiteral("0,5"));
    click("Uebernehmen");
    ASSERT_EQ(host.datums.size(), 1u);
    EXPECT_EQ(host.datums[0], (Takes{{AxisId::X, 25, 12.7}}));  // 0,5 x 25,4
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Übernommen: jetzt zeigt X dort 0,5000"));
}

// A circle's centre into zero point 3: X and Y with their values; a failure is said and
// the points stay.
TEST_F(AntastenWindow, CircleCentreIntoZeroPointThree)
{
    open();
    click("Kreismitte");
    captureAt(17.5, -5);
    captureAt(10, 2.5);
    captureAt(2.5, -5);
    click("InNullpunkt");
    type("NullpunktNr", QStringLiteral("11"));
    click("Uebernehmen");
    EXPECT_EQ(dialogs.texts(), QStringList{kProbingZeroPointMessage});
    EXPECT_TRUE(control("NullpunktNr")->hasFocus());
    EXPECT_TRUE(host.zeroPoints.empty());

    dialogs.shown.clear();
    type("NullpunktNr", QStringLiteral("3"));
    type("WertY", QStringLiteral("-5"));
    host.zeroPointFailure = QStringLiteral("Nullpunkt 3 kann nicht geschrieben werden");
    click("Uebernehmen");
    EXPECT_EQ(dialogs.texts(), QStringList{*host.zeroPointFailure});
    EXPECT_EQ(points().size(), 3);

    host.zeroPointFailure.reset();
    click("Uebernehmen");
    ASSERT_EQ(host.zeroPoints.size(), 2u);
    EXPECT_EQ(host.zeroPoints[1].first, 3);
    EXPECT_EQ(host.zeroPoints[1].second, (Takes{{AxisId::X, 10, 0}, {AxisId::Y, -5, -5}}));
    EXPECT_TRUE(host.datums.empty()) << "no axis is set";
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Nullpunkt 3 geschrieben: mit ihm zeigt X dort 0,000, Y dort -5,000"));
}

// The skew goes to Lochbild as its angle; there is nothing to set.
TEST_F(AntastenWindow, SkewOfferedToLochbild)
{
    open();
    click("Schraeglage");
    EXPECT_FALSE(control("Uebernehmen")->isVisible());
    EXPECT_FALSE(enabled("WinkelFuerLochbild"));
    // 0,5 mm rise over 50 mm along X: atan(0,01) = 0,5729387°.
    captureAt(0, 0);
    captureAt(50, 0.5);
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Schräglage 0,573°"));
    click("WinkelFuerLochbild");
    ASSERT_EQ(host.angles.size(), 1u);
    EXPECT_NEAR(host.angles[0], 0.5729387, 1e-7);
    EXPECT_EQ(text("Hinweis"), QStringLiteral("Winkel 0,573° an Lochbild übergeben"));
    // The same points along Y: −(90° − 0,573°).
    click("EntlangY");
    EXPECT_EQ(text("Ergebnis"), QStringLiteral("Schräglage -89,427°"));
}

TEST_F(AntastenWindow, EndeShowsTheMainWindow)
{
    open();
    click("Ende");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host.mainWindowShown, 1);
}

}  // namespace
}  // namespace sorvana
