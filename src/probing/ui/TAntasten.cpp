/*
 * Clicks and keys change the ProbingSession, and showSession then redraws the window from it, so
 * the widgets hold no probing state of their own beyond the typed entries and the choice of
 * target. Touches, axis names, units and everything taken over pass through the host. Typed
 * lengths are in unit_, the unit last fetched by followHost, while the session and the remembered
 * setting keep the finder's diameter in millimetres. The first showEvent has to come before any
 * use, because followHost then loads the names, the unit and the diameter.
 */
#include "probing/ui/TAntasten.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/widgets/OperatorScale.h"
#include "probing/ProbingHost.h"
#include "probing/ProbingInputs.h"
#include "ui/Tastenfeld.h"
#include "ui/WidgetLook.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvana {

namespace {

// The order is that of ProbeFunction: build casts the index to the enum and also uses it for the
// place in the grid, so a new function needs the same position here, in the enum and in
// functions_.
constexpr std::array<const char*, 6> kFunctionNames{"KanteX",       "KanteY",     "MittellinieX",
                                                    "MittellinieY", "Kreismitte", "Schraeglage"};
constexpr int kButtonHeight = 34;
constexpr int kCaptureHeight = 64;
constexpr int kListRows = 4;

QString unitText(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? QStringLiteral("Zoll") : QStringLiteral("mm");
}

// The entry's number (arithmetic allowed) typed in `from`, now in `to`.
void convertEntry(QLineEdit* entry, LengthUnit from, LengthUnit to)
{
    // Text that does not parse stays as typed. An entry of 25.4 in mm becomes 1 when the unit
    // changes to Zoll.
    if (const auto typed = parseNumberExpression(entry->text()))
        entry->setText(formatGeneral(toShownUnit(toMillimetres(*typed, from), to)));
}

void showArithmeticResult(QLineEdit* entry)
{
    // Without a result the text is left alone, so the check that follows sees what was typed.
    if (const auto result = arithmeticResult(entry->text()))
        entry->setText(result->text);
}

void takeFocus(QLineEdit* entry)
{
    entry->setFocus();
    // With all of it selected, the next digit typed replaces the refused text.
    entry->selectAll();
}

}  // namespace

TAntasten::TAntasten(Dialogs& dialogs, ProbingHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), host_(host)
{
    setObjectName(QStringLiteral("Antasten"));
    setWindowTitle(QStringLiteral("Antasten"));
    setProperty("helpKeyword", QStringLiteral("Antasten"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFont(controlFont(10));
    // Set before showSession below first asks the session for its texts.
    session_.setFrame(host_.datumFrame());
    build();
    // Return and Enter are two keys, the main block's and the keypad's. A window shortcut goes
    // ahead of a focused button's own key handling, so Space takes a touch even when another
    // button was clicked last.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        // A key held down would otherwise take one touch after another.
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, &TAntasten::captureKey);
    }
    scaleDesign(this, QSize(kDesignWidth, 700), operatorScale(this));
    // Worked out after scaleDesign, with the font then in force: a line height of 20 pixels gives
    // 20 * 4 + 8 = 88.
    Punkte->setFixedHeight(Punkte->fontMetrics().height() * kListRows + 8);
    // Names, unit and diameter are not loaded yet; this pass sets the visible rows and the height,
    // so that there is a size to place. followHost repeats it with the real names.
    showSession();
    // Top right of the screen, as Lochbild: the digits on the left stay in sight.
    placeTopRight(this);
}

QLineEdit* TAntasten::numberEntry(const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    markNumberEntry(e);
    // Leaving the entry is noticed in eventFilter, which evaluates typed arithmetic there.
    e->installEventFilter(this);
    return e;
}

void TAntasten::build()
{
    const double factor = operatorScale(this);
    // Heights are minimums in design pixels times the operator's scale: 34 at a factor of 1.5
    // gives 51.
    const auto tall = [factor](QWidget* w, int height) { w->setMinimumHeight(qRound(height * factor)); };
    const auto button = [&](const char* name, const QString& text, void (TAntasten::*click)()) {
        QPushButton* b = makeButton(this, QString::fromLatin1(name), text);
        tall(b, kButtonHeight);
        // The side buttons pass no handler, because theirs needs an argument; they are connected
        // by lambdas further down.
        if (click != nullptr)
            connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    const auto label = [this](const char* name, const QString& text = QString()) {
        return makeLabel(this, QString::fromLatin1(name), text, controlFont(10), Qt::black);
    };
    const auto radio = [&](const char* name, int fontSize) {
        auto* r = new QRadioButton(this);
        r->setObjectName(QString::fromLatin1(name));
        r->setFont(controlFont(fontSize));
        tall(r, kButtonHeight);
        return r;
    };
    // The common holder does two things: hiding it hides the whole row, and radio buttons in it
    // exclude only each other, since Qt makes them exclusive among siblings. Left directly under
    // the window, Innen and EntlangX would switch each other off.
    const auto row = [this](std::initializer_list<QWidget*> widgets) {
        auto* holder = new QWidget(this);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets) {
            w->setParent(holder);
            line->addWidget(w);
        }
        return holder;
    };
    auto* column = new QVBoxLayout(this);

    // The function: six large items, the X functions above the Y ones.
    auto* functionGrid = new QGridLayout;
    // The group keeps the six functions exclusive among themselves and apart from the other radio
    // buttons.
    auto* functionGroup = new QButtonGroup(this);
    for (size_t i = 0; i < functions_.size(); ++i) {
        QRadioButton* r = radio(kFunctionNames[i], 12);
        functionGroup->addButton(r);
        // The remainder is the row and the quotient the column: index 3 lands in the second row,
        // second column.
        functionGrid->addWidget(r, int(i % 2), int(i / 2));
        const auto f = static_cast<ProbeFunction>(i);
        // Connected to clicked, not toggled: showSession checks these buttons itself, and that
        // must not run the click's work again.
        connect(r, &QRadioButton::clicked, this, [this, f] { functionClick(f); });
        functions_[i] = r;
    }
    column->addLayout(functionGrid);

    Innen = radio("Innen", 10);
    Innen->setText(QStringLiteral("innen (Nut, Bohrung)"));
    Aussen = radio("Aussen", 10);
    Aussen->setText(QStringLiteral("außen (Steg, Zapfen)"));
    contactRow_ = row({Innen, Aussen});
    connect(Innen, &QRadioButton::clicked, this, [this] { session_.setContact(Contact::Inside); showSession(); });
    connect(Aussen, &QRadioButton::clicked, this, [this] { session_.setContact(Contact::Outside); showSession(); });
    EntlangX = radio("EntlangX", 10);
    EntlangY = radio("EntlangY", 10);
    skewRow_ = row({EntlangX, EntlangY});
    connect(EntlangX, &QRadioButton::clicked, this, [this] { session_.setSkewEdge(SkewEdge::AlongX); showSession(); });
    connect(EntlangY, &QRadioButton::clicked, this, [this] { session_.setSkewEdge(SkewEdge::AlongY); showSession(); });
    column->addWidget(contactRow_);
    column->addWidget(skewRow_);

    auto* finder = new QGridLayout;
    Durchmesser = numberEntry("Durchmesser", QString());
    DurchmesserEinheit = label("DurchmesserEinheit");
    WerkzeugNr = numberEntry("WerkzeugNr", QStringLiteral("1"));
    AusWerkzeug = button("AusWerkzeug", QStringLiteral("aus Werkzeug"), &TAntasten::AusWerkzeugClick);
    finder->addWidget(label("Label_Durchmesser", QStringLiteral("Ø Kantentaster")), 0, 0);
    finder->addWidget(Durchmesser, 0, 1);
    finder->addWidget(DurchmesserEinheit, 0, 2);
    finder->addWidget(label("Label_WerkzeugNr", QStringLiteral("Werkzeug Nr.")), 1, 0);
    finder->addWidget(WerkzeugNr, 1, 1);
    finder->addWidget(AusWerkzeug, 1, 2);
    column->addLayout(finder);

    // The result first and large; nothing changes before "Übernehmen".
    Ergebnis = makeLabel(this, QStringLiteral("Ergebnis"), QString(), digitFont(14), Qt::black);
    Ergebnis->setWordWrap(true);
    tall(Ergebnis, 2 * kButtonHeight);
    column->addWidget(Ergebnis);

    Erfassen = button("Erfassen", QStringLiteral("Erfassen"), &TAntasten::ErfassenClick);
    Erfassen->setFont(controlFont(18));
    tall(Erfassen, kCaptureHeight);
    Erfassen->setToolTip(QStringLiteral("Leertaste oder Enter"));
    column->addWidget(Erfassen);

    Punkte = new QListWidget(this);
    Punkte->setObjectName(QStringLiteral("Punkte"));
    // A click in the list leaves the focus where it was.
    Punkte->setFocusPolicy(Qt::NoFocus);
    column->addWidget(Punkte);

    Seite = label("Seite");
    VonMinus = button("VonMinus", QString(), nullptr);
    VonPlus = button("VonPlus", QString(), nullptr);
    // The two are not exclusive by themselves. showSession sets both checks from the session after
    // each click.
    for (QPushButton* b : {VonMinus, VonPlus})
        b->setCheckable(true);
    connect(VonMinus, &QPushButton::clicked, this, [this] { sideClick(ApproachSide::FromMinus); });
    connect(VonPlus, &QPushButton::clicked, this, [this] { sideClick(ApproachSide::FromPlus); });
    sideRow_ = row({Seite, VonMinus, VonPlus});
    column->addWidget(sideRow_);

    LetzterPunktLoeschen = button("LetzterPunktLoeschen", QStringLiteral("Letzten Punkt löschen"),
                                  &TAntasten::LetzterPunktLoeschenClick);
    Neu = button("Neu", QStringLiteral("Neu"), &TAntasten::NeuClick);
    column->addWidget(row({LetzterPunktLoeschen, Neu}));

    Hinweis = label("Hinweis");
    Hinweis->setWordWrap(true);
    column->addWidget(Hinweis);

    takeOverBox_ = new QWidget(this);
    auto* takeOver = new QGridLayout(takeOverBox_);
    takeOver->setContentsMargins(0, 0, 0, 0);
    Label_WertX = label("Label_WertX");
    WertX = numberEntry("WertX", QStringLiteral("0"));
    WertXEinheit = label("WertXEinheit");
    Label_WertY = label("Label_WertY");
    WertY = numberEntry("WertY", QStringLiteral("0"));
    WertYEinheit = label("WertYEinheit");
    AchseSetzen = radio("AchseSetzen", 10);
    AchseSetzen->setText(QStringLiteral("Achse setzen"));
    AchseSetzen->setChecked(true);
    InNullpunkt = radio("InNullpunkt", 10);
    InNullpunkt->setText(QStringLiteral("in Nullpunkt"));
    NullpunktNr = numberEntry("NullpunktNr", QStringLiteral("1"));
    connect(InNullpunkt, &QRadioButton::toggled, NullpunktNr, &QWidget::setEnabled);
    // No toggled signal has come yet, so the starting state has to be set by hand to match
    // AchseSetzen being checked.
    NullpunktNr->setEnabled(false);
    Uebernehmen = button("Uebernehmen", QStringLiteral("Übernehmen"), &TAntasten::UebernehmenClick);
    const std::array<std::array<QWidget*, 3>, 3> cells{{{Label_WertX, WertX, WertXEinheit},
                                                        {Label_WertY, WertY, WertYEinheit},
                                                        {AchseSetzen, InNullpunkt, NullpunktNr}}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Under the box the rows vanish together for the skew, and the two target radio
            // buttons become a pair of their own.
            cells[r][c]->setParent(takeOverBox_);
            takeOver->addWidget(cells[r][c], r, c);
        }
    Uebernehmen->setParent(takeOverBox_);
    takeOver->addWidget(Uebernehmen, 3, 0, 1, 3);
    column->addWidget(takeOverBox_);

    WinkelFuerLochbild = button("WinkelFuerLochbild", QStringLiteral("Als Winkel für Lochbild"),
                                &TAntasten::WinkelFuerLochbildClick);
    column->addWidget(WinkelFuerLochbild);
    Ende = button("Ende", QStringLiteral("Ende"), &TAntasten::EndeClick);
    column->addWidget(Ende);
}

// ---- the host's names, units and the finder's diameter ----------------------------------

void TAntasten::followHost()
{
    // Runs when the window is shown or activated and when followDatum sees a change. Names and
    // unit have to be up to date before showSession at the end, which builds its texts from names_
    // and unit_.
    names_ = host_.axisNames();
    for (size_t i = 0; i < functions_.size(); ++i)
        functions_[i]->setText(functionLabel(static_cast<ProbeFunction>(i), names_));
    EntlangX->setText(QStringLiteral("Kante entlang ") + names_.x);
    EntlangY->setText(QStringLiteral("Kante entlang ") + names_.y);
    Label_WertX->setText(names_.x + QStringLiteral(" soll zeigen"));
    Label_WertY->setText(names_.y + QStringLiteral(" soll zeigen"));
    const LengthUnit unit = host_.lengthUnit();
    for (QLabel* l : {DurchmesserEinheit, WertXEinheit, WertYEinheit})
        l->setText(unitText(unit));
    // The first run has nothing to convert: it adopts the unit and loads the diameter. Later runs
    // leave the diameter entry to the operator and only convert it.
    if (!loaded_) {
        loaded_ = true;
        unit_ = unit;
        loadDiameter();
    } else if (unit != unit_) {
        // Converted before unit_ is overwritten, as the old unit is still needed. Points and
        // result need no conversion, because lengths() formats them anew from millimetres.
        for (QLineEdit* e : {Durchmesser, WertX, WertY})
            convertEntry(e, unit_, unit);
        unit_ = unit;
    }
    showSession();
}

// Needs unit_ to be set already, since the diameter is shown in it.
void TAntasten::loadDiameter()
{
    // Kept in mm; a kept text that is no valid diameter stays in the entry to be mended.
    remembered_ = host_.finderDiameterSetting();
    const Outcome<double> kept = checkFinderDiameter(remembered_, LengthUnit::Millimetre);
    if (kept.value)
        session_.setFinderDiameter(*kept.value);
    // An empty setting is no mistake: the diameter the session starts with is shown, without a
    // message.
    if (kept.value || remembered_.trimmed().isEmpty()) {
        Durchmesser->setText(formatGeneral(toShownUnit(session_.finderDiameter(), unit_)));
        return;
    }
    Durchmesser->setText(remembered_);
    // This runs while the window is being shown, so the refusal goes to the hint line instead of a
    // dialog. showSession does not touch that line, so the text survives the redraw that follows.
    Hinweis->setText(keptDiameterRefusedText(remembered_, kept.refusal));
    setTextColour(Hinweis, Qt::darkRed);
}

// A refused entry changes neither the session nor the remembered setting. The return value tells
// ErfassenClick whether it may go on to the touch.
bool TAntasten::applyDiameter(bool tell)
{
    showArithmeticResult(Durchmesser);
    const Outcome<double> diameter = checkFinderDiameter(Durchmesser->text(), unit_);
    if (!diameter.value) {
        if (tell) {
            dialogs_.error(diameter.refusal);
            takeFocus(Durchmesser);
        }
        return false;
    }
    session_.setFinderDiameter(*diameter.value);
    const QString kept = formatGeneral(*diameter.value);
    // Compared as text in millimetres, so leaving the entry without a change, or after a mere
    // change of unit, normally writes nothing to the host.
    if (kept != remembered_) {
        remembered_ = kept;
        host_.rememberFinderDiameter(kept);
    }
    // Points already taken stay, and the result is shown anew with the diameter now in force.
    showSession();
    return true;
}

void TAntasten::AusWerkzeugClick()
{
    const Outcome<int> tool = checkTableRow(WerkzeugNr->text(), kProbingToolNumberMessage);
    // The host is asked only for a valid number. A bad number and a tool without a diameter both
    // end up empty here, and the message below tells them apart by tool.value.
    const std::optional<double> diameter = tool.value ? host_.toolDiameter(*tool.value) : std::nullopt;
    if (!diameter) {
        dialogs_.error(tool.value ? noToolDiameterMessage(*tool.value) : tool.refusal);
        takeFocus(WerkzeugNr);
        return;
    }
    Durchmesser->setText(formatGeneral(toShownUnit(*diameter, unit_)));
    // Going through the entry gives the tool's diameter the same check as a typed one, and it is
    // remembered in the same way.
    applyDiameter(true);
}

// ---- points ---------------------------------------------------------------------------

void TAntasten::functionClick(ProbeFunction function)
{
    session_.setFunction(function);
    // The hint spoke of the function just left.
    Hinweis->clear();
    showSession();
}

void TAntasten::captureKey()
{
    // In an entry Enter moves on, as in every window; Space there is typed.
    if (qobject_cast<QLineEdit*>(focusWidget()) != nullptr) {
        // Moving on takes the focus from the entry, so eventFilter evaluates it and, for the
        // diameter, puts it in force.
        focusNextChild();
        return;
    }
    ErfassenClick();
}

// Applies the diameter first, so that no touch is taken with a bad one. With a wrong text there,
// pressing this button first takes the focus away: eventFilter shows the message and puts the
// focus back. The click then finds the entry focused and ends without a second dialog.
void TAntasten::ErfassenClick()
{
    // A click that took the focus from a bad diameter has had its message already.
    if (!applyDiameter(!Durchmesser->hasFocus()))
        return;
    const Outcome<MachinePoint> touch = host_.touch();
    // A failed touch never reaches the session. Either refusal lands in the hint line, and an
    // empty one clears what stood there.
    const QString refusal = touch.value ? session_.capture(*touch.value, host_.motion()) : touch.refusal;
    Hinweis->setText(refusal);
    setTextColour(Hinweis, Qt::darkRed);
    showSession();
}

void TAntasten::sideClick(ApproachSide side)
{
    // Index 0 because the side buttons are shown for an edge only, which has one point. Clicking
    // the side already chosen unchecks its button, and showSession checks it again.
    session_.setSide(0, side);
    showSession();
}

void TAntasten::LetzterPunktLoeschenClick()
{
    session_.takeBackLast();
    Hinweis->clear();
    showSession();
}

void TAntasten::NeuClick()
{
    session_.clear();
    Hinweis->clear();
    showSession();
}

// ---- taking the result over -------------------------------------------------------------

std::optional<double> TAntasten::readingValue(QLineEdit* entry)
{
    // Evaluated first, so the entry shows the very number that is checked. An empty return means
    // the operator has been told already, and the caller just stops.
    showArithmeticResult(entry);
    const Outcome<double> value = checkReadingValue(entry->text(), unit_);
    if (!value.value) {
        dialogs_.error(value.refusal);
        takeFocus(entry);
    }
    return value.value;
}

void TAntasten::UebernehmenClick()
{
    // The button is disabled until then, but the method is public and can be called without it.
    if (!session_.ready())
        return;
    // An axis the result does not lie on stays 0, and its hidden entry is not checked: for an edge
    // in Y alone only WertY is read.
    double x = 0;
    double y = 0;
    // Both values are read before anything is written, so a bad second one leaves the datum as it
    // was.
    for (AxisId axis : session_.resultAxes()) {
        const std::optional<double> value = readingValue(axis == AxisId::Y ? WertY : WertX);
        if (!value)
            return;
        (axis == AxisId::Y ? y : x) = *value;
    }
    const std::vector<DatumTakeOver> takeOvers = session_.takeOvers(x, y);
    std::optional<int> row;
    if (InNullpunkt->isChecked()) {
        const Outcome<int> checked = checkTableRow(NullpunktNr->text(), kProbingZeroPointMessage);
        // Empty means written. On a failure the method returns before the session is cleared, so
        // the touches remain and the operator can try again.
        const std::optional<QString> failure =
            checked.value ? host_.writeZeroPoint(*checked.value, takeOvers) : std::optional(checked.refusal);
        if (failure) {
            dialogs_.error(*failure);
            // Only a bad row number is mended in the entry; a failure from the host leaves the
            // focus alone.
            if (!checked.value)
                takeFocus(NullpunktNr);
            return;
        }
        row = checked.value;
    } else {
        host_.takeOverDatum(takeOvers);
    }
    // The touches have done their work: the next result starts with new ones.
    const QString said = takenOverText(takeOvers, row, names_, lengths());
    session_.clear();
    showSession();
    Hinweis->setText(said);
    setTextColour(Hinweis, Qt::darkGreen);
}

void TAntasten::WinkelFuerLochbildClick()
{
    const Outcome<ProbeResult> o = session_.outcome();
    // The angle has a meaning for the skew only. The touches are kept, so the same angle can be
    // offered again.
    if (!o.value || session_.function() != ProbeFunction::Skew)
        return;
    host_.offerRowAngle(o.value->angle);
    Hinweis->setText(rowAngleOfferedText(o.value->angle));
    setTextColour(Hinweis, Qt::darkGreen);
}

void TAntasten::EndeClick()
{
    // Only hidden: the session, its points and the entries are still there when the window is
    // shown again.
    hide();
    host_.showMainWindow();
}

// ---- showing ------------------------------------------------------------------------------

LengthText TAntasten::lengths() const
{
    // The decimals of the axes the result lies on (the skew's points: X and Y).
    std::vector<AxisId> axes = session_.resultAxes();
    if (axes.empty())
        axes = {AxisId::X, AxisId::Y};
    // The finest axis decides for all: with 2 decimals on X and 3 on Y, both read with 3. The
    // returned function holds its own copy of the unit, so it has to be fetched anew after a
    // change of unit.
    int decimals = 0;
    for (AxisId a : axes)
        decimals = std::max(decimals, host_.shownDecimals(a));
    return [unit = unit_, decimals](double mm) { return formatFixed(toShownUnit(mm, unit), decimals); };
}

void TAntasten::showSession()
{
    const ProbeFunction f = session_.function();
    const bool edge = f == ProbeFunction::EdgeX || f == ProbeFunction::EdgeY;
    const bool skew = f == ProbeFunction::Skew;
    // Setting checks and texts emits no clicked signal, so redrawing does not lead back into the
    // click handlers.
    functions_[static_cast<size_t>(f)]->setChecked(true);
    // Inside or outside matters for the centre line and the circle centre; an edge has its side
    // buttons instead and the skew its direction.
    contactRow_->setVisible(!edge && !skew);
    (session_.contact() == Contact::Inside ? Innen : Aussen)->setChecked(true);
    skewRow_->setVisible(skew);
    (session_.skewEdge() == SkewEdge::AlongX ? EntlangX : EntlangY)->setChecked(true);

    const LengthText length = lengths();
    const bool ready = session_.ready();
    const QString result = session_.resultText(names_, length);
    // Kept for followDatum, which compares against it. The first text is the result line, the rest
    // are the points.
    shown_ = sessionTexts(length);
    Ergebnis->setText(shown_.first());
    // Black is a result that can be taken over, dark blue the prompt for the next touch, dark red
    // a text that comes without a usable result.
    setTextColour(Ergebnis, ready ? QColor(Qt::black) : result.isEmpty() ? QColor(Qt::darkBlue) : QColor(Qt::darkRed));

    const std::vector<CapturedPoint>& points = session_.points();
    Punkte->clear();
    Punkte->addItems(shown_.mid(1));
    Punkte->scrollToBottom();

    // An edge's one point: the side it was approached from, named or turned here.
    const QString& axis = f == ProbeFunction::EdgeY ? names_.y : names_.x;
    const ApproachSide side = session_.shownSide(0);
    sideRow_->setVisible(edge);
    Seite->setText(points.empty() ? QString() : approachText(side, axis));
    VonMinus->setText(sideText(ApproachSide::FromMinus, axis));
    VonPlus->setText(sideText(ApproachSide::FromPlus, axis));
    VonMinus->setChecked(side == ApproachSide::FromMinus);
    VonPlus->setChecked(side == ApproachSide::FromPlus);
    // A button that can no longer be pressed hands the focus to "Erfassen": passed on down
    // the window it would land in an entry, where Space and Enter take no touch.
    const auto enable = [this](QWidget* w, bool on) {
        if (!on && w->hasFocus())
            Erfassen->setFocus();
        w->setEnabled(on);
    };
    for (QWidget* w : {static_cast<QWidget*>(VonMinus), static_cast<QWidget*>(VonPlus),
                       static_cast<QWidget*>(LetzterPunktLoeschen), static_cast<QWidget*>(Neu)})
        enable(w, !points.empty());

    const std::vector<AxisId> axes = session_.resultAxes();
    const bool onX = std::find(axes.begin(), axes.end(), AxisId::X) != axes.end();
    const bool onY = std::find(axes.begin(), axes.end(), AxisId::Y) != axes.end();
    for (QWidget* w : {static_cast<QWidget*>(Label_WertX), static_cast<QWidget*>(WertX), static_cast<QWidget*>(WertXEinheit)})
        w->setVisible(onX);
    for (QWidget* w : {static_cast<QWidget*>(Label_WertY), static_cast<QWidget*>(WertY), static_cast<QWidget*>(WertYEinheit)})
        w->setVisible(onY);
    // A skew gives an angle and no position, so the button for Lochbild takes the place of the
    // target entries.
    takeOverBox_->setVisible(!skew);
    enable(Uebernehmen, ready);
    WinkelFuerLochbild->setVisible(skew);
    enable(WinkelFuerLochbild, ready);
    // Last, because the height follows from the rows made visible or hidden above.
    fitHeight();
}

QStringList TAntasten::sessionTexts(const LengthText& length) const
{
    const QString result = session_.resultText(names_, length);
    // The first text is there in every case, the prompt standing in for a missing result, so
    // first() in showSession has something to take.
    QStringList texts{result.isEmpty() ? session_.promptText(names_) : result};
    for (size_t i = 0; i < session_.points().size(); ++i)
        texts << session_.pointText(i, names_, length);
    return texts;
}

void TAntasten::followDatum()
{
    // Nothing is missed while hidden: showEvent calls followHost, which redraws everything. While
    // visible, the texts are compared with shown_ first, so the list is not rebuilt and scrolled
    // in each cycle without a change.
    if (!isVisible())
        return;
    // Zoll switched or an axis renamed in the main window: the entries, the names and every
    // length follow at once, not only when the window comes to the front again.
    if (host_.lengthUnit() != unit_ || !(host_.axisNames() == names_))
        followHost();
    else if (!session_.points().empty() && sessionTexts(lengths()) != shown_)
        showSession();
}

void TAntasten::fitHeight()
{
    // As tall as the function's rows and the result's lines need: the window covers as
    // little as it can.
    QLayout* column = layout();
    // Makes the layout take in the rows just shown or hidden before its height is asked for.
    column->activate();
    // The wrapping labels make the height depend on the width, which stays as it is.
    const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalMinimumSize().height();
    resize(width(), height);
}

// ---- events ---------------------------------------------------------------------------------

void TAntasten::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placed on the first showing only; later the window comes back where the operator left it.
    if (!placed_) {
        placed_ = true;
        placeTopRight(this);
    }
    followHost();
}

void TAntasten::changeEvent(QEvent* event)
{
    // The activation event comes on losing the front as well as on gaining it; the test below lets
    // only the gain through.
    QWidget::changeEvent(event);
    // Names and units may have changed in the main window meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        followHost();
}

bool TAntasten::eventFilter(QObject* watched, QEvent* event)
{
    // The diameter takes effect on leaving its entry. The others are only evaluated, and their
    // values are checked when a button uses them.
    if (isFocusExit(event)) {
        if (watched == Durchmesser)
            applyDiameter(true);
        else if (auto* e = qobject_cast<QLineEdit*>(watched))
            showArithmeticResult(e);
    }
    // Passed on and not consumed, since the entry still has to handle the loss of focus itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
