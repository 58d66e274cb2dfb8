/*
 * Probes the numbers in turn with one reused SerialPort, closing it before the next, and collects
 * those that open.
 */
#include "platform/SerialPortScan.h"

#include "platform/SerialPort.h"

namespace sorvana {

QList<int> findOpenablePorts(const PortMap& ports, int first, int last)
{
    QList<int> found;
    SerialPort port;
    for (int n = first; n <= last; ++n) {
        const QString device = ports.devicePath(n);
        if (!device.isEmpty() && port.open(device))
            found.append(n);
        port.close();
    }
    return found;
}

}  // namespace sorvana
