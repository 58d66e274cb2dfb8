/*
 * Splits a position frame at its letters and converts each value with integer arithmetic, so no
 * rounding enters. One bad value rejects the whole frame.
 */
#include "device/FrameParser.h"

#include "device/FrameFormat.h"

#include <limits>

namespace sorvana {

namespace {

// Blanks in a frame value are zeros.
char digitOrBlank(char c)
{
    return c == ' ' ? '0' : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int32_t> parseFrameValue(std::string_view value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }

    // The magnitude in thousandths; anything beyond 2^31 cannot fit, so stop growing there.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    // Traced for "-  12.345": the digits 0, 0, 1, 2 give 12, then 12000; the decimals add 300, 40
    // and 5, and the sign makes it -12345.
    std::int64_t thousandths = 0;
    int digits = 0;
    for (; i < value.size() && isDigit(digitOrBlank(value[i])); ++i, ++digits) {
        // Past the limit further digits are still scanned but no longer added, so 64 bits suffice
        // and the range check below refuses the value.
        if (thousandths <= kLimit)
            thousandths = thousandths * 10 + (digitOrBlank(value[i]) - '0');
    }
    thousandths *= 1000;

    if (i < value.size() && value[i] == '.') {
        ++i;
        int place = 100;
        for (; i < value.size() && isDigit(digitOrBlank(value[i])); ++i, ++digits) {
            thousandths += place * (digitOrBlank(value[i]) - '0');
            place /= 10;  // digits after the third are cut off
        }
    }
    // Refuses trailing characters, an empty value and a lone sign or point; a value of blanks
    // alone is 0.
    if (i != value.size() || digits == 0)
        return std::nullopt;

    const std::int64_t count = negative ? -thousandths : thousandths;
    // Checked with the sign applied, since -2147483.648 fits and +2147483.648 does not.
    if (count < std::numeric_limits<std::int32_t>::min() || count > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(count);
}

std::optional<SerialCounts> parseFrame(std::string_view frame)
{
    if (frame.size() != static_cast<std::size_t>(kFrameLength) || frame.front() != kFrameStart)
        return std::nullopt;
    const std::size_t y = frame.find('Y', 1);
    const std::size_t z = frame.find('Z', 1);
    if (y == std::string_view::npos || z == std::string_view::npos || z < y)
        return std::nullopt;

    const auto x = parseFrameValue(frame.substr(1, y - 1));
    const auto yValue = parseFrameValue(frame.substr(y + 1, z - y - 1));
    const auto zValue = parseFrameValue(frame.substr(z + 1));
    if (!x || !yValue || !zValue)
        return std::nullopt;
    return SerialCounts{*x, *yValue, *zValue};
}

}  // namespace sorvana
