#pragma once
// The readout core's records: one instance of each for the whole run, owned by the
// application and handed by reference to every window. No globals.

#include "core/CompensationMode.h"
#include "core/LengthUnit.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>
#include <optional>

namespace sorvana {

enum class AxisId { X = 0, Y = 1, Z = 2, B = 3 };

inline constexpr std::array<AxisId, 4> kAllAxes{AxisId::X, AxisId::Y, AxisId::Z, AxisId::B};
inline constexpr std::array<AxisId, 3> kLinearAxes{AxisId::X, AxisId::Y, AxisId::Z};

// Index of the axis in the device's channel lists (X 0, Y 1, Z 2, B 3).
constexpr int channelOf(AxisId axis) { return static_cast<int>(axis); }
// Number of the axis in reference commands and captions (X 1, Y 2, Z 3, B 4).
constexpr int axisNumberOf(AxisId axis) { return static_cast<int>(axis) + 1; }
// Letter used in settings keys and messages; never renamed.
QString axisLetter(AxisId axis);

// Reference codes of an axis.
inline constexpr double kReferenceNone = 0.0;
inline constexpr double kReferenceApproach = 2.0;
inline constexpr double kReferenceFound = 16.0;

struct AxisSettings {
    QString name;                  // one upper-case letter; B is always "B"
    bool reversed = false;         // "Zählrichtungsumkehr" checked
    QString referenceShift = "0";  // text as entered, parsed where applied
    double periodLength = 1.0;     // device counts to display units
    double decimals = 3.0;         // whole number, rounded where used
    // The period length and decimals as typed; the settings file keeps these texts, a
    // bad one included.
    QString periodLengthText = "1";
    QString decimalsText = "3";
};

struct AxisReadout {
    double deviceValue = 0;   // counts after the 24-bit sign correction
    double scaledValue = 0;   // deviceValue x periodLength
    double position = 0;      // working value; after the display step, the shown value
    double setOffset = 0;     // preset / zero offset
    bool referenceRequested = false;
    bool referenceFoundShown = false;
    bool approachShown = false;
    bool errorShown = false;  // X, Y, Z: the error layout is shown
    double appliedReferenceShift = 0;
    // Values derived by the display step.
    double capturedPosition = 0;  // X, Y, Z: position before tool compensation and zero point
    // X, Y, Z: the shown value without the tool compensation: where the spindle stands
    // relative to the datum in force. The hole guides judge and log this.
    double spindlePosition = 0;
    // X, Y: the confirmed centre of a bolt-hole circle as the scale read it there (counts x
    // period length, before the count direction): no datum change moves it. None without.
    std::optional<double> circleCentre;
    // X, Y: the spindle relative to the circle centre, the scale's error compensation in
    // force taken off both; without a centre, the spindle relative to the datum.
    double centreRelativePosition = 0;
    QString displayText;                // X, Y, Z: text last drawn
    // The scale's own reading, as the cycle took it: counts x period length with the
    // count direction, before the error compensation and the reference shift.
    double scalePosition = 0;
    // The error the axis's table gives at scalePosition (0 without a table), and whether
    // the readout takes it off now (only once the axis's reference mark is found).
    double tableError = 0;
    bool tableInForce = false;
    // The device error code the digits show now (0: a value); set by the cycle for every
    // axis, B included.
    int shownErrorCode = 0;
};

// One point of an axis's error table: at `position` (mm, degrees for B, relative to the
// reference mark in the axis's counting direction) the scale reads `error` too much.
struct ErrorTablePoint {
    double position = 0;
    double error = 0;
    friend bool operator==(const ErrorTablePoint&, const ErrorTablePoint&) = default;
};

// The error compensation of one axis's scale: a linear factor and an error table.
struct AxisCompensation {
    double linearFactor = 0;             // µm/m: the scale's reading grows by this share
    std::vector<ErrorTablePoint> table;  // positions strictly ascending; empty: none
    QString tableFile;                   // the file the table came from, empty: none
    // Stands for the table's points: another table has another fingerprint. Empty
    // without a table.
    QString tableFingerprint;
    bool compensates() const { return linearFactor != 0 || !table.empty(); }
};

// Newest values of the device link. The element arrays are written by the sensor
// library in one call; the serial reader thread writes only serialCount and the
// reference state of the axis whose serial reference run is under way.
struct DeviceSample {
    alignas(8) std::array<double, 12> channelValue{};
    alignas(8) std::array<double, 12> channelReferenceState{};
    alignas(8) std::array<double, 12> channelErrorCode{};
    double status = 0;
    double version = 0;
    double productId = 0;
    std::array<std::atomic<std::int32_t>, 3> serialCount{};
};

struct ReadoutState {
    bool serialConnected = false;
    bool libraryActive = false;
    bool deviceIdentified = false;
    std::int32_t cycleCount = 0;
    QString modelLabel;
    QString deviceDescription;
    QString comSetting;
    bool closing = false;
    // The newest cycle showed measured digits (a device delivers; not grey).
    bool delivering = false;
};

struct DeviceModel {
    int productId;
    const char* label;
    bool hasReferenceMarks;
    bool deliversScaledValues;
};

// The USB units the program knows. Exactly one has no reference marks; exactly one
// other delivers values already scaled to display units.
inline constexpr std::array<DeviceModel, 5> kDeviceModels{{
    {0x2A01, "Tarvenik DX-1", true, false},
    {0x2A02, "Tarvenik DX-2", true, false},
    {0x2A11, "Tarvenik Linea", false, false},
    {0x2A20, "Tarvenik Scala", true, true},
    {0x2A31, "Tarvenik Duo", true, false},
}};

// The row whose identifier equals productId, or nullptr.
const DeviceModel* findDeviceModel(double productId);
// An identifier in no row counts as a model with reference marks that does not scale.
bool modelHasReferenceMarks(double productId);
bool modelDeliversScaledValues(double productId);

// Radius and length compensation of the selected tool; 0 for tool 0.
struct ToolCompensation {
    double radiusCompensation = 0;  // (diameter + diameterFine) / 2
    double lengthCompensation = 0;  // length + lengthFine
    bool operator==(const ToolCompensation&) const = default;
};

// Colour of a reading: red as designed, green while the bolt-hole circle finds the
// machine within its tolerance, grey while the positions are no longer measured.
enum class ReadingColour { Red, Green, Grey };

// The coordinate of the selected zero point, taken off X, Y or Z at every refresh.
class ZeroPointSource {
public:
    virtual ~ZeroPointSource() = default;
    virtual double zeroPointShift(AxisId axis) = 0;
};

// What the hole guides are told in every cycle: where the spindle stands (lengths in mm
// relative to the datum in force, without the tool compensation; B in degrees as shown),
// X and Y also relative to the circle centre.
struct GuideReadings {
    double xCentre = 0;
    double yCentre = 0;
    double x = 0;
    double y = 0;
    double b = 0;
};

// The hole guides as the readout cycle sees them: the green of the readings at the target
// of the current hole, and the distance still to go that the digits show instead of the
// position while "Restweg" is on. One guide speaks at a time.
class HoleGuidance {
public:
    virtual ~HoleGuidance() = default;
    virtual void update(const GuideReadings& readings) = 0;
    virtual bool green(AxisId axis) const = 0;
    // The last reading less the target of the current hole (B the shorter way round,
    // -180..180) while a run is under way; none otherwise.
    virtual std::optional<double> remaining(AxisId axis) const = 0;
};

struct ReadoutCore {
    std::array<AxisSettings, 4> settings{};
    std::array<AxisReadout, 4> axes{};
    DeviceSample sample;
    ReadoutState state;
    std::int32_t ComClick = 0;    // COM port number, 0 = none
    bool thirdAxisRotary = false; // Z input shown as the rotary axis B
    int axisCount = 3;            // axes shown: 1 X, 2 X Y, 3 X Y Z
    bool bAxisWindowOn = true;    // menu item "B-Achse" checked
    bool keypadOn = false;        // menu item "Tastenfeld": number entries take the keypad
    bool distanceToGo = false;    // "Restweg" of the hole guides
    // What the display steps of X, Y and Z apply besides the set offset: the item of each
    // axis's compensation group and the selected tool's values.
    std::array<CompensationMode, 3> compensationMode{CompensationMode::Off, CompensationMode::Off,
                                                     CompensationMode::Off};
    ToolCompensation toolCompensation;
    // X, Y and Z shown (and preset) in millimetres or inches; B always in degrees.
    LengthUnit lengthUnit = LengthUnit::Millimetre;
    // The error compensation of each axis's scale, by channel.
    std::array<AxisCompensation, 4> compensation{};

    ReadoutCore();

    AxisSettings& settingsOf(AxisId a) { return settings[channelOf(a)]; }
    const AxisSettings& settingsOf(AxisId a) const { return settings[channelOf(a)]; }
    AxisReadout& axis(AxisId a) { return axes[channelOf(a)]; }
    const AxisReadout& axis(AxisId a) const { return axes[channelOf(a)]; }
    AxisCompensation& compensationOf(AxisId a) { return compensation[channelOf(a)]; }
    const AxisCompensation& compensationOf(AxisId a) const { return compensation[channelOf(a)]; }

    // Reference state and error code of an axis are the sample's channel elements.
    // The reference state may be stored by the serial reader: read and write it as
    // one atomic 64-bit access.
    double referenceState(AxisId a) const;
    void setReferenceState(AxisId a, double code);
    double errorCode(AxisId a) const { return sample.channelErrorCode[channelOf(a)]; }
};

// How the readout turns an axis's counts into its position; the cycle, undo and the
// datums kept across runs all ask here.
// The axis whose counts an axis shows: B shows Z's input while the third axis is rotary.
AxisId countSource(const ReadoutCore& core, AxisId axis);
// The factor from counts to display units in use for the axis (1 for a device that
// delivers scaled values).
double periodLengthInUse(const ReadoutCore& core, AxisId axis);
// The reference shift is added: X once its mark is found; Y, Z and B also on a model
// without reference marks. `state` is the axis's reference state as read once.
bool referenceApplies(const ReadoutCore& core, AxisId axis, double state);
bool referenceApplies(const ReadoutCore& core, AxisId axis);
// The shift the next cycle adds while the reference applies: the setting's text, or the
// last value the readout could read from it while the text is no number.
double currentReferenceShift(const ReadoutCore& core, AxisId axis);
// The shift the readout adds to the axis now: the current shift while the reference
// applies, else 0.
double referenceShiftInForce(const ReadoutCore& core, AxisId axis);

}  // namespace sorvana
