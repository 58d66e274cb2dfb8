#pragma once
// The probing window's model: the function chosen, the points captured so far with the
// side each was approached from, and the result with its text for the operator. The points
// are kept where they are on the machine (as the scales read them) and shown, like every
// result, relative to the datum in force when asked: a datum set, zeroed, undone or
// changed between the touches and "Übernehmen" leaves every result true. Taking a result
// over (setting an axis, writing a zero point) is the application's: it reads the result's
// values here.

#include "core/LengthUnit.h"
#include "probing/CircleFit.h"
#include "probing/EdgeFinder.h"
#include "probing/MotionEstimate.h"
#include "probing/ProbeGeometry.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sorvana {

enum class ProbeFunction { EdgeX, EdgeY, CentreLineX, CentreLineY, CircleCentre, Skew };

// The names X and Y go by now (axes can be renamed).
struct AxisNames {
    QString x = QStringLiteral("X");
    QString y = QStringLiteral("Y");
    friend bool operator==(const AxisNames&, const AxisNames&) = default;
};

// A length in mm as the operator reads it (unit and decimals are the window's).
using LengthText = std::function<QString(double millimetres)>;
// formatLength with the unit and the axis's decimals setting.
LengthText lengthText(LengthUnit unit, double decimalsSetting, const QLocale& locale = QLocale());

// "Kante X", "Kante Y", "Mittellinie X", "Mittellinie Y", "Kreismitte", "Schräglage".
QString functionLabel(ProbeFunction function, const AxisNames& names);

// How the digits show the machine now. `reading`: what X or Y reads (mm, relative to the
// datum in force, no tool compensation) where its scale read `scaleReading`; `reversed`:
// whether the axis counts against its scale ("Zählrichtungsumkehr"). Both are asked each
// time a point is shown, so every result follows the datum in force. Without them the
// scales' readings are shown as they are.
struct DatumFrame {
    std::function<double(AxisId axis, double scaleReading)> reading;
    std::function<bool(AxisId axis)> reversed;
};

struct CapturedPoint {
    MachinePoint at;
    // The side on the function's axis (edges and centre lines) as the scale counts, before
    // the count direction; unknown for the others.
    ApproachSide side = ApproachSide::Unknown;
};

struct ProbeResult {
    std::optional<double> x;  // the edge, the centre line or the circle's centre on X (mm)
    std::optional<double> y;  // the same on Y
    double width = 0;         // Mittellinie: the width
    double diameter = 0;      // Kreismitte: the bore's or boss's diameter
    double deviation = 0;     // Kreismitte: the worst point's distance off the circle
    double angle = 0;         // Schräglage: degrees, −90 < angle ≤ 90
};

// What "Übernehmen" hands the application for one axis (mm): the result where the
// spindle's frame has it, and the value the operator wants the axis to read there.
struct DatumTakeOver {
    AxisId axis = AxisId::X;
    double resultPosition = 0;
    double value = 0;
};

// What "Übernehmen" did, for the window's note: "Übernommen: jetzt zeigt X dort 0,000,
// Y dort 0,000" or, into a zero point, "Nullpunkt 3 geschrieben: mit ihm zeigt X dort 0,000".
QString takenOverText(const std::vector<DatumTakeOver>& takeOvers, std::optional<int> zeroPointRow,
                      const AxisNames& names, const LengthText& length);

class ProbingSession {
public:
    ProbeFunction function() const { return function_; }
    // Another function starts without points.
    void setFunction(ProbeFunction function);
    // The finder's diameter in mm, as checkFinderDiameter gave it (10 mm at first).
    double finderDiameter() const { return diameter_; }
    void setFinderDiameter(double millimetres) { diameter_ = millimetres; }
    // Inside or outside, for centre lines and circles (inside at first). The second touch
    // of a centre line sets it when the two touches' sides tell it.
    Contact contact() const { return contact_; }
    void setContact(Contact contact) { contact_ = contact; }
    // The edge the skew points lie along (X at first).
    SkewEdge skewEdge() const { return skewEdge_; }
    void setSkewEdge(SkewEdge edge) { skewEdge_ = edge; }

    // How the points are shown and the results worked out: the frame in force.
    void setFrame(DatumFrame frame) { frame_ = std::move(frame); }

    // "Erfassen": the touch as the scales read it and the sides X and Y were approached
    // from, as the digits count now (the motion estimate's). After a complete set of an
    // edge, a centre line or a skew the point starts a new set; a circle takes any number.
    // A position that is no number is not taken (the message).
    QString capture(MachinePoint at, ApproachSide xSide, ApproachSide ySide);
    QString capture(MachinePoint at, const MotionEstimate& motion)
    {
        return capture(at, motion.approachSide(AxisId::X), motion.approachSide(AxisId::Y));
    }
    const std::vector<CapturedPoint>& points() const { return points_; }
    // Point `index` relative to the datum in force, and its side as the digits count now.
    PlanePoint shownPosition(size_t index) const;
    ApproachSide shownSide(size_t index) const;
    // The operator names or turns the side of point `index` as the digits count now (out of
    // range: nothing).
    void setSide(size_t index, ApproachSide side);
    // The first point whose side the result needs and nobody knows: the window asks.
    std::optional<size_t> pointWithoutSide() const;
    void clear() { points_.clear(); }
    void takeBackLast();

    // Points the function needs (a circle: at least).
    size_t pointsNeeded() const;
    // The result, or why there is none; no result and no message while points or a side
    // are still missing.
    Outcome<ProbeResult> outcome() const;
    bool ready() const { return outcome().value.has_value(); }
    // "Kante X bei 12,345", "Mitte X bei 5,000, Breite 20,000", "Kreismitte X 10,000
    // Y -5,000, Ø 25,000, größte Abweichung 0,003", "Schräglage 1,234°"; the refusal when
    // there is one; empty while waiting.
    QString resultText(const AxisNames& names, const LengthText& length) const;
    // "Punkt 1: X 12,345 Y 3,000", with ", angefahren von −X" where the side counts.
    QString pointText(size_t index, const AxisNames& names, const LengthText& length) const;
    // While there is neither a result nor a refusal: what the operator does next ("Punkt 2
    // von 2 antasten und erfassen", or the question for the side of an edge).
    QString promptText(const AxisNames& names) const;

    // The axes the function's result lies on: X or Y, both for a circle, none for the skew.
    std::vector<AxisId> resultAxes() const;
    // "Übernehmen": each result axis with the value (mm) it should read there; the value
    // of an axis the result does not lie on is not used. Empty while there is no result.
    std::vector<DatumTakeOver> takeOvers(double xValue, double yValue) const;

private:
    bool sideCounts() const;
    bool onY() const;
    AxisId sideAxis() const { return onY() ? AxisId::Y : AxisId::X; }
    // A side between the scale's counting and the digits' (the same turn either way).
    ApproachSide turnedByDirection(ApproachSide side) const;
    double shownOnAxis(size_t index) const
    {
        const PlanePoint p = shownPosition(index);
        return onY() ? p.y : p.x;
    }

    ProbeFunction function_ = ProbeFunction::EdgeX;
    double diameter_ = 10;
    Contact contact_ = Contact::Inside;
    SkewEdge skewEdge_ = SkewEdge::AlongX;
    DatumFrame frame_;
    std::vector<CapturedPoint> points_;
};

}  // namespace sorvana
