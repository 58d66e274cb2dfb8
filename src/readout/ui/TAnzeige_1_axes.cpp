// The main window's axis operations and axis configuration commands.

#include "readout/ui/TAnzeige_1.h"

#include "platform/Dialogs.h"
#include "readout/AxisOperations.h"
#include "readout/ui/DatumRecorder.h"
#include "readout/ui/MainWindowPeers.h"
#include "settings/AxisSettingsForm.h"
#include "ui/UpDown.h"
#include "ui/ValueBox.h"
#include "ui/WidgetLook.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace sorvana {

// ---- axis operations ----------------------------------------------------------------

void TAnzeige_1::changeDatum(AxisId axis, DatumKind kind, const std::function<void()>& operation)
{
    // The callers' lambdas capture locals by reference, and presetClick reads its message right
    // after this call, so the operation has to run before this method returns and must not be kept
    // for later. Without a recorder it runs here directly; with one, running it is the recorder's
    // part.
    if (recorder_ != nullptr)
        recorder_->recordDatumChange(axis, kind, operation);
    else
        operation();
}

// Sets the axis to the typed value. An empty message from presetAxis means success and empties the
// entry. Otherwise the typed text stays, the message is shown and the focus goes back to the entry
// so that the value can be corrected.
void TAnzeige_1::presetClick(AxisId axis)
{
    AxisBlock& b = block(axis);
    b.valueBox->clear();
    const QString typed = b.presetEntry->currentText();
    QString message;
    changeDatum(axis, DatumKind::Setzen, [&] { message = presetAxis(core_, axis, typed); });
    if (message.isEmpty()) {
        b.presetEntry->clearEditText();
        return;
    }
    services_.dialogs.error(message);
    b.presetEntry->setFocus();
}

void TAnzeige_1::zeroClick(AxisId axis)
{
    block(axis).valueBox->clear();
    changeDatum(axis, DatumKind::Nullen, [&] { zeroAxis(core_, axis); });
}

void TAnzeige_1::clearClick(AxisId axis)
{
    // Moving the focus sends a focus exit to the control that held it, so an open preset entry or
    // rename edit is finished through eventFilter before the offset is cleared.
    block(axis).clear->setFocus();
    changeDatum(axis, DatumKind::CE, [&] { clearAxisOffset(core_, axis); });
}

void TAnzeige_1::referenceClick(AxisId axis)
{
    AxisBlock& b = block(axis);
    b.valueBox->clear();
    b.clear->setFocus();
    changeDatum(axis, DatumKind::Ref, [&] { requestReference(core_, axis); });
    // Without a device session the request stands in core_ alone and no command goes out.
    if (device_ == nullptr)
        return;
    // The caption shows before the serial command's waits block the window.
    if (device_->referencePath(axis) == DeviceSession::ReferencePath::Serial)
        b.reference->setText(QStringLiteral("Ref anfahren"));
    device_->sendReferenceCommand(axis);
}

// The caption that relabelFromNames gives this button starts with "&", so the axis letter works as
// a keyboard shortcut for this jump to the clear button.
void TAnzeige_1::axisButtonClick(AxisId axis)
{
    block(axis).clear->setFocus();
}

// Runs on the focus exit of the preset entry and adds its text to the drop-down list. It does not
// set the axis; that is left to presetClick.
void TAnzeige_1::presetEntryExit(AxisId axis)
{
    QComboBox* entry = block(axis).presetEntry;
    entry->addItem(entry->currentText());
}

void TAnzeige_1::Teilapparat_NullenxClick()
{
    zeroAtCircleCentre(core_, AxisId::X);
}

void TAnzeige_1::Teilapparat_NullenyClick()
{
    zeroAtCircleCentre(core_, AxisId::Y);
}

// ---- axis configuration -------------------------------------------------------------

void TAnzeige_1::setAxisCount(int count)
{
    // The counts build on each other: 1 is X alone, 2 adds Y, 3 adds Z. With 2, XY1 is checked,
    // Y's menus and blocks are on and Z's are off. X is present at each count, so its controls are
    // not touched. A value outside 1 to 3 would leave all three menu items unchecked.
    core_.axisCount = count;
    action("X1")->setChecked(count == 1);
    action("XY1")->setChecked(count == 2);
    action("XYZ1")->setChecked(count == 3);
    const bool y = count >= 2;
    const bool z = count >= 3;
    menu("Y_zaehlrichtung")->menuAction()->setEnabled(y);
    action("yumbennenen")->setEnabled(y);
    menu("Z_zaehlrichtung")->menuAction()->setEnabled(z);
    action("Zumbennenen")->setEnabled(z);
    block(AxisId::Y).compensation->setVisible(y);
    block(AxisId::Y).block->setVisible(y);
    block(AxisId::Z).compensation->setVisible(z);
    block(AxisId::Z).block->setVisible(z);
}

void TAnzeige_1::B_AchseClick()
{
    // The menu has already flipped its check mark when it calls this; the model's
    // record of the state decides.
    core_.bAxisWindowOn = !core_.bAxisWindowOn;
    // Written back from the model, so the check mark agrees with it even if the menu's own flip
    // had gone the other way.
    action("B_Achse")->setChecked(core_.bAxisWindowOn);
    if (peers_ != nullptr)
        peers_->setBAxisWindowVisible(core_.bAxisWindowOn);
}

void TAnzeige_1::setCountDirection(AxisId axis, bool reversed)
{
    // Both tables are indexed by channelOf(axis), so their order has to stay X, Y, Z, B. The
    // strings are the names action() looks up and must match exactly, down to the lower-case
    // "umkehrb".
    static const char* const normal[] = {"Normalx", "Normaly", "Normalz", "Normalb"};
    static const char* const umkehr[] = {"Umkehrx", "Umkehry", "Umkehrz", "umkehrb"};
    // Both items are set on each call, so exactly one of the pair is checked whatever the menu did
    // to them before.
    action(normal[channelOf(axis)])->setChecked(!reversed);
    action(umkehr[channelOf(axis)])->setChecked(reversed);
    core_.settingsOf(axis).reversed = reversed;
}

void TAnzeige_1::startRename(AxisId axis)
{
    QLineEdit* edit = block(axis).rename;
    // The fallback for the textEdited handler in connectAxisControls: when a second character is
    // refused, this name is put back. It has to be stored before the first key arrives.
    edit->setProperty("acceptedName", edit->text());
    // A widget's geometry counts from its parent, so the edit covers the letter only while both
    // have the same parent.
    edit->setGeometry(block(axis).letter->geometry());
    edit->show();
    edit->raise();
    edit->setFocus();
    edit->selectAll();  // the letter typed replaces the name
}

// Takes the text of the rename edit as the axis name and carries it into the settings, menus,
// letter, buttons and peer windows. It runs when a visible edit loses the focus, and from
// StartClick once the loaded name has been put into the edit.
void TAnzeige_1::renameStep(AxisId axis)
{
    struct RenameTargets {
        const char* directionMenu;
        const char* renameItem;
    };
    // Only the linear axes have an entry, so calling this for B would read past the table.
    static const RenameTargets targets[3] = {
        {"x_zaehlrichtung", "Xumbennenen"},
        {"Y_zaehlrichtung", "yumbennenen"},
        {"Z_zaehlrichtung", "Zumbennenen"},
    };
    const RenameTargets& t = targets[channelOf(axis)];
    AxisBlock& b = block(axis);
    const QString name = b.rename->text();
    // Compared before the name is overwritten; one line later both sides would be equal and the
    // layout would never be redone.
    const bool renamed = core_.settingsOf(axis).name != name;
    core_.settingsOf(axis).name = name;
    menu(t.directionMenu)->setTitle(name);
    b.letter->setText(letterText(letterOf(axis)));
    action(t.renameItem)->setText(name);
    b.rename->hide();
    relabelFromNames();
    // The letter's room is that of the new name.
    if (renamed)
        FormResize();
}

// Rebuilds each caption that contains an axis name. The names X, Y and Z give "X", "X Y" and "X Y
// Z" for the three axis-count items. The last name of each comes from its rename edit, the ones
// before it from the settings.
void TAnzeige_1::relabelFromNames()
{
    const QString x = block(AxisId::X).rename->text();
    const QString y = block(AxisId::Y).rename->text();
    const QString z = block(AxisId::Z).rename->text();
    // The names, not the letters: a letter may show the arrow of a distance to go.
    const QString xLetter = core_.settingsOf(AxisId::X).name;
    const QString yLetter = core_.settingsOf(AxisId::Y).name;
    action("X1")->setText(x);
    action("XY1")->setText(xLetter + QLatin1Char(' ') + y);
    action("XYZ1")->setText(xLetter + QLatin1Char(' ') + yLetter + QLatin1Char(' ') + z);
    for (AxisId a : kLinearAxes)
        block(a).axisButton->setText(QStringLiteral("&") + block(a).rename->text());
    if (peers_ != nullptr)
        peers_->setAxisNames(axisNames());
    block(AxisId::X).compensation->setTitle(QStringLiteral("Radiuskorrektur in ") + x);
    block(AxisId::Y).compensation->setTitle(QStringLiteral("Radiuskorrektur in ") + y);
    block(AxisId::Z).compensation->setTitle(QStringLiteral("Längenkorrektur in ") + z);
}

// Reads the rename edits and not the settings, so while a rename is open the result can already
// hold a name that renameStep has not stored yet.
std::array<QString, 3> TAnzeige_1::axisNames() const
{
    return {blocks_[0].rename->text(), blocks_[1].rename->text(), blocks_[2].rename->text()};
}

// ---- the windows of the menu "Werkzeuge" and the info ------------------------------

void TAnzeige_1::tooldatentabellenClick()
{
    showTableWindow(&MainWindowPeers::showToolWindow);
}

void TAnzeige_1::NullpunktdatentabellenClick()
{
    showTableWindow(&MainWindowPeers::showZeroPointWindow);
}

void TAnzeige_1::teilkreiClick()
{
    // Ends an open entry in the main window through its focus exit before the bolt circle window
    // comes up.
    blocks_[0].clear->setFocus();
    showTableWindow(&MainWindowPeers::showBoltCircleWindow);
}

void TAnzeige_1::Info1Click()
{
    showTableWindow(&MainWindowPeers::showInfoWindow);
}

// ---- wiring -------------------------------------------------------------------------

void TAnzeige_1::connectAxisControls()
{
    // The axis, and the item number further down, are captured by value because the lambdas run
    // long after these loop variables are gone.
    for (AxisId a : kLinearAxes) {
        AxisBlock& b = block(a);
        connect(b.preset, &QPushButton::clicked, this, [this, a] { presetClick(a); });
        connect(b.zero, &QPushButton::clicked, this, [this, a] { zeroClick(a); });
        connect(b.clear, &QPushButton::clicked, this, [this, a] { clearClick(a); });
        connect(b.reference, &QPushButton::clicked, this, [this, a] { referenceClick(a); });
        connect(b.axisButton, &QPushButton::clicked, this, [this, a] { axisButtonClick(a); });
        // The item of the compensation group is in force from the next cycle on.
        for (int item = 0; item < 3; ++item)
            connect(b.compensationItems[item], &QRadioButton::toggled, this, [this, a, item](bool on) {
                // A change of selection toggles two buttons, the old one off and the new one on.
                // Only the one switched on may write the mode. Its index is cast to the enum, so
                // the order of the buttons has to follow the enum's values.
                if (on)
                    core_.compensationMode[channelOf(a)] = static_cast<CompensationMode>(item);
            });
        // A name is one character, in upper case. A second character typed or pasted is
        // refused with a message, and the name stays as it was.
        QLineEdit* rename = b.rename;
        // textEdited reports only the user's edits, so the setText calls in here do not start the
        // handler again, and names set by StartClick bypass it. Typing "x" over the selected name
        // gives "X"; a further "y" makes "XY", which is refused, and "X" returns.
        connect(rename, &QLineEdit::textEdited, rename, [this, rename](const QString& t) {
            // Upper case comes before the length test because it can lengthen the text: "ß"
            // becomes "SS" and is refused. An empty text passes.
            const QString name = t.toUpper();
            if (name.size() > 1) {
                // Put back before the message opens: should the dialog taking the focus count as
                // an exit, renameStep reads this edit and must find the accepted name.
                rename->setText(rename->property("acceptedName").toString());
                services_.dialogs.error(QStringLiteral("Bitte nur ein Zeichen als Achsname eingeben !"));
                rename->setFocus();
                return;
            }
            if (t != name)
                rename->setText(name);
            rename->setProperty("acceptedName", name);
        });
    }
}

// Call this after the controls are built. findChildren goes through all levels, including the line
// edits inside the combo boxes, but a widget created later gets no filter.
void TAnzeige_1::watchKeysAndFocus()
{
    // The window sees every key before its controls (Enter moves on like Tab), and the
    // preset entries and rename edits act when they lose the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Returning true swallows the event, so the control never sees it. Branches that only react, such
// as focus exits, resizes and mouse presses, fall through to the base class and the control still
// gets its event.
bool TAnzeige_1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on a highlighted menu item chooses it; everywhere else it moves on.
        const bool inMenu = qobject_cast<QMenu*>(watched) != nullptr || qobject_cast<QMenuBar*>(watched) != nullptr;
        if (!inMenu && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // The focus move brings on the exit handling below, so Enter also completes a number,
            // preset or rename entry.
            focusNextChild();
            return true;
        }
        // The arrow keys in a number selector step it like its up-down buttons.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Anywhere but in the two number selectors this is null, and the arrow key goes on to
            // the control itself.
            UpDown* updown = watched == Werkzeug_Nr ? UpDown1 : watched == Nullpunkt_NR ? UpDown2 : nullptr;
            if (updown != nullptr) {
                updown->stepBy(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Werkzeug_Nr) {
        tooldatentabellenClick();
        return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Nullpunkt_NR) {
        NullpunktdatentabellenClick();
        return true;
    } else if (event->type() == QEvent::Resize && watched == client) {
        // The client area changes without the window (the menu bar grew with its font).
        if (client->size() != layoutClient_)
            FormResize();
    } else if (isFocusExit(event)) {
        if (watched == Werkzeug_Nr)
            Werkzeug_NrExit();
        else if (watched == Nullpunkt_NR)
            Nullpunkt_NRExit();
        // The combo box and its inner line edit are separate objects and either may report the
        // exit, so both are compared. A rename edit counts only while visible, so an exit caused
        // by hiding it does not run renameStep again.
        for (AxisId a : kLinearAxes) {
            AxisBlock& b = block(a);
            if (watched == b.presetEntry || watched == b.presetEntry->lineEdit())
                presetEntryExit(a);
            else if (watched == b.rename && b.rename->isVisible())
                renameStep(a);
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (AxisId a : kLinearAxes)
            if (watched == block(a).letter)
                startRename(a);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace sorvana
