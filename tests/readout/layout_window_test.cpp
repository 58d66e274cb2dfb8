// The layout rule applied to the real main window on the offscreen platform.

#include "ui/ValueBox.h"
#include "support/WindowsFixture.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "rotary/ui/TB_Achse_Form.h"

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Sizes in this fixture are those of `w.client`, the area below the menu bar, so its numbers can
// be compared directly with the ones the rule's own tests pass in as the client size.
struct LayoutWindowFixture : test::WindowsFixture {
    // Gives the window's client area exactly this size and lets the layout run.
    void setClientSize(int width, int height)
    {
        showMainWindow();
        // The menu bar's size hint is a first estimate. Once the events have run, the client's
        // real size is read and the window corrected by the difference: a client 4 too low for the
        // request makes the window 4 higher.
        w.resize(width, height + w.menuBar()->sizeHint().height());
        QApplication::processEvents();
        const QSize client = w.client->size();
        w.resize(w.width() + width - client.width(), w.height() + height - client.height());
        QApplication::processEvents();
        // A failed ASSERT in a helper leaves the helper alone, and the calling test runs on with
        // the wrong size.
        ASSERT_EQ(w.client->size(), QSize(width, height));
    }
    // The geometry is relative to the control's parent, so a bar's top of 128 counts from its axis
    // block and not from the window. The name must belong to an existing control, as the pointer
    // is used at once.
    QRect rectOf(const char* name) const { return w.findChild<QWidget*>(QString::fromLatin1(name))->geometry(); }
};

TEST_F(LayoutWindowFixture, DesignSizeGivesTheDesignBlocks)
{
    setClientSize(792, 533);
    // Each block is 158 high with 5 between them: 158 + 5 = 163, and twice that is 326. Tops and
    // heights are compared here but no widths, because the room beside the letter depends on the
    // font's real metrics.
    const int tops[3] = {0, 163, 326};
    const char* blocks[3] = {"Anzeige_x", "Anzeige_y", "Anzeige_z"};
    const char* bars[3] = {"Fehler1", "Fehler2", "Fehler3"};
    const char* buttons[3] = {"ButtonX", "ButtonY", "ButtonZ"};
    const char* panels[3] = {"PanelX", "PanelY", "PanelZ"};
    const char* boxes[3] = {"PaintBox1", "PaintBox2", "PaintBox3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rectOf(blocks[i]).top(), tops[i]) << blocks[i];
        EXPECT_EQ(rectOf(blocks[i]).height(), 158) << blocks[i];
        EXPECT_EQ(rectOf(bars[i]).top(), 128) << bars[i];
        EXPECT_EQ(rectOf(buttons[i]).top(), 98) << buttons[i];
        EXPECT_EQ(rectOf(panels[i]).height(), 85) << panels[i];
        EXPECT_EQ(rectOf(boxes[i]).height(), 82) << boxes[i];
    }
}

TEST_F(LayoutWindowFixture, ErrorOnXShrinksItsDigitsOnceAndRestoresThem)
{
    setClientSize(1280, 1000);
    const int digits = w.valueFontSize(AxisId::X);
    // Taken after the resize, so the runs caused by sizing the window are not counted.
    const int runs = w.layoutRunCount();
    core.state.cycleCount = 1;  // past the first cycle's port search
    core.sample.channelErrorCode[channelOf(AxisId::X)] = 1;
    // The second cycle sees the same error again and must not lay the window out a second time.
    w.SchleifeTimer();
    w.SchleifeTimer();
    EXPECT_EQ(w.layoutRunCount(), runs + 1);
    EXPECT_LT(w.valueFontSize(AxisId::X), digits);
    EXPECT_EQ(w.block(AxisId::X).valueBox->font().pointSize(), w.valueFontSize(AxisId::X));
    // `digits` was read from X; the comparison works because X and Y have the same size while
    // neither shows an error.
    EXPECT_EQ(w.valueFontSize(AxisId::Y), digits) << "only the axis in error changes";
    core.sample.channelErrorCode[channelOf(AxisId::X)] = 0;
    w.SchleifeTimer();
    w.SchleifeTimer();
    EXPECT_EQ(w.layoutRunCount(), runs + 2);
    EXPECT_EQ(w.valueFontSize(AxisId::X), digits);
}

TEST_F(LayoutWindowFixture, TinyWindowKeepsReadableButtonsAndNoNegativeSizes)
{
    setClientSize(120, 90);
    EXPECT_GE(w.block(AxisId::X).reference->font().pointSize(), 9);
    EXPECT_GE(w.block(AxisId::Z).preset->font().pointSize(), 9);
    EXPECT_GE(w.Werkzeug_Nr->font().pointSize(), 9);
    // The search goes down through all levels, so controls inside blocks and panels are checked
    // too.
    for (QWidget* c : w.client->findChildren<QWidget*>()) {
        EXPECT_GE(c->width(), 0) << c->objectName().toStdString();
        EXPECT_GE(c->height(), 0) << c->objectName().toStdString();
    }
}

TEST_F(LayoutWindowFixture, DigitsGrowWithTheWindowAndStayInsideTheirPanel)
{
    setClientSize(1024, 700);
    const int small = w.valueFontSize(AxisId::X);
    setClientSize(1900, 1000);
    EXPECT_GT(w.valueFontSize(AxisId::X), small);
    // `rect()` is in the panel's own coordinates and the box's geometry is relative to its parent,
    // the panel, so the two can be compared without mapping.
    const QRect panel = w.block(AxisId::X).panel->rect();
    const QRect box = w.block(AxisId::X).valueBox->geometry();
    EXPECT_TRUE(panel.contains(box)) << "value box inside its panel";
    const QFontMetrics fm(w.block(AxisId::X).valueBox->font());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("-8888,888")), box.width());
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST_F(LayoutWindowFixture, BWindowTakesThePlaceOfTheZLengthCompensationGroup)
{
    // The same window is resized three times, so the B window has to follow each new layout, not
    // just the first.
    for (const QSize client : {QSize(1024, 700), QSize(1280, 980), QSize(1920, 1040)}) {
        setClientSize(client.width(), client.height());
        const QRect group = w.findChild<QWidget*>(QStringLiteral("RadioGroup3"))->geometry();
        EXPECT_EQ(windows.bAxis->size(), group.size()) << client.width();
        // The group's position is relative to the client area while the B window is a window of
        // its own, hence the mapping to screen coordinates.
        EXPECT_EQ(windows.bAxis->geometry().topLeft(), w.client->mapToGlobal(group.topLeft())) << client.width();
        // Its controls stay inside it.
        const QWidget* b = windows.bAxis.get();
        // Direct children only: a deeper control's geometry refers to another parent and could not
        // be compared with this rectangle.
        for (const QWidget* c : b->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Unnamed widgets and those named "qt_..." are the toolkit's internals, not controls
            // of the design.
            if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_"))) {
                EXPECT_TRUE(b->rect().contains(c->geometry())) << c->objectName().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace sorvana
