// One readout cycle on the serial path: counts to positions, references, and the
// display steps of X, Y, Z and B that turn positions into the shown texts (the drawing
// itself belongs to the toolkit and is left out).

#include "core/DeviceSource.h"
#include "readout/ReadoutCycle.h"
#include "support/QuietCycleHost.h"

#include <QLocale>

#include <benchmark/benchmark.h>

namespace sorvana {
namespace {

// The display steps run inside the cycle; the host only takes the finished texts.
class DisplayingHost : public test::QuietCycleHost {
public:
    void showAxis(AxisId, const AxisPicture& picture) override { benchmark::DoNotOptimize(picture.text.size()); }
};

// The serial box's side of the device session: its counts into channels 0..2, a new
// frame for every cycle.
class SerialCountsSource : public DeviceSource {
public:
    explicit SerialCountsSource(ReadoutCore& core) : core_(core) {}
    void readSample() override
    {
        for (int i = 0; i < 3; ++i)
            core_.sample.channelValue[i] = static_cast<double>(core_.sample.serialCount[i].load(std::memory_order_relaxed));
    }
    SerialHealth serialHealth() const override { return {++frames_, false}; }

private:
    ReadoutCore& core_;
    mutable std::uint64_t frames_ = 0;
};

void BM_ReadoutCycle(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ReadoutCore core;
    DisplayingHost host;
    ReadoutCycle cycle(core, host);
    SerialCountsSource source(core);
    cycle.setDeviceSource(&source);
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
