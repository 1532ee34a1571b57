#!/usr/bin/env python3
"""Writes two of the fuzzer's seed drawings (which the tests read too) into seeds/:

- ezdxf-r2018.dxf: an R2018 drawing made with ezdxf (Debian's python3-ezdxf) holding what drawings from
  the field hold besides figures: a spline and an ellipse, texts, a hatch, a dimension, a block with an
  attribute inserted twice.
- handles-as-names-r2000.dxf: an R2000 drawing written group by group, without a library, as other CAD
  writers save R2000: handles on every object, and a dimension style whose handle group 340 holds the
  name of its text style ("Standard") where the format wants a handle.

    /usr/bin/python3 tests/data/dxf/make_seeds.py
"""
import os

import ezdxf

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def ezdxf_r2018(path):
    doc = ezdxf.new("R2018")
    doc.layers.add("6", color=2)
    doc.layers.add("CUT", color=1)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0), (40, 0, 0.4), (40, 20, 0), (0, 20, -0.2)], format="xyb", close=True,
                       dxfattribs={"layer": "6"})
    msp.add_ellipse((60, 10), major_axis=(8, 3), ratio=0.5, dxfattribs={"layer": "CUT"})
    msp.add_open_spline([(80, 0), (85, 15), (95, 18), (100, 5), (90, -2), (80, 0)], degree=3, dxfattribs={"layer": "CUT"})
    msp.add_text("SEED", dxfattribs={"height": 3}).set_pos((0, 30))
    msp.add_mtext("TWO\\PLINES", dxfattribs={"char_height": 2, "insert": (20, 30)})
    hatch = msp.add_hatch(color=5)
    hatch.paths.add_polyline_path([(5, 5), (15, 5), (15, 10), (5, 10)], is_closed=True)
    msp.add_linear_dim(base=(0, -8), p1=(0, 0), p2=(40, 0), dimstyle="Standard").render()
    punch = doc.blocks.new("PUNCH")
    punch.add_circle((0, 0), 2)
    punch.add_attdef("NO", (3, 3), dxfattribs={"height": 1})
    for i, at in enumerate(((120, 5), (130, 5))):
        msp.add_blockref("PUNCH", at, dxfattribs={"layer": "6"}).add_auto_attribs({"NO": str(i + 1)})
    doc.saveas(path)


def handles_as_names_r2000(path):
    out = []

    def G(code, value):
        out.append(f"{code:>3}\n{value}\n")

    def section(name):
        G(0, "SECTION")
        G(2, name)

    def table(name, handle, count, subclass=None):
        G(0, "TABLE"), G(2, name), G(5, handle), G(100, "AcDbSymbolTable"), G(70, count)
        if subclass:
            G(100, subclass)

    def record(kind, handle, subclass, name):
        G(0, kind), G(5, handle), G(100, "AcDbSymbolTableRecord"), G(100, subclass), G(2, name)

    section("HEADER")
    for variable, code, value in (("$ACADVER", 1, "AC1015"), ("$HANDSEED", 5, "20000"), ("$DWGCODEPAGE", 3, "ANSI_1252"),
                                  ("$INSUNITS", 70, 4), ("$MEASUREMENT", 70, 1), ("$DIMSTYLE", 2, "Standard")):
        G(9, variable), G(code, value)
    G(0, "ENDSEC")
    section("TABLES")
    table("VPORT", "8", 1)
    record("VPORT", "31", "AcDbViewportTableRecord", "*Active")
    for code, value in ((70, 0), (10, 0.0), (20, 0.0), (11, 1.0), (21, 1.0), (12, 60.0), (22, 40.0), (40, 100.0),
                        (41, 1.5), (0, "ENDTAB")):
        G(code, value)
    table("LTYPE", "5", 4)
    for handle, name, description, dashes in (("14", "ByBlock", "", []), ("15", "ByLayer", "", []),
                                              ("16", "CONTINUOUS", "Solid line", []),
                                              ("17", "DASHED", "Dashed _ _ _", [0.5, -0.25])):
        record("LTYPE", handle, "AcDbLinetypeTableRecord", name)
        G(70, 0), G(3, description), G(72, 65), G(73, len(dashes)), G(40, sum(abs(d) for d in dashes))
        for d in dashes:
            G(49, d), G(74, 0)
    G(0, "ENDTAB")
    table("LAYER", "2", 3)
    for handle, name, colour, linetype in (("10", "0", 7, "CONTINUOUS"), ("21", "CUT", 1, "CONTINUOUS"),
                                           ("22", "PLATE", 3, "DASHED")):
        record("LAYER", handle, "AcDbLayerTableRecord", name)
        G(70, 0), G(62, colour), G(6, linetype), G(370, -3)
    G(0, "ENDTAB")
    table("STYLE", "3", 1)
    record("STYLE", "11", "AcDbTextStyleTableRecord", "Standard")
    for code, value in ((70, 0), (40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 2.5), (3, "txt"), (4, ""), (0, "ENDTAB")):
        G(code, value)
    table("VIEW", "6", 0), G(0, "ENDTAB")
    table("UCS", "7", 0), G(0, "ENDTAB")
    table("APPID", "9", 1)
    record("APPID", "12", "AcDbRegAppTableRecord", "ACAD")
    G(70, 0), G(0, "ENDTAB")
    table("DIMSTYLE", "A", 1, "AcDbDimStyleTable")
    G(0, "DIMSTYLE"), G(105, "23"), G(100, "AcDbSymbolTableRecord"), G(100, "AcDbDimStyleTableRecord")
    for code, value in ((2, "Standard"), (70, 0), (40, 1.0), (41, 2.5), (42, 0.625), (43, 0.38), (44, 1.25), (140, 2.5),
                        (147, 0.625)):
        G(code, value)
    G(340, "Standard")  # the text style by its name where the format holds its handle
    G(0, "ENDTAB")
    table("BLOCK_RECORD", "1", 2)
    for handle, name in (("1F", "*Model_Space"), ("1B", "*Paper_Space")):
        record("BLOCK_RECORD", handle, "AcDbBlockTableRecord", name)
    G(0, "ENDTAB")
    G(0, "ENDSEC")
    section("BLOCKS")
    for begin, end, owner, name in (("20", "21A", "1F", "*Model_Space"), ("1C", "1D", "1B", "*Paper_Space")):
        G(0, "BLOCK"), G(5, begin), G(330, owner), G(100, "AcDbEntity"), G(8, "0"), G(100, "AcDbBlockBegin")
        G(2, name), G(70, 0), G(10, 0.0), G(20, 0.0), G(30, 0.0), G(3, name), G(1, "")
        G(0, "ENDBLK"), G(5, end), G(330, owner), G(100, "AcDbEntity"), G(8, "0"), G(100, "AcDbBlockEnd")
    G(0, "ENDSEC")
    section("ENTITIES")

    def entity(kind, handle, layer, subclass):
        G(0, kind), G(5, handle), G(330, "1F"), G(100, "AcDbEntity"), G(8, layer), G(62, 256), G(370, -1)
        G(100, subclass)

    entity("LWPOLYLINE", "30", "CUT", "AcDbPolyline")
    G(90, 4), G(70, 1), G(43, 0.0)
    for x, y, bulge in ((10, 10, 0), (50, 10, 0), (50, 30, 0.41421356237309503), (10, 30, 0)):
        G(10, float(x)), G(20, float(y))
        if bulge:
            G(42, bulge)
    entity("CIRCLE", "31A", "CUT", "AcDbCircle")
    G(10, 70.0), G(20, 20.0), G(30, 0.0), G(40, 6.0)
    entity("LINE", "32", "PLATE", "AcDbLine")
    for code, value in ((10, 0.0), (20, 0.0), (30, 0.0), (11, 90.0), (21, 0.0), (31, 0.0)):
        G(code, value)
    entity("TEXT", "33", "PLATE", "AcDbText")
    for code, value in ((10, 10.0), (20, 40.0), (30, 0.0), (40, 2.5), (1, "PLATE 90 x 40"), (50, 0.0), (7, "Standard"),
                        (100, "AcDbText")):
        G(code, value)
    G(0, "ENDSEC")
    section("OBJECTS")
    G(0, "DICTIONARY"), G(5, "C"), G(330, "0"), G(100, "AcDbDictionary"), G(281, 1), G(3, "ACAD_GROUP"), G(350, "D")
    G(0, "DICTIONARY"), G(5, "D"), G(330, "C"), G(100, "AcDbDictionary"), G(281, 1)
    G(0, "ENDSEC")
    G(0, "EOF")
    with open(path, "w", newline="\n") as f:
        f.write("".join(out))


if __name__ == "__main__":
    ezdxf_r2018(os.path.join(HERE, "ezdxf-r2018.dxf"))
    handles_as_names_r2000(os.path.join(HERE, "handles-as-names-r2000.dxf"))
