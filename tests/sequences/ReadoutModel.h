#pragma once
// A model of what the machinist must see on the readout, written from the rules the README
// and docs/ state, in exact fractions. It knows the machine (where each scale stands, its
// reference marks, whether the unit delivers) and what the operator did, and from that
// alone says what every value box shows, in which colour, with which letter, what the hole
// guides' labels read, which line the hole log ends with, which messages the operator got
// and what the data output must carry. It calls nothing of the program.

#include "Exact.h"
#include "ModelPlan.h"
#include "ModelProbing.h"

#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace sorvana::model {

enum Axis { X = 0, Y = 1, Z = 2, B = 3 };
inline constexpr Axis kAxes[] = {X, Y, Z, B};
enum class Mark { None, Approach, Found };
enum class Mode { Plus = 0, Minus = 1, Off = 2 };
// The window the operator works in.
enum class Window { Main, BWindow, Circle, Lochbild, Settings, Calibration, Plan, Probing };
enum class Kind { Setzen, Nullen, CE, Ref, Halbieren, Kreismitte, Uebernahme, Kalibrieren, Antasten };
enum class Pattern { Row, Grid, Division };
enum class Colour { Red, Green, Grey };

QString kindText(Kind kind);
const char* axisName(Axis a);

struct TablePoint {
    Q position;
    Q error;
};

// What the program folder holds at the start of a sequence: the scales' period lengths
// (per input), the reference shifts, the linear factors and the error tables (per axis).
// Periods up to four decimals, shifts and table errors up to three, factors whole,
// table positions whole.
struct Setup {
    std::array<Q, 4> period{Q::decimal("0,001"), Q::decimal("0,002"), Q::decimal("0,0005"), Q::decimal("0,001")};
    std::array<Q, 4> shift{Q(10), Q::decimal("-5,5"), Q::decimal("2,25"), Q(30)};
    std::array<Q, 4> factor{Q(240), Q(0), Q(-125), Q(500)};  // µm/m
    std::array<std::vector<TablePoint>, 4> table{};
    Setup();  // the folder every kept sequence without a line "Folder" starts from
    // One line of a regression file: "Folder periods … shifts … factors … tables X … Y … Z … B …",
    // a table as position:error/… or "-" for none; and back (none when it is not such a line).
    std::string text() const;
    static std::optional<Setup> parse(const std::string& line);
    // The table as the file Kompensation_<axis>.csv holds it.
    QByteArray tableFile(Axis a) const;
};

// A point of a hole pattern: lengths in mm, B in degrees; the axes it does not use are none.
struct Target {
    std::optional<Q> x, y, b;
};

struct HoleLine {
    QString tail;  // the log line after date and time, without its line end
    // The figures of the message "bohrung" (X and Y, or B), as numbers.
    QString pattern;
    int number = 0;
    bool division = false;
    std::array<Q, 3> target{}, actual{}, deviation{};  // X Y, or B in [0]
    bool inTolerance = false;
    bool inches = false;
    bool toleranceBorderline = false;  // within a billionth of the tolerance: either
    // A line of a plan's run: its name, part and step, and the axes a position gives (X, Y, B).
    bool inPlan = false;
    int part = 0, parts = 0, step = 0, steps = 0;
    std::optional<std::array<bool, 3>> given;
    bool planHeaderBefore = false;  // the log's plan header comes first
};

// What the data output's "position" must carry.
struct PositionFields {
    std::array<Shown, 4> position;
    std::array<std::optional<Shown>, 4> remaining;
    bool live = false;
    bool inches = false;
    int tool = 0;
    int zeroPoint = 0;
    Shown feed{QStringLiteral("0"), {}};  // as the main window would show it, without its unit
    std::array<int, 4> error{};  // the device error an axis shows instead of its value (0: none)
};

class Model {
public:
    explicit Model(const Setup& folder = Setup());
    const Setup& setup() const { return *setup_; }

    // ---- the machine --------------------------------------------------------------------
    std::array<long long, 4> counts{};     // where each scale stands
    std::array<long long, 4> delivered{};  // what the unit last delivered
    std::array<Mark, 4> mark{};            // the unit's reference state per channel
    std::array<Mark, 4> deliveredMark{};
    std::array<int, 4> runs{};             // cycles of a reference run still to go
    std::array<bool, 4> markThere{};       // the run finds its mark
    bool delivering = true;
    std::array<int, 4> errorCode{};  // the device error the unit reports per channel (0: none)
    bool identified = false;  // the unit has delivered in this run: the "Ref" buttons work
    // The machine's clock: how long a cycle takes (a second between steps, a tenth while
    // the machine moves at a steady feed), and the readings of X, Y, Z's scales that changed
    // within the last half second, with when.
    int cycleMillis = 1000;
    long long millis = 0;
    std::deque<std::pair<long long, std::array<Q, 3>>> changes;
    std::array<Q, 3> lastScales{};
    Q feedShown;  // mm/min as quantised, 0 while the machine stands
    Q feedOther;  // the same, or the other step where the speed lies on a rounding boundary
    int feedAxis = 0;  // the axis that moves while a feed is shown

    // ---- what the operator set ----------------------------------------------------------
    std::array<bool, 4> reversed{};
    bool thirdRotary = false;
    bool inches = false;
    std::array<Q, 4> factor;  // linear factors in force
    int tool = 0;
    std::array<Mode, 3> mode{Mode::Off, Mode::Off, Mode::Off};
    int zeroPoint = 0;
    // The tables of the windows "Tooldaten" (length, diameter, their fine corrections) and
    // "Nullpunktdaten" (X, Y, Z), and what was last saved to their files.
    using ToolRow = std::array<Q, 4>;
    std::array<ToolRow, 10> tools{};
    std::array<std::array<Q, 3>, 10> zeroPoints{};
    std::optional<std::array<ToolRow, 10>> toolFile;
    std::optional<std::array<std::array<Q, 3>, 10>> zeroPointFile;
    void resetTables();
    // A table opened from its file: the numbers as saved, no tool or zero point in force.
    void openToolFile()
    {
        tools = *toolFile;
        tool = 0;
    }
    void openZeroPointFile()
    {
        zeroPoints = *zeroPointFile;
        zeroPoint = 0;
    }
    std::array<Q, 4> offset{};
    std::array<std::optional<Q>, 2> centre{};  // X, Y: the scale's reading (before direction) there
    bool restweg = false;
    Window active = Window::Main;
    bool bEntryFocused = false;  // the B window's entry has the focus in its window
    // The names of X, Y, Z as the operator renamed them in this run (B keeps its own).
    std::array<QString, 3> names{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    QString nameOf(Axis a) const { return a == B ? QStringLiteral("B") : names[a]; }

    // ---- the guides ---------------------------------------------------------------------
    struct Guide {
        bool open = false;
        bool running = false;
        bool ended = false;       // past the last hole: the targets read "Ende"
        std::vector<Target> targets;
        int hole = 1;
        unsigned long long takenUp = 0;
        bool compensationChanged = false;
        // Circle: the centre confirmed in this opening; its inputs of the run.
        bool centreConfirmed = false;
        // Lochbild: the targets' decimals and unit at the start, and the pattern.
        Pattern pattern = Pattern::Row;
        // A plan: the other text a target may honestly show (none where there is one).
        std::vector<Target> alternatives;
    };
    Guide circle;
    Guide lochbild;
    Guide planGuide;  // the run of the plan (ModelPlan.cpp)
    PlanModel plan;
    ProbingState probe;  // the window "Antasten"
    unsigned long long clock = 0;

    // ---- the journal of datums ----------------------------------------------------------
    struct Change {
        Axis axis = X;
        Kind kind = Kind::Setzen;
        Q offsetBefore, offsetAfter;
        std::optional<Q> centreBefore, centreAfter;
        Q shiftBefore, shiftAfter;  // the reference shift added then
        bool tableBefore = false, tableAfter = false;
        bool referencedBefore = true, referencedAfter = true;
        Q factorBefore, factorAfter;  // the linear factor in force (Kalibrieren changes it)
    };
    using Step = std::vector<Change>;
    std::vector<Step> undo;
    std::vector<Step> redo;
    std::array<bool, 4> referenced{true, true, true, true};
    // What the journal file keeps of each axis for the next run.
    struct Kept {
        Q offset;
        bool referenced = true;
        bool reversed = false;
        bool rotary = false;
        Q factor;
    };
    std::array<std::optional<Kept>, 4> kept{};
    std::array<std::optional<Kept>, 4> lastRun{};  // as the journal file held it at this run's start
    std::array<bool, 4> askedThisRun{};
    std::array<bool, 4> tableActedThisRun{};  // the error table of the axis has acted in this run
    bool answerRestore = true;  // the operator's answer to "Nullpunkt von … übernehmen?" in this run

    // ---- what the operator was told -----------------------------------------------------
    QStringList messages;    // error boxes of the last command
    QStringList questions;   // questions of the last command
    // The status bar: what was said last, until something else is said.
    QString status = QStringLiteral("Auswertelektronik nicht verbunden");
    // The notice of tables waiting for their marks, given once a run, and what it covered.
    bool tableNoticeGiven = false;
    QString tableNotice;
    QString beforeTableNotice;
    std::optional<HoleLine> lastHole;
    std::vector<HoleLine> holes;  // every hole logged, in order

    // ---- rules --------------------------------------------------------------------------
    int channelOf(Axis a) const { return a == B && thirdRotary ? Z : a; }
    bool found(Axis a) const { return deliveredMark[channelOf(a)] == Mark::Found; }
    bool tableInForce(Axis a) const;
    Q scaleReading(Axis a) const;    // counts x period with the direction; Z rotary: none (0)
    Q tableError(Axis a) const;      // of the axis's table at its scale reading
    Q fromScale(Axis a) const;       // the scale compensated
    Q shiftInForce(Axis a) const;
    Q toolCompensation(Axis a) const;
    Q zeroPointOf(Axis a) const;
    Q spindle(Axis a) const;         // X, Y, Z at the spindle relative to the datum
    Q shown(Axis a) const;           // X, Y, Z as shown (mm); B in degrees, wrapped
    Q centreRelative(Axis a) const;  // X, Y relative to the circle's centre (to the datum without one)
    int decimals() const { return inches ? 4 : 3; }
    Q inUnit(const Q& mm) const;     // mm in the unit of the digits
    Shown text(Axis a) const;        // the digits as the value box shows them

    // Guides.
    Guide* speaker();
    const Guide* speaker() const;
    bool isActive(const Guide& g) const;
    std::optional<Target> currentTarget(const Guide& g) const;
    // How far the axis is from the speaking guide's target (position - target; B the
    // shorter way round), while the guide judges it.
    std::optional<Q> offTarget(Axis a) const;
    Colour colour(Axis a) const;
    bool colourBorderline(Axis a) const;  // within a billionth of the tolerance: either colour
    std::optional<Q> remaining(Axis a) const;
    std::optional<Shown> remainingText(Axis a) const;
    PositionFields positionFields() const;
    // The feed beside the letter of the axis that moves ("Vorschub anzeigen" is on), or "".
    Shown feedNote(Axis a) const;
    // Target labels as the windows show them.
    QString circleTarget(Axis a) const;
    QString lochbildTarget(Axis a) const;
    QString lochbildHoleCounter() const;

    // ---- operator actions ---------------------------------------------------------------
    void beginCommand();
    // One readout cycle: the unit delivers (or not) and the references progress. An axis
    // whose mark is found may be asked to take back the datum of the last run: `asked`
    // hears what the model says (whether it is asked; whether that is a close call a
    // program in doubles may decide either way) and says what happened.
    using Asked = std::function<bool(Axis, bool modelSays, bool closeCall)>;
    void tick(const Asked& asked = [](Axis, bool says, bool) { return says; });
    void moveMachine(int channel, long long delta) { counts[static_cast<std::size_t>(channel)] += delta; }
    void referenceRun(int channel, bool withMark);
    void activate(Window w);

    // Datum operations: the step the journal records (empty: none), whether that is a close
    // call (a change below a billionth of a millimetre, which a program in doubles may see
    // or not), or the message of an error box instead, nothing changed. The caller commits.
    struct Outcome {
        Step step;        // as the model sees it
        Step ifRecorded;  // what a close call records if the program records it
        bool closeCall = false;
        QString message;
    };
    Outcome preset(Axis a, const Q& typedValue);  // in the unit shown (B in degrees)
    // The operator goes into the B window's entry: the status bar says what it is for, each
    // time the entry takes the focus (also when its window comes to the front with it).
    void enterBValue();
    // A button of the B window pressed: the entry has the focus no longer.
    void leaveBValue() { bEntryFocused = false; }
    Outcome nullen(Axis a);
    Outcome ce(Axis a);
    Outcome ref(Axis a);
    Outcome halve(Axis a);
    Outcome confirmCentre();
    Outcome calibrate(Axis a, const Q& newFactor);
    // The recording of an operation done: for a close call `recorded` says whether the
    // program recorded it.
    void commit(const Outcome& outcome, bool recorded = false);
    Outcome outcomeOf(const std::vector<Axis>& axes, Kind kind, const std::array<Q, 4>& offsetBefore,
                      const std::array<std::optional<Q>, 2>& centreBefore,
                      const std::optional<std::array<Q, 4>>& factorBefore = std::nullopt) const;


    // Undo and redo: the text of the status bar.
    QString undoStep();
    QString redoStep();
    void forgetCircleCentres();

    // Tools, zero points, unit, directions.
    void chooseTool(int t, Axis a, Mode m);
    void chooseZeroPoint(int n) { zeroPoint = n; }

    // The guides.
    void openCircle();
    void startCircle(int holeCount, int diameter, int offsetDegrees);
    void circleWeiter();
    void circleEnde();
    void openLochbild();
    void startLochbild(Pattern p, const std::vector<Target>& targetsMm);
    void lochbildWeiter();
    void lochbildEnde();
    void logHole(const Guide& g, bool circleFrame);
    // Logs the guide's current hole when the digits are measured ones; else the refusal.
    bool holeTaken(Guide& g, bool circleFrame);

    // A new run of the program on the same folder, answering the restore questions so.
    void restart(bool takeOver);
    std::optional<Q> restoreOffset(Axis a) const;
    void remember(Axis a);

private:
    std::shared_ptr<const Setup> setup_;
    void takeReadings(const Asked& asked);
    void noteTablesAwaitingReference();
    void noteMotion();
    void noteTablesComingIntoForce();
};

// Degrees into the shown range of B: below 0 turns are added, above 359,999 taken off.
Q wrapDegrees(const Q& degrees);
// -180 < d <= 180.
Q shorterWayRound(const Q& degrees);

}  // namespace sorvana::model
