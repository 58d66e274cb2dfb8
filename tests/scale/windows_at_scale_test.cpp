// Every window at operator scale, on the screen this test program is given (CTest runs it
// on offscreen screens of 1024 x 768, 1280 x 1024, 1920 x 1080, 3840 x 2160, and 3840 x
// 2160 with the toolkit's scale factor 2): no control outside its window, no two controls
// on top of each other, and no text smaller relative to the screen than the smallest text
// of the design (9 points, 12 pixels, on 1024 x 768).

#include "app/ProgramWindows.h"
#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "compensation/ui/TKalibrieren.h"
#include "core/ReadoutCore.h"
#include "info/ui/TInfo.h"
#include "output/ui/TDatenausgabe.h"
#include "platform/widgets/ChmHelpViewer.h"
#include "platform/widgets/OperatorScale.h"
#include "platform/widgets/QtDialogs.h"
#include "probing/ui/TAntasten.h"
#include "plans/ui/TArbeitsplan.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "tools/ui/TTooldaten.h"
#include "ui/Tastenfeld.h"
#include "ui/ValueBox.h"
#include "zeropoints/ui/TNullpunktdaten.h"
#include "support/WindowsFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

struct NoUrls : UrlOpener {
    bool open(const QUrl&) override { return true; }
};

// Controls the operator reads or touches: they must be seen whole and apart.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QPlainTextEdit*>(w)
           || (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// The screens CTest runs this program on (named in tests/CMakeLists.txt), with the size a
// window sees there and the operator scale worked out by hand: the smaller of width / 1024
// and height / 768.
struct ScreenCase {
    const char* name;
    QSize seen;
    double scale;
};
const ScreenCase kScreens[] = {
    {"1024x768", {1024, 768}, 1.0},        // 1 and 1
    {"1280x1024", {1280, 1024}, 1.25},     // 1,25 and 1,3333
    {"1920x1080", {1920, 1080}, 1.40625},  // 1,875 and 1,40625
    {"3840x2160", {3840, 2160}, 2.8125},   // 3,75 and 2,8125
    // The toolkit's factor 2 halves the screen for the windows: 1920 x 1080 as above.
    {"3840x2160x2", {1920, 1080}, 1.40625},
};

const ScreenCase* screenCase()
{
    const QString name = QGuiApplication::primaryScreen()->name();
    for (const ScreenCase& c : kScreens)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

struct AtScale : test::WindowsFixture {
    QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const ScreenCase* designed = screenCase();

    void SetUp() override
    {
        ASSERT_NE(designed, nullptr) << "the screen \"" << QGuiApplication::primaryScreen()->name().toStdString()
                                     << "\" is none of CTest's (run this program through ctest)";
    }

    // A text of `designPixels` on 1024 x 768, grown as the screen grows.
    double grown(double designPixels) const { return designPixels * designed->scale; }

    // The controls of `window` visible now, with their places in the window.
    static std::vector<std::pair<QWidget*, QRect>> controls(QWidget* window)
    {
        std::vector<std::pair<QWidget*, QRect>> out;
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!c->isVisible() || !isControl(c) || c->window() != window)
                continue;
            // A line edit inside a combo box is the combo box.
            if (qobject_cast<QComboBox*>(c->parentWidget()))
                continue;
            out.emplace_back(c, QRect(c->mapTo(window, QPoint()), c->size()));
        }
        return out;
    }

    // `designSmallest`: the smallest text of the window on 1024 x 768, in pixels.
    void expectAtOperatorScale(QWidget* window, const char* what, double designSmallest = 12)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(window->isVisible());
        const QRect inside = window->rect();
        const auto list = controls(window);
        ASSERT_FALSE(list.empty());
        int smallest = 1000;
        QString smallestName;
        for (const auto& [control, r] : list) {
            EXPECT_TRUE(inside.contains(r)) << control->objectName().toStdString() << " lies outside the window";
            if (qobject_cast<QToolButton*>(control))
                continue;  // the arrows of a number selector are symbols, not text
            const int pixels = QFontInfo(control->font()).pixelSize();
            if (pixels < smallest) {
                smallest = pixels;
                smallestName = control->objectName();
            }
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const auto& [a, ra] = list[i];
                const auto& [b, rb] = list[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                EXPECT_FALSE(ra.intersects(rb)) << a->objectName().toStdString() << " and "
                                                << b->objectName().toStdString() << " lie on top of each other";
            }
        EXPECT_GE(smallest, grown(designSmallest) * 0.95)
            << smallestName.toStdString() << " is " << smallest << " pixels high on a screen of " << screen.width() << " x "
            << screen.height();
    }
};

// What a window sees of the screen, and the scale the program gives it there.
TEST_F(AtScale, WindowsSeeTheScreenAndItsScale)
{
    showMainWindow();
    EXPECT_EQ(w.screen()->geometry().size(), designed->seen);
    EXPECT_EQ(operatorScale(&w), designed->scale);
}

TEST_F(AtScale, SecondaryWindows)
{
    showMainWindow();
    windows.portDialog->show();
    expectAtOperatorScale(windows.portDialog.get(), "port dialog");
    windows.portDialog->hide();

    windows.axisSettings->show();
    expectAtOperatorScale(windows.axisSettings.get(), "settings window");
    windows.axisSettings->hide();

    for (QWidget* table : {static_cast<QWidget*>(windows.tools.get()), static_cast<QWidget*>(windows.zeroPoints.get())}) {
        table->show();
        QApplication::processEvents();
        expectAtOperatorScale(table, qPrintable(table->objectName()));
        table->hide();
    }

    windows.boltCircle->show();
    expectAtOperatorScale(windows.boltCircle.get(), "bolt-hole circle");
    windows.boltCircle->hide();

    // Each pattern shows its own inputs.
    windows.holePatterns->show();
    for (const char* pattern : {"Lochreihe", "Lochfeld", "TeilungB"}) {
        windows.holePatterns->findChild<QRadioButton*>(QString::fromLatin1(pattern))->click();
        QApplication::processEvents();
        expectAtOperatorScale(windows.holePatterns.get(), pattern);
    }
    windows.holePatterns->hide();

    windows.info->show();
    expectAtOperatorScale(windows.info.get(), "info window");
    windows.info->hide();

    windows.calibration->show();
    expectAtOperatorScale(windows.calibration.get(), "calibration window");
    windows.calibration->hide();
    windows.dataOutputWindow->show();
    expectAtOperatorScale(windows.dataOutputWindow.get(), "data output window");
    windows.dataOutputWindow->hide();
    // The plan's editing, and its run of one position taught.
    TArbeitsplan& plan = windows.plans->window();
    plan.show();
    expectAtOperatorScale(&plan, "plan window");
    deviceDelivers();
    w.SchleifeTimer();  // a cycle of measured digits to teach from
    plan.PositionUebernehmenClick();
    // The choices of its G-code.
    plan.GCodeExportierenClick();
    auto* gcode = plan.findChild<QWidget*>(QStringLiteral("GCodeExport"));
    ASSERT_NE(gcode, nullptr);
    QApplication::processEvents();
    expectAtOperatorScale(gcode, "G-code choices");
    gcode->hide();
    plan.AbarbeitenClick();
    expectAtOperatorScale(&plan, "plan run");
    plan.hide();

    // Each function of "Antasten" shows its own rows.
    TAntasten& probing = windows.probing->window();
    probing.show();
    for (const char* function : {"KanteX", "MittellinieY", "Kreismitte", "Schraeglage"}) {
        probing.findChild<QRadioButton*>(QString::fromLatin1(function))->click();
        QApplication::processEvents();
        expectAtOperatorScale(&probing, function);
    }
    probing.hide();

    NoUrls urls;
    ChmHelpViewer help(urls);
    help.show();
    expectAtOperatorScale(&help, "help viewer");
}

// The main window and the B window over its Z length-compensation group.
TEST_F(AtScale, MainWindowAndBWindow)
{
    windows.showMain();
    core.bAxisWindowOn = true;
    windows.bAxis->show();
    QApplication::processEvents();
    w.FormResize();
    expectAtOperatorScale(&w, "main window");
    // The B window takes the place of the Z length-compensation group; its captions read
    // from arm's length: 14 pixels at 1280 x 1024 (scale 1,25), so 11,2 on 1024 x 768.
    expectAtOperatorScale(windows.bAxis.get(), "B window", 11.2);
    // The menu bar grows with the window like the rest of it.
    EXPECT_GE(QFontInfo(w.MainMenu1->font()).pixelSize(), grown(12) * 0.95);
    // The digits fill their box's height by the layout rule: at least half of it.
    for (AxisId a : kLinearAxes) {
        const ValueBox* box = w.block(a).valueBox;
        EXPECT_GE(QFontInfo(box->font()).pixelSize(), box->height() / 2) << "axis " << channelOf(a);
    }
}

// While the digits show the distance still to go, the letters say so ("X→", "Y→", "B→"):
// the arrow finds its room beside the letter, and the digits of every axis, Z's too, keep
// the size they have without it, whole and clear of the letter.
TEST_F(AtScale, DigitsKeepTheirSizeBesideTheArrow)
{
    core.state.cycleCount = 1;  // past the first cycle's port search
    for (AxisId a : kAllAxes)
        core.settingsOf(a).periodLength = 0.001;
    deviceDelivers();
    core.bAxisWindowOn = true;
    windows.showMain();
    windows.bAxis->show();
    QApplication::processEvents();
    const auto machineAt = [&](double x, double y, double b) {
        core.sample.channelValue[channelOf(AxisId::X)] = x * 1000;
        core.sample.channelValue[channelOf(AxisId::Y)] = y * 1000;
        core.sample.channelValue[channelOf(AxisId::B)] = b * 1000;
        w.SchleifeTimer();
        QApplication::processEvents();
    };
    QLabel* bDigits = windows.bAxis->findChild<QLabel*>(QStringLiteral("AnzeigeB"));
    QLabel* bLetter = windows.bAxis->findChild<QLabel*>(QStringLiteral("Label18"));
    const auto pixels = [](const QWidget* digits) { return QFontInfo(digits->font()).pixelSize(); };
    const auto letterOf = [&](AxisId a) { return w.block(a).letter; };
    machineAt(20, 40, 350);
    std::array<int, 3> plain{};
    for (AxisId a : kLinearAxes)
        plain[channelOf(a)] = pixels(w.block(a).valueBox);
    const int plainB = pixels(bDigits);
    // The sizes the layout rule gives the digits without an arrow, on this screen.
    ASSERT_GE(plain[0], w.block(AxisId::X).valueBox->height() / 2);

    // Every letter stands whole in its place, left of where the widest digits begin.
    const auto expectLetterClear = [&](AxisId a, const char* shown) {
        SCOPED_TRACE(shown);
        const QLabel* letter = letterOf(a);
        const ValueBox* box = w.block(a).valueBox;
        EXPECT_EQ(letter->text(), QString::fromUtf8(shown));
        EXPECT_LE(letter->fontMetrics().horizontalAdvance(letter->text()), letter->width()) << "the arrow is not cut off";
        const int widestDigits = box->fontMetrics().horizontalAdvance(QStringLiteral("-8888,888"));
        EXPECT_LE(letter->geometry().right(), box->geometry().right() - widestDigits) << "the letter stays clear of the digits";
    };

    // The bolt-hole circle's run with "Restweg": X and Y show the distance to go.
    TTeilkreis& circle = *windows.boltCircle;
    w.findChild<QAction*>(QStringLiteral("Teilkreis1"))->trigger();
    circle.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&circle, 10000));
    dialogs.answer({true});
    circle.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    circle.findChild<QPushButton*>(QStringLiteral("Start10"))->click();
    circle.findChild<QCheckBox*>(QStringLiteral("Restweg"))->click();
    machineAt(20, 40, 350);
    expectLetterClear(AxisId::X, "X\u2192");
    expectLetterClear(AxisId::Y, "Y\u2192");
    expectLetterClear(AxisId::Z, "Z");
    for (AxisId a : kLinearAxes)
        EXPECT_EQ(pixels(w.block(a).valueBox), plain[channelOf(a)]) << "axis " << channelOf(a) << " beside the arrow";
    circle.findChild<QPushButton*>(QStringLiteral("Ende"))->click();
    machineAt(20, 40, 350);
    expectLetterClear(AxisId::X, "X");
    for (AxisId a : kLinearAxes)
        EXPECT_EQ(pixels(w.block(a).valueBox), plain[channelOf(a)]) << "axis " << channelOf(a) << " after the run";

    // The divisions of B, "Restweg" still on: "B→" in the B window, its digits as large as before.
    TLochbild& patterns = *windows.holePatterns;
    w.findChild<QAction*>(QStringLiteral("Lochbild1"))->trigger();
    patterns.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&patterns, 10000));
    patterns.findChild<QRadioButton*>(QStringLiteral("TeilungB"))->click();
    for (const auto& [entry, text] : {std::pair{"Teilungen", "4"}, std::pair{"Startwinkel", "10"}, std::pair{"Toleranz", "0,05"}})
        patterns.findChild<QLineEdit*>(QString::fromLatin1(entry))->setText(QString::fromLatin1(text));
    patterns.findChild<QPushButton*>(QStringLiteral("Start"))->click();
    ASSERT_TRUE(patterns.findChild<QCheckBox*>(QStringLiteral("Restweg"))->isChecked()) << "kept from the circle";
    machineAt(20, 40, 350);
    ASSERT_EQ(bLetter->text(), QStringLiteral("B\u2192"));
    EXPECT_LE(bLetter->fontMetrics().horizontalAdvance(bLetter->text()), bLetter->width()) << "the arrow is not cut off";
    EXPECT_EQ(pixels(bDigits), plainB);
    EXPECT_LE(bLetter->geometry().right(), bDigits->geometry().left()) << "the letter stays clear of the angle";
    EXPECT_EQ(pixels(w.block(AxisId::X).valueBox), plain[0]);
    patterns.findChild<QPushButton*>(QStringLiteral("Ende"))->click();
}

// The keypad's keys are at least as large as "Setzen", on every screen.
TEST_F(AtScale, KeypadKeysAreAsLargeAsSetzen)
{
    windows.showMain();
    QApplication::processEvents();
    TTastenfeld keypad(QString(), windows.dialogLook());
    keypad.show();
    QApplication::processEvents();
    const QSize setzen = w.block(AxisId::X).preset->size();
    for (QPushButton* key : keypad.findChildren<QPushButton*>()) {
        EXPECT_GE(key->width(), setzen.width()) << key->objectName().toStdString();
        EXPECT_GE(key->height(), setzen.height()) << key->objectName().toStdString();
    }
    expectAtOperatorScale(&keypad, "keypad");
}

// The tables' file dialogs: German, in the program folder, text and buttons as large as
// "Setzen".
TEST_F(AtScale, FileDialogsAreAsLargeAsSetzen)
{
    windows.showMain();
    QApplication::processEvents();
    QtDialogs production;
    production.setLook([this] { return windows.dialogLook(); });
    const DialogLook look = windows.dialogLook();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Öffnen"));
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_GE(QFontInfo(dialog->font()).pixelSize(), QFontInfo(look.font).pixelSize());
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible()) {
                EXPECT_GE(b->height(), look.buttonSize.height()) << b->text().toStdString();
                EXPECT_GE(b->width(), look.buttonSize.width()) << b->text().toStdString();
            }
        dialog->reject();
    });
    EXPECT_FALSE(production.openFileName({folder.path(), QStringLiteral("Tooldaten|*.tol"), QStringLiteral("tol")}));
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace sorvana
