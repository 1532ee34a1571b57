// The plane vectors, headings and turns that contour pieces are built from.
#pragma once

#include <cmath>

#include "hostapi/VekLib.h"
#include "geometry/PlaneVectors.h"
#include "geometry/Primitives.h"

namespace contour {

using namespace plane;

// u(p -> q): the unit vector of DirectionAngle(p, q); (1, 0) when the points coincide.
inline Point2 UnitFrom(Point2 p, Point2 q) { return UnitAt(DirectionAngle(p, q)); }
// The host's distance between two points.
inline double Length(Point2 p, Point2 q) { return VekAriLen2Pnts(&p, &q); }
// Both coordinates within 1e-6.
inline bool SamePoint(Point2 a, Point2 b) {
    return std::fabs(a.x - b.x) < geometry::kEpsilon && std::fabs(a.y - b.y) < geometry::kEpsilon;
}

// The direction of travel at an element's start or end: a line's own; an arc's, a quarter turn from its
// radius there, to the right of it (seen from the centre) for a clockwise arc.
inline Point2 Heading(const ElementRecord& rec, bool atEnd) {
    if (rec.kind == kKindLine) return UnitFrom(LineStart(rec), LineEnd(rec));
    Point2 radial = UnitFrom(ArcCentre(rec), atEnd ? ArcEnd(rec) : ArcStart(rec));
    Point2 left = LeftOf(radial);
    return ArcIsClockwise(rec) ? Times(left, -1.0) : left;
}

// A line's or an arc's first and last point.
inline Point2 StartPoint(const ElementRecord& e) { return e.kind == kKindLine ? LineStart(e) : ArcStart(e); }
inline Point2 EndPoint(const ElementRecord& e) { return e.kind == kKindLine ? LineEnd(e) : ArcEnd(e); }

// The point x out from a line's or an arc's start or end, along the left normal of its heading there: on
// a figure in sense 1, x outside it.
inline Point2 MovedOut(const ElementRecord& e, bool atEnd, double x) {
    return Plus(atEnd ? EndPoint(e) : StartPoint(e), Times(LeftOf(Heading(e, atEnd)), x));
}

// How far the outline turns from the heading `in` to the heading `out`, in (-pi, pi]: positive where it
// turns right, which on a figure in sense 1 (outside to the left) is an outward corner. Where it turns
// straight back (a spike of no width), the tip is outward whichever way the rounding tips the cross
// product: pi.
inline double OutwardTurn(Point2 in, Point2 out) {
    const double cross = Cross(in, out), dot = Dot(in, out);
    return std::fabs(cross) < 1e-12 && dot < 0.0 ? geometry::kPi : -std::atan2(cross, dot);
}

}  // namespace contour
