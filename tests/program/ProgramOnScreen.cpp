/*
 * Runs the program on a virtual screen and operates it from outside, through windows, pixels,
 * clicks and keys. SetUp builds the X server, window manager, simulated box and program folder in
 * that order, and TearDown takes them down with the program first and the X server last.
 * startProgram launches the program and measures the main window, the value boxes and the menu
 * bar; later clicks and colour counts use these stored places, so the main window has to stay
 * where it was. Nearly all waiting repeats a look at the screen until a condition holds or a
 * time-out passes.
 */
#include "ProgramOnScreen.h"

#include "SettingsFile.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace sorvana::program {

namespace {

// qGray weighs the channels as (11r + 16g + 5b) / 32: pure red gives 87 and counts as dark, pure
// green gives 127 and does not.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

}  // namespace

void ProgramOnScreen::SetUp()
{
    // Each step needs the one before: the window manager and the screen access both take the
    // display name of the running server. A failed assertion here makes GoogleTest skip the test
    // body but still call TearDown.
    xserver.emplace(screenSize.width(), screenSize.height());
    ASSERT_TRUE(xserver->started()) << "Xvfb did not start (is the package xvfb installed? scripts/bootstrap)";
    windowManager.emplace(xserver->display());
    ASSERT_TRUE(windowManager->started())
        << "openbox did not start (is the package openbox installed? scripts/bootstrap)\n" << qPrintable(windowManager->output());
    screen.emplace(xserver->display());
    box = std::make_unique<test::BoxSim>();
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ports")));
    // The link gives the box a fixed name in the program folder, whatever device path the
    // simulator received.
    comLink_ = QDir(folder.path()).filePath(QStringLiteral("ports/com1"));
    ASSERT_TRUE(QFile::link(box->devicePath(), comLink_));
    writeSettings(1);
    // No USB support: the program reads the box on COM 1 only.
    sourceEnvironment_ = {QStringLiteral("SORVANA_USB_SUPPORT=") + QDir(folder.path()).filePath(QStringLiteral("no-usb"))};
}

void ProgramOnScreen::replaceBox(const QStringList& options)
{
    // Ends the old simulator first; the assignment alone would build the new one while the old
    // still existed.
    box.reset();
    box = std::make_unique<test::BoxSim>(options);
    // Removes the link itself, not its target. QFile::link does not replace an existing name, so
    // it would fail without this.
    QFile::remove(comLink_);
    ASSERT_TRUE(QFile::link(box->devicePath(), comLink_));
}

// Writes each value as 8 bytes, lowest first, whatever the byte order of the machine. 1.0 has the
// bits 0x3FF0000000000000 and becomes six zero bytes, then F0, then 3F.
QString ProgramOnScreen::writeDoublesFile(const QString& name, const QList<double>& values) const
{
    QByteArray bytes;
    for (double value : values) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    // A failed write marks the test as failed but does not stop it; the path is returned all the
    // same.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << qPrintable(path);
    return path;
}

// Has to come before startProgram: launchProgram hands sourceEnvironment_ over at the start, and a
// running program does not see later changes.
void ProgramOnScreen::useUsbUnit()
{
    writeSettings(0);
    const QString library = QDir(folder.path()).filePath(QStringLiteral("libkelvrin.so"));
    // QFile::copy refuses to overwrite, so a second call in the same test would fail here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANA_BIN_DIR "/sensorlib/libkelvrin.so"), library))
        << "the simulated sensor library is not built (target kelvrin_sim)";
    // The program folder stands for the system's USB support.
    sourceEnvironment_ = {QStringLiteral("SORVANA_USB_SUPPORT=") + folder.path(), QStringLiteral("KELVRIN_SIM_MOTION=demo")};
}

void ProgramOnScreen::TearDown()
{
    // `program` is still null when SetUp failed or nothing was launched, and `screen` may then be
    // missing too; testing it first keeps the grab valid.
    if (HasFailure() && program) {
        const QImage last = screen->grab();
        const QString path = QDir::temp().filePath(
            QStringLiteral("sorvana-program-test-%1.png")
                .arg(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())));
        if (!last.isNull() && last.save(path))
            std::printf("screen at the end of the failed test: %s\n", qPrintable(path));
        // Read before the reset below, because destroying the ChildProcess deletes its log.
        std::printf("program output:\n%s\n", programOutput().c_str());
    }
    // The program goes first, while its display and its box still exist; the X server goes last
    // because the others depend on it.
    program.reset();
    box.reset();
    screen.reset();
    windowManager.reset();
    xserver.reset();
}

void ProgramOnScreen::writeSettings(int comPort) const
{
    ASSERT_TRUE(writeSettingsFile(folder.path(), comPort, bAxisWindow, extraSettings)) << "cannot write the settings file";
}

// The caller owns the result, and `program` is not touched, so a test can start a further
// instance. Entries with an empty value remove the variable: LANGUAGE would otherwise take
// precedence over LC_ALL for gettext translations. sourceEnvironment_ comes last and therefore
// wins over the entries before it.
std::unique_ptr<ChildProcess> ProgramOnScreen::launchProgram() const
{
    return std::make_unique<ChildProcess>(
        QStringLiteral(SORVANA_BIN_DIR "/sorvana-fraesen"),
        QStringList{QStringLiteral("--program-folder"), folder.path()} + programArguments,
        QStringList{QStringLiteral("DISPLAY=") + xserver->display(), QStringLiteral("QT_QPA_PLATFORM=xcb"),
                    QStringLiteral("LC_ALL=de_DE.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8"),
                    QStringLiteral("LANGUAGE="), QStringLiteral("SORVANA_PORTS_DIR=")}
            + sourceEnvironment_);
}

// With `findDigits` false only the main window is located; the value boxes and menu items are not
// measured, so helpers that use them cannot be relied on.
void ProgramOnScreen::startProgram(bool findDigits)
{
    program = launchProgram();

    const bool shown = pollUntil(
        [&] {
            for (WindowId window : screen->windowsOf(program->pid())) {
                if (screen->title(window).startsWith(QStringLiteral("Fräsen für "))) {
                    mainWindow = window;
                    return true;
                }
            }
            // Ends the wait at once when the program has died. `shown` is then true without a
            // window, which is why the assertion also checks mainWindow.
            return !program->running();
        },
        15000, 100);
    ASSERT_TRUE(shown && mainWindow != 0) << "the main window \"Fräsen für …\" did not appear\n" << programOutput();
    mainRect_ = screen->geometry(mainWindow);
    if (!findDigits)
        return;

    // Red digits in three value boxes once the box is identified and frames arrive.
    QImage image;
    // The lambda leaves the successful grab in `image`, so the menu bar is searched in the same
    // picture in which the digits were found.
    const bool digits = pollUntil(
        [&] {
            image = screen->grab();
            return findValueBoxes(image);
        },
        15000, 200);
    ASSERT_TRUE(digits) << "no red X, Y, Z digits within 15 s of the start\n" << programOutput();
    findMenuBar(image);
    ASSERT_GE(menuItems_.size(), 4) << "the menu bar \"Ende Einstellungen Werkzeuge Info\" was not found";
}

// valueBoxes_ changes only on success; a failed look keeps the earlier places.
bool ProgramOnScreen::findValueBoxes(const QImage& image)
{
    const std::optional<std::array<QRect, 3>> boxes = valueBoxesIn(image, mainRect_);
    if (!boxes)
        return false;
    valueBoxes_ = *boxes;
    return true;
}

// The menu bar is the first line of dark text in the main window; its items are the
// groups of text columns with wide gaps between them.
void ProgramOnScreen::findMenuBar(const QImage& image)
{
    // Only the top 40 rows are searched, cut to the image in case the window reaches beyond the
    // screen.
    const QRect top = QRect(mainRect_.left(), mainRect_.top(), mainRect_.width(), 40).intersected(image.rect());
    const auto rows = runs(
        top.height(), [&](int y) { return countPixels(image, QRect(top.left(), top.top() + y, top.width(), 1), isDark) > 0; }, 2);
    if (rows.isEmpty())
        return;
    // The ends of a run are inclusive, hence the + 1: rows 5 to 16 give a height of 12.
    const QRect line(top.left(), top.top() + rows.first().first, top.width(), rows.first().second - rows.first().first + 1);
    const auto words = runs(
        line.width(), [&](int x) { return countPixels(image, QRect(line.left() + x, line.top(), 1, line.height()), isDark) > 0; },
        8);
    menuItems_.clear();
    for (const auto& w : words)
        menuItems_ << QPoint(line.left() + (w.first + w.second) / 2, line.center().y());
}

QPoint ProgramOnScreen::menuBarItem(int index) const
{
    // An index out of range gives the point (0, 0) instead of failing, so check the number of
    // items first.
    return menuItems_.value(index);
}

QPoint ProgramOnScreen::centreOf(WindowId window) const
{
    return screen->geometry(window).center();
}

// `lines` holds one zero-based text line per menu level: {2, 0} clicks the third line of the first
// menu, then the first line of the submenu this opens.
void ProgramOnScreen::chooseFromMenu(int menuBarIndex, const QList<int>& lines)
{
    // Taken before the click, so that the menu stands out as a window not yet in the list.
    QList<WindowId> known = screen->windowsOf(program->pid());
    screen->click(menuBarItem(menuBarIndex));
    for (int line : lines) {
        // The menu just opened is the program's newest visible window.
        WindowId menu = 0;
        const bool opened = pollUntil(
            [&] {
                for (WindowId window : screen->windowsOf(program->pid())) {
                    if (!known.contains(window))
                        menu = window;
                }
                return menu != 0;
            },
            kPatienceMs, 50);
        ASSERT_TRUE(opened) << "no menu opened";
        // Without this the next round would take the same menu for the submenu it is waiting for.
        known << menu;
        const QRect place = screen->geometry(menu);
        QList<std::pair<int, int>> textLines;
        pollUntil(  // drawn a moment after it is mapped
            [&] {
                const QImage image = screen->grab();
                textLines = runs(
                    place.height(),
                    [&](int y) { return countPixels(image, QRect(place.left(), place.top() + y, place.width(), 1), isDark) > 0; },
                    2);
                return textLines.size() > line;
            },
            kPatienceMs, 50);
        ASSERT_GT(textLines.size(), line) << "the menu has no line " << line;
        // Aims at the middle row of the text: a run from 30 to 41 in a menu whose top is at 200
        // gives y = 235.
        screen->click(QPoint(place.left() + place.width() / 3,
                             place.top() + (textLines[line].first + textLines[line].second) / 2));
    }
}

std::optional<WindowId> ProgramOnScreen::waitForWindow(const QString& title, int timeoutMs) const
{
    std::optional<WindowId> found;
    pollUntil(
        [&] {
            found = screen->windowTitled(program->pid(), title);
            return found.has_value();
        },
        timeoutMs, 50);
    return found;
}

// Returns 0 when no question appears. ADD_FAILURE is used because the ASSERT macros return without
// a value and so do not fit a function that returns one.
WindowId ProgramOnScreen::askToEnd()
{
    screen->click(menuBarItem(0));
    const std::optional<WindowId> question = waitForWindow(kQuestionTitle);
    if (!question) {
        ADD_FAILURE() << "\"Ende\" opened no question box titled \"" << qPrintable(kQuestionTitle) << "\"";
        return 0;
    }
    return *question;
}

void ProgramOnScreen::answerJaAndExpectEnd(WindowId question)
{
    // Without this check a program that had already ended would pass as having ended because of
    // the answer.
    ASSERT_TRUE(program->running()) << "the program ended before the question was answered";
    const QPoint over = centreOf(question);
    screen->moveTo(over);
    // Taken before the key is sent, so the measured time includes delivering it.
    const qint64 answered = nowMs();
    screen->key(QStringLiteral("alt+j"), over);
    const std::optional<int> status = program->waitForEnd(20000);
    if (!status) {
        // Separates two failures: the key had no effect on the box, or the box closed and the
        // shutdown hangs.
        const bool boxStillOpen = screen->windowTitled(program->pid(), kQuestionTitle).has_value();
        FAIL() << (boxStillOpen ? "the question box is still open after Alt+J: it has no button \"&Ja\""
                                : "the question box closed after \"Ja\", but the program is still running 20 s later "
                                  "(it must end after the shutdown)");
    }
    EXPECT_EQ(*status, 0) << "exit status of the program after \"Ja\"\n" << programOutput();
    // Reported, not judged: the time depends on the machine's load (bench_program measures it).
    const qint64 took = program->endedAtMs() - answered;
    RecordProperty("ms_from_ja_to_end", static_cast<int>(took));
    std::printf("the program ended %lld ms after \"Ja\"\n", static_cast<long long>(took));
}

::testing::AssertionResult ProgramOnScreen::readyForKeys(WindowId window, int timeoutMs) const
{
    // Ready means that the window is active and two successive looks show the same picture. The
    // first look has nothing to compare with, so at least two are needed.
    QImage before;
    WindowId active = 0;
    const bool ready = pollUntil(
        [&] {
            active = screen->activeWindow();
            const QImage now = screen->grab().copy(screen->geometry(window));
            const bool drawn = !before.isNull() && now == before;
            before = now;
            return active == window && drawn;
        },
        timeoutMs, 100);
    if (ready)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << window << " is not ready for keys: the active window is " << active;
}

std::array<int, 3> ProgramOnScreen::redDigitPixels(const QImage& image) const
{
    return {countPixels(image, valueBoxes_[0], isRed), countPixels(image, valueBoxes_[1], isRed),
            countPixels(image, valueBoxes_[2], isRed)};
}

std::array<int, 3> ProgramOnScreen::greyDigitPixels(const QImage& image) const
{
    return {countPixels(image, valueBoxes_[0], isGrey), countPixels(image, valueBoxes_[1], isGrey),
            countPixels(image, valueBoxes_[2], isGrey)};
}

ProgramOnScreen::DigitPixels ProgramOnScreen::digitPixels(const std::array<QRect, 3>& places) const
{
    DigitPixels pixels;
    // The time is taken before the grab, so the picture is never older than its stamp.
    pixels.seenAtMs = nowMs();
    const QImage image = screen->grab();
    for (size_t a = 0; a < 3; ++a) {
        pixels.red[a] = countPixels(image, places[a], isRed);
        pixels.grey[a] = countPixels(image, places[a], isGrey);
    }
    return pixels;
}

// The two colours are judged differently. Grey allows no red pixel at all, red ignores the grey
// ones: with a least count of 100, 0 red and 120 grey is grey, 1 red and 120 grey is not, and 100
// red and 50 grey is red.
bool ProgramOnScreen::digitsAre(const DigitPixels& pixels, DigitColour colour, const std::array<int, 3>& least)
{
    for (size_t a = 0; a < 3; ++a) {
        const bool ok = colour == DigitColour::Grey ? pixels.red[a] == 0 && pixels.grey[a] >= least[a]
                                                    : pixels.red[a] >= least[a];
        if (!ok)
            return false;
    }
    return true;
}

namespace {

std::string described(const std::array<int, 3>& red, const std::array<int, 3>& grey)
{
    return "red pixels X/Y/Z " + std::to_string(red[0]) + "/" + std::to_string(red[1]) + "/" + std::to_string(red[2])
           + ", grey " + std::to_string(grey[0]) + "/" + std::to_string(grey[1]) + "/" + std::to_string(grey[2]);
}

}  // namespace

::testing::AssertionResult ProgramOnScreen::digitsBecome(DigitColour colour, const std::array<QRect, 3>& places,
                                                         const std::array<int, 3>& least, DigitPixels* last,
                                                         int timeoutMs) const
{
    DigitPixels pixels;
    const bool became = pollUntil(
        [&] {
            pixels = digitPixels(places);
            return digitsAre(pixels, colour, least);
        },
        timeoutMs, 50);
    // Filled in on a time-out as well, so the caller can report the final counts.
    if (last != nullptr)
        *last = pixels;
    if (became)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the digits are not " << (colour == DigitColour::Grey ? "grey" : "red")
                                         << " after " << timeoutMs / 1000 << " s: " << described(pixels.red, pixels.grey);
}

::testing::AssertionResult ProgramOnScreen::digitsStay(DigitColour colour, const std::array<QRect, 3>& places,
                                                       const std::array<int, 3>& least, int looks, int intervalMs) const
{
    // The first look is immediate: 5 looks at 200 ms cover about 800 ms plus the time of the
    // grabs. A single wrong look ends the check.
    for (int look = 0; look < looks; ++look) {
        if (look > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        const DigitPixels pixels = digitPixels(places);
        if (!digitsAre(pixels, colour, least))
            return ::testing::AssertionFailure() << "look " << look << ": the digits are not "
                                                 << (colour == DigitColour::Grey ? "grey" : "red") << ": " << described(pixels.red, pixels.grey);
    }
    return ::testing::AssertionSuccess();
}

bool ProgramOnScreen::xDigitsDiffer(const QImage& a, const QImage& b) const
{
    // A null image counts as no difference, so a failed grab is not mistaken for movement.
    return !a.isNull() && !b.isNull() && a.copy(valueBoxes_[0]) != b.copy(valueBoxes_[0]);
}

bool ProgramOnScreen::waitForXToMove(int timeoutMs) const
{
    // Every later grab is compared with this first one, not with the one before it, so slow
    // movement adds up until a digit changes.
    const QImage first = screen->grab();
    return pollUntil([&] { return xDigitsDiffer(first, screen->grab()); }, timeoutMs, 100);
}

QString ProgramOnScreen::statusText(const QImage& image) const
{
    // The strip is the lowest 60 rows and the left 70 % of the width: 700 of 1000 pixels.
    const QRect panel(mainRect_.left(), mainRect_.bottom() - 60, mainRect_.width() * 7 / 10, 60);
    return readText(image, panel, 2).simplified();
}

void ProgramOnScreen::expectStatusText(const QString& expected) const
{
    QString read;
    const bool shown = pollUntil(
        [&] {
            read = statusText(screen->grab());
            return read == expected;
        },
        kPatienceMs, 200);
    // The comparison is with the whole text after runs of blanks are reduced to one; a mismatch is
    // reported without ending the test.
    EXPECT_TRUE(shown) << "the status bar reads \"" << qPrintable(read) << "\", not \"" << qPrintable(expected) << "\"";
}

QStringList ProgramOnScreen::buttonWords(WindowId messageBox) const
{
    const QRect place = screen->geometry(messageBox);
    // Reads only the lower two fifths, 80 rows of a box 200 high, to keep the message text out of
    // the result.
    const QRect buttons(place.left(), place.bottom() - place.height() * 2 / 5, place.width(), place.height() * 2 / 5);
    QStringList words;
    for (QString word : readText(screen->grab(), buttons, 4).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // \p{L} keeps umlauts but drops digits and punctuation; a piece without any letter becomes
        // empty and is left out.
        word.remove(QRegularExpression(QStringLiteral("[^\\p{L}]")));  // icons read as stray marks
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

std::string ProgramOnScreen::programOutput() const
{
    // Gives an empty text before the launch, so failure messages can use it at any time.
    return program ? program->output().toStdString() : std::string();
}

}  // namespace sorvana::program
