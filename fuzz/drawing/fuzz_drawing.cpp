// The fuzz input is a DXF file. The reader must either give a drawing whose every number is
// finite and every index valid, within the limits, or refuse it with a message naming a line
// of the input. A drawing read has its holes grouped (each hole in one group at most, as
// drawn), labelled, measured from each datum and put in each order (each hole once).
#include "drawing/Drawing.h"
#include "drawing/HoleChoice.h"

#include <QBuffer>
#include <QByteArray>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using namespace sorvana;

// Aborting ends the process, so the fuzzer keeps the input as a crash, and no caller needs a
// return after it.
void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_drawing: %s\n", what);
    std::abort();
}

bool isNumber(double v) { return std::isfinite(v); }

// The right size plus no index out of range or repeated makes the order a permutation. With count
// 3, {0, 1} fails on its size and {0, 2, 2} on the second 2.
void checkOrder(const std::vector<int>& order, size_t count, const char* what)
{
    if (order.size() != count)
        fail(what);
    std::vector<bool> seen(count, false);
    for (int i : order) {
        // The range tests must come first, since seen[i] itself checks no bounds.
        if (i < 0 || static_cast<size_t>(i) >= count || seen[i])
            fail(what);
        seen[i] = true;
    }
}

// Called only once the drawing's numbers and layer indices have passed, so a failure here lies in
// the grouping or ordering.
void choose(const Drawing& d)
{
    for (double unit : {1.0, 25.4}) {
        const std::vector<HoleGroup> groups = groupHoles(d, unit);
        size_t grouped = 0;
        std::set<int> seen;
        for (const HoleGroup& g : groups) {
            if (g.holes.empty() || !isNumber(g.diameter) || g.diameter < 0)
                fail("an empty group or a diameter that is no length");
            // A failed insert means the hole was already met, in this group or an earlier one.
            // Groups {0, 3} and {1, 2} pass; {3, 0} fails because indices must rise within a
            // group.
            for (size_t k = 0; k < g.holes.size(); ++k)
                if (!seen.insert(g.holes[k]).second || (k > 0 && g.holes[k] <= g.holes[k - 1]))
                    fail("a hole in two groups, or a group not as drawn");
            grouped += g.holes.size();
            if (groupLabel(g, LengthUnit::Inch).isEmpty())
                fail("a group without a label");
        }
        // Fewer is allowed, as holes may stay ungrouped. More can only come from an index outside
        // the drawing, since repeats have failed above.
        if (grouped > d.holes.size())
            fail("more holes grouped than drawn");
        if (groups.empty())
            continue;
        const HoleGroup& largest = groups.back();
        if (largest.holes.size() > 3000)
            continue;  // the orders are tested, not timed, here
        const std::vector<DrawingPoint> centres = centresInMillimetres(d, largest.holes, unit);
        for (BoxCorner corner : {BoxCorner::LowerLeft, BoxCorner::UpperRight}) {
            const DrawingPoint datum = datumPoint({DatumKind::Corner, {}, corner}, centres);
            for (HoleOrder order : {HoleOrder::AsDrawn, HoleOrder::NearestNext, HoleOrder::Rows})
                checkOrder(orderHoles(centres, order, datum), centres.size(), "an order that misses or repeats a hole");
            // The result is dropped: the call only has to end without a fault.
            relativePositions(centres, datum, LengthUnit::Inch);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs once, on the first input, so the default locale is German before anything is read,
    // whatever the machine's own setting.
    static const QLocale german = [] {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        return QLocale();
    }();
    // The buffer reads from this array through a pointer, so the array must outlive it.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DrawingLimits limits;
    limits.entities = 20000;
    limits.items = 50000;
    const DrawingRead read = readDrawing(buffer, limits);
    const qsizetype lines = bytes.count('\n') + 1;
    if (!read.drawing) {
        if (read.line < 1 || read.line > lines || !read.message.startsWith(QStringLiteral("Zeile %1: ").arg(read.line)))
            fail("a file refused without a message naming one of its lines");
        return 0;
    }
    const Drawing& d = *read.drawing;
    if (static_cast<long long>(d.holes.size() + d.lines.size() + d.arcs.size()) > limits.items)
        fail("more made than the limit allows");
    const auto layerOk = [&](int layer) { return layer >= 0 && layer < d.layers.size(); };
    for (const DrawingHole& h : d.holes)
        if (!isNumber(h.x) || !isNumber(h.y) || !isNumber(h.diameter) || h.diameter < 0 || !layerOk(h.layer) || h.sourceLine < 1
            || h.sourceLine > lines)
            fail("a hole that is no position, or names no layer or line");
    for (const DrawingLine& l : d.lines)
        if (!isNumber(l.x1) || !isNumber(l.y1) || !isNumber(l.x2) || !isNumber(l.y2) || !layerOk(l.layer))
            fail("a line that is no line");
    // Angles lie in [0, 360), so 360 itself fails. The ranges are negated as a whole so that NaN,
    // which fails every comparison, is caught too.
    for (const DrawingArc& a : d.arcs)
        if (!isNumber(a.x) || !isNumber(a.y) || !isNumber(a.radius) || a.radius < 0 || !(a.startAngle >= 0 && a.startAngle < 360)
            || !(a.endAngle >= 0 && a.endAngle < 360) || !layerOk(a.layer))
            fail("an arc that is no arc");
    choose(d);
    return 0;
}
