/*
 * Shows the compensation state of each axis after a readout cycle. The constructor adds one mark
 * to the main window for each linear axis, and presented() then sets text, tip and colour from the
 * axis pictures. B has no entry among these marks; its state goes to its own window.
 */
#include "app/CompensationMarks.h"

#include "compensation/CompensationSettings.h"
#include "readout/ui/TAnzeige_1.h"
#include "rotary/ui/TB_Achse_Form.h"

namespace sorvana {

CompensationMarks::CompensationMarks(const ReadoutCore& core, TAnzeige_1& main, TB_Achse_Form& bAxis)
    : core_(core), bAxis_(bAxis)
{
    for (AxisId a : kLinearAxes)
        marks_[channelOf(a)] = main.addLetterMark(a, QStringLiteral("Kompensation") + axisLetter(a), LetterMark::Line::Top);
}

void CompensationMarks::presented(const std::array<AxisPicture, 4>& pictures, bool)
{
    for (AxisId a : kAllAxes) {
        const CompensationMark state = pictures[channelOf(a)].compensation;
        const bool awaiting = state == CompensationMark::AwaitingReference;
        // Without compensation the text is empty but is still passed on, which clears a mark left
        // from an earlier cycle.
        const QString text = state == CompensationMark::None ? QString() : compensationMarkText(awaiting);
        const QString tip = text.isEmpty() ? QString() : compensationMarkTip(a, core_.compensationOf(a), awaiting);
        if (a == AxisId::B)
            bAxis_.setCompensationMark(text, tip, awaiting);
        else
            marks_[channelOf(a)]->say(text, tip, awaiting ? QColor(Qt::gray) : QColor(Qt::darkBlue));
    }
}

}  // namespace sorvana
