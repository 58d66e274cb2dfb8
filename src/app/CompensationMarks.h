#pragma once
// The mark of an error-compensated scale after every readout cycle: "K" beside the letter
// of X, Y and Z and on the B window, grey "K?" while the axis's table waits for its
// reference mark, telling the factor and table when the pointer rests on it.

#include "readout/ReadoutObserver.h"

#include <array>

namespace sorvana {

class LetterMark;
class TAnzeige_1;
class TB_Achse_Form;
struct ReadoutCore;

class CompensationMarks : public ReadoutObserver {
public:
    CompensationMarks(const ReadoutCore& core, TAnzeige_1& main, TB_Achse_Form& bAxis);

    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

private:
    const ReadoutCore& core_;
    std::array<LetterMark*, 3> marks_{};
    TB_Achse_Form& bAxis_;
};

}  // namespace sorvana
