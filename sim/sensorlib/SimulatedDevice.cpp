/*
 * Answers the calls of a simulated measuring device from a configuration kept in Device. install()
 * reads that configuration from the environment and restarts the call counter and reference runs.
 * Each sensorwert() call then rereads the control file, counts itself, steps the reference runs
 * and fills the 40 output locations, in that order. referenceRun() only arms a countdown, which
 * later sensorwert() calls work off. Whether the device counts as connected is worked out anew
 * from the status and the closed flag, so a control file can take it away and bring it back, while
 * close() lasts until the next install().
 */
#include "SimulatedDevice.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace kelvrin_sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double k24BitRange = 16777216.0;
// The cap keeps the conversion from double to long in range even where long has 32 bits.
constexpr long kMostReferenceCycles = 1000000000L;
// Only this many bytes from the start of the control file are looked at; settings further down
// have no effect.
constexpr std::size_t kMostControlBytes = 4096;

constexpr const char* kSettingNames[] = {
    "KELVRIN_SIM_PID",    "KELVRIN_SIM_VERSION", "KELVRIN_SIM_STATUS",     "KELVRIN_SIM_ERRORS",
    "KELVRIN_SIM_VALUES", "KELVRIN_SIM_MOTION",  "KELVRIN_SIM_REF_CYCLES", "KELVRIN_SIM_CONTROL",
};

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Comma-separated numbers into the channels from 0 on; entries that do not parse and
// channels beyond the list keep their value.
void applyList(ChannelValues& channels, std::string_view text)
{
    // An empty or unreadable entry still uses up its channel: "0,,7" sets channel 0 to 0, leaves
    // channel 1 alone and sets channel 2 to 7.
    for (int channel = 0; channel < kChannels && !text.empty(); ++channel) {
        const std::size_t comma = text.find(',');
        if (const auto number = parseNumber(text.substr(0, comma)))
            channels[channel] = *number;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
}

std::optional<Motion> parseMotion(std::string_view text)
{
    text = trimmed(text);
    if (text == "still")
        return Motion::Still;
    if (text == "demo")
        return Motion::Demo;
    if (text == "pattern")
        return Motion::Pattern;
    return std::nullopt;
}

// A count as the device sends it: 24 bits, negative numbers as two's complement.
double asDeviceCount(double value)
{
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one full
    // range: -7500 becomes 16769716.
    double count = std::fmod(value, k24BitRange);
    if (count < 0)
        count += k24BitRange;
    return count;
}

void writeAll(double* const* first, double* const* last, double value)
{
    for (; first != last; ++first)
        **first = value;
}

}  // namespace

ChannelValues Config::stillValues()
{
    ChannelValues values{};
    for (int channel = 0; channel < kChannels; ++channel)
        values[channel] = 1000.0 * (channel + 1);
    return values;
}

std::optional<double> parseNumber(std::string_view text)
{
    text = trimmed(text);
    // from_chars does not accept the "0x" prefix itself, so it is skipped here. A bare "0x" is too
    // short for this branch and fails below, where decimal parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long long number = 0;
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), number, 16);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return static_cast<double>(number);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "12abc" is refused rather than read as 12. from_chars
    // also accepts "inf" and "nan", which the finite test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

void applySetting(Config& config, std::string_view name, std::string_view value)
{
    if (name == "KELVRIN_SIM_ERRORS") {
        applyList(config.errors, value);
    } else if (name == "KELVRIN_SIM_VALUES") {
        applyList(config.values, value);
    } else if (name == "KELVRIN_SIM_MOTION") {
        if (const auto motion = parseMotion(value))
            config.motion = *motion;
    } else if (name == "KELVRIN_SIM_CONTROL") {
        // Taken as text before any number is tried; an empty value switches the control file off.
        config.controlFile = std::string(trimmed(value));
    } else if (const auto number = parseNumber(value)) {
        // A negative cycle count is ignored because -1 means "no run" in the countdowns. Fractions
        // are cut off, so 2.9 gives 2 cycles.
        if (name == "KELVRIN_SIM_PID")
            config.productId = *number;
        else if (name == "KELVRIN_SIM_VERSION")
            config.version = *number;
        else if (name == "KELVRIN_SIM_STATUS")
            config.status = *number;
        else if (name == "KELVRIN_SIM_REF_CYCLES" && *number >= 0)
            config.referenceCycles = static_cast<long>(std::fmin(*number, kMostReferenceCycles));
    }
}

Config configFromEnvironment()
{
    // Starts from the defaults, so nothing a control file changed earlier survives another
    // install().
    Config config;
    for (const char* name : kSettingNames)
        if (const char* value = std::getenv(name))
            applySetting(config, name, value);
    return config;
}

void applyControlText(Config& config, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view name = trimmed(line.substr(0, equals));
            // The other settings stay as install() read them; a control file cannot change the
            // motion or name another control file.
            if (name == "KELVRIN_SIM_STATUS" || name == "KELVRIN_SIM_ERRORS" || name == "KELVRIN_SIM_VALUES")
                applySetting(config, name, line.substr(equals + 1));
        }
        if (newline == std::string_view::npos)
            break;
        text.remove_prefix(newline + 1);
    }
}

void Device::install(double* status, double* version, double* unused1, double* productId, double* unused2)
{
    // The configuration and the closed flag must both be set before connected() is asked below.
    // The control file is not read here, so its status first counts in the next sensorwert() call.
    config_ = configFromEnvironment();
    referenceState_.fill(0.0);
    approachCallsLeft_.fill(-1);
    calls_ = 0;
    closed_ = false;
    *status = connected() ? 1.0 : 0.0;
    *version = connected() ? config_.version : 0.0;
    *productId = connected() ? config_.productId : 0.0;
    *unused1 = -5.0;
    *unused2 = -7.0;
}

void Device::sensorwert(const Outputs& out)
{
    // Read before anything is reported, so a changed status, error or value already shows in this
    // call.
    readControlFile();
    ++calls_;
    // Runs advance before the connection is tested, so a countdown goes on while the device
    // reports nothing but zeros.
    advanceReferenceRuns();
    const auto& at = out.location;
    if (!connected()) {
        writeAll(at.begin(), at.end(), 0.0);
        return;
    }
    // Locations 0 to 11 hold values, 12 to 23 reference states and 24 to 35 errors. With the
    // pattern, channel 5 gives 1005, 2005 and 3005, so a swapped argument shows by its number.
    if (config_.motion == Motion::Pattern) {
        for (int channel = 0; channel < kChannels; ++channel) {
            *at[channel] = 1000.0 + channel;
            *at[kChannels + channel] = 2000.0 + channel;
            *at[2 * kChannels + channel] = 3000.0 + channel;
        }
    } else {
        const ChannelValues values = channelValues();
        for (int channel = 0; channel < kChannels; ++channel) {
            *at[channel] = values[channel];
            *at[kChannels + channel] = referenceState_[channel];
            *at[2 * kChannels + channel] = config_.errors[channel];
        }
    }
    *at[36] = config_.status;
    *at[37] = config_.version;
    *at[38] = 9039.0;
    *at[39] = 9040.0;
}

void Device::referenceRun(double axisNumber)
{
    if (!std::isfinite(axisNumber))
        return;
    // Axis numbers count from 1, channels from 0: axis 3 arms channel 2. Asking again during a run
    // starts its countdown afresh.
    const long axis = std::lround(axisNumber);
    if (axis < 1 || axis > kChannels)
        return;
    approachCallsLeft_[axis - 1] = config_.referenceCycles;
}

ChannelValues Device::channelValues() const
{
    ChannelValues values = config_.values;
    if (config_.motion == Motion::Demo) {
        const double seconds = static_cast<double>(calls_) * 0.01;  // one call per 10 ms cycle
        values[0] = std::round(50000.0 * std::sin(kTwoPi * seconds / 12.0));
        values[1] = std::round(30000.0 * std::sin(kTwoPi * seconds / 9.0 + 1.0));
        // Swings between -20000 and 5000, starting at 5000, so the count passes through zero in
        // both directions.
        values[2] = std::round(-7500.0 + 12500.0 * std::cos(kTwoPi * seconds / 15.0));
        // Grows by 12000 a second and starts again at 0 after 30 seconds, on reaching 360000.
        values[3] = std::fmod(std::round(seconds * 12000.0), 360000.0);
    }
    // Folding comes last, so the configured values and the computed motion may both be negative up
    // to here.
    for (double& value : values)
        value = asDeviceCount(value);
    return values;
}

// Each run reports "approach" (2) for the configured number of calls, then "found" (16).
void Device::advanceReferenceRuns()
{
    for (int channel = 0; channel < kChannels; ++channel) {
        long& left = approachCallsLeft_[channel];
        // With 100 cycles, 100 calls report 2 and the next one reports 16; with 0 cycles the first
        // call already reports 16. At -1 the state is left alone, so 16 stays until another run is
        // requested.
        if (left > 0) {
            referenceState_[channel] = 2.0;
            --left;
        } else if (left == 0) {
            referenceState_[channel] = 16.0;
            left = -1;
        }
    }
}

void Device::readControlFile()
{
    if (config_.controlFile.empty())
        return;
    std::ifstream file(config_.controlFile, std::ios::binary);
    // A file that is missing or cannot be opened leaves the last settings in force.
    if (!file)
        return;
    std::string text(kMostControlBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early; gcount() tells how much arrived, and the
    // zero bytes after it are cut off.
    text.resize(static_cast<std::size_t>(file.gcount()));
    applyControlText(config_, text);
}

}  // namespace kelvrin_sim
