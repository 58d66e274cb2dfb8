// The serial link end to end: the production port adapter and reader thread on a real
// pseudo-terminal, reached as "COM" 7 through the ports folder, with the box simulator
// (or the test itself) on the other end.

#include "device/FrameParser.h"
#include "device/SerialLink.h"

#include "serial_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace sorvana::test {
namespace {

constexpr int kPort = 7;

// The simulator's reports on identification requests, in order.
std::string idReports(BoxSim& box)
{
    // Joined into one string so that the order and number of the reports are compared in a single
    // step.
    return box.reports().filter(QRegularExpression(QStringLiteral("^id "))).join(QLatin1Char('|')).toStdString();
}

class SerialLinkTest : public testing::Test {
protected:
    // Sets the port number before the link is built but opens nothing yet; that happens in
    // InstallComClick. The pause is passed by reference, so tests declare it before the link,
    // which makes it outlive the link.
    std::unique_ptr<SerialLink> linkTo(const QString& device, Pause& pause, int port = kPort)
    {
        folder.link(port, device);
        core.ComClick = port;
        return std::make_unique<SerialLink>(core, host, folder.map(), pause, &window);
    }
    SerialCounts counts() const
    {
        // The three counts are loaded one after the other while the reader thread may be writing,
        // so a snapshot can mix two frames. That is why waitForCounts polls until all three match.
        return {core.sample.serialCount[0].load(), core.sample.serialCount[1].load(), core.sample.serialCount[2].load()};
    }
    bool waitForCounts(const SerialCounts& expected)
    {
        return waitUntil([&] { return counts() == expected; });
    }

    // These members outlive the links, which are either locals of a test body or members of a
    // derived fixture and so are destroyed first.
    QObject window;
    ReadoutCore core;
    RecordingHost host;
    PortLinks folder;
};

TEST_F(SerialLinkTest, IdentifiesTheBoxAt19200AndStartsItsFrames)
{
    BoxSim box({QStringLiteral("--rate"), QStringLiteral("0")});
    RecordingPause pause;
    auto link = linkTo(box.devicePath(), pause);
    link->InstallComClick();

    EXPECT_EQ(host.statusTexts, QStringList{QStringLiteral("Velmora an COM7 angeschlossen!")});
    // The port number survives a successful identification; the failing cases below expect it to
    // be reset to 0.
    EXPECT_EQ(core.ComClick, kPort);
    EXPECT_TRUE(core.state.serialConnected);
    EXPECT_EQ(host.referenceButtons, std::vector<bool>{true});
    EXPECT_EQ(host.readoutTimerEnabled, 1);
    EXPECT_EQ(host.clearPortEnabled, 1);
    // Attempts of 150 + 150 ms (the first one answers, unless the machine is slow), then
    // 250 ms before the start byte and 100 ms after it.
    const int attempts = static_cast<int>(pause.waits.size() - 2) / 2;
    // The number of attempts is worked out from the recorded waits: two per attempt plus two at
    // the end. One attempt gives four waits, (4 - 2) / 2 = 1.
    ASSERT_GE(attempts, 1);
    std::vector<int> waits(2 * attempts, 150);
    waits.insert(waits.end(), {250, 100});
    EXPECT_EQ(pause.waits, waits);
    // The simulator works on its own time, so its list of received bytes is complete only after it
    // has reported the start byte.
    ASSERT_TRUE(box.waitForReport(QStringLiteral("start")));
    QStringList sent;
    // Each attempt sends the same three bytes, and the start byte 55 follows once, after the
    // successful one.
    for (int i = 0; i < attempts; ++i)
        sent << "48" << "80" << "01";
    sent << "55";
    EXPECT_EQ(box.received().join(QLatin1Char(' ')).toStdString(), sent.join(QLatin1Char(' ')).toStdString());
    EXPECT_TRUE(box.reports().contains(QStringLiteral("id 19200 answered")));
}

TEST_F(SerialLinkTest, FindsABoxAnsweringOnlyAt9600FromTheTwelfthAttemptOn)
{
    BoxSim box({QStringLiteral("--rate"), QStringLiteral("0"), QStringLiteral("--only-9600")});
    RecordingPause pause;
    auto link = linkTo(box.devicePath(), pause);
    link->InstallComClick();

    EXPECT_EQ(host.statusTexts, QStringList{QStringLiteral("Velmora an COM7 angeschlossen!")});
    ASSERT_TRUE(box.waitForReport(QStringLiteral("start")));
    QStringList expected;
    // Eleven attempts go out at 19200 and are ignored; the twelfth is the first at 9600 and is
    // answered at once, so the list ends there.
    for (int i = 0; i < 11; ++i)
        expected << QStringLiteral("id 19200 ignored");
    expected << QStringLiteral("id 9600 answered");
    EXPECT_EQ(idReports(box), expected.join(QLatin1Char('|')).toStdString());
}

TEST_F(SerialLinkTest, WithoutABoxGivesUpAfterTwentyAttemptsAndSwitchesTo9600)
{
    PtyPair line;
    RecordingPause pause(0);
    std::vector<int> speedAtAttempt;
    std::string sent;
    // Called before each wait, so each call sees the bytes sent since the previous one: 48 at the
    // first wait of an attempt, 80 01 at the second. Sampling the speed at the first gives one
    // entry per attempt.
    pause.beforeWait = [&](int) {
        const std::string bytes = line.readAvailable();
        if (bytes == "\x48")  // the first wait of an attempt follows its first byte
            speedAtAttempt.push_back(line.programBaudRate());
        sent += bytes;
    };
    auto link = linkTo(line.path(), pause);
    link->InstallComClick();
    // Collects whatever was sent after the last wait, which the callback can no longer see.
    sent += line.readAvailable();

    EXPECT_EQ(host.statusTexts, QStringList{QStringLiteral("An COM7 konnte keine Velmora gefunden werden")});
    EXPECT_EQ(core.ComClick, 0);
    EXPECT_FALSE(core.state.serialConnected);
    EXPECT_EQ(host.referenceButtons, std::vector<bool>{false});
    EXPECT_EQ(host.readoutTimerEnabled, 0);
    // The command to clear the port is enabled after a failure as well, unlike the readout timer.
    EXPECT_EQ(host.clearPortEnabled, 1);
    EXPECT_TRUE(link->hasReader()) << "the port and the reader stay open";

    std::string expectedBytes;
    for (int i = 0; i < 20; ++i)
        expectedBytes += "\x48\x80\x01";
    EXPECT_EQ(sent, expectedBytes);
    // 11 attempts at 19200 and 9 at 9600 make up the 20, so the speed changes once, before the
    // twelfth.
    std::vector<int> expectedSpeeds(11, 19200);
    expectedSpeeds.insert(expectedSpeeds.end(), 9, 9600);
    EXPECT_EQ(speedAtAttempt, expectedSpeeds);
}

struct AnswerCase {
    const char* name;
    std::string answer;
    const char* status;
};

class SerialLinkAnswerTest : public SerialLinkTest, public testing::WithParamInterface<AnswerCase> {};

// The test is the box: it answers every request with the case's bytes.
TEST_P(SerialLinkAnswerTest, OnlyTheExactAnswerIdentifiesTheBox)
{
    PtyPair line;
    RecordingPause pause(0.1);
    // The second wait of an attempt follows the bytes 80 01, so the request is complete at that
    // moment. Writing the answer before the wait begins gives the reader the whole wait to collect
    // it.
    pause.beforeWait = [&](int) {
        if (line.readAvailable() == "\x80\x01")
            line.write(GetParam().answer);
    };
    auto link = linkTo(line.path(), pause);
    link->InstallComClick();
    EXPECT_EQ(host.statusTexts, QStringList{QString::fromUtf8(GetParam().status)});
}

// The wrong answers each miss in one way: same length with another last byte, cut to seven bytes,
// or a valid-looking frame. The tests are numbered because the case names contain spaces, which
// gtest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    SerialAnswers, SerialLinkAnswerTest,
    testing::Values(AnswerCase{"exact", identificationAnswerBytes(), "Velmora an COM7 angeschlossen!"},
                    AnswerCase{"last byte differs", identificationAnswerBytes().substr(0, 7) + "\xc6",
                               "An COM7 konnte keine Velmora gefunden werden"},
                    AnswerCase{"one byte short", identificationAnswerBytes().substr(0, 7),
                               "An COM7 konnte keine Velmora gefunden werden"},
                    AnswerCase{"a frame instead", "X    12.345Y-    1.000Z  100.5000",
                               "An COM7 konnte keine Velmora gefunden werden"}),
    [](const testing::TestParamInfo<AnswerCase>& p) { return "case" + std::to_string(p.index); });

// The name is more than a label: the test body picks the obstacle to set up by comparing it.
struct UnopenableCase {
    const char* name;
    int port;
    const char* status;
};

class SerialLinkOpenFailureTest : public SerialLinkTest, public testing::WithParamInterface<UnopenableCase> {};

TEST_P(SerialLinkOpenFailureTest, ReportsThePortAndForgetsIt)
{
    PtyPair busyLine;
    // Holds the line open for the whole test, so the link meets a port that is already taken.
    // Declared after the line, it is closed before the line goes away.
    SerialPort otherProgram;
    QTemporaryDir files;
    const QString name = QString::fromLatin1(GetParam().name);
    // The case without a device matches none of the branches, so no link is created and its number
    // leads nowhere.
    if (name == QStringLiteral("in use")) {
        ASSERT_TRUE(otherProgram.open(busyLine.path()));
        folder.link(GetParam().port, busyLine.path());
    } else if (name == QStringLiteral("dangling link")) {
        folder.link(GetParam().port, files.filePath(QStringLiteral("gone")));
    } else if (name == QStringLiteral("plain file")) {
        // The file exists and could be opened as such, but it is no terminal.
        QFile plain(files.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        folder.link(GetParam().port, plain.fileName());
    }
    RecordingPause pause(0);
    core.ComClick = GetParam().port;
    SerialLink link(core, host, folder.map(), pause, &window);
    link.InstallComClick();

    EXPECT_EQ(host.statusTexts, QStringList{QString::fromUtf8(GetParam().status)});
    EXPECT_EQ(core.ComClick, 0);
    EXPECT_EQ(host.referenceButtons, std::vector<bool>{false});
    EXPECT_EQ(host.clearPortEnabled, 1);
    EXPECT_EQ(host.readoutTimerEnabled, 0);
    // Unlike a port on which no box answers, a port that cannot be opened leaves no reader behind.
    EXPECT_FALSE(link.hasReader());
    EXPECT_TRUE(pause.waits.empty()) << "no identification without a port";
}

INSTANTIATE_TEST_SUITE_P(
    SerialPorts, SerialLinkOpenFailureTest,
    testing::Values(UnopenableCase{"in use", 7, "COM7 konnte nicht geöffnet werden"},
                    UnopenableCase{"dangling link", 12, "COM12 konnte nicht geöffnet werden"},
                    UnopenableCase{"plain file", 3, "COM3 konnte nicht geöffnet werden"},
                    UnopenableCase{"no device for the number", 200, "COM200 konnte nicht geöffnet werden"}),
    [](const testing::TestParamInfo<UnopenableCase>& p) { return "case" + std::to_string(p.index); });

class SerialLinkWithBoxTest : public SerialLinkTest {
protected:
    // The given options come after the fixed rate of 0. An ASSERT that fails in here leaves this
    // helper only, not the test that called it.
    void connect(const QStringList& options)
    {
        box = std::make_unique<BoxSim>(QStringList{QStringLiteral("--rate"), QStringLiteral("0")} + options);
        link = linkTo(box->devicePath(), pause);
        link->InstallComClick();
        ASSERT_TRUE(core.state.serialConnected);
        ASSERT_TRUE(box->waitForReport(QStringLiteral("start")));
    }
    // Destroyed in reverse order: the link goes first, while the box at the other end and the
    // pause it refers to still exist.
    RecordingPause pause;
    std::unique_ptr<BoxSim> box;
    std::unique_ptr<SerialLink> link;
};

TEST_F(SerialLinkWithBoxTest, FramesMoveTheCounts)
{
    connect({});
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame 12.345 -1 100.5")));
    // The counts are thousandths of the value in the frame: 12.345 becomes 12345 and -1 becomes
    // -1000.
    EXPECT_TRUE(waitForCounts({12345, -1000, 100500}));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame -0.5 99999.999 -9999.9999")));
    // -0.5 keeps its sign although its whole part is zero. The fourth decimal of -9999.9999 is cut
    // off, giving -9999999; rounding would give -10000000.
    EXPECT_TRUE(waitForCounts({-500, 99999999, -9999999}));

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("motion on")));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("rate 100")));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("stream on")));
    // A set keeps different snapshots only, so reaching ten means that the counts really changed
    // and were not just read repeatedly.
    std::set<SerialCounts> seen;
    EXPECT_TRUE(waitUntil([&] {
        seen.insert(counts());
        return seen.size() >= 10;
    })) << "the scripted motion moves the counts";
}

TEST_F(SerialLinkWithBoxTest, FramesArriveInPiecesOrInBursts)
{
    connect({});
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("pace on")));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame 1.001 2.002 3.003")));
    EXPECT_TRUE(waitForCounts({1001, 2002, 3003}));
    // A second frame in the same mode shows that the parser is ready for the next one after
    // putting the first together from pieces.
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame 4 5 6")));
    EXPECT_TRUE(waitForCounts({4000, 5000, 6000}));

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("pace off")));
    // The held values make all twelve frames of the burst equal, so the final counts do not depend
    // on which of them is read last.
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 7 8 9")));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("burst 12")));
    EXPECT_TRUE(waitForCounts({7000, 8000, 9000}));
}

TEST_F(SerialLinkWithBoxTest, MarkDuringTheYReferenceRunSetsYFoundAndTheFrameIsRead)
{
    connect({QStringLiteral("--reference-delay"), QStringLiteral("50")});
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 4 5 6")));
    // The number counts axes from 1, so 2 is Y; the other three axes must stay untouched.
    link->sendReferenceCommand(2);
    ASSERT_TRUE(box->waitForReport(QStringLiteral("mark")));
    // The box reports the mark when it has sent it, but the reader thread handles it later, so the
    // state has to be polled.
    EXPECT_TRUE(waitUntil([&] { return core.referenceState(AxisId::Y) == kReferenceFound; }));
    EXPECT_TRUE(waitForCounts({4000, 5000, 6000})) << "the frame after the mark is read as usual";
    EXPECT_EQ(core.referenceState(AxisId::X), kReferenceNone);
    EXPECT_EQ(core.referenceState(AxisId::Z), kReferenceNone);
    EXPECT_EQ(core.referenceState(AxisId::B), kReferenceNone);
}

TEST_F(SerialLinkWithBoxTest, FaultsFromTheBoxNeverStopTheReader)
{
    connect({});
    const QString faults[] = {QStringLiteral("garbage 64"), QStringLiteral("short"),    QStringLiteral("long"),
                              QStringLiteral("yfirst"),     QStringLiteral("nonumber"), QStringLiteral("overflow")};
    // Counts up so that every good frame carries a new X value, 1000, 2000 and so on up to 6000.
    // Counts left over from the frame before could not satisfy the wait.
    int good = 0;
    for (const QString& fault : faults) {
        ++good;
        ASSERT_TRUE(box->commandAndWait(fault)) << fault.toStdString();
        // The frame directly after each fault shows that the reader has found its place in the
        // stream again.
        ASSERT_TRUE(box->commandAndWait(QStringLiteral("frame %1 0 0").arg(good))) << "after " << fault.toStdString();
        EXPECT_TRUE(waitForCounts({1000 * good, 0, 0})) << "after " << fault.toStdString();
    }
    EXPECT_FALSE(link->deviceGone());
}

// The reader meets frames before the identification and waits for the window thread,
// which is busy identifying: the purge of each attempt must release it, or no answer
// would ever be collected.
TEST_F(SerialLinkTest, BoxAlreadySendingFramesIsIdentified)
{
    BoxSim box({QStringLiteral("--stream-at-start"), QStringLiteral("--rate"), QStringLiteral("100")});
    RecordingPause pause;
    auto link = linkTo(box.devicePath(), pause);
    ASSERT_TRUE(box.commandAndWait(QStringLiteral("burst 3")));  // frames waiting on the line before it is opened
    link->InstallComClick();
    EXPECT_EQ(host.statusTexts, QStringList{QStringLiteral("Velmora an COM7 angeschlossen!")});
}

TEST_F(SerialLinkTest, ReferenceCommandSendsSixtyThenTheAxisByteBetweenWaits)
{
    PtyPair line;
    RecordingPause pause(0);
    auto link = linkTo(line.path(), pause);
    link->InstallComClick();  // no box answers, but the port stays open
    // Drains the bytes of the failed identification, and the next line drops its waits, so that
    // what follows belongs to the reference command alone.
    line.readAvailable();
    pause.waits.clear();

    std::vector<std::string> sentBeforeWait;
    std::vector<int> axisAtWait;
    // Replaces nothing in the timing but notes, at each wait, what was sent since the last one.
    // The expected lists read as wait, 60, wait, 62, wait.
    pause.beforeWait = [&](int) {
        sentBeforeWait.push_back(line.readAvailable());
        axisAtWait.push_back(link->referenceAxis());
    };
    link->sendReferenceCommand(2);
    EXPECT_EQ(pause.waits, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(sentBeforeWait, (std::vector<std::string>{"", "\x60", "\x62"}));
    // The axis is already set at the first wait, before any byte has gone out.
    EXPECT_EQ(axisAtWait, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(line.readAvailable(), "") << "nothing after the last wait";

    pause.waits.clear();
    link->sendReferenceCommand(4);  // B has no serial reference command
    EXPECT_TRUE(pause.waits.empty());
    EXPECT_EQ(line.readAvailable(), "");
}

}  // namespace
}  // namespace sorvana::test
