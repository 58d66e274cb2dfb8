#pragma once
// The B window's client area where the main window's layout asks for it (over the Z
// length-compensation group). A window manager that is still framing the window when the
// layout places it may drop that request, or carry out requests made before the frame was
// known after it: the next few places the desktop reports within seconds of a placement
// are checked, and the window is put back where the layout asked. Later moves (by the
// operator) are left alone until the main window is moved or resized again.

#include <QObject>
#include <QRect>

namespace sorvana {

class TB_Achse_Form;

class BWindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit BWindowPlacement(TB_Achse_Form& window);

    void place(const QRect& globalClientRect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // the desktop moved or sized it

private:
    void move(const QRect& globalClientRect);
    void keep();

    static constexpr int kChecks = 8;
    static constexpr int kCheckMs = 5000;
    TB_Achse_Form& window_;
    QRect target_;
    int checksLeft_ = 0;
    int placements_ = 0;
};

}  // namespace sorvana
