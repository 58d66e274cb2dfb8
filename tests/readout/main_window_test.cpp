// The main window on the offscreen platform: its controls and menu as designed, the
// value boxes, the error layout and the exit command with scripted questions.

#include "app/ProgramWindows.h"
#include "readout/ui/TAnzeige_1.h"
#include "ui/ValueBox.h"
#include "ui/WidgetLook.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "support/WindowsFixture.h"
#include "tools/ui/TTooldaten.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include "platform/widgets/ScratchTextMeasure.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace sorvana {
namespace {

const QString kTitle = QStringLiteral("     Abfrage ??");
const QString kExitQuestion = QStringLiteral("Soll das Programm verlassen werden ? ");
const QString kZeroPointQuestion = QStringLiteral("Nullpunktdaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? ");
const QString kToolQuestion = QStringLiteral("Tooldaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? ");

struct MainWindowFixture : test::WindowsFixture {
    // One readout cycle as the timer runs it, past the first cycle's port search.
    void cycle()
    {
        core.state.cycleCount = std::max(core.state.cycleCount, 1);
        w.SchleifeTimer();
    }
    void deviceValue(AxisId axis, double counts) { core.sample.channelValue[channelOf(axis)] = counts; }
    void deviceError(AxisId axis, double code) { core.sample.channelErrorCode[channelOf(axis)] = code; }

    template <typename T>
    T* find(const char* name) const
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(MainWindowFixture, HasEveryControlOfTheAxisBlocksAndSelectors)
{
    for (const char* n : {"Anzeige_x", "Anzeige_y", "Anzeige_z", "PanelX", "PanelY", "PanelZ", "Anzeige1X", "Anzeige2Y",
                          "Anzeige3Z", "PaintBox1", "PaintBox2", "PaintBox3", "x_umbenennen", "y_umbenennen",
                          "z_umbenennen", "Fehler1", "Fehler2", "Fehler3", "Werkzeug_Nr", "UpDown1", "ToolDatei",
                          "MemTool", "Nullpunkt_NR", "UpDown2", "NullpDatei", "MemNullpunkt", "StatusBar1", "Label_T",
                          "Label_N"})
        find<QWidget>(n);
    for (const char* n : {"ButtonX", "Nulpunktx_loeschen", "Setzen", "Zaehlerx_Nullen", "ButtonY", "Nulpunkty_loeschen",
                          "SetzenY", "Zaehlery_Nullen", "ButtonZ", "Nulpunktz_loeschen", "SetzenZ", "Zaehlerz_Nullen"})
        EXPECT_TRUE(find<QPushButton>(n)->isEnabled()) << n;
    for (const char* n : {"Referenzpunkt_X", "Referenzpunkt_y", "Referenzpunkt_z"})
        EXPECT_FALSE(find<QPushButton>(n)->isEnabled()) << n << " starts disabled";
    for (const char* n : {"Setzen_X", "Setzen_y", "Setzen_Z"})
        find<QComboBox>(n);
    EXPECT_EQ(find<QLabel>("ToolDatei")->text(), QStringLiteral("Keine"));
    EXPECT_EQ(find<QLabel>("NullpDatei")->text(), QStringLiteral("Keine"));
    EXPECT_FALSE(find<QWidget>("x_umbenennen")->isVisibleTo(&w));
    EXPECT_EQ(find<QGroupBox>("RadioGroup3")->title(), QStringLiteral("Längenkorrektur in "));
    EXPECT_EQ(find<QRadioButton>("RadioGroup1_1")->text(), QStringLiteral("Radiuskorrektur    -"));
    EXPECT_TRUE(find<QRadioButton>("RadioGroup2_2")->isChecked());
    EXPECT_EQ(w.statusText(0), QStringLiteral("Auswertelektronik nicht verbunden"));
    EXPECT_TRUE(timer1ActiveAtCreation);
    EXPECT_FALSE(w.Schleife->isActive());
}

TEST_F(MainWindowFixture, MenuTreeAsDesigned)
{
    struct Item {
        const char* name;
        const char* caption;
        int helpContext;
        bool checkable;
        bool checked;
        bool enabled;
    };
    const Item items[] = {
        {"Ende1", "Ende", 1300, false, false, true},
        {"loeschen", "Löschen", 0, false, false, false},
        {"X1", "X", 0, true, false, true},
        {"XY1", "X Y", 0, true, false, true},
        {"XYZ1", "X Y Z", 0, true, true, true},
        {"B_Achse", "B-Achse", 0, true, true, true},
        {"Xumbennenen", "X", 0, false, false, true},
        {"Normalx", "Normal", 0, true, true, true},
        {"umkehrb", "Zählrichtungsumkehr", 0, true, false, true},
        {"Referenzpunktverschiebung", "Einstellungen", 1800, false, false, true},
        {"Speichern1", "Speichern", 1900, false, false, true},
        {"Tooldaten1", "Tooldaten", 400, false, false, true},
        {"Nullpunktdaten1", "Nullpunktdaten", 600, false, false, true},
        {"Teilkreis1", "Teilkreis", 800, false, false, true},
        {"Info1", "Info", 0, false, false, true},
    };
    for (const Item& i : items) {
        QAction* a = w.action(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->property("helpContext").toInt(), i.helpContext) << i.name;
        EXPECT_EQ(a->isCheckable(), i.checkable) << i.name;
        EXPECT_EQ(a->isChecked(), i.checked) << i.name;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }
    struct Menu {
        const char* name;
        const char* caption;
        int helpContext;
    };
    for (const Menu m : {Menu{"Einstellungen1", "Ei&nstellungen", 1200}, Menu{"Umbenennen1", "Umbenennen", 1500},
                         Menu{"x_zaehlrichtung", "X", 1700}, Menu{"B1", "B", 0}, Menu{"Zaehlrichtung", "Zählrichtung", 1700},
                         Menu{"Bearbeiten", "Werkzeuge", 0}, Menu{"Info2", "    Info", 1400}}) {
        QMenu* menu = w.menu(m.name);
        ASSERT_NE(menu, nullptr) << m.name;
        EXPECT_EQ(menu->title(), QString::fromUtf8(m.caption));
        EXPECT_EQ(menu->property("helpContext").toInt(), m.helpContext) << m.name;
    }
    EXPECT_EQ(w.action("Hilfe1")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowFixture, ShorterValueLeavesNoStaleDigits)
{
    auto* box = find<ValueBox>("PaintBox1");
    box->resize(400, 80);
    deviceDelivers();
    core.settingsOf(AxisId::X).periodLength = 0.001;
    deviceValue(AxisId::X, -1234567);
    cycle();
    EXPECT_EQ(box->text().trimmed(), QStringLiteral("-1234,567"));
    deviceValue(AxisId::X, 5000);
    cycle();
    const QImage image = box->grab().toImage();
    const QFontMetrics fm(box->font());
    const int digitsLeft = box->width() - fm.horizontalAdvance(QStringLiteral("5,000"));
    const QColor background = box->palette().color(QPalette::Button);
    int redLeft = 0;
    int redRight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c != background && c.red() > 150 && c.green() < 100)
                (x < digitsLeft - 2 ? redLeft : redRight)++;
        }
    EXPECT_EQ(redLeft, 0) << "digits of the longer text left behind";
    EXPECT_GT(redRight, 0) << "the new digits are drawn at the right edge";
}

TEST_F(MainWindowFixture, ErrorLayoutIsEnteredAndLeftOnce)
{
    const int before = w.layoutRunCount();
    deviceError(AxisId::X, 3);
    for (int i = 0; i < 3; ++i)
        cycle();
    EXPECT_EQ(w.layoutRunCount(), before + 1);
    EXPECT_TRUE(errorBarIsRed(find<QFrame>("Fehler1")));
    EXPECT_EQ(find<ValueBox>("PaintBox1")->text(), QStringLiteral("  Geschwindigkeitsfehler! "));
    deviceError(AxisId::X, 0);
    for (int i = 0; i < 3; ++i)
        cycle();
    EXPECT_EQ(w.layoutRunCount(), before + 2);
    EXPECT_FALSE(errorBarIsRed(find<QFrame>("Fehler1")));
    EXPECT_EQ(find<ValueBox>("PaintBox1")->text().trimmed(), QStringLiteral("0,000"));
}

TEST_F(MainWindowFixture, RotaryErrorSetsItsFontSizeAndBar)
{
    TB_Achse_Form& b = *windows.bAxis;
    deviceError(AxisId::B, 1);
    cycle();
    EXPECT_EQ(b.AnzeigeB->text(), QStringLiteral("Spannungsfehler! "));
    EXPECT_EQ(b.AnzeigeB->font().pointSize(), 30);
    deviceError(AxisId::B, 2);
    cycle();
    EXPECT_EQ(b.AnzeigeB->font().pointSize(), 30) << "code 2 keeps the size";
    EXPECT_TRUE(errorBarIsRed(b.Fehler4));
    deviceError(AxisId::B, 0);
    deviceValue(AxisId::B, -90);
    cycle();
    EXPECT_EQ(b.AnzeigeB->text(), QStringLiteral("270,000"));
    EXPECT_EQ(b.AnzeigeB->font().pointSize(), b.Grad->font().pointSize());
    EXPECT_FALSE(errorBarIsRed(b.Fehler4));
}

TEST_F(MainWindowFixture, CycleKeepsRunningAndShowsTheClock)
{
    w.USB_Install();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(w.Schleife->isActive());
    w.SchleifeTimer();
    EXPECT_TRUE(w.Schleife->isActive());
    EXPECT_TRUE(w.statusText(1).startsWith(QLatin1Char(' ')));
    EXPECT_GT(w.statusText(1).size(), 10);
    EXPECT_EQ(core.state.cycleCount, 1);
}

struct ExitCase {
    bool zeroPointsChanged;
    bool toolsChanged;
    std::vector<bool> answers;
    std::vector<QString> questions;
    bool closing;
    bool zeroPointWindowShown;
    bool toolWindowShown;
};

class ExitFlow : public MainWindowFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitFlow, AsksInOrder)
{
    const ExitCase& c = GetParam();
    windows.zeroPointTable.zeroPointDataChanged = c.zeroPointsChanged;
    windows.toolTable.setToolDataChanged(c.toolsChanged);
    for (bool a : c.answers)
        dialogs.answer({a});
    w.EndeClick();
    ASSERT_EQ(dialogs.shown.size(), c.questions.size());
    for (size_t i = 0; i < c.questions.size(); ++i) {
        EXPECT_EQ(dialogs.shown[i].text, c.questions[i]);
        EXPECT_EQ(dialogs.shown[i].title, kTitle);
        EXPECT_EQ(dialogs.shown[i].kind, test::ShownBox::Question);
    }
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_EQ(core.state.closing, c.closing);
    EXPECT_EQ(windows.zeroPoints->isVisible(), c.zeroPointWindowShown);
    EXPECT_EQ(windows.tools->isVisible(), c.toolWindowShown);
    if (c.zeroPointWindowShown || c.toolWindowShown) {
        EXPECT_TRUE(stacking.calls.contains(QStringLiteral("B-Achse off"))) << "the B window steps back first";
    }
    if (c.zeroPointWindowShown) {
        EXPECT_FALSE(windows.zeroPointTable.zeroPointDataChanged);
    }
    if (c.toolWindowShown) {
        EXPECT_FALSE(windows.toolTable.toolDataChanged());
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ExitFlow,
    ::testing::Values(
        ExitCase{true, true, {true}, {kZeroPointQuestion}, false, true, false},
        ExitCase{true, true, {false, false, true}, {kZeroPointQuestion, kToolQuestion, kExitQuestion}, true, false, false},
        ExitCase{true, true, {false, true}, {kZeroPointQuestion, kToolQuestion}, false, false, true},
        ExitCase{false, false, {false}, {kExitQuestion}, false, false, false},
        ExitCase{false, true, {false, true}, {kToolQuestion, kExitQuestion}, true, false, false}));

TEST_F(MainWindowFixture, DeclinedExitRestartsTheReadoutOnlyWithADevice)
{
    w.Schleife->start();
    dialogs.answer({false});
    w.EndeClick();
    EXPECT_FALSE(w.Schleife->isActive()) << "no device: the readout stays stopped";

    w.enableReferenceButtons();
    dialogs.answer({false});
    w.EndeClick();
    EXPECT_TRUE(w.Schleife->isActive()) << "a device is connected: the readout runs on";
}

TEST_F(MainWindowFixture, ClosingByTheFrameAsksLikeEnde)
{
    showMainWindow();
    dialogs.answer({false});
    EXPECT_FALSE(w.close());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kExitQuestion);
    EXPECT_TRUE(w.isVisible());

    dialogs.answer({true});
    w.close();
    EXPECT_TRUE(core.state.closing);
}

TEST_F(MainWindowFixture, MissingSettingsFileIsReportedOnceOnFirstShow)
{
    w.show();
    EXPECT_TRUE(dialogs.shown.empty()) << "the message comes once the window is on the screen";
    w.USB_Install();
    EXPECT_FALSE(w.Schleife->isActive()) << "the start sequence waits for the message";
    QApplication::processEvents();
    w.hide();
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Error);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Die Datei Sorvana_Fräsen.ini konnte nicht gefunden werden! Die "
                                                    "Anzeige wird mit den Standard Werten gestartet"));
}

}  // namespace
}  // namespace sorvana
