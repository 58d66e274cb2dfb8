// Help requests and the help viewer on the compiled help file: F1 in a window, F1 on a
// highlighted menu item, the main window's "Hilfe", the help-file check and its two
// messages, links and the keyword list in the viewer.

#include "app/HelpRequests.h"
#include "platform/HelpViewer.h"
#include "platform/widgets/ChmHelpViewer.h"
#include "support.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace sorvana::test {
namespace {

const QString kBuiltHelpFile = QStringLiteral(SORVANA_BIN_DIR "/") + kHelpFileName;

// The order of the members matters: viewer takes urls, and requests takes dialogs, viewer and the
// paths of both folders, so these have to be constructed before it and outlive it. Both folders
// start empty; a test that needs the help file places it in one of them.
struct Help : ::testing::Test {
    QTemporaryDir programFolder;
    QTemporaryDir installFolder;
    ScriptedDialogs dialogs;
    RecordingUrls urls;
    ChmHelpViewer viewer{urls};
    // Two folders are given for the help file, the program folder first. A file in either one is
    // enough, as the test with only the install folder filled shows.
    HelpRequests requests{dialogs, viewer, {programFolder.path(), installFolder.path()}};

    // A main window with the menu items that carry help: "Hilfe" (F1), "Tooldaten" (400),
    // and the submenu "Zählrichtung" (1700) with an item of its own without a number.
    QMainWindow main;
    // These pointers do not own anything: the menu bar and menus own the submenus and actions,
    // which go away with main.
    QMenu* werkzeuge = nullptr;
    QMenu* zaehlrichtung = nullptr;
    QAction* tooldaten = nullptr;
    QAction* normal = nullptr;
    // Another window with its keyword.
    QWidget other;

    Help()
    {
        main.setProperty("helpKeyword", QStringLiteral("Willkommen"));
        werkzeuge = main.menuBar()->addMenu(QStringLiteral("Werkzeuge"));
        tooldaten = werkzeuge->addAction(QStringLiteral("Tooldaten"));
        tooldaten->setProperty("helpContext", 400);
        zaehlrichtung = werkzeuge->addMenu(QStringLiteral("Zählrichtung"));
        // The number sits on the submenu itself and "Normal" gets none, which sets up the case
        // where an item has to fall back on its menu.
        zaehlrichtung->setProperty("helpContext", 1700);
        normal = zaehlrichtung->addAction(QStringLiteral("Normal"));
        QMenu* info = main.menuBar()->addMenu(QStringLiteral("    Info"));
        QAction* hilfe = info->addAction(QStringLiteral("Hilfe"));
        hilfe->setObjectName(QStringLiteral("Hilfe1"));
        // F1 in the main window thus belongs to a menu item, while F1 in the other window has only
        // the program-wide filter to answer it. The two ways are told apart by their messages when
        // the file is missing.
        hilfe->setShortcut(QKeySequence(Qt::Key_F1));
        requests.setMainWindow(&main);
        // A filter on the application object sees the events of all widgets in its thread, so
        // `other` needs no key handling of its own.
        qApp->installEventFilter(&requests);
        other.setProperty("helpKeyword", QStringLiteral("Nullpunkttabelle"));
    }
    // The body runs before the members are destroyed, so events sent while the windows are torn
    // down no longer pass through requests.
    ~Help() override { qApp->removeEventFilter(&requests); }

    // QFile::copy does not overwrite and fails if the file is already there, so call this once per
    // folder. A failed ASSERT leaves only this helper; the calling test goes on.
    void placeHelpFile(const QString& folder) { ASSERT_TRUE(QFile::copy(kBuiltHelpFile, QDir(folder).filePath(kHelpFileName))); }
    // Found by object name. The result is null if the viewer has no such child, and the callers
    // use it unchecked.
    QTextBrowser* page() const { return viewer.findChild<QTextBrowser*>(QStringLiteral("Seite")); }
    QString shownTitle() const { return page()->documentTitle(); }
    static void activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        // Keys and shortcuts depend on the active window, and the window system grants activation
        // with a delay, hence the wait of up to ten seconds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    }
    // F1 while `item` of `menu` is highlighted.
    void f1OnMenuItem(QMenu* menu, QAction* item)
    {
        // popup returns at once, unlike exec, so the test can go on to send the key while the menu
        // is open.
        menu->popup(main.geometry().center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, 10000));
        // Highlights the item without a mouse; the key then goes to the menu, not to the item, and
        // the highlighted action decides the topic.
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_F1);
        // Closed again so that the next menu opens with no popup left in front of it.
        menu->close();
    }
};

TEST_F(Help, TheBuildPutsTheHelpFileBesideTheProgram)
{
    EXPECT_TRUE(QFile::exists(kBuiltHelpFile));
}

TEST_F(Help, F1InAWindowShowsItsKeyword)
{
    placeHelpFile(programFolder.path());
    activate(other);
    QTest::keyClick(&other, Qt::Key_F1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(shownTitle(), QStringLiteral("Nullpunkttabelle"));
    // The keyword must arrive in the search entry as well as select the page, so both are
    // compared.
    EXPECT_EQ(viewer.findChild<QLineEdit*>(QStringLiteral("Suchbegriff"))->text(), QStringLiteral("Nullpunkttabelle"));
}

TEST_F(Help, F1OnAHighlightedMenuItemShowsItsContextNumber)
{
    placeHelpFile(programFolder.path());
    activate(main);
    f1OnMenuItem(werkzeuge, tooldaten);
    EXPECT_EQ(shownTitle(), QStringLiteral("Tooltabelle"));
    // An item without a number of its own: the number of its menu.
    f1OnMenuItem(zaehlrichtung, normal);
    EXPECT_EQ(shownTitle(), QStringLiteral("Zählrichtung"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Help, F1InTheMainWindowShowsTheWelcomeTopic)
{
    placeHelpFile(programFolder.path());
    activate(main);
    QTest::keyClick(&main, Qt::Key_F1);
    EXPECT_EQ(shownTitle(), QStringLiteral("Willkommen"));
}

TEST_F(Help, EveryContextNumberOfTheProgramHasItsPage)
{
    placeHelpFile(programFolder.path());
    const std::pair<int, const char*> cases[] = {
        {200, "Willkommen"},       {1300, "Ende"},         {1200, "Menü Einstellungen"},
        {1500, "Umbenennen"},      {1700, "Zählrichtung"}, {1800, "Einstellungen"},
        {1900, "Speichern"},       {400, "Tooltabelle"},   {600, "Nullpunkttabelle"},
        {800, "Teilkreis"},        {1400, "Info"},         {2100, "Kalibrieren"},
    };
    for (const auto& [context, title] : cases) {
        // The same viewer serves all numbers in turn, so each call must replace the page of the
        // one before; the title check would otherwise see the old page.
        requests.showHelpContext(context, HelpRequests::Origin::OtherWindow);
        EXPECT_EQ(shownTitle(), QString::fromUtf8(title)) << context;
    }
    // A number without a page: the viewer has no current page then and shows a text that names the
    // number instead.
    requests.showHelpContext(4711, HelpRequests::Origin::OtherWindow);
    EXPECT_TRUE(viewer.currentPage().isEmpty());
    EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("4711")));
    // A known number after an unknown one must bring back a real page in place of the message.
    requests.showHelpContext(1400, HelpRequests::Origin::OtherWindow);  // the page shown before the message
    EXPECT_EQ(shownTitle(), QStringLiteral("Info"));
}

TEST_F(Help, EveryWindowKeywordIsInTheIndex)
{
    placeHelpFile(programFolder.path());
    const char* keywords[] = {"Willkommen", "Einstellungen", "Dreh-Achse", "Info", "Serielle Schnittstelle installieren",
                              "Teilkreis", "Tooltabelle", "Nullpunkttabelle", "Kalibrieren", "Antasten"};
    for (const char* k : keywords) {
        // The titles of these pages equal their keywords, so one string checks both the page and
        // the index entry. The exact match rules out an entry that merely contains the word.
        requests.showHelpKeyword(QString::fromUtf8(k), HelpRequests::Origin::OtherWindow);
        EXPECT_EQ(shownTitle(), QString::fromUtf8(k));
        EXPECT_FALSE(viewer.findChild<QListWidget*>(QStringLiteral("Index"))
                         ->findItems(QString::fromUtf8(k), Qt::MatchExactly)
                         .isEmpty());
    }
}

TEST_F(Help, MissingHelpFileIsReportedThenTheViewerIsAskedAnyway)
{
    // The program-wide handler: one blank; the main window's: two.
    activate(other);
    // No help file was placed in this test, so each F1 must lead to one message. The window in
    // which it is pressed decides which of the two texts appears: one blank after "Hilfesatei"
    // here, two for the main window.
    QTest::keyClick(&other, Qt::Key_F1);
    activate(main);
    QTest::keyClick(&main, Qt::Key_F1);
    // Fatal on purpose: the next checks index entries 0 and 1, which must exist.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Die Hilfesatei Sorvana Fräsen Hilfe Version 15.chm konnte nicht gefunden werden!"));
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("Die Hilfesatei  Sorvana Fräsen Hilfe Version 15.chm konnte nicht gefunden werden!"));
    // The message does not end the request: the viewer opens all the same and shows its own text
    // about the file.
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("kann nicht geöffnet werden")));
}

TEST_F(Help, AnInstalledProgramFindsTheFileBesideItself)
{
    placeHelpFile(installFolder.path());  // the program folder has none
    requests.showHelpTopic(QStringLiteral("Willkommen"), HelpRequests::Origin::MainWindow);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(shownTitle(), QStringLiteral("Willkommen"));
}

TEST_F(Help, LinksAndTheKeywordListLeadToOtherPages)
{
    placeHelpFile(programFolder.path());
    requests.showHelpTopic(QStringLiteral("Willkommen"), HelpRequests::Origin::MainWindow);
    activate(viewer);
    // The first link of the welcome page, chosen by keyboard.
    page()->setFocus();
    // In a QTextBrowser, Tab moves to the next link and Return follows it. The focus set before
    // makes the keys start from the page.
    QTest::keyClick(page(), Qt::Key_Tab);
    QTest::keyClick(page(), Qt::Key_Return);
    EXPECT_EQ(shownTitle(), QStringLiteral("Dreh-Achse"));

    auto* search = viewer.findChild<QLineEdit*>(QStringLiteral("Suchbegriff"));
    // The entry may still hold the text of an earlier request, and keyClicks would add to it.
    search->clear();
    // Only the beginning of a keyword is typed: "Nullp" and Return must be enough to reach
    // "Nullpunkttabelle".
    QTest::keyClicks(search, QStringLiteral("Nullp"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(shownTitle(), QStringLiteral("Nullpunkttabelle"));
}

}  // namespace
}  // namespace sorvana::test
