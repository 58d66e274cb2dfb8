#!/usr/bin/python3
"""DXF files written by ezdxf for the drawing reader's tests, and what each must give.

    make_fixtures.py <folder>

Writes the files into <folder> with manifest.json beside them. For each file the manifest
names what the geometry given to ezdxf here says the reader must find (holes as
[x, y, diameter, layer, the entity type on the hole's line]; lines and arcs), the holes,
lines and arcs ezdxf itself works out in world coordinates (through its own block
expansion, virtual_entities), or, for a file that must be refused, the words its message
holds and the text of the line it must name. Run with Debian's Python (/usr/bin/python3):
without its python3-ezdxf this fails.
"""

import json
import math
import os
import sys

import ezdxf
from ezdxf.math import Matrix44

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
fixtures = []


def turned(x, y, degrees):
    a = math.radians(degrees)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


# ---- ezdxf's own view of the holes, lines and arcs in world coordinates ----

def arc_row(centre, radius, start, end, mid):
    return [centre.x, centre.y, radius, start.x, start.y, end.x, end.y, mid.x, mid.y]


def oracle_of(entities, found):
    for e in entities:
        kind = e.dxftype()
        if kind == "INSERT":
            for cell in (e.multi_insert() if e.mcount > 1 else [e]):
                oracle_of(cell.virtual_entities(), found)
        elif kind == "CIRCLE":
            c = e.ocs().to_wcs(e.dxf.center)
            found["holes"].append([c.x, c.y, 2 * e.dxf.radius])
        elif kind == "POINT":
            found["holes"].append([e.dxf.location.x, e.dxf.location.y, 0.0])
        elif kind in ("LWPOLYLINE", "POLYLINE") and e.is_closed and len(bulges(e)) == 2 \
                and all(abs(abs(b) - 1) < 1e-9 for b in bulges(e)) and len(set(bulges(e))) == 1:
            p, q = list(wcs_vertices(e))
            found["holes"].append([(p.x + q.x) / 2, (p.y + q.y) / 2, math.dist((p.x, p.y), (q.x, q.y))])
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            oracle_of(e.virtual_entities(), found)
        elif kind == "LINE":
            found["lines"].append([e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
        elif kind == "ARC":
            ocs = e.ocs()
            start, end = e.dxf.start_angle, e.dxf.end_angle
            sweep = (end - start) % 360
            middle = math.radians(start + sweep / 2)
            mid = ocs.to_wcs(e.dxf.center + ezdxf.math.Vec3(math.cos(middle), math.sin(middle), 0) * e.dxf.radius)
            found["arcs"].append(arc_row(ocs.to_wcs(e.dxf.center), e.dxf.radius, e.start_point, e.end_point, mid))


def bulges(e):
    if e.dxftype() == "LWPOLYLINE":
        return [v[4] for v in e.get_points("xyseb")]
    return [v.dxf.bulge for v in e.vertices]


def wcs_vertices(e):
    if e.dxftype() == "LWPOLYLINE":
        points = [(v[0], v[1], e.dxf.elevation) for v in e.get_points("xy")]
    else:
        points = [v.dxf.location for v in e.vertices]
    return [ezdxf.math.Vec3(p) for p in e.ocs().points_to_wcs(points)]


def oracle(doc):
    found = {"holes": [], "lines": [], "arcs": []}
    oracle_of(doc.modelspace(), found)
    return found


# ---- the files ----

def save(doc, name, expected, units=None, patch=None):
    path = os.path.join(out, name)
    doc.saveas(path)
    if patch:
        with open(path, encoding="latin-1", newline="") as f:
            text = f.read()
        with open(path, "w", encoding="latin-1", newline="") as f:
            f.write(patch(text))
    entry = {"file": name, "version": doc.dxfversion, "oracle": oracle(doc)}
    entry.update(expected)
    if units is not None:
        entry["units"] = units
    fixtures.append(entry)


def refused(name, contains, line_text, write, line=None):
    """A file the reader must refuse, with a message that holds `contains` and names a line
    whose text (stripped) is `line_text` (None: any line of the file), or the line `line`."""
    path = os.path.join(out, name)
    write(path)
    fixtures.append({"file": name, "refused": {"contains": contains, "lineText": line_text, "line": line}})


def plain(version, units):
    """Circles, points, a polyline of two half circles, lines and arcs, straight in the model."""
    doc = ezdxf.new(version, units=units) if units is not None else ezdxf.new(version)
    doc.layers.new("Bohrungen")
    doc.layers.new("Kontur")
    msp = doc.modelspace()
    msp.add_circle((12.5, 7.25), 4.25, dxfattribs={"layer": "Bohrungen"})
    msp.add_circle((-30.125, 40.5), 4.25, dxfattribs={"layer": "Bohrungen"})
    msp.add_circle((100, 0.0625), 3, dxfattribs={"layer": "Bohrungen"})
    msp.add_point((55.5, -12.75), dxfattribs={"layer": "Körner"})
    msp.add_line((0, 0), (120, 0), dxfattribs={"layer": "Kontur"})
    msp.add_line((120, 0), (120, 80), dxfattribs={"layer": "Kontur"})
    msp.add_arc((60, 80), 60, 0, 180, dxfattribs={"layer": "Kontur"})
    # The half circles from (40, 20) to (48, 20) and back: a circle of 8 round (44, 20).
    points = [(40, 20, 0, 0, 1), (48, 20, 0, 0, 1)]
    if version == "R12":
        msp.add_polyline2d(points, format="xyseb", close=True, dxfattribs={"layer": "Bohrungen"})
    else:
        msp.add_lwpolyline(points, format="xyseb", close=True, dxfattribs={"layer": "Bohrungen"})
        # An open polyline with a quarter arc: a line and an arc, drawn thin.
        msp.add_lwpolyline([(0, -10, 0, 0, 0), (10, -10, 0, 0, math.tan(math.radians(22.5))), (20, 0, 0, 0, 0)],
                           format="xyseb", dxfattribs={"layer": "Kontur"})
        # A hole in a paper-space layout is no hole of the part.
        doc.layout("Layout1").add_circle((5, 5), 50)
    poly = "POLYLINE" if version == "R12" else "LWPOLYLINE"
    holes = [[12.5, 7.25, 8.5, "Bohrungen", "CIRCLE"], [-30.125, 40.5, 8.5, "Bohrungen", "CIRCLE"],
             [100, 0.0625, 6, "Bohrungen", "CIRCLE"], [55.5, -12.75, 0, "Körner", "POINT"],
             [44, 20, 8, "Bohrungen", poly]]
    lines = [[0, 0, 120, 0], [120, 0, 120, 80]]
    arcs = [[60, 80, 60, 0, 180]]
    if version != "R12":
        lines.append([0, -10, 10, -10])
        arcs.append([10, 0, 10, 270, 0])
    return doc, {"holes": holes, "ordered": True, "lines": lines, "arcs": arcs,
                 "layers": ["Bohrungen", "Körner", "Kontur"]}


doc, expected = plain("R12", None)
save(doc, "r12_plain.dxf", expected, {"code": -1, "millimetres": 0})
# An R12 header as some CAD programs write it, with the unit of later versions.
doc, expected = plain("R12", None)
save(doc, "r12_units.dxf", expected, {"code": 4, "millimetres": 1},
     patch=lambda t: t.replace("  9\n$ACADVER\n  1\nAC1009\n", "  9\n$ACADVER\n  1\nAC1009\n  9\n$INSUNITS\n 70\n     4\n", 1))
doc, expected = plain("R2018", 4)
save(doc, "r2018_mm.dxf", expected, {"code": 4, "millimetres": 1, "measurement": 1})
doc, expected = plain("R2018", 0)
save(doc, "r2018_no_units.dxf", expected, {"code": 0, "millimetres": 0, "measurement": 1})
doc, expected = plain("R2018", 1)
doc.header["$MEASUREMENT"] = 0
save(doc, "r2018_inch.dxf", expected, {"code": 1, "millimetres": 25.4, "measurement": 0})


def blocks(version):
    """A flange block (base point 10, 10) inserted straight, turned, scaled, mirrored; a circle
    of layer 0 in it takes the insert's layer, one of its own layer keeps it."""
    doc = ezdxf.new(version, units=4)
    flange = doc.blocks.new("Flansch", base_point=(10, 10))
    flange.add_circle((20, 10), 2.5)                               # layer 0
    flange.add_circle((10, 15), 1, dxfattribs={"layer": "Stifte"})
    flange.add_line((10, 10), (20, 10))
    msp = doc.modelspace()
    msp.add_blockref("Flansch", (100, 50), dxfattribs={"layer": "Teil A"})
    msp.add_blockref("Flansch", (200, 50), dxfattribs={"layer": "Teil B", "rotation": 90})
    msp.add_blockref("Flansch", (300, 50), dxfattribs={"layer": "Teil C", "xscale": 2, "yscale": 2})
    msp.add_blockref("Flansch", (400, 50), dxfattribs={"layer": "Teil D", "xscale": -1})
    msp.add_blockref("Flansch", (500, 50), dxfattribs={"layer": "Teil E", "rotation": 30, "xscale": 1.5, "yscale": 1.5})
    # Stretched in X only, its circles are ellipses: no holes (ezdxf makes them ellipses too);
    # its line is drawn.
    msp.add_blockref("Flansch", (600, 50), dxfattribs={"layer": "Teil F", "xscale": 2, "yscale": 1})
    # Relative to the base point the circles lie at (10, 0) and (0, 5).
    holes = [[110, 50, 5, "Teil A", "INSERT"], [100, 55, 2, "Stifte", "INSERT"],
             [200, 60, 5, "Teil B", "INSERT"], [195, 50, 2, "Stifte", "INSERT"],
             [320, 50, 10, "Teil C", "INSERT"], [300, 60, 4, "Stifte", "INSERT"],
             [390, 50, 5, "Teil D", "INSERT"], [400, 55, 2, "Stifte", "INSERT"]]
    for (x, y, d, layer) in [(10, 0, 5, "Teil E"), (0, 5, 2, "Stifte")]:
        tx, ty = turned(1.5 * x, 1.5 * y, 30)
        holes.append([500 + tx, 50 + ty, 1.5 * d, layer, "INSERT"])
    return doc, {"holes": holes, "ordered": True}


doc, expected = blocks("R2018")
save(doc, "r2018_blocks.dxf", expected, {"code": 4, "millimetres": 1, "measurement": 1})
doc, expected = blocks("R12")
save(doc, "r12_blocks.dxf", expected)


def arrays():
    """An array of 3 rows and 4 columns, straight and turned by 90°."""
    doc = ezdxf.new("R2018", units=4)
    hole = doc.blocks.new("Loch")
    hole.add_circle((0, 0), 3)
    msp = doc.modelspace()
    grid = msp.add_blockref("Loch", (10, 20), dxfattribs={"layer": "Feld"})
    grid.grid(size=(3, 4), spacing=(15, 12.5))  # rows, columns; row spacing, column spacing
    turned_grid = msp.add_blockref("Loch", (200, 0), dxfattribs={"layer": "Feld", "rotation": 90})
    turned_grid.grid(size=(2, 3), spacing=(10, 20))
    holes = [[10 + 12.5 * c, 20 + 15 * r, 6, "Feld", "INSERT"] for r in range(3) for c in range(4)]
    # Turned by 90°: columns run along +Y, rows along -X.
    holes += [[200 - 10 * r, 20 * c, 6, "Feld", "INSERT"] for r in range(2) for c in range(3)]
    return doc, {"holes": holes, "ordered": False}


doc, expected = arrays()
save(doc, "arrays.dxf", expected)


def mirrored():
    """A circle, an arc and a polyline circle mirrored about the Y axis, as a CAD program's
    mirror leaves them: with the extrusion (0, 0, -1) and their points in object coordinates."""
    doc = ezdxf.new("R2018", units=4)
    msp = doc.modelspace()
    mirror = Matrix44.scale(-1, 1, 1)
    msp.add_circle((30, 10), 5).transform(mirror)
    msp.add_arc((40, 0), 10, 0, 90).transform(mirror)
    msp.add_lwpolyline([(60, 5, 0, 0, 1), (70, 5, 0, 0, 1)], format="xyseb", close=True).transform(mirror)
    # Drawn in object coordinates (0, 0, -1) directly, as some programs write it.
    msp.add_circle((15, 25), 2, dxfattribs={"extrusion": (0, 0, -1)})
    # A block with a circle, inserted mirrored by its extrusion.
    blk = doc.blocks.new("Stift")
    blk.add_circle((5, 0), 1)
    msp.add_blockref("Stift", (100, 0), dxfattribs={"extrusion": (0, 0, -1), "rotation": 90})
    for e in msp:
        assert e.dxftype() == "INSERT" or abs(e.dxf.extrusion.z + 1) < 1e-12, e.dxftype()
    holes = [[-30, 10, 10, "0", "CIRCLE"], [-65, 5, 10, "0", "LWPOLYLINE"], [-15, 25, 4, "0", "CIRCLE"],
             # In object coordinates the circle lands at (100, 5); seen from above at (-100, 5).
             [-100, 5, 2, "0", "INSERT"]]
    # Counter-clockwise from 90° to 180° round (-40, 0).
    arcs = [[-40, 0, 10, 90, 180]]
    return doc, {"holes": holes, "ordered": True, "arcs": arcs, "lines": []}


doc, expected = mirrored()
save(doc, "mirrored.dxf", expected)


def nested():
    """Blocks in blocks: a pin in a pair, the pair in a plate turned by 90°, the plate scaled."""
    doc = ezdxf.new("R2018", units=4)
    pin = doc.blocks.new("Stift")
    pin.add_circle((0, 0), 1)
    pair = doc.blocks.new("Paar")
    pair.add_blockref("Stift", (-10, 0))
    pair.add_blockref("Stift", (10, 0))
    plate = doc.blocks.new("Platte")
    plate.add_blockref("Paar", (0, 0), dxfattribs={"rotation": 90})
    plate.add_circle((0, 0), 5, dxfattribs={"layer": "Mitte"})
    msp = doc.modelspace()
    msp.add_blockref("Platte", (50, 50), dxfattribs={"xscale": 2, "yscale": 2, "layer": "Platten"})
    holes = [[50, 30, 4, "Platten", "INSERT"], [50, 70, 4, "Platten", "INSERT"], [50, 50, 20, "Mitte", "INSERT"]]
    return doc, {"holes": holes, "ordered": True}


doc, expected = nested()
save(doc, "nested.dxf", expected)


def blocks_last(text):
    """The BLOCKS section moved behind ENTITIES, as the format allows."""
    lines = text.split("\n")
    def section(name):
        start = next(i for i in range(0, len(lines) - 3, 2) if lines[i].strip() == "0" and lines[i + 1] == "SECTION"
                     and lines[i + 3] == name)
        end = next(i for i in range(start, len(lines) - 1, 2) if lines[i].strip() == "0" and lines[i + 1] == "ENDSEC")
        return start, end + 2
    b0, b1 = section("BLOCKS")
    blocks = lines[b0:b1]
    rest = lines[:b0] + lines[b1:]
    lines = rest
    e0, e1 = section("ENTITIES")
    return "\n".join(rest[:e1] + blocks + rest[e1:])


doc, expected = nested()
save(doc, "nested_blocks_last.dxf", expected, patch=blocks_last)


# ---- files to refuse ----

def write_chain(path, levels):
    doc = ezdxf.new("R2018")
    doc.blocks.new("L0").add_circle((0, 0), 1)
    for i in range(1, levels + 1):
        doc.blocks.new(f"L{i}").add_blockref(f"L{i - 1}", (1, 0))
    doc.modelspace().add_blockref(f"L{levels}", (0, 0))
    doc.saveas(path)


# Sixteen blocks inside each other are read; seventeen are too deep.
write_chain(os.path.join(out, "chain16.dxf"), 15)
fixtures.append({"file": "chain16.dxf", "version": "R2018", "holes": [[15, 0, 2, "0", "INSERT"]], "ordered": True,
                 "oracle": oracle(ezdxf.readfile(os.path.join(out, "chain16.dxf")))})
refused("chain17.dxf", "tiefer als 16", "INSERT", lambda p: write_chain(p, 16))


def write_self(path):
    doc = ezdxf.new("R2018")
    a = doc.blocks.new("Selbst")
    a.add_circle((0, 0), 1)
    a.add_blockref("Selbst", (5, 0))
    doc.modelspace().add_blockref("Selbst", (0, 0))
    doc.saveas(path)


def write_cycle(path):
    doc = ezdxf.new("R2018")
    doc.blocks.new("A").add_blockref("B", (1, 0))
    doc.blocks.new("B").add_blockref("A", (1, 0))
    doc.modelspace().add_blockref("A", (0, 0))
    doc.saveas(path)


refused("self.dxf", "enthält sich selbst", "INSERT", write_self)
refused("cycle.dxf", "enthält sich selbst", "INSERT", write_cycle)


def write_plain_r2018(path):
    doc, _ = plain("R2018", 4)
    doc.saveas(path)


def rewrite(path, change):
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().split("\n")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write("\n".join(change(lines)))


def truncated(path):
    write_plain_r2018(path)
    # Cut in the middle of the ENTITIES section, after a circle's centre.
    def cut(lines):
        start = lines.index("ENTITIES")
        at = lines.index("CIRCLE", start)
        return lines[:at + 12]
    rewrite(path, cut)


def bad_number(path):
    write_plain_r2018(path)
    # The first circle's radius with a decimal comma.
    def comma(lines):
        at = lines.index("CIRCLE", lines.index("ENTITIES"))
        while lines[at].strip() != "40":
            at += 1
        lines[at + 1] = lines[at + 1].replace(".", ",")
        return lines
    rewrite(path, comma)


def binary(path):
    doc, _ = plain("R2018", 4)
    doc.saveas(path, fmt="bin")


def missing_block(path):
    doc = ezdxf.new("R2018")
    doc.blocks.new("Da").add_circle((0, 0), 1)
    doc.modelspace().add_blockref("Da", (0, 0))
    doc.saveas(path)
    def rename(lines):
        at = lines.index("INSERT", lines.index("ENTITIES"))
        at = lines.index("Da", at)
        lines[at] = "Weg"
        return lines
    rewrite(path, rename)


refused("truncated.dxf", "endet", None, truncated)
refused("bad_number.dxf", "ist keine Zahl", "4,25", bad_number)
refused("binary.dxf", "binäre DXF-Datei", None, binary, line=1)
refused("missing_block.dxf", "fehlt", "INSERT", missing_block)

with open(os.path.join(out, "manifest.json"), "w", encoding="utf-8") as f:
    json.dump({"ezdxf": ezdxf.__version__, "fixtures": fixtures}, f, ensure_ascii=False, indent=1)
