#pragma once
// The main window as designed: every control's place and size at the design client
// size 792 x 533 (96 pixels per inch), each rect in its parent's coordinates, and the
// design font size of each control. The window builds its controls from this table;
// the layout rule scales from it.

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>

namespace sorvana {

// Control name -> rect in its parent's coordinates.
using GeometryTable = QHash<QString, QRect>;

inline constexpr QSize kDesignClientSize{792, 533};
// The two status bar panels: connection messages, date and time.
inline constexpr int kDesignStatusPanel0Width = 610;
inline constexpr int kDesignStatusPanel1Width = 190;

struct DesignControl {
    const char* name;
    const char* parent;  // "" for the client area (below the menu bar)
    QRect rect;          // in the parent's coordinates
    int fontSize;        // points
};

// Every control of the main window's client area, parents before their children.
std::span<const DesignControl> designControls();

// The design rects of all controls.
GeometryTable designGeometry();

// Design font size of a control; 0 for a name that is not in the table.
int designFontSize(const QString& name);

// Name of the control's parent ("" for the client area, also for unknown names).
QString designParentOf(const QString& name);

}  // namespace sorvana
