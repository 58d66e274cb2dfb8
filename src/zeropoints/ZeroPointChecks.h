#pragma once
// The entry check of the zero-point window, run whenever the focus leaves one of its
// thirty fields: every field must hold a number within +-9999,999.

#include "core/ReadoutCore.h"
#include "zeropoints/ZeroPointTable.h"

#include <QString>

#include <vector>

namespace sorvana {

inline constexpr double kZeroPointLimit = 9999.999;

// A coordinate the table takes: within +-kZeroPointLimit.
bool zeroPointInRange(double value);

// A field that failed: its message is shown, its text becomes "0".
struct ZeroPointFieldFailure {
    int row = 0;
    AxisId axis = AxisId::X;
    QString message;
};

// All failures in the order NX1..NX10, NY1..NY10, NZ1..NZ10; the focus goes to the last.
std::vector<ZeroPointFieldFailure> validateZeroPoints(const ZeroPointTable& table);

// A field and the text it gets.
struct ZeroPointFieldText {
    int row = 0;
    AxisId axis = AxisId::X;
    QString text;
    bool operator==(const ZeroPointFieldText&) const = default;
};
// The fields holding arithmetic that the check accepts, in the order of the check, with
// the text of the result (general number format) that replaces it before the check.
std::vector<ZeroPointFieldText> arithmeticResults(const ZeroPointTable& table);

// "Nullpunktverschiebung X zu Groß !" (Y, Z).
QString zeroPointTooLargeMessage(AxisId axis);

}  // namespace sorvana
