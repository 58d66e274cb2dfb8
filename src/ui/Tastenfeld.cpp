/*
 * Provides an on-screen keypad dialog and the mark that tells which entries take numbers.
 * markNumberEntry sets a dynamic property, and numberEntryOf reads it to turn an object into the
 * line edit concerned. The dialog works on its own copy of the text: a key click goes through
 * press() to pressKey, and nothing here writes back to the entry, so the caller has to fetch
 * text() after the dialog is accepted.
 */
#include "ui/Tastenfeld.h"

#include "core/KeypadText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace sorvana {

namespace {

const char* const kNumberEntry = "zahlenfeld";

struct Key {
    const char* label;
    const char* name;
};

// Four rows of five keys.
constexpr Key kKeys[4][5] = {
    {{"7", "Taste_7"}, {"8", "Taste_8"}, {"9", "Taste_9"}, {"(", "Taste_Auf"}, {")", "Taste_Zu"}},
    {{"4", "Taste_4"}, {"5", "Taste_5"}, {"6", "Taste_6"}, {"*", "Taste_Mal"}, {"/", "Taste_Geteilt"}},
    {{"1", "Taste_1"}, {"2", "Taste_2"}, {"3", "Taste_3"}, {"+", "Taste_Plus"}, {"\u2212", "Taste_Minus"}},
    {{"0", "Taste_0"}, {",", "Taste_Komma"}, {"\u00B1", "Taste_PlusMinus"}, {"\u232B", "Taste_Zurueck"}, {"C", "Taste_C"}},
};

}  // namespace

void markNumberEntry(QWidget* entry)
{
    entry->setProperty(kNumberEntry, true);
}

// Accepts a marked line edit, the line edit inside a marked combo box, or the marked combo box
// itself. The result is null for other objects, and also for a marked combo box that is not
// editable, as it has no line edit.
QLineEdit* numberEntryOf(QObject* receiver)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (line->property(kNumberEntry).toBool())
            return line;
        if (auto* combo = qobject_cast<QComboBox*>(line->parentWidget()); combo && combo->property(kNumberEntry).toBool())
            return line;
        return nullptr;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->property(kNumberEntry).toBool())
        return combo->lineEdit();
    return nullptr;
}

TTastenfeld::TTastenfeld(const QString& text, const DialogLook& look, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tastenfeld"));
    setWindowTitle(QStringLiteral("Tastenfeld"));
    // Together with WA_ShowWithoutActivating and the buttons' NoFocus, this leaves the keyboard
    // focus where it was.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(look.font);
    auto* grid = new QGridLayout(this);
    display_ = new QLineEdit(text, this);
    display_->setObjectName(QStringLiteral("Eingabe"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    display_->setMinimumHeight(look.buttonSize.height());
    grid->addWidget(display_, 0, 0, 1, 5);
    auto addButton = [&](const QString& label, const char* name, int row, int column, int span = 1) {
        auto* b = new QPushButton(label, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(look.buttonSize);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // click one.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, column, 1, span);
        return b;
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            // The label is both the caption and the key passed to pressKey, so a changed sign in
            // kKeys must also be one that pressKey knows.
            const QString label = QString::fromUtf8(kKeys[r][c].label);
            connect(addButton(label, kKeys[r][c].name, r + 1, c), &QPushButton::clicked, this,
                    [this, label] { press(label); });
        }
    connect(addButton(QStringLiteral("Abbrechen"), "Abbrechen", 5, 0, 2), &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* ok = addButton(QStringLiteral("OK"), "OK", 5, 3, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString TTastenfeld::text() const
{
    return display_->text();
}

void TTastenfeld::press(const QString& key)
{
    display_->setText(pressKey(display_->text(), key));
}

void TTastenfeld::placeBeside(const QWidget* entry)
{
    // Settles the dialog's size first, since the position is computed from it.
    adjustSize();
    const QScreen* screen = entry->screen() != nullptr ? entry->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), size());
    const QRect field(entry->mapToGlobal(QPoint()), entry->size());
    const QSize outer = frameGeometry().size().expandedTo(size());
    int x = field.right() + 8;
    // Right of the entry if it fits, otherwise left: with area.right() 1919, an entry from 1700 to
    // 1800 and a width of 300, 1808 + 300 is too far, so x becomes 1392.
    if (x + outer.width() > area.right())
        x = field.left() - 8 - outer.width();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a dialog wider than the screen starts at its left edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() - outer.width()));
    const int y = std::clamp(field.top(), area.top(), std::max(area.top(), area.bottom() - outer.height()));
    move(x, y);
}

}  // namespace sorvana
