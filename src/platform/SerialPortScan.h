#pragma once
// The port search: which port numbers lead to a serial device that can be opened now.

#include "platform/PortMap.h"

#include <QList>

namespace sorvana {

// The numbers first..last, in ascending order, whose device opens exclusively and
// reports its line state. Each port is closed again at once; ports in use by another
// program are left out.
QList<int> findOpenablePorts(const PortMap& ports, int first = kFirstPortNumber, int last = kLastPortNumber);

}  // namespace sorvana
