// The data output against a real broker (Debian's mosquitto on 127.0.0.1, see
// support/MqttBroker.h): what a subscriber receives for known readings of the real readout
// cycle, hole-log lines at least once, a broker that goes away and comes back while the
// readout runs, the password file's check and TLS with a right and a wrong CA.
//   cmake --build build --target test_output && build/tests/test_output

#include "app/DataOutput.h"
#include "boltcircle/ui/TLochbild.h"
#include "output/ui/TDatenausgabe.h"
#include "platform/IniFile.h"
#include "support/MqttBroker.h"
#include "support/QtPrinters.h"
#include "support/SimulatedSensorLibrary.h"
#include "support/Waiting.h"
#include "support/WindowsFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <thread>
#include <vector>

namespace sorvana {
namespace {

using Message = test::MqttSubscriber::Message;

QJsonObject json(const Message& m)
{
    return QJsonDocument::fromJson(m.payload).object();
}

DataOutputSettings outputTo(const QString& broker, const QString& machine = QStringLiteral("Fräse 1"))
{
    DataOutputSettings s;
    s.broker = broker;
    s.machine = machine;
    return s;
}

struct DataOutputFixture : test::WindowsFixture {
    void SetUp() override { ASSERT_TRUE(broker.start()) << "mosquitto did not start (scripts/bootstrap installs it)"; }

    QString settingsPath() const { return w.settingsFile().path(); }
    void configure(const DataOutputSettings& s) { ASSERT_EQ(writeDataOutputSettings(w.settingsFile(), s), std::nullopt); }

    // The state as the window "Datenausgabe" shows it.
    QString shownState() const
    {
        windows.dataOutputWindow->refreshStatus();
        return windows.dataOutputWindow->Zustand->text();
    }
    ::testing::AssertionResult showsState(const QString& start, int timeoutMs = 20000) const
    {
        if (test::waitUntil([&] { return shownState().startsWith(start); }, timeoutMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window shows \"" << qPrintable(shownState()) << "\"";
    }

    // One readout cycle as the timer runs it (past the first cycle's port search), 10 ms
    // after the last one on the clock of the machine's motion.
    void cycle()
    {
        core.state.cycleCount = std::max(core.state.cycleCount, 1);
        motionMs += 10;
        w.SchleifeTimer();
    }
    // The motion (and with it the feed) measured on a clock of the test's.
    void clockTheMotion()
    {
        windows.motion->setClock([this] { return motionMs; });
    }
    qint64 motionMs = 0;
    // The USB unit reports these positions in µm (period length 0,001).
    void reading(double x, double y = 0, double z = 0, double b = 0)
    {
        for (AxisId a : kAllAxes)
            core.settingsOf(a).periodLength = 0.001;
        core.sample.channelValue = {x * 1000, y * 1000, z * 1000, b * 1000};
    }

    test::MqttBroker broker;
};

// ---- positions -------------------------------------------------------------------------

struct KnownReading {
    const char* name;
    bool device;         // a USB unit delivers
    bool inches;
    double x, y, z, b;   // millimetres and degrees
    const char* figures;  // as the JSON holds them
    const char* unit;
    int errorY;          // a device error on Y
};

class PositionTopic : public DataOutputFixture, public ::testing::WithParamInterface<KnownReading> {};

TEST_P(PositionTopic, CarriesTheReadingAsShown)
{
    const KnownReading& r = GetParam();
    test::MqttSubscriber subscriber(broker.port(), "sorvana/#");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(broker.address()));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden mit ") + broker.address()));

    if (r.device)
        deviceDelivers();
    w.action("Zoll1")->setChecked(r.inches);
    w.setToolNumberText(QStringLiteral("3"));
    reading(r.x, r.y, r.z, r.b);
    core.sample.channelErrorCode[1] = r.errorY;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    cycle();

    const auto m = subscriber.waitFor("sorvana/Fräse 1/position", [](const Message&) { return true; });
    ASSERT_TRUE(m) << "no position arrived";
    EXPECT_FALSE(m->retained);
    EXPECT_TRUE(m->payload.contains(r.figures)) << m->payload.constData();
    const QJsonObject o = json(*m);
    EXPECT_EQ(o.value(QStringLiteral("maschine")).toString(), QStringLiteral("Fräse 1"));
    EXPECT_EQ(o.value(QStringLiteral("einheit")).toString(), QString::fromLatin1(r.unit));
    EXPECT_EQ(o.value(QStringLiteral("live")).toBool(), r.device);
    EXPECT_EQ(o.value(QStringLiteral("werkzeug")).toInt(-1), 3);
    EXPECT_EQ(o.value(QStringLiteral("nullpunkt")).toInt(-1), 0);
    EXPECT_EQ(o.value(QStringLiteral("fehler")).toObject().value(QStringLiteral("Y")).toInt(), r.errorY);
    const QString zeit = o.value(QStringLiteral("zeit")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"))
                    .match(zeit)
                    .hasMatch())
        << qPrintable(zeit);
    const QDateTime shown = QDateTime::fromString(zeit, Qt::ISODateWithMs);
    EXPECT_GE(shown.toMSecsSinceEpoch(), before);
    EXPECT_LE(shown.toMSecsSinceEpoch(), QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(shown.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
}

INSTANTIATE_TEST_SUITE_P(
    Readings, PositionTopic,
    ::testing::Values(KnownReading{"Millimetres", true, false, 100, -12.5, 0.25, 90, "\"X\":100.000,\"Y\":-12.500,\"Z\":0.250,\"B\":90.000", "mm", 0},
                      KnownReading{"Inches", true, true, 100, 25.4, -2.54, 359.5, "\"X\":3.9370,\"Y\":1.0000,\"Z\":-0.1000,\"B\":359.500", "inch", 0},
                      KnownReading{"GreyWithoutDevice", false, false, 7.5, 0, 0, 0, "\"live\":false,\"einheit\":\"mm\",\"X\":7.500", "mm", 0},
                      KnownReading{"DeviceErrorOnY", true, false, 1, 2, 3, 4, "\"X\":1.000,\"Y\":null,\"Z\":3.000", "mm", 2}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DataOutputFixture, OnlyChangesAreSentAndAtMostTenASecond)
{
    test::MqttSubscriber subscriber(broker.port(), "sorvana/+/position");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(broker.address(), QStringLiteral("M")));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    deviceDelivers();
    clockTheMotion();  // 1 mm every 10 ms: a steady 6000 mm/min, still shown 300 ms after the stop

    // A new X in every cycle for a while, then still, then one last change.
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 60; ++i) {
        reading(i);
        cycle();
        test::waitUntil([] { return false; }, 10);
    }
    for (int i = 0; i < 30; ++i) {
        cycle();
        test::waitUntil([] { return false; }, 10);
    }
    reading(1000);
    cycle();
    ASSERT_TRUE(subscriber.waitFor("sorvana/M/position", [](const Message& m) { return json(m)["X"].toDouble() == 1000; }));
    const qint64 elapsed = clock.elapsed();
    const QList<Message> positions = subscriber.messagesOn("sorvana/M/position");
    EXPECT_LE(positions.size(), elapsed / 100 + 1) << "more than ten a second over " << elapsed << " ms";
    EXPECT_EQ(std::count_if(positions.begin(), positions.end(), [](const Message& m) { return json(m)["X"].toDouble() == 60; }), 1)
        << "the reading that stood still was sent more than once";
    EXPECT_EQ(json(positions.last())["X"].toDouble(), 1000);
}

// The feed as the main window would show it: in the unit per minute, 0 once standing.
// 0,1 mm every 10 ms is 10 mm/s = 600 mm/min = 600 / 25,4 = 23,62 in/min, shown 23,6.
TEST_F(DataOutputFixture, TheFeedGoesWithThePositionsAndIsZeroStanding)
{
    test::MqttSubscriber subscriber(broker.port(), "sorvana/+/position");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(broker.address(), QStringLiteral("M")));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    deviceDelivers();
    clockTheMotion();
    struct Case {
        bool inches;
        double feed;
    };
    double x = 0;
    for (const Case c : {Case{false, 600}, Case{true, 23.6}}) {
        SCOPED_TRACE(c.inches ? "in/min" : "mm/min");
        w.action("Zoll1")->setChecked(c.inches);
        for (int i = 0; i < 100; ++i) {
            reading(x += 0.1);
            cycle();
        }
        const double moving = x;
        EXPECT_TRUE(subscriber.waitFor("sorvana/M/position", [&](const Message& m) {
            return json(m)["vorschub"].toDouble() == c.feed && json(m)["X"].toDouble() > 0;
        })) << "no message with the feed";
        subscriber.clear();
        for (int i = 0; i < 50; ++i) {
            cycle();
            test::waitUntil([] { return false; }, 10);  // the network thread takes one every 100 ms
        }
        const auto standing = subscriber.waitFor("sorvana/M/position", [](const Message& m) {
            return json(m)["vorschub"].toDouble(-1) == 0;
        });
        ASSERT_TRUE(standing) << "no message with the feed 0 after the stop";
        EXPECT_NEAR(json(*standing)["X"].toDouble(), c.inches ? moving / 25.4 : moving, 0.0001);
        subscriber.clear();
    }
}

// ---- status --------------------------------------------------------------------------------

TEST_F(DataOutputFixture, StatusIsOnlineRetainedAndOfflineAfterAStop)
{
    configure(outputTo(broker.address(), QStringLiteral("Halle/2 #1")));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    {
        // A subscriber that comes later still learns the state: it is retained.
        test::MqttSubscriber late(broker.port(), "sorvana/#");
        const auto online = late.waitFor("sorvana/Halle_2 _1/status", [](const Message& m) { return m.payload == "online"; });
        ASSERT_TRUE(online) << "no retained online status under the escaped machine name";
        EXPECT_TRUE(online->retained);
    }
    windows.dataOutput->stop();
    test::MqttSubscriber after(broker.port(), "sorvana/#");
    const auto offline = after.waitFor("sorvana/Halle_2 _1/status", [](const Message& m) { return m.payload == "offline"; });
    ASSERT_TRUE(offline);
    EXPECT_TRUE(offline->retained);
    EXPECT_EQ(shownState(), QStringLiteral("Datenausgabe aus (kein Broker eingetragen)"));
}

// ---- hole-log lines ----------------------------------------------------------------------

HoleRecord hole(int number)
{
    HoleRecord r;
    r.time = QDateTime(QDate(2025, 3, 14), QTime(9, 30, number), QTimeZone(3600));
    r.pattern = QStringLiteral("Teilkreis");
    r.number = number;
    r.targetX = 34.6;
    r.targetY = 20;
    r.actualX = 34.602;
    r.actualY = 19.998;
    r.deviationX = 0.002;
    r.deviationY = -0.002;
    r.inTolerance = true;
    return r;
}

TEST_F(DataOutputFixture, HoleLogLinesArriveWithQos1)
{
    test::MqttSubscriber subscriber(broker.port(), "sorvana/+/bohrung");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(broker.address()));
    windows.dataOutput->start();
    HolePublisher& log = *windows.dataOutput;
    EXPECT_TRUE(log.publishHole(hole(1)));
    const auto m = subscriber.waitFor("sorvana/Fräse 1/bohrung", [](const Message&) { return true; });
    ASSERT_TRUE(m);
    EXPECT_EQ(m->qos, 1);
    const QJsonObject o = json(*m);
    EXPECT_EQ(o["muster"].toString(), QStringLiteral("Teilkreis"));
    EXPECT_EQ(o["bohrung"].toInt(), 1);
    EXPECT_EQ(o["zeit"].toString(), QStringLiteral("2025-03-14T09:30:01.000+01:00"));
    EXPECT_EQ(o["soll"].toObject()["X"].toDouble(), 34.6);
    EXPECT_EQ(o["ist"].toObject()["Y"].toDouble(), 19.998);
    EXPECT_EQ(o["abweichung"].toObject()["Y"].toDouble(), -0.002);
    EXPECT_TRUE(o["inToleranz"].toBool());
    EXPECT_EQ(o["einheit"].toString(), QStringLiteral("mm"));
}

// The program's wiring: a hole done with "Weiter" in the Lochbild window goes into the hole
// log and, as the same line, to the broker. A row from (10 / 20) along X; the machine
// stands at X 10,25, Y 20 for hole 1: 0,25 off in X, beyond the tolerance.
TEST_F(DataOutputFixture, AHoleDoneInTheLochbildWindowArrivesAsABohrungMessage)
{
    test::MqttSubscriber subscriber(broker.port(), "sorvana/+/bohrung");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(broker.address()));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    deviceDelivers();
    showMainWindow();
    reading(0, 0);
    cycle();

    TLochbild& patterns = *windows.holePatterns;
    w.action("Lochbild1")->trigger();
    patterns.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&patterns, test::kHangLimitMs));
    const std::pair<const char*, const char*> inputs[] = {
        {"StartX", "10"}, {"StartY", "20"}, {"Winkel", "0"}, {"Abstand", "10"}, {"Anzahl", "2"}};
    for (const auto& [name, text] : inputs) {
        auto* entry = patterns.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(entry, nullptr) << name;
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QLatin1String(text));
    }
    QTest::mouseClick(patterns.findChild<QPushButton*>(QStringLiteral("Start")), Qt::LeftButton);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    reading(10.25, 20);
    cycle();
    QTest::mouseClick(patterns.findChild<QPushButton*>(QStringLiteral("Weiter")), Qt::LeftButton);

    const auto m = subscriber.waitFor("sorvana/Fräse 1/bohrung", [](const Message&) { return true; });
    ASSERT_TRUE(m) << "no hole-log line arrived";
    EXPECT_EQ(m->qos, 1);
    const QJsonObject o = json(*m);
    EXPECT_EQ(o["muster"].toString(), QStringLiteral("Lochreihe"));
    EXPECT_EQ(o["bohrung"].toInt(), 1);
    EXPECT_EQ(o["soll"].toObject(), (QJsonObject{{QStringLiteral("X"), 10}, {QStringLiteral("Y"), 20}}));
    EXPECT_EQ(o["ist"].toObject(), (QJsonObject{{QStringLiteral("X"), 10.25}, {QStringLiteral("Y"), 20}}));
    EXPECT_EQ(o["abweichung"].toObject(), (QJsonObject{{QStringLiteral("X"), 0.25}, {QStringLiteral("Y"), 0}}));
    EXPECT_FALSE(o["inToleranz"].toBool(true));
    EXPECT_EQ(o["einheit"].toString(), QStringLiteral("mm"));
    QFile log(folder.filePath(QStringLiteral("Bohrprotokoll.csv")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith(";Lochreihe;1;10,000;20,000;10,250;20,000;0,250;0,000;;;;nein;mm\r\n"));
}

// With Restweg the digits show the distance to go; the position message still carries
// where the axes are, and the distances as their own member.
TEST_F(DataOutputFixture, PositionsStayPositionsWhileTheDigitsShowTheDistanceToGo)
{
    test::MqttSubscriber subscriber(broker.port(), "sorvana/+/position");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(broker.address()));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    deviceDelivers();
    showMainWindow();
    reading(0, 0);
    cycle();
    TLochbild& patterns = *windows.holePatterns;
    w.action("Lochbild1")->trigger();
    patterns.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&patterns, test::kHangLimitMs));
    for (const auto& [name, text] : {std::pair{"StartX", "10"}, std::pair{"StartY", "20"}, std::pair{"Anzahl", "1"}}) {
        auto* entry = patterns.findChild<QLineEdit*>(QLatin1String(name));
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QLatin1String(text));
    }
    patterns.findChild<QCheckBox*>(QStringLiteral("Restweg"))->click();
    QTest::mouseClick(patterns.findChild<QPushButton*>(QStringLiteral("Start")), Qt::LeftButton);
    reading(12.5, 19);
    cycle();
    ASSERT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("X\u2192"));

    const auto m = subscriber.waitFor("sorvana/Fräse 1/position",
                                      [](const Message& got) { return json(got).contains(QStringLiteral("restweg")); });
    ASSERT_TRUE(m) << "no position with the distance to go arrived";
    const QJsonObject o = json(*m);
    EXPECT_EQ(o["X"].toDouble(), 12.5);
    EXPECT_EQ(o["Y"].toDouble(), 19);
    EXPECT_EQ(o["restweg"].toObject(), (QJsonObject{{QStringLiteral("X"), 2.5}, {QStringLiteral("Y"), -1}}));
}

TEST(HoleQueue, KeepsLinesUpToItsBoundWhileNoBrokerAnswersAndCountsTheRest)
{
    // The subscriber's session outlives the broker's stop, so it gets what is sent the moment
    // the broker is back, before the subscriber itself is.
    test::MqttBroker::Options keeping;
    keeping.persistent = true;
    test::MqttBroker broker(keeping);
    ASSERT_TRUE(broker.start());
    test::MqttSubscriber subscriber(broker.port(), "sorvana/M/bohrung", {}, {}, "hole-watcher");
    ASSERT_TRUE(subscriber.waitSubscribed());
    broker.stop();

    OutputLimits limits;
    limits.holeQueueBound = 3;
    MqttOutput output(limits);
    output.apply(decideOutput(outputTo(broker.address(), QStringLiteral("M")), QString()));
    for (int n = 1; n <= 5; ++n)
        output.publishHole(hole(n));
    EXPECT_EQ(output.status().droppedHoles, 2u);
    EXPECT_TRUE(outputStatusText(output.status(), outputClockMs())
                    .endsWith(QStringLiteral("\n2 Zeilen des Bohrprotokolls verworfen (Warteschlange voll)")));

    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(subscriber.waitFor("sorvana/M/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 3; }, 40000))
        << qPrintable(outputStatusText(output.status(), outputClockMs()));
    QList<int> numbers;
    for (const Message& m : subscriber.messagesOn("sorvana/M/bohrung"))
        numbers << json(m)["bohrung"].toInt();
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
    // Confirmed lines leave the queue: there is room again.
    ASSERT_TRUE(test::waitUntil([&] { return output.publishHole(hole(6)); }, 10000));
}

// "Ende" while the broker is away: the lines it has not confirmed are kept in the program
// folder, and the next run sends them first; once confirmed they leave the file, so a
// third run sends nothing again.
TEST(HoleQueue, LinesNotConfirmedAtTheEndAreSentByTheNextRunOnce)
{
    QTemporaryDir folder;
    const QString kept = QDir(folder.path()).filePath(kUnconfirmedHoleLinesFile);
    test::MqttBroker::Options keeping;
    keeping.persistent = true;
    test::MqttBroker broker(keeping);
    ASSERT_TRUE(broker.start());
    test::MqttSubscriber subscriber(broker.port(), "sorvana/M/bohrung", {}, {}, "hole-watcher");
    ASSERT_TRUE(subscriber.waitSubscribed());
    {
        MqttOutput output;
        output.keepUnconfirmedIn(kept);
        output.apply(decideOutput(outputTo(broker.address(), QStringLiteral("M")), QString()));
        output.publishHole(hole(1));
        ASSERT_TRUE(subscriber.waitFor("sorvana/M/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 1; }));
        broker.stop();
        output.publishHole(hole(2));
        output.publishHole(hole(3));
        output.stop();  // "Ende"
    }
    const QList<QByteArray> lines = [&] {
        QFile f(kept);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
    }();
    ASSERT_EQ(lines.size(), 3) << "two lines and the end of the last";
    EXPECT_EQ(json({{}, lines[0], false, 1})["bohrung"].toInt(), 2);
    EXPECT_EQ(json({{}, lines[1], false, 1})["bohrung"].toInt(), 3);

    ASSERT_TRUE(broker.start());
    subscriber.clear();
    {
        MqttOutput output;  // the next run
        output.keepUnconfirmedIn(kept);
        output.apply(decideOutput(outputTo(broker.address(), QStringLiteral("M")), QString()));
        output.publishHole(hole(4));
        ASSERT_TRUE(subscriber.waitFor("sorvana/M/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 4; }));
        ASSERT_TRUE(test::waitUntil([&] { return !QFile::exists(kept); }, 10000)) << "confirmed lines leave the file";
        output.stop();
    }
    QList<int> numbers;
    for (const Message& m : subscriber.messagesOn("sorvana/M/bohrung"))
        numbers << json(m)["bohrung"].toInt();
    EXPECT_EQ(numbers, (QList<int>{2, 3, 4})) << "the kept lines first, each once";
    EXPECT_FALSE(QFile::exists(kept)) << "all confirmed: nothing to keep";

    subscriber.clear();
    {
        MqttOutput output;  // a third run has nothing to send again
        output.keepUnconfirmedIn(kept);
        output.apply(decideOutput(outputTo(broker.address(), QStringLiteral("M")), QString()));
        output.publishHole(hole(5));
        ASSERT_TRUE(subscriber.waitFor("sorvana/M/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 5; }));
        output.stop();
    }
    EXPECT_EQ(subscriber.messagesOn("sorvana/M/bohrung").size(), 1);
}

// ---- the kept lines in a program folder that may not be written -------------------------------

// Permissions of a file or folder for the length of a test, as they were afterwards.
class PermissionsFor {
public:
    PermissionsFor(const QString& path, QFile::Permissions permissions) : path_(path), before_(QFile::permissions(path))
    {
        EXPECT_TRUE(QFile::setPermissions(path, permissions)) << qPrintable(path);
    }
    ~PermissionsFor() { QFile::setPermissions(path_, before_); }
    PermissionsFor(const PermissionsFor&) = delete;
    PermissionsFor& operator=(const PermissionsFor&) = delete;

private:
    QString path_;
    QFile::Permissions before_;
};

constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                               | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

// The broker is away and the program folder may not be written: the line it has not
// confirmed cannot be kept, and the status bar says so at once, naming the file.
TEST_F(DataOutputFixture, ALineTheFolderCannotKeepIsSaidInTheStatusBar)
{
    configure(outputTo(broker.address()));
    showMainWindow();
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    broker.kill();
    const PermissionsFor readOnly(folder.path(), kReadOnlyFolder);
    const QString kept = QDir(folder.path()).filePath(QStringLiteral("Bohrprotokoll_unbestätigt.jsonl"));

    HolePublisher& log = *windows.dataOutput;
    EXPECT_TRUE(log.publishHole(hole(1)));
    cycle();
    EXPECT_EQ(w.statusText(0), QStringLiteral("In \"%1\" kann nicht geschrieben werden: Bohrungen, die der Broker bis "
                                              "zum Programmende nicht bestätigt, erreichen ihn nicht mehr")
                                   .arg(kept));
    EXPECT_FALSE(QFile::exists(kept));
}

// Lines a former run kept, in a program folder that may no longer be written: the broker
// confirms them, and they are not sent again at the next start. A file that may be written
// is emptied in place; one that may not is said in the status bar, naming it.
TEST_F(DataOutputFixture, ConfirmedKeptLinesAreNotSentAgainFromAFolderThatMayNotBeWritten)
{
    for (const bool fileWritable : {true, false}) {
        SCOPED_TRACE(fileWritable ? "the file may be written" : "the file may not be written");
        QTemporaryDir programFolder;
        const QString kept = QDir(programFolder.path()).filePath(QStringLiteral("Bohrprotokoll_unbestätigt.jsonl"));
        {
            // A former run: the broker away, lines 2 and 3 kept at its end.
            broker.kill();
            MqttOutput output;
            output.keepUnconfirmedIn(kept);
            output.apply(decideOutput(outputTo(broker.address(), QStringLiteral("M")), QString()));
            output.publishHole(hole(2));
            output.publishHole(hole(3));
            output.stop();
            ASSERT_TRUE(broker.start());
        }
        ASSERT_EQ(readKeptHoleLines(kept, 10).size(), 2u);
        const PermissionsFor readOnly(programFolder.path(), kReadOnlyFolder);
        const std::optional<PermissionsFor> readOnlyFile
            = fileWritable ? std::nullopt : std::make_optional<PermissionsFor>(kept, kReadOnlyFile);
        test::MqttSubscriber subscriber(broker.port(), "sorvana/M/bohrung");
        ASSERT_TRUE(subscriber.waitSubscribed());

        // This run sends them; the broker confirms both.
        DataOutput output(core, w.settingsFile(), DataOutput::Selections{[] { return QString(); }, [] { return QString(); }, {}});
        output.keepUnconfirmedLinesIn(programFolder.path());
        QStringList told;
        output.tellOperatorBy([&](const QString& text) { told << text; });
        configure(outputTo(broker.address(), QStringLiteral("M")));
        output.start();
        ASSERT_TRUE(subscriber.waitFor("sorvana/M/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 3; }));
        const QStringList expected = fileWritable ? QStringList()
                                                  : QStringList{QStringLiteral("\"%1\" kann nicht geändert werden: bestätigte "
                                                                               "Bohrungen werden beim nächsten Start noch einmal gesendet")
                                                                    .arg(kept)};
        EXPECT_TRUE(test::waitUntil([&] {
            output.presented({}, true);
            return fileWritable ? QFileInfo(kept).size() == 0 : !told.isEmpty();
        })) << QFileInfo(kept).size();
        EXPECT_EQ(told, expected);
        output.stop();
        if (!fileWritable)
            continue;

        // The next start sends only what it is given.
        subscriber.clear();
        MqttOutput next;
        next.keepUnconfirmedIn(kept);
        next.apply(decideOutput(outputTo(broker.address(), QStringLiteral("M")), QString()));
        next.publishHole(hole(5));
        ASSERT_TRUE(subscriber.waitFor("sorvana/M/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 5; }));
        next.stop();
        QList<int> numbers;
        for (const Message& m : subscriber.messagesOn("sorvana/M/bohrung"))
            numbers << json(m)["bohrung"].toInt();
        EXPECT_EQ(numbers, QList<int>{5}) << "the confirmed lines are not sent again";
    }
}

// A file of kept lines written by someone else: only lines that are one message each are
// taken, at most the queue's bound.
TEST(HoleQueue, OnlyWholeMessagesAreTakenFromTheKeptFile)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(kUnconfirmedHoleLinesFile);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"bohrung\":1}\nnot a message\n{\"cut\n\xff{}\n\n{\"bohrung\":2}\r\n{\"bohrung\":3}\n");
    f.close();
    const std::vector<QByteArray> taken = readKeptHoleLines(path, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], QByteArray("{\"bohrung\":1}"));
    EXPECT_EQ(taken[1], QByteArray("{\"bohrung\":2}"));
}

// ---- the test broker's ports ------------------------------------------------------------------

// A listening socket on `port` of 127.0.0.1; with `reusable` it allows the address's reuse,
// as a broker's does. -1 when the port could not be had.
int listeningSocket(int port, bool reusable)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || (reusable && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Another listener on the broker's port before its first start: it starts on another
// port. Stopped, it keeps its port from everyone else; a listener that has it for a moment
// only delays the start again, on the port its clients know.
TEST(TestBroker, StartsDespiteAPortTakenBeforeItAndAfterAStop)
{
    test::MqttBroker broker;
    const int held = broker.port();
    const int first = listeningSocket(held, true);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(broker.start()) << qPrintable(broker.log());
    ::close(first);
    EXPECT_NE(broker.port(), held);
    const int port = broker.port();
    {
        test::MqttSubscriber subscriber(port, "t");
        EXPECT_TRUE(subscriber.waitSubscribed());
    }

    broker.stop();
    const int plain = listeningSocket(port, false);
    EXPECT_LT(plain, 0) << "another socket took the port of the stopped broker";
    if (plain >= 0)
        ::close(plain);
    const int second = listeningSocket(port, true);
    ASSERT_GE(second, 0);
    QTimer::singleShot(300, [second] { ::close(second); });
    ASSERT_TRUE(broker.start()) << qPrintable(broker.log());
    EXPECT_EQ(broker.port(), port);
    test::MqttSubscriber subscriber(port, "t");
    EXPECT_TRUE(subscriber.waitSubscribed());
}

// ---- the broker goes away and comes back ----------------------------------------------------

TEST_F(DataOutputFixture, BrokerRestartedWhileFramesFlowMessagesResumeAndTheReadoutGoesOn)
{
    // The broker keeps the subscriber's session across its restart, so the hole-log line
    // sent before the subscriber is back reaches it as well.
    test::MqttBroker::Options keeping;
    keeping.persistent = true;
    test::MqttBroker restarted(keeping);
    ASSERT_TRUE(restarted.start());
    test::MqttSubscriber subscriber(restarted.port(), "sorvana/#", {}, {}, "watcher");
    ASSERT_TRUE(subscriber.waitSubscribed());
    configure(outputTo(restarted.address()));
    windows.dataOutput->start();
    ASSERT_TRUE(showsState(QStringLiteral("verbunden")));
    deviceDelivers();

    std::vector<qint64> cycleNs;
    QElapsedTimer clock;
    int x = 0;
    // Cycles at the readout's pace, X one further each time, until `done` or the limit.
    auto runCycles = [&](const std::function<bool()>& done, int limitMs) {
        QElapsedTimer total;
        total.start();
        while (!done() && total.elapsed() < limitMs) {
            reading(++x);
            clock.start();
            cycle();
            cycleNs.push_back(clock.nsecsElapsed());
            test::waitUntil([] { return false; }, 10);
        }
        return done();
    };
    const QByteArray position("sorvana/Fräse 1/position");
    auto arrivedAbove = [&](int value) {
        return [&subscriber, position, value] {
            const QList<Message> m = subscriber.messagesOn(position);
            return !m.isEmpty() && json(m.last())["X"].toDouble() > value;
        };
    };
    ASSERT_TRUE(runCycles(arrivedAbove(20), 20000)) << "positions do not flow";

    restarted.stop();
    ASSERT_TRUE(runCycles([&] { return shownState().startsWith(QStringLiteral("keine Verbindung – neuer Versuch in")); }, 20000))
        << qPrintable(shownState());
    windows.dataOutput->publishHole(hole(7));  // while no broker is there
    runCycles([] { return false; }, 2500);     // through a failed attempt
    const int beforeRestart = x;
    ASSERT_TRUE(restarted.start());
    ASSERT_TRUE(subscriber.waitSubscribed());
    ASSERT_TRUE(runCycles(arrivedAbove(beforeRestart), 60000)) << "positions did not resume: " << qPrintable(shownState());
    EXPECT_TRUE(subscriber.waitFor("sorvana/Fräse 1/bohrung", [](const Message& m) { return json(m)["bohrung"].toInt() == 7; }))
        << "the hole-log line of the broker's absence was not sent after its return";
    EXPECT_TRUE(shownState().startsWith(QStringLiteral("verbunden mit ")));

    // The cycle's cost, for the log; bench_output judges it.
    std::sort(cycleNs.begin(), cycleNs.end());
    const auto at = [&](double q) { return cycleNs[static_cast<size_t>(q * double(cycleNs.size() - 1))] / 1000; };
    std::printf("readout cycles while the broker went away and came back: %zu, median %lld us, 99%% %lld us, longest %lld us\n",
                cycleNs.size(), static_cast<long long>(at(0.5)), static_cast<long long>(at(0.99)),
                static_cast<long long>(cycleNs.back() / 1000));
    RecordProperty("cycles", static_cast<int>(cycleNs.size()));
    RecordProperty("cycle_longest_us", static_cast<int>(cycleNs.back() / 1000));
}

// ---- the window: password file and TLS ------------------------------------------------------

struct WindowCase : DataOutputFixture {
    TDatenausgabe& window() { return *windows.dataOutputWindow; }
    void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    void takeOver() { QTest::mouseClick(window().Uebernehmen, Qt::LeftButton); }
    QString file(const char* name, const QByteArray& content, QFile::Permissions permissions)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        test::writeFile(path, content);
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    }
    QByteArray settingsBytes() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(WindowCase, PasswordFileThatOthersCanReadIsRefusedAndNoConnectionIsMade)
{
    test::MqttBroker guarded(test::MqttBroker::Options{false, {{QStringLiteral("fraese"), QStringLiteral("geheim 1")}}, {}, {}, {}});
    ASSERT_TRUE(guarded.start());
    test::MqttSubscriber subscriber(guarded.port(), "sorvana/#", QStringLiteral("fraese"), QStringLiteral("geheim 1"));
    ASSERT_TRUE(subscriber.waitSubscribed());
    const int subscriberOnly = guarded.clientConnections();
    const QString password = file("mqtt-passwort", "geheim 1\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    showMainWindow();
    w.action("X1")->trigger();  // an unsaved change of the axes: "Übernehmen" leaves it alone
    w.action("Datenausgabe1")->trigger();
    ASSERT_TRUE(window().isVisible());
    type(window().Broker, guarded.address());
    type(window().Maschine, QStringLiteral("M"));
    type(window().Benutzer, QStringLiteral("fraese"));
    type(window().Passwortdatei, password);
    takeOver();

    const QString refusal = QStringLiteral("Die Passwortdatei „%1“ können auch andere Benutzer lesen. Sie wird nicht "
                                           "verwendet; nur ihr Eigentümer darf sie lesen können.").arg(password);
    EXPECT_EQ(window().Zustand->text(), refusal);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, refusal);
    // A connection would be made on the network thread, after "Übernehmen" has returned:
    // refused, the output has none that could make one.
    const MqttOutput& output = windows.dataOutput->output();
    EXPECT_EQ(output.status().phase, OutputStatus::Phase::Refused);
    EXPECT_FALSE(output.running()) << "the output runs with a refused password file";
    const QByteArray saved = settingsBytes();
    EXPECT_TRUE(saved.contains("Passwortdatei=" + password.toLocal8Bit())) << saved.constData();
    EXPECT_FALSE(saved.contains("geheim")) << "the password went into the settings file";
    EXPECT_FALSE(saved.contains("[Anzeige]")) << "\"Übernehmen\" wrote other settings than its own";

    ASSERT_TRUE(QFile::setPermissions(password, QFile::ReadOwner | QFile::WriteOwner));
    takeOver();
    EXPECT_TRUE(showsState(QStringLiteral("verbunden mit ") + guarded.address()));
    EXPECT_TRUE(subscriber.waitFor("sorvana/M/status", [](const Message& m) { return m.payload == "online"; }));
    EXPECT_FALSE(window().Zustand->text().contains(QStringLiteral("geheim")));
    // Connected once, with the file only its owner can read: nothing connected with the
    // refused one, then or later.
    EXPECT_EQ(guarded.clientConnections(), subscriberOnly + 1) << qPrintable(guarded.log());
}

TEST_F(WindowCase, TlsConnectsWithTheRightCaAndRefusesAWrongOne)
{
    const test::TestCertificates certificates;
    ASSERT_TRUE(certificates.made) << qPrintable(certificates.error);
    test::MqttBroker secured(test::MqttBroker::Options{true, {}, certificates.serverCert, certificates.serverKey, certificates.caFile});
    ASSERT_TRUE(secured.start()) << qPrintable(secured.log());
    test::MqttSubscriber subscriber(secured.port(), "sorvana/#");
    ASSERT_TRUE(subscriber.waitSubscribed());

    showMainWindow();
    w.action("Datenausgabe1")->trigger();
    type(window().Broker, secured.tlsAddress());
    type(window().Maschine, QStringLiteral("T"));
    window().TLS->setChecked(true);
    type(window().CA_Datei, certificates.otherCaFile);
    takeOver();
    ASSERT_TRUE(showsState(QStringLiteral("keine Verbindung – neuer Versuch in")));
    EXPECT_TRUE(shownState().contains(QStringLiteral("TLS-Verbindung gescheitert"))) << qPrintable(shownState());
    EXPECT_TRUE(subscriber.messagesOn("sorvana/T/status").isEmpty());

    type(window().CA_Datei, certificates.caFile);
    takeOver();
    EXPECT_TRUE(showsState(QStringLiteral("verbunden mit ") + secured.tlsAddress()));
    EXPECT_TRUE(subscriber.waitFor("sorvana/T/status", [](const Message& m) { return m.payload == "online"; }));
    EXPECT_TRUE(settingsBytes().contains("TLS=true"));
}

}  // namespace
}  // namespace sorvana
