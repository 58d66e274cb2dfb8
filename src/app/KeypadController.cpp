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
    if (event->type() == QEvent::MouseButtonRelease && core_.keypadOn && !open_) {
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
    open_ = true;
    const std::optional<QString> text = TTastenfeld::edit(entry, look_());
    open_ = false;
    if (!text)
        return;
    entry->setFocus(Qt::OtherFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(entry->parentWidget()))
        combo->setEditText(*text);
    else
        entry->setText(*text);
    // Leaving the entry runs its window's check of the text, as after typing it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(entry, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(entry, &release);
}

}  // namespace sorvana
