// The info window as the operator sees it: version lines with and without the sensor
// library, the device line, "ok", the link and leaving the window.

#include "info/VersionTexts.h"
#include "info/ui/TInfo.h"
#include "support.h"
#include "support/SimulatedSensorLibrary.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace sorvana::test {
namespace {

// Builds a TInfo against doubles for the host, the window stacking and the URL opener, then reads
// its labels by object name and checks what the doubles recorded. Each test calls create() first,
// since the fixture leaves info empty; the folder handed over there decides whether a sensor
// library is found. Tests that depend on focus go through showActive(), and clear the stacking
// record afterwards where only the calls of the next step count. The doubles and the folder are
// declared before info, so they outlive the window that was given them.
struct InfoWindow : ::testing::Test {
    QTemporaryDir folder;
    HostDouble host;
    StackingRecorder stacking;
    RecordingUrls urls;
    std::unique_ptr<TInfo> info;

    void create() { info = std::make_unique<TInfo>(host, stacking, urls, folder.path()); }
    QString text(const char* name) const { return info->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Shown and activated as the menu item "Info" does it.
    void showActive()
    {
        info->show();
        info->raise();
        info->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(info.get(), 10000));
    }
};

TEST_F(InfoWindow, VersionLinesWithTheLibraryInTheProgramFolder)
{
    placeSimulatedLibrary(folder.path());
    create();
    EXPECT_EQ(text("Label10"), QStringLiteral("Digitalanzeige für Fräsmaschinen"));
    EXPECT_EQ(text("Label1"), QStringLiteral("DLL Version        : 1.2.0.0"));
    EXPECT_EQ(text("Label3"), QStringLiteral("Dateiversion        : 1.0.113.0"));
    EXPECT_EQ(text("Label8"), QStringLiteral("Produktversion    : 1.0.113.0"));
    EXPECT_EQ(text("Label5"), QStringLiteral("Copyright             : © 2026 Tarvenik Messtechnik GmbH"));
    // What the settings save writes.
    EXPECT_EQ(programVersionTexts().libraryVersion, QStringLiteral("1.2.0.0"));
    EXPECT_EQ(programVersionTexts().fileVersion, QStringLiteral("1.0.113.0"));
}

TEST_F(InfoWindow, WithoutTheLibraryItsLineShowsThePrefixAlone)
{
    placeSimulatedLibrary(folder.path());
    create();  // an earlier window read a version
    QTemporaryDir empty;
    // make_unique builds the second window before the assignment destroys the first, so its
    // constructor runs while the earlier window still exists and has to empty the version text
    // that one left.
    info = std::make_unique<TInfo>(host, stacking, urls, empty.path());
    EXPECT_EQ(text("Label1"), QStringLiteral("DLL Version        : "));
    EXPECT_EQ(text("Label3"), QStringLiteral("Dateiversion        : 1.0.113.0"));
    EXPECT_TRUE(programVersionTexts().libraryVersion.isEmpty());
}

TEST_F(InfoWindow, DeviceLineOnActivation)
{
    struct Case {
        double version;
        const char* expected;
    };
    const Case cases[] = {
        {1.05, "Kelvrin XYZ: USB Version 1.05"},  // a USB device identified
        {0, "Velmora an COM1 verbunden"},        // the serial box: the status bar's text
    };
    create();
    EXPECT_EQ(text("Label2"), QStringLiteral("     "));
    QWidget other;
    other.show();
    for (const Case& c : cases) {
        // Both texts are set in both rounds, so the label shows which one was picked: 1.05 leads
        // to the description, 0 to the status text.
        host.version = c.version;
        host.description = QStringLiteral("Kelvrin XYZ: USB Version 1.05");
        host.status = QStringLiteral("Velmora an COM1 verbunden");
        showActive();
        EXPECT_EQ(text("Label2"), QString::fromUtf8(c.expected)) << c.version;
        other.activateWindow();  // leave it, so the next activation refreshes the line
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 10000));
    }
}

TEST_F(InfoWindow, OkLeavesTheWindowOpenBehindTheMainWindow)
{
    create();
    showActive();
    // Drops what the activation recorded, so that entry 0 below is the first call after the click.
    stacking.calls.clear();
    QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("info_ok")), Qt::LeftButton);
    EXPECT_EQ(host.broughtToFront, 1);
    EXPECT_TRUE(info->isVisible());
    // value(0) gives an empty string on an empty list, so a missing call fails the comparison
    // without an out-of-range access.
    EXPECT_EQ(stacking.calls.value(0), QStringLiteral("B-Achse on"));
    EXPECT_FALSE(stacking.calls.contains(QStringLiteral("B-Achse off")));
}

TEST_F(InfoWindow, LeavingTheWindowPutsBothTopWindowsBackOnTop)
{
    create();
    showActive();
    stacking.calls.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 10000));
    // Comparing the whole list also checks the order and that no further call was made.
    EXPECT_EQ(stacking.calls, (QStringList{QStringLiteral("B-Achse on"), QStringLiteral("DXF erstellen on")}));
}

TEST_F(InfoWindow, TheLinkOpensTheMakersSite)
{
    create();
    showActive();
    auto* link = info->findChild<QLabel*>(QStringLiteral("Label11"));
    EXPECT_EQ(link->text(), kMakerWebAddress);
    QTest::mouseClick(link, Qt::LeftButton);
    // Stops the test unless exactly one address was opened, as first() needs a non-empty list.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first(), QUrl(QStringLiteral("https://www.tarvenik.example")));
}

}  // namespace
}  // namespace sorvana::test
