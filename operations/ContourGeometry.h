// Plane vectors held in points, and the unit vectors of direction angles, for building contour pieces.
#pragma once

#include <cmath>

#include "hostapi/VekLib.h"
#include "geometry/Primitives.h"

namespace contour {

inline Point2 Plus(Point2 a, Point2 b) { return Point2{a.x + b.x, a.y + b.y}; }
inline Point2 Minus(Point2 a, Point2 b) { return Point2{a.x - b.x, a.y - b.y}; }
inline Point2 Times(Point2 a, double k) { return Point2{a.x * k, a.y * k}; }
inline Point2 Middle(Point2 a, Point2 b) { return Point2{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }
inline double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
// A quarter turn counter-clockwise: the left of travel along u.
inline Point2 LeftOf(Point2 u) { return Point2{-u.y, u.x}; }
// u(theta): the unit vector of a direction angle.
inline Point2 UnitAt(double angle) { return Point2{std::cos(angle), std::sin(angle)}; }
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

// How far the outline turns from the heading `in` to the heading `out`, in (-pi, pi]: positive where it
// turns right, which on a figure in sense 1 (outside to the left) is an outward corner. Where it turns
// straight back (a spike of no width), the tip is outward whichever way the rounding tips the cross
// product: pi.
inline double OutwardTurn(Point2 in, Point2 out) {
    const double cross = Cross(in, out), dot = Dot(in, out);
    return std::fabs(cross) < 1e-12 && dot < 0.0 ? geometry::kPi : -std::atan2(cross, dot);
}

}  // namespace contour
