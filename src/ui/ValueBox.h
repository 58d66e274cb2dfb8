#pragma once
// The large digits of one axis: a box drawn right-aligned on the button-face colour.

#include <QWidget>

namespace sorvana {

class ValueBox : public QWidget {
    Q_OBJECT
public:
    explicit ValueBox(QWidget* parent = nullptr);

    // Draws the text so that it ends at the right edge of the box; everything left of it
    // is background, so no digit of an earlier, longer text stays behind.
    void drawText(const QString& text);
    // Empties the box until the next text is drawn.
    void clear();
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace sorvana
