#!/usr/bin/env python3
"""Writes examples/fieldplate.dxf: a stripper plate as another CAD system saves it (R2018, made with
ezdxf), in millimetres.

The openings are on the layer CUT: rectangles with rounded corners, a slot, round holes, an oval
opening drawn as an ellipse and a free-form one drawn as a spline, and a block PUNCH of a square
opening inserted twice. Around them, what the command must bring back whole: the plate's outline and its
guide-pin holes (a block with an attribute, inserted four times), dimensions, a hatch, texts in a style
of their own and a title in MTEXT, a centre line of its own line type.

    /usr/bin/python3 examples/make_fieldplate.py [OUT.dxf]
"""
import math
import sys

import ezdxf


def rounded(msp, x0, y0, x1, y1, r, layer):
    b = math.tan(math.pi / 8)
    pts = [(x0 + r, y0, 0), (x1 - r, y0, b), (x1, y0 + r, 0), (x1, y1 - r, b), (x1 - r, y1, 0), (x0 + r, y1, b),
           (x0, y1 - r, 0), (x0, y0 + r, b)]
    msp.add_lwpolyline(pts, format="xyb", close=True, dxfattribs={"layer": layer})


def main(out):
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSUNITS"] = 4
    for name, colour, lt in (("PLATE", 7, "CONTINUOUS"), ("CUT", 2, "CONTINUOUS"), ("DIMS", 4, "CONTINUOUS"),
                             ("NOTES", 3, "CONTINUOUS"), ("CENTER", 1, "CENTER")):
        doc.layers.add(name, color=colour, linetype=lt)
    msp = doc.modelspace()
    rounded(msp, 0, 0, 260, 160, 8, "PLATE")
    rounded(msp, 25, 95, 75, 135, 4, "CUT")
    rounded(msp, 95, 100, 125, 130, 2, "CUT")
    msp.add_lwpolyline([(150, 110, 0), (200, 110, 1), (200, 125, 0), (150, 125, 1)], format="xyb", close=True,
                       dxfattribs={"layer": "CUT"})
    for x, y, r in ((40, 40, 6), (70, 40, 4), (100, 40, 4)):
        msp.add_circle((x, y), r, dxfattribs={"layer": "CUT"})
    msp.add_ellipse((150, 55), major_axis=(22, 6), ratio=0.45, dxfattribs={"layer": "CUT"})
    msp.add_open_spline([(200, 30), (215, 28), (232, 40), (228, 65), (210, 72), (196, 58), (198, 40), (200, 30)],
                        degree=3, dxfattribs={"layer": "CUT"})
    punch = doc.blocks.new("PUNCH", base_point=(0, 0))
    punch.add_lwpolyline([(-6, -6), (6, -6), (6, 6), (-6, 6)], close=True)
    for at in ((40, 75), (75, 75)):
        msp.add_blockref("PUNCH", at, dxfattribs={"layer": "CUT", "rotation": 10})
    pin = doc.blocks.new("GUIDEPIN", base_point=(0, 0))
    pin.add_circle((0, 0), 5)
    pin.add_line((-8, 0), (8, 0), dxfattribs={"layer": "CENTER"})
    pin.add_line((0, -8), (0, 8), dxfattribs={"layer": "CENTER"})
    pin.add_attdef("PIN", (6, 6), dxfattribs={"height": 3, "layer": "NOTES"})
    for i, at in enumerate(((15, 15), (245, 15), (15, 145), (245, 145))):
        msp.add_blockref("GUIDEPIN", at, dxfattribs={"layer": "PLATE"}).add_auto_attribs({"PIN": f"P{i + 1}"})
    msp.add_line((-10, 80), (270, 80), dxfattribs={"layer": "CENTER"})
    msp.add_linear_dim(base=(0, -15), p1=(0, 0), p2=(260, 0), dxfattribs={"layer": "DIMS"}).render()
    msp.add_linear_dim(base=(-15, 0), p1=(0, 0), p2=(0, 160), angle=90, dxfattribs={"layer": "DIMS"}).render()
    msp.add_radius_dim(center=(40, 40), radius=6, angle=45, dxfattribs={"layer": "DIMS"}).render()
    hatch = msp.add_hatch(color=8, dxfattribs={"layer": "NOTES"})
    hatch.set_pattern_fill("ANSI31", scale=0.5)
    hatch.paths.add_polyline_path([(200, 140), (250, 140), (250, 155), (200, 155)], is_closed=True)
    msp.add_text("STRIPPER PLATE  t=12", dxfattribs={"layer": "NOTES", "style": "OpenSans", "height": 5}).set_pos((10, 168))
    msp.add_mtext("DIE 42-7\\PMATERIAL 1.2379\\PHARDENED 58 HRC", dxfattribs={"layer": "NOTES", "char_height": 3,
                                                                             "insert": (150, 195)})
    doc.saveas(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/fieldplate.dxf")
