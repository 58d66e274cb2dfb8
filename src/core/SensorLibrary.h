#pragma once
// The USB sensor library as the readout sees it: four entry points that read and write
// the device sample directly.

#include "core/ReadoutCore.h"

namespace sorvana {

class SensorLibrary {
public:
    virtual ~SensorLibrary() = default;
    // "install": once after loading; fills status and productId.
    virtual void install(DeviceSample& sample) = 0;
    // "sensorwert": fills all channel arrays, status and version.
    virtual void sensorwert(DeviceSample& sample) = 0;
    // "Ref_punkt_anfahren" with the axis number (1 X .. 4 B).
    virtual void referenceRun(int axisNumber) = 0;
    // "USBClose".
    virtual void close() = 0;
};

}  // namespace sorvana
