#pragma once
// A drawing read from a DXF file: the holes it marks (circles and points, with the blocks
// they are inserted through expanded), the lines and arcs drawn thin beside them, the layers
// of both and the unit the file names. Lengths are in the drawing's own unit, positions in
// its world coordinates seen from above (+Z).
//
// Read: ASCII DXF from R12 on (a binary one is refused); the HEADER's $INSUNITS and
// $MEASUREMENT; in ENTITIES and BLOCKS the CIRCLE, POINT, LINE, ARC, LWPOLYLINE, POLYLINE
// (2D and 3D; meshes left out) and INSERT with scale, rotation and an array's rows and
// columns. Everything else, and all of paper space, is passed over and not kept.
// - A closed polyline of two half circles the same way round (bulge 1 or -1) is a hole.
// - An entity drawn with the extrusion (0,0,-1), as a mirror leaves it, is seen from above
//   with its x the other way; one on any other plane is left out.
// - An entity of layer 0 in a block takes the layer of the insert that placed it.
// - A circle in a block stretched more one way than the other is an ellipse: no hole.
// - Inserts are expanded as they are read once BLOCKS is read (else at the end); a block
//   inserting itself (directly or through others), missing or defined twice is refused.
// - A file must end with EOF: one cut short is refused, not read in part.
// Numbers in the C notation the format prescribes ("12.5"), whatever the locale.

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sorvana {

// A circle's centre with its diameter, or a point (diameter 0).
struct DrawingHole {
    double x = 0;
    double y = 0;
    double diameter = 0;
    int layer = 0;       // into Drawing::layers
    int sourceLine = 0;  // the line of the entity in the file; for a hole of a block, of the insert in ENTITIES
};

struct DrawingLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int layer = 0;
};

// Counter-clockwise from `startAngle` to `endAngle`, in degrees.
struct DrawingArc {
    double x = 0, y = 0, radius = 0;
    double startAngle = 0, endAngle = 0;
    int layer = 0;
};

// What the header says of the unit.
struct DrawingUnits {
    // One drawing unit in millimetres; 0 when the file names no unit of length ($INSUNITS
    // missing, 0 for "unitless", or not a length this reader knows). Then the operator is asked.
    double millimetres = 0;
    // $INSUNITS as written (-1: none).
    int code = -1;
    // $MEASUREMENT: 0 imperial, 1 metric (-1: none). Not a unit: the answer to offer first
    // when the operator is asked.
    int measurement = -1;
};

struct Drawing {
    DrawingUnits units;
    std::vector<DrawingHole> holes;  // as drawn: in the order of the file, blocks expanded where inserted
    std::vector<DrawingLine> lines;
    std::vector<DrawingArc> arcs;
    QStringList layers;  // of the holes, lines and arcs, in the order they first appear
};

// Where a file stops being read. Every count of the file is held to these.
struct DrawingLimits {
    qint64 bytes = 200LL * 1000 * 1000;
    int lineLength = 4096;  // bytes of one line, its end not counted
    // Entities read in ENTITIES and BLOCKS; each vertex of a polyline counts as one.
    int entities = 1000000;
    // Holes, lines and arcs made, and block instances expanded (an array's every cell).
    int items = 2000000;
    int depth = 16;  // blocks inserted in blocks
};

struct DrawingRead {
    std::optional<Drawing> drawing;
    int line = 0;     // the line the message names
    QString message;  // "Zeile 1234: ..." when there is no drawing
};

// Reads an ASCII DXF from `device` (open for reading) pair of lines by pair of lines.
DrawingRead readDrawing(QIODevice& device, const DrawingLimits& limits = {});

// The file at `path`; a file that cannot be opened gives a message naming it.
DrawingRead readDrawingFile(const QString& path, const DrawingLimits& limits = {});

}  // namespace sorvana
