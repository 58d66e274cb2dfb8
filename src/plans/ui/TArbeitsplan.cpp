#include "plans/ui/TArbeitsplan.h"

#include "plans/PlanExport.h"
#include "plans/PlanHost.h"
#include "platform/Dialogs.h"
#include "platform/widgets/OperatorScale.h"
#include "ui/WidgetLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace sorvana {

namespace {


const QString kUnsavedQuestion = QStringLiteral("Der Arbeitsplan wurde geändert. Speichern?");
const QString kPlanFilter = QStringLiteral("Arbeitsplan|*.") + kPlanFileSuffix;

// The drilling cycle of the G-code: the drill comes back to 2 mm above the part and
// drills 5 mm deep (0,1 in and 0,2 in for a plan in inches).
GCodeOptions gcodeOptions(LengthUnit unit)
{
    GCodeOptions options;
    if (unit == LengthUnit::Inch) {
        options.safeHeight = 0.1;
        options.depth = -0.2;
    }
    return options;
}

}  // namespace

TArbeitsplan::TArbeitsplan(Dialogs& dialogs, PlanHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs),
      host_(host),
      document_(host.lengthUnit()),
      runStateFile_(host.programFolder())
{
    setObjectName(QStringLiteral("Arbeitsplan"));
    setWindowTitle(QStringLiteral("Arbeitsplan"));
    setProperty("helpKeyword", QStringLiteral("Arbeitsplan"));
    // In front of the maximised main window, as every guide window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFont(controlFont(10));
    guide_.setIdleTargetText(QString());

    auto* column = new QVBoxLayout(this);
    editPage_ = buildEditPage();
    runPage_ = buildRunPage();
    column->addWidget(editPage_);
    column->addWidget(runPage_);
    column->addLayout(buildButtonRow());
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TArbeitsplan::followActivation);

    showPlan(-1);
    runPage_->hide();
    for (QWidget* w : runButtons_)
        w->hide();
    scaleDesign(this, kEditDesign, operatorScale(this));
    placeTopRight(this);
}

QLayout* TArbeitsplan::buildButtonRow()
{
    // The number of parts and "Abarbeiten" while editing, "Zurück", "Weiter" and
    // "Bearbeiten" during the run; "Ende" always.
    auto* row = new QHBoxLayout;
    Teile = addEntry("Teile", true);
    Teile->setText(QStringLiteral("1"));
    Teile->setMaximumWidth(qRound(70 * operatorScale(this)));
    editButtons_ = {buddyLabel(QStringLiteral("T&eile"), Teile), Teile,
                    addButton("Abarbeiten", QStringLiteral("&Abarbeiten"), &TArbeitsplan::AbarbeitenClick)};
    Zurueck = addButton("Zurueck", QStringLiteral("&Zurück"), &TArbeitsplan::ZurueckClick);
    Weiter = addButton("Weiter", QStringLiteral("&Weiter"), &TArbeitsplan::WeiterClick);
    runButtons_ = {Zurueck, Weiter, addButton("Bearbeiten", QStringLiteral("&Bearbeiten"), &TArbeitsplan::BearbeitenClick)};
    for (const auto* group : {&editButtons_, &runButtons_})
        for (QWidget* w : *group)
            row->addWidget(w);
    row->addStretch();
    Ende = addButton("Ende", QStringLiteral("En&de"), &TArbeitsplan::EndeClick);
    row->addWidget(Ende);
    // Their keys take the position as they go down (see eventFilter).
    takesPositions_ << Weiter << findChild<QAbstractButton*>(QStringLiteral("PositionUebernehmen"));
    for (QAbstractButton* b : std::as_const(takesPositions_))
        b->installEventFilter(this);
    return row;
}

QPushButton* TArbeitsplan::addButton(const char* name, const QString& text, void (TArbeitsplan::*handler)())
{
    QPushButton* b = makeButton(this, QString::fromLatin1(name), text);
    b->setMinimumHeight(qRound(34 * operatorScale(this)));
    connect(b, &QPushButton::clicked, this, handler);
    return b;
}

void TArbeitsplan::say(const std::optional<QString>& message)
{
    if (message)
        dialogs_.error(*message);
}

QString TArbeitsplan::dialogFolder() const
{
    return document_.path().isEmpty() ? host_.programFolder() : QFileInfo(document_.path()).absolutePath();
}

// ---- the file -----------------------------------------------------------------------------

bool TArbeitsplan::unsavedChangesSettled(bool dropWhenDeclined)
{
    if (!commitFocusedEntry())
        return false;
    if (!document_.changed())
        return true;
    if (dialogs_.confirm(kUnsavedQuestion))
        return save();
    if (dropWhenDeclined) {
        document_.revert();
        showPlan(currentStep());
    }
    return true;
}

bool TArbeitsplan::save()
{
    if (document_.path().isEmpty())
        return saveAs();
    if (const auto failure = document_.save()) {
        dialogs_.error(*failure);
        return false;
    }
    host_.rememberPlan(document_.path());
    return true;
}

bool TArbeitsplan::saveAs()
{
    const std::optional<QString> path = dialogs_.saveFileName({dialogFolder(), kPlanFilter, kPlanFileSuffix});
    if (!path)
        return false;
    if (const auto failure = document_.saveAs(*path)) {
        dialogs_.error(*failure);
        return false;
    }
    host_.rememberPlan(*path);
    // The table files are named from the new folder.
    showPlan(currentStep());
    return true;
}

void TArbeitsplan::takeDocument(PlanDocument document)
{
    endRun();
    if (!runPage_->isHidden())
        showPage(false);
    document_ = std::move(document);
    showPlan(document_.stepCount() > 0 ? 0 : -1);
}

bool TArbeitsplan::openPlan(const QString& path)
{
    return unsavedChangesSettled(false) && openFile(path);
}

bool TArbeitsplan::openFile(const QString& path)
{
    PlanOpen opened = PlanDocument::open(path);
    if (!opened.document) {
        // The plan in the window stays as it was.
        dialogs_.error(opened.message);
        return false;
    }
    takeDocument(std::move(*opened.document));
    host_.rememberPlan(path);
    showInFront(this);
    return true;
}

void TArbeitsplan::NeuClick()
{
    if (unsavedChangesSettled(false))
        takeDocument(PlanDocument(host_.lengthUnit()));
}

void TArbeitsplan::OeffnenClick()
{
    if (!unsavedChangesSettled(false))
        return;
    if (const auto path = dialogs_.openFileName({dialogFolder(), kPlanFilter, kPlanFileSuffix}))
        openFile(*path);
}

void TArbeitsplan::SpeichernClick()
{
    if (commitFocusedEntry())
        save();
}

void TArbeitsplan::SpeichernUnterClick()
{
    if (commitFocusedEntry())
        saveAs();
}

void TArbeitsplan::exportPlan(const FileDialogSpec& spec, const std::function<QByteArray(const Plan&)>& bytes)
{
    if (!commitFocusedEntry())
        return;
    if (document_.stepCount() == 0) {
        dialogs_.error(kPlanNoStepsMessage);
        return;
    }
    if (const auto path = dialogs_.saveFileName(spec))
        say(writePlanFile(*path, bytes(document_.plan())));
}

void TArbeitsplan::CsvExportierenClick()
{
    exportPlan({dialogFolder(), QStringLiteral("CSV-Datei|*.csv"), QStringLiteral("csv")}, planCsv);
}

void TArbeitsplan::GCodeExportierenClick()
{
    exportPlan({dialogFolder(), QStringLiteral("G-Code|*.nc"), QStringLiteral("nc")},
               [](const Plan& plan) { return planGCode(plan, gcodeOptions(plan.unit)); });
}

// ---- Ende ---------------------------------------------------------------------------------

void TArbeitsplan::EndeClick()
{
    // Unsaved changes are saved or dropped first; a save that fails or is cancelled keeps
    // the window open, with its run.
    if (!unsavedChangesSettled(true))
        return;
    // "Ende" on the last hole of the last part: it is done too.
    if (run_ && run_->running() && run_->part() == run_->partCount() && run_->stepNumber() == run_->stepCount()
        && run_->hole() == run_->holeCount())
        WeiterClick();
    endRun();
    showPage(false);
    guide_.setOpen(false);
    hide();
    if (guide_.active())
        leaveGuide();
    host_.showMainWindow();
}

void TArbeitsplan::closeEvent(QCloseEvent* event)
{
    // The title bar's close box ends the run as "Ende" does.
    event->ignore();
    EndeClick();
}

// ---- the guide follows the window ------------------------------------------------------------

void TArbeitsplan::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        followActivation();
}

void TArbeitsplan::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!std::exchange(placed_, true))
        placeTopRight(this);
    guide_.setOpen(true);
    showUnits();
    followActivation();
}

void TArbeitsplan::followActivation()
{
    // While a box is open, or another program is in front, the guide stays as it is.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus == nullptr || QApplication::activeModalWidget() != nullptr)
        return;
    const QWindow* own = windowHandle();
    const bool inFront = isVisible() && own != nullptr && (focus == own || focus->transientParent() == own);
    if (inFront == guide_.active())
        return;
    if (!inFront) {
        leaveGuide();
        return;
    }
    // The positions are judged at the spindle: no radius compensation while the plan guides.
    if (host_.switchRadiusCompensationOff())
        guide_.setRadiusCompensationChanged(true);
    guide_.setActive(true);
    showUnits();
    setDistanceToGo(host_.distanceToGo());
}

void TArbeitsplan::leaveGuide()
{
    guide_.setActive(false);
    guide_.showReadingsRed();
    if (!guide_.radiusCompensationChanged())
        return;
    guide_.setRadiusCompensationChanged(false);
    dialogs_.error(QStringLiteral("Radiuskorrektur wurde geändert !!!"));
}

// ---- keys and focus -------------------------------------------------------------------------

bool TArbeitsplan::eventFilter(QObject* watched, QEvent* event)
{
    // Alt+P and Alt+W take the position where the machine stands as the key goes down, not
    // a moment later when a button's mnemonic would click it.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous())
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button != nullptr && takesPositions_.contains(button)) {
            button->click();
            return true;
        }
    auto* entry = qobject_cast<QLineEdit*>(watched);
    if (entry != nullptr && event->type() == QEvent::FocusOut && isFocusExit(event))
        commitEntry(entry);
    if (entry != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter takes the entry and stays in it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && commitEntry(entry)) {
            entry->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
