#pragma once
// The keypad mode: while "Tastenfeld" is checked, tapping a number entry of any window
// opens the on-screen keypad beside it; "OK" puts the text into the entry and leaves the
// entry as Enter or Tab would, so its window checks and applies the text as if typed.

#include "platform/widgets/QtDialogs.h"
#include "ui/Tastenfeld.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;

namespace sorvana {

struct ReadoutCore;

class KeypadController : public QObject {
    Q_OBJECT
public:
    KeypadController(const ReadoutCore& core, std::function<DialogLook()> look, QObject* parent = nullptr);

    // The keypad for `entry`, as a tap on it opens it (one keypad at a time).
    void open(QLineEdit* entry);
    TTastenfeld* keypad() const { return keypad_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(QLineEdit* entry, const QString& text);
    void leave(QLineEdit* entry, int triesLeft);

    const ReadoutCore& core_;
    std::function<DialogLook()> look_;
    QPointer<TTastenfeld> keypad_;
};

}  // namespace sorvana
