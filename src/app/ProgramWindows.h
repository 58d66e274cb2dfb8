#pragma once
// The program's eight windows, created once in their fixed order and kept for the run,
// and the wiring between them: no window knows another; each asks through a small
// interface that this object answers.

#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"
#include "readout/ui/MainWindowPeers.h"
#include "readout/ui/TAnzeige_1.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"

#include <memory>

namespace sorvana {

class TNullpunktdaten;
class TTooldaten;
class TTeilkreis;
class TInfo;
class TB_Achse_Form;

class ProgramWindows : private MainWindowPeers, private AxisSettingsHost, private PortDialogHost {
public:
    ProgramWindows(ReadoutCore& core, TAnzeige_1::Services services);
    ~ProgramWindows() override;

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

private:
    // MainWindowPeers
    void showZeroPointWindow() override;
    void showToolWindow() override;
    void showBoltCircleWindow() override;
    void showInfoWindow() override;
    AxisSettingsForm& axisSettingsForm() override;
    void offerPorts(const QList<int>& portNumbers) override;
    void showPortDialog() override;
    void setBAxisWindowVisible(bool visible) override;
    void showRotaryAxis(const AxisPicture& picture) override;
    void setRotaryReferenceCaption(const QString& caption) override;
    void setRotaryReferenceEnabled(bool enabled) override;
    QSize bAxisWindowFrame() const override;
    void placeBAxisWindowClient(const QPoint& globalTopLeft) override;
    void setAxisNames(const std::array<QString, 3>& names) override;
    void setCircleToolNumber(const QString& text) override;

    // AxisSettingsHost
    void saveAndReloadSettings() override;
    void bringMainWindowToFront() override;

    // PortDialogHost
    void setStatusText(const QString& text) override;
    void openChosenPort() override;
};

}  // namespace sorvana
