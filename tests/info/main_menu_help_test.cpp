// F1 on the main window's own menu items opens the help page of the item highlighted.

#include "app/HelpRequests.h"
#include "platform/widgets/ChmHelpViewer.h"
#include "support.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace sorvana::test {
namespace {

struct MainMenuHelp : WindowsFixture {
    RecordingUrls urls;
    ChmHelpViewer viewer{urls};
    HelpRequests requests{dialogs, viewer, {folder.path()}};

    MainMenuHelp()
    {
        QFile::copy(QStringLiteral(SORVANA_BIN_DIR "/") + kHelpFileName, QDir(folder.path()).filePath(kHelpFileName));
        requests.setMainWindow(&w);
        qApp->installEventFilter(&requests);
        showMainWindow();
    }
    ~MainMenuHelp() override { qApp->removeEventFilter(&requests); }

    QString f1On(const char* menuName, const char* itemName)
    {
        QMenu* menu = w.menu(menuName);
        menu->popup(w.geometry().center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, 10000));
        menu->setActiveAction(w.findChild<QAction*>(QString::fromLatin1(itemName)));
        QTest::keyClick(menu, Qt::Key_F1);
        menu->close();
        return viewer.findChild<QTextBrowser*>(QStringLiteral("Seite"))->documentTitle();
    }
};

// "Zählrichtung" has the help page of its own; its axis items without a number of their
// own ("B") show it too.
TEST_F(MainMenuHelp, F1OnZaehlrichtungShowsItsOwnPage)
{
    struct Case {
        const char* menu;
        const char* item;
        const char* page;
    };
    const Case cases[] = {
        {"Achse1", "Zaehlrichtung", "Zählrichtung"},
        {"Zaehlrichtung", "B1", "Zählrichtung"},
        {"Zaehlrichtung", "x_zaehlrichtung", "Zählrichtung"},
        {"Achse1", "Umbenennen1", "Umbenennen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f1On(c.menu, c.item), QString::fromUtf8(c.page)) << c.menu << " / " << c.item;
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace sorvana::test
