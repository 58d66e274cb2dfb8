#pragma once
// Always-on-top for any top-level window on the desktop, found by its exact title,
// including windows of other programs.
//
// On X11 it asks the window manager through the _NET_WM_STATE client message; on
// Windows it changes the window's z-order band. This program's own windows always go
// through Qt's stays-on-top flag, so Qt's view of them stays in step. Without an X
// server (offscreen, Wayland) only this program's own windows are reached.

#include "platform/WindowStacking.h"
#include "platform/widgets/OwnWindowStacking.h"

#include <cstdint>

struct xcb_connection_t;

namespace sorvana {

class X11WindowStacking : public WindowStacking {
public:
    // Uses the application's own X connection when it runs on X11.
    X11WindowStacking();
    // Uses the given connection (another display, for example); it is not closed here
    // and must outlive this object. Null means: own windows only.
    explicit X11WindowStacking(xcb_connection_t* connection);

    void setTopmost(const QString& title, bool topmost) override;

private:
    void internAtoms();
    void setTopmostOnDesktop(const QString& title, bool topmost);

    OwnWindowStacking m_own;
    xcb_connection_t* m_connection = nullptr;
    bool m_sharesQtConnection = false;
    std::uint32_t m_netWmName = 0;
    std::uint32_t m_utf8String = 0;
    std::uint32_t m_netWmState = 0;
    std::uint32_t m_netWmStateAbove = 0;
};

}  // namespace sorvana
