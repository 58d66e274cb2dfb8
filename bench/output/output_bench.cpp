// What the data output costs the 10 ms readout cycle on the window thread: one cycle with
// the snapshot handed over, the output off, with no broker listening (reconnect pauses),
// with one that accepts the connection and never answers, and, when SORVANA_BENCH_BROKER
// names one ("127.0.0.1:1883"), with a broker that answers. Also the JSON of one position,
// which the network thread writes.
//   build/bin/bench_output   (Release build for figures)

#include "app/DataOutput.h"
#include "output/OutputJson.h"
#include "platform/IniFile.h"
#include "readout/ReadoutCycle.h"
#include "support/QuietCycleHost.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sorvana {
namespace {

class PresentingHost : public test::QuietCycleHost {
public:
    void showAxis(AxisId, const AxisPicture& picture) override { benchmark::DoNotOptimize(picture.text.size()); }
};

// A socket on 127.0.0.1 that listens (the kernel accepts) or only holds its port.
struct LocalPort {
    explicit LocalPort(bool listening)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        if (listening)
            ::listen(fd, 8);
    }
    ~LocalPort() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

enum Broker { Off, NoneListening, Silent, Answering };

void BM_CycleWithDataOutput(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("Sorvana_Fräsen.ini")));
    const LocalPort closed(false);
    const LocalPort silent(true);
    DataOutputSettings s;
    switch (static_cast<Broker>(state.range(0))) {
    case Off: break;
    case NoneListening: s.broker = QStringLiteral("127.0.0.1:%1").arg(closed.port); break;
    case Silent: s.broker = QStringLiteral("127.0.0.1:%1").arg(silent.port); break;
    case Answering:
        s.broker = qEnvironmentVariable("SORVANA_BENCH_BROKER");
        if (s.broker.isEmpty()) {
            state.SkipWithError("SORVANA_BENCH_BROKER names no broker");
            return;
        }
        break;
    }
    writeDataOutputSettings(settings, s);

    ReadoutCore core;
    PresentingHost host;
    ReadoutCycle cycle(core, host);
    DataOutput output(core, settings,
                      {[] { return QStringLiteral("3"); }, [] { return QStringLiteral("1"); }, [] { return 0.0; }});
    output.start();
    cycle.setObserver(&output);
    core.state.cycleCount = 1;
    core.state.libraryActive = true;
    core.sample.status = 1.0;
    core.sample.version = 100;
    for (AxisId a : kAllAxes)
        core.settingsOf(a).periodLength = 0.001;
    double counts = 100000;
    for (auto _ : state) {
        core.sample.channelValue[0] = ++counts;  // X moves: every cycle hands a snapshot over
        cycle.run();
    }
    output.stop();
}
BENCHMARK(BM_CycleWithDataOutput)->ArgName("broker")->Arg(Off)->Arg(NoneListening)->Arg(Silent)->Arg(Answering);

void BM_PositionJson(benchmark::State& state)
{
    PositionSnapshot s;
    const QString blanks(16, QLatin1Char(' '));
    s.axes = {ShownAxis{blanks + QStringLiteral("100,000"), 0, {}}, ShownAxis{blanks + QStringLiteral("-12,500"), 0, {}},
              ShownAxis{blanks + QStringLiteral("0,250"), 0, {}}, ShownAxis{QStringLiteral("90,000"), 0, {}}};
    s.decimalPoint = QStringLiteral(",");
    s.live = true;
    s.tool = 3;
    s.shownAtMs = 1741940813589;
    for (auto _ : state)
        benchmark::DoNotOptimize(positionJson(s, QStringLiteral("Fräse 1"), 3600));
}
BENCHMARK(BM_PositionJson);

}  // namespace
}  // namespace sorvana

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
