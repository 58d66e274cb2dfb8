#pragma once
// The fixture of the whole-program tests: the real program binary on a virtual X server of
// its own with a window manager (openbox), in the German locale, with a temporary program folder whose settings file names
// COM 1 and whose ports folder links COM 1 to the box simulator's pseudo-terminal.

#include "Processes.h"
#include "Screen.h"

#include "support/BoxSimProcess.h"

#include <QImage>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace sorvana::program {

inline const QString kQuestionTitle = QStringLiteral("     Abfrage ??");

class ProgramOnScreen : public testing::Test {
protected:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    void SetUp() override;
    void TearDown() override;

    // Makes the program read the simulated USB unit (the sensor library in the program
    // folder, its motion moving X, Y, Z) instead of the box; call before startProgram().
    void useUsbUnit();
    // Starts the program and waits until its main window shows red X, Y, Z digits; finds
    // the menu bar items and the value boxes. Fails the test (fatally) otherwise. Without
    // `findDigits` it only waits for the main window.
    void startProgram(bool findDigits = true);
    // The program started on the program folder with the fixture's environment, nothing
    // waited for (startProgram() starts it this way).
    std::unique_ptr<ChildProcess> launchProgram() const;
    // A new box simulator on COM 1 in place of the one before (the old one is ended), with
    // the simulator's command-line `options`.
    void replaceBox(const QStringList& options = {});
    // Writes `values` as little-endian doubles into `name` in the program folder.
    QString writeDoublesFile(const QString& name, const QList<double>& values) const;

    // The value boxes of X, Y and Z on the screen (where their digits are drawn).
    const std::array<QRect, 3>& valueBoxes() const { return valueBoxes_; }
    // Centre of the n-th item of the main window's menu bar ("Ende" is 0).
    QPoint menuBarItem(int index) const;
    QPoint centreOf(WindowId window) const;

    // Opens a menu from the menu bar and clicks through `path`, each step the n-th line of
    // text in the menu that the step before opened (for "Einstellungen → Achse →
    // Einstellungen": menu bar item 1, then lines 1 and 6).
    void chooseFromMenu(int menuBarIndex, const QList<int>& lines);
    // Waits for a visible window of the program titled `title`.
    std::optional<WindowId> waitForWindow(const QString& title, int timeoutMs = kPatienceMs) const;
    // Chooses "Ende" in the menu bar and waits for the exit question; fails fatally without it.
    WindowId askToEnd();
    // Answers the exit question with Alt+J ("&Ja") and checks that the process ends with
    // status 0. How long it took is written to the log (bench_program measures it); the
    // wait only catches a program that does not end at all.
    void answerJaAndExpectEnd(WindowId question);
    // Waits until `window` is the active one (it gets the keys) and drawn (the same picture
    // twice in a row), as an operator waits before typing into a dialog.
    ::testing::AssertionResult readyForKeys(WindowId window, int timeoutMs = kPatienceMs) const;

    // Digit pixels of each value box in `image`.
    std::array<int, 3> redDigitPixels(const QImage& image) const;
    std::array<int, 3> greyDigitPixels(const QImage& image) const;

    // The colour of the digits at three places (X, Y, Z), as the operator sees it: grey is
    // no red pixel and at least `least` grey ones at each place, red at least `least` red
    // ones at each place.
    enum class DigitColour { Red, Grey };
    struct DigitPixels {
        std::array<int, 3> red{};
        std::array<int, 3> grey{};
        qint64 seenAtMs = 0;  // nowMs() of the look that found them
    };
    DigitPixels digitPixels(const std::array<QRect, 3>& places) const;
    static bool digitsAre(const DigitPixels& pixels, DigitColour colour, const std::array<int, 3>& least);
    // Looks (polls) until the digits at `places` have `colour`; `last` keeps the last look.
    // The limit only catches a screen that never changes.
    ::testing::AssertionResult digitsBecome(DigitColour colour, const std::array<QRect, 3>& places,
                                            const std::array<int, 3>& least = {1, 1, 1}, DigitPixels* last = nullptr,
                                            int timeoutMs = kPatienceMs) const;
    // Looks `looks` times, `intervalMs` apart: the digits have `colour` every time.
    ::testing::AssertionResult digitsStay(DigitColour colour, const std::array<QRect, 3>& places,
                                          const std::array<int, 3>& least, int looks = 6, int intervalMs = 300) const;
    // True when X's value box looks different between two screenshots.
    bool xDigitsDiffer(const QImage& a, const QImage& b) const;
    // Waits until the X digits change (the readout follows the moving box).
    bool waitForXToMove(int timeoutMs = kPatienceMs) const;

    // The connection message in the status bar (its first panel, left of date and time), read
    // from the screen, blanks simplified.
    QString statusText(const QImage& image) const;
    // The words on the buttons of a message box (its lowest part), read from the screen.
    QStringList buttonWords(WindowId messageBox) const;
    // Waits a little for the status bar to show `expected`.
    void expectStatusText(const QString& expected) const;

    std::string programOutput() const;

    // Set before SetUp (in a fixture's constructor): the size of the virtual screen and
    // whether the settings file turns the B-axis window on.
    QSize screenSize{kScreenWidth, kScreenHeight};
    bool bAxisWindow = false;
    // Lines the settings file ends with (sections of their own).
    QStringList extraSettings;
    // Arguments the program is started with besides its program folder.
    QStringList programArguments;

    std::optional<VirtualScreen> xserver;
    std::optional<WindowManager> windowManager;
    std::optional<Screen> screen;
    std::unique_ptr<test::BoxSim> box;
    QTemporaryDir folder;
    std::unique_ptr<ChildProcess> program;
    WindowId mainWindow = 0;

    // Writes the settings file anew (COM port, B-axis window as `bAxisWindow` says).
    void writeSettings(int comPort) const;

private:
    void findMenuBar(const QImage& image);
    bool findValueBoxes(const QImage& image);

    QStringList sourceEnvironment_;
    QRect mainRect_;
    QString comLink_;
    QList<QPoint> menuItems_;
    std::array<QRect, 3> valueBoxes_;
};

}  // namespace sorvana::program
