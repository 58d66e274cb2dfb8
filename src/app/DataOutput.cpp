/*
 * Turns each readout cycle into a snapshot and offers it to the network output until it is taken.
 * Settings take effect through apply(), both at the start and when the operator changes them. The
 * program folder has to be named before start() for unconfirmed lines to be kept there.
 */
#include "app/DataOutput.h"

#include "output/OutputConfig.h"
#include "platform/IniFile.h"
#include "probing/MotionEstimate.h"
#include "tools/ToolRecompute.h"
#include "zeropoints/ZeroPointSelection.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSysInfo>

namespace sorvana {

DataOutput::DataOutput(const ReadoutCore& core, IniFile& settingsFile, Selections selections, OutputLimits limits)
    : core_(core), settingsFile_(settingsFile), selections_(std::move(selections)), output_(limits),
      decimalPoint_(QLocale().decimalPoint())
{
}

void DataOutput::start()
{
    // The file is handed over once, however often start() is called; without a program folder this
    // step waits for a later start.
    if (!programFolder_.isEmpty() && !keptLinesRead_) {
        keptLinesRead_ = true;
        output_.keepUnconfirmedIn(QDir(programFolder_).filePath(kUnconfirmedHoleLinesFile));
    }
    apply(readDataOutputSettings(settingsFile_));
}

void DataOutput::stop()
{
    active_ = false;
    output_.stop();
}

std::optional<QString> DataOutput::apply(const DataOutputSettings& settings)
{
    const OutputDecision decision = decideOutput(settings, computerName());
    output_.apply(decision);
    active_ = decision.kind == OutputDecision::Kind::Connect;
    // With both snapshots forgotten, the next cycle counts as a change, so new settings get the
    // current position even if the machine stands still.
    handedOver_.reset();
    waiting_.reset();
    if (decision.kind == OutputDecision::Kind::Refused)
        return decision.message;
    return std::nullopt;
}

void DataOutput::presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers)
{
    // Asked before the test for an active output, so a file problem is also told while the output
    // is off.
    if (const auto problem = output_.takeKeptFileProblem(); problem && tell_)
        tell_(*problem);
    if (!active_)
        return;
    PositionSnapshot s;
    for (size_t a = 0; a < pictures.size(); ++a)
        s.axes[a] = ShownAxis{pictures[a].positionText, pictures[a].errorCode,
                              pictures[a].remaining ? pictures[a].text : QString()};
    s.unit = core_.lengthUnit;
    s.live = deviceDelivers;
    // The text is parsed again only when it differs from the last cycle's. A number outside the
    // permitted range counts as no tool.
    if (const QString text = selections_.toolText(); text != toolText_) {
        toolText_ = text;
        const auto number = parseToolNumber(text);
        tool_ = number && *number >= kToolNumberMin && *number <= kToolNumberMax ? number : std::nullopt;
    }
    if (const QString text = selections_.zeroPointText(); text != zeroPointText_) {
        zeroPointText_ = text;
        zeroPoint_ = shiftRow(text).value_or(0);
    }
    s.tool = tool_;
    s.zeroPoint = zeroPoint_;
    // The figure of the feed as the screen would show it ("500 mm/min", "19,7 in/min").
    const double feed = selections_.feed ? selections_.feed() : 0;
    s.feed = feed > 0 ? feedText(feed, s.unit).section(QLatin1Char(' '), 0, 0) : QStringLiteral("0");
    s.decimalPoint = decimalPoint_;
    // Only a change is handed over; one that waits keeps the time it was first shown.
    const PositionSnapshot* latest = waiting_ ? &*waiting_ : handedOver_ ? &*handedOver_ : nullptr;
    // A waiting snapshot is newer than the one handed over, so it is compared first. If A was
    // taken, B waits and the display returns to A, then A replaces B with a new time.
    if (latest == nullptr || !s.sameReading(*latest)) {
        s.shownAtMs = QDateTime::currentMSecsSinceEpoch();
        waiting_ = std::move(s);
    }
    // When the offer is refused, the snapshot stays and is offered again next cycle, unless a
    // newer reading has replaced it.
    if (waiting_ && output_.offerPosition(*waiting_)) {
        handedOver_ = std::move(waiting_);
        // A moved-from optional still holds a value; without the reset it would be offered again.
        waiting_.reset();
    }
}

DataOutputSettings DataOutput::dataOutputSettings() const
{
    return readDataOutputSettings(settingsFile_);
}

std::optional<QString> DataOutput::takeOverDataOutputSettings(const DataOutputSettings& settings)
{
    // If writing fails, the running output keeps its former settings.
    if (const auto failure = writeDataOutputSettings(settingsFile_, settings))
        return failure;
    return apply(settings);
}

QString DataOutput::dataOutputStatusText() const
{
    return outputStatusText(output_.status(), outputClockMs());
}

QString DataOutput::computerName() const
{
    return QSysInfo::machineHostName();
}

}  // namespace sorvana
