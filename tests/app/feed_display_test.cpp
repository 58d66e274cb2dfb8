// "Einstellungen → Vorschub anzeigen" through the program's wiring: the readout cycle fed
// with known counts (period length 0,001: 1000 counts are 1 mm), 10 ms a cycle on the
// test's clock, and the feed read where the operator reads it, under the letters.
// 0,1 mm a cycle is 10 mm/s = 600 mm/min.

#include "app/ProgramWindows.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

struct FeedFixture : test::WindowsFixture {
    qint64 now = 0;
    std::array<double, 3> at{};  // where the machine stands, mm

    FeedFixture()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        for (AxisId a : kLinearAxes)
            core.settingsOf(a).periodLength = 0.001;
        windows.motion->setClock([this] { return now; });
        deviceDelivers();
        showMainWindow();
    }
    // `cycles` cycles, each moving the machine by `step` (mm per axis).
    void run(int cycles, std::array<double, 3> step = {})
    {
        for (int i = 0; i < cycles; ++i) {
            for (size_t a = 0; a < 3; ++a) {
                at[a] += step[a];
                core.sample.channelValue[a] = at[a] * 1000;
            }
            now += 10;
            w.SchleifeTimer();
        }
    }
    QLabel* note(AxisId axis) const { return w.findChild<QLabel*>(QStringLiteral("Vorschub") + axisLetter(axis)); }
    // What stands under each letter, empty where nothing is shown.
    std::array<QString, 3> shown() const
    {
        std::array<QString, 3> texts;
        for (AxisId a : kLinearAxes)
            texts[channelOf(a)] = note(a)->isVisible() ? note(a)->text() : QString();
        return texts;
    }
    // The settings load as at start; the counts keep their scale.
    void load()
    {
        w.StartClick();
        for (AxisId a : kLinearAxes)
            core.settingsOf(a).periodLength = 0.001;
    }
    QByteArray settingsBytes() const
    {
        QFile f(w.settingsFile().path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(FeedFixture, TheOptionIsAnItemOfEinstellungenOffAtFirst)
{
    QAction* item = w.action("Vorschub1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Vorschub anzeigen"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(w.menu("Einstellungen1")->actions().contains(item));
    run(100, {0.1, 0, 0});
    EXPECT_EQ(shown(), (std::array<QString, 3>{})) << "nothing while the option is off";
}

// A constant feed shows one steady value beside the axis that moves, from the first
// reading on, and it goes within a second of the stop.
TEST_F(FeedFixture, ASteadyFeedBesideTheMovingAxisGoneWithinASecondOfTheStop)
{
    w.action("Vorschub1")->trigger();
    run(50, {0.1, 0, 0});  // half a second of motion: the feed is measured
    const std::array<QString, 3> moving{QStringLiteral("600 mm/min"), QString(), QString()};
    ASSERT_EQ(shown(), moving);
    EXPECT_GT(note(AxisId::X)->x(), w.block(AxisId::X).letter->geometry().right()) << "beside the letter";
    for (int i = 0; i < 200; ++i) {
        run(1, {0.1, 0, 0});
        ASSERT_EQ(shown(), moving) << "cycle " << i << " of two steady seconds";
    }
    run(100);  // a second standing
    EXPECT_EQ(shown(), (std::array<QString, 3>{}));
}

// X and Y together: 0,03 and 0,04 mm a cycle are 0,05 mm on the path, 300 mm/min; shown
// under Y, which moves faster. In Zoll 600 mm/min are 600 / 25,4 = 23,62 in/min.
TEST_F(FeedFixture, BesideTheFasterAxisAndInInches)
{
    w.action("Vorschub1")->trigger();
    run(100, {0.03, 0.04, 0});
    EXPECT_EQ(shown(), (std::array<QString, 3>{QString(), QStringLiteral("300 mm/min"), QString()}));
    run(100);
    w.action("Zoll1")->setChecked(true);
    run(100, {0, 0, -0.1});
    EXPECT_EQ(shown(), (std::array<QString, 3>{QString(), QString(), QStringLiteral("23,6 in/min")}));
    core.sample.status = 0;  // the unit stops answering: grey digits, no feed
    run(1);
    EXPECT_EQ(shown(), (std::array<QString, 3>{}));
}

// Remembered by "Speichern", read by every load; a file without the key means off.
TEST_F(FeedFixture, RememberedBySpeichernAndReadByTheLoad)
{
    w.action("Vorschub1")->trigger();
    w.action("Speichern1")->trigger();
    EXPECT_TRUE(settingsBytes().contains("[Anzeige]\r\nAnzeige=3\r\nVorschub=true\r\n")) << settingsBytes().constData();
    w.action("Vorschub1")->trigger();
    ASSERT_FALSE(w.action("Vorschub1")->isChecked());
    load();
    EXPECT_TRUE(w.action("Vorschub1")->isChecked()) << "the load reads the key";
    run(60, {0.1, 0, 0});
    EXPECT_EQ(shown()[0], QStringLiteral("600 mm/min"));

    const QByteArray saved = settingsBytes();
    {
        QFile f(w.settingsFile().path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(saved).replace("Vorschub=true\r\n", ""));
    }
    load();
    EXPECT_FALSE(w.action("Vorschub1")->isChecked()) << "no key: off";
    EXPECT_EQ(shown(), (std::array<QString, 3>{})) << "switched off, nothing stays";
    w.action("Speichern1")->trigger();
    EXPECT_TRUE(settingsBytes().contains("Vorschub=false\r\n"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace sorvana
