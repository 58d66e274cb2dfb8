/*
 * The window of the hole patterns: it reads the inputs of a row, a grid or a B division, builds
 * the run and leads the operator through it hole by hole. "Start" checks the inputs in
 * runOfInputs() and gives the run to guide_; "Weiter" logs the current hole and steps on; "Ende"
 * closes the run. guide_ holds the run, its current hole and the tolerance, and the labels and the
 * picture are redrawn from it after each step. Apart from the buttons, followActivation() switches
 * the guide on and off with the window in front, and showUnits() follows the unit of the digits.
 */
#include "boltcircle/ui/TLochbild.h"

#include "boltcircle/BoltCircleHost.h"
#include "core/NumberExpression.h"
#include "core/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/widgets/OperatorScale.h"
#include "ui/Tastenfeld.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvana {

namespace {

constexpr int kPictureSize = 220;
const QString kNoNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");

}  // namespace

TLochbild::TLochbild(Dialogs& dialogs, BoltCircleHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), host_(host)
{
    setObjectName(QStringLiteral("Lochbild"));
    setWindowTitle(QStringLiteral("Lochbild"));
    setProperty("helpKeyword", QStringLiteral("Teilkreis"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFont(controlFont(10));
    guide_.setIdleTargetText(QString());
    const double factor = operatorScale(this);

    auto* column = new QVBoxLayout(this);
    auto* patterns = new QHBoxLayout;
    // A change of pattern toggles two buttons, one off and one on. Only the one going on reacts,
    // so the inputs are arranged once and for the new pattern.
    auto radio = [&](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::fromLatin1(name));
        patterns->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showPatternInputs();
        });
        return r;
    };
    Lochreihe = radio("Lochreihe", QStringLiteral("Lochreihe"));
    Lochfeld = radio("Lochfeld", QStringLiteral("Lochfeld"));
    TeilungB = radio("TeilungB", QStringLiteral("Teilung B"));
    column->addLayout(patterns);

    auto* form = new QGridLayout;
    int row = 0;
    auto entry = [&](const char* name, const QString& caption, const QString& text, std::vector<QWidget*>* group) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(name));
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        label->setBuddy(e);
        markNumberEntry(e);
        e->installEventFilter(this);
        form->addWidget(label, row, 0);
        form->addWidget(e, row, 1);
        ++row;
        // Widgets in a group are shown and hidden with their pattern. The tolerance is given no
        // group and so stays visible for all of them.
        if (group != nullptr) {
            group->push_back(label);
            group->push_back(e);
        }
        return e;
    };
    StartX = entry("StartX", QStringLiteral("Start &X"), QStringLiteral("0"), &rowInputs_);
    StartY = entry("StartY", QStringLiteral("Start &Y"), QStringLiteral("0"), &rowInputs_);
    Winkel = entry("Winkel", QStringLiteral("&Winkel in Grad"), QStringLiteral("0"), &rowInputs_);
    Abstand = entry("Abstand", QStringLiteral("&Abstand"), QStringLiteral("10"), &rowInputs_);
    Anzahl = entry("Anzahl", QStringLiteral("A&nzahl"), QStringLiteral("5"), &rowInputs_);
    Abstand2 = entry("Abstand2", QStringLiteral("Abstand der &Reihen"), QStringLiteral("10"), &gridInputs_);
    Anzahl2 = entry("Anzahl2", QStringLiteral("Anzahl der Re&ihen"), QStringLiteral("3"), &gridInputs_);
    NurRand = new QCheckBox(QStringLiteral("N&ur der Rand"), this);
    NurRand->setObjectName(QStringLiteral("NurRand"));
    form->addWidget(NurRand, row++, 1);
    gridInputs_.push_back(NurRand);
    Teilungen = entry("Teilungen", QStringLiteral("&Teilungen"), QStringLiteral("8"), &divisionInputs_);
    Startwinkel = entry("Startwinkel", QStringLiteral("Startwin&kel in Grad"), QStringLiteral("0"), &divisionInputs_);
    Toleranz = entry("Toleranz", QStringLiteral("Toleranz \"Anzeige &Grün\""), kDefaultTolerance, nullptr);
    ToleranzEinheit = new QLabel(QStringLiteral("mm"), this);
    ToleranzEinheit->setObjectName(QStringLiteral("ToleranzEinheit"));
    // entry() has already moved on to the next row, so the unit goes one row back, beside the
    // tolerance.
    form->addWidget(ToleranzEinheit, row - 1, 2);
    Restweg = new QCheckBox(QStringLiteral("Restweg"), this);
    Restweg->setObjectName(QStringLiteral("Restweg"));
    form->addWidget(Restweg, row++, 1);
    column->addLayout(form);

    auto* targets = new QHBoxLayout;
    const QFont targetFont = digitFont(16);
    auto target = [&](const char* name) {
        auto* l = makeLabel(this, QString::fromLatin1(name), QString(), targetFont, Qt::black);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(qRound(110 * factor));
        targets->addWidget(l);
        return l;
    };
    auto letter = [&](const char* name, const QString& text, std::vector<QWidget*>& group) {
        QLabel* l = makeLabel(this, QString::fromLatin1(name), text, targetFont, Qt::black);
        if (targets->count() > 0)
            targets->addSpacing(qRound(16 * factor));
        targets->addWidget(l);
        group.push_back(l);
    };
    letter("Label_ZielX", QStringLiteral("X"), rowInputs_);
    ZielX = target("ZielX");
    rowInputs_.push_back(ZielX);
    letter("Label_ZielY", QStringLiteral("Y"), rowInputs_);
    ZielY = target("ZielY");
    rowInputs_.push_back(ZielY);
    letter("Label_ZielB", QStringLiteral("B"), divisionInputs_);
    ZielB = target("ZielB");
    divisionInputs_.push_back(ZielB);
    column->addLayout(targets);

    auto* lower = new QHBoxLayout;
    Bild = new QLabel(this);
    Bild->setObjectName(QStringLiteral("Bild"));
    const int side = qRound(kPictureSize * factor);
    Bild->setFixedSize(side, side);
    lower->addWidget(Bild);
    auto* buttons = new QVBoxLayout;
    Loch = makeLabel(this, QStringLiteral("Loch"), QString(), targetFont, Qt::black);
    Loch->setAlignment(Qt::AlignCenter);
    buttons->addWidget(Loch);
    Start = makeButton(this, QStringLiteral("Start"), QStringLiteral("&Start"));
    Weiter = makeButton(this, QStringLiteral("Weiter"), QStringLiteral("W&eiter"));
    Ende = makeButton(this, QStringLiteral("Ende"), QStringLiteral("En&de"));
    // The layout decides their size: as tall as the main window's buttons at this scale.
    for (QPushButton* b : {Start, Weiter, Ende}) {
        b->setMinimumHeight(qRound(40 * factor));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    lower->addLayout(buttons);
    column->addLayout(lower);

    connect(Start, &QPushButton::clicked, this, &TLochbild::StartClick);
    connect(Weiter, &QPushButton::clicked, this, &TLochbild::WeiterClick);
    connect(Ende, &QPushButton::clicked, this, &TLochbild::EndeClick);
    // The guide gets each change of the text, typed or set by the program, so it judges with the
    // tolerance as it stands in the edit.
    connect(Toleranz, &QLineEdit::textChanged, this, [this](const QString& t) { guide_.setToleranceText(t); });
    connect(Restweg, &QCheckBox::toggled, this, [this](bool on) { host_.setDistanceToGo(on); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TLochbild::followActivation);

    picture_ = QImage(side, side, QImage::Format_RGB32);
    // The first check runs showPatternInputs() and through it showUnits(), which use the
    // tolerance, the target labels and the groups. It must therefore come after all of these are
    // made.
    Lochreihe->setChecked(true);
    Weiter->hide();
    showTargets();
    drawPicture();
    scaleDesign(this, QSize(400, 560), factor);
    fitHeight();
    // Top right of the screen, as the bolt-hole circle: the digits stay in sight. Placed
    // before the first show and again once the frame is known.
    placeTopRight(this);
}

TLochbild::Pattern TLochbild::pattern() const
{
    if (TeilungB->isChecked())
        return Pattern::Division;
    // Row is also the answer while no button is checked yet.
    return Lochfeld->isChecked() ? Pattern::Grid : Pattern::Row;
}

void TLochbild::showPatternInputs()
{
    const Pattern p = pattern();
    for (QWidget* w : rowInputs_)
        w->setVisible(p != Pattern::Division);
    for (QWidget* w : gridInputs_)
        w->setVisible(p == Pattern::Grid);
    for (QWidget* w : divisionInputs_)
        w->setVisible(p == Pattern::Division);
    // Called for each pattern because the tolerance changes between a length and degrees with it.
    showUnits();
    fitHeight();
}

void TLochbild::fitHeight()
{
    // As tall as the pattern's inputs need: the window covers as little of the main window
    // and the B window as it can.
    if (layout() == nullptr)
        return;
    // Without this the minimum size could still be that of the inputs shown before the pattern
    // changed.
    layout()->activate();
    resize(width(), layout()->minimumSize().height());
}

void TLochbild::showUnits()
{
    const bool division = pattern() == Pattern::Division;
    const bool inches = host_.lengthsInInches();
    ToleranzEinheit->setText(division ? QStringLiteral("Grad") : inches ? QStringLiteral("Zoll") : QStringLiteral("mm"));
    // The tolerance keeps its length in the other unit; the targets of a run keep their
    // places and show in the unit of the digits.
    guide_.setToleranceMeasure(division ? ToleranceMeasure::Degree
                               : inches ? ToleranceMeasure::Inch
                                        : ToleranceMeasure::Millimetre);
    // Setting the text would move the cursor and drop the selection, so it is done only when the
    // guide's text differs. The new text comes back to the guide through textChanged.
    if (Toleranz->text() != guide_.toleranceText())
        Toleranz->setText(guide_.toleranceText());
    guide_.relabelTargets(patternUnit());
    showTargets();
    // B is divided only while it is shown.
    TeilungB->setEnabled(host_.rotaryAxisShown());
    // Checking the row button calls this method again through showPatternInputs(). The inner call
    // finds the division no longer checked, so it goes no deeper, and it leaves the tolerance in a
    // length unit.
    if (!TeilungB->isEnabled() && TeilungB->isChecked())
        Lochreihe->setChecked(true);
}

std::optional<HoleRun> TLochbild::runOfInputs()
{
    // Calculations typed into these edits are replaced by their results first, so the operator
    // sees the numbers the run is built from. The counts are not among them, as they are read as
    // whole numbers.
    for (QLineEdit* e : {StartX, StartY, Winkel, Abstand, Abstand2, Startwinkel, Toleranz})
        if (const auto result = arithmeticResult(e->text()))
            e->setText(result->text);
    // Focus and selection are set after the box, so the operator can type over the faulty text at
    // once. The empty run returned lets a caller leave with the message in one statement.
    auto fail = [this](QLineEdit* e, const QString& message) -> std::optional<HoleRun> {
        dialogs_.error(message);
        e->setFocus();
        e->selectAll();
        return std::nullopt;
    };
    auto count = [&](QLineEdit* e) -> std::optional<int> {
        const auto n = parseWholeNumber(e->text());
        if (!n) {
            fail(e, kTeilungMessage);
            return std::nullopt;
        }
        // Both limits give the same message. The upper one is the limit at which rowRun() and
        // divisionRun() would otherwise silently stop.
        if (*n < 1 || *n > kMostPatternHoles) {
            fail(e, kTeilungZeroMessage);
            return std::nullopt;
        }
        return n;
    };
    auto length = [&](QLineEdit* e, bool positive, const QString& message) -> std::optional<double> {
        const auto v = parseNumberExpression(e->text());
        if (!v) {
            fail(e, message);
            return std::nullopt;
        }
        // Only the spacings ask for this; start points and angles may be zero or negative.
        if (positive && *v <= 0) {
            fail(e, kTeilungZeroMessage);
            return std::nullopt;
        }
        return v;
    };
    // The tolerance counts for all patterns and is checked before their own inputs. The guide's
    // reset value is in the edit before the message appears.
    if (!parseNumberExpression(Toleranz->text())) {
        guide_.resetTolerance();
        Toleranz->setText(guide_.toleranceText());
        return fail(Toleranz, kTolaranzMessage);
    }
    if (pattern() == Pattern::Division) {
        const auto n = count(Teilungen);
        if (!n)
            return std::nullopt;
        // Each input is tested before the next is read, so the operator gets one message at a
        // time, for the first faulty edit.
        const auto start = length(Startwinkel, false, kWinkelverMessage);
        if (!start)
            return std::nullopt;
        return divisionRun(*n, *start, host_.shownDecimals(AxisId::B));
    }
    const auto x = length(StartX, false, kNoNumber);
    if (!x)
        return std::nullopt;
    const auto y = length(StartY, false, kNoNumber);
    if (!y)
        return std::nullopt;
    const auto angle = length(Winkel, false, kWinkelverMessage);
    if (!angle)
        return std::nullopt;
    const auto spacing = length(Abstand, true, kNoNumber);
    if (!spacing)
        return std::nullopt;
    const auto n = count(Anzahl);
    if (!n)
        return std::nullopt;
    const PatternUnit unit = patternUnit();
    if (pattern() == Pattern::Row)
        return rowRun(*x, *y, *angle, *spacing, *n, unit);
    const auto spacing2 = length(Abstand2, true, kNoNumber);
    if (!spacing2)
        return std::nullopt;
    const auto n2 = count(Anzahl2);
    if (!n2)
        return std::nullopt;
    // The limit applies to the full grid even when only its edge is wanted: 200 by 100 is refused
    // with 20000 places although the frame has just 596 holes.
    if (static_cast<long long>(*n) * *n2 > kMostPatternHoles)
        return fail(Anzahl2, kTeilungZeroMessage);
    return gridRun(*x, *y, *angle, *spacing, *n, *spacing2, *n2, NurRand->isChecked(), unit);
}

void TLochbild::StartClick()
{
    // Brings unit, tolerance and the choice of B up to date before the inputs are read; if B is no
    // longer shown, the pattern falls back to the row here.
    showUnits();
    const std::optional<HoleRun> run = runOfInputs();
    // With faulty inputs a run already under way stays as it is, since the guide is touched only
    // below.
    if (!run || run->targets.empty())
        return;
    guide_.start(*run);
    Weiter->show();
    showTargets();
    drawPicture();
    // With the focus here the space bar steps from hole to hole.
    Weiter->setFocus();
}

void TLochbild::WeiterClick()
{
    if (!guide_.running())
        return;
    // The hole just done goes into the hole log; while its readings may not be taken it
    // stays the current hole.
    if (!logCurrentHole())
        return;
    // Comes after logging, because the record is taken from the current hole. When next() reports
    // the end of the run there is nothing left to step to, so "Start" takes over.
    if (guide_.next()) {
        Weiter->hide();
        Start->setFocus();
    }
    showTargets();
    drawPicture();
}

void TLochbild::EndeClick()
{
    // "Ende" on the last hole: it is done too (and ends the run also when its readings
    // may not be taken; the operator has been told that it was not logged).
    if (guide_.running() && guide_.currentHole() == guide_.holeCount())
        logCurrentHole();
    guide_.end();
    guide_.showReadingsRed();
    guide_.setOpen(false);
    Weiter->hide();
    showTargets();
    drawPicture();
    hide();
    // Hiding the window can already have led to leaveGuide() through the change of focus; the test
    // keeps it from running a second time.
    if (guide_.active())
        leaveGuide();
    host_.showMainWindow();
}

bool TLochbild::logCurrentHole()
{
    // The record is stamped with the present moment and the unit now shown. A false result holds
    // the run at this hole in WeiterClick(), while EndeClick() goes on regardless.
    return host_.logHole(guide_.currentHoleRecord(QDateTime::currentDateTime(), host_.lengthsInInches()));
}

void TLochbild::closeEvent(QCloseEvent* event)
{
    // The title bar's close box ends the run as "Ende" does.
    event->ignore();
    EndeClick();
}

void TLochbild::setDistanceToGo(bool on)
{
    // Toggling the box reports to the host. Leaving an equal state alone ends the exchange if the
    // host answers by calling this method.
    if (Restweg->isChecked() != on)
        Restweg->setChecked(on);
}

void TLochbild::setAxisNames(const QString& x, const QString& y)
{
    // The labels are found by the object names given in the constructor and used without a test,
    // so a name changed there must be changed here too.
    findChild<QLabel*>(QStringLiteral("Label_ZielX"))->setText(x);
    findChild<QLabel*>(QStringLiteral("Label_ZielY"))->setText(y);
    // The & makes the first letter of the axis name the shortcut to the edit, as the label is its
    // buddy.
    findChild<QLabel*>(QStringLiteral("Label_StartX"))->setText(QStringLiteral("Start &") + x);
    findChild<QLabel*>(QStringLiteral("Label_StartY"))->setText(QStringLiteral("Start &") + y);
}

void TLochbild::setRowAngle(double degrees)
{
    // The angle edit is hidden in a division, so the window changes to the row. A grid stays a
    // grid, since it uses the same angle.
    if (pattern() == Pattern::Division)
        Lochreihe->setChecked(true);
    Winkel->setText(formatGeneral(degrees));
}

PatternUnit TLochbild::patternUnit() const
{
    return {host_.lengthsInInches(), host_.shownDecimals(AxisId::X), host_.shownDecimals(AxisId::Y)};
}

void TLochbild::showTargets()
{
    ZielX->setText(guide_.xTargetText());
    ZielY->setText(guide_.yTargetText());
    ZielB->setText(guide_.bTargetText());
    // The count stays visible after the last hole, when the run has ended but has not been
    // cleared.
    Loch->setText(guide_.running() || guide_.ended()
                      ? QStringLiteral("%1 / %2").arg(guide_.currentHole()).arg(guide_.holeCount())
                      : QString());
}

void TLochbild::drawPicture()
{
    picture_.fill(Qt::red);
    const HoleRun& run = guide_.run();
    if (!run.targets.empty()) {
        QPainter p(&picture_);
        p.setRenderHint(QPainter::Antialiasing);
        // The holes in the picture as they lie on the machine (+Y up); a division on a circle.
        std::vector<QPointF> points;
        for (const GuideTarget& t : run.targets) {
            if (t.b) {
                const double a = *t.b * std::numbers::pi / 180.0;
                // B = 0 lies at the top and the angle grows clockwise: 90 degrees gives (1, 0),
                // the right side. Y is negated because it runs downward in the picture.
                points.emplace_back(std::sin(a), -std::cos(a));
            } else {
                points.emplace_back(t.x.value_or(0), -t.y.value_or(0));
            }
        }
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (const QPointF& q : points) {
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            top = std::min(top, q.y());
            bottom = std::max(bottom, q.y());
        }
        const double side = picture_.width();
        const double margin = side * 16 / kPictureSize;
        // A single hole has no extent; the tiny minimum keeps the division in the next line from
        // being by zero.
        const double span = std::max({right - left, bottom - top, 1e-9});
        const double scale = (side - 2 * margin) / span;
        const QPointF centre((left + right) / 2, (top + bottom) / 2);
        const double dot = side / kPictureSize;
        // The dots shrink as the holes grow in number. At a side of 220 the pattern fills 188
        // pixels: 100 holes give a radius of 4.7, 4 holes are held at 6 and 10000 at 2.
        const double r = std::clamp(scale * span / (4.0 * std::sqrt(double(points.size()))), 2.0 * dot, 6.0 * dot);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF at = (points[i] - centre) * scale + QPointF(side / 2.0, side / 2.0);
            // The guide counts holes from 1, the list from 0. The current hole is drawn larger as
            // well as in another colour.
            const bool current = guide_.running() && int(i) + 1 == guide_.currentHole();
            p.setPen(current ? Qt::red : Qt::black);
            p.setBrush(current ? Qt::blue : Qt::black);
            p.drawEllipse(at, current ? r + 2 * dot : r, current ? r + 2 * dot : r);
        }
    }
    Bild->setPixmap(QPixmap::fromImage(picture_));
}

void TLochbild::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        followActivation();
}

void TLochbild::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on the first show only, so a window the operator has moved comes back where it was
    // left.
    if (!placed_) {
        placed_ = true;
        placeTopRight(this);
    }
    guide_.setOpen(true);
    // The unit or the shown axes may have changed while the window was hidden.
    showUnits();
    followActivation();
}

void TLochbild::followActivation()
{
    // The guide colours the readings only while its window (or its keypad) is the one in
    // front; a box open meanwhile, or another program, changes nothing.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (QApplication::activeModalWidget() != nullptr || focus == nullptr)
        return;
    // A window whose transient parent is this one counts as part of it, so using the keypad does
    // not stop the guide.
    const bool mine = isVisible() && (focus == windowHandle() || focus->transientParent() == windowHandle());
    if (mine && !guide_.active()) {
        // The holes are judged at the spindle, and the digits show it: as in the circle,
        // the radius compensation is off while the window guides.
        if (host_.switchRadiusCompensationOff())
            guide_.setRadiusCompensationChanged(true);
        guide_.setActive(true);
        showUnits();
        // Takes over the host's state, which can have been changed while another window was in
        // front.
        setDistanceToGo(host_.distanceToGo());
    } else if (!mine && guide_.active()) {
        leaveGuide();
    }
}

void TLochbild::leaveGuide()
{
    // The guide is inactive and the flag cleared before the box opens. The box changes the focus
    // window, and followActivation() must then find nothing left to leave, or the message could
    // come twice.
    guide_.setActive(false);
    guide_.showReadingsRed();
    if (guide_.radiusCompensationChanged()) {
        guide_.setRadiusCompensationChanged(false);
        dialogs_.error(QStringLiteral("Radiuskorrektur wurde geändert !!!"));
    }
}

bool TLochbild::eventFilter(QObject* watched, QEvent* event)
{
    // The guide is told when the tolerance is being edited and when that ends; the event itself
    // goes on to the edit.
    if (watched == Toleranz && event->type() == QEvent::FocusIn)
        guide_.setToleranceFocused(true);
    else if (watched == Toleranz && event->type() == QEvent::FocusOut)
        guide_.setToleranceFocused(false);
    // A calculation is worked out when the operator leaves its edit, in any of the entries. Focus
    // losses that isFocusExit() does not accept leave the text as typed.
    if (event->type() == QEvent::FocusOut && isFocusExit(event))
        if (auto* e = qobject_cast<QLineEdit*>(watched))
            if (const auto result = arithmeticResult(e->text()))
                e->setText(result->text);
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
