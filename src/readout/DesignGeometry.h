#pragma once
// The main window as designed: every control's place and size at the design client
// size 792 x 533 (96 pixels per inch), each rect in its parent's coordinates, and the
// design font size of each control. The window builds its controls from this table;
// the layout rule scales from it.

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <span>

namespace sorvana {

// The controls of one axis block of X, Y or Z, by role.
struct AxisControls {
    const char* block;        // Anzeige_x
    const char* panel;        // PanelX, the digit panel
    const char* letter;       // Anzeige1X
    const char* valueBox;     // PaintBox1
    const char* rename;       // x_umbenennen
    const char* axisButton;   // ButtonX
    const char* clear;        // Nulpunktx_loeschen ("CE")
    const char* presetEntry;  // Setzen_X
    const char* preset;       // Setzen
    const char* zero;         // Zaehlerx_Nullen
    const char* reference;    // Referenzpunkt_X
    const char* errorBar;     // Fehler1
    const char* group;        // RadioGroup1, the compensation group beside the block
    const char* edgeLabel;    // Label12, empty, at the right edge of the digit panel
};

// X, Y, Z.
inline constexpr std::array<AxisControls, 3> kAxisControls{{
    {"Anzeige_x", "PanelX", "Anzeige1X", "PaintBox1", "x_umbenennen", "ButtonX", "Nulpunktx_loeschen", "Setzen_X",
     "Setzen", "Zaehlerx_Nullen", "Referenzpunkt_X", "Fehler1", "RadioGroup1", "Label12"},
    {"Anzeige_y", "PanelY", "Anzeige2Y", "PaintBox2", "y_umbenennen", "ButtonY", "Nulpunkty_loeschen", "Setzen_y",
     "SetzenY", "Zaehlery_Nullen", "Referenzpunkt_y", "Fehler2", "RadioGroup2", "Label16"},
    {"Anzeige_z", "PanelZ", "Anzeige3Z", "PaintBox3", "z_umbenennen", "ButtonZ", "Nulpunktz_loeschen", "Setzen_Z",
     "SetzenZ", "Zaehlerz_Nullen", "Referenzpunkt_z", "Fehler3", "RadioGroup3", "Label20"},
}};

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
