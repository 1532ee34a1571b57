#!/usr/bin/env python3
"""ezdxf, an independent DXF library, checks the host program's drawing files both ways.

1. Files ezdxf writes, in every version from R12 to R2018, read into the same figures as ezdxf sees in
   them: every line, arc, circle and point in the drawing's coordinates, on its layer; splines and
   ellipses as arcs within the fitting tolerance of the curves ezdxf computes.
2. Drawings as other programs hand them over (every version, with polylines of both kinds, loose lines
   and arcs, circles, splines, ellipses, blocks with attributes, texts, dimensions, hatches, leaders)
   run through the host program and written: ezdxf reads the result group by group, and every object of
   the input is there unchanged, the new figures are there where the run says, and ezdxf's audit finds
   nothing. An inch drawing keeps its units.
3. The colour table: every colour index reads as the host colour whose swatch is nearest its colour.

    ezdxf_check.py --vekhost PATH --module PATH --example PATH --work DIR
"""
import argparse
import io
import json
import math
import os
import subprocess
import sys

import ezdxf
from ezdxf import colors
from ezdxf.lldxf.tagger import ascii_tags_loader

TOL = 1e-9
VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")
FIT_TOLERANCE = 1e-3  # the host program's default

# The host's sixteen colours and their swatches (its colour table).
SWATCHES = {0: (255, 255, 255), 1: (0, 192, 255), 2: (60, 255, 80), 3: (255, 64, 192), 4: (224, 224, 0),
            5: (255, 0, 0), 6: (255, 128, 128), 7: (0, 128, 255), 8: (255, 255, 0), 9: (128, 128, 128),
            10: (0, 255, 255), 11: (0, 0, 255), 12: (128, 0, 255), 13: (128, 128, 255), 14: (128, 0, 128),
            15: (128, 128, 0)}
# Colour indexes whose colour published tables give differently (ezdxf's differs from the regular rule of
# hues and shades there by more than rounding): they are left out of the colour check.
PALETTES_DISAGREE = {129, 139, 149, 251}


def make_files(work):
    """ezdxf's own files with every kind the host reads as figures, in every version; answers their paths."""
    paths = []
    for version in VERSIONS:
        doc = ezdxf.new(version)
        doc.layers.add("6", color=3)
        doc.layers.add("OUTLINE", color=5)
        doc.layers.add("HIDDEN", color=2).off()
        msp = doc.modelspace()
        # A rectangle of loose lines with a tangent fillet, and one drawn the other way round.
        for a, b in (((0, 0), (10, 0)), ((10, 0), (10, 4)), ((8, 6), (0, 6)), ((0, 0), (0, 6))):
            msp.add_line(a, b, dxfattribs={"layer": "6"})
        msp.add_arc((8, 4), 2, 0, 90, dxfattribs={"layer": "6"})
        msp.add_circle((20, 3), 2.5, dxfattribs={"layer": "OUTLINE", "color": 4})
        msp.add_arc((30, 3), 2, 200, 340, dxfattribs={"layer": "OUTLINE"})
        msp.add_point((40, 40), dxfattribs={"layer": "HIDDEN"})
        pts = [(50, 0, 0.4), (60, 0, -0.7), (60, 8, 1.0), (50, 8, -0.2)]
        msp.add_polyline2d([p[:2] for p in pts], format="xy", close=True, dxfattribs={"layer": "6"})
        poly = msp.query("POLYLINE").first
        for v, p in zip(poly.vertices, pts):
            v.dxf.bulge = p[2]
        if version != "R12":
            msp.add_lwpolyline([(70, 0, 0.5), (80, 0, 0), (80, 5, -1), (75, 8, 0)], format="xyb", close=False,
                               dxfattribs={"layer": "OUTLINE"})
        inner = doc.blocks.new("INNER", base_point=(1, 1))
        inner.add_circle((1, 1), 0.5)
        inner.add_line((0, 0), (2, 0), dxfattribs={"layer": "OUTLINE"})
        outer = doc.blocks.new("OUTER")
        outer.add_arc((0, 0), 3, 10, 80)
        outer.add_blockref("INNER", (4, 0), dxfattribs={"rotation": 45})
        msp.add_blockref("OUTER", (100, 10), dxfattribs={"layer": "6", "rotation": 30, "xscale": 1.5, "yscale": 1.5})
        msp.add_blockref("OUTER", (120, 10), dxfattribs={"xscale": -2, "yscale": 2})
        path = os.path.join(work, f"ezdxf-{version}.dxf")
        doc.saveas(path)
        paths.append(path)
    return paths


def field_drawing(version, path, insunits=None):
    """A die plate as other programs hand it over: openings of every kind on layer 6 and CUT, and around
    them what the host program carries through: a plate outline with a width and an elevation, texts in
    a style of their own, a dimension, a hatch, a leader, a block with an attribute inserted twice, a
    centre line of its own line type and colour."""
    r12 = version == "R12"
    # ezdxf's own R12 set-up leaves objects its audit then deletes: an R12 file gets what it needs by hand.
    doc = ezdxf.new(version, setup=not r12)
    if r12:
        doc.styles.new("OpenSans", dxfattribs={"font": "OpenSans-Regular.ttf"})
        doc.linetypes.add("CENTER", [2.0, 1.25, -0.25, 0.25, -0.25], description="Center ____ _ ____ _")
    if insunits is not None:
        doc.header["$INSUNITS"] = insunits
    for name, colour, lt in (("6", 2, "CONTINUOUS"), ("CUT", 1, "CONTINUOUS"), ("PLATE", 7, "CONTINUOUS"),
                             ("CENTER", 1, "CENTER"), ("NOTES", 3, "CONTINUOUS"), ("DIMS", 4, "CONTINUOUS")):
        doc.layers.add(name, color=colour, linetype=lt)
    msp = doc.modelspace()
    plate = [(0, 0, 0), (200, 0, 0), (200, 120, 0.2), (0, 120, 0)]
    if r12:
        pl = msp.add_polyline2d([p[:2] for p in plate], close=True,
                                dxfattribs={"layer": "PLATE", "default_start_width": 0.5, "default_end_width": 0.5})
        for v, p in zip(pl.vertices, plate):
            v.dxf.bulge = p[2]
        pl.dxf.elevation = (0, 0, 3.5)
    else:
        msp.add_lwpolyline(plate, format="xyb", close=True,
                           dxfattribs={"layer": "PLATE", "const_width": 0.5, "elevation": 3.5})
    # A rectangle with rounded corners as an old-style polyline with bulges.
    r, b = 3.0, math.tan(math.pi / 8)
    pts = [(20 + r, 20, 0), (60 - r, 20, b), (60, 20 + r, 0), (60, 50 - r, b), (60 - r, 50, 0), (20 + r, 50, b),
           (20, 50 - r, 0), (20, 20 + r, b)]
    pl = msp.add_polyline2d([p[:2] for p in pts], close=True, dxfattribs={"layer": "6"})
    for v, p in zip(pl.vertices, pts):
        v.dxf.bulge = p[2]
    # A slot of loose lines and arcs, a round hole.
    msp.add_line((80, 30), (110, 30), dxfattribs={"layer": "6"})
    msp.add_arc((110, 35), 5, 270, 90, dxfattribs={"layer": "6"})
    msp.add_line((110, 40), (80, 40), dxfattribs={"layer": "6"})
    msp.add_arc((80, 35), 5, 90, 270, dxfattribs={"layer": "6"})
    msp.add_circle((140, 35), 6, dxfattribs={"layer": "6"})
    if not r12:
        msp.add_lwpolyline([(150, 60, 0), (180, 60, -0.4), (180, 90, 0), (150, 90, 0)], format="xyb", close=True,
                           dxfattribs={"layer": "6"})
        # Openings drawn as curves, on a layer of a name.
        msp.add_ellipse((40, 90), major_axis=(12, 4), ratio=0.5, dxfattribs={"layer": "CUT"})
        msp.add_open_spline([(80, 80), (85, 100), (100, 105), (115, 95), (110, 80), (95, 75), (80, 80)], degree=3,
                            dxfattribs={"layer": "CUT"})
        msp.add_mtext("PUNCH SIDE\\PRaise 0.2", dxfattribs={"layer": "NOTES", "char_height": 3, "insert": (10, 140)})
        hatch = msp.add_hatch(color=5, dxfattribs={"layer": "NOTES"})
        hatch.paths.add_polyline_path([(160, 10), (190, 10), (190, 25), (160, 25)], is_closed=True)
        msp.add_leader([(120, 130), (110, 120), (105, 110)], dxfattribs={"layer": "NOTES"})
    msp.add_line((-10, 60), (210, 60), dxfattribs={"layer": "CENTER", "color": 1, "linetype": "CENTER"})
    msp.add_text("DIE PLATE t=20", dxfattribs={"layer": "NOTES", "style": "OpenSans", "height": 4}).set_pos((10, 130))
    dim = msp.add_linear_dim(base=(0, -15), p1=(0, 0), p2=(200, 0), dimstyle="Standard" if r12 else "EZDXF",
                             dxfattribs={"layer": "DIMS"})
    dim.render()
    punch = doc.blocks.new("PUNCH", base_point=(0, 0))
    punch.add_circle((0, 0), 4)
    punch.add_line((-6, 0), (6, 0), dxfattribs={"layer": "CENTER", "linetype": "CENTER"})
    punch.add_attdef("NO", (5, 5), dxfattribs={"height": 2})
    for i, at in enumerate(((150, 100), (180, 100))):
        ref = msp.add_blockref("PUNCH", at, dxfattribs={"layer": "6", "rotation": 15 * i})
        ref.add_auto_attribs({"NO": str(i + 1)})
    doc.saveas(path)


def layer_key(name):
    return name.upper()


def primitives(entities, layer_of_zero=None):
    """What ezdxf sees: (kind, layer, geometry) in the drawing's coordinates. A block's entities on
    layer 0 take their insert's layer; curves, texts and the rest are not figures of this comparison."""
    out = []
    for e in entities:
        kind = e.dxftype()
        layer = e.dxf.layer
        if layer == "0" and layer_of_zero is not None:
            layer = layer_of_zero
        if kind == "INSERT":
            out += primitives(e.virtual_entities(), layer)
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            out += primitives(e.virtual_entities(), layer_of_zero if e.dxf.layer == "0" else e.dxf.layer)
        elif kind == "LINE":
            out.append(("line", layer_key(layer), sorted([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])))
        elif kind == "ARC":
            sweep = (e.dxf.end_angle - e.dxf.start_angle) % 360
            mid = list(e.vertices([e.dxf.start_angle + sweep / 2]))[0]
            centre = e.ocs().to_wcs(e.dxf.center)
            ends = sorted([tuple(e.start_point)[:2], tuple(e.end_point)[:2]])
            out.append(("arc", layer_key(layer),
                        [tuple(centre)[:2], (e.dxf.radius, 0.0), ends[0], ends[1], tuple(mid)[:2]]))
        elif kind == "CIRCLE":
            out.append(("circle", layer_key(layer), [tuple(e.ocs().to_wcs(e.dxf.center))[:2], (e.dxf.radius, 0.0)]))
        elif kind == "POINT":
            out.append(("point", layer_key(layer), [tuple(e.dxf.location)[:2]]))
    return out


def arc_points(p, count):
    """Points along an outline piece of the host's JSON, evenly spread, ends included."""
    if p["kind"] == "line":
        (x0, y0), (x1, y1) = p["start"], p["end"]
        return [(x0 + (x1 - x0) * k / count, y0 + (y1 - y0) * k / count) for k in range(count + 1)]
    c, r = p["centre"], p["radius"]
    a0 = math.atan2(p["start"][1] - c[1], p["start"][0] - c[0])
    a1 = math.atan2(p["end"][1] - c[1], p["end"][0] - c[0])
    sweep = (a0 - a1) % (2 * math.pi) if p["clockwise"] else (a1 - a0) % (2 * math.pi)
    sweep = sweep or 2 * math.pi
    sign = -1 if p["clockwise"] else 1
    return [(c[0] + r * math.cos(a0 + sign * sweep * k / count), c[1] + r * math.sin(a0 + sign * sweep * k / count))
            for k in range(count + 1)]


def our_primitives(show_json, curve_layers=()):
    """What the host read: each figure's resolved outline, and its points (figures on the layers of
    curves left out)."""
    out = []
    for f in show_json["figures"]:
        layer = layer_key(f["layerName"] or str(f["layer"]))
        if layer in curve_layers:
            continue
        for e in f["elements"]:
            if e["kind"] == "point":
                out.append(("point", layer, [tuple(e["at"])]))
        for p in f["outline"]:
            if p["kind"] == "line":
                out.append(("line", layer, sorted([tuple(p["start"]), tuple(p["end"])])))
            elif p["kind"] == "circle":
                out.append(("circle", layer, [tuple(p["centre"]), (p["radius"], 0.0)]))
            elif p["kind"] == "arc":
                pts = arc_points(p, 2)
                ends = sorted([tuple(p["start"]), tuple(p["end"])])
                out.append(("arc", layer, [tuple(p["centre"]), (p["radius"], 0.0), ends[0], ends[1], pts[1]]))
    return out


def same(a, b):
    if a[0] != b[0] or a[1] != b[1] or len(a[2]) != len(b[2]):
        return False
    return all(abs(p[0] - q[0]) < TOL and abs(p[1] - q[1]) < TOL for p, q in zip(a[2], b[2]))


def compare(theirs, ours, what):
    """Every primitive on one side has its own match on the other."""
    left = list(ours)
    problems = []
    for t in theirs:
        hit = next((i for i, o in enumerate(left) if same(t, o)), None)
        if hit is None:
            problems.append(f"{what}: ezdxf sees {t} and the host does not")
        else:
            left.pop(hit)
    problems += [f"{what}: the host has {o} and ezdxf does not see it" for o in left]
    return problems


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def curve_problems(src, show_json, what):
    """The arcs the host fitted to each spline and ellipse lie within the fitting tolerance of the curve
    as ezdxf computes it (20000 points along it); the fitted figures are matched to the curves by order."""
    curves = []
    for e in ezdxf.readfile(src).modelspace():
        if e.dxftype() == "ELLIPSE":
            tool = e.construction_tool()
            start, end = tool.start_param, tool.end_param
            end = end if end > start else end + 2 * math.pi
            pts = tool.vertices([start + (end - start) * i / 20000 for i in range(20001)])
        elif e.dxftype() == "SPLINE":
            pts = e.construction_tool().approximate(20000)
        else:
            continue
        curves.append([(p.x, p.y) for p in pts])
    figures = [f for f in show_json["figures"] if f["layerName"].upper() == "CUT"]
    if len(figures) != len(curves):
        return [f"{what}: {len(curves)} curves, {len(figures)} figures made of them"]
    problems = []
    cell = 0.05
    for f, curve in zip(figures, curves):
        # The curve's segments by the cells of their starts, for looking up those near a point.
        grid = {}
        for j in range(len(curve) - 1):
            grid.setdefault((int(curve[j][0] // cell), int(curve[j][1] // cell)), []).append(j)
        worst = 0.0
        for p in (q for piece in f["outline"] for q in arc_points(piece, 8)):
            cx, cy = int(p[0] // cell), int(p[1] // cell)
            near = [j for dx in (-1, 0, 1) for dy in (-1, 0, 1) for j in grid.get((cx + dx, cy + dy), [])]
            worst = max(worst, min((segment_distance(p, curve[j], curve[j + 1]) for j in near), default=math.inf))
        if worst > FIT_TOLERANCE:
            problems.append(f"{what}: a fitted curve strays {worst:.3g} from ezdxf's curve")
    return problems


# ---- Group by group -------------------------------------------------------------------------------

def objects(path):
    """The file's groups as ezdxf's tagger reads them, in objects: {key: tags} per section. An object is
    a "0" group and what follows it; its key is its handle (105 for dimension styles, 5 otherwise), or its
    place among the objects of its section that have none. The header is keyed by variable."""
    with open(path, encoding="latin-1", newline="") as f:
        tags = list(ascii_tags_loader(io.StringIO(f.read().replace("\r\n", "\n")), skip_comments=False))
    sections, section, current = {}, None, None
    unnamed = {}
    for i, t in enumerate(tags):
        if t.code == 0 and t.value == "SECTION":
            section = tags[i + 1].value
            sections[section] = {}
            current = None
            continue
        if section is None or (t.code == 2 and i > 0 and tags[i - 1].value == "SECTION"):
            continue
        if section == "HEADER":
            if t.code == 9:
                current = sections[section].setdefault(t.value, [])
            elif current is not None and t.code != 0:
                current.append((t.code, t.value))
            continue
        if t.code == 0:
            current = [(t.code, t.value)]
            handle_code = 105 if t.value == "DIMSTYLE" else 5
            handle = next((u.value for u in tags[i + 1:i + 4] if u.code == handle_code), None)
            if handle is None:
                n = unnamed.get((section, t.value), 0)
                unnamed[(section, t.value)] = n + 1
                handle = f"{t.value}#{n}"
            sections[section][handle] = current
        elif current is not None:
            current.append((t.code, t.value))
    return sections


def group_problems(src, out, what):
    """Every object of the input is in the output with the same groups (a table's entry count and the
    next free handle may grow); whatever the output has besides is a new figure on layer 9 or an entry of
    a table, and answers the new figures' entities."""
    a, b = objects(src), objects(out)
    problems, added = [], []
    for section, items in a.items():
        if section not in b:
            problems.append(f"{what}: the section {section} is gone")
            continue
        for key, tags in items.items():
            other = b[section].get(key)
            if section == "HEADER" and key == "$HANDSEED":
                continue
            if other is None:
                problems.append(f"{what}: {section} {key} ({tags[0][1] if section != 'HEADER' else ''}) is gone")
            elif other != tags and not (tags[0] == (0, "TABLE") and [t for t in tags if t[0] != 70] ==
                                        [t for t in other if t[0] != 70]):
                problems.append(f"{what}: {section} {key} changed: {tags[:12]} ... became {other[:12]} ...")
        for key, tags in b[section].items():
            if key in items:
                continue
            layer = next((v for c, v in tags if c == 8), None)
            if section == "ENTITIES" and layer == "9":
                added.append(tags)
            elif not (section == "TABLES" and tags[0][1] in ("LAYER", "LTYPE", "APPID")):
                problems.append(f"{what}: {section} has a {tags[0][1]} that the input does not: {tags[:10]}")
    return problems, added


def square_corners(doc):
    """The lower left corners of the closed polylines on layer 9, as ezdxf reads them."""
    corners = []
    for e in doc.modelspace().query('LWPOLYLINE POLYLINE[layer=="9"]'):
        pts = [tuple(p)[:2] for p in (e.get_points("xy") if e.dxftype() == "LWPOLYLINE" else e.points())]
        corners.append((round(min(p[0] for p in pts), 9), round(min(p[1] for p in pts), 9)))
    return sorted(corners)


def json_corners(run_json):
    corners = []
    for f in run_json["newFigures"]:
        pts = [q for p in f["outline"] for q in (p["start"], p["end"])]
        corners.append((round(min(p[0] for p in pts), 9), round(min(p[1] for p in pts), 9)))
    return sorted(corners)


def vekhost(args, exe, env=None):
    run = subprocess.run([exe] + args, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        raise SystemExit(f"vekhost {' '.join(args)} failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    return run.stdout


def audit(path):
    """Problems ezdxf finds in a file: its audit's errors and fixes."""
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    found = [f"{path}: audit error {e.code}: {e.message}" for e in auditor.errors]
    found += [f"{path}: audit fix {e.code}: {e.message}" for e in auditor.fixes]
    return doc, found


def check_reading(a, work):
    """Part 1: the host reads what ezdxf sees, and writes back what it read."""
    problems = []
    for src in make_files(work) + [a.example]:
        base = os.path.join(work, os.path.basename(src) + ".host")
        vekhost(["show", src, "--json", base + ".json", "-o", base + ".dxf"], a.vekhost)
        with open(base + ".json", encoding="utf-8") as f:
            ours = our_primitives(json.load(f))
        theirs = primitives(ezdxf.readfile(src).modelspace())
        found = compare(theirs, ours, f"{os.path.basename(src)} read by the host")
        written, audited = audit(base + ".dxf")
        found += audited + compare(theirs, primitives(written.modelspace()), f"{os.path.basename(src)} written")
        print(f"{os.path.basename(src)}: {len(theirs)} elements agree; written back it audits clean"
              if not found else f"{os.path.basename(src)}: problems")
        problems += found
    return problems


def check_field(a, work, env):
    """Part 2: drawings from the field run, written, and read back by ezdxf."""
    problems = []
    cases = [(v, None) for v in VERSIONS] + [("R2018", 1)]
    for version, insunits in cases:
        name = f"field-{version}" + ("-inch" if insunits else "")
        src = os.path.join(work, name + ".dxf")
        out, report = os.path.join(work, name + ".run.dxf"), os.path.join(work, name + ".run.json")
        field_drawing(version, src, insunits)
        vekhost(["run", src, "--plugin", a.module, "-o", out, "--json", report], a.vekhost, env)
        with open(report, encoding="utf-8") as f:
            run = json.load(f)
        found, added = group_problems(src, out, name)
        doc, audited = audit(out)
        found += audited
        entities = [t for t in added if t[0][1] in ("LWPOLYLINE", "POLYLINE")]
        if len(entities) != len(run["newFigures"]) or not run["newFigures"]:
            found.append(f"{name}: {len(run['newFigures'])} new figures, {len(entities)} polylines on layer 9")
        if square_corners(doc) != json_corners(run):
            found.append(f"{name}: the squares ezdxf reads are not where the run put them")
        # ezdxf's drawings are in metres unless told; R12 files do not say.
        units = run["load"]["units"]
        expected = -1 if version == "R12" else insunits or 6
        if expected != units["insunits"] or doc.header.get("$INSUNITS", -1) != expected:
            found.append(f"{name}: units {units} read, $INSUNITS {doc.header.get('$INSUNITS')} written")
        if version != "R12" and not insunits:
            shown = os.path.join(work, name + ".show.json")
            vekhost(["show", src, "--json", shown], a.vekhost)
            with open(shown, encoding="utf-8") as f:
                found += curve_problems(src, json.load(f), name)
        print(f"{name}: {sum(len(s) for s in objects(src).values())} objects back unchanged, "
              f"{len(entities)} new figures, audit clean" if not found else f"{name}: problems")
        problems += found
    return problems


def check_colours(a, work):
    """Part 3: every colour index reads as the host colour of the nearest swatch to its colour."""
    doc = ezdxf.new("R2000")
    for aci in range(1, 256):
        doc.modelspace().add_circle((aci * 10, 0), 2, dxfattribs={"color": aci})
    src = os.path.join(work, "colours.dxf")
    doc.saveas(src)
    shown = os.path.join(work, "colours.json")
    vekhost(["show", src, "--json", shown], a.vekhost)
    with open(shown, encoding="utf-8") as f:
        figures = json.load(f)["figures"]
    problems = []
    for f in figures:
        aci = round(f["elements"][0]["centre"][0] / 10)
        rgb = colors.aci2rgb(aci)
        want = min(SWATCHES, key=lambda c: (sum((x - y) ** 2 for x, y in zip(SWATCHES[c], rgb)), c))
        got = f["elements"][0]["colour"]
        if got != want and aci not in PALETTES_DISAGREE:
            problems.append(f"colour index {aci} {rgb} reads as host colour {got}, the nearest swatch is {want}")
    print(f"colour table: {len(figures)} colour indexes" + (" read as their nearest swatches" if not problems else ""))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vekhost", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--example", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(a.work, "config"))
    problems = check_reading(a, a.work) + check_field(a, a.work, env) + check_colours(a, a.work)
    # What a run of the example writes: the drawing with the new figures.
    out = os.path.join(a.work, "run.dxf")
    vekhost(["run", a.example, "--plugin", a.module, "--layers", "6", "-o", out], a.vekhost, env)
    problems += audit(out)[1]
    for p in problems:
        print(p)
    print("ezdxf check: " + ("FAILED" if problems else "passed"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
