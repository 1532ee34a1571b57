#!/usr/bin/env python3
"""Writes examples/dieplate.dxf: a die plate as another CAD system would hand it over (R2000, made with
ezdxf), with its punch openings on layer 6.

On layer 6: rectangles with rounded corners and chamfers, slots, round holes, an L-shaped cut-out, a
figure drawn as loose lines and arcs, and a block of two openings inserted twice. Elsewhere, and to be
left alone by the command: the plate's outline, centre lines, a dimension frame, open polylines on
layer 6 itself, and a label.

Figures with chamfers carry our own marks (extended data of the application TRELMOR): plain DXF cannot
tell a chamfer from a line, so only a file that says so has chamfers. Figures without chamfers carry no
marks and their fillets are found as a reader finds them in any file: arcs tangent to both lines.

    python3 examples/make_dieplate.py [OUT.dxf]
"""
import math
import sys

import ezdxf

APP = "TRELMOR"


def corner_outline(vertices, corners):
    """The polyline of a polygon whose vertex i carries corners[i]: ("R", r) a fillet, ("C", c) a
    chamfer of leg c, or None. Answers (points as x, y, bulge) and our marks (piece, kind, vertex)."""
    n = len(vertices)
    pts, marks = [], []

    def unit(a, b):
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        return ((b[0] - a[0]) / d, (b[1] - a[1]) / d)

    for i in range(n):
        v = vertices[i]
        corner = corners[i]
        if corner is None:
            pts.append((v[0], v[1], 0.0))
            continue
        d1 = unit(vertices[i - 1], v)
        d2 = unit(v, vertices[(i + 1) % n])
        kind, size = corner
        if kind == "R":
            turn = math.atan2(d1[0] * d2[1] - d1[1] * d2[0], d1[0] * d2[0] + d1[1] * d2[1])
            t = size * math.tan(abs(turn) / 2)
            bulge = math.tan(turn / 4)
        else:
            t, bulge = size, 0.0
        p1 = (v[0] - d1[0] * t, v[1] - d1[1] * t)
        p2 = (v[0] + d2[0] * t, v[1] + d2[1] * t)
        marks.append((len(pts), 7 if kind == "R" else 8, v))
        pts.append((p1[0], p1[1], bulge))
        pts.append((p2[0], p2[1], 0.0))
    return pts, marks


def add_figure(space, vertices, corners, layer="6"):
    pts, marks = corner_outline(vertices, corners)
    pl = space.add_lwpolyline(pts, format="xyb", close=True, dxfattribs={"layer": layer})
    if any(kind == 8 for _, kind, _ in marks):
        tags = [(1000, "FIGURE")]
        for piece, kind, v in marks:
            tags += [(1000, "CORNER"), (1071, piece), (1070, kind), (1010, (v[0], v[1], 0.0))]
        pl.set_xdata(APP, tags)
    return pl


def rect(x0, y0, x1, y1):
    """Clockwise from the top-left corner."""
    return [(x0, y1), (x1, y1), (x1, y0), (x0, y0)]


def slot(space, a, b, r, layer="6"):
    ang = math.atan2(b[1] - a[1], b[0] - a[0])
    n = (-math.sin(ang) * r, math.cos(ang) * r)
    pts = [(a[0] + n[0], a[1] + n[1], 0.0), (b[0] + n[0], b[1] + n[1], -1.0),
           (b[0] - n[0], b[1] - n[1], 0.0), (a[0] - n[0], a[1] - n[1], -1.0)]
    space.add_lwpolyline(pts, format="xyb", close=True, dxfattribs={"layer": layer})


def main(out):
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.appids.new(APP)
    for name, colour, lt in (("6", 2, "CONTINUOUS"), ("7", 8, "CONTINUOUS"), ("PLATE", 7, "CONTINUOUS"),
                             ("CENTER", 1, "CENTER"), ("TEXT", 3, "CONTINUOUS")):
        doc.layers.add(name, color=colour, linetype=lt)
    msp = doc.modelspace()

    # The plate itself and what is drawn on it but is not an opening.
    add_figure(msp, rect(0, 0, 320, 220), [("R", 10)] * 4, layer="PLATE")
    for x, y in ((15, 15), (305, 15), (15, 205), (305, 205)):
        msp.add_circle((x, y), 4.25, dxfattribs={"layer": "PLATE"})
    msp.add_line((160, -8), (160, 228), dxfattribs={"layer": "CENTER"})
    msp.add_line((-8, 110), (328, 110), dxfattribs={"layer": "CENTER"})
    add_figure(msp, rect(-20, -20, 340, 240), [None] * 4, layer="7")
    msp.add_text("DIE PLATE  t=20", dxfattribs={"layer": "TEXT", "height": 5}).set_pos((10, 226))

    # Rectangles with rounded corners: no marks, the fillets are tangent arcs.
    add_figure(msp, rect(20, 150, 60, 180), [("R", 3)] * 4)
    add_figure(msp, rect(70, 160, 100, 190), [("R", 2), None, ("R", 2), None])
    add_figure(msp, rect(110, 150, 150, 170), [("R", 5)] * 4)
    add_figure(msp, rect(20, 40, 45, 80), [("R", 4), ("R", 4), None, None])
    add_figure(msp, rect(260, 150, 300, 190), [("R", 6), ("R", 2), ("R", 6), ("R", 2)])
    add_figure(msp, rect(200, 20, 240, 45), [("R", 2.5)] * 4)

    # With chamfers (marked), two of them mixing chamfers and fillets.
    add_figure(msp, rect(170, 150, 210, 180), [("C", 3)] * 4)
    add_figure(msp, rect(220, 160, 250, 190), [("C", 2), ("R", 3), ("C", 2), ("R", 3)])
    add_figure(msp, rect(60, 20, 100, 45), [("C", 4), None, ("C", 4), None])
    add_figure(msp, rect(110, 20, 140, 50), [("R", 2), ("C", 2.5), ("R", 2), ("C", 2.5)])

    # A trapezoid with rounded corners.
    add_figure(msp, [(150, 80), (190, 80), (200, 55), (140, 55)], [("R", 3)] * 4)

    # The L-shaped cut-out: outer corners rounded, the inner corner rounded the other way.
    add_figure(msp, [(230, 130), (250, 130), (250, 100), (300, 100), (300, 80), (230, 80)],
               [("R", 3), ("R", 3), ("R", 4), ("R", 3), ("R", 3), ("R", 3)])

    # Slots, one of them at an angle.
    slot(msp, (30, 110), (60, 110), 5)
    slot(msp, (75, 120), (75, 140), 4)
    slot(msp, (262, 22), (290, 36), 6)
    slot(msp, (100, 100), (130, 100), 3)

    # Round holes.
    for (x, y), r in zip(((40, 200), (80, 205), (120, 200), (200, 205), (240, 205), (280, 205), (170, 110),
                          (170, 30)), (5, 3, 5, 4, 4, 3, 8, 3)):
        msp.add_circle((x, y), r, dxfattribs={"layer": "6"})

    # A figure drawn as loose lines and arcs, the way older drawings often are: a rectangle 195-225 x
    # 95-125 with its right-hand corners rounded at radius 4.
    for a, b in (((195, 95), (221, 95)), ((225, 99), (225, 121)), ((221, 125), (195, 125)), ((195, 125), (195, 95))):
        msp.add_line(a, b, dxfattribs={"layer": "6"})
    msp.add_arc((221, 99), 4, 270, 360, dxfattribs={"layer": "6"})
    msp.add_arc((221, 121), 4, 0, 90, dxfattribs={"layer": "6"})

    # A block of two openings, inserted twice: the inserts are parts named after the block.
    punch = doc.blocks.new("PUNCH-A", base_point=(0, 0))
    add_figure(punch, rect(-10, -6, 10, 6), [("R", 2)] * 4, layer="6")
    punch.add_circle((0, 14), 3, dxfattribs={"layer": "6"})
    msp.add_blockref("PUNCH-A", (85, 75), dxfattribs={"layer": "6"})
    msp.add_blockref("PUNCH-A", (255, 120 - 60), dxfattribs={"layer": "6", "rotation": 90})

    # Open polylines on layer 6: not figures the command can work on.
    msp.add_lwpolyline([(150, 130), (180, 130), (180, 140)], dxfattribs={"layer": "6"})
    msp.add_lwpolyline([(20, 130), (40, 130, 0.5), (55, 138)], format="xyb", dxfattribs={"layer": "6"})
    msp.add_line((300, 120), (310, 130), dxfattribs={"layer": "6"})

    doc.saveas(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/dieplate.dxf")
