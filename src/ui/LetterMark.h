#pragma once
// A small text beside an axis letter of the main window: on the letter's top line (a
// superscript, as the "K" of an error-compensated scale) or on its bottom line (a note, as
// the feed while the axis moves). A third of the digits' size, from the letter's right
// edge, so the digits standing right-aligned far from it stay clear. The main window
// places it in every layout pass; the program's wiring says what it shows.

#include <QColor>
#include <QLabel>
#include <QRect>

namespace sorvana {

class LetterMark : public QLabel {
    Q_OBJECT
public:
    enum class Line { Top, Bottom };
    LetterMark(const QString& objectName, Line line, QWidget* panel);

    // Shows `text` in `colour`, and `tip` while the pointer rests on it; an empty text
    // hides the mark. Saying the same again changes nothing.
    void say(const QString& text, const QString& tip = QString(), const QColor& colour = Qt::darkBlue);
    // Beside the letter at `letter` (its place in the panel), for digits of `digitFontSize` points.
    void placeBeside(const QRect& letter, int digitFontSize);

private:
    void place();

    Line line_;
    QRect letter_;
};

}  // namespace sorvana
