// "Abarbeiten" in the window "Arbeitsplan": the plan run for a number of parts, step by
// step and hole by hole, through the window's hole guide. The note of the step stands
// large; the counters, the targets and what is in force are below it.

#include "plans/ui/TArbeitsplan.h"

#include "plans/PlanGuide.h"
#include "plans/PlanHost.h"
#include "plans/PlanTables.h"
#include "platform/Dialogs.h"
#include "platform/widgets/OperatorScale.h"
#include "ui/WidgetLook.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvana {

namespace {

const QString kDoneText = QStringLiteral("Alle Teile fertig.");


QString measureText(ToleranceMeasure measure)
{
    switch (measure) {
    case ToleranceMeasure::Millimetre: return QStringLiteral("mm");
    case ToleranceMeasure::Inch: return QStringLiteral("Zoll");
    case ToleranceMeasure::Degree: return QStringLiteral("Grad");
    }
    return {};
}

}  // namespace

QWidget* TArbeitsplan::buildRunPage()
{
    auto* column = new QVBoxLayout;
    QWidget* page = newPane("Abarbeitung", column);
    const double factor = operatorScale(this);
    Teil = makeLabel(page, QStringLiteral("Teil"), QString(), digitFont(16), Qt::black);
    Schritt = makeLabel(page, QStringLiteral("Schritt"), QString(), controlFont(12), Qt::black);
    Loch = makeLabel(page, QStringLiteral("Loch"), QString(), controlFont(12), Qt::black);
    // The note is what the operator reads from a step away.
    HinweisGross = makeLabel(page, QStringLiteral("HinweisGross"), QString(), controlFont(22), Qt::darkBlue);
    HinweisGross->setWordWrap(true);
    HinweisGross->setFrameShape(QFrame::StyledPanel);
    HinweisGross->setMinimumHeight(qRound(120 * factor));
    HinweisGross->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : {Teil, Schritt, Loch, HinweisGross})
        column->addWidget(l);

    auto* targets = new QGridLayout;
    const char* const letters[] = {"X", "Y", "Z", "B"};
    for (int axis = 0; axis < 4; ++axis) {
        const QString letter = QString::fromLatin1(letters[axis]);
        QLabel* name = makeLabel(page, QStringLiteral("Label_Ziel") + letter, letter, digitFont(16), Qt::black);
        QLabel* value = makeLabel(page, QStringLiteral("Ziel") + letter, QString(), digitFont(16), Qt::black);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(qRound(170 * factor));
        targets->addWidget(name, axis, 0);
        targets->addWidget(value, axis, 1);
        targetLetters_[static_cast<size_t>(axis)] = name;
        targets_[static_cast<size_t>(axis)] = value;
    }
    targets->setColumnStretch(2, 1);
    column->addLayout(targets);
    Vorgaben = makeLabel(page, QStringLiteral("Vorgaben"), QString(), controlFont(10), Qt::black);
    column->addWidget(Vorgaben);
    Restweg = new QCheckBox(QStringLiteral("&Restweg"), page);
    Restweg->setObjectName(QStringLiteral("Restweg"));
    connect(Restweg, &QCheckBox::toggled, this, [this](bool on) { host_.setDistanceToGo(on); });
    column->addWidget(Restweg);
    column->addStretch();
    return page;
}

TargetDisplay TArbeitsplan::targetDisplay() const
{
    return {host_.lengthUnit(), host_.shownDecimals(AxisId::X), host_.shownDecimals(AxisId::Y),
            host_.shownDecimals(AxisId::Z), host_.shownDecimals(AxisId::B)};
}

void TArbeitsplan::showPage(bool run)
{
    editPage_->setHidden(run);
    runPage_->setHidden(!run);
    for (QWidget* w : editButtons_)
        w->setHidden(run);
    for (QWidget* w : runButtons_)
        w->setHidden(!run);
    // The run needs less room: more of the digits stay in sight.
    const QSize design = run ? kRunDesign : kEditDesign;
    const double factor = operatorScale(this);
    layout()->activate();
    resize(QSize(qRound(design.width() * factor), qRound(design.height() * factor)).expandedTo(layout()->minimumSize()));
    if (isVisible())
        placeTopRight(this);
}

bool TArbeitsplan::bringTablesIntoForce()
{
    const std::vector<TableToOpen> tables = tablesToOpen(document_.plan(), dialogFolder(),
                                                         [this](PlanTable table) { return host_.tableInForce(table); });
    // Every file read and every question asked before either table is opened: a file that
    // cannot be read, or a "Nein", leaves both tables as they are.
    for (const TableToOpen& t : tables) {
        if (const std::optional<QString> problem = host_.tableFileProblem(t.table, t.path)) {
            dialogs_.error(*problem);
            return false;
        }
    }
    for (const TableToOpen& t : tables)
        if (t.question && !dialogs_.confirm(*t.question))
            return false;
    for (const TableToOpen& t : tables)
        if (!host_.openTable(t.table, t.path))
            return false;
    return true;
}

void TArbeitsplan::bringStepIntoForce()
{
    // What the step names comes into force where the operator agrees; the same one in force
    // is not asked for.
    if (const auto tool = run_->toolInForce(); tool && host_.toolInForce() != tool
                                                && dialogs_.confirm(QStringLiteral("Werkzeug %1 einsetzen?").arg(*tool)))
        host_.setToolInForce(*tool);
    if (const auto zeroPoint = run_->zeroPointInForce();
        zeroPoint && host_.zeroPointInForce() != zeroPoint
        && dialogs_.confirm(QStringLiteral("Nullpunkt %1 wählen?").arg(*zeroPoint)))
        host_.setZeroPointInForce(*zeroPoint);
}

void TArbeitsplan::AbarbeitenClick()
{
    if (!commitFocusedEntry())
        return;
    const std::optional<int> parts = partCountFromText(Teile->text());
    if (!parts) {
        dialogs_.error(kPartCountMessage);
        Teile->setFocus();
        Teile->selectAll();
        return;
    }
    PlanRun run(document_.plan(), targetDisplay());
    if (const auto problem = run.start(*parts)) {
        dialogs_.error(*problem);
        return;
    }
    takeUpRun(std::move(run));
}

bool TArbeitsplan::takeUpRun(PlanRun run)
{
    if (!bringTablesIntoForce())
        return false;
    run_ = std::move(run);
    showPage(true);
    bringStepIntoForce();
    followRun(guide_, *run_);
    showRun();
    keepRunState();
    Weiter->setFocus();
    return true;
}

void TArbeitsplan::offerInterruptedRun()
{
    ResumeOffer offer = resumeOffer(runStateFile_.read(), document_, targetDisplay());
    if (offer.run && dialogs_.confirm(offer.question)) {
        Teile->setText(QString::number(offer.run->partCount()));
        if (takeUpRun(std::move(*offer.run))) {
            // The box gave the keys back to the main window: "Weiter" is the next key.
            showInFront(this);
            return;
        }
    }
    if (!offer.notice.isEmpty())
        host_.showStatus(offer.notice);
    say(runStateFile_.forget());
}

void TArbeitsplan::keepRunState()
{
    const std::optional<RunState> state = run_ ? runState(*run_, document_) : std::nullopt;
    say(state ? runStateFile_.keep(*state) : runStateFile_.forget());
}

void TArbeitsplan::WeiterClick()
{
    if (!run_ || !run_->running())
        return;
    // The target just done goes into the hole log, from measured digits only: grey ones, or
    // an axis showing a device error, leave the run where it is.
    if (!host_.logHole(planHoleRecord(*run_, guide_, QDateTime::currentDateTime(), host_.lengthUnit() == LengthUnit::Inch)))
        return;
    const RunMove move = run_->next();
    if (move == RunMove::Hole) {
        guide_.next();
    } else {
        if (move != RunMove::Done)
            bringStepIntoForce();
        followRun(guide_, *run_);
    }
    showRun();
    keepRunState();
}

void TArbeitsplan::ZurueckClick()
{
    if (!run_)
        return;
    const RunMove move = run_->back();
    if (move == RunMove::None)
        return;
    if (move != RunMove::Hole)
        bringStepIntoForce();
    followRun(guide_, *run_);
    showRun();
    keepRunState();
}

void TArbeitsplan::BearbeitenClick()
{
    endRun();
    showPage(false);
}

void TArbeitsplan::endRun()
{
    const bool ended = run_.has_value();
    run_.reset();
    guide_.end();
    guide_.showReadingsRed();
    // Only a run that was under way takes its kept place away: opening the plan at the
    // start leaves the place of the last session's run to be offered.
    if (ended)
        keepRunState();
}

void TArbeitsplan::showRun()
{
    if (!run_ || !run_->started())
        return;
    const bool done = run_->done();
    Teil->setText(run_->partText());
    Schritt->setText(run_->stepText() + QStringLiteral(" – ") + kindKeyword(run_->step().kind));
    Loch->setText(run_->holeCount() > 1 ? run_->holeText() : QString());
    HinweisGross->setText(done ? kDoneText : run_->note());
    const QString texts[] = {guide_.xTargetText(), guide_.yTargetText(), done ? QString() : run_->targets().zText,
                             guide_.bTargetText()};
    for (size_t axis = 0; axis < 4; ++axis) {
        targets_[axis]->setText(texts[axis]);
        targets_[axis]->setVisible(!texts[axis].isEmpty());
        targetLetters_[axis]->setVisible(!texts[axis].isEmpty());
    }
    showSettings();
    Weiter->setEnabled(run_->running());
    Zurueck->setEnabled(done || run_->part() > 1 || run_->stepNumber() > 1 || run_->hole() > 1);
}

void TArbeitsplan::showSettings()
{
    if (!run_ || !run_->started())
        return;
    const QString tolerance = run_->done() ? QString()
                                           : QStringLiteral("Toleranz %1 %2").arg(guide_.toleranceText(),
                                                                                  measureText(guide_.toleranceMeasure()));
    const RunSettings settings = runSettings(*run_, host_.toolInForce(), host_.zeroPointInForce(), tolerance);
    if (Vorgaben->text() != settings.text)
        Vorgaben->setText(settings.text);
    const QColor colour = settings.differsFromPlan ? QColor(Qt::red) : QColor(Qt::black);
    if (Vorgaben->palette().color(QPalette::WindowText) != colour)
        setTextColour(Vorgaben, colour);
}

void TArbeitsplan::setDistanceToGo(bool on)
{
    if (Restweg->isChecked() != on)
        Restweg->setChecked(on);
}

void TArbeitsplan::showUnits()
{
    if (!run_ || !run_->started())
        return;
    const TargetDisplay display = targetDisplay();
    if (display == run_->display())
        return;
    // The targets keep their places on the machine; their texts follow the digits. The
    // guide is not restarted: that would take it up, and only the operator does that.
    run_->setDisplay(display);
    const bool inches = display.unit == LengthUnit::Inch;
    guide_.relabelTargets({inches, display.xDecimals, display.yDecimals});
    if (guide_.toleranceMeasure() != ToleranceMeasure::Degree)
        guide_.setToleranceMeasure(inches ? ToleranceMeasure::Inch : ToleranceMeasure::Millimetre);
    showRun();
}

}  // namespace sorvana
