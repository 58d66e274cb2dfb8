/*
 * The window in which the operator edits the data output's settings and watches its connection.
 * The host owns the settings: showing the window fills the fields from it, and Übernehmen hands
 * the edited values back as a whole. While the window is visible, a timer keeps asking the host
 * for the status text. The topics are worked out here from the typed machine name, with the same
 * functions that decideOutput uses. Edits that were not taken over are gone when the window is
 * next shown.
 */
#include "output/ui/TDatenausgabe.h"

#include "output/DataOutputHost.h"
#include "output/OutputConfig.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"

#include <QCheckBox>
#include "platform/widgets/OperatorScale.h"
#include "ui/WidgetLook.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvana {

namespace {

// Hands the widget back with its own type, so creating, naming and assigning fit into one
// expression.
template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// Qt::Window makes this a window of its own even with a parent, which still owns it. The host,
// dialogs and stacking are held by reference and must outlive it.
TDatenausgabe::TDatenausgabe(DataOutputHost& host, Dialogs& dialogs, WindowStacking& stacking, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), dialogs_(dialogs), stacking_(stacking)
{
    setObjectName(QStringLiteral("Datenausgabe"));
    setWindowTitle(QStringLiteral("Datenausgabe"));

    Broker = named(new QLineEdit(this), "Broker");
    Broker->setPlaceholderText(QStringLiteral("leer: keine Datenausgabe"));
    Maschine = named(new QLineEdit(this), "Maschine");
    TLS = named(new QCheckBox(QStringLiteral("verschlüsselt (TLS)"), this), "TLS");
    CA_Datei = named(new QLineEdit(this), "CA_Datei");
    Benutzer = named(new QLineEdit(this), "Benutzer");
    Passwortdatei = named(new QLineEdit(this), "Passwortdatei");
    Themen = named(new QLabel(this), "Themen");
    Themen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Zustand = named(new QLabel(this), "Zustand");
    Zustand->setWordWrap(true);
    Uebernehmen = named(new QPushButton(QStringLiteral("Übernehmen"), this), "Uebernehmen");
    Schliessen = named(new QPushButton(QStringLiteral("Schließen"), this), "Schliessen");

    auto* form = named(new QFormLayout, "Felder");
    // The buddy makes the letter marked with & in the label jump to the field, so each of these
    // letters should occur only once in the window.
    auto label = [&](const char* name, const QString& text, QWidget* buddy) {
        QLabel* l = named(new QLabel(text, this), name);
        l->setBuddy(buddy);
        form->addRow(l, buddy);
    };
    label("Label_Broker", QStringLiteral("&Broker (Rechner:Port)"), Broker);
    label("Label_Maschine", QStringLiteral("&Maschine"), Maschine);
    // The check box carries its own text; the empty label merely keeps it in the column of the
    // fields.
    label("Label_TLS", QString(), TLS);
    label("Label_CA_Datei", QStringLiteral("&CA-Datei"), CA_Datei);
    label("Label_Benutzer", QStringLiteral("B&enutzer"), Benutzer);
    label("Label_Passwortdatei", QStringLiteral("&Passwortdatei"), Passwortdatei);
    label("Label_Themen", QStringLiteral("Themen"), Themen);
    label("Label_Zustand", QStringLiteral("Zustand"), Zustand);

    auto* buttons = named(new QHBoxLayout, "Knoepfe");
    buttons->addStretch();
    buttons->addWidget(Uebernehmen);
    buttons->addWidget(Schliessen);
    // Only this layout is installed on the window. The form and the button row are created without
    // a parent and become its children through addLayout.
    auto* column = named(new QVBoxLayout(this), "Spalte");
    column->addLayout(form);
    column->addLayout(buttons);

    // Set up but not started here; showEvent and hideEvent start and stop it, so a hidden window
    // does not poll. Half a second is short enough to follow a countdown in whole seconds.
    statusTimer_ = named(new QTimer(this), "ZustandTimer");
    statusTimer_->setInterval(500);
    connect(statusTimer_, &QTimer::timeout, this, &TDatenausgabe::refreshStatus);
    connect(Uebernehmen, &QPushButton::clicked, this, &TDatenausgabe::UebernehmenClick);
    connect(Schliessen, &QPushButton::clicked, this, &TDatenausgabe::SchliessenClick);
    connect(Maschine, &QLineEdit::textChanged, this, &TDatenausgabe::showTopics);
    connect(TLS, &QCheckBox::toggled, CA_Datei, &QWidget::setEnabled);
    // Needs all the widgets and the timer's setup above, since it writes into every field and
    // refreshes topics and status.
    loadFields();
    // Read and hit at arm's length like every window of the program.
    setFont(controlFont(10));
    scaleDesign(this, QSize(560, 360), operatorScale(this));
}

void TDatenausgabe::loadFields()
{
    const DataOutputSettings s = host_.dataOutputSettings();
    Broker->setText(s.broker);
    Maschine->setText(s.machine);
    // An empty field means the computer's name, so that name is shown as the placeholder.
    Maschine->setPlaceholderText(host_.computerName());
    TLS->setChecked(s.tls);
    CA_Datei->setText(s.caFile);
    // Set directly because toggled is emitted only on a change: a box that is already unchecked
    // stays silent when set to false, and the field would remain enabled. For the same reason
    // showTopics is called below without waiting for textChanged.
    CA_Datei->setEnabled(s.tls);
    Benutzer->setText(s.user);
    Passwortdatei->setText(s.passwordFile);
    showTopics();
    refreshStatus();
}

void TDatenausgabe::showTopics()
{
    // Works on the text as typed, before it is taken over, and shows the cleaned level: "Halle/2"
    // appears as "Halle_2".
    const QString level = machineTopicLevel(machineName(Maschine->text(), host_.computerName()));
    Themen->setText(QStringLiteral("%1/%2/status, …/position, …/bohrung").arg(kTopicRoot, level));
}

void TDatenausgabe::refreshStatus()
{
    const QString text = host_.dataOutputStatusText();
    // The timer comes by twice a second, so an unchanged text is left alone.
    if (Zustand->text() != text)
        Zustand->setText(text);
}

void TDatenausgabe::UebernehmenClick()
{
    DataOutputSettings s;
    s.broker = Broker->text().trimmed();
    s.machine = Maschine->text().trimmed();
    s.tls = TLS->isChecked();
    s.caFile = CA_Datei->text().trimmed();
    s.user = Benutzer->text().trimmed();
    s.passwordFile = Passwortdatei->text().trimmed();
    // A returned text is a problem to report; no value means there is nothing to say. The fields
    // are not reloaded, so the operator can correct what was typed.
    const std::optional<QString> message = host_.takeOverDataOutputSettings(s);
    // Done before the message, so the window already shows the new state when the dialog appears,
    // without waiting for the timer.
    refreshStatus();
    if (message)
        dialogs_.error(*message);
}

void TDatenausgabe::SchliessenClick()
{
    // The window is only hidden and can be shown again; hideEvent stops the polling.
    hide();
}

void TDatenausgabe::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fetches the settings and the status anew, so the first status does not wait for the timer's
    // first tick.
    loadFields();
    statusTimer_->start();
}

void TDatenausgabe::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    statusTimer_->stop();
    raiseTopWindows(stacking_);
}

}  // namespace sorvana
