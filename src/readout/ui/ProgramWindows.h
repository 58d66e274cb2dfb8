#pragma once
// The program's eight windows, created once in their fixed order and kept for the run.

#include "readout/ui/TAnzeige_1.h"

#include <memory>

namespace sorvana {

class ProgramWindows {
public:
    ProgramWindows(ReadoutCore& core, TAnzeige_1::Services services);
    ~ProgramWindows();

    // Main window maximised; the B-axis window follows the setting (shown by the start sequence).
    void showMain();

    std::unique_ptr<TAnzeige_1> main;
    std::unique_ptr<TNullpunktdaten> zeroPoints;
    std::unique_ptr<TReferenzpunktverschiebungform> axisSettings;
    std::unique_ptr<TTooldaten> tools;
    std::unique_ptr<TTeilkreis> boltCircle;
    std::unique_ptr<TInfo> info;
    std::unique_ptr<TB_Achse_Form> bAxis;
    std::unique_ptr<TSerielle_Schnittstelle_oeffnen> portDialog;
};

}  // namespace sorvana
