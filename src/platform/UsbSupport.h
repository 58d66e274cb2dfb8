#pragma once
// Whether this system has USB support at all; without it the sensor library is not tried.

#include <QString>

namespace sorvana {

// The path whose presence stands for the system's USB support.
// Windows: the system's generic USB driver "C:\Windows\System32\winusb.dll".
// Linux: the kernel's USB device tree "/sys/bus/usb".
QString usbSupportMarkerPath();

// True when `markerPath` exists (file or folder).
bool usbSupportPresent(const QString& markerPath = usbSupportMarkerPath());

}  // namespace sorvana
