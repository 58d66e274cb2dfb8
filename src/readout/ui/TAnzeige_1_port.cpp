// The main window's port handling: the search for serial ports in the first cycle, and
// "Löschen", which forgets the port.

#include "readout/ui/TAnzeige_1.h"

#include "readout/ui/MainWindowPeers.h"
#include "platform/Dialogs.h"
#include "platform/SerialPortScan.h"
#include "ui/WidgetLook.h"
#include "settings/SettingsFile.h"

#include <QAction>

namespace sorvana {

void TAnzeige_1::searchPortsAndAsk()
{
    // The ports are handed over before the question, so they are already known when a yes opens
    // the port dialog. Without peers nothing is searched, but the question is still asked.
    if (peers_ != nullptr)
        peers_->offerPorts(findOpenablePorts(PortMap::forProgram(services_.programFolder)));
    setStatusText(QStringLiteral("Kein Auswertegerät verbunden!"));
    if (services_.dialogs.confirm(QStringLiteral("Ist eine Velmora an einer Seriellen Schnittstelle angeschlossen ?"))
        && peers_ != nullptr)
        peers_->showPortDialog();
}

void TAnzeige_1::loeschenClick()
{
    if (!services_.dialogs.confirm(QStringLiteral("Soll die Schnittstelle in der INI Datei gelöscht werden?")))
        return;
    // Built before ComClick is reset: for port 3 it names COM3, and one line later it would name
    // COM0.
    setStatusText(QStringLiteral("Velmora von COM%1 getrennt").arg(core_.ComClick));
    core_.ComClick = 0;
    if (device_ != nullptr)
        device_->close();
    // Zero is stored as "no port". If writing fails, only the message follows; the port stays
    // forgotten in the running program.
    if (!writeComPort(settingsFile_, core_.ComClick))
        services_.dialogs.error(cannotWriteMessage(settingsFile_.path()));
}

}  // namespace sorvana
