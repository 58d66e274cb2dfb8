#pragma once
// One run of the 10 ms readout cycle: takes the newest device values, identifies a USB
// device, turns counts into positions and hands every axis to its presentation.
// The timer handling (stop on entry, start at the end) belongs to the window.

#include "core/DeviceSource.h"
#include "readout/AxisDisplay.h"
#include "readout/CycleHost.h"
#include "readout/LinkWatch.h"
#include "readout/ReadoutObserver.h"
#include "core/ReadoutCore.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace sorvana {

class ReadoutCycle {
public:
    ReadoutCycle(ReadoutCore& core, CycleHost& host) : core_(core), host_(host) {}

    // The device session that fills the device sample (may stay null: nothing is read).
    void setDeviceSource(DeviceSource* device) { device_ = device; }
    // The selected zero point and the hole guides (bolt-hole circle, hole patterns), once
    // they exist.
    void setZeroPointSource(ZeroPointSource* source) { zeroPoints_ = source; }
    void setHoleGuidance(HoleGuidance* guidance) { guidance_ = guidance; }
    // Told what every cycle presented (may stay null).
    void setObserver(ReadoutObserver* observer) { observer_ = observer; }

    void run();
    // The tool compensation and zero point the display step of X, Y or Z applies now.
    DisplayAdjustment adjustmentOf(AxisId axis) const;

    // Steady milliseconds for the serial box's silence; tests set their own clock.
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    bool serialPositionsStale() const { return linkWatch_.stale(); }

private:
    void takeDeviceValues();
    void watchSerialLink();
    void decideDevice();
    void identifyUsbDevice();
    void openSerialPathOnce();
    void countCycle();
    void correctSign();
    void scale();
    void computePositions();
    void compensateScales();
    void applyReferences();
    void noteTablesAwaitingReference();
    void noteTablesComingIntoForce();
    CompensationMark compensationMarkOf(AxisId axis) const;
    void present();
    // The text of an axis from this cycle's display step; its colour and a distance to go
    // come from the guides once every axis has been stepped.
    AxisPicture pictureOf(AxisId axis);
    void guidePicture(AxisId axis, AxisPicture& picture) const;
    ReadingColour colourOf(AxisId axis) const;
    bool deviceDelivers() const;

    ReadoutCore& core_;
    CycleHost& host_;
    DeviceSource* device_ = nullptr;
    ZeroPointSource* zeroPoints_ = nullptr;
    HoleGuidance* guidance_ = nullptr;
    ReadoutObserver* observer_ = nullptr;
    std::function<std::int64_t()> clock_;
    LinkWatch linkWatch_;
    QString liveStatusText_;  // shown again when the box's frames come back
    bool tableNoticeGiven_ = false;  // an error table waiting for its reference mark was said
    QString tableNotice_;             // that notice while it stands, else empty
    QString statusBeforeTableNotice_; // what it covered
    std::array<bool, 4> tableActed_{};  // each axis's table has acted in this run
};

// Texts the cycle derives from the device sample.
QString versionText(double version);         // 105 -> "1.05"
QString productIdText(double productId);     // upper-case hex, at least 4 digits, last 4 kept
// Reference captions of an axis ("Ref1 OK", "Ref1 anfahren", "Ref1?").
QString referenceFoundCaption(AxisId axis);
QString referenceApproachCaption(AxisId axis);
QString referenceMissingCaption(AxisId axis);
// Device error codes presented in place of the value: 1, 2, 3, 5, 7.
bool isPresentedErrorCode(double code);

}  // namespace sorvana
