#pragma once
// The device values as the readout cycle takes them: whichever source is connected (the
// serial box or the USB unit) fills the device sample, and the serial box tells whether
// it still sends. The device session implements it.

#include <cstdint>

namespace sorvana {

class DeviceSource {
public:
    virtual ~DeviceSource() = default;

    // The newest values into the device sample: the serial box's counts into channels
    // 0..2 (X, Y, Z), or the library's "sensorwert" into every channel, status and version.
    virtual void readSample() = 0;

    // The serial box's health: accepted frames so far, and whether it hung up.
    struct SerialHealth {
        std::uint64_t framesAccepted = 0;
        bool gone = false;
    };
    virtual SerialHealth serialHealth() const = 0;
};

}  // namespace sorvana
