#pragma once
// What the tests see and do on a virtual X server with its window manager: screenshots,
// the windows of a process with their titles and places, which window is active, and the
// operator's mouse and keys (xdotool). Keys go to the active window, as on a desktop; the
// pointer is moved over the window meant first, as a hand on the mouse does.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <utility>

namespace sorvana::program {

using WindowId = quint64;

class Screen {
public:
    explicit Screen(QString display) : display_(std::move(display)) {}

    // The whole screen as the operator sees it.
    QImage grab() const;
    // The visible top-level windows of process `pid`, with their titles.
    QList<WindowId> windowsOf(pid_t pid) const;
    QString title(WindowId window) const;
    QRect geometry(WindowId window) const;
    // The visible window of `pid` titled exactly `title`.
    std::optional<WindowId> windowTitled(pid_t pid, const QString& title) const;

    // The window the window manager has made the active one (it gets the keys); 0 for none.
    WindowId activeWindow() const;
    // Brings `window` to the front and makes it active, as a click on its entry in a
    // task bar does.
    void raise(WindowId window) const;
    void moveTo(QPoint at) const;
    // A mouse click as a hand does it: press, a short hold, release (a menu opens on the
    // press and chooses on the release).
    void click(QPoint at) const;
    // A click with the right button (context menus).
    void rightClick(QPoint at) const;
    // Keys such as "alt+j" or "Return", sent with the pointer over `over`.
    void key(const QString& keys, QPoint over) const;
    // Types `text` character by character, with the pointer over `over`.
    void type(const QString& text, QPoint over) const;
    // Sends WM_DELETE_WINDOW to `window`, as the window manager does for a click on the
    // close button of the window's frame.
    bool closeByFrame(WindowId window) const;

private:
    QString run(const QString& program, const QStringList& args, bool* ok = nullptr) const;
    QString xdotool(const QStringList& args, bool* ok = nullptr) const;

    QString display_;
};

// The text in `area` of a screenshot, read by OCR (tesseract, German): enlarged `scale`
// times and made black on white first, pixels darker than `darkBelow` (0–255) black.
// Empty when tesseract is missing.
QString readText(const QImage& image, const QRect& area, int scale, int darkBelow = 140);

// A word read by OCR with its place on the screen.
struct ScreenWord {
    QString text;
    QRect place;
};
// The words in `area` of a screenshot with their places (tesseract's word boxes), prepared
// as readText() does.
QList<ScreenWord> readWords(const QImage& image, const QRect& area, int scale, int darkBelow = 140);
// The places of the words in `area` that contain `word`, top to bottom, left to right.
QList<QRect> findWord(const QImage& image, const QRect& area, const QString& word, int scale = 2, int darkBelow = 140);

// The limit of a wait for something the operator would see: only a hang reaches it, however
// slowly a loaded machine draws, reads and answers.
inline constexpr int kPatienceMs = 15000;

// Polls `done` until it holds or `timeoutMs` passed (always tried at least once).
bool pollUntil(const std::function<bool()>& done, int timeoutMs, int intervalMs = 20);

// ---- colours of the digits ----------------------------------------------------------------

bool isRed(QRgb pixel);
// Grey: neither coloured nor the light background nor black.
bool isGrey(QRgb pixel);
int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb));

// Runs of indices where `has(i)` holds; runs at most `joinGap` apart count as one.
QList<std::pair<int, int>> runs(int count, const std::function<bool(int)>& has, int joinGap);

// The value boxes of X, Y and Z in a screenshot of the main window at `mainWindow`: the
// axis letters and the digits are its red texts, one band each. None while the three
// bands with digits are not there.
std::optional<std::array<QRect, 3>> valueBoxesIn(const QImage& image, const QRect& mainWindow);

}  // namespace sorvana::program
