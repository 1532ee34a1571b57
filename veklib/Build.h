// Building figures in the stand-in's drawing from lines, arcs, circles, corners and chamfers, for the host
// program and the tests. Header-only, on the host's own C functions.
#pragma once

#include <cmath>
#include <vector>

#include "veklib/VekHost.h"

namespace vekbuild {

inline double Radius(Point2 c, Point2 p) { return std::hypot(p.x - c.x, p.y - c.y); }

// A new empty segment on a layer (created when missing).
inline int32_t NewSegment(int32_t layer) {
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg != -1) VekSgmChangeLayer(seg, layer);
    return seg;
}

// Each Add appends one element at the segment's tail and answers its id (-1 on failure).
inline int32_t AddRecord(int32_t seg, const ElementRecord& rec) { return VekFigCreateFigure(seg, &rec); }
inline int32_t AddLine(int32_t seg, Point2 a, Point2 b) { return AddRecord(seg, MakeLineRecord(a, b)); }
inline int32_t AddChamfer(int32_t seg, Point2 a, Point2 b) { return AddRecord(seg, MakeChamferRecord(a, b)); }
inline int32_t AddCircle(int32_t seg, Point2 c, double r) { return AddRecord(seg, MakeCircleRecord(c, r)); }
// Arcs and corners take their radius from the centre and the start point.
inline int32_t AddArc(int32_t seg, Point2 c, Point2 s, Point2 e, int32_t direction) {
    return AddRecord(seg, MakeArcRecord(c, s, e, Radius(c, s), direction));
}
inline int32_t AddCorner(int32_t seg, Point2 c, Point2 s, Point2 e, int32_t direction) {
    return AddRecord(seg, MakeCornerRecord(c, s, e, Radius(c, s), direction));
}

// A closed polygon through the points in the given order.
inline int32_t Polygon(int32_t layer, const std::vector<Point2>& pts) {
    int32_t seg = NewSegment(layer);
    for (size_t i = 0; i < pts.size(); ++i) AddLine(seg, pts[i], pts[(i + 1) % pts.size()]);
    VekFigSetClosed(seg, 1);
    return seg;
}

// The rectangle (x0, y0)-(x1, y1) clockwise from its top-left corner: top, right, bottom, left side.
inline int32_t Rectangle(int32_t layer, double x0, double y0, double x1, double y1) {
    return Polygon(layer, {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

// A circle segment.
inline int32_t Circle(int32_t layer, Point2 c, double r) {
    int32_t seg = NewSegment(layer);
    AddCircle(seg, c, r);
    return seg;
}

// A rectangle clockwise from its top-left corner whose corners i (0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left) carry a rounded corner (kind 7) of radius radii[i] > 0, a chamfer
// (kind 8) of leg -radii[i] for negative values, or nothing for 0. The sides reach the sharp vertices,
// as the host keeps a corner's neighbours.
inline int32_t CorneredRectangle(int32_t layer, double x0, double y0, double x1, double y1, const double radii[4]) {
    const Point2 v[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    int32_t seg = NewSegment(layer);
    for (int i = 0; i < 4; ++i) {
        Point2 a = v[i], b = v[(i + 1) % 4], c = v[(i + 2) % 4];
        AddLine(seg, a, b);
        double size = radii[(i + 1) % 4];
        if (size == 0.0) continue;
        double leg = std::fabs(size);
        double la = Radius(a, b), lc = Radius(b, c);
        Point2 s{b.x + (a.x - b.x) * leg / la, b.y + (a.y - b.y) * leg / la};
        Point2 e{b.x + (c.x - b.x) * leg / lc, b.y + (c.y - b.y) * leg / lc};
        if (size > 0.0) {
            Point2 centre{s.x + (e.x - b.x), s.y + (e.y - b.y)};
            AddCorner(seg, centre, s, e, kArcClockwise);
        } else {
            AddChamfer(seg, s, e);
        }
    }
    VekFigSetClosed(seg, 1);
    return seg;
}

// A slot (stadium) of two parallel lines and two half circles, clockwise: centres a and b, radius r.
inline int32_t Slot(int32_t layer, Point2 a, Point2 b, double r) {
    double len = Radius(a, b);
    Point2 t{(b.x - a.x) / len, (b.y - a.y) / len};
    Point2 n{-t.y, t.x};  // left of a -> b
    Point2 a1{a.x + r * n.x, a.y + r * n.y}, b1{b.x + r * n.x, b.y + r * n.y};
    Point2 a2{a.x - r * n.x, a.y - r * n.y}, b2{b.x - r * n.x, b.y - r * n.y};
    int32_t seg = NewSegment(layer);
    AddLine(seg, a1, b1);
    AddArc(seg, b, b1, b2, kArcClockwise);
    AddLine(seg, b2, a2);
    AddArc(seg, a, a2, a1, kArcClockwise);
    VekFigSetClosed(seg, 1);
    return seg;
}

// The ids of a segment's elements, head to tail.
inline std::vector<int32_t> ElementIds(int32_t seg) {
    std::vector<int32_t> ids;
    for (int32_t e = VekSgmGetHeadElementId(seg); e != -1; e = VekElmGetNextElementId(e)) ids.push_back(e);
    return ids;
}

// All segments of the drawing, in creation order.
inline std::vector<int32_t> AllSegments() {
    int32_t n = VekHstListSegments(nullptr, 0);
    std::vector<int32_t> ids(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) VekHstListSegments(ids.data(), n);
    return ids;
}

}  // namespace vekbuild
