// Plane vectors held in points: sums, differences, products and the unit vectors of directions.
#pragma once

#include <cmath>

#include "hostapi/Records.h"

namespace plane {

inline Point2 Plus(Point2 a, Point2 b) { return Point2{a.x + b.x, a.y + b.y}; }
inline Point2 Minus(Point2 a, Point2 b) { return Point2{a.x - b.x, a.y - b.y}; }
inline Point2 Times(Point2 a, double k) { return Point2{a.x * k, a.y * k}; }
inline Point2 Middle(Point2 a, Point2 b) { return Point2{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }
inline double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
inline double Norm(Point2 a) { return std::hypot(a.x, a.y); }
// A quarter turn counter-clockwise: the left of travel along u.
inline Point2 LeftOf(Point2 u) { return Point2{-u.y, u.x}; }
// u(theta): the unit vector of a direction angle.
inline Point2 UnitAt(double angle) { return Point2{std::cos(angle), std::sin(angle)}; }

}  // namespace plane
