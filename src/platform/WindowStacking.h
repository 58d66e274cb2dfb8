#pragma once
// Always-on-top on and off for a top-level window found by its exact title, without
// moving, sizing or activating it. The window may belong to another program.

#include <QString>

namespace sorvana {

class WindowStacking {
public:
    virtual ~WindowStacking() = default;
    // Does nothing when no window has that title.
    virtual void setTopmost(const QString& title, bool topmost) = 0;
};

inline const QString kBAxisWindowTitle = QStringLiteral("B-Achse");
inline const QString kDxfWindowTitle = QStringLiteral("DXF erstellen");

// Before a secondary window is shown: the B-axis window stops covering it.
inline void lowerBWindow(WindowStacking& stacking)
{
    stacking.setTopmost(kBAxisWindowTitle, false);
}

// When a secondary window is left: the B-axis window and the drawing program's window
// come back on top.
inline void raiseTopWindows(WindowStacking& stacking)
{
    stacking.setTopmost(kBAxisWindowTitle, true);
    stacking.setTopmost(kDxfWindowTitle, true);
}

}  // namespace sorvana
