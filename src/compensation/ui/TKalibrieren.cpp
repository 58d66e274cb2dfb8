/*
 * Works out an axis's linear factor from two scale positions and the typed lengths, shows it, and
 * puts it in force when the operator takes it over. A change of axis, face, probing side or number
 * field ends in showOutcome(), which asks outcome() afresh. No result is stored: axis_, first_,
 * second_ and the entries are all a calibration is made from. Taking over hands the factor to the
 * host first and then writes the settings file. showOutcome() also rewrites the note line, so a
 * message of another method has to be set after calling it.
 */
#include "compensation/ui/TKalibrieren.h"

#include "compensation/CompensationSettings.h"
#include "compensation/ErrorTableFile.h"
#include "core/NumberExpression.h"
#include "core/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/OperatorScale.h"
#include "settings/FieldChecks.h"
#include "ui/Tastenfeld.h"
#include "ui/WidgetLook.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <cmath>

namespace sorvana {

namespace {

// Three columns in design pixels: captions from 24 to 364, controls from 380 to 620, values taken
// from 630 to 748, inside the design width of 760.
constexpr int kTextLeft = 24;
constexpr int kTextWidth = 340;
constexpr int kControlLeft = 380;
constexpr int kControlWidth = 240;
constexpr int kValueLeft = 630;
constexpr int kValueWidth = 118;
constexpr int kRowHeight = 34;

// Stands in a value label as long as there is nothing to show.
const QString kNone = QStringLiteral("–");

}  // namespace

// The order matters: build() creates the controls, the scaling works on the finished design, and
// the centring uses the size the scaling leaves. The axis is chosen last, because axisClick()
// writes to controls that build() made.
TKalibrieren::TKalibrieren(ReadoutCore& core, CalibrationHost& host, Dialogs& dialogs, WindowStacking& stacking,
                           const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), host_(host), dialogs_(dialogs), stacking_(stacking),
      settingsFile_(settingsFilePath(programFolder))
{
    setObjectName(QStringLiteral("Kalibrieren"));
    setWindowTitle(QStringLiteral("Kalibrieren"));
    setProperty("helpKeyword", QStringLiteral("Kalibrieren"));
    setFont(controlFont(11));
    build();
    scaleDesign(this, QSize(kDesignWidth, kDesignHeight), operatorScale(this));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->geometry().center());
        move(placed.topLeft());
    }
    axisClick(AxisId::X);
}

void TKalibrieren::build()
{
    resize(kDesignWidth, kDesignHeight);
    // The name becomes the object name and is read as Latin-1, so it has to stay plain ASCII.
    auto text = [this](const char* name, const QString& caption, int top, int left = kTextLeft, int width = kTextWidth) {
        QLabel* l = makeLabel(this, QString::fromLatin1(name), caption, controlFont(11), Qt::black);
        l->setGeometry(left, top, width, kRowHeight);
        return l;
    };
    // The left edge decides the width: at 630 the label gets 118, at any other place the 240 of
    // the control column.
    auto value = [&](const char* name, int top, int left) {
        QLabel* l = text(name, kNone, top, left, left == kValueLeft ? kValueWidth : kControlWidth);
        l->setFont(controlFont(11));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    // The event filter is what brings a field's loss of focus to entryExit(); a field without it
    // would not be worked out on leaving.
    auto entry = [this](const char* name, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(kControlLeft, top, kControlWidth, kRowHeight);
        markNumberEntry(e);
        e->installEventFilter(this);
        return e;
    };

    QLabel* title = text("Titel", QStringLiteral("Kalibrieren mit einem Endmaß"), 16, kTextLeft, 712);
    title->setFont(controlFont(14));

    text("AchseText", QStringLiteral("Achse"), 64);
    auto* axes = new QButtonGroup(this);
    for (AxisId a : kLinearAxes) {
        auto* item = new QRadioButton(axisLetter(a), this);
        item->setObjectName(QStringLiteral("Achse") + axisLetter(a));
        // Channels 0, 1 and 2 give left edges of 380, 460 and 540; with a width of 70 there are 10
        // pixels between the buttons.
        item->setGeometry(kControlLeft + channelOf(a) * 80, 64, 70, kRowHeight);
        axes->addButton(item);
        // clicked comes from the operator and not from setChecked(), so the setChecked() in
        // axisClick() does not call it again. It also comes for the axis already chosen, which
        // drops the faces taken.
        connect(item, &QRadioButton::clicked, this, [this, a] { axisClick(a); });
        AchseItems[channelOf(a)] = item;
    }
    BisherigerFaktor = text("BisherigerFaktor", QString(), 104, kControlLeft, kControlWidth + kValueWidth + 10);

    text("Schritt1", QStringLiteral("1. Erste Fläche antasten"), 148);
    ErsteFlaeche = makeButton(this, QStringLiteral("ErsteFlaeche"), QStringLiteral("Erste Fläche übernehmen"));
    ErsteFlaeche->setGeometry(kControlLeft, 148, kControlWidth, kRowHeight + 2);
    connect(ErsteFlaeche, &QPushButton::clicked, this, &TKalibrieren::ErsteFlaecheClick);
    ErsteFlaecheWert = value("ErsteFlaecheWert", 148, kValueLeft);

    text("Schritt2", QStringLiteral("2. Zweite Fläche antasten"), 194);
    ZweiteFlaeche = makeButton(this, QStringLiteral("ZweiteFlaeche"), QStringLiteral("Zweite Fläche übernehmen"));
    ZweiteFlaeche->setGeometry(kControlLeft, 194, kControlWidth, kRowHeight + 2);
    connect(ZweiteFlaeche, &QPushButton::clicked, this, &TKalibrieren::ZweiteFlaecheClick);
    ZweiteFlaecheWert = value("ZweiteFlaecheWert", 194, kValueLeft);

    text("NennmassText", QStringLiteral("3. Nennmaß des Endmaßes (mm)"), 244);
    Nennmass = entry("Nennmass", 244);
    text("DurchmesserText", QStringLiteral("Durchmesser des Tasters (mm)"), 288);
    Tasterdurchmesser = entry("Tasterdurchmesser", 288);
    // An empty diameter would be refused by outcome() as no number, so the field starts with a
    // value.
    Tasterdurchmesser->setText(QStringLiteral("0"));

    text("AntastungText", QStringLiteral("Angetastet"), 332);
    auto* probing = new QButtonGroup(this);
    Aussen = new QRadioButton(QStringLiteral("außen (über das Endmaß)"), this);
    Aussen->setObjectName(QStringLiteral("Aussen"));
    Aussen->setGeometry(kControlLeft, 332, 360, kRowHeight);
    Innen = new QRadioButton(QStringLiteral("innen (zwischen zwei Flächen)"), this);
    Innen->setObjectName(QStringLiteral("Innen"));
    Innen->setGeometry(kControlLeft, 368, 360, kRowHeight);
    probing->addButton(Aussen);
    probing->addButton(Innen);
    Aussen->setChecked(true);
    // Connected after the first setChecked(): showOutcome() writes to result labels that are
    // created further down and are still null here. One connection serves both buttons, because
    // choosing Innen unchecks Aussen.
    connect(Aussen, &QRadioButton::toggled, this, &TKalibrieren::showOutcome);

    text("GemessenText", QStringLiteral("Gemessene Länge (ohne Kompensation)"), 408);
    GemesseneLaenge = value("GemesseneLaenge", 408, kControlLeft);
    text("FaktorText", QStringLiteral("Neuer Faktor"), 442);
    NeuerFaktor = value("NeuerFaktor", 442, kControlLeft);
    text("ZeigtText", QStringLiteral("Das Endmaß zeigt damit"), 476);
    EndmassZeigt = value("EndmassZeigt", 476, kControlLeft);

    // Up to four lines below the results, above the buttons.
    Hinweis = text("Hinweis", QString(), 514, kTextLeft, 712);
    // text() made the label one row high; 80 pixels from 514 end at 594, just above the buttons at
    // 600.
    Hinweis->resize(712, 80);
    Hinweis->setWordWrap(true);
    setTextColour(Hinweis, Qt::darkRed);

    Uebernehmen = makeButton(this, QStringLiteral("Uebernehmen"), QStringLiteral("Übernehmen"));
    Uebernehmen->setGeometry(kControlLeft, 600, 150, 34);
    connect(Uebernehmen, &QPushButton::clicked, this, &TKalibrieren::UebernehmenClick);
    Schliessen = makeButton(this, QStringLiteral("Schliessen"), QStringLiteral("Schließen"));
    Schliessen->setGeometry(kControlLeft + 170, 600, 150, 34);
    connect(Schliessen, &QPushButton::clicked, this, &TKalibrieren::SchliessenClick);
}

// axis_ is set first, since showOutcome() and nameOf() go by it. The nominal length and the probe
// diameter stay as typed.
void TKalibrieren::axisClick(AxisId axis)
{
    axis_ = axis;
    AchseItems[channelOf(axis)]->setChecked(true);
    forgetFaces();
    showOutcome();
}

// Leaves the result labels as they were, so the caller has to run showOutcome() afterwards.
void TKalibrieren::forgetFaces()
{
    // Positions belong to the axis they were taken on.
    first_.reset();
    second_.reset();
    ErsteFlaecheWert->setText(kNone);
    ZweiteFlaecheWert->setText(kNone);
}

void TKalibrieren::ErsteFlaecheClick()
{
    takeFace(first_, ErsteFlaecheWert);
}

void TKalibrieren::ZweiteFlaecheClick()
{
    takeFace(second_, ZweiteFlaecheWert);
}

// The faces can be taken in either order and taken again; a new position replaces the old one. On
// a refusal the face held before stays, and the window already shows the reason when the dialog
// comes.
void TKalibrieren::takeFace(std::optional<double>& face, QLabel* shown)
{
    if (const auto why = calibrationAxisRefusal(axis_, core_.thirdAxisRotary, nameOf(axis_))) {
        showOutcome();
        dialogs_.error(*why);
        return;
    }
    face = core_.axis(axis_).scalePosition;
    shown->setText(calibrationLengthText(*face));
    showOutcome();
}

// Changes nothing and reports the first thing that stands in the way, in the order axis, faces,
// nominal length, diameter. Both faces are known to be there when they are dereferenced for
// calibrate(), which may still refuse the values.
CalibrationOutcome TKalibrieren::outcome() const
{
    if (const auto why = calibrationAxisRefusal(axis_, core_.thirdAxisRotary, nameOf(axis_)))
        return {std::nullopt, *why};
    if (!first_ || !second_)
        return {std::nullopt, QStringLiteral("Beide Flächen antasten und übernehmen.")};
    const auto nominal = parseNumberExpression(Nennmass->text());
    if (!nominal)
        return {std::nullopt, Nennmass->text().trimmed().isEmpty() ? QStringLiteral("Das Nennmaß des Endmaßes eingeben.")
                                                                   : kFieldNoNumber};
    const auto diameter = parseNumberExpression(Tasterdurchmesser->text());
    if (!diameter)
        return {std::nullopt, kFieldNoNumber};
    return calibrate({*first_, *second_, *nominal, *diameter, Aussen->isChecked() ? Probing::Outside : Probing::Inside});
}

// Reads the entries as they stand, but typing alone does not call it: the results follow when the
// field is left.
void TKalibrieren::showOutcome()
{
    const AxisCompensation& c = core_.compensationOf(axis_);
    BisherigerFaktor->setText(QStringLiteral("Bisheriger Faktor: ") + linearFactorShown(c.linearFactor));
    const CalibrationOutcome o = outcome();
    if (o.calibration) {
        GemesseneLaenge->setText(calibrationLengthText(o.calibration->measured));
        NeuerFaktor->setText(linearFactorShown(o.calibration->factor));
        EndmassZeigt->setText(calibrationLengthText(o.calibration->gaugeReads));
    } else {
        // With both faces taken, their plain distance is shown even without a calibration, the
        // probe diameter not counted in. Faces at 62,51 and 12,5 give 50,01, whichever was touched
        // first.
        GemesseneLaenge->setText(first_ && second_ ? calibrationLengthText(std::fabs(*second_ - *first_)) : kNone);
        NeuerFaktor->setText(kNone);
        EndmassZeigt->setText(kNone);
    }
    QString note = o.refusal;
    // The table acts on top of the factor; the calibration sets the factor alone.
    if (!c.table.empty())
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("%1 hat außerdem die Tabelle %2; sie wirkt zusätzlich zum Faktor.")
                    .arg(nameOf(axis_), c.tableFile);
    Hinweis->setText(note);
}

// The text is replaced by its result before it is checked, so the check sees what the field now
// shows. An empty field brings no dialog here; outcome() names it in the note.
void TKalibrieren::entryExit(QLineEdit* entry)
{
    // Arithmetic shows as its result; a text that gives no number is said at once.
    if (const auto result = arithmeticResult(entry->text()))
        entry->setText(result->text);
    if (!entry->text().trimmed().isEmpty() && !parseNumberExpression(entry->text())) {
        dialogs_.error(kFieldNoNumber);
        entry->setFocus();
    }
    showOutcome();
}

void TKalibrieren::UebernehmenClick()
{
    // Does what entryExit() does for arithmetic, in case a field has not been left yet. A text
    // that gives no number is reported through the outcome below.
    for (QLineEdit* e : {Nennmass, Tasterdurchmesser})
        if (const auto result = arithmeticResult(e->text()))
            e->setText(result->text);
    // Kept as a copy, so the factor taken over is the one worked out before anything changes in
    // the core.
    const CalibrationOutcome o = outcome();
    showOutcome();
    if (!o.calibration) {
        dialogs_.error(o.refusal);
        return;
    }
    const double factor = o.calibration->factor;
    // The datum in force stays where it is on the machine.
    host_.takeOverFactor(axis_, factor);
    // The factor is already in force at this point. A failed write does not take it back; the note
    // then says that it holds but is not saved.
    const std::optional<QString> failure = writeLinearFactor(settingsFile_, axis_, factor);
    // Shows the factor now in force, and has to come before the messages below, which it would
    // otherwise overwrite.
    showOutcome();
    if (failure) {
        Hinweis->setText(QStringLiteral("%1: Faktor %2 gilt, ist aber nicht gespeichert.").arg(nameOf(axis_), linearFactorShown(factor)));
        dialogs_.error(*failure);
        return;
    }
    Hinweis->setText(QStringLiteral("%1: Faktor %2 übernommen und gespeichert.").arg(nameOf(axis_), linearFactorShown(factor)));
}

// An empty name is allowed: nameOf() then gives the axis letter. The names are stored before the
// buttons are labelled, because nameOf() reads them.
void TKalibrieren::setAxisNames(const std::array<QString, 3>& names)
{
    names_ = names;
    for (AxisId a : kLinearAxes)
        AchseItems[channelOf(a)]->setText(nameOf(a));
    showOutcome();
}

// The faces and entries stay, so the calibration worked out from them is still on show next to the
// restored factor. The message is set last, as showOutcome() rewrites the note.
void TKalibrieren::factorRestored(const QString& said)
{
    showOutcome();
    Hinweis->setText(said);
}

QString TKalibrieren::nameOf(AxisId axis) const
{
    const QString& name = names_[channelOf(axis)];
    return name.isEmpty() ? axisLetter(axis) : name;
}

// Hiding keeps the axis, faces and entries for the next time the window is shown.
void TKalibrieren::SchliessenClick()
{
    hide();
}

// The factor, the table or the kind of the third axis may have changed while the window was
// hidden. A message left in the note is replaced as well.
void TKalibrieren::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showOutcome();
}

void TKalibrieren::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The visibility check leaves out the loss of activation that comes with hiding the window
    // itself.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        raiseTopWindows(stacking_);
}

// The event is watched and not consumed: the base class lets it through, so the field still
// handles its own loss of focus after entryExit() has run. The cast holds because the two watched
// objects compared here are line edits.
bool TKalibrieren::eventFilter(QObject* watched, QEvent* event)
{
    if (isFocusExit(event) && (watched == Nennmass || watched == Tasterdurchmesser))
        entryExit(static_cast<QLineEdit*>(watched));
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
