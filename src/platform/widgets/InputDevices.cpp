/*
 * Goes through the input devices known to Qt and answers true only if a touchscreen but no
 * keyboard is among them.
 */
#include "platform/widgets/InputDevices.h"

#include <QInputDevice>

namespace sorvana {

bool touchScreenWithoutKeyboard()
{
    bool touchScreen = false;
    bool keyboard = false;
    for (const QInputDevice* device : QInputDevice::devices()) {
        touchScreen = touchScreen || device->type() == QInputDevice::DeviceType::TouchScreen;
        keyboard = keyboard || device->type() == QInputDevice::DeviceType::Keyboard;
    }
    return touchScreen && !keyboard;
}

}  // namespace sorvana
