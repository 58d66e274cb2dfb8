// Reading a DXF file section by section: the header's units, the blocks (kept, as they are
// needed wherever they are inserted) and the entities (expanded into holes, lines and arcs
// as they are read, so that nothing of the file is kept but what it draws). Inserts of
// blocks are expanded with their map of the plane, to a limited depth; a block met again on
// its own way down is refused.
#include "drawing/Drawing.h"
#include "drawing/DxfPairs.h"
#include "drawing/PlaneMap.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sorvana {

namespace {

// Circles and points both end up as holes, and so does a polyline of two half circles; an insert
// draws nothing itself but the entities of its block.
enum class Kind { Circle, Point, Line, Arc, Polyline, Insert };

// The bulge belongs to the segment that starts at this vertex: 0 is a straight line, 1 a half
// circle counterclockwise, -1 the same clockwise.
struct Vertex {
    double x = 0, y = 0, bulge = 0;
};

// An entity as far as it is kept: a block keeps these until the end of the reading.
struct Entity {
    Kind kind = Kind::Point;
    int line = 0;   // of its "0" pair
    // Index 0 is layer "0", which draw() treats apart, so an entity without a layer pair falls
    // under the same rule.
    int layer = 0;  // into Reader::layerNames_
    bool mirrored = false;  // extrusion (0,0,-1)
    bool skipped = false;   // in paper space, or on a plane other than the drawing's
    double x = 0, y = 0;    // centre, point, start of a line, insertion point
    double x2 = 0, y2 = 0;  // end of a line
    double radius = 0, startAngle = 0, endAngle = 360;
    // INSERT
    QByteArray block;  // the name as written
    double scaleX = 1, scaleY = 1, rotation = 0, columnSpacing = 0, rowSpacing = 0;
    // At least 1 each, as readEntity raises a written 0 to 1; otherwise the insert would draw
    // nothing.
    int columns = 1, rows = 1;
    // LWPOLYLINE and POLYLINE
    std::vector<Vertex> vertices;
    bool closed = false;
    bool world = false;  // a 3D polyline: its vertices in world coordinates
};

// While an insert is expanded, draw() knows a block by its address in Reader::blocks_, so nothing
// may be put into that table during the expansion.
struct Block {
    QByteArray name;
    int line = 0;
    double baseX = 0, baseY = 0;
    std::vector<Entity> entities;
};

// Length of one unit of $INSUNITS in millimetres (0: no length).
double millimetresOf(int code)
{
    switch (code) {
    case 1: return 25.4;                   // inch
    case 2: return 304.8;                  // foot
    case 3: return 1609344;                // mile
    case 4: return 1;                      // millimetre
    case 5: return 10;                     // centimetre
    case 6: return 1000;                   // metre
    case 7: return 1e6;                    // kilometre
    case 8: return 25.4e-6;                // microinch
    case 9: return 0.0254;                 // mil
    case 10: return 914.4;                 // yard
    case 11: return 1e-7;                  // ångström
    case 12: return 1e-6;                  // nanometre
    case 13: return 1e-3;                  // micrometre
    case 14: return 100;                   // decimetre
    case 15: return 1e4;                   // decametre
    case 16: return 1e5;                   // hectometre
    // The first operand must be a double: 1200 / 3937 in whole numbers would be 0. The result is
    // about 304.8006 mm, against 304.8 for the plain foot.
    case 21: return 1200.0 / 3937 * 1000;  // US survey foot
    default: return 0;
    }
}

// Blocks and layers are looked up by this key, so "Bohrung" and "BOHRUNG" are one name. The upper
// case reaches ASCII letters alone; other bytes stay as written.
QByteArray nameKey(QByteArrayView name) { return name.toByteArray().toUpper(); }

class Reader {
public:
    // Layer "0" must be entered first, as draw() compares with index 0. The depth is held between
    // 0 and 64 because draw() and drawInsert() call each other once per level; at 0 any insert is
    // refused.
    Reader(QIODevice& device, const DrawingLimits& limits)
        : pairs_(device, limits), limits_(limits), depthLimit_(std::clamp(limits.depth, 0, 64))
    {
        layerNames_.append(QStringLiteral("0"));
        layerKeys_.insert(QByteArray("0"), 0);
    }

    DrawingRead read()
    {
        DrawingRead result;
        // Inserts that came before the blocks can be expanded once the whole file is read. On a
        // fault the drawing collected so far is held back, and the result carries the line and
        // message instead.
        if (readFile() && expandPending())
            result.drawing = std::move(drawing_);
        else {
            result.line = pairs_.faultLine();
            result.message = pairs_.faultMessage();
        }
        return result;
    }

private:
    bool fail(int line, const QString& reason) { return pairs_.fail(line, reason); }

    // The end of the data where more was to come.
    bool endedEarly(const QString& reason)
    {
        // next() returns false at a fault as well as at the end of the data; a fault has its own
        // message already and keeps it.
        if (pairs_.failed())
            return false;
        return fail(pairs_.linesRead(), reason);
    }

    QString number(int n) const { return QLocale().toString(n); }

    // ---- sections ----

    bool readFile()
    {
        if (!pairs_.next()) {
            // No line at all means an empty file. If the device failed on its first line, that
            // fault is already set and this one changes nothing.
            if (pairs_.linesRead() == 0)
                return fail(1, QStringLiteral("Die Datei ist leer."));
            return endedEarly(QStringLiteral("Die Datei ist keine DXF-Datei."));
        }
        bool first = true;
        while (true) {
            // Comment pairs (code 999) may stand before, between and after the sections, so they
            // are passed over without touching `first`.
            if (pairs_.code() == 999) {
                if (!pairs_.next())
                    return endedEarly(QStringLiteral("Die Datei endet ohne EOF."));
                continue;
            }
            // Reading stops here; whatever follows EOF is not looked at.
            if (pairs_.isStart("EOF"))
                return true;
            if (!pairs_.isStart("SECTION")) {
                if (first)
                    return fail(pairs_.valueLine(), QStringLiteral("Die Datei ist keine DXF-Datei (sie beginnt nicht mit SECTION)."));
                return fail(pairs_.valueLine(), QStringLiteral("%1 steht außerhalb eines Abschnitts (SECTION fehlt).")
                                               .arg(quotedText(pairs_.text().trimmed())));
            }
            first = false;
            const int sectionLine = pairs_.valueLine();
            if (!pairs_.next())
                return endedEarly(QStringLiteral("Die Datei endet nach SECTION."));
            if (pairs_.code() != 2)
                return fail(sectionLine, QStringLiteral("Der Abschnitt hat keinen Namen."));
            const QByteArray name = pairs_.trimmed().toByteArray();
            if (!pairs_.next())
                return endedEarly(QStringLiteral("Die Datei endet im Abschnitt %1 ohne ENDSEC.").arg(QString::fromLatin1(name)));
            // The section methods share one contract: they start at the pair after the name and,
            // on success, leave ENDSEC as the current pair. The next() below steps over it.
            bool ok = false;
            if (name == "HEADER")
                ok = readHeader(name);
            else if (name == "BLOCKS")
                ok = readBlocks(name);
            else if (name == "ENTITIES")
                ok = readEntities(name);
            else
                ok = skipSection(name);
            if (!ok)
                return false;
            // ENDSEC is the current pair.
            if (!pairs_.next())
                return endedEarly(QStringLiteral("Die Datei endet ohne EOF."));
        }
    }

    // A pair that must not come before the current section's ENDSEC.
    bool sectionBroken(const QByteArray& name)
    {
        // True means that reading can go on; false comes with the fault set. Without this test a
        // missing ENDSEC would let one section swallow the next.
        if (pairs_.isStart("SECTION") || pairs_.isStart("EOF"))
            return fail(pairs_.valueLine(), QStringLiteral("Der Abschnitt %1 endet ohne ENDSEC.").arg(QString::fromLatin1(name)));
        return true;
    }

    bool endedInSection(const QByteArray& name)
    {
        return endedEarly(QStringLiteral("Die Datei endet im Abschnitt %1 ohne ENDSEC.").arg(QString::fromLatin1(name)));
    }

    bool skipSection(const QByteArray& name)
    {
        // The values are not interpreted, but next() still checks group codes, line lengths and
        // the size of the file.
        while (!pairs_.isStart("ENDSEC")) {
            if (!sectionBroken(name))
                return false;
            if (!pairs_.next())
                return endedInSection(name);
        }
        return true;
    }

    bool readHeader(const QByteArray& name)
    {
        // The name from the last code 9 pair. The pairs after it are its value, so a 70 counts
        // just when this name is one of the two wanted.
        QByteArray variable;
        while (!pairs_.isStart("ENDSEC")) {
            if (!sectionBroken(name))
                return false;
            if (pairs_.code() == 9) {
                variable = pairs_.trimmed().toByteArray().toUpper();
            } else if (pairs_.code() == 70 && variable == "$INSUNITS") {
                const std::optional<int> code = pairs_.whole(-32768, 32767);
                if (!code)
                    return false;
                drawing_.units.code = *code;
                // A code outside the table is no fault: the code is kept and the length is 0.
                drawing_.units.millimetres = millimetresOf(*code);
            } else if (pairs_.code() == 70 && variable == "$MEASUREMENT") {
                const std::optional<int> code = pairs_.whole(-32768, 32767);
                if (!code)
                    return false;
                drawing_.units.measurement = *code;
            }
            if (!pairs_.next())
                return endedInSection(name);
        }
        return true;
    }

    bool readBlocks(const QByteArray& name)
    {
        while (!pairs_.isStart("ENDSEC")) {
            if (!sectionBroken(name))
                return false;
            if (pairs_.isStart("BLOCK")) {
                if (!readBlock(name))
                    return false;
                // readBlock has already moved on to the pair after the ENDBLK record; a next()
                // here would lose the start of the following block.
                continue;
            }
            // A stray ENDBLK is passed over, while another record between the blocks is a fault.
            // Pairs with other codes are skipped.
            if (pairs_.code() == 0 && !pairs_.isStart("ENDBLK"))
                return fail(pairs_.valueLine(), QStringLiteral("%1 steht im Abschnitt BLOCKS außerhalb eines Blocks.")
                                               .arg(quotedText(pairs_.text().trimmed())));
            if (!pairs_.next())
                return endedInSection(name);
        }
        // From here on take() draws inserts at once instead of putting them into pending_.
        blocksComplete_ = true;
        return true;
    }

    // From its BLOCK to the pair after its ENDBLK record.
    bool readBlock(const QByteArray& section)
    {
        Block block;
        block.line = pairs_.valueLine();
        // The BLOCK record and its ENDBLK count as entities too, so a file of many empty blocks
        // also runs into the limit.
        if (!countEntity())
            return false;
        if (!pairs_.next())
            return endedInSection(section);
        // The block's own pairs reach up to the first "0" pair, which is its first entity or
        // ENDBLK. Without codes 10 and 20 the base point stays at the origin.
        while (pairs_.code() != 0) {
            if (pairs_.code() == 2) {
                block.name = pairs_.trimmed().toByteArray();
            } else if (pairs_.code() == 10 || pairs_.code() == 20) {
                const std::optional<double> v = pairs_.number();
                if (!v)
                    return false;
                (pairs_.code() == 10 ? block.baseX : block.baseY) = *v;
            }
            if (!pairs_.next())
                return endedInSection(section);
        }
        if (block.name.isEmpty())
            return fail(block.line, QStringLiteral("Der Block hat keinen Namen."));
        const QByteArray key = nameKey(block.name);
        // Checked before the contents are read, since an insert into the table under the same key
        // would silently replace the first block.
        if (blocks_.contains(key))
            return fail(block.line, QStringLiteral("Der Block %1 steht zweimal in der Datei.").arg(quotedText(QString::fromUtf8(block.name))));
        // Points to a local object: while it is set, take() stores entities there. It must be
        // cleared before the block is moved into the table.
        currentBlock_ = &block;
        // No next() in this loop, as readEntity ends on the following "0" pair, which is the one
        // to test here.
        while (!pairs_.isStart("ENDBLK")) {
            if (pairs_.isStart("ENDSEC") || pairs_.isStart("BLOCK") || pairs_.isStart("SECTION") || pairs_.isStart("EOF")) {
                currentBlock_ = nullptr;
                return fail(pairs_.valueLine(), QStringLiteral("Der Block %1 endet ohne ENDBLK.").arg(quotedText(QString::fromUtf8(block.name))));
            }
            if (!readEntity()) {
                currentBlock_ = nullptr;
                // readEntity gives false without a fault when the data ran out; the message for
                // that is set here, where the section is known.
                return pairs_.failed() ? false : endedInSection(section);
            }
        }
        // A polyline may still be open at ENDBLK. It has to be taken while currentBlock_ is set,
        // or it would be drawn directly instead of kept in the block.
        if (!finishPolyline())
            return false;
        currentBlock_ = nullptr;
        blocks_.insert(key, std::move(block));
        if (!countEntity())
            return false;
        // The ENDBLK record's own pairs.
        do {
            if (!pairs_.next())
                return endedInSection(section);
        } while (pairs_.code() != 0);
        return true;
    }

    bool readEntities(const QByteArray& name)
    {
        while (!pairs_.isStart("ENDSEC")) {
            if (!sectionBroken(name))
                return false;
            // Pairs before the first entity belong to none and are passed over; after that,
            // readEntity always stops on a "0" pair.
            if (pairs_.code() != 0) {
                if (!pairs_.next())
                    return endedInSection(name);
                continue;
            }
            if (!readEntity())
                return pairs_.failed() ? false : endedInSection(name);
        }
        // ENDSEC does not go through readEntity, so a polyline that is still open is closed here.
        return finishPolyline();
    }

    // ---- entities ----

    bool countEntity()
    {
        // Counts up before comparing, so exactly limits_.entities are allowed. Kept vertices count
        // as well, which bounds the memory a single long polyline can take.
        if (++entities_ > limits_.entities)
            return fail(pairs_.valueLine(), QStringLiteral("Die Zeichnung hat mehr als %1 Objekte.").arg(number(limits_.entities)));
        return true;
    }

    // `name` must be the value of the current pair, because the displayed name is decoded from
    // that pair. The first spelling wins: after "Kontur", a "KONTUR" gets the same index and is
    // shown as "Kontur".
    int layerOf(QByteArrayView name)
    {
        const QByteArray key = nameKey(name);
        const auto found = layerKeys_.constFind(key);
        if (found != layerKeys_.cend())
            return *found;
        const int index = static_cast<int>(layerNames_.size());
        layerKeys_.insert(key, index);
        layerNames_.append(pairs_.text().trimmed());
        return index;
    }

    // From the entity's "0" pair to the next "0" pair (false at a fault or the end of data).
    bool readEntity()
    {
        if (!countEntity())
            return false;
        // A view into the current pair's value, which next() overwrites. All comparisons with it
        // therefore stand before the loop.
        const QByteArrayView type = pairs_.trimmed();
        Entity e;
        e.line = pairs_.valueLine();
        bool vertex = false;
        bool kept = true;
        if (type == "CIRCLE")
            e.kind = Kind::Circle;
        else if (type == "POINT")
            e.kind = Kind::Point;
        else if (type == "LINE")
            e.kind = Kind::Line;
        else if (type == "ARC")
            e.kind = Kind::Arc;
        else if (type == "LWPOLYLINE" || type == "POLYLINE")
            e.kind = Kind::Polyline;
        else if (type == "INSERT")
            e.kind = Kind::Insert;
        else if (type == "VERTEX")
            vertex = true;
        else
            kept = false;
        // Any record but a VERTEX ends an open polyline, SEQEND and unknown types included. Doing
        // it before this entity is read keeps the order of the file.
        if (!vertex && !finishPolyline())
            return false;
        const bool lightweight = type == "LWPOLYLINE";
        const bool heavy = type == "POLYLINE";
        // The extrusion direction if the file gives none: the plane seen from above.
        double nx = 0, ny = 0, nz = 1;
        int flags = 0;
        Vertex v;
        const bool insert = e.kind == Kind::Insert;
        const bool bulged = lightweight || heavy || vertex;
        bool atNext = false;
        while (pairs_.next()) {
            const int code = pairs_.code();
            if (code == 0) {
                atNext = true;
                break;
            }
            // The loop still runs on for an unknown type, as its pairs have to be consumed up to
            // the next "0".
            if (!kept && !vertex)
                continue;
            if (code == 8) {
                e.layer = layerOf(pairs_.trimmed());
                continue;
            }
            if (code == 2 && insert) {
                e.block = pairs_.trimmed().toByteArray();
                continue;
            }
            // Code 70 has two meanings: the column count of an insert and the flags of the other
            // types. Code 67 with the value 1 marks paper space.
            if (code == 67 || (code == 70 && !insert) || ((code == 70 || code == 71) && insert)) {
                const std::optional<int> n = insert ? pairs_.whole(0, 32767) : pairs_.whole(-32768, 65535);
                if (!n)
                    return false;
                if (code == 67)
                    e.skipped = e.skipped || *n == 1;
                else if (insert)
                    (code == 70 ? e.columns : e.rows) = std::max(*n, 1);
                else
                    flags = *n;
                continue;
            }
            // Where the number of this pair goes. Null means that the pair is of no use for this
            // type; its value is then not parsed, so odd text in it is no fault.
            double* target = nullptr;
            double most = 1e12;
            switch (code) {
            case 10:
                // Each code 10 of an LWPOLYLINE starts a new vertex, and the 20 and 42 that follow
                // go to the last one. A 20 or 42 before the first 10 has no vertex and is ignored.
                if (lightweight) {
                    if (!countEntity())
                        return false;
                    e.vertices.push_back({});
                    target = &e.vertices.back().x;
                } else {
                    target = vertex ? &v.x : &e.x;
                }
                break;
            case 20:
                if (lightweight)
                    target = e.vertices.empty() ? nullptr : &e.vertices.back().y;
                else
                    target = vertex ? &v.y : &e.y;
                break;
            case 11: case 21:
                if (e.kind == Kind::Line)
                    target = code == 11 ? &e.x2 : &e.y2;
                break;
            // The type has to be asked, because in polylines code 40 is a width and not a radius.
            case 40:
                if (e.kind == Kind::Circle || e.kind == Kind::Arc)
                    target = &e.radius;
                break;
            case 41:
                most = 1e6;
                if (insert)
                    target = &e.scaleX;
                break;
            case 42:
                // For an insert this is the scale in y, for polylines and vertices the bulge.
                if (insert) {
                    most = 1e6;
                    target = &e.scaleY;
                } else if (bulged) {
                    target = lightweight ? (e.vertices.empty() ? nullptr : &e.vertices.back().bulge) : &v.bulge;
                }
                break;
            case 44: case 45:
                if (insert)
                    target = code == 44 ? &e.columnSpacing : &e.rowSpacing;
                break;
            case 50:
                if (insert || e.kind == Kind::Arc)
                    target = insert ? &e.rotation : &e.startAngle;
                break;
            case 51:
                if (e.kind == Kind::Arc)
                    target = &e.endAngle;
                break;
            case 210: case 220: case 230:
                target = code == 210 ? &nx : code == 220 ? &ny : &nz;
                break;
            default:
                break;
            }
            if (!target)
                continue;
            const std::optional<double> n = pairs_.number(most);
            if (!n)
                return false;
            // Code 40 gets a target for circles and arcs alone, so the value here is a radius.
            if (code == 40 && *n < 0)
                return fail(pairs_.valueLine(), QStringLiteral("Der Radius %1 ist negativ.").arg(quotedText(pairs_.text().trimmed())));
            *target = *n;
        }
        // The data ended or a fault is set; the callers tell the two apart by pairs_.failed(). The
        // entity is given up in both cases.
        if (!atNext)
            return false;
        if (vertex) {
            // A spline's frame point is not on the drawn line.
            if (openPolyline_ && !(flags & 16)) {
                if (!countEntity())
                    return false;
                openPolyline_->vertices.push_back(v);
            }
            return true;
        }
        if (!kept)
            return true;
        if (e.kind == Kind::Polyline) {
            e.closed = flags & 1;
            e.world = heavy && (flags & 8);
            if (heavy && (flags & (16 | 64)))
                e.skipped = true;  // a mesh or a polyface: no line of the plane
        }
        // Points, lines and 3D polylines are given in world coordinates, so the extrusion does not
        // turn them. For the rest, (0,0,-1) sets `mirrored`, while (1,0,0) and (0,0,0) lead to
        // skipping. The slack is relative to the length, as the direction need not be a unit
        // vector.
        if (e.kind != Kind::Point && e.kind != Kind::Line && !e.world) {
            // The plane of the object coordinates: the drawing's, seen from above or below.
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length == 0 || std::abs(nx) > 1e-6 * length || std::abs(ny) > 1e-6 * length)
                e.skipped = true;
            e.mirrored = nz < 0;
        }
        // Its vertices are still to come as records of their own. A skipped polyline is held open
        // too, so that its vertices go to it and are dropped with it in take().
        if (heavy) {
            openPolyline_ = std::make_unique<Entity>(std::move(e));
            return true;
        }
        return take(std::move(e));
    }

    // An old-style polyline ends with its SEQEND or the next entity that is not a vertex.
    bool finishPolyline()
    {
        if (!openPolyline_)
            return true;
        Entity e = std::move(*openPolyline_);
        openPolyline_.reset();
        return take(std::move(e));
    }

    // An entity read: kept in its block, or drawn now (an insert waits while blocks may
    // still come).
    bool take(Entity&& e)
    {
        if (e.skipped)
            return true;
        // Nothing in a block is drawn before the block is inserted. Inserts inside it are kept by
        // name as well, so a block may refer to one that comes later in the file.
        if (currentBlock_) {
            currentBlock_->entities.push_back(std::move(e));
            return true;
        }
        if (e.kind == Kind::Insert && !blocksComplete_) {
            pending_.push_back(std::move(e));
            return true;
        }
        std::vector<const Block*> way;
        // Starts with the map that changes nothing and without a parent layer. The entity's own
        // line goes along as the source of all it draws.
        return draw(e, PlaneMap{}, -1, e.line, way);
    }

    bool expandPending()
    {
        std::vector<const Block*> way;
        // One `way` serves all of them, since drawInsert leaves it as it found it on success, and
        // a failure ends the reading.
        for (const Entity& e : pending_)
            if (!draw(e, PlaneMap{}, -1, e.line, way))
                return false;
        pending_.clear();
        return true;
    }

    // ---- what an entity draws ----

    bool countItem(int sourceLine)
    {
        // Bounds what comes out, not what is read: blocks nested in blocks multiply, so ten
        // inserts each over three levels already draw a thousand times.
        if (++items_ > limits_.items)
            return fail(sourceLine, QStringLiteral("Die Zeichnung ergibt mit ihren Blöcken mehr als %1 Objekte.").arg(number(limits_.items)));
        return true;
    }

    // Layers enter the drawing when something is drawn on them for the first time. With 0, A and B
    // read and a hole on B first, the table becomes -1, -1, 0 and the drawing's layers are just B.
    int drawingLayer(int layer)
    {
        if (static_cast<size_t>(layer) >= drawingLayers_.size())
            drawingLayers_.resize(layer + 1, -1);
        int& index = drawingLayers_[layer];
        if (index < 0) {
            index = static_cast<int>(drawing_.layers.size());
            drawing_.layers.append(layerNames_[layer]);
        }
        return index;
    }

    // Limits on single numbers do not keep the product finite: scales of 1e6 nested 52 deep give
    // 1e312, beyond a double.
    static bool finite(PlanePos p) { return std::isfinite(p.x) && std::isfinite(p.y); }

    bool farOff(int sourceLine)
    {
        return fail(sourceLine, QStringLiteral("Die Blöcke ergeben eine Lage, die keine Zahl mehr fasst."));
    }

    bool addHole(PlanePos p, double diameter, int layer, int sourceLine)
    {
        if (!countItem(sourceLine))
            return false;
        if (!finite(p) || !std::isfinite(diameter))
            return farOff(sourceLine);
        // `sourceLine` is the line of the entity in the ENTITIES section. A hole out of a block
        // thus points to the outermost insert, not into the block.
        drawing_.holes.push_back({p.x, p.y, diameter, drawingLayer(layer), sourceLine});
        return true;
    }

    bool addLine(PlanePos p, PlanePos q, int layer, int sourceLine)
    {
        if (!countItem(sourceLine))
            return false;
        if (!finite(p) || !finite(q))
            return farOff(sourceLine);
        drawing_.lines.push_back({p.x, p.y, q.x, q.y, drawingLayer(layer)});
        return true;
    }

    bool addArc(const std::optional<PlaneArc>& arc, int layer, int sourceLine)
    {
        // Leaving out an arc counts as success, so the rest of the drawing is still read.
        if (!arc)
            return true;  // stretched out of round: not drawn
        if (!countItem(sourceLine))
            return false;
        if (!finite(arc->centre) || !std::isfinite(arc->radius))
            return farOff(sourceLine);
        drawing_.arcs.push_back({arc->centre.x, arc->centre.y, arc->radius, arc->startAngle, arc->endAngle, drawingLayer(layer)});
        return true;
    }

    // A closed polyline of two half circles the same way round is a circle.
    static bool isCircle(const Entity& e)
    {
        // Both bulges must be 1 or both -1. With 1 and -1 the second segment would run back over
        // the first half circle, and two equal vertices would leave no diameter.
        if (!e.closed || e.vertices.size() != 2 || e.world)
            return false;
        const double b0 = e.vertices[0].bulge;
        const double b1 = e.vertices[1].bulge;
        constexpr double kSlack = 1e-6;
        return std::abs(std::abs(b0) - 1) < kSlack && std::abs(b1 - b0) < kSlack
               && (e.vertices[0].x != e.vertices[1].x || e.vertices[0].y != e.vertices[1].y);
    }

    // What `e` draws, placed by `map` (the inserts above it); `parentLayer` is the layer of
    // the insert it came by (-1: none), which an entity of layer 0 takes.
    bool draw(const Entity& e, const PlaneMap& map, int parentLayer, int sourceLine, std::vector<const Block*>& way)
    {
        // An entity on layer "0" inside a block takes the layer of its insert. As the result is
        // handed on as the next parent, this carries through several levels.
        const int layer = e.layer == 0 && parentLayer >= 0 ? parentLayer : e.layer;
        // The factor on the right acts first: the entity is mirrored in its own coordinates, then
        // placed by the inserts above it.
        const PlaneMap own = e.mirrored ? map * PlaneMap::mirroredX() : map;
        switch (e.kind) {
        case Kind::Point:
            // A point has no size, so its hole gets the diameter 0.
            return addHole(map({e.x, e.y}), 0, layer, sourceLine);
        case Kind::Line:
            return addLine(map({e.x, e.y}), map({e.x2, e.y2}), layer, sourceLine);
        case Kind::Circle: {
            const std::optional<double> scale = uniformScale(own);
            // Without a uniform scale the circle would be an ellipse; it is left out without a
            // fault. Otherwise a radius of 3 at scale 2 gives a hole of diameter 12.
            return !scale || addHole(own({e.x, e.y}), 2 * e.radius * *scale, layer, sourceLine);
        }
        case Kind::Arc:
            return addArc(mapArc(own, {{e.x, e.y}, e.radius, e.startAngle, e.endAngle}), layer, sourceLine);
        case Kind::Polyline:
            return drawPolyline(e, e.world ? map : own, layer, sourceLine);
        case Kind::Insert:
            return drawInsert(e, own, layer, sourceLine, way);
        }
        return true;
    }

    bool drawPolyline(const Entity& e, const PlaneMap& map, int layer, int sourceLine)
    {
        const auto& v = e.vertices;
        // The distance of the two vertices is the diameter: (0,0) and (10,0) with bulge 1 each
        // give a hole of 10 at (5,0).
        if (isCircle(e)) {
            const std::optional<double> scale = uniformScale(map);
            const PlanePos centre{(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2};
            return !scale || addHole(map(centre), std::hypot(v[1].x - v[0].x, v[1].y - v[0].y) * *scale, layer, sourceLine);
        }
        // Four vertices give four segments if closed, three if open. Fewer than two are sorted out
        // first, as size() - 1 is unsigned and would wrap around for an empty list.
        const size_t segments = v.size() < 2 ? 0 : e.closed ? v.size() : v.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            const Vertex& from = v[i];
            // The remainder leads the last segment of a closed polyline back to vertex 0.
            const Vertex& to = v[(i + 1) % v.size()];
            // No arc means a straight segment. Vertices in world coordinates are always joined by
            // straight lines, whatever their bulge.
            const std::optional<PlaneArc> arc = e.world ? std::nullopt : bulgeArc({from.x, from.y}, {to.x, to.y}, from.bulge);
            const bool ok = arc ? addArc(mapArc(map, *arc), layer, sourceLine)
                                : addLine(map({from.x, from.y}), map({to.x, to.y}), layer, sourceLine);
            if (!ok)
                return false;
        }
        return true;
    }

    bool drawInsert(const Entity& e, const PlaneMap& map, int layer, int sourceLine, std::vector<const Block*>& way)
    {
        const auto found = blocks_.constFind(nameKey(e.block));
        // Faults about blocks name e.line, the very insert that is wrong, even when it stands
        // inside a block; sourceLine would name the outermost one.
        if (found == blocks_.cend())
            return fail(e.line, QStringLiteral("Der Block %1 fehlt in der Datei.").arg(quotedText(QString::fromUtf8(e.block))));
        const Block& block = *found;
        // `way` holds the blocks being expanded right now, from the outermost inwards. The same
        // block inserted twice side by side is fine, because it has been taken off again by then.
        if (std::find(way.begin(), way.end(), &block) != way.end())
            return fail(e.line, QStringLiteral("Der Block %1 enthält sich selbst.").arg(quotedText(QString::fromUtf8(block.name))));
        // The size is the number of levels already open: with a limit of 2, a block within a block
        // is drawn and a third level is refused.
        if (static_cast<int>(way.size()) >= depthLimit_)
            return fail(e.line, QStringLiteral("Die Blöcke sind tiefer als %1 Ebenen ineinander eingefügt.").arg(number(depthLimit_)));
        way.push_back(&block);
        // Each cell of the array: its block moved to the insertion point, scaled, turned,
        // and shifted by its column and row along the turned axes.
        const PlaneMap placed = map * PlaneMap::shift(e.x, e.y) * PlaneMap::turn(e.rotation);
        // The base point is moved to the origin before scaling, so that it stays fixed and lands
        // on the insertion point.
        const PlaneMap shaped = PlaneMap::scale(e.scaleX, e.scaleY) * PlaneMap::shift(-block.baseX, -block.baseY);
        for (int row = 0; row < e.rows; ++row) {
            for (int column = 0; column < e.columns; ++column) {
                // Cells count even if their block is empty. Otherwise an array of 32767 by 32767
                // would run through a billion rounds without meeting a limit.
                if (!countItem(sourceLine))
                    return false;
                // The spacing stands outside the scaling, so it is not scaled. With base (5,0),
                // scale 2, spacing 20, rotation 90 and insertion at (100,0), the point (6,0) in
                // column 1 goes to (1,0), (2,0), (22,0), (0,22) and ends at (100,22).
                const PlaneMap cell = placed * PlaneMap::shift(column * e.columnSpacing, row * e.rowSpacing) * shaped;
                for (const Entity& inner : block.entities)
                    if (!draw(inner, cell, layer, sourceLine, way))
                        return false;
            }
        }
        // Not reached on a failure, which ends the whole reading, so `way` is not used again.
        way.pop_back();
        return true;
    }

    // Holds the current pair and the first fault. The methods above hand the position on through
    // it, so each must leave it at the pair its caller expects.
    DxfPairs pairs_;
    DrawingLimits limits_;
    int depthLimit_;
    Drawing drawing_;
    QStringList layerNames_;
    // From nameKey() of a layer's name to its index in layerNames_; both grow together.
    QHash<QByteArray, int> layerKeys_;
    std::vector<int> drawingLayers_;  // reader's layer → the drawing's (-1: nothing drawn on it yet)
    QHash<QByteArray, Block> blocks_;
    bool blocksComplete_ = false;
    // Null outside a block, which tells take() to draw instead of keep.
    Block* currentBlock_ = nullptr;
    // The POLYLINE whose VERTEX records are being read; null if none is open.
    std::unique_ptr<Entity> openPolyline_;
    // Inserts read before a BLOCKS section was complete, in the order of the file.
    std::vector<Entity> pending_;
    int entities_ = 0;
    int items_ = 0;
};

}  // namespace

// A Reader is good for one reading, as its counters, tables and fault are not reset; each call
// makes its own. The caller opens the device beforehand and keeps it.
DrawingRead readDrawing(QIODevice& device, const DrawingLimits& limits)
{
    return Reader(device, limits).read();
}

DrawingRead readDrawingFile(const QString& path, const DrawingLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DrawingRead result;
        // There is no line to name here, so unlike the faults of the reading this message has no
        // line in front. It shows the file's name without its folder.
        result.message = QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(QFileInfo(path).fileName());
        return result;
    }
    return readDrawing(file, limits);
}

}  // namespace sorvana
