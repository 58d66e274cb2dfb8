#pragma once
// The on-screen keypad: large keys for a number entry, for a touchscreen beside the
// machine and gloved hands. It edits a copy of the entry's text; "OK" hands it back,
// "Abbrechen" leaves the entry as it was.

#include "platform/widgets/QtDialogs.h"

#include <QDialog>

class QLineEdit;

namespace sorvana {

// Marks a control as a number entry: the keypad opens when it is tapped.
void markNumberEntry(QWidget* entry);
// The line edit of a number entry the event reached (the entry itself, or the line edit
// of a marked combo box), or nullptr.
QLineEdit* numberEntryOf(QObject* receiver);

// A window of its own that never takes the focus: the entry keeps it, and its window
// stays the active one, while the keys are pressed.
class TTastenfeld : public QDialog {
    Q_OBJECT
public:
    // Keys in `look`'s font, each at least its button size.
    TTastenfeld(const QString& text, const DialogLook& look, QWidget* parent = nullptr);

    QString text() const;
    // Beside `entry` (right of it, else left), within the entry's screen.
    void placeBeside(const QWidget* entry);

private:
    void press(const QString& key);
    QLineEdit* display_ = nullptr;
};

}  // namespace sorvana
