// The help as the program installs it on its real main window: F1 there is "Hilfe",
// F1 on a highlighted item of its menu asks for the item's number.

#include "app/HelpRequests.h"
#include "platform/HelpViewer.h"
#include "platform/widgets/ChmHelpViewer.h"
#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"
#include "support/WindowsFixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

namespace sorvana::test {
namespace {

// Copies the help file into the test's folder, installs the help for the main window with that
// folder, and sends F1 to the widget that should answer it. SetUp ends only once the main window
// is active, so a test can send its key at once. Each test then compares the document title of the
// viewer's text browser, which tells which page was opened.
struct ProgramHelpOnTheMainWindow : WindowsFixture {
    std::unique_ptr<ProgramHelp> help;
    ChmHelpViewer* viewer = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANA_BIN_DIR "/") + kHelpFileName,
                                QDir(folder.path()).filePath(kHelpFileName)));
        help = installProgramHelp(&w, dialogs, folder.path());
        // The cast yields null if the installed viewer is of another kind; shownTitle() relies on
        // this pointer to find the text browser.
        viewer = dynamic_cast<ChmHelpViewer*>(&help->viewer());
        ASSERT_NE(viewer, nullptr);
        showMainWindow();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    }
    QString shownTitle() const { return viewer->findChild<QTextBrowser*>(QStringLiteral("Seite"))->documentTitle(); }
};

TEST_F(ProgramHelpOnTheMainWindow, F1ShowsWelcome)
{
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(shownTitle(), QStringLiteral("Willkommen"));
}

TEST_F(ProgramHelpOnTheMainWindow, F1OnAMenuItemShowsItsPage)
{
    QMenu* work = w.findChild<QMenu*>(QStringLiteral("Bearbeiten"));
    QAction* tools = w.findChild<QAction*>(QStringLiteral("Tooldaten1"));
    ASSERT_TRUE(work && tools);
    // popup() returns at once, unlike exec(), so the test can go on to highlight an item and send
    // the key while the menu is open.
    work->popup(w.geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(work, 10000));
    work->setActiveAction(tools);
    QTest::keyClick(work, Qt::Key_F1);
    work->close();
    EXPECT_EQ(shownTitle(), QStringLiteral("Tooltabelle"));
}

TEST_F(ProgramHelpOnTheMainWindow, F1InThePortDialogShowsItsKeyword)
{
    QWidget* port = windows.portDialog.get();
    port->show();
    port->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(port, 10000));
    QTest::keyClick(port, Qt::Key_F1);
    EXPECT_EQ(shownTitle(), QStringLiteral("Serielle Schnittstelle installieren"));
}

}  // namespace
}  // namespace sorvana::test
