/*
 * Leads the operator round a bolt-hole circle: it checks the division, diameter, angle offset and
 * tolerance, then steps from hole to hole. The targets and the current hole live in guide_; the
 * window copies them to its labels and keeps the layout and the picture. A run goes from
 * confirming the centre through Start and Weiter to Ende, which logs an unfinished last hole and
 * resets the window. Alongside, focus changes send a left input to its check and switch the guide
 * on or off. Both paths depend on dialogDepth_, which has to be above 0 while one of the window's
 * own messages is open.
 */
#include "boltcircle/ui/TTeilkreis.h"
#include "ui/Tastenfeld.h"

#include "boltcircle/BoltCircleHost.h"
#include "core/NumberExpression.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/OperatorScale.h"
#include "ui/UpDown.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace sorvana {

namespace {

// Design pixels. build() places the controls in these coordinates and scaleToScreen() fits the
// result to the operator's scale, so new controls belong in the same grid: the right column starts
// at 234, is 110 wide and ends at 344, 10 short of this width.
constexpr int kClientWidth = 354;
constexpr int kClientHeight = 530;  // with the row of "Restweg" under the picture
constexpr int kPictureSize = 209;

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, QRect where)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(where);
    return e;
}

// A buddy turns the letter after "&" into a shortcut to that input, so Alt+U goes to Locher. A
// caption without a buddy should have no "&", because the label would show it as a plain
// character.
QLabel* makeCaption(QWidget* parent, const char* name, const QString& text, QRect where, QWidget* buddy = nullptr)
{
    auto* l = makeLabel(parent, QString::fromLatin1(name), text, controlFont(10), Qt::black);
    l->setGeometry(where);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

}  // namespace

TTeilkreis::TTeilkreis(Dialogs& dialogs, WindowStacking& stacking, BoltCircleHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), stacking_(stacking), host_(host)
{
    build();
}


void TTeilkreis::build()
{
    setObjectName(QStringLiteral("Teilkreis"));
    setWindowTitle(QStringLiteral("Teilkreis"));
    // With CustomizeWindowHint the frame gets just the parts listed, so there is no minimise or
    // maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setProperty("helpKeyword", QStringLiteral("Teilkreis"));
    setFont(controlFont(10));
    resize(kClientWidth, kClientHeight);

    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("&Kreismittelpunkt bitte Anfahren"));
    Button1->setGeometry(10, 10, 334, 32);

    // Inputs, and in their places the labels that show the values during a run.
    const int captionX = 10, editX = 200, editW = 90, rowH = 24;
    Locher = makeEdit(this, "Locher", QStringLiteral("12"), {editX, 52, editW, rowH});
    Durchmesser = makeEdit(this, "Durchmesser", QStringLiteral("100"), {editX, 82, editW, rowH});
    Winkel = makeEdit(this, "Winkel", QString(), {editX, 112, editW, rowH});
    Winkelver = makeEdit(this, "Winkelver", QStringLiteral("0"), {editX, 142, editW, rowH});
    Tolaranz = makeEdit(this, "Tolaranz", kDefaultTolerance, {editX, 172, editW, rowH});
    Werkzeug_Nr1 = makeEdit(this, "Werkzeug_Nr1", QString(), {editX, 202, 50, rowH});
    UpDown1 = new UpDown(0, 10, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Starts at x = 200 + 50 = 250, exactly where the 50 wide input ends, so the two look like one
    // control.
    UpDown1->setGeometry(editX + 50, 202, 17, rowH);
    UpDown1->setBuddy(Werkzeug_Nr1);
    for (QLineEdit* e : {Locher, Durchmesser, Winkelver, Tolaranz, Werkzeug_Nr1})
        markNumberEntry(e);
    // Start10Click fills this field from the division; it is never typed into, so it is disabled
    // and takes no focus.
    Winkel->setEnabled(false);
    Winkel->setFocusPolicy(Qt::NoFocus);
    const QString mustBePositive = QStringLiteral("Wert muß größer 0 sein !!!");
    Locher->setToolTip(mustBePositive);
    Durchmesser->setToolTip(mustBePositive);

    makeCaption(this, "Label1", QStringLiteral("Teil&ung"), {captionX, 52, 185, rowH}, Locher);
    makeCaption(this, "Label2", QStringLiteral("Teil&kreis in mm"), {captionX, 82, 185, rowH}, Durchmesser);
    makeCaption(this, "Label3", QStringLiteral("Winkel in Grad"), {captionX, 112, 185, rowH});
    makeCaption(this, "Label4", QStringLiteral("Winkel&verschiebung"), {captionX, 142, 185, rowH}, Winkelver);
    makeCaption(this, "Label5", QStringLiteral("Toleranz \"Anzeige &Grün\""), {captionX, 172, 185, rowH}, Tolaranz);
    makeCaption(this, "Label10", QStringLiteral("&T"), {captionX, 202, 185, rowH}, Werkzeug_Nr1);

    // Copies the geometry of the input it stands in for, so one can replace the other without
    // moving anything. Hidden at first, because the window opens with its inputs showing.
    auto valueLabel = [this](const char* name, QLineEdit* inPlaceOf) {
        QLabel* l = makeCaption(this, name, QString(), inPlaceOf->geometry());
        l->hide();
        return l;
    };
    Label6 = valueLabel("Label6", Locher);
    Label9 = valueLabel("Label9", Durchmesser);
    Label8 = valueLabel("Label8", Winkel);
    Label7 = valueLabel("Label7", Winkelver);
    Label11 = valueLabel("Label11", Tolaranz);

    // Targets of the current hole.
    const QFont targetFont = digitFont(16);
    makeLabel(this, QStringLiteral("Label_X"), QStringLiteral("X"), targetFont, Qt::black)->setGeometry(10, 236, 24, 30);
    X_Anzeige = makeLabel(this, QStringLiteral("X_Anzeige"), QStringLiteral("-888,888"), targetFont, Qt::black);
    X_Anzeige->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    X_Anzeige->setGeometry(34, 236, 130, 30);
    makeLabel(this, QStringLiteral("Label_Y"), QStringLiteral("Y"), targetFont, Qt::black)->setGeometry(180, 236, 24, 30);
    Y_Anzeige = makeLabel(this, QStringLiteral("Y_Anzeige"), QStringLiteral("-888,888"), targetFont, Qt::black);
    Y_Anzeige->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Y_Anzeige->setGeometry(204, 236, 130, 30);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 280, kPictureSize, kPictureSize);
    bear_Loch = makeLabel(this, QStringLiteral("bear_Loch"), QStringLiteral("1"), targetFont, Qt::black);
    bear_Loch->setAlignment(Qt::AlignCenter);
    bear_Loch->setGeometry(230, 280, 114, 30);

    Start10 = makeButton(this, QStringLiteral("Start10"), QStringLiteral("&Start"));
    Start10->setGeometry(234, 320, 110, 32);
    // Not offered at the opening: Button1Click shows it once the operator has confirmed the
    // centre.
    Start10->hide();
    Weiter = makeButton(this, QStringLiteral("Weiter"), QStringLiteral("&Weiter"));
    Weiter->setGeometry(234, 360, 110, 32);
    Weiter->hide();
    Einstellungen = makeButton(this, QStringLiteral("Einstellungen"), QStringLiteral("&Ändern"));
    Einstellungen->setGeometry(234, 400, 110, 32);
    Ende = makeButton(this, QStringLiteral("Ende"), QStringLiteral("&Ende"));
    Ende->setGeometry(234, 440, 110, 32);
    // The digits may show inches; the circle's lengths stay millimetres, and it says so.
    Einheit = makeLabel(this, QStringLiteral("Einheit"), QStringLiteral("Maße in mm"), controlFont(10), Qt::red);
    Einheit->setAlignment(Qt::AlignCenter);
    Einheit->setGeometry(234, 474, 110, 24);
    Einheit->hide();
    Restweg = new QCheckBox(QStringLiteral("Restweg"), this);
    Restweg->setObjectName(QStringLiteral("Restweg"));
    Restweg->setFont(controlFont(10));
    Restweg->setToolTip(QStringLiteral("X und Y zeigen den Weg, der bis zum Loch noch zu fahren ist"));
    Restweg->setGeometry(10, 498, 334, 26);
    // The setting belongs to the host, since other windows share it. The box passes a click on,
    // and FormActivate reads the host's value back.
    connect(Restweg, &QCheckBox::toggled, this, [this](bool on) { host_.setDistanceToGo(on); });

    connect(Button1, &QPushButton::clicked, this, &TTeilkreis::Button1Click);
    connect(Start10, &QPushButton::clicked, this, &TTeilkreis::Start10Click);
    connect(Weiter, &QPushButton::clicked, this, &TTeilkreis::WeiterClick);
    connect(Einstellungen, &QPushButton::clicked, this, &TTeilkreis::EinstellungenClick);
    connect(Ende, &QPushButton::clicked, this, &TTeilkreis::EndeClick);
    connect(Werkzeug_Nr1, &QLineEdit::textChanged, this, &TTeilkreis::Werkzeug_Nr1Change);
    // Fires for each keystroke and also for setText from the code, so a default or a calculated
    // result put into the field reaches the guide by the same route.
    connect(Tolaranz, &QLineEdit::textChanged, this, [this](const QString& t) { guide_.setToleranceText(t); });
    connect(&guide_, &HoleGuide::toleranceRejected, this, &TTeilkreis::toleranceRejected);
    // The window that has the focus decides whether the circle is active, also when one
    // of this window's own message boxes closes and the focus goes elsewhere.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TTeilkreis::followActivation);

    // Key preview: Enter moves on like Tab; the inputs are checked when the focus leaves.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Has to come last: it scales the finished design and takes the picture's size from Image1, so
    // the children must already exist.
    FormCreate();
}

void TTeilkreis::FormCreate()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Scaled before the picture is made, because the picture's size and geometry below are read
    // from Image1 as it stands after scaling.
    scaleToScreen();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        pictureGeometry_.screenWidth = screen->geometry().width();
    pictureGeometry_.width = Image1->width();
    picture_ = QImage(Image1->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    fillPictureRed();
    placeTopRight(this);
}

void TTeilkreis::scaleToScreen()
{
    scaleDesign(this, QSize(kClientWidth, kClientHeight), operatorScale(this));
}

void TTeilkreis::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window frame is known once the window is on the screen: placed again the
    // first time, so that the frame's right edge keeps its 10 pixels.
    if (!placedWithFrame_) {
        placedWithFrame_ = true;
        placeTopRight(this);
    }
    // Counterpart of setOpen(false) in EndeClick; the guide counts as open from showing until
    // Ende, whether the window is active or not.
    guide_.setOpen(true);
    // Shown again while the program still counts it as the active window: no activation
    // follows, so the window looks for itself.
    followActivation();
}

// ---- activation ---------------------------------------------------------------------

void TTeilkreis::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        followActivation();
}

// Compares the window that has the focus with the guide's state and acts only when they differ, so
// it may be called any number of times: from a focus change, from showEvent or after a message
// box. A hidden window counts as left as soon as another window of the program has the focus.
void TTeilkreis::followActivation()
{
    // While a message box is open the circle keeps its state: the window the focus goes
    // to once the box is answered decides. A focus that leaves the program (to another
    // program) is no leaving of the window either.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (dialogDepth_ > 0 || QApplication::activeModalWidget() != nullptr || focus == nullptr)
        return;
    // The keypad of one of its inputs belongs to the window.
    if (isVisible() && (focus == windowHandle() || focus->transientParent() == windowHandle())) {
        if (!guide_.active())
            FormActivate();
    } else if (guide_.active()) {
        FormDeactivate();
    }
}

// Called by followActivation when the guide is not active yet. The guide is switched on first,
// then the unit note, the distance-to-go box and the radius compensation are brought in line with
// the host, which may have changed while another window was in use.
void TTeilkreis::FormActivate()
{
    guide_.setActive(true);
    Einheit->setVisible(host_.lengthsInInches());
    setDistanceToGo(host_.distanceToGo());
    if (host_.switchRadiusCompensationOff())
        guide_.setRadiusCompensationChanged(true);
    // A run in progress keeps its target; otherwise the targets read 0.
    if (!guide_.running() && !guide_.ended())
        guide_.showTargets(QStringLiteral("0"), QStringLiteral("0"));
    showTargets();
}

void TTeilkreis::FormDeactivate()
{
    if (guide_.radiusCompensationChanged()) {
        // The guide is still active at this point. Without the count, the focus changes caused by
        // the message would bring followActivation back here and open a second one.
        ++dialogDepth_;
        dialogs_.error(QStringLiteral("Radiuskorrektur wurde geändert !!!"));
        --dialogDepth_;
        // Cleared once shown, so the message appears once for each time the compensation was
        // switched off.
        guide_.setRadiusCompensationChanged(false);
    }
    guide_.setActive(false);
    host_.showReadingsRed();
    raiseTopWindows(stacking_);
}

// ---- centre -------------------------------------------------------------------------

void TTeilkreis::Button1Click()
{
    // The readout rests while the question is open; both answers run on to resumeReadout at the
    // end, so an early return must not be added in between.
    host_.pauseReadout();
    ++dialogDepth_;
    const bool yes = dialogs_.confirm(QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?"));
    --dialogDepth_;
    // Focus changes were ignored while the question was open, so the activation is brought up to
    // date now, before the centre is set.
    followActivation();
    if (yes) {
        host_.confirmCircleCentre();
        Start10->show();
        Button1->setText(QStringLiteral("Kreismittelpunkt angefahren"));
        guide_.showTargets(QStringLiteral("0"), QStringLiteral("0"));
        showTargets();
        // The focus is moved on before the button is disabled, so that the keyboard stays on a
        // control that can be used.
        if (Button1->hasFocus())
            focusNextChild();
        Button1->setEnabled(false);
    } else {
        Button1->setText(QStringLiteral("Kreismittelpunkt bitte anfahren"));
    }
    host_.resumeReadout();
}

// ---- input checks -------------------------------------------------------------------

QLineEdit* TTeilkreis::editOf(CircleInput input) const
{
    switch (input) {
    case CircleInput::Locher: return Locher;
    case CircleInput::Durchmesser: return Durchmesser;
    case CircleInput::Winkelver: return Winkelver;
    case CircleInput::Tolaranz: return Tolaranz;
    case CircleInput::Werkzeug_Nr1: return Werkzeug_Nr1;
    }
    // Reached only by a value outside the cases above. Callers use the result without testing it,
    // so a real input is returned instead of null.
    return Locher;
}

// Puts a yes/no question under the title "Fehler". The count goes down before followActivation
// runs, which would otherwise return at once and leave the activation as it was before the
// question.
bool TTeilkreis::ask(const QString& text)
{
    ++dialogDepth_;
    const bool yes = dialogs_.question(QStringLiteral("Fehler"), text);
    --dialogDepth_;
    followActivation();
    return yes;
}

// Carries out a failed check in two stages: the text, layout and focus that apply in any case come
// before the question, the rest only after a yes. A null text means "leave the input alone",
// whereas an empty text that is not null clears it.
void TTeilkreis::apply(const InputCheck& check)
{
    QLineEdit* edit = editOf(check.input);
    if (!check.textBefore.isNull())
        edit->setText(check.textBefore);
    if (check.inputLayoutBefore)
        showInputLayout();
    else if (check.runLayoutHidden) {
        // Brings the inputs back as showInputLayout does but leaves Start10 as it is; whether that
        // button appears is decided by startOnYes after the answer.
        Weiter->hide();
        for (QLabel* l : {Label6, Label9, Label8, Label7, Label11})
            l->hide();
        for (QLineEdit* e : {Durchmesser, Winkel, Winkelver, Locher, Tolaranz})
            e->show();
    }
    if (check.inputLayoutBefore)
        edit->setFocus();
    if (!ask(check.message))
        return;
    if (!check.textOnYes.isNull())
        edit->setText(check.textOnYes);
    if (check.startOnYes)
        Start10->show();
    if (check.focusOnYes)
        edit->setFocus();
}

// Replaces a calculation typed into an input by its result. When arithmeticResult gives nothing
// the text stays as typed, and the check that follows judges it.
void TTeilkreis::showResult(QLineEdit* edit)
{
    if (const auto result = arithmeticResult(edit->text()))
        edit->setText(result->text);
}

// Serves both Locher and Winkelver, because the picture depends on the two together: a change in
// either needs a new check and new holes.
void TTeilkreis::LocherExit()
{
    showResult(Winkelver);
    // Cleared before the check, so a division that fails leaves a plain red picture and not the
    // holes of earlier values.
    fillPictureRed();
    int holes = 0;
    double offset = 0;
    const InputCheck check = checkDivision(Locher->text(), Winkelver->text(), &holes, &offset);
    if (!check.ok) {
        apply(check);
        return;
    }
    drawHoles(holes, offset);
}

void TTeilkreis::DurchmesserExit()
{
    showResult(Durchmesser);
    const InputCheck check = checkDiameter(Durchmesser->text());
    if (!check.ok)
        apply(check);
}

void TTeilkreis::TolaranzExit()
{
    showResult(Tolaranz);
    const InputCheck check = checkTolerance(Tolaranz->text());
    if (!check.ok)
        apply(check);
}

void TTeilkreis::toleranceRejected()
{
    // The readout found no number in the tolerance.
    Tolaranz->setText(kDefaultTolerance);
    if (ask(kTolaranzMessage))
        Tolaranz->setText(kDefaultTolerance);
    showInputLayout();
    Tolaranz->setFocus();
}

// ---- the run ------------------------------------------------------------------------

void TTeilkreis::showInputLayout()
{
    // The tool number is in neither list, here or in showRunLayout, so it stays visible and can be
    // changed during a run.
    Start10->show();
    Weiter->hide();
    for (QLabel* l : {Label6, Label9, Label8, Label7, Label11})
        l->hide();
    for (QLineEdit* e : {Durchmesser, Winkel, Winkelver, Locher, Tolaranz})
        e->show();
}

void TTeilkreis::showRunLayout()
{
    Start10->hide();
    Weiter->show();
    for (QLineEdit* e : {Durchmesser, Winkel, Winkelver, Locher, Tolaranz})
        e->hide();
    for (QLabel* l : {Label6, Label9, Label8, Label7, Label11})
        l->show();
}

// Shows what the guide holds at the moment of the call, so it belongs after start, next, end or a
// change of targets, not before.
void TTeilkreis::showTargets()
{
    X_Anzeige->setText(guide_.xTargetText());
    Y_Anzeige->setText(guide_.yTargetText());
    bear_Loch->setText(QString::number(guide_.currentHole()));
}

void TTeilkreis::Start10Click()
{
    // Calculations are resolved first, so that the checks, the labels of the run and the guide all
    // work from the same numbers.
    for (QLineEdit* e : {Durchmesser, Winkelver, Tolaranz})
        showResult(e);
    CircleInputs inputs;
    const InputCheck check =
        checkRunInputs(Locher->text(), Durchmesser->text(), Winkelver->text(), Tolaranz->text(), &inputs);
    if (!check.ok) {
        // Nothing is computed from inputs that failed their checks.
        fillPictureRed();
        apply(check);
        return;
    }
    fillPictureRed();
    showRunLayout();
    Label6->setText(Locher->text());
    Label11->setText(Tolaranz->text());
    Label7->setText(Winkelver->text() + QStringLiteral("°"));
    // Winkel is filled first and Label8 copies it, so the value is already there when the inputs
    // come back.
    Winkel->setText(holeSpacingText(inputs.holes));
    Label8->setText(Winkel->text());
    Label9->setText(Durchmesser->text());
    // Kept for the whole run: drawCurrentHole takes the division and offset from here at each
    // step, so this has to be set before the first hole is drawn below.
    inputs_ = inputs;
    guide_.start(circleRun(inputs));
    showTargets();
    // Black holes first, then the current one over its black spot; the other way round hole 1
    // would be covered.
    drawHoles(inputs.holes, inputs.offset);
    drawCurrentHole(1);
    Weiter->setFocus();
}

void TTeilkreis::WeiterClick()
{
    if (!guide_.running())
        return;
    // The hole just done goes into the hole log; while its readings may not be taken it
    // stays the current hole.
    if (!logCurrentHole())
        return;
    Start10->hide();
    // Has to follow the logging, since the record is made from the hole the guide stands on. With
    // hole 3 current, hole 3 is logged and only then does the guide move on.
    const bool ended = guide_.next();
    showTargets();
    if (ended) {
        Start10->show();
        // As with Button1, the focus goes on before the button disappears.
        if (Weiter->hasFocus())
            focusNextChild();
        Weiter->hide();
    }
    drawCurrentHole(guide_.currentHole());
}

// Makes the record from the guide's current hole and the present time. False means the host did
// not take it; WeiterClick then stays on the hole, while EndeClick goes on regardless.
bool TTeilkreis::logCurrentHole()
{
    // The circle's lengths are millimetres whatever the digits show.
    return host_.logHole(guide_.currentHoleRecord(QDateTime::currentDateTime(), false));
}

void TTeilkreis::setDistanceToGo(bool on)
{
    // A box that already has the value is left alone. A real change runs through toggled and so
    // also reaches the host.
    if (Restweg->isChecked() != on)
        Restweg->setChecked(on);
}

// Only the layout changes; the guide keeps its run. With Weiter hidden the run cannot be stepped,
// and the next successful Start replaces it.
void TTeilkreis::EinstellungenClick()
{
    showInputLayout();
    Locher->setFocus();
}

void TTeilkreis::EndeClick()
{
    host_.clearCircleCentre();
    // "Ende" on the last hole: it is done too (and ends the run also when its readings
    // may not be taken; the operator has been told that it was not logged).
    if (guide_.running() && guide_.currentHole() == guide_.holeCount())
        logCurrentHole();
    // The run is over: nothing of it stays, and the next opening starts as the first.
    guide_.end();
    guide_.setOpen(false);
    showFirstOpening();
    host_.showReadingsRed();
    hide();
    // Hiding may already have led to deactivation through a focus change. This catches the case
    // where it did not, and the test keeps FormDeactivate from running twice.
    if (guide_.active())
        FormDeactivate();
    host_.showMainWindow();
}

void TTeilkreis::closeEvent(QCloseEvent* event)
{
    // The title bar's close box ends the circle as "Ende" does.
    event->ignore();
    EndeClick();
}

void TTeilkreis::showFirstOpening()
{
    showInputLayout();
    // Must follow showInputLayout, which shows this button; at a first opening the centre has to
    // be confirmed before it appears.
    Start10->hide();
    Button1->setText(QStringLiteral("&Kreismittelpunkt bitte Anfahren"));
    Button1->setEnabled(true);
    fillPictureRed();
    // Reads the guide, so EndeClick ends the run before it calls this method.
    showTargets();
}

// ---- tool number --------------------------------------------------------------------

void TTeilkreis::setAxisNames(const QString& x, const QString& y)
{
    // Looked up by the object names given in build(); both places must be changed together, as the
    // result is used directly.
    findChild<QLabel*>(QStringLiteral("Label_X"))->setText(x);
    findChild<QLabel*>(QStringLiteral("Label_Y"))->setText(y);
}

// Takes a number from outside without sending it back. setText emits textChanged before it
// returns, so the flag is set exactly while Werkzeug_Nr1Change runs for this text.
void TTeilkreis::setToolNumber(const QString& text)
{
    if (Werkzeug_Nr1->text() == text)
        return;
    takingToolNumber_ = true;
    Werkzeug_Nr1->setText(text);
    takingToolNumber_ = false;
}

void TTeilkreis::Werkzeug_Nr1Change()
{
    if (takingToolNumber_)
        return;
    const ToolNumberCheck check = checkToolNumberChange(Werkzeug_Nr1->text());
    if (check.pass) {
        // Passed on with every accepted change of the text, not just when the input is left.
        host_.setToolNumberText(*check.pass);
        return;
    }
    // Setting the replacement raises textChanged again, so the new text goes through this same
    // method and reaches the host if it is accepted.
    if (ask(check.message) && !check.textOnYes.isNull())
        Werkzeug_Nr1->setText(check.textOnYes);
}

void TTeilkreis::Werkzeug_Nr1Exit()
{
    const ToolNumberCheck check = checkToolNumberExit(Werkzeug_Nr1->text());
    // An empty message means that there is nothing to object to.
    if (check.message.isEmpty())
        return;
    if (ask(check.message) && check.focusOnYes)
        Werkzeug_Nr1->setFocus();
}

void TTeilkreis::Werkzeug_Nr1DblClick()
{
    host_.showToolWindow();
}

// ---- picture ------------------------------------------------------------------------

void TTeilkreis::fillPictureRed()
{
    picture_.fill(Qt::red);
    Image1->setPixmap(QPixmap::fromImage(picture_));
}

// Draws on top of what the picture already holds, so callers clear it with fillPictureRed first.
void TTeilkreis::drawHoles(int holes, double offset)
{
    QPainter p(&picture_);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    for (const QRect& box : holeBoxes(holes, offset, pictureGeometry_))
        p.drawEllipse(box);
    // The painter is ended before the image is read for the label, so that the drawing is
    // complete.
    p.end();
    Image1->setPixmap(QPixmap::fromImage(picture_));
}

// Paints one hole blue with a red edge and clears nothing, so the holes already visited stay
// marked: after two clicks on Weiter, holes 1, 2 and 3 are blue.
void TTeilkreis::drawCurrentHole(int hole)
{
    const CircleInputs& in = inputs_;
    QPainter p(&picture_);
    p.setPen(Qt::red);
    p.setBrush(Qt::blue);
    p.drawEllipse(currentHoleBox(hole, in.holes, in.offset, pictureGeometry_));
    p.end();
    Image1->setPixmap(QPixmap::fromImage(picture_));
}

// ---- keys and focus -----------------------------------------------------------------

bool TTeilkreis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            // Swallowed, so Enter on a button moves the focus on and does not press it. Leaving an
            // input this way causes the FocusOut that starts its check.
            return true;
        }
    } else if (watched == Tolaranz && event->type() == QEvent::FocusIn) {
        guide_.setToleranceFocused(true);
    } else if (event->type() == QEvent::FocusOut) {
        // Reported for every loss of focus, even to a message box, so the guide never takes the
        // tolerance for still being edited.
        if (watched == Tolaranz)
            guide_.setToleranceFocused(false);
        // A message box takes the focus from the input as well. Without the dialogDepth_ test that
        // loss would start the check again while its own message is still open.
        if (isFocusExit(event) && dialogDepth_ == 0) {
            if (watched == Locher || watched == Winkelver)
                LocherExit();
            else if (watched == Durchmesser)
                DurchmesserExit();
            else if (watched == Tolaranz)
                TolaranzExit();
            else if (watched == Werkzeug_Nr1)
                Werkzeug_Nr1Exit();
        }
    } else if (watched == Werkzeug_Nr1 && event->type() == QEvent::MouseButtonDblClick) {
        Werkzeug_Nr1DblClick();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
