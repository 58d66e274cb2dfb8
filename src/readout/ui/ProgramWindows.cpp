/*
 * Creates the program's windows, hands them to the main window and owns them until this object is
 * destroyed.
 */
#include "readout/ui/ProgramWindows.h"

#include "boltcircle/ui/TTeilkreis.h"
#include "device/ui/TSerielle_Schnittstelle_oeffnen.h"
#include "info/ui/TInfo.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "tools/ui/TTooldaten.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace sorvana {

ProgramWindows::ProgramWindows(ReadoutCore& core, TAnzeige_1::Services services)
{
    // The main window has to exist first, because the axis settings window and the port dialog are
    // handed its pointer below.
    main = std::make_unique<TAnzeige_1>(core, services);
    zeroPoints = std::make_unique<TNullpunktdaten>();
    axisSettings = std::make_unique<TReferenzpunktverschiebungform>(core, services.dialogs, services.stacking);
    axisSettings->setMainWindow(main.get());
    tools = std::make_unique<TTooldaten>();
    boltCircle = std::make_unique<TTeilkreis>();
    info = std::make_unique<TInfo>();
    bAxis = std::make_unique<TB_Achse_Form>();
    portDialog = std::make_unique<TSerielle_Schnittstelle_oeffnen>(core, services.stacking, main.get());

    SecondaryWindows w;
    w.zeroPoints = zeroPoints.get();
    w.axisSettings = axisSettings.get();
    w.tools = tools.get();
    w.boltCircle = boltCircle.get();
    w.info = info.get();
    w.bAxis = bAxis.get();
    w.portDialog = portDialog.get();
    // Only plain pointers are handed over; ownership stays with the members of this class.
    main->attachWindows(w);
}

// After this body the members are destroyed in reverse order of declaration, from the port dialog
// to the main window, which therefore outlives the windows it points to.
ProgramWindows::~ProgramWindows()
{
    // The main window's timers must not run into windows already gone.
    main->Timer1->stop();
    main->Schleife->stop();
}

void ProgramWindows::showMain()
{
    // Maximised; the size is set as well, for desktops without a window manager.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
}

}  // namespace sorvana
