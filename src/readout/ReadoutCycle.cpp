#include "readout/ReadoutCycle.h"

#include "compensation/ScaleCompensation.h"
#include "core/NumberText.h"
#include "readout/AxisDisplay.h"
#include "settings/SettingsValues.h"

#include <QStringList>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sorvana {

namespace {

constexpr double kConnectedStatus = 1.0;
constexpr double kSignThreshold = 8388608.0;  // 2^23
constexpr double kSignOffset = 16777216.0;    // 2^24
constexpr std::int32_t kCycleCountLimit = std::numeric_limits<std::int32_t>::max();

long long clampToLongLong(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

const DeviceModel* modelWithoutReferenceMarks()
{
    for (const DeviceModel& m : kDeviceModels)
        if (!m.hasReferenceMarks)
            return &m;
    return nullptr;
}

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

QString versionText(double version)
{
    const double v = version / 100.0;
    const long long major = clampToLongLong(std::trunc(v));
    const long long minor = nearestEven((v - std::trunc(v)) * 100.0);
    if (minor > 9)
        return QStringLiteral("%1.%2").arg(major).arg(minor);
    return QStringLiteral("%1.0%2").arg(major).arg(minor);
}

QString productIdText(double productId)
{
    const auto id = static_cast<unsigned long long>(nearestEven(productId));
    QString hex = QString::number(id, 16).toUpper();
    if (hex.size() < 4)
        hex = hex.rightJustified(4, QLatin1Char('0'));
    return hex.right(4);
}

QString referenceFoundCaption(AxisId axis) { return QStringLiteral("Ref%1 OK").arg(axisNumberOf(axis)); }
QString referenceApproachCaption(AxisId axis) { return QStringLiteral("Ref%1 anfahren").arg(axisNumberOf(axis)); }
QString referenceMissingCaption(AxisId axis) { return QStringLiteral("Ref%1?").arg(axisNumberOf(axis)); }

bool isPresentedErrorCode(double code)
{
    return code == 1 || code == 2 || code == 3 || code == 5 || code == 7;
}

void ReadoutCycle::run()
{
    takeDeviceValues();
    watchSerialLink();
    decideDevice();
    countCycle();
    correctSign();
    scale();
    computePositions();
    compensateScales();
    applyReferences();
    noteTablesAwaitingReference();
    noteTablesComingIntoForce();
    present();
}

void ReadoutCycle::takeDeviceValues()
{
    if (device_ != nullptr)
        device_->readSample();
}

void ReadoutCycle::watchSerialLink()
{
    if (!core_.state.serialConnected)
        return;
    const DeviceSource::SerialHealth health = device_ != nullptr ? device_->serialHealth() : DeviceSource::SerialHealth{};
    const std::int64_t now = clock_ ? clock_() : steadyMilliseconds();
    switch (linkWatch_.update(now, health.framesAccepted, health.gone)) {
    case LinkWatch::Change::WentStale:
        liveStatusText_ = host_.statusText();
        host_.setStatusText(QStringLiteral("Verbindung zur Velmora unterbrochen"));
        break;
    case LinkWatch::Change::CameBack:
        host_.setStatusText(liveStatusText_);
        break;
    case LinkWatch::Change::None:
        break;
    }
}

void ReadoutCycle::decideDevice()
{
    if (core_.sample.status == kConnectedStatus && !core_.state.deviceIdentified)
        identifyUsbDevice();
    else if (core_.state.cycleCount == 0)
        openSerialPathOnce();
}

void ReadoutCycle::identifyUsbDevice()
{
    ReadoutState& st = core_.state;
    const DeviceSample& s = core_.sample;
    if (s.version > 0)
        st.deviceIdentified = true;
    if (const DeviceModel* m = modelWithoutReferenceMarks(); m != nullptr && s.productId == m->productId)
        host_.hideLinearReferenceButtons();
    if (const DeviceModel* m = findDeviceModel(s.productId))
        st.modelLabel = QString::fromUtf8(m->label);
    st.deviceDescription = st.modelLabel + QStringLiteral(": USB Version ") + versionText(s.version)
                           + QStringLiteral(" PID ") + productIdText(s.productId);
    host_.enableReferenceButtons();
    host_.setStatusText(st.modelLabel + QStringLiteral(" verbunden!"));
}

void ReadoutCycle::openSerialPathOnce()
{
    core_.state.comSetting = host_.readComSetting();
    core_.ComClick = comPortNumber(core_.state.comSetting);  // "Error" and any other text: no port
    if (core_.ComClick > 0)
        host_.openSerialPort();
    else
        host_.searchPortsAndAsk();
}

void ReadoutCycle::countCycle()
{
    if (core_.state.cycleCount < kCycleCountLimit)
        ++core_.state.cycleCount;
}

void ReadoutCycle::correctSign()
{
    for (AxisId a : kAllAxes) {
        double v = core_.sample.channelValue[channelOf(a)];
        if (v > kSignThreshold)
            v -= kSignOffset;
        core_.axis(a).deviceValue = v;
    }
}

void ReadoutCycle::scale()
{
    const bool scaledByDevice = modelDeliversScaledValues(core_.sample.productId);
    for (AxisId a : kAllAxes) {
        AxisReadout& r = core_.axis(a);
        r.scaledValue = scaledByDevice ? r.deviceValue : r.deviceValue * core_.settingsOf(a).periodLength;
    }
    if (scaledByDevice)
        host_.disablePeriodLengthEdits();
}

void ReadoutCycle::computePositions()
{
    for (AxisId a : kLinearAxes) {
        AxisReadout& r = core_.axis(a);
        r.position = core_.settingsOf(a).reversed ? -r.scaledValue : r.scaledValue;
    }
    AxisReadout& b = core_.axis(AxisId::B);
    if (core_.thirdAxisRotary) {
        b.position = core_.axis(AxisId::Z).scaledValue;
        core_.axis(AxisId::Z).position = 0;
    } else {
        b.position = b.scaledValue;
    }
    if (core_.settingsOf(AxisId::B).reversed)
        b.position = -b.position;
}

void ReadoutCycle::compensateScales()
{
    // The scale's own reading, before the reference shift: the error of a scale lies in
    // the lengths it reads, and the error table counts from the reference mark, as the
    // reading does once the mark is found.
    for (AxisId a : kAllAxes) {
        AxisReadout& r = core_.axis(a);
        r.scalePosition = r.position;
        r.tableInForce = false;
        r.tableError = 0;
        // While the third input is the rotary axis, Z has no scale.
        if (a == AxisId::Z && core_.thirdAxisRotary)
            continue;
        const AxisCompensation& c = core_.compensationOf(a);
        if (!c.table.empty()) {
            r.tableError = tableErrorAt(c.table, r.scalePosition, a == AxisId::B);
            // Counted from the mark of the input the axis is read from (Z's for B while the
            // third axis is rotary).
            r.tableInForce = core_.referenceState(countSource(core_, a)) == kReferenceFound;
        }
        r.position = compensatedPosition(r.scalePosition, c.linearFactor, r.tableInForce ? r.tableError : 0.0);
        // The circle's centre as the scale read it there, compensated alike: the distance
        // from it is a length on the machine that no datum change alters.
        if (r.circleCentre && a != AxisId::Z && a != AxisId::B)
            r.centreRelativePosition = r.position - compensatedReading(core_, a, *r.circleCentre, r.tableInForce);
    }
}

void ReadoutCycle::noteTablesAwaitingReference()
{
    // Said once a run, as soon as a device delivers positions the table cannot correct yet;
    // once every table acts, the status bar shows again what the notice covered (unless
    // something else has been said since).
    QStringList waiting;
    for (AxisId a : kAllAxes) {
        const AxisReadout& r = core_.axis(a);
        if (!core_.compensationOf(a).table.empty() && !r.tableInForce && !(a == AxisId::Z && core_.thirdAxisRotary))
            waiting << axisLetter(a);
    }
    if (!tableNotice_.isEmpty()) {
        if (waiting.isEmpty()) {
            if (host_.statusText() == tableNotice_)
                host_.setStatusText(statusBeforeTableNotice_);
            tableNotice_.clear();
        }
        return;
    }
    if (tableNoticeGiven_ || !deviceDelivers() || waiting.isEmpty())
        return;
    tableNoticeGiven_ = true;
    statusBeforeTableNotice_ = host_.statusText();
    tableNotice_ = waiting.join(QStringLiteral(", ")) + QStringLiteral(": Fehlerkompensation erst nach der Referenzmarke");
    host_.setStatusText(tableNotice_);
}

void ReadoutCycle::noteTablesComingIntoForce()
{
    // A datum set before the table acted now reads with the table's error taken off: the
    // operator is told once, as it may have moved by that error.
    for (AxisId a : kAllAxes) {
        const AxisReadout& r = core_.axis(a);
        bool& acted = tableActed_[channelOf(a)];
        if (!r.tableInForce || acted)
            continue;
        acted = true;
        if (r.setOffset != 0) {
            const QString name = core_.settingsOf(a).name.isEmpty() ? axisLetter(a) : core_.settingsOf(a).name;
            host_.setStatusText(name + QStringLiteral(": Die Fehlerkompensation wirkt ab jetzt, der gesetzte Nullpunkt "
                                                      "zeigt nun kompensiert"));
        }
    }
}

CompensationMark ReadoutCycle::compensationMarkOf(AxisId axis) const
{
    const AxisCompensation& c = core_.compensationOf(axis);
    if (axis == AxisId::Z && core_.thirdAxisRotary)
        return CompensationMark::None;
    if (!c.table.empty() && !core_.axis(axis).tableInForce)
        return CompensationMark::AwaitingReference;
    return c.compensates() ? CompensationMark::Compensated : CompensationMark::None;
}

void ReadoutCycle::applyReferences()
{
    for (AxisId a : kAllAxes) {
        AxisReadout& r = core_.axis(a);
        const double state = core_.referenceState(a);
        if (referenceApplies(core_, a, state)) {
            if (state == kReferenceFound && !r.referenceFoundShown) {
                r.referenceFoundShown = true;
                host_.setReferenceCaption(a, referenceFoundCaption(a));
                if (a == AxisId::Y)
                    host_.refreshValueBox(AxisId::Y);
                host_.referenceFound(a);
            }
            // A text that is no number (still being typed, say) keeps the last good shift.
            r.appliedReferenceShift = currentReferenceShift(core_, a);
            r.position += r.appliedReferenceShift;
            r.approachShown = false;
        } else if (state == kReferenceApproach || (!r.approachShown && r.referenceRequested)) {
            host_.setReferenceCaption(a, referenceApproachCaption(a));
            r.referenceFoundShown = false;
            r.approachShown = true;
        } else {
            if (state == kReferenceNone)
                host_.setReferenceCaption(a, referenceMissingCaption(a));
            r.referenceFoundShown = false;
        }
    }
}

void ReadoutCycle::present()
{
    std::array<AxisPicture, 4> pictures;
    for (AxisId a : kAllAxes) {
        pictures[channelOf(a)] = pictureOf(a);
        core_.axis(a).shownErrorCode = pictures[channelOf(a)].errorCode;
    }
    core_.state.delivering = deviceDelivers();
    // The guides judge where the spindle stands in this cycle, so colour, distance to go
    // and a hole logged with "Weiter" agree with the digits on the screen.
    const GuideReadings readings{core_.axis(AxisId::X).centreRelativePosition,
                                 core_.axis(AxisId::Y).centreRelativePosition, core_.axis(AxisId::X).spindlePosition,
                                 core_.axis(AxisId::Y).spindlePosition, core_.axis(AxisId::B).position};
    if (guidance_ != nullptr)
        guidance_->update(readings);
    for (AxisId a : kAllAxes) {
        AxisPicture& picture = pictures[channelOf(a)];
        guidePicture(a, picture);
        host_.showAxis(a, picture);
    }
    if (observer_ != nullptr)
        observer_->presented(pictures, deviceDelivers());
}

AxisPicture ReadoutCycle::pictureOf(AxisId axis)
{
    AxisPicture picture;
    picture.compensation = compensationMarkOf(axis);
    AxisReadout& r = core_.axis(axis);
    const double code = core_.errorCode(axis);
    // A speed error on Z is a device error only for the model without reference
    // marks; on the others Z keeps showing its value.
    const bool zSpeedCodeIgnored
        = axis == AxisId::Z && code == 3 && modelHasReferenceMarks(core_.sample.productId);
    const bool error = isPresentedErrorCode(code) && !zSpeedCodeIgnored;
    if (axis == AxisId::B) {
        if (error) {
            picture.errorCode = static_cast<int>(code);
            picture.text = rotaryErrorText(picture.errorCode);
            picture.rotaryErrorFontSize = rotaryErrorFontSize(picture.errorCode);
        } else {
            picture.text = rotaryDisplayStep(core_);
        }
        return picture;
    }
    picture.errorLayoutChanged = r.errorShown != error;
    r.errorShown = error;
    if (error) {
        picture.errorCode = static_cast<int>(code);
        picture.text = linearErrorText(picture.errorCode);
    } else {
        picture.text = valueBoxText(linearDisplayStep(core_, axis, adjustmentOf(axis)));
    }
    return picture;
}

void ReadoutCycle::guidePicture(AxisId axis, AxisPicture& picture) const
{
    picture.colour = colourOf(axis);
    picture.positionText = picture.text;
    if (picture.errorCode != 0)
        return;
    // The distance still to go to the current hole instead of the position (B the shorter
    // way round).
    if (!core_.distanceToGo || guidance_ == nullptr || axis == AxisId::Z)
        return;
    if (const auto left = guidance_->remaining(axis)) {
        picture.text = axis == AxisId::B
                           ? formatFixed(*left, core_.settingsOf(AxisId::B).decimals)
                           : valueBoxText(formatLength(*left, core_.lengthUnit, core_.settingsOf(axis).decimals));
        picture.remaining = true;
    }
}

bool ReadoutCycle::deviceDelivers() const
{
    if (core_.state.serialConnected)
        return !linkWatch_.stale();
    if (core_.state.libraryActive)
        return core_.sample.status == kConnectedStatus;
    return false;
}

DisplayAdjustment ReadoutCycle::adjustmentOf(AxisId axis) const
{
    DisplayAdjustment adjustment;
    adjustment.mode = core_.compensationMode[channelOf(axis)];
    adjustment.compensation =
        axis == AxisId::Z ? core_.toolCompensation.lengthCompensation : core_.toolCompensation.radiusCompensation;
    adjustment.zeroPoint = zeroPoints_ != nullptr ? zeroPoints_->zeroPointShift(axis) : 0.0;
    return adjustment;
}

ReadingColour ReadoutCycle::colourOf(AxisId axis) const
{
    // Red digits are measured digits: without a device that delivers (none connected yet,
    // none found, or one that fell silent) they are grey.
    if (!deviceDelivers())
        return ReadingColour::Grey;
    if (axis != AxisId::Z && guidance_ != nullptr && guidance_->green(axis))
        return ReadingColour::Green;
    return ReadingColour::Red;
}

}  // namespace sorvana
