#pragma once
// A pair of small arrow buttons that step a number in an associated edit.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace sorvana {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, QWidget* parent = nullptr);
    void setBuddy(QLineEdit* edit);
    int position() const { return position_; }
    void setPosition(int value);
    // One step up (+1) or down (-1) from the number in the edit, as a click on an arrow.
    void stepBy(int delta) { step(delta); }

signals:
    void positionChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);
    int minimum_;
    int maximum_;
    int position_;
    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace sorvana
