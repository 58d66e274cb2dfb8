#pragma once
// The main window's layout rule: from the client size, the design sizes and the
// controls as they are now, it computes the new place and size of the controls, the
// size of the large digits of X, Y and Z, the axis letters beside them, the fitted fonts
// and where the B-axis window goes. Pure arithmetic over a text measure; the window
// applies the result by name.

#include "core/TextMeasure.h"
#include "readout/DesignGeometry.h"
#include "core/FontFit.h"

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace sorvana {

// The design client size and the design sizes of the twelve controls the rule scales,
// taken once from the design table when the main window is created.
struct DesignLayout {
    QSize client;               // client area, 792 x 533
    int upDown1Width = 0;       // UpDown1
    int werkzeugNrWidth = 0;    // Werkzeug_Nr
    QSize labelT;               // Label_T
    QSize memTool;              // MemTool
    int radioGroup1Width = 0;   // RadioGroup1
    int statusBarHeight = 0;    // StatusBar1
    int statusPanelWidth = 0;   // StatusBar1's first panel
    QSize buttonX;              // ButtonX
    int clearWidth = 0;         // Nulpunktx_loeschen ("CE")
    int setzenWidth = 0;        // Setzen
    int nullenWidth = 0;        // Zaehlerx_Nullen
    int referenceWidth = 0;     // Referenzpunkt_X
    int renameWidth = 0;        // x_umbenennen
};

// Reads the twelve sizes from `design` (controls missing there count as 0 x 0).
DesignLayout makeDesignLayout(const GeometryTable& design = designGeometry(),
                              QSize client = kDesignClientSize,
                              int statusPanelWidth = kDesignStatusPanel0Width);

FontSpec arialBold();

// Font name and style of the controls whose size the rule fits.
struct LayoutFonts {
    FontSpec digits = arialBold();     // PaintBox1
    FontSpec buttons = arialBold();    // Referenzpunkt_X
    FontSpec selectors = arialBold();  // Werkzeug_Nr
    FontSpec groups = arialBold();     // RadioGroup1
    FontSpec statusBar = arialBold();  // StatusBar1
};

// What an axis letter shows: the axis's name, with an arrow while the digits are the
// distance still to go.
struct AxisLetter {
    QString name;               // empty: room as for a "W"
    bool distanceToGo = false;
};

// The letter's text: "X", or "X→" while the digits are the distance still to go.
QString letterText(const AxisLetter& letter);

struct LayoutRequest {
    QSize client;                      // current client width and height
    GeometryTable geometry;            // the controls as they are now (start: designGeometry())
    LayoutFonts fonts;
    std::array<bool, 3> errorShown{};  // X, Y, Z: the axis shows its error layout
    std::array<AxisLetter, 3> letters{};  // X, Y, Z
    bool closing = false;              // the exit was confirmed: leave the B-axis window be
    QSize bWindowFrame;                // B-axis window: outer size minus client size
};

struct LayoutResult {
    GeometryTable geometry;             // new rects of the controls the rule places
    std::array<int, 3> valueFontSize{}; // X, Y, Z digits and rename edit (the letter's font
                                        // is in fontSizes: smaller beside an arrow)
    QHash<QString, int> fontSizes;      // new font sizes of the controls the rule fits
    int statusPanelWidth = 0;           // StatusBar1's first panel
    std::optional<QPoint> bWindowTopLeft;  // none while closing
};

// The sample the digits are fitted to: "-8888,888", or the longest error text while
// the axis shows its error layout.
QString valueSample(bool errorShown);

// The layout rule. Sizes never come out negative; font sizes stay within
// kSmallestFontSize..kLargestFontSize, and the buttons, number selectors and status bar
// get at least 9 points.
LayoutResult FormResize(const LayoutRequest& request, const DesignLayout& design,
                        TextMeasure& measure);

}  // namespace sorvana
