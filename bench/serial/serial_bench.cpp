// Frame parsing cost, and the latency of a frame from the box's side of a pseudo-terminal
// to the window thread: the count visible there, and the axis's digits after one readout
// cycle. A bare pseudo-terminal read measured in the same run is the floor.
//
// The latency benchmarks run one iteration of kFrames frames and report the median and
// the 99th percentile in microseconds as counters.

#include "device/FrameCollector.h"
#include "device/FrameFormat.h"
#include "device/FrameParser.h"
#include "device/SerialLink.h"
#include "readout/AxisDisplay.h"
#include "core/NumberText.h"
#include "readout/ReadoutCycle.h"
#include "support/QuietCycleHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sorvana {
namespace {

constexpr int kFrames = 2000;
using Clock = std::chrono::steady_clock;

const std::string kExampleFrame = "X    12.345Y-    1.000Z  100.5000";

void BM_ParseFrame(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseFrame(kExampleFrame));
}
BENCHMARK(BM_ParseFrame);

void BM_CollectAndParseFrame(benchmark::State& state)
{
    FrameCollector collector;
    for (auto _ : state) {
        collector.begin(false);
        for (char byte : kExampleFrame)
            collector.push(byte);
        benchmark::DoNotOptimize(parseFrame(collector.text()));
    }
}
BENCHMARK(BM_CollectAndParseFrame);

// X value in thousandths, the other values fixed.
std::string frameWithX(int thousandths)
{
    char text[40];
    std::snprintf(text, sizeof text, "X %5d.%03dY     1.000Z    2.0000", thousandths / 1000, thousandths % 1000);
    return text;
}

struct Pty {
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        path = ::ptsname(master);
        held = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(held, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(held, TCSANOW, &t);
    }
    ~Pty()
    {
        ::close(held);
        ::close(master);
    }
    void write(const std::string& bytes) const { [[maybe_unused]] auto n = ::write(master, bytes.data(), bytes.size()); }
    int master;
    int held;
    std::string path;
};

void reportLatencies(benchmark::State& state, const char* name, std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    state.counters[std::string(name) + "_median_us"] = micros[micros.size() / 2];
    state.counters[std::string(name) + "_p99_us"] = micros[micros.size() * 99 / 100];
}

double microsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::micro>(end - start).count();
}

// The floor: a thread blocked in poll() on the program's side reads a 33-byte write.
std::vector<double> bareReadLatencies()
{
    Pty pty;
    std::atomic<long long> readAt{0};
    std::atomic<int> framesRead{0};
    std::thread reader([&] {
        char buffer[64];
        for (int i = 0; i < kFrames; ++i) {
            int got = 0;
            while (got < kFrameLength) {
                pollfd p{pty.held, POLLIN, 0};
                ::poll(&p, 1, -1);
                const ssize_t n = ::read(pty.held, buffer, sizeof buffer);
                got += n > 0 ? static_cast<int>(n) : 0;
            }
            readAt = Clock::now().time_since_epoch().count();
            framesRead.store(i + 1);
            framesRead.notify_one();
        }
    });
    std::vector<double> micros;
    for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point written = Clock::now();
        pty.write(frameWithX(i));
        framesRead.wait(i);
        micros.push_back(microsSince(written, Clock::time_point(Clock::duration(readAt.load()))));
    }
    reader.join();
    return micros;
}

class BenchHost : public SerialLinkHost, public test::QuietCycleHost {
public:
    void setStatusText(const QString& text) override { status = text; }
    void setReferenceButtonsEnabled(bool) override {}
    void enableReadoutTimer() override {}
    void enableClearPortCommand() override {}
    QString statusText() const override { return status; }
    QString readComSetting() override { return QStringLiteral("1"); }
    QString status;
};

// The serial link as the device session hands it to the cycle: the counts into channels
// 0..2 and the link's health.
class LinkSource : public DeviceSource {
public:
    LinkSource(ReadoutCore& core, SerialLink& link) : core_(core), link_(link) {}
    void readSample() override
    {
        for (int i = 0; i < 3; ++i)
            core_.sample.channelValue[i] = static_cast<double>(core_.sample.serialCount[i].load(std::memory_order_relaxed));
    }
    SerialHealth serialHealth() const override { return {link_.framesAccepted(), link_.deviceGone()}; }

private:
    ReadoutCore& core_;
    SerialLink& link_;
};

// The box's part in the identification: answer each request, in the window thread's waits.
class AnsweringPause : public Pause {
public:
    explicit AnsweringPause(const Pty& pty) : pty_(pty) {}
    void wait(int milliseconds) override
    {
        char buffer[64];
        const ssize_t n = ::read(pty_.master, buffer, sizeof buffer);
        if (n >= 2 && buffer[n - 2] == char(kIdentifyRequest1) && buffer[n - 1] == char(kIdentifyRequest2))
            pty_.write(std::string(kIdentificationAnswer.begin(), kIdentificationAnswer.end()));
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds / 10));
    }

private:
    const Pty& pty_;
};

void BM_FrameToWindowThread(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<double> floor = bareReadLatencies();

        Pty pty;
        ::fcntl(pty.master, F_SETFL, O_NONBLOCK);
        QTemporaryDir ports;
        QFile::link(QString::fromStdString(pty.path), QDir(ports.path()).filePath(QStringLiteral("com1")));
        ReadoutCore core;
        core.ComClick = 1;
        BenchHost host;
        AnsweringPause pause(pty);
        QObject window;
        SerialLink link(core, host, PortMap(ports.path()), pause, &window);
        link.InstallComClick();
        if (!core.state.serialConnected) {
            state.SkipWithError("the link did not connect");
            return;
        }
        core.state.cycleCount = 1;  // past the first cycle's device search
        ReadoutCycle cycle(core, host);
        LinkSource source(core, link);
        cycle.setDeviceSource(&source);
        QTimer wakeUp;  // ends a wait for events if a frame were lost
        wakeUp.start(200);

        std::vector<double> toCount;
        std::vector<double> toDigits;
        for (int i = 1; i <= kFrames; ++i) {
            const Clock::time_point written = Clock::now();
            pty.write(frameWithX(i));
            const Clock::time_point deadline = written + std::chrono::seconds(2);
            while (core.sample.serialCount[0].load() != i && Clock::now() < deadline)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const Clock::time_point seen = Clock::now();
            cycle.run();
            const Clock::time_point drawn = Clock::now();
            // Counts times the period length 1, with 3 decimals.
            if (core.axis(AxisId::X).displayText != formatFixed(i, 3)) {
                state.SkipWithError("the digits do not show the frame");
                return;
            }
            toCount.push_back(microsSince(written, seen));
            toDigits.push_back(microsSince(written, drawn));
        }
        reportLatencies(state, "bare_pty_read", floor);
        reportLatencies(state, "to_window_thread", toCount);
        reportLatencies(state, "to_digits", toDigits);
        state.counters["frames"] = kFrames;
    }
}
BENCHMARK(BM_FrameToWindowThread)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvana

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
