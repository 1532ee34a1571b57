// Geometric primitives of the stand-in host: distances, angles, arcs' sweeps and on-element tests.
#pragma once

#include <cmath>

#include "hostapi/Records.h"

namespace vek {

// The host's one tolerance: two coordinates, lengths or radii are equal when they differ by less than
// this, two elements touch when they come closer, and two answered points closer than it are one.
constexpr double kTolerance = 1e-6;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline double Dist(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Dist(a, b) < tol, answered without the square root where one coordinate alone already differs by tol
// or more: the distance is never less than either coordinate's difference (hypot and a rounded square
// root of the sum of squares both keep that), so the answer is the same.
inline bool Within(Point2 a, Point2 b, double tol) {
    if (std::fabs(b.x - a.x) >= tol || std::fabs(b.y - a.y) >= tol) return false;
    return Dist(a, b) < tol;
}
inline bool Near(Point2 a, Point2 b, double tol) { return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol; }

// Plane vectors, held in points.
namespace vec {
inline Point2 Add(Point2 p, Point2 v, double k = 1.0) { return Point2{p.x + k * v.x, p.y + k * v.y}; }
inline Point2 Sub(Point2 p, Point2 q) { return Point2{p.x - q.x, p.y - q.y}; }
inline Point2 Mid(Point2 a, Point2 b) { return Point2{(a.x + b.x) / 2, (a.y + b.y) / 2}; }
inline double Dot(Point2 u, Point2 v) { return u.x * v.x + u.y * v.y; }
inline double Cross(Point2 u, Point2 v) { return u.x * v.y - u.y * v.x; }
// The unit vector along v; (0, 0) for a zero vector.
inline Point2 Unit(Point2 v) {
    double len = std::hypot(v.x, v.y);
    return len == 0.0 ? Point2{0.0, 0.0} : Point2{v.x / len, v.y / len};
}
// A quarter turn counter-clockwise: the left of travel along u.
inline Point2 LeftNormal(Point2 u) { return Point2{-u.y, u.x}; }
}  // namespace vec

// Direction of b seen from a, in [0, 2pi); 0 for coincident points.
double AngleOf(Point2 a, Point2 b);
// An angle brought into [0, 2pi).
double NormalizeAngle(double a);

// Arcs (kinds 3 and 7) run from start to end in their direction; an arc whose start and end coincide
// (within 1e-6) is a full turn, never an empty arc. Circles (kind 2) are read as full turns too.
bool IsFullTurn(const ElementRecord& arc);
// The angular span swept from start to end, in (0, 2pi]; a full turn sweeps 2pi.
double ArcSweep(const ElementRecord& arc);
// Start angle of an arc, seen from its centre.
double ArcStartAngle(const ElementRecord& arc);
// The point at `fraction` (0 start, 1 end) of the arc's sweep.
Point2 ArcPointAt(const ElementRecord& arc, double fraction);
// True when the direction `angle` (from the centre) lies within the arc's sweep, ends included.
bool AngleOnArc(const ElementRecord& arc, double angle);
// The same for an arc that is not a full turn, given its start angle and sweep as ArcStartAngle and
// ArcSweep answer them: for testing many directions against one arc without working them out again.
bool AngleInSweep(const ElementRecord& arc, double start, double sweep, double angle);
// AngleOnArc for the direction of the vector d (seen from the centre; the vector itself, not a point)
// on an arc that is not a full turn, decided without angles where the directions of the arc's start,
// its end and d are clearly apart (no two within about 1e-9 of one line through the centre; for a half
// turn, d 1e-6 or more off the line of its ends): 1 on the arc, 0 off it; -1 where they are not apart,
// and the caller measures the angles. Apart by so much, the angles' rounding (some 1e-15) cannot turn
// AngleOnArc's answer, so where this answers, it answers as AngleOnArc would for the direction's angle,
// or for any angle within 1e-12 of it.
int SweepHolds(const ElementRecord& arc, Point2 d);
// The arc's part of SweepHolds, worked out once for testing several directions against one arc.
struct SweepTest {
    Point2 from{}, to{};  // the ends' directions, counter-clockwise from `from` to `to`
    int span = 0;         // the turn from `from` to `to`: 1 less than a half, -1 more, 0 a half turn
    bool usable = false;  // false: no direction can be decided (SweepHolds answers -1)
};
SweepTest PrepareSweep(const ElementRecord& arc);
int SweepHolds(const SweepTest& arc, Point2 d);

// On-element tests with an absolute tolerance.
// Point on an arc or circle: within tol of its circle and angularly within the sweep, or within tol
// of either end.
bool PointOnArc(const ElementRecord& arc, Point2 p, double tol);
// PointOnArc with the circle's answer besides: 2 on the arc (PointOnArc), 1 within tol of its circle
// but off the arc, 0 off the circle.
int ArcPlace(const ElementRecord& arc, Point2 p, double tol);
// Point on a bounded line (ends included): within tol of the segment.
bool PointOnLine(const ElementRecord& line, Point2 p, double tol);
// Distance from a point to the bounded line a -> b (ends included); a line of no length is its point.
double DistanceToLineSegment(Point2 p, Point2 a, Point2 b);
// True when p lies at a distance of tol or more from the circle of centre c and radius r, decided from
// the coordinates' differences alone where they settle it, and false where they do not (the caller then
// measures). Never true where |Dist(c, p) - r| < tol, so a test may return early on it.
bool ClearlyOffCircle(Point2 c, double r, Point2 p, double tol);
// True when p lies outside the bounding box of a -> b grown by well over tol on every side (by 2 tol and
// a rounding margin), so that its distance to the bounded line is at least tol.
bool ClearlyOffLine(Point2 p, Point2 a, Point2 b, double tol);

}  // namespace vek
