// One readout cycle on the serial path: counts to positions, references, and the
// display steps of X, Y, Z and B that turn positions into the shown texts (the drawing
// itself belongs to the toolkit and is left out).

#include "readout/AxisDisplay.h"
#include "readout/ReadoutCycle.h"

#include <QLocale>

#include <benchmark/benchmark.h>

namespace sorvana {
namespace {

class DisplayingHost : public CycleHost {
public:
    explicit DisplayingHost(ReadoutCore& core) : core_(core) {}
    void setStatusText(const QString&) override {}
    void setReferenceCaption(AxisId, const QString&) override {}
    void hideLinearReferenceButtons() override {}
    void enableReferenceButtons() override {}
    void disablePeriodLengthEdits() override {}
    void refreshValueBox(AxisId) override {}
    void showAxisValue(AxisId axis) override
    {
        if (axis == AxisId::B)
            benchmark::DoNotOptimize(rotaryDisplayStep(core_));
        else
            benchmark::DoNotOptimize(linearDisplayStep(core_, axis, DisplayAdjustment{}));
    }
    void showAxisError(AxisId, int) override {}
    QString readComSetting() override { return QStringLiteral("0"); }
    void openSerialPort() override {}
    void searchPortsAndAsk() override {}

private:
    ReadoutCore& core_;
};

void BM_ReadoutCycle(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ReadoutCore core;
    DisplayingHost host(core);
    ReadoutCycle cycle(core, host);
    core.state.serialConnected = true;
    for (AxisId a : kAllAxes) {
        core.settingsOf(a).periodLength = 0.001;
        core.settingsOf(a).referenceShift = QStringLiteral("12,5");
        core.setReferenceState(a, kReferenceFound);
    }
    std::int32_t count = 123456;
    for (auto _ : state) {
        for (auto& c : core.sample.serialCount)
            c.store(++count);
        cycle.run();
    }
}
BENCHMARK(BM_ReadoutCycle);

}  // namespace
}  // namespace sorvana

BENCHMARK_MAIN();
