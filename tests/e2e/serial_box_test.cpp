// The serial measuring box through the main window: the box simulator on a pseudo-terminal
// that the ports folder makes "COM" 7, the settings file naming that port, and the start
// sequence, readout cycles, reference run and exit command as the program runs them.

#include "e2e_support.h"

#include "boltcircle/ui/TLochbild.h"
#include "readout/ui/TAnzeige_1.h"
#include "rotary/ui/TB_Achse_Form.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace sorvana::e2e {
namespace {

constexpr int kPort = 7;

template <typename T>
T* controlOf(const QWidget& window, const char* name)
{
    T* c = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class SerialBoxTest : public ProgramTest {
protected:
    // The shown digits of X, Y, Z, for messages.
    std::string shownXyz()
    {
        return (shown(AxisId::X) + QLatin1Char('|') + shown(AxisId::Y) + QLatin1Char('|') + shown(AxisId::Z)).toStdString();
    }
    std::vector<bool> referenceButtonsEnabled()
    {
        std::vector<bool> enabled;
        for (AxisId a : kLinearAxes)
            enabled.push_back(w().block(a).reference->isEnabled());
        enabled.push_back(windows->bAxis->Referenzpunkt_b->isEnabled());
        return enabled;
    }
    // Box on COM7, settings naming it, program started and its first cycle run.
    void connectBox(const QStringList& boxOptions, const SettingsSpec& settings = {kPort})
    {
        box = std::make_unique<BoxSim>(boxOptions);
        ports.link(kPort, box->devicePath());
        writeSettingsFile(folder.path(), settings);
        startProgram();
        w().SchleifeTimer();
        ASSERT_EQ(w().statusText(0), QStringLiteral("Velmora an COM7 angeschlossen!"));
    }
};

// Real waits of the serial protocol throughout, as the program runs.
TEST_F(SerialBoxTest, FirstCycleOpensTheConfiguredPortAndFramesMoveTheDigits)
{
    box = std::make_unique<BoxSim>(QStringList{QStringLiteral("--rate"), QStringLiteral("100")});
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 12.5 -3.25 7.125")));
    ports.link(kPort, box->devicePath());
    writeSettingsFile(folder.path(), {kPort});
    startProgram();
    EXPECT_FALSE(w().action("loeschen")->isEnabled());
    EXPECT_EQ(referenceButtonsEnabled(), (std::vector<bool>{false, false, false, false}));

    w().SchleifeTimer();  // the first cycle opens COM7 and identifies the box

    EXPECT_EQ(w().statusText(0), QStringLiteral("Velmora an COM7 angeschlossen!"));
    EXPECT_TRUE(core.state.serialConnected);
    EXPECT_EQ(core.ComClick, kPort);
    EXPECT_EQ(referenceButtonsEnabled(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(w().action("loeschen")->isEnabled());
    EXPECT_TRUE(w().Schleife->isActive());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(box->waitForReport(QStringLiteral("start")));

    // Frames of the box reach the digits through the reader and the readout cycles
    // (period length 0,001: the box counts thousandths).
    struct Move {
        const char* hold;
        std::array<QString, 3> shown;
    };
    const Move moves[] = {
        {"hold 12.5 -3.25 7.125", {QStringLiteral("12,500"), QStringLiteral("-3,250"), QStringLiteral("7,125")}},
        {"hold -0.5 100 0.002", {QStringLiteral("-0,500"), QStringLiteral("100,000"), QStringLiteral("0,002")}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.hold);
        ASSERT_TRUE(box->commandAndWait(QString::fromLatin1(m.hold)));
        EXPECT_TRUE(waitForShown(m.shown)) << shownXyz();
        EXPECT_EQ(core.axis(AxisId::X).displayText, m.shown[0]);
    }
}

struct FailedPortCase {
    const char* name;
    bool muteBox;  // a box that never answers; otherwise a link to nowhere
    const char* status;
};

void PrintTo(const FailedPortCase& c, std::ostream* os) { *os << c.name; }

class SerialPortFailureTest : public SerialBoxTest, public testing::WithParamInterface<FailedPortCase> {};

TEST_P(SerialPortFailureTest, FirstCycleReportsThePortAndTheReadoutGoesOnWithoutBox)
{
    const FailedPortCase& c = GetParam();
    recordingPause.scale = 0.1;  // twenty attempts of 300 ms would take six seconds
    pause = &recordingPause;
    if (c.muteBox) {
        box = std::make_unique<BoxSim>(QStringList{QStringLiteral("--mute")});
        ports.link(kPort, box->devicePath());
    } else {
        ports.link(kPort, programPath(QStringLiteral("no-such-device")));
    }
    writeSettingsFile(folder.path(), {kPort});
    startProgram();

    w().SchleifeTimer();

    EXPECT_EQ(w().statusText(0), QString::fromUtf8(c.status));
    EXPECT_EQ(core.ComClick, 0);
    EXPECT_FALSE(core.state.serialConnected);
    EXPECT_EQ(referenceButtonsEnabled(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(w().action("loeschen")->isEnabled());
    EXPECT_TRUE(w().Schleife->isActive()) << "the readout goes on without a device";
    EXPECT_TRUE(dialogs.shown.empty());
    if (c.muteBox) {
        // Twenty attempts, each waiting 150 ms after "H" and 150 ms after the request.
        EXPECT_EQ(recordingPause.waits, std::vector<int>(40, 150));
        EXPECT_TRUE(box->waitForReport(QStringLiteral("id 19200 ignored"))) << "the requests reached the box";
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, SerialPortFailureTest,
                         testing::Values(FailedPortCase{"NoDevice", false, "COM7 konnte nicht geöffnet werden"},
                                         FailedPortCase{"MuteBox", true,
                                                        "An COM7 konnte keine Velmora gefunden werden"}),
                         [](const testing::TestParamInfo<FailedPortCase>& p) { return std::string(p.param.name); });

TEST_F(SerialBoxTest, ReferenceRunOfYEndsWithTheMarkAndAddsTheShift)
{
    SettingsSpec settings{kPort};
    settings.referenceShifts[channelOf(AxisId::Y)] = QStringLiteral("1,5");
    // The box passes the mark when the test says so ("mark"), not after a time of its own:
    // the captions before it are seen however slowly the cycles run.
    connectBox({QStringLiteral("--rate"), QStringLiteral("50"), QStringLiteral("--reference-delay"), QStringLiteral("3600000")},
               settings);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 1 2 3")));
    ASSERT_TRUE(waitForShown({QStringLiteral("1,000"), QStringLiteral("2,000"), QStringLiteral("3,000")})) << shownXyz();
    QPushButton* ref = w().block(AxisId::Y).reference;
    box->clearReports();

    w().Referenzpunkt_yClick();
    EXPECT_EQ(ref->text(), QStringLiteral("Ref anfahren"));
    EXPECT_TRUE(core.axis(AxisId::Y).referenceRequested);
    w().SchleifeTimer();
    EXPECT_EQ(ref->text(), QStringLiteral("Ref2 anfahren"));
    w().SchleifeTimer();
    EXPECT_EQ(ref->text(), QStringLiteral("Ref2?"));
    EXPECT_EQ(shown(AxisId::Y), QStringLiteral("2,000")) << "no shift before the mark";

    ASSERT_TRUE(box->waitForReport(QStringLiteral("reference 2")));
    EXPECT_EQ(box->received(), (QStringList{QStringLiteral("60"), QStringLiteral("62")}));
    w().SchleifeTimer();
    EXPECT_EQ(ref->text(), QStringLiteral("Ref2?")) << "no mark yet";

    ASSERT_TRUE(box->commandAndWait(QStringLiteral("mark")));
    ASSERT_TRUE(waitUntil([&] { return ref->text() == QStringLiteral("Ref2 OK"); })) << ref->text().toStdString();
    EXPECT_TRUE(box->reports().contains(QStringLiteral("mark")));
    EXPECT_EQ(core.referenceState(AxisId::Y), kReferenceFound);
    EXPECT_TRUE(waitForShown({QStringLiteral("1,000"), QStringLiteral("3,500"), QStringLiteral("3,000")})) << shownXyz();
}

TEST_F(SerialBoxTest, ExitWhileFramesFlowEndsPromptlyWithTheReaderClosed)
{
    connectBox({QStringLiteral("--rate"), QStringLiteral("100")});  // the box's scripted motion
    const std::uint64_t before = windows->device->serialHealth().framesAccepted;
    ASSERT_TRUE(waitUntil([&] { return windows->device->serialHealth().framesAccepted >= before + 10; }));
    ASSERT_TRUE(readerThreadRunning());
    dialogs.answer({true});

    {
        HangGuard guard(10, "EndeClick with frames flowing");
        w().EndeClick();
    }

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Soll das Programm verlassen werden ? ")});
    EXPECT_TRUE(core.state.closing);
    EXPECT_FALSE(windows->device->serialPortOpen());
    EXPECT_FALSE(w().Schleife->isActive());
    EXPECT_TRUE(waitUntil([] { return !readerThreadRunning(); })) << "the reader thread ended";
}

// The box hangs up in the middle of a row of holes: the digits stay where they were, grey,
// and "Weiter" logs nothing of them, says why and keeps the hole.
TEST_F(SerialBoxTest, AfterAHangUpWeiterLogsNoFrozenHole)
{
    connectBox({QStringLiteral("--rate"), QStringLiteral("100")});
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 10 20 0")));
    ASSERT_TRUE(waitForShown({QStringLiteral("10,000"), QStringLiteral("20,000"), QStringLiteral("0,000")})) << shownXyz();
    TLochbild& patterns = *windows->holePatterns;
    w().action("Lochbild1")->trigger();
    QTest::mouseClick(controlOf<QRadioButton>(patterns, "Lochreihe"), Qt::LeftButton);
    for (const auto& [entry, text] : {std::pair{"StartX", "10"}, {"StartY", "20"}, {"Winkel", "0"}, {"Abstand", "10"}, {"Anzahl", "3"}})
        controlOf<QLineEdit>(patterns, entry)->setText(QString::fromLatin1(text));
    QTest::mouseClick(controlOf<QPushButton>(patterns, "Start"), Qt::LeftButton);
    QLabel* hole = controlOf<QLabel>(patterns, "Loch");
    ASSERT_EQ(hole->text().trimmed(), QStringLiteral("1 / 3"));
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    box->command(QStringLiteral("hangup"));
    ASSERT_TRUE(waitUntil([&] { return w().statusText(0) == QStringLiteral("Verbindung zur Velmora unterbrochen"); }))
        << w().statusText(0).toStdString();
    EXPECT_EQ(shown(AxisId::X), QStringLiteral("10,000")) << "the last digits stay";
    QTest::mouseClick(controlOf<QPushButton>(patterns, "Weiter"), Qt::LeftButton);

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Keine Messwerte: die Anzeige ist grau")});
    EXPECT_EQ(hole->text().trimmed(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("Bohrprotokoll.csv")))) << "no line of frozen values";
}

}  // namespace
}  // namespace sorvana::e2e
