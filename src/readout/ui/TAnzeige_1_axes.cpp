// The main window's axis operations and axis configuration commands.

#include "readout/ui/TAnzeige_1.h"

#include "boltcircle/ui/TTeilkreis.h"
#include "device/SensorLibrary.h"
#include "platform/Dialogs.h"
#include "readout/AxisOperations.h"
#include "readout/ui/ValueBox.h"
#include "readout/ui/WidgetLook.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "zeropoints/ui/TNullpunktdaten.h"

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

namespace sorvana {

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

void setCaption(QWidget* window, const char* objectName, const QString& caption)
{
    if (window == nullptr)
        return;
    if (auto* label = window->findChild<QLabel*>(text(objectName)))
        label->setText(caption);
    else if (auto* button = window->findChild<QPushButton*>(text(objectName)))
        button->setText(caption);
}

}  // namespace

// ---- axis operations ----------------------------------------------------------------

void TAnzeige_1::presetClick(AxisId axis)
{
    AxisBlock& b = block(axis);
    b.valueBox->clear();
    const QString message = presetAxis(core_, axis, b.presetEntry->currentText());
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
    zeroAxis(core_, axis);
}

void TAnzeige_1::clearClick(AxisId axis)
{
    block(axis).clear->setFocus();
    clearAxisOffset(core_, axis);
}

void TAnzeige_1::referenceClick(AxisId axis)
{
    AxisBlock& b = block(axis);
    b.valueBox->clear();
    b.clear->setFocus();
    requestReference(core_, axis);
    if (core_.state.serialConnected) {
        b.reference->setText(QStringLiteral("Ref anfahren"));
        core_.setReferenceState(axis, kReferenceNone);
        sendSerialReferenceCommand(axisNumberOf(axis));
    } else if (core_.state.libraryActive && library_ != nullptr) {
        library_->referenceRun(axisNumberOf(axis));
    }
}

void TAnzeige_1::axisButtonClick(AxisId axis)
{
    block(axis).clear->setFocus();
}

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
    // The menu has already flipped its check mark when it calls this; the window's own
    // record of the state decides.
    bWindowOn_ = !bWindowOn_;
    action("B_Achse")->setChecked(bWindowOn_);
    if (windows_.bAxis)
        windows_.bAxis->setVisible(bWindowOn_);
}

void TAnzeige_1::setCountDirection(AxisId axis, bool reversed)
{
    static const char* const normal[] = {"Normalx", "Normaly", "Normalz", "Normalb"};
    static const char* const umkehr[] = {"Umkehrx", "Umkehry", "Umkehrz", "umkehrb"};
    action(normal[channelOf(axis)])->setChecked(!reversed);
    action(umkehr[channelOf(axis)])->setChecked(reversed);
    core_.settingsOf(axis).reversed = reversed;
}

void TAnzeige_1::startRename(AxisId axis)
{
    QLineEdit* edit = block(axis).rename;
    edit->setGeometry(block(axis).letter->geometry());
    edit->show();
    edit->raise();
    edit->setFocus();
}

void TAnzeige_1::renameStep(AxisId axis)
{
    struct RenameTargets {
        const char* settingsLabels[3];
        const char* directionMenu;
        const char* zeroPointLabel;
        const char* renameItem;
    };
    static const RenameTargets targets[3] = {
        {{"x_ref", "x_Nachkommastelle", "Label5"}, "x_zaehlrichtung", "Label_X", "Xumbennenen"},
        {{"y_ref", "z_Nachkommastelle", "Label3"}, "Y_zaehlrichtung", "Label_Y", "yumbennenen"},
        {{"z_ref", "Label8", "Label4"}, "Z_zaehlrichtung", "Label_Z", "Zumbennenen"},
    };
    const RenameTargets& t = targets[channelOf(axis)];
    AxisBlock& b = block(axis);
    const QString name = b.rename->text();
    core_.settingsOf(axis).name = name;
    for (const char* label : t.settingsLabels)
        setCaption(windows_.axisSettings, label, name);
    menu(t.directionMenu)->setTitle(name);
    if (axis != AxisId::Z) {
        setCaption(windows_.boltCircle, "Label_X", block(AxisId::X).rename->text());
        setCaption(windows_.boltCircle, "Label_Y", block(AxisId::Y).rename->text());
    }
    setCaption(windows_.zeroPoints, t.zeroPointLabel, name);
    b.letter->setText(name);
    action(t.renameItem)->setText(name);
    b.rename->hide();
    relabelFromNames();
}

void TAnzeige_1::relabelFromNames()
{
    const QString x = block(AxisId::X).rename->text();
    const QString y = block(AxisId::Y).rename->text();
    const QString z = block(AxisId::Z).rename->text();
    const QString xLetter = block(AxisId::X).letter->text();
    const QString yLetter = block(AxisId::Y).letter->text();
    action("X1")->setText(x);
    action("XY1")->setText(xLetter + QLatin1Char(' ') + y);
    action("XYZ1")->setText(xLetter + QLatin1Char(' ') + yLetter + QLatin1Char(' ') + z);
    static const char* const takeOver[] = {"X_uebernehmen", "Y_uebernehmen", "Z_uebernehmen"};
    for (AxisId a : kLinearAxes) {
        const QString name = block(a).rename->text();
        block(a).axisButton->setText(QStringLiteral("&") + name);
        setCaption(windows_.zeroPoints, takeOver[channelOf(a)], name + QStringLiteral(" übernehmen"));
    }
    block(AxisId::X).compensation->setTitle(QStringLiteral("Radiuskorrektur in ") + x);
    block(AxisId::Y).compensation->setTitle(QStringLiteral("Radiuskorrektur in ") + y);
    block(AxisId::Z).compensation->setTitle(QStringLiteral("Längenkorrektur in ") + z);
}

// ---- wiring -------------------------------------------------------------------------

void TAnzeige_1::connectAxisControls()
{
    for (AxisId a : kLinearAxes) {
        AxisBlock& b = block(a);
        connect(b.preset, &QPushButton::clicked, this, [this, a] { presetClick(a); });
        connect(b.zero, &QPushButton::clicked, this, [this, a] { zeroClick(a); });
        connect(b.clear, &QPushButton::clicked, this, [this, a] { clearClick(a); });
        connect(b.reference, &QPushButton::clicked, this, [this, a] { referenceClick(a); });
        connect(b.axisButton, &QPushButton::clicked, this, [this, a] { axisButtonClick(a); });
        QLineEdit* rename = b.rename;
        connect(rename, &QLineEdit::textEdited, rename, [rename](const QString& t) {
            if (t != t.toUpper())
                rename->setText(t.toUpper());
        });
    }
}

void TAnzeige_1::connectMenu()
{
    struct Command {
        const char* item;
        void (TAnzeige_1::*handler)();
    };
    static const Command commands[] = {
        {"X1", &TAnzeige_1::X1Click},           {"XY1", &TAnzeige_1::XY1Click},
        {"XYZ1", &TAnzeige_1::XYZ1Click},       {"B_Achse", &TAnzeige_1::B_AchseClick},
        {"Normalx", &TAnzeige_1::NormalxClick}, {"Umkehrx", &TAnzeige_1::UmkehrxClick},
        {"Normaly", &TAnzeige_1::NormalyClick}, {"Umkehry", &TAnzeige_1::UmkehryClick},
        {"Normalz", &TAnzeige_1::NormalzClick}, {"Umkehrz", &TAnzeige_1::UmkehrzClick},
        {"Normalb", &TAnzeige_1::NormalbClick}, {"umkehrb", &TAnzeige_1::umkehrbClick},
        {"Xumbennenen", &TAnzeige_1::XumbennenenClick}, {"yumbennenen", &TAnzeige_1::yumbennenenClick},
        {"Zumbennenen", &TAnzeige_1::ZumbennenenClick},
        {"Speichern1", &TAnzeige_1::Speichern1Click},
        {"loeschen", &TAnzeige_1::loeschenClick},
        {"Referenzpunktverschiebung", &TAnzeige_1::ReferenzpunktverschiebungClick},
    };
    for (const Command& c : commands)
        connect(action(c.item), &QAction::triggered, this, c.handler);
}

void TAnzeige_1::watchKeysAndFocus()
{
    // The window sees every key before its controls (Enter moves on like Tab), and the
    // preset entries and rename edits act when they lose the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TAnzeige_1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on a highlighted menu item chooses it; everywhere else it moves on.
        const bool inMenu = qobject_cast<QMenu*>(watched) != nullptr || qobject_cast<QMenuBar*>(watched) != nullptr;
        if (!inMenu && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    } else if (isFocusExit(event)) {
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
