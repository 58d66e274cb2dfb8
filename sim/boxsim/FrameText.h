#pragma once
// The texts the box sends: position frames and the faulty variants the simulator injects.

#include <string>

namespace velmora {

struct Position {
    double x = 0;
    double y = 0;
    double z = 0;
};

// "X", sign and 9 places of X with 3 decimals, "Y" the same, "Z" with 4 decimals: 33 bytes,
// blanks where the number is short (the program reads them as zeros). Values beyond the
// field are held at its largest number.
std::string frameText(const Position& p);

enum class Fault { Garbage, Short, Long, YFirst, NoNumber, Overflow };
inline constexpr Fault kAllFaults[] = {Fault::Garbage, Fault::Short, Fault::Long,
                                       Fault::YFirst,  Fault::NoNumber, Fault::Overflow};

// The faulty text for a position; `garbage` is used for Fault::Garbage.
std::string faultText(Fault fault, const Position& p, const std::string& garbage);

}  // namespace velmora
