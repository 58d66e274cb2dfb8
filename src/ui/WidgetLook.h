#pragma once
// Controls as the windows are designed: bold Arial, red digits, black buttons, and the
// thin error bars that turn red while an axis reports a device error.

#include <QColor>
#include <QFont>
#include <QString>

class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace sorvana {

QFont digitFont(int pointSize);
QFont controlFont(int pointSize = 9);
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, QColor colour);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text);
// Preset entry: an editable combo box; it holds whatever is typed or pasted, an
// expression of any length included.
QComboBox* makeEntry(QWidget* parent, const QString& name);
QFrame* makeErrorBar(QWidget* parent, const QString& name);
void setErrorBarRed(QFrame* bar, bool red);
bool errorBarIsRed(const QFrame* bar);
void setTextColour(QWidget* widget, QColor colour);
void setFontSize(QWidget* widget, int pointSize);
// The focus left a control for another control (an exit); a message box or another
// window taking the focus is none.
bool isFocusExit(const QEvent* event);
// Shows a window of the program in front of the others and gives it the focus, so it
// never opens unseen behind the maximised main window.
void showInFront(QWidget* window);
// Puts a window 10 pixels below the top and 10 pixels from the right edge of its screen,
// frame included once the window manager has framed it (the tool windows that leave the
// digits in sight).
void placeTopRight(QWidget* window);

}  // namespace sorvana
