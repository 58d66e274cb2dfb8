#pragma once
// The on-screen keypad: large keys for a number entry, for a touchscreen beside the
// machine and gloved hands. It edits a copy of the entry's text; "OK" hands it back,
// "Abbrechen" leaves the entry as it was.

#include "platform/widgets/QtDialogs.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace sorvana {

// Marks a control as a number entry: the keypad opens when it is tapped.
void markNumberEntry(QWidget* entry);
// The line edit of a number entry the event reached (the entry itself, or the line edit
// of a marked combo box), or nullptr.
QLineEdit* numberEntryOf(QObject* receiver);

class TTastenfeld : public QDialog {
    Q_OBJECT
public:
    // Keys in `look`'s font, each at least its button size.
    TTastenfeld(const QString& text, const DialogLook& look, QWidget* parent = nullptr);

    QString text() const;
    // Beside `entry` (right of it, else left), within the entry's screen.
    void placeBeside(const QWidget* entry);

    // The text for the entry on "OK"; none on "Abbrechen" or when the keypad is closed.
    static std::optional<QString> edit(QLineEdit* entry, const DialogLook& look);

private:
    void press(const QString& key);
    QLineEdit* display_ = nullptr;
};

}  // namespace sorvana
