#!/usr/bin/env python3
"""ezdxf, an independent DXF library, checks the host program's drawing files both ways.

1. Files ezdxf writes (R12 and R2000, every entity kind the host reads) read into the same figures as
   ezdxf sees in them: every line, arc, circle and point in the drawing's coordinates, on its layer.
2. Every file the host program writes loads in ezdxf, its audit finds nothing to report, and ezdxf sees
   in it the same drawing as in the file it came from.

    ezdxf_check.py --vekhost PATH --module PATH --example PATH --work DIR
"""
import argparse
import json
import math
import os
import subprocess
import sys

import ezdxf
from ezdxf.math import Vec3

TOL = 1e-9


def make_files(work):
    """ezdxf's own files with every kind we read; answers their paths."""
    paths = []
    for version in ("R12", "R2000"):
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
        if version == "R2000":
            msp.add_lwpolyline([(70, 0, 0.5), (80, 0, 0), (80, 5, -1), (75, 8, 0)], format="xyb", close=False,
                               dxfattribs={"layer": "OUTLINE", "true_color": ezdxf.rgb2int((255, 0, 0))})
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


def layer_key(name):
    return name.upper()


def key_point(p):
    return (round(p[0], 6), round(p[1], 6))


def primitives(entities, layer_of_zero=None):
    """What ezdxf sees: (kind, layer, geometry) in the drawing's coordinates. A block's entities on
    layer 0 take their insert's layer."""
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
            out.append(("arc", layer_key(layer), [tuple(centre)[:2], (e.dxf.radius, 0.0), ends[0], ends[1], tuple(mid)[:2]]))
        elif kind == "CIRCLE":
            out.append(("circle", layer_key(layer), [tuple(e.ocs().to_wcs(e.dxf.center))[:2], (e.dxf.radius, 0.0)]))
        elif kind == "POINT":
            out.append(("point", layer_key(layer), [tuple(e.dxf.location)[:2]]))
    return out


def our_primitives(show_json):
    """What the host read: each figure's resolved outline, and its points."""
    out = []
    for f in show_json["figures"]:
        layer = layer_key(f["layerName"] or str(f["layer"]))
        for e in f["elements"]:
            if e["kind"] == "point":
                out.append(("point", layer, [tuple(e["at"])]))
        for p in f["outline"]:
            if p["kind"] == "line":
                out.append(("line", layer, sorted([tuple(p["start"]), tuple(p["end"])])))
            elif p["kind"] == "circle":
                out.append(("circle", layer, [tuple(p["centre"]), (p["radius"], 0.0)]))
            elif p["kind"] == "arc":
                c, r = p["centre"], p["radius"]
                a0 = math.atan2(p["start"][1] - c[1], p["start"][0] - c[0])
                a1 = math.atan2(p["end"][1] - c[1], p["end"][0] - c[0])
                sweep = (a0 - a1) % (2 * math.pi) if p["clockwise"] else (a1 - a0) % (2 * math.pi)
                mid = a0 - sweep / 2 if p["clockwise"] else a0 + sweep / 2
                ends = sorted([tuple(p["start"]), tuple(p["end"])])
                out.append(("arc", layer, [tuple(c), (r, 0.0), ends[0], ends[1],
                                           (c[0] + r * math.cos(mid), c[1] + r * math.sin(mid))]))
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


def vekhost(args, exe):
    run = subprocess.run([exe] + args, capture_output=True, text=True)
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vekhost", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--example", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    problems = []
    sources = make_files(a.work) + [a.example]
    for src in sources:
        base = os.path.join(a.work, os.path.basename(src) + ".host")
        vekhost(["show", src, "--json", base + ".json", "-o", base + ".dxf"], a.vekhost)
        with open(base + ".json", encoding="utf-8") as f:
            ours = our_primitives(json.load(f))
        theirs = primitives(ezdxf.readfile(src).modelspace())
        problems += compare(theirs, ours, f"{os.path.basename(src)} read by the host")
        written, found = audit(base + ".dxf")
        problems += found
        problems += compare(theirs, primitives(written.modelspace()), f"{os.path.basename(src)} as the host wrote it")
        print(f"{os.path.basename(src)}: {len(theirs)} elements agree; written file audits clean" if not problems
              else f"{os.path.basename(src)}: problems")
    # What a run writes: the drawing with the new figures.
    out = os.path.join(a.work, "run.dxf")
    vekhost(["run", a.example, "--plugin", a.module, "--layers", "6", "-o", out], a.vekhost)
    _, found = audit(out)
    problems += found
    for p in problems:
        print(p)
    print("ezdxf check: " + ("FAILED" if problems else "passed"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
