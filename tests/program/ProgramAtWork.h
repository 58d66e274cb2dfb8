#pragma once
// The whole-program fixture with the steps an operator takes: reading the digits by OCR,
// clicking words and points of windows, typing into entries, opening tables through the
// file dialog and watching the colours of the X and Y digits.

#include "ProgramOnScreen.h"

#include <QPainter>
#include <QRegularExpression>

#include <chrono>
#include <thread>

namespace sorvana::program {

inline bool isDarkGreen(QRgb pixel)
{
    return qRed(pixel) <= 60 && qGreen(pixel) >= 90 && qGreen(pixel) <= 170 && qBlue(pixel) <= 60;
}

inline bool isWhite(QRgb pixel)
{
    return pixel == qRgb(255, 255, 255);
}

class ProgramAtWork : public ProgramOnScreen {
protected:
    QRect mainArea() const { return screen->geometry(mainWindow); }

    // The digits of an axis (0 X, 1 Y, 2 Z) as read from its value box, blanks removed.
    QString value(int axis) const
    {
        // Red and green digits alike read as black on white.
        QImage part = screen->grab().copy(valueBoxes()[static_cast<size_t>(axis)]);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                part.setPixel(x, y, isRed(part.pixel(x, y)) || isGreen(part.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // The digits are right-aligned; whatever lies left of a wide gap before them (the
        // arrow of a letter showing a distance to go) is not part of the value.
        const auto inked = [&](int x) {
            for (int y = 0; y < part.height(); ++y)
                if (part.pixel(x, y) == qRgb(0, 0, 0))
                    return true;
            return false;
        };
        int gap = 0;
        bool digits = false;
        for (int x = part.width() - 1; x >= 0; --x) {
            if (inked(x)) {
                digits = true;
                gap = 0;
            } else if (digits && ++gap > part.height() / 2) {
                part = part.copy(x, 0, part.width() - x, part.height());
                break;
            }
        }
        // A white margin round the digits: tight against the edge the OCR misreads them.
        const int margin = part.height() / 4;
        QImage framed(part.width() + 2 * margin, part.height() + 2 * margin, part.format());
        framed.fill(qRgb(255, 255, 255));
        QPainter(&framed).drawImage(margin, margin, part);
        QString text = readText(framed, framed.rect(), 1);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    }

    // Waits until the axis reads `expected`; the last reading otherwise.
    ::testing::AssertionResult showsValue(int axis, const QString& expected, int timeoutMs = kPatienceMs) const
    {
        QString read;
        if (pollUntil(
                [&] {
                    read = value(axis);
                    return read == expected;
                },
                timeoutMs, 200))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "axis " << "XYZ"[axis] << " reads \"" << qPrintable(read) << "\", not \""
                                             << qPrintable(expected) << "\"";
    }

    // Clicks the `index`-th word containing `word` in `area`, read by OCR (top to bottom).
    ::testing::AssertionResult clickWord(const QRect& area, const QString& word, int index = 0) const
    {
        QList<QRect> places;
        pollUntil(
            [&] {
                places = findWord(screen->grab(), area, word);
                return places.size() > index;
            },
            kPatienceMs, 200);
        if (places.size() <= index)
            return ::testing::AssertionFailure() << "no word \"" << qPrintable(word) << "\" number " << index << " on the screen";
        screen->click(places[index].center());
        return ::testing::AssertionSuccess();
    }

    // Inside the zero-point number field: right of the dark green "N", the first white pixel.
    QPoint zeroPointNumberField() const
    {
        const QImage image = screen->grab();
        const QRect area = mainArea().intersected(image.rect());
        QRect letter;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isDarkGreen(image.pixel(x, y)))
                    letter |= QRect(x, y, 1, 1);
        if (letter.isEmpty())
            return {};
        for (int x = letter.right(); x <= area.right(); ++x)
            if (isWhite(image.pixel(x, letter.center().y())))
                return QPoint(x + 10, letter.center().y());
        return {};
    }

    // The tool number field lies above the zero-point number field: the topmost white run
    // in its column below the menu bar.
    QPoint toolNumberField() const
    {
        const QPoint n = zeroPointNumberField();
        if (n.isNull())
            return {};
        const QImage image = screen->grab();
        for (int y = mainArea().top() + 22; y < n.y(); ++y)
            if (isWhite(image.pixel(n.x(), y)))
                return QPoint(n.x(), y + 15);
        return {};
    }

    // Replaces the text of the entry at `field` with `text` as typed.
    void typeInto(QPoint field, const QString& text) const
    {
        screen->click(field);
        screen->key(QStringLiteral("ctrl+a"), field);
        screen->type(text, field);
    }

    // Opens `fileName` through the program's file dialog ("Öffnen", started in the program
    // folder), typing the name as the operator does.
    void openThroughDialog(const QString& fileName)
    {
        const std::optional<WindowId> dialog = waitForWindow(QStringLiteral("Öffnen"));
        ASSERT_TRUE(dialog) << "no file dialog titled \"Öffnen\"";
        const QPoint over = centreOf(*dialog);
        ASSERT_TRUE(readyForKeys(*dialog)) << "the file dialog";
        screen->type(fileName, over);
        screen->key(QStringLiteral("Return"), over);
        ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Öffnen")); }, kPatienceMs, 100))
            << "the file dialog is still open after the name and Enter";
    }

    // A point of the bolt-circle window given in its design coordinates (354 wide); the
    // window is scaled with the screen.
    QPoint at(WindowId window, int x, int y) const
    {
        const QRect place = screen->geometry(window);
        const double scale = place.width() / 354.0;
        return place.topLeft() + QPoint(qRound(x * scale), qRound(y * scale));
    }

    // Waits for a window of the program that was not there in `known`.
    std::optional<WindowId> waitForNewWindow(const QList<WindowId>& known, int timeoutMs = kPatienceMs) const
    {
        std::optional<WindowId> found;
        pollUntil(
            [&] {
                for (WindowId window : screen->windowsOf(program->pid()))
                    if (!known.contains(window))
                        found = window;
                return found.has_value();
            },
            timeoutMs, 50);
        return found;
    }

    // Green digit pixels of X and Y.
    std::array<int, 2> greenPixels() const
    {
        const QImage image = screen->grab();
        return {countPixels(image, valueBoxes()[0], isGreen), countPixels(image, valueBoxes()[1], isGreen)};
    }
    // Waits until the digits of X and Y have the colours given (green or red).
    ::testing::AssertionResult colours(bool xGreen, bool yGreen) const
    {
        std::array<int, 2> g{};
        std::array<int, 3> r{};
        const bool want[2] = {xGreen, yGreen};
        if (pollUntil(
                [&] {
                    g = greenPixels();
                    r = redDigitPixels(screen->grab());
                    for (size_t a = 0; a < 2; ++a) {
                        if (want[a] ? g[a] < 100 || r[a] > 0 : g[a] > 0 || r[a] < 100)
                            return false;
                    }
                    return true;
                },
                kPatienceMs, 200))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "wanted X " << (xGreen ? "green" : "red") << ", Y " << (yGreen ? "green" : "red")
                                             << ": green pixels X/Y " << g[0] << "/" << g[1] << ", red " << r[0] << "/" << r[1];
    }

    static bool isGreen(QRgb pixel) { return qGreen(pixel) >= 200 && qRed(pixel) <= 80 && qBlue(pixel) <= 80; }

    // After the file dialog of a table window the program makes the main window the active
    // one, and the maximised main window covers the table window
    // (ProgramTables.TableWindowStaysInFrontAfterOpeningAFile). The operator then brings the
    // table back with its item in the menu "Werkzeuge" (line `menuLine`).
    void bringTableBack(WindowId table, int menuLine)
    {
        // Settled: the same window active at three looks in a row.
        WindowId active = 0;
        int same = 0;
        ASSERT_TRUE(pollUntil(
            [&] {
                const WindowId now = screen->activeWindow();
                same = now == active ? same + 1 : 0;
                active = now;
                return same >= 2 && (active == table || active == mainWindow);
            },
            kPatienceMs, 150))
            << "after the file dialog neither the table window nor the main window is active";
        if (active == table)
            return;
        chooseFromMenu(3, {menuLine});
        ASSERT_TRUE(pollUntil([&] { return screen->activeWindow() == table; }, kPatienceMs, 100))
            << "the table window did not come back to the front through its menu item";
    }

    // "Werkzeuge" → "Nullpunktdaten", "Öffnen", the file typed into the dialog, "Zurück".
    void openZeroPointTable(const QString& fileName)
    {
        chooseFromMenu(3, {1});
        const std::optional<WindowId> table = waitForWindow(QStringLiteral("Nullpunktdaten"));
        ASSERT_TRUE(table) << "the zero-point window did not open";
        ASSERT_TRUE(clickWord(screen->geometry(*table), QStringLiteral("ffnen")));
        openThroughDialog(fileName);
        bringTableBack(*table, 1);
        ASSERT_TRUE(clickWord(screen->geometry(*table), QStringLiteral("Zur")));
        ASSERT_TRUE(pollUntil([&] { return !screen->windowTitled(program->pid(), QStringLiteral("Nullpunktdaten")); }, kPatienceMs, 100))
            << "\"Zurück\" did not close the zero-point window";
    }

    // The text of a window, read by OCR.
    QString windowText(WindowId window) const
    {
        return readText(screen->grab(), screen->geometry(window), 2).simplified();
    }
};

}  // namespace sorvana::program
