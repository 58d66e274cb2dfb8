#pragma once
// A readout cycle's host that takes everything and does nothing: tests and benchmarks
// override only what they watch (what an axis shows, the status text, the COM setting).

#include "readout/CycleHost.h"

namespace sorvana::test {

class QuietCycleHost : public CycleHost {
public:
    void setStatusText(const QString&) override {}
    void setReferenceCaption(AxisId, const QString&) override {}
    void hideLinearReferenceButtons() override {}
    void enableReferenceButtons() override {}
    void disablePeriodLengthEdits() override {}
    void refreshValueBox(AxisId) override {}
    void referenceFound(AxisId) override {}
    void showAxis(AxisId, const AxisPicture&) override {}
    QString statusText() const override { return {}; }
    QString readComSetting() override { return QStringLiteral("0"); }
    void openSerialPort() override {}
    void searchPortsAndAsk() override {}
};

}  // namespace sorvana::test
