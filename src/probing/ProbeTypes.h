#pragma once
// The small types every probing function shares: a captured point, the side an edge was
// approached from, inside or outside, and a result that is either a value or the reason
// (German, for the operator) why there is none. Lengths in mm, angles in degrees.

#include <QString>

#include <optional>

namespace sorvana {

// A position at the spindle: X and Y relative to the datum in force.
struct PlanePoint {
    double x = 0;
    double y = 0;
};

// A touch taken with "Erfassen" as the scales of X and Y read it there (counts x period
// length, before the count direction): no datum change moves it. ProbingSession shows it
// relative to the datum in force at the moment it is shown.
struct MachinePoint {
    double x = 0;
    double y = 0;
};

// The side of an edge the finder came from. Coming from the minus side the finder moved in
// + towards the edge; coming from the plus side it moved in −. Unknown: the operator says.
enum class ApproachSide { Unknown, FromMinus, FromPlus };

// Where the finder touched: inside (a slot, a bore: the finder between the walls) or
// outside (a part, a boss: the part between the touches).
enum class Contact { Inside, Outside };

// A value, or no value and the message that says why.
template <typename T>
struct Outcome {
    std::optional<T> value;
    QString refusal;

    static Outcome refused(const QString& why) { return {std::nullopt, why}; }
};

// Two points closer than this (mm) are one touch taken twice: at a scale step of 1 µm,
// ten steps, well above a reading's jitter and well below any distance worth measuring.
inline constexpr double kMinPointDistance = 0.01;

inline const QString kPointsTooCloseMessage = QStringLiteral("Zwei Punkte liegen zu dicht beieinander");
inline const QString kInvalidPointMessage = QStringLiteral("Ein Punkt ist keine gültige Position");

}  // namespace sorvana
