#include "app/PlanWiring.h"

#include "boltcircle/BoltCircleHost.h"
#include "boltcircle/GuideArbiter.h"
#include "core/NumberText.h"
#include "core/ReadingCheck.h"
#include "plans/ui/TArbeitsplan.h"
#include "platform/Dialogs.h"
#include "readout/ui/TAnzeige_1.h"
#include "settings/SettingsFile.h"
#include "tools/ToolFiles.h"
#include "tools/ui/TTooldaten.h"
#include "zeropoints/ZeroPointFiles.h"
#include "zeropoints/ui/TNullpunktdaten.h"
#include "ui/WidgetLook.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <utility>

namespace sorvana {

PlanWiring::PlanWiring(const Parts& parts) : parts_(parts)
{
    PlanHost& host = *this;
    window_ = std::make_unique<TArbeitsplan>(parts.dialogs, host);
    parts.guides.add(window_->guide());
    std::array<QString, 3> names;
    for (AxisId axis : kLinearAxes) {
        const QString& name = parts.core.settingsOf(axis).name;
        names[static_cast<size_t>(channelOf(axis))] = name.isEmpty() ? axisLetter(axis) : name;
    }
    window_->setAxisNames(names);
    // The operator has confirmed the program's end: a changed plan is not lost unasked.
    connect(&parts.main, &TAnzeige_1::deviceShutdownDue, window_.get(), &TArbeitsplan::saveBeforeTheEnd);
    // Once the start sequence has started the device and no box of it is open any more
    // (the first readout cycle may still ask for the port), the plan comes.
    startWait_ = new QTimer(this);
    startWait_->setInterval(100);
    connect(startWait_, &QTimer::timeout, this, [this] {
        if (startWait_ == nullptr || QApplication::activeModalWidget() != nullptr || parts_.core.state.cycleCount == 0)
            return;
        // Once in the program's run.
        QTimer* done = std::exchange(startWait_, nullptr);
        done->stop();
        done->deleteLater();
        startSequenceDone();
    });
    connect(&parts.main, &TAnzeige_1::deviceStartDue, startWait_, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

PlanWiring::~PlanWiring() = default;

void PlanWiring::startSequenceDone()
{
    openPlanAtStart();
    window_->offerInterruptedRun();
}

void PlanWiring::openPlanAtStart()
{
    if (!startPlan_.isEmpty()) {
        window_->openPlan(startPlan_);
        return;
    }
    const QString last = parts_.main.settingsFile().readString(kPlanSection, kLastPlanKey, QString());
    if (last.isEmpty() || !QFileInfo(last).isFile())
        return;
    if (parts_.dialogs.confirm(QStringLiteral("Letzten Arbeitsplan „%1“ öffnen?").arg(QDir::toNativeSeparators(last))))
        window_->openPlan(last);
}

void PlanWiring::setAxisNames(const std::array<QString, 3>& names)
{
    window_->setAxisNames(names);
}

void PlanWiring::showDistanceToGo(bool on)
{
    window_->setDistanceToGo(on);
}

void PlanWiring::presented(const std::array<AxisPicture, 4>&, bool)
{
    if (window_->isVisible())
        window_->showSettings();
}

// ---- PlanHost ----------------------------------------------------------------------------

TaughtPosition PlanWiring::shownPosition() const
{
    const ReadoutCore& core = parts_.core;
    // The axes the main window shows: X, X Y or X Y Z (Z not while its input is B's), and
    // B while its window is on.
    const int linear = core.thirdAxisRotary ? std::min(core.axisCount, 2) : core.axisCount;
    TaughtPosition at;
    if (linear >= 1)
        at.x = core.axis(AxisId::X).spindlePosition;
    if (linear >= 2)
        at.y = core.axis(AxisId::Y).spindlePosition;
    // Z as its digits read: the run leaves the length compensation as it is, so the
    // digits read this again at the same place with the same tool.
    if (linear >= 3)
        at.z = core.axis(AxisId::Z).position;
    if (parts_.guideHost.rotaryAxisShown())
        at.b = core.axis(AxisId::B).position;
    at.tool = toolInForce();
    return at;
}

std::optional<QString> PlanWiring::readingsRefusal(std::span<const AxisId> axes) const
{
    return sorvana::readingsRefusal(parts_.core, axes);
}

LengthUnit PlanWiring::lengthUnit() const
{
    return parts_.guideHost.lengthsInInches() ? LengthUnit::Inch : LengthUnit::Millimetre;
}

int PlanWiring::shownDecimals(AxisId axis) const
{
    return parts_.guideHost.shownDecimals(axis);
}

std::optional<int> PlanWiring::toolInForce() const
{
    return parseWholeNumber(parts_.main.toolNumberText());
}

void PlanWiring::setToolInForce(int tool)
{
    parts_.guideHost.setToolNumberText(QString::number(tool));
}

std::optional<int> PlanWiring::zeroPointInForce() const
{
    return parseWholeNumber(parts_.main.zeroPointSelectionText());
}

void PlanWiring::setZeroPointInForce(int zeroPoint)
{
    parts_.main.setZeroPointSelectionText(QString::number(zeroPoint));
}

TableInForce PlanWiring::tableInForce(PlanTable table) const
{
    if (table == PlanTable::Tools)
        return {parts_.toolTable.filePath(), parts_.toolTable.toolDataChanged()};
    return {parts_.zeroPointTable.filePath, parts_.zeroPointTable.zeroPointDataChanged};
}

std::optional<QString> PlanWiring::tableFileProblem(PlanTable table, const QString& path) const
{
    // The same readers as the windows' "Öffnen" use first, so the message is theirs.
    if (table == PlanTable::Tools)
        return readDoublesFile(path, kToolFileDoubles).failure;
    return loadZeroPointFile(path).failure;
}

bool PlanWiring::openTable(PlanTable table, const QString& path)
{
    const bool tools = table == PlanTable::Tools;
    if (!(tools ? parts_.tools.openFile(path) : parts_.zeroPoints.openFile(path)))
        return false;
    // The table is its file now: nothing of it is unsaved, so neither the next plan nor the
    // program's end asks for it.
    if (tools)
        parts_.toolTable.setToolDataChanged(false);
    else
        parts_.zeroPointTable.zeroPointDataChanged = false;
    return true;
}

bool PlanWiring::switchRadiusCompensationOff()
{
    return parts_.guideHost.switchRadiusCompensationOff();
}

bool PlanWiring::distanceToGo() const
{
    return parts_.guideHost.distanceToGo();
}

void PlanWiring::setDistanceToGo(bool on)
{
    parts_.guideHost.setDistanceToGo(on);
}

bool PlanWiring::logHole(const HoleRecord& record)
{
    return parts_.guideHost.logHole(record);
}

void PlanWiring::showMainWindow()
{
    parts_.guideHost.showMainWindow();
}

void PlanWiring::showStatus(const QString& text)
{
    parts_.main.setStatusText(text);
}

void PlanWiring::rememberPlan(const QString& path)
{
    IniFile& settings = parts_.main.settingsFile();
    if (!settings.writeString(kPlanSection, kLastPlanKey, QDir::toNativeSeparators(path)))
        parts_.dialogs.error(cannotWriteMessage(settings.path()));
}

}  // namespace sorvana
