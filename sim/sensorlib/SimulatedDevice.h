#pragma once
// The device behind the simulated sensor library: its configuration, read from the
// environment when "install" is called, and what each "sensorwert" call reports.
// Plain C++; no toolkit.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvrin_sim {

inline constexpr int kChannels = 12;
using ChannelValues = std::array<double, kChannels>;

enum class Motion {
    Still,    // channel values stay as configured
    Demo,     // X, Y, Z and B move smoothly, Z through negative 24-bit counts
    Pattern,  // every output location gets a number of its own (argument-order checks)
};

struct Config {
    double productId = 0x2A01;
    double version = 105;
    double status = 1;
    ChannelValues errors{};
    ChannelValues values = stillValues();
    Motion motion = Motion::Still;
    long referenceCycles = 100;
    std::string controlFile;

    static ChannelValues stillValues();
};

// Reads one setting by its full name (e.g. "KELVRIN_SIM_PID") into the configuration.
// Unknown names and values that do not parse leave it unchanged.
void applySetting(Config& config, std::string_view name, std::string_view value);
// Every setting present in the environment.
Config configFromEnvironment();
// "NAME=value" lines of a control file; only status, errors and values are taken.
void applyControlText(Config& config, std::string_view text);

// A number: decimal (point as separator, exponent allowed) or hexadecimal with "0x".
std::optional<double> parseNumber(std::string_view text);

// Where one "sensorwert" call writes: the 40 locations in the library's order.
struct Outputs {
    std::array<double*, 40> location{};
};

class Device {
public:
    Device() { approachCallsLeft_.fill(-1); }
    void install(double* status, double* version, double* unused1, double* productId, double* unused2);
    void sensorwert(const Outputs& out);
    void referenceRun(double axisNumber);
    void close() { closed_ = true; }

private:
    bool connected() const { return !closed_ && config_.status == 1.0; }
    ChannelValues channelValues() const;
    void advanceReferenceRuns();
    void readControlFile();

    Config config_;
    ChannelValues referenceState_{};
    std::array<long, kChannels> approachCallsLeft_{};  // -1: no run requested
    unsigned long long calls_ = 0;
    bool closed_ = false;
};

}  // namespace kelvrin_sim
