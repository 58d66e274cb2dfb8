// Starting the real program: without a device that delivers its digits are grey, and a
// second program on the same program folder is refused and changes nothing.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='ProgramStart*'

#include "ProgramAtWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <csignal>

namespace sorvana::program {
namespace {

using ProgramStart = ProgramAtWork;

// ---- no device ever connected -------------------------------------------------------------

struct NoDevice {
    enum Kind { PortCannotBeOpened, BoxDoesNotAnswer, NoPortNoBox } kind;
    const char* name;
    const char* status;  // the connection message the program gives
};

class ProgramStartWithoutDevice : public ProgramAtWork, public ::testing::WithParamInterface<NoDevice> {
protected:
    // The places of the three readings (X, Y, Z top to bottom): the numbers read by OCR in
    // the left part of the main window, where the digits are drawn.
    QList<QRect> readingPlaces() const
    {
        const QRect main = mainArea();
        const QRect left(main.left(), main.top(), main.width() * 11 / 20, main.height());
        QList<QRect> places;
        // Grey digits are lighter than the usual text: anything darker than the background counts.
        for (const ScreenWord& word : readWords(screen->grab(), left, 1, 200)) {
            if (QRegularExpression(QStringLiteral("^-?\\d+,\\d{3}$")).match(word.text).hasMatch())
                places << word.place.adjusted(-4, -4, 4, 4);
        }
        std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return places;
    }
};

// The settings file names COM 1 and there is no USB unit. The link of COM 1 leads nowhere
// (the port cannot be opened), or the box on it never answers the identification, or the
// settings name no port and the operator says no box is attached.
TEST_P(ProgramStartWithoutDevice, DigitsAreGreyWithTheConnectionMessage)
{
    const NoDevice device = GetParam();
    const QString link = QDir(folder.path()).filePath(QStringLiteral("ports/com1"));
    if (device.kind == NoDevice::PortCannotBeOpened) {
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(QDir(folder.path()).filePath(QStringLiteral("no-such-device")), link));
    } else if (device.kind == NoDevice::BoxDoesNotAnswer) {
        replaceBox({QStringLiteral("--mute")});
    } else {
        writeSettings(0);
    }
    startProgram(false);
    if (device.kind == NoDevice::NoPortNoBox) {
        const std::optional<WindowId> question = waitForWindow(QStringLiteral("Bestätigen"));
        ASSERT_TRUE(question) << "no question whether a box is attached";
        EXPECT_TRUE(windowText(*question).contains(QStringLiteral("Velmora"))) << qPrintable(windowText(*question));
        screen->key(QStringLiteral("alt+n"), centreOf(*question));
    }

    QString status;
    ASSERT_TRUE(pollUntil(
        [&] {
            status = statusText(screen->grab());
            return status == QString::fromUtf8(device.status);
        },
        20000, 300))
        << "the status bar reads \"" << qPrintable(status) << "\"";
    QList<QRect> places;
    ASSERT_TRUE(pollUntil(
        [&] {
            places = readingPlaces();
            return places.size() == 3;
        },
        kPatienceMs, 300))
        << places.size() << " readings found in the main window";
    // Looked at several times: grey digits, never a red one.
    EXPECT_TRUE(digitsStay(DigitColour::Grey, {places[0], places[1], places[2]}, {201, 201, 201}));
    EXPECT_TRUE(program->running());
}

INSTANTIATE_TEST_SUITE_P(Sources, ProgramStartWithoutDevice,
                         ::testing::Values(NoDevice{NoDevice::PortCannotBeOpened, "PortCannotBeOpened", "COM1 konnte nicht geöffnet werden"},
                                           NoDevice{NoDevice::BoxDoesNotAnswer, "BoxDoesNotAnswer", "An COM1 konnte keine Velmora gefunden werden"},
                                           NoDevice{NoDevice::NoPortNoBox, "NoPortAndNoBoxAttached", "Kein Auswertegerät verbunden!"}),
                         [](const ::testing::TestParamInfo<NoDevice>& device) { return std::string(device.param.name); });

// ---- one program per program folder ---------------------------------------------------------

// The files of the program folder with their bytes (the ports folder aside).
QMap<QString, QByteArray> folderFiles(const QString& path)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        QFile file(info.filePath());
        files.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)"));
    }
    return files;
}

// X is zeroed at 12,5 (a datum in the journal); the folder also holds a tool table and a
// zero-point table. A second start is refused with a message and status 1; the first
// program reads on and not a byte of the folder changes. After the first program is killed,
// its lock keeps no one from starting.
TEST_F(ProgramStart, SecondStartOnTheSameFolderIsRefusedAndChangesNothing)
{
    QList<double> tools(40, 0.0);
    tools[4] = 10;
    writeDoublesFile(QStringLiteral("werkzeuge.tol"), tools);
    QList<double> zeroPoints(30, 0.0);
    zeroPoints[2] = 10;
    writeDoublesFile(QStringLiteral("werkstueck.nul"), zeroPoints);
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 12.5 0 0")));
    startProgram();
    ASSERT_TRUE(showsValue(0, QStringLiteral("12,500")));
    ASSERT_TRUE(clickWord(mainArea(), QStringLiteral("Nullen")));
    ASSERT_TRUE(showsValue(0, QStringLiteral("0,000")));
    const QString journal = QDir(folder.path()).filePath(QStringLiteral("Sorvana_Fräsen.journal"));
    ASSERT_TRUE(pollUntil([&] { return QFileInfo(journal).size() > 0; }, kPatienceMs, 100)) << "no journal after Nullen";
    const QMap<QString, QByteArray> before = folderFiles(folder.path());

    std::unique_ptr<ChildProcess> second = launchProgram();
    std::optional<WindowId> message;
    ASSERT_TRUE(pollUntil(
        [&] {
            message = screen->windowTitled(second->pid(), QStringLiteral("Fehler"));
            return message.has_value() || !second->running();
        },
        15000, 100))
        << "the second program neither shows a message nor ends";
    ASSERT_TRUE(message) << "the second program showed no message; it ended with " << second->exitStatus().value_or(-1) << "\n"
                         << qPrintable(second->output());
    const QString text = windowText(*message);
    EXPECT_TRUE(text.contains(QStringLiteral("Sorvana Fräsen läuft bereits mit dem Programmordner"))) << qPrintable(text);
    for (WindowId window : screen->windowsOf(second->pid()))
        EXPECT_FALSE(screen->title(window).startsWith(QStringLiteral("Fräsen für "))) << "the second program shows a main window";
    screen->key(QStringLiteral("Return"), centreOf(*message));
    const std::optional<int> status = second->waitForEnd(kPatienceMs);
    ASSERT_TRUE(status) << "the second program is still running after its message was answered";
    EXPECT_EQ(*status, 1);

    ASSERT_TRUE(program->running()) << "the first program ended";
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 20 0 0")));
    EXPECT_TRUE(showsValue(0, QStringLiteral("7,500"))) << "the first program no longer follows the box";
    const QMap<QString, QByteArray> after = folderFiles(folder.path());
    EXPECT_EQ(after.keys(), before.keys());
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        EXPECT_TRUE(after.value(file.key()) == file.value()) << qPrintable(file.key()) << " changed";

    // A crash leaves the lock behind; the next start runs all the same.
    ::kill(program->pid(), SIGKILL);
    ASSERT_TRUE(program->waitForEnd(kPatienceMs));
    replaceBox();
    startProgram();
    EXPECT_FALSE(screen->windowTitled(program->pid(), QStringLiteral("Fehler"))) << "a message at the start after the crash";
    EXPECT_TRUE(waitForXToMove()) << "the program started after the crash does not follow the box";
}

}  // namespace
}  // namespace sorvana::program
