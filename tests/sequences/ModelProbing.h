#pragma once
// The model of the window "Antasten", from help/antasten.htm and src/probing/README.md: the
// function chosen, the finder's diameter, the touches kept where they are on the machine (the
// scales' readings there, before the count direction) with the side each was approached from
// as the scale counts, and the texts the window shows for them through the datum in force
// now; and the motion of the machine as far as the side of approach (and the feed) hear of it.

#include "Exact.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace sorvana::model {

class Model;

enum class Probe { EdgeX, EdgeY, CentreLineX, CentreLineY, Circle, Skew };

// Texts a program computing in doubles may show: each one of them is right.
struct Texts {
    std::vector<QString> any;
    Texts() = default;
    Texts(const QString& one) : any{one} {}  // NOLINT: one text is a choice of one
    Texts(const Shown& s);                   // NOLINT: the exact text or its neighbour
    bool matches(const QString& seen) const;
    QString said() const;  // for a failure: "a" or "b"
    friend Texts operator+(const Texts& a, const Texts& b);
};

// What the motion of X and Y has told the side of approach so far: where each axis last
// moved (counts), in which way (+1: the counts rose, so the finder came from the minus side
// as the scale counts; -1; 0: not moved since the motion started afresh) and when.
struct ApproachMotion {
    bool started = false;
    std::array<long long, 2> anchor{};
    std::array<int, 2> sign{};
    std::array<long long, 2> at{};
    bool operator==(const ApproachMotion&) const = default;
};

struct ProbePoint {
    std::array<long long, 2> counts{};  // X, Y as the unit delivered them there
    int side = 0;                       // as the scale counts: +1 came from minus, -1 from plus, 0 unknown
    int corner = -1;                    // Kreismitte: the corner of the rectangle touched
};

struct ProbingState {
    bool open = false;
    Probe function = Probe::EdgeX;
    bool outside = false;
    bool alongY = false;
    Q diameter{10};                 // mm, in force for the results
    Q entry{10};                    // the number in the entry "Ø Kantentaster", in the window's unit
    QString entryText;              // the text of that entry: as typed, or as the window wrote it
    bool entryInches = false;       // the unit the window's entries were last put in
    bool loaded = false;            // shown in this run: the diameter read from the settings file
    std::optional<Q> kept;          // the settings file's finder diameter (mm), kept across runs
    bool entryFocused = false;      // an entry of the window has the keyboard focus
    std::vector<ProbePoint> points;
    std::array<long long, 4> rectangle{};  // Kreismitte: X1 Y1 X2 Y2 (counts) of the corners touched
    Texts note{QString()};          // "Hinweis"
    bool entryDoubtful = false;     // the entry's number was rounded to 15 digits: the program's may be a neighbour
    // The motion as the program may have taken it: one way, or two where a motion came to
    // exactly the threshold (a program in doubles may see it either way); each with what the
    // counting was (directions of X, Y, Z and the third axis as B).
    std::vector<ApproachMotion> motions{ApproachMotion{}};
    std::array<bool, 4> counting{};
};

// ---- the motion ---------------------------------------------------------------------------
// How far (mm) the scale of `channel` must go to have moved: more than three counts, and
// at least 0,005 mm.
Q motionThreshold(const Model& m, int channel);
// Each readout cycle: false while nothing is delivered and in the cycle where the motion
// starts afresh (a count direction reversed, the third input switched, nothing delivered
// before): the feed starts afresh with it.
bool followMotion(Model& m);
// The side X (0) or Y (1) was approached from as the scale counts, in each way the motion
// may have been taken.
std::vector<int> approachSides(const Model& m, int axis);
// The program took `side`: only the ways that give it remain.
void agreeSide(Model& m, int axis, int side);

// ---- the window ---------------------------------------------------------------------------
bool sideCounts(Probe f);
bool onY(Probe f);
std::size_t pointsNeeded(Probe f);
// Where the digits show a scale's reading now (mm, no tool compensation): X 0, Y 1.
Q shownAt(const Model& m, int axis, const Q& scale);
Q scaleOf(const Model& m, int axis, long long counts);
// The side of point `i` as the digits count now.
int shownSide(const Model& m, std::size_t i);
// The result's values, when there is one (mm): on the function's axis, or X and Y.
struct ProbeResult {
    std::optional<Q> x, y;
};
std::optional<ProbeResult> probeResult(const Model& m);
// The result lies on a boundary where a program in doubles may refuse it or not.
bool probeDoubtful(const Model& m);
// The result line (or what to do next), and each point's line.
Texts resultLine(const Model& m);
Texts pointLine(const Model& m, std::size_t i);
QString generalText(const Q& v);  // a number as the entries show it: up to 15 digits, no trailing zeros
Q fifteenDigits(const Q& v);      // `v` to 15 significant digits
// The skew's angle in degrees as the program may show it, or none.
std::optional<Texts> skewAngleText(const Model& m);
std::optional<long double> skewAngle(const Model& m);

// The window is shown: names, units and the finder's diameter follow.
void showProbing(Model& m);
// The window comes to the front (or is shown): its entries follow the unit of the digits.
void followUnit(Model& m);
// The diameter entry read (at Erfassen, leaving the entry, "aus Werkzeug"): kept when valid.
void applyDiameter(Model& m);
// "Erfassen" with the readings of the newest cycle; `side` the side taken (one of
// approachSides, or the one the program took where they differ).
void capture(Model& m, int side, int corner = -1);
// A new run: the window made anew; the settings file keeps the finder's diameter.
void newProbingRun(Model& m);

}  // namespace sorvana::model
