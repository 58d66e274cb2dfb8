/*
 * Builds the settings window with its twelve number fields and keeps them in step with the model.
 * Every change of a field's text goes to the model at once, as text; the parsed numbers follow
 * only when the field is left or the operator cancels, through the checks and apply(). A second
 * set of texts, savedTexts_, holds the state that cancelling returns to, and saving renews it.
 * Writing the file is left to the host, which takes over once the window is hidden.
 */
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "ui/Tastenfeld.h"

#include "platform/widgets/OperatorScale.h"

#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "ui/WidgetLook.h"
#include "settings/FieldChecks.h"
#include "settings/SettingsValues.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace sorvana {

namespace {

// Both arrays are indexed by channel. The texts become object names, and setAxisNames finds the
// row labels by them, so a label renamed here must be renamed there too.
struct FieldNames {
    const char* edits[4];
    const char* labels[4];
};

// Edits and row labels of the three groups, X, Y, Z, B.
constexpr FieldNames kFieldNames[3] = {
    {{"RefverschiebungX", "Refverschiebungy", "Refverschiebungz", "Refverschiebungb"}, {"x_ref", "y_ref", "z_ref", "Label7"}},
    {{"PeriodenlaengeX", "PeriodenlaengeY", "PeriodenlaengeZ", "Periodenlaengeb"}, {"Label5", "Label3", "Label4", "Label10"}},
    {{"NachkommastelleX", "NachkommastelleY", "NachkommastelleZ", "Nachkommastelleb"},
     {"x_Nachkommastelle", "z_Nachkommastelle", "Label8", "Label9"}},
};

const QString kDesignTexts[3] = {kDefaultReferenceShiftText, kDefaultPeriodLengthText, kDefaultDecimalsText};

// Design places at 1024 x 768: the column and first row of each group.
struct GroupPlace {
    const char* heading;
    int left;
    int top;
};
const GroupPlace kGroupPlaces[3] = {{"Referenzpunktverschiebung", 120, 64},
                                    {"Periodenlänge ", 120, 280},
                                    {"Nachkommastellen ", 560, 64}};
constexpr int kRowStep = 40;

}  // namespace

TReferenzpunktverschiebungform::TReferenzpunktverschiebungform(ReadoutCore& core, Dialogs& dialogs,
                                                               WindowStacking& stacking, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), dialogs_(dialogs), stacking_(stacking)
{
    setObjectName(QStringLiteral("Referenzpunktverschiebungform"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setProperty("helpKeyword", QStringLiteral("Einstellungen"));
    setFont(controlFont(10));
    resize(1024, 768);

    for (int g = 0; g < 3; ++g) {
        const GroupPlace& place = kGroupPlaces[g];
        auto* heading = makeLabel(this, QStringLiteral("Heading%1").arg(g), QString::fromUtf8(place.heading),
                                  controlFont(11), Qt::black);
        // The heading starts 80 to the left of the edits and 36 above the first row: for a group
        // at 120, 64 that is 40, 28.
        heading->setGeometry(place.left - 80, place.top - 36, 320, 24);
        for (AxisId a : kAllAxes) {
            // In the group that starts at 280, channel 2 sits at 280 + 2 * 40 = 360.
            const int row = place.top + channelOf(a) * kRowStep;
            auto* label = makeLabel(this, QString::fromLatin1(kFieldNames[g].labels[channelOf(a)]), axisLetter(a),
                                    controlFont(11), Qt::black);
            label->setGeometry(place.left - 40, row, 30, 26);
            // The edit has its design text before textChanged is connected further down, so this
            // first text does not reach the model.
            auto* edit = new QLineEdit(kDesignTexts[g], this);
            edit->setObjectName(QString::fromLatin1(kFieldNames[g].edits[channelOf(a)]));
            markNumberEntry(edit);
            edit->setGeometry(place.left, row, 160, 26);
            // Lets eventFilter see the focus leave the edit; without it a typed number would not
            // be checked when the operator moves on.
            edit->installEventFilter(this);
            fields_[g][channelOf(a)] = edit;
            rowLabels_[g][channelOf(a)] = label;
        }
    }
    // The model holds the texts as they stand: the readout applies a reference shift
    // from its text in the next cycle, and the settings file keeps all twelve as typed.
    for (AxisId a : kAllAxes) {
        connect(field(SettingField::ReferenceShift, a), &QLineEdit::textChanged, this,
                [this, a](const QString& t) { core_.settingsOf(a).referenceShift = t; });
        connect(field(SettingField::PeriodLength, a), &QLineEdit::textChanged, this,
                [this, a](const QString& t) { core_.settingsOf(a).periodLengthText = t; });
        connect(field(SettingField::Decimals, a), &QLineEdit::textChanged, this,
                [this, a](const QString& t) { core_.settingsOf(a).decimalsText = t; });
    }

    dritte_Achse_als_Drehachse = new QCheckBox(QStringLiteral("3. Achse als Drehachse"), this);
    dritte_Achse_als_Drehachse->setObjectName(QStringLiteral("dritte_Achse_als_Drehachse"));
    dritte_Achse_als_Drehachse->setGeometry(520, 280, 300, 26);
    // toggled comes only when the state changes, so setting the box to the state it already has
    // does not write to the model.
    connect(dritte_Achse_als_Drehachse, &QCheckBox::toggled, this, [this](bool on) { core_.thirdAxisRotary = on; });

    Speichern = makeButton(this, QStringLiteral("Speichern"), QStringLiteral("&Speichern"));
    Speichern->setGeometry(352, 520, 140, 36);
    connect(Speichern, &QPushButton::clicked, this, &TReferenzpunktverschiebungform::SpeichernClick);
    Abbrechen = makeButton(this, QStringLiteral("Abbrechen"), QStringLiteral("&Abbrechen"));
    Abbrechen->setGeometry(532, 520, 140, 36);
    connect(Abbrechen, &QPushButton::clicked, this, &TReferenzpunktverschiebungform::abbrechenClick);
    // A click on "Abbrechen" leaves the focus in the field, so a field holding a bad
    // text cannot keep the operator from cancelling with its message.
    Abbrechen->setFocusPolicy(Qt::TabFocus);

    // Has to come after the edits are made, because it copies their texts through fields_.
    FormCreate();
}

void TReferenzpunktverschiebungform::FormCreate()
{
    // Gives cancelling something to return to, the design texts, before any load or save has taken
    // place.
    keepFieldTextsAsSaved();
    scaleDesign(this, kDesignScreen, operatorScale(this));
    // Comes after the scaling, so the window itself ends up with the screen's size. Without a
    // primary screen it keeps the size it had.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

// Blocks only the operator's input. A disabled edit still takes setText, so loading and cancelling
// go on setting these texts, and the model follows.
void TReferenzpunktverschiebungform::disablePeriodLengths()
{
    const int g = int(SettingField::PeriodLength);
    for (int i = 0; i < 4; ++i) {
        fields_[g][i]->setEnabled(false);
        rowLabels_[g][i]->setEnabled(false);
    }
}

void TReferenzpunktverschiebungform::keepFieldTextsAsSaved()
{
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 4; ++i)
            savedTexts_[g][i] = fields_[g][i]->text();
}

// Carries out what a check decided. The parts are independent: stored keeps its old value when the
// check gives no number, and the edit keeps its text when there is no result text.
void TReferenzpunktverschiebungform::apply(const FieldCheck& check, double& stored, QLineEdit* edit)
{
    if (check.store)
        stored = *check.store;
    // Fires textChanged, so the model's text follows the corrected field.
    if (check.resultText)
        edit->setText(*check.resultText);
    for (const QString& m : check.messages)
        dialogs_.error(m);
    // Comes after the messages, so the operator is back in the field that needs correcting once
    // they have been shown.
    if (!check.messages.isEmpty())
        edit->setFocus();
}

void TReferenzpunktverschiebungform::checkReferenceShift(AxisId axis)
{
    QLineEdit* edit = field(SettingField::ReferenceShift, axis);
    // The same model value goes into the check as the shift now in force and receives the new one.
    // The prefix in the call below is needed because the member function of the same name hides
    // the free one.
    double& stored = core_.axis(axis).appliedReferenceShift;
    apply(sorvana::checkReferenceShift(axis, edit->text(), stored), stored, edit);
}

void TReferenzpunktverschiebungform::checkPeriodLength(AxisId axis)
{
    QLineEdit* edit = field(SettingField::PeriodLength, axis);
    apply(sorvana::checkPeriodLength(edit->text()), core_.settingsOf(axis).periodLength, edit);
}

void TReferenzpunktverschiebungform::checkDecimals(AxisId axis)
{
    QLineEdit* edit = field(SettingField::Decimals, axis);
    apply(sorvana::checkDecimals(edit->text()), core_.settingsOf(axis).decimals, edit);
}

void TReferenzpunktverschiebungform::SpeichernClick()
{
    hide();
    // From here on, cancelling returns to the texts just saved.
    keepFieldTextsAsSaved();
    // Without a host the window only closes and keeps its texts; no file is written.
    if (host_ == nullptr)
        return;
    host_->bringMainWindowToFront();
    host_->saveAndReloadSettings();
}

void TReferenzpunktverschiebungform::abbrechenClick()
{
    // All texts go back before the first check runs. Each setText that changes a field also puts
    // the old text back into the model.
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 4; ++i)
            fields_[g][i]->setText(savedTexts_[g][i]);
    // Restoring the texts is not enough: leaving a field may already have stored a new number in
    // the model. Running the checks on the old texts brings the numbers back in line with them.
    for (AxisId a : kAllAxes)
        checkReferenceShift(a);
    for (AxisId a : kAllAxes)
        checkPeriodLength(a);
    for (AxisId a : kAllAxes)
        checkDecimals(a);
    hide();
    if (host_ != nullptr)
        host_->bringMainWindowToFront();
}

QString TReferenzpunktverschiebungform::fieldText(SettingField kind, AxisId axis) const
{
    return field(kind, axis)->text();
}

void TReferenzpunktverschiebungform::setFieldText(SettingField kind, AxisId axis, const QString& text)
{
    // Reaches the model's text through textChanged, but runs no check, so the parsed number stays
    // as it was until the caller sets it or the field is left.
    field(kind, axis)->setText(text);
}

bool TReferenzpunktverschiebungform::thirdAxisRotary() const
{
    return dritte_Achse_als_Drehachse->isChecked();
}

void TReferenzpunktverschiebungform::setThirdAxisRotary(bool on)
{
    dritte_Achse_als_Drehachse->setChecked(on);
}

void TReferenzpunktverschiebungform::setAxisNames(const std::array<QString, 3>& names)
{
    // The rows of X, Y and Z in the three groups (the decimals labels of Y and Z are
    // named as the form was first drawn).
    static const char* const rowLabels[3][3] = {{"x_ref", "x_Nachkommastelle", "Label5"},
                                                {"y_ref", "z_Nachkommastelle", "Label3"},
                                                {"z_ref", "Label8", "Label4"}};
    // names[1], for example, goes to "y_ref", "z_Nachkommastelle" and "Label3". The B row is not
    // in the table and keeps its letter, and a label that is not found is skipped.
    for (int a = 0; a < 3; ++a)
        for (const char* label : rowLabels[a])
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(label)))
                l->setText(names[a]);
}

void TReferenzpunktverschiebungform::showForm()
{
    showInFront(this);
}

void TReferenzpunktverschiebungform::FormDeactivate()
{
    raiseTopWindows(stacking_);
}

void TReferenzpunktverschiebungform::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange comes for gaining and for losing activation; only the loss counts. A window
    // that is already hidden, as after saving or cancelling, raises nothing.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}

bool TReferenzpunktverschiebungform::eventFilter(QObject* watched, QEvent* event)
{
    if (isFocusExit(event)) {
        // The watched object is compared with all twelve edits to find its kind and axis; at most
        // one of them matches, so a single check runs.
        for (AxisId a : kAllAxes) {
            if (watched == field(SettingField::ReferenceShift, a))
                checkReferenceShift(a);
            else if (watched == field(SettingField::PeriodLength, a))
                checkPeriodLength(a);
            else if (watched == field(SettingField::Decimals, a))
                checkDecimals(a);
        }
    }
    // The event is not swallowed: the edit still handles its own loss of focus after the check.
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
