/*
 * Gives the probing window what it asks for and carries its results back into the program. A touch
 * yields the X and Y scale readings from the readout core; the window turns them into displayed
 * positions through the functions of datumFrame, and each readout cycle makes it follow the datum
 * again. A result goes one of three ways: into the axes' set offsets as one journal step, into a
 * row of the zero-point table, or as an angle to Lochbild. Refusals travel back as message texts.
 */
#include "app/ProbingWiring.h"

#include "app/JournalWiring.h"
#include "app/MotionWatch.h"
#include "boltcircle/ui/TLochbild.h"
#include "core/NumberText.h"
#include "core/ReadingCheck.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "probing/ProbingInputs.h"
#include "probing/ui/TAntasten.h"
#include "readout/AxisDisplay.h"
#include "readout/ui/TAnzeige_1.h"
#include "settings/OptionSettings.h"
#include "tools/ToolTable.h"
#include "ui/WidgetLook.h"
#include "zeropoints/ZeroPointChecks.h"
#include "zeropoints/ZeroPointTable.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QEvent>

#include <cmath>

namespace sorvana {

ProbingWiring::ProbingWiring(const Parts& parts) : parts_(parts)
{
    // ProbingHost is a private base, so the conversion has to happen inside this class;
    // make_unique could not perform it.
    ProbingHost& host = *this;
    window_ = std::make_unique<TAntasten>(parts_.dialogs, host);
    window_->installEventFilter(this);
    show_ = WindowShow{window_.get(), true, true};
    addWindowItem(parts_.main, parts_.stacking, parts_.main.menu("Bearbeiten"), "Antasten1", QStringLiteral("Antasten …"),
                  2200, show_);
}

// Defined here, where TAntasten is a complete type; the header merely declares it, which is not
// enough for unique_ptr to delete it.
ProbingWiring::~ProbingWiring() = default;

void ProbingWiring::AntastenClick()
{
    showFromMain(parts_.main, parts_.stacking, show_);
}

bool ProbingWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get() && event->type() == QEvent::Hide)
        raiseTopWindows(parts_.stacking);
    return QObject::eventFilter(watched, event);
}

void ProbingWiring::presented(const std::array<AxisPicture, 4>&, bool)
{
    window_->followDatum();
}

Outcome<MachinePoint> ProbingWiring::touch()
{
    if (const std::optional<QString> refusal = readingsRefusal(parts_.core, {AxisId::X, AxisId::Y}))
        return Outcome<MachinePoint>::refused(*refusal);
    // As a circle centre is kept: the scale's reading, before the count direction.
    return {MachinePoint{parts_.core.axis(AxisId::X).scaledValue, parts_.core.axis(AxisId::Y).scaledValue}, QString()};
}

DatumFrame ProbingWiring::datumFrame()
{
    // Not a snapshot: both functions read the core when called, so a frame handed out earlier
    // follows a later change of datum or count direction. They capture this object and must not
    // outlive it.
    return {[this](AxisId axis, double scaleReading) {
                return spindleReadingAt(parts_.core, axis, scaleReading, parts_.main.zeroPointShift(axis));
            },
            [this](AxisId axis) { return parts_.core.settingsOf(axis).reversed; }};
}

const MotionEstimate& ProbingWiring::motion() const
{
    return parts_.motion.estimate();
}

LengthUnit ProbingWiring::lengthUnit() const
{
    return parts_.core.lengthUnit;
}

int ProbingWiring::shownDecimals(AxisId axis) const
{
    return sorvana::shownDecimals(parts_.core.lengthUnit, parts_.core.settingsOf(axis).decimals);
}

AxisNames ProbingWiring::axisNames() const
{
    return {parts_.core.settingsOf(AxisId::X).name, parts_.core.settingsOf(AxisId::Y).name};
}

std::optional<double> ProbingWiring::toolDiameter(int toolNumber) const
{
    if (toolNumber < 1 || toolNumber > kToolCount)
        return std::nullopt;
    const double diameter =
        parts_.tools.value(toolNumber, ToolField::Diameter) + parts_.tools.value(toolNumber, ToolField::DiameterFine);
    // NaN passes a test for <= 0, hence the separate finiteness check. A diameter of 10 with a
    // fine part of 0.02 gives 10.02; a sum of 0 counts as no diameter.
    if (!std::isfinite(diameter) || diameter <= 0)
        return std::nullopt;
    return diameter;
}

QString ProbingWiring::finderDiameterSetting() const
{
    return readFinderDiameter(parts_.main.settingsFile());
}

void ProbingWiring::rememberFinderDiameter(const QString& text)
{
    if (const auto message = writeFinderDiameter(parts_.main.settingsFile(), text))
        parts_.dialogs.error(*message);
}

void ProbingWiring::takeOverDatum(const std::vector<DatumTakeOver>& takeOvers)
{
    // The axis reads `value` where the result lies: its set offset moves by the difference.
    std::vector<AxisId> axes;
    for (const DatumTakeOver& t : takeOvers)
        axes.push_back(t.axis);
    // The change adds to the offset already set: a result at 12.5 that is to read 5 moves it by
    // -7.5.
    parts_.journal.recordTogether(axes, DatumKind::Antasten, [&] {
        for (const DatumTakeOver& t : takeOvers)
            parts_.core.axis(t.axis).setOffset += t.value - t.resultPosition;
    });
}

std::optional<QString> ProbingWiring::writeZeroPoint(int row, const std::vector<DatumTakeOver>& takeOvers)
{
    if (row < 1 || row > kZeroPointRows)
        return kProbingZeroPointMessage;
    // The result lies at resultPosition with the zero point selected now (its coordinate
    // taken off, 0 without one); with the row selected instead it reads `value`. A
    // coordinate the table would refuse is not written, nor is any other.
    const auto coordinate = [&](const DatumTakeOver& t) { return t.resultPosition + parts_.main.zeroPointShift(t.axis) - t.value; };
    // All coordinates are checked before the first is written, so a refusal leaves the row
    // untouched. With a result at 40, a shift of 10 in force and a wanted value of 0, the
    // coordinate is 50.
    for (const DatumTakeOver& t : takeOvers)
        if (!zeroPointInRange(coordinate(t)))
            return zeroPointTooLargeMessage(t.axis);
    for (const DatumTakeOver& t : takeOvers)
        parts_.zeroPoints.setCoordinate(row, t.axis, formatGeneral(coordinate(t)));
    parts_.zeroPointWindow.showTable();
    return std::nullopt;
}

void ProbingWiring::offerRowAngle(double degrees)
{
    parts_.holePatterns.setRowAngle(degrees);
    // Both windows stand top right: Lochbild takes over.
    window_->hide();
    // Shown after the hide, because hiding runs eventFilter, which raises the top windows; in the
    // other order that raise would come after Lochbild had been brought up.
    parts_.showHolePatterns();
}

void ProbingWiring::showMainWindow()
{
    showInFront(&parts_.main);
}

}  // namespace sorvana
