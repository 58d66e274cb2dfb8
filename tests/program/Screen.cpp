/*
 * Runs command-line tools against one X display, and turns screenshots into text, word places and
 * digit boxes. Screen's methods start a process per request with DISPLAY set for that child alone,
 * and block until it ends or a time limit passes, so no connection is held between calls. The free
 * functions work on a QImage, normally the one grab() returns: the OCR part writes an enlarged
 * black-and-white crop to a temporary PNG for tesseract, while the colour part counts red or grey
 * pixels and groups rows and columns into bands. Failures come back as empty results, not
 * exceptions.
 */
#include "Screen.h"

#include "Processes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <thread>

namespace sorvana::program {

// Standard output is returned even when the tool failed or ran out of time, so a caller that must
// tell failure from an empty answer has to pass `ok`. It becomes true only for a normal exit with
// status 0 within 20 seconds.
QString Screen::run(const QString& program, const QStringList& args, bool* ok) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(environment);
    process.start(program, args);
    const bool finished = process.waitForFinished(20000);
    if (ok != nullptr)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Trimmed for answers that are numbers; title() calls run() directly because blanks count there.
QString Screen::xdotool(const QStringList& args, bool* ok) const
{
    return run(QStringLiteral("xdotool"), args, ok).trimmed();
}

// Does not go through run(), which decodes the output as text and would spoil the binary picture.
QImage Screen::grab() const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("import"),
                  {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("ppm:-")});
    // A null image stands for failure; valueBoxesIn() and countPixels() both accept one.
    if (!process.waitForFinished(20000))
        return {};
    QImage image;
    image.loadFromData(process.readAllStandardOutput(), "PPM");
    // Fixes the layout at 32 bits a pixel, which countPixels() relies on when it reads scan lines
    // as QRgb.
    return image.convertToFormat(QImage::Format_RGB32);
}

QList<WindowId> Screen::windowsOf(pid_t pid) const
{
    QList<WindowId> windows;
    const QString listed = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(pid)});
    for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const WindowId id = line.trimmed().toULongLong(&ok);
        // Anything that is not a plain decimal number is skipped, so a failed search gives an
        // empty list.
        if (ok)
            windows << id;
    }
    return windows;
}

QString Screen::title(WindowId window) const
{
    // The title exactly, blanks included: only the line end of xdotool is dropped.
    QString name = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
    // Removes one line end and no more: kQuestionTitle begins with blanks, and windowTitled()
    // compares the whole string.
    if (name.endsWith(QLatin1Char('\n')))
        name.chop(1);
    return name;
}

QRect Screen::geometry(WindowId window) const
{
    // The place of the window's own area on the screen, inside the frame the window manager
    // gave it (xdotool counts the frame's title bar twice).
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    // Values not found stay 0, so a window that no longer exists gives an empty rectangle at the
    // origin.
    int values[4] = {0, 0, 0, 0};
    const char* const keys[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (const QString& raw : info.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        for (int i = 0; i < 4; ++i) {
            if (line.startsWith(QLatin1String(keys[i])))
                values[i] = line.mid(static_cast<qsizetype>(qstrlen(keys[i]))).trimmed().toInt();
        }
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<WindowId> Screen::windowTitled(pid_t pid, const QString& wanted) const
{
    for (WindowId window : windowsOf(pid)) {
        if (title(window) == wanted)
            return window;
    }
    return std::nullopt;
}

WindowId Screen::activeWindow() const
{
    // An empty or unreadable answer converts to 0, the value for no active window.
    return xdotool({QStringLiteral("getactivewindow")}).toULongLong();
}

void Screen::raise(WindowId window) const
{
    // With --sync xdotool returns only once the window is active, so keys sent next reach it;
    // run()'s time limit still bounds the wait.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

void Screen::moveTo(QPoint at) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void Screen::click(QPoint at) const
{
    moveTo(at);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void Screen::rightClick(QPoint at) const
{
    moveTo(at);
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
}

void Screen::key(const QString& keys, QPoint over) const
{
    moveTo(over);
    xdotool({QStringLiteral("key"), keys});
}

void Screen::type(const QString& text, QPoint over) const
{
    moveTo(over);
    // At 40 ms a character, a text of roughly 500 characters comes near run()'s 20-second limit.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool Screen::closeByFrame(WindowId window) const
{
    bool ok = false;
    run(QStringLiteral(SORVANA_BIN_DIR "/sorvana-wmclose"), {QString::number(window)}, &ok);
    return ok;
}

namespace {

// Returns tesseract's raw output in the format `output` names, or nothing if the picture could not
// be saved or tesseract did not finish within 30 seconds.
QByteArray runTesseract(const QImage& image, const QRect& area, int scale, int darkBelow, const QStringList& output)
{
    QImage part = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    part = part.scaled(part.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling leaves grey edges, so the threshold comes after it. With `darkBelow` 140, a
    // level of 139 turns black and 140 turns white.
    for (int y = 0; y < part.height(); ++y) {
        uchar* line = part.scanLine(y);
        for (int x = 0; x < part.width(); ++x)
            line[x] = line[x] < darkBelow ? 0 : 255;
    }
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("sorvana-ocr-XXXXXX.png")));
    if (!file.open() || !part.save(&file, "PNG"))
        return {};
    // Closing flushes the PNG for the other process to read; the file itself lasts until `file` is
    // destroyed, so that object must outlive the tesseract run.
    file.close();
    QProcess tesseract;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    tesseract.setProcessEnvironment(environment);
    tesseract.start(QStringLiteral("tesseract"), QStringList{file.fileName(), QStringLiteral("stdout"), QStringLiteral("-l"),
                                                             QStringLiteral("deu"), QStringLiteral("--psm"), QStringLiteral("11")}
                                                     + output);
    if (!tesseract.waitForFinished(30000))
        return {};
    return tesseract.readAllStandardOutput();
}

}  // namespace

QList<ScreenWord> readWords(const QImage& image, const QRect& area, int scale, int darkBelow)
{
    // Sparse text: the words of a window are scattered over it, not lines of a page.
    const QString tsv = QString::fromUtf8(runTesseract(image, area, scale, darkBelow, {QStringLiteral("tsv")}));
    QList<ScreenWord> words;
    for (const QString& line : tsv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // Tesseract's TSV has 12 columns, with the level first and the text last. Level 5 is a
        // word; the header line and the page, block and line entries drop out here.
        if (f.size() < 12 || f[0] != QLatin1String("5") || f[11].trimmed().isEmpty())
            continue;
        // Back from the enlarged crop to screen pixels: at scale 2 a left edge of 301 becomes 150,
        // then the area's own left is added. `scale` must not be 0.
        const QRect box(f[6].toInt() / scale, f[7].toInt() / scale, f[8].toInt() / scale, f[9].toInt() / scale);
        words.append({f[11].trimmed(), box.translated(area.topLeft())});
    }
    return words;
}

QList<QRect> findWord(const QImage& image, const QRect& area, const QString& word, int scale, int darkBelow)
{
    QList<QRect> places;
    for (const ScreenWord& w : readWords(image, area, scale, darkBelow)) {
        if (w.text.contains(word))
            places << w.place;
    }
    // Tops are compared in steps of 8 pixels, so words of one line whose boxes differ slightly in
    // height still sort by their left edge: tops 16 and 23 share step 2, while 24 starts step 3.
    std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) {
        return a.top() / 8 != b.top() / 8 ? a.top() < b.top() : a.left() < b.left();
    });
    return places;
}

QString readText(const QImage& image, const QRect& area, int scale, int darkBelow)
{
    QImage part = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    part = part.scaled(part.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < part.height(); ++y) {
        uchar* line = part.scanLine(y);
        for (int x = 0; x < part.width(); ++x)
            line[x] = line[x] < darkBelow ? 0 : 255;
    }
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("sorvana-ocr-XXXXXX.png")));
    if (!file.open() || !part.save(&file, "PNG"))
        return {};
    file.close();
    QProcess tesseract;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));  // one core is plenty for a line
    tesseract.setProcessEnvironment(environment);
    // Mode 6 takes the area as one uniform block of text, unlike the scattered words of
    // readWords(). The result keeps its line ends.
    tesseract.start(QStringLiteral("tesseract"), {file.fileName(), QStringLiteral("stdout"), QStringLiteral("-l"),
                                                  QStringLiteral("deu"), QStringLiteral("--psm"), QStringLiteral("6")});
    if (!tesseract.waitForFinished(30000))
        return {};
    return QString::fromUtf8(tesseract.readAllStandardOutput());
}

bool pollUntil(const std::function<bool()>& done, int timeoutMs, int intervalMs)
{
    const qint64 until = nowMs() + timeoutMs;
    for (;;) {
        if (done())
            return true;
        // The clock is read only after a failed try, so a condition that comes true during the
        // last sleep still counts. The whole wait can exceed `timeoutMs` by one interval plus the
        // time `done` itself takes.
        if (nowMs() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) >= 150 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90;
}

// A pixel is never both red and grey: red needs a spread of at least 60 between its channels, grey
// allows 24. For example (130, 120, 110) is grey with a spread of 20, (130, 120, 105) is not with
// 25.
bool isGrey(QRgb pixel)
{
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low <= 24 && low >= 60 && high <= 200;
}

int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    // Clipping keeps the scan line access inside the picture; an area wholly outside it, or a null
    // image, counts 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (test(line[x]))
                ++count;
        }
    }
    return count;
}

// Both ends of a run are inclusive. With `joinGap` 2, hits at 3, 4, 6 and 9 give (3, 6) and (9,
// 9), since 6 - 4 is within the gap and 9 - 6 is not. Neighbouring indices differ by 1, so 1 is
// the smallest gap that joins them.
QList<std::pair<int, int>> runs(int count, const std::function<bool(int)>& has, int joinGap)
{
    QList<std::pair<int, int>> result;
    for (int i = 0; i < count; ++i) {
        if (!has(i))
            continue;
        if (!result.isEmpty() && i - result.last().second <= joinGap)
            result.last().second = i;
        else
            result.append({i, i});
    }
    return result;
}

// The letter is the first red shape at the left of a band; the value box spans from behind
// it to the right end of the band's red pixels, where the digits are right-aligned.
std::optional<std::array<QRect, 3>> valueBoxesIn(const QImage& image, const QRect& mainWindow)
{
    if (image.isNull())
        return std::nullopt;
    const QRect area = mainWindow.intersected(image.rect());
    const auto rows = runs(
        area.height(), [&](int y) { return countPixels(image, QRect(area.left(), area.top() + y, area.width(), 1), isRed) > 0; },
        12);
    QList<std::pair<int, int>> bands;
    for (const auto& r : rows) {
        if (r.second - r.first >= 20)  // digits, not a stray pixel
            bands << r;
    }
    // Any other number of bands gives no result, because the boxes are assigned to X, Y and Z
    // purely by their order from top to bottom.
    if (bands.size() != 3)
        return std::nullopt;
    std::array<QRect, 3> boxes;
    for (int i = 0; i < 3; ++i) {
        const QRect band(area.left(), area.top() + bands[i].first, area.width(), bands[i].second - bands[i].first + 1);
        // The join gap grows with the text: in a band 40 pixels high, red columns up to 10 apart
        // belong to one run.
        const auto columns = runs(
            band.width(), [&](int x) { return countPixels(image, QRect(band.left() + x, band.top(), 1, band.height()), isRed) > 0; },
            band.height() / 4);
        if (columns.size() < 2)
            return std::nullopt;  // the letter alone: no digits yet
        // With a band height of 40 and a letter ending at column 30, the box starts at column 43,
        // clear of the letter's red pixels, which would otherwise be counted as digits.
        const int left = band.left() + columns.first().second + band.height() / 3;
        const int right = band.left() + columns.last().second + 4;
        boxes[static_cast<size_t>(i)] = QRect(QPoint(left, band.top() - 4), QPoint(right, band.bottom() + 4));
    }
    return boxes;
}

}  // namespace sorvana::program
