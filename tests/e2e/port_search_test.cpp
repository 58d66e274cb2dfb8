// Finding the box without a configured port, choosing a port in the port dialog, and
// "Löschen", which forgets the port: through the main window, with real pseudo-terminals
// made "COM" ports by the program folder's ports folder.

#include "e2e_support.h"

#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"
#include "readout/ui/TAnzeige_1.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

namespace sorvana::e2e {
namespace {

const QString kPortQuestion = QStringLiteral("Ist eine Velmora an einer Seriellen Schnittstelle angeschlossen ?");
const QString kClearQuestion = QStringLiteral("Soll die Schnittstelle in der INI Datei gelöscht werden?");

class PortSearchTest : public ProgramTest {
protected:
    QStringList listedPorts()
    {
        QStringList items;
        for (int i = 0; i < windows->portDialog->ComboBoxCom->count(); ++i)
            items << windows->portDialog->ComboBoxCom->itemText(i);
        return items;
    }
};

class PortSearchAnswerTest : public PortSearchTest, public testing::WithParamInterface<bool> {};

TEST_P(PortSearchAnswerTest, FirstCycleListsThePortsThatOpenAndAsks)
{
    const bool yes = GetParam();
    PtyPair com2;
    PtyPair com5;
    PtyPair inUse;
    // Declared after inUse and therefore destroyed before it, so the hold is released while the
    // pseudo-terminal still exists.
    ExclusiveHolder otherProgram(inUse.path());
    ASSERT_TRUE(otherProgram.holds());
    QFile plainFile(programPath(QStringLiteral("not-a-terminal")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    ports.link(2, com2.path());
    // Three ports have to drop out, each for a different reason: COM3 leads to no device, COM4 is
    // held exclusively and COM6 is an ordinary file. COM2 and COM5 remain, in that order.
    ports.link(3, programPath(QStringLiteral("no-such-device")));
    ports.link(4, inUse.path());
    ports.link(5, com5.path());
    ports.link(6, plainFile.fileName());  // opens, but has no line state
    ports.leaveOthersUnreachable();
    writeSettingsFile(folder.path(), {});  // no "COM": no port configured
    // The answer has to be queued beforehand, because the question is put and answered inside the
    // SchleifeTimer call below.
    dialogs.answer({yes});
    startProgram();

    w().SchleifeTimer();

    EXPECT_EQ(listedPorts(), (QStringList{QStringLiteral("COM2"), QStringLiteral("COM5")}));
    EXPECT_EQ(w().statusText(0), QStringLiteral("Kein Auswertegerät verbunden!"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Confirm);
    EXPECT_EQ(dialogs.shown[0].text, kPortQuestion);
    // Only a yes brings up the dialog. With either answer no port has been chosen yet, so ok stays
    // disabled, ComClick stays 0 and the search leaves no port open.
    EXPECT_EQ(windows->portDialog->isVisible(), yes);
    EXPECT_FALSE(windows->portDialog->ok->isEnabled());
    EXPECT_EQ(core.ComClick, 0);
    EXPECT_FALSE(windows->device->serialPortOpen());

    runCycles(3);
    EXPECT_EQ(dialogs.shown.size(), 1u) << "the search and the question come once per run";
}

INSTANTIATE_TEST_SUITE_P(Answers, PortSearchAnswerTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Yes" : "No"; });

// A port another program holds is left out, and left as that program set it: still in
// exclusive mode, so that no third program can open it either.
TEST_F(PortSearchTest, LeavesAnotherProgramsPortInExclusiveMode)
{
    PtyPair inUse;
    ExclusiveHolder otherProgram(inUse.path());
    ASSERT_TRUE(otherProgram.holds());
    // Checked before the search too, so that a failure of the same check afterwards points to what
    // happened in between.
    ASSERT_TRUE(otherProgram.stillExclusive());
    ports.link(4, inUse.path());
    ports.leaveOthersUnreachable();
    writeSettingsFile(folder.path(), {});
    dialogs.answer({false});
    startProgram();

    w().SchleifeTimer();

    EXPECT_TRUE(listedPorts().isEmpty()) << listedPorts().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(otherProgram.stillExclusive()) << "the search took the other program's exclusive mode away";
}

class PortDialogTest : public ProgramTest {};

TEST_F(PortDialogTest, ChosenPortIsAnnouncedThenOpenedAndIdentified)
{
    box = std::make_unique<BoxSim>(QStringList{QStringLiteral("--rate"), QStringLiteral("50")});
    ports.link(12, box->devicePath());
    ports.leaveOthersUnreachable();
    writeSettingsFile(folder.path(), {});
    QString statusWhenTheLinkStarts;
    // The hook is called before the protocol waits, while okClick is still at work. isNull lets
    // only the first status through; later waits would otherwise overwrite it with whatever the
    // link shows by then.
    recordingPause.beforeWait = [&](int) {
        if (statusWhenTheLinkStarts.isNull())
            statusWhenTheLinkStarts = w().statusText(0);
    };
    // Set before startProgram, which hands the pause to the windows' services; a null pause would
    // mean real sleeps and the hook would not run.
    pause = &recordingPause;
    dialogs.answer({true});
    startProgram();
    w().SchleifeTimer();
    TSerielle_Schnittstelle_oeffnen& dialog = *windows->portDialog;
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.ComboBoxCom->count(), 1);
    ASSERT_EQ(dialog.ComboBoxCom->itemText(0), QStringLiteral("COM12"));

    dialog.ComboBoxCom->setCurrentIndex(0);
    // Choosing the entry "COM12" sets ComClick to 12 and enables ok, but the link is started only
    // by okClick.
    dialog.ComboBoxComChange();
    EXPECT_EQ(core.ComClick, 12);
    EXPECT_TRUE(dialog.ok->isEnabled());

    dialog.okClick();

    // By the time okClick returns, the status line already reports the connected box, so the
    // announcement can be checked only through the text caught by the hook.
    EXPECT_EQ(statusWhenTheLinkStarts, QStringLiteral("Schnittstelle COM12  wird geöffnet!"));
    EXPECT_EQ(w().statusText(0), QStringLiteral("Velmora an COM12 angeschlossen!"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.ok->isEnabled());
    EXPECT_EQ(dialog.ComboBoxCom->currentText(), QStringLiteral("Serielle Schnittstelle öffnen"));
    EXPECT_TRUE(core.state.serialConnected);
    EXPECT_TRUE(w().action("loeschen")->isEnabled());
    // The status alone would not prove that data flows, so the box is told to hold known values.
    // They appear with three decimals, as "4,000", in line with the Nachkommastelle entries of the
    // settings file.
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 4 5 6")));
    EXPECT_TRUE(waitForShown({QStringLiteral("4,000"), QStringLiteral("5,000"), QStringLiteral("6,000")}));
}

// One answer to the question and the state expected after it: status line, ComClick, whether the
// port is open, and the "COM" value in the file on disk.
struct ClearCase {
    const char* name;
    bool answer;
    const char* status;
    int comClick;
    bool portOpen;
    const char* fileCom;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClearCase. Without it the parameter would be printed as raw bytes, pointer values included,
// which can differ from run to run.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearPortTest : public ProgramTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearPortTest, LoeschenForgetsThePortOnlyWhenConfirmed)
{
    const ClearCase& c = GetParam();
    box = std::make_unique<BoxSim>(QStringList{QStringLiteral("--rate"), QStringLiteral("50")});
    ports.link(3, box->devicePath());
    writeSettingsFile(folder.path(), {3});
    startProgram();
    w().SchleifeTimer();
    // A configured port is opened in the first cycle without a question. No answer is queued at
    // this point, and the count of one shown box further down would reveal an extra one.
    ASSERT_EQ(w().statusText(0), QStringLiteral("Velmora an COM3 angeschlossen!"));
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 1 2 3")));
    const std::array<QString, 3> held{QStringLiteral("1,000"), QStringLiteral("2,000"), QStringLiteral("3,000")};
    ASSERT_TRUE(waitForShown(held));
    dialogs.answer({c.answer});

    w().loeschenClick();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Confirm);
    EXPECT_EQ(dialogs.shown[0].text, kClearQuestion);
    EXPECT_EQ(w().statusText(0), QString::fromUtf8(c.status));
    EXPECT_EQ(core.ComClick, c.comClick);
    EXPECT_EQ(windows->device->serialPortOpen(), c.portOpen);
    // After a yes the key stays in the file with the value 0; a removed key would come back from
    // iniValue as "<missing>" and fail here.
    EXPECT_EQ(iniValue(settingsPath(), QStringLiteral("Schnittstelle"), QStringLiteral("COM")),
              QString::fromLatin1(c.fileCom));
    // Either way the readout runs on with the last values received.
    runCycles(3);
    // After a yes the port is closed and nothing new can arrive, so these values must be the ones
    // kept from before; after a no the box still holds the same three.
    EXPECT_TRUE(waitForShown(held));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClearPortTest,
    testing::Values(ClearCase{"Yes", true, "Velmora von COM3 getrennt", 0, false, "0"},
                    ClearCase{"No", false, "Velmora an COM3 angeschlossen!", 3, true, "3"}),
    [](const testing::TestParamInfo<ClearCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sorvana::e2e
