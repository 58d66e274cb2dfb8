/*
 * Opens an on-screen keypad for a tapped number entry and brings the text back. The event filter
 * schedules open, which shows the keypad without blocking; its acceptance leads to take, which
 * sets the text, and then to leave, which sends a Tab. The event loop runs between these steps, so
 * entry and keypad are held as QPointers and tested before use.
 */
#include "app/KeypadController.h"

#include "core/ReadoutCore.h"
#include "ui/Tastenfeld.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace sorvana {

KeypadController::KeypadController(const ReadoutCore& core, std::function<DialogLook()> look, QObject* parent)
    : QObject(parent), core_(core), look_(std::move(look))
{
}

bool KeypadController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && core_.keypadOn) {
        QLineEdit* entry = numberEntryOf(watched);
        if (entry != nullptr && entry->isEnabled() && !entry->isReadOnly() && entry->isVisible()) {
            // After the tap has given the entry the focus.
            QTimer::singleShot(0, this, [this, target = QPointer<QLineEdit>(entry)] {
                if (target)
                    open(target);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeypadController::open(QLineEdit* entry)
{
    // The former keypad is deleted only once control is back in the event loop, as it may still be
    // handling an event.
    if (keypad_)
        keypad_->deleteLater();
    keypad_ = new TTastenfeld(entry->text(), look_(), entry->window());
    // Closing also defers the deletion, so the accepted handler can still read the text;
    // afterwards keypad_ becomes null by itself.
    keypad_->setAttribute(Qt::WA_DeleteOnClose);
    connect(keypad_, &QDialog::accepted, this, [this, target = QPointer<QLineEdit>(entry)] {
        if (target && keypad_)
            take(target, keypad_->text());
    });
    keypad_->placeBeside(entry);
    keypad_->show();
}

void KeypadController::take(QLineEdit* entry, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(entry->parentWidget()))
        combo->setEditText(text);
    else
        entry->setText(text);
    leave(entry, 100);
}

void KeypadController::leave(QLineEdit* entry, int triesLeft)
{
    // Leaving the entry runs its window's check of the text, as after typing it; focus
    // moves only in the active window, which the keypad may have taken over for a moment.
    QWidget* window = entry->window();
    if (!window->isActiveWindow()) {
        if (triesLeft == 100)
            window->activateWindow();
        // Starting from 100 tries at 10 ms each, the wait lasts about a second. After that the
        // text stays in the entry, but no Tab is sent.
        if (triesLeft > 0)
            QTimer::singleShot(10, this, [this, target = QPointer<QLineEdit>(entry), triesLeft] {
                if (target)
                    leave(target, triesLeft - 1);
            });
        return;
    }
    entry->setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(entry, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(entry, &release);
}

}  // namespace sorvana
