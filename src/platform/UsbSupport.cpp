/*
 * Judges USB support purely by whether a platform-specific path exists; an empty path counts as no
 * support.
 */
#include "platform/UsbSupport.h"

#include <QFileInfo>

namespace sorvana {

QString usbSupportMarkerPath()
{
#ifdef _WIN32
    return QStringLiteral("C:\\Windows\\System32\\winusb.dll");
#else
    return QStringLiteral("/sys/bus/usb");
#endif
}

bool usbSupportPresent(const QString& markerPath)
{
    return !markerPath.isEmpty() && QFileInfo::exists(markerPath);
}

}  // namespace sorvana
