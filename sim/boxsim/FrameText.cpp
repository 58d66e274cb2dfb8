#include "FrameText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Sign column, then the magnitude right-aligned in 9 places.
std::string field(double value, int decimals)
{
    const double largest = decimals == 3 ? 99999.999 : 9999.9999;
    const double magnitude = std::min(std::fabs(value), largest);
    char text[32];
    std::snprintf(text, sizeof text, "%c%9.*f", value < 0 ? '-' : ' ', decimals, magnitude);
    return text;
}

}  // namespace

std::string frameText(const Position& p)
{
    return "X" + field(p.x, 3) + "Y" + field(p.y, 3) + "Z" + field(p.z, 4);
}

std::string faultText(Fault fault, const Position& p, const std::string& garbage)
{
    switch (fault) {
    case Fault::Garbage:
        return garbage;
    case Fault::Short:  // 32 bytes: one place of X missing
        return "X" + field(p.x, 3).substr(1) + "Y" + field(p.y, 3) + "Z" + field(p.z, 4);
    case Fault::Long:  // 34 bytes: one place too many in Z
        return frameText(p) + "7";
    case Fault::YFirst:  // 33 bytes in the wrong order
        return "Y" + field(p.y, 3) + "X" + field(p.x, 3) + "Z" + field(p.z, 4);
    case Fault::NoNumber:
        return "X    1a.345Y" + field(p.y, 3) + "Z" + field(p.z, 4);
    case Fault::Overflow:  // 9999999.99 x 1000 does not fit 32 bits
        return "X9999999.99Y" + field(p.y, 3) + "Z" + field(p.z, 4);
    }
    return {};
}

}  // namespace velmora
