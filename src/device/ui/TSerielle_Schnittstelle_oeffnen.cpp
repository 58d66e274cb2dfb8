/*
 * Builds a dialog in which the operator picks or types a port name, and passes the choice on. List
 * choices and typed text both go through `portNumberOfEntry`; a valid name stores its number in
 * `ComClick` and enables the button. Clicking the button hides the dialog and asks the host to
 * open that port; with no host set, nothing is opened.
 */
#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"

#include "platform/PortMap.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/OperatorScale.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace sorvana {

std::optional<int> portNumberOfEntry(const QString& text)
{
    // Outer spaces are trimmed but case counts: " COM12 " gives 12, while "com12" and "COM 12" do
    // not match.
    static const QRegularExpression entry(QStringLiteral("^COM(\\d{1,3})$"));
    const QRegularExpressionMatch m = entry.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int n = m.captured(1).toInt();
    // Three digits can still be out of range: "COM0" and "COM999" match the pattern and are
    // refused here.
    if (n < kFirstPortNumber || n > kLastPortNumber)
        return std::nullopt;
    return n;
}

TSerielle_Schnittstelle_oeffnen::TSerielle_Schnittstelle_oeffnen(ReadoutCore& core, WindowStacking& stacking,
                                                                 QWidget* owner)
    : QDialog(owner), core_(core), stacking_(stacking)
{
    setObjectName(QStringLiteral("Serielle_Schnittstelle_oeffnen"));
    setWindowTitle(QStringLiteral("Serielle Schnittstelle öffnen"));
    setProperty("helpKeyword", QStringLiteral("Serielle Schnittstelle installieren"));
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Welche Serielle Scnittstelle soll geöffnet werden ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 24, 420, 24);
    ComboBoxCom = new QComboBox(this);
    ComboBoxCom->setObjectName(QStringLiteral("ComboBoxCom"));
    ComboBoxCom->setEditable(true);
    // Otherwise pressing Enter would add the typed text to the list.
    ComboBoxCom->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxCom->setEditText(QStringLiteral("Schnittstelle auswählen"));
    ComboBoxCom->setGeometry(24, 72, 260, 28);
    ok = new QPushButton(QStringLiteral("Öffnen"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setEnabled(false);
    ok->setGeometry(300, 150, 140, 34);

    // `activated` and `textEdited` fire only on the operator's own action, so text set by
    // `setPorts` or `okClick` never chooses a port.
    connect(ComboBoxCom, &QComboBox::activated, this, &TSerielle_Schnittstelle_oeffnen::ComboBoxComChange);
    connect(ComboBoxCom->lineEdit(), &QLineEdit::textEdited, this, &TSerielle_Schnittstelle_oeffnen::takeTypedPort);
    connect(ok, &QPushButton::clicked, this, &TSerielle_Schnittstelle_oeffnen::okClick);
    scaleDesign(this, QSize(469, 220), operatorScale(this));
}

void TSerielle_Schnittstelle_oeffnen::setPorts(const QList<int>& portNumbers)
{
    for (int n : portNumbers) {
        const QString entry = QStringLiteral("COM%1").arg(n);
        // The search matches whole entries, so "COM1" is not mistaken for "COM12". A repeated call
        // adds new numbers and removes none.
        if (ComboBoxCom->findText(entry) < 0)
            ComboBoxCom->addItem(entry);
    }
    // Filling an empty combo box selects its first entry; -1 undoes that. It also empties the edit
    // field, so the prompt is set afterwards.
    ComboBoxCom->setCurrentIndex(-1);
    ComboBoxCom->setEditText(QStringLiteral("Schnittstelle auswählen"));
}

void TSerielle_Schnittstelle_oeffnen::ComboBoxComChange()
{
    if (ComboBoxCom->currentIndex() < 0)
        return;
    if (const auto n = portNumberOfEntry(ComboBoxCom->currentText())) {
        ok->setEnabled(true);
        core_.ComClick = *n;
    }
}

// A typed text counts only when it names a port as the list does ("COM12"); anything
// else leaves the port and the button as they are.
void TSerielle_Schnittstelle_oeffnen::takeTypedPort(const QString& text)
{
    if (const auto n = portNumberOfEntry(text)) {
        ok->setEnabled(true);
        core_.ComClick = *n;
    }
}

void TSerielle_Schnittstelle_oeffnen::okClick()
{
    hide();
    // The next click needs a fresh choice; picking the same entry again is enough, because
    // `activated` fires even for an unchanged index.
    ok->setEnabled(false);
    ComboBoxCom->setEditText(QStringLiteral("Serielle Schnittstelle öffnen"));
    if (host_ == nullptr)
        return;
    host_->setStatusText(QStringLiteral("Schnittstelle COM%1  wird geöffnet!").arg(core_.ComClick));
    host_->openChosenPort();
}

void TSerielle_Schnittstelle_oeffnen::FormDeactivate()
{
    raiseTopWindows(stacking_);
}

void TSerielle_Schnittstelle_oeffnen::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes on gaining and on losing activation; only the loss counts, and not when the
    // dialog has just been hidden.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}

}  // namespace sorvana
