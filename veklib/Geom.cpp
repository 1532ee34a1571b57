// Geometric primitives of the stand-in host.
#include "veklib/Geom.h"

#include <algorithm>

namespace vek {

double NormalizeAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    // fmod is exact and answers a itself for |a| < 2pi, the usual case (directions from atan2 and their
    // differences): it is called only beyond.
    if (!(a > -kTwoPi && a < kTwoPi)) a = std::fmod(a, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

double AngleOf(Point2 a, Point2 b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    return NormalizeAngle(std::atan2(dy, dx));
}

static Point2 EndOf(const ElementRecord& arc) { return arc.kind == kKindCircle ? Point2{} : ArcEnd(arc); }

bool IsFullTurn(const ElementRecord& arc) {
    if (arc.kind == kKindCircle) return true;
    return Near(ArcStart(arc), EndOf(arc), kTolerance);
}

double ArcStartAngle(const ElementRecord& arc) {
    if (arc.kind == kKindCircle) return 0.0;
    return AngleOf(ArcCentre(arc), ArcStart(arc));
}

// The sweep of an arc that is not a full turn, from its start angle s (ArcStartAngle): the start angle
// is worked out once where a routine needs it too.
static double SweepFrom(const ElementRecord& arc, double s) {
    double e = AngleOf(ArcCentre(arc), ArcEnd(arc));
    double sweep = ArcIsClockwise(arc) ? NormalizeAngle(s - e) : NormalizeAngle(e - s);
    return sweep == 0.0 ? kTwoPi : sweep;
}

double ArcSweep(const ElementRecord& arc) {
    if (IsFullTurn(arc)) return kTwoPi;
    return SweepFrom(arc, ArcStartAngle(arc));
}

Point2 ArcPointAt(const ElementRecord& arc, double fraction) {
    Point2 c = arc.kind == kKindCircle ? CircleCentre(arc) : ArcCentre(arc);
    double r = arc.kind == kKindCircle ? CircleRadius(arc) : ArcRadius(arc);
    double sign = (arc.kind != kKindCircle && ArcIsClockwise(arc)) ? -1.0 : 1.0;
    double s = ArcStartAngle(arc);
    double sweep = IsFullTurn(arc) ? kTwoPi : SweepFrom(arc, s);
    double a = s + sign * fraction * sweep;
    return Point2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

bool AngleInSweep(const ElementRecord& arc, double start, double sweep, double angle) {
    double offset = ArcIsClockwise(arc) ? NormalizeAngle(start - angle) : NormalizeAngle(angle - start);
    return offset <= sweep;
}

// The sign of cross(u, v), or 0 where it is not clear: where it is no larger than `margin` of the
// vectors' sizes (the directions lie within about that angle of one line), or the numbers are not
// finite or too small for their products to keep their precision.
static inline int ClearTurn(Point2 u, Point2 v, double margin) {
    double scale = (std::fabs(u.x) + std::fabs(u.y)) * (std::fabs(v.x) + std::fabs(v.y));
    if (!(scale > 1e-280) || !std::isfinite(scale)) return 0;
    double cross = u.x * v.y - u.y * v.x;
    if (!(std::fabs(cross) > margin * scale)) return 0;
    return cross > 0.0 ? 1 : -1;
}

SweepTest PrepareSweep(const ElementRecord& arc) {
    SweepTest t;
    Point2 c = ArcCentre(arc), s = ArcStart(arc), e = ArcEnd(arc);
    Point2 us{s.x - c.x, s.y - c.y}, ue{e.x - c.x, e.y - c.y};
    // Counter-clockwise from `from` to `to`; a clockwise arc sweeps counter-clockwise from its end.
    t.from = ArcIsClockwise(arc) ? ue : us;
    t.to = ArcIsClockwise(arc) ? us : ue;
    double ends = (std::fabs(t.from.x) + std::fabs(t.from.y)) * (std::fabs(t.to.x) + std::fabs(t.to.y));
    if (!(ends > 1e-280) || !std::isfinite(ends)) return t;  // an end at the centre, or numbers too large
    t.span = ClearTurn(t.from, t.to, 1e-9);
    // Ends on one line through the centre: opposite, the arc is a half turn to within some 1e-9; of one
    // direction, its sweep is nearly nothing or nearly a full turn, and nothing is clear.
    t.usable = t.span != 0 || t.from.x * t.to.x + t.from.y * t.to.y < 0.0;
    return t;
}

int SweepHolds(const SweepTest& t, Point2 d) {
    if (!t.usable) return -1;
    if (t.span == 0) {
        // A half turn: d decides where it lies 1e-6 or more off the line of the ends, on the arc to the
        // left of `from`.
        int side = ClearTurn(t.from, d, kTolerance);
        return side == 0 ? -1 : (side > 0 ? 1 : 0);
    }
    int afterFrom = ClearTurn(t.from, d, 1e-9), beforeTo = ClearTurn(d, t.to, 1e-9);
    if (afterFrom == 0 || beforeTo == 0) return -1;
    // Less than a half turn: d lies between the two; more: d lies anywhere but between them the other way.
    if (t.span > 0) return afterFrom > 0 && beforeTo > 0 ? 1 : 0;
    return afterFrom > 0 || beforeTo > 0 ? 1 : 0;
}

int SweepHolds(const ElementRecord& arc, Point2 d) { return SweepHolds(PrepareSweep(arc), d); }

bool AngleOnArc(const ElementRecord& arc, double angle) {
    if (IsFullTurn(arc)) return true;
    double s = ArcStartAngle(arc);
    return AngleInSweep(arc, s, SweepFrom(arc, s), angle);
}

bool ClearlyOffCircle(Point2 c, double r, Point2 p, double tol) {
    double dx = std::fabs(p.x - c.x), dy = std::fabs(p.y - c.y);
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    // Outside: the distance is at least the larger difference, and rounding keeps that order.
    if (std::max(dx, dy) - r >= tol) return true;
    // Inside: the squared distance against (r - 2 tol)^2; the relative margins of 1e-15 cover the
    // rounding of the squares, the sum and the square root many times over.
    double q = r - 2.0 * tol - 1e-15 * r;
    if (!(q > 0.0)) return false;
    return (dx * dx + dy * dy) * (1.0 + 1e-15) < q * q * (1.0 - 1e-15);
}

bool ClearlyOffLine(Point2 p, Point2 a, Point2 b, double tol) {
    // Within 2 tol of the box, the margin below (never less) cannot be passed: the usual answer for
    // points tested against nearby lines, given without working out the margin.
    const double near = 2.0 * tol;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (p.x - x1 <= near && x0 - p.x <= near && p.y - y1 <= near && y0 - p.y <= near) return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // The nearest point of the line lies within its ends' box, up to a rounding of its coordinates far
    // below the relative margin of 4e-15.
    double mx = 2.0 * tol + 4e-15 * (std::fabs(a.x) + std::fabs(b.x) + std::fabs(p.x));
    double my = 2.0 * tol + 4e-15 * (std::fabs(a.y) + std::fabs(b.y) + std::fabs(p.y));
    return p.x - x1 > mx || x0 - p.x > mx || p.y - y1 > my || y0 - p.y > my;
}

// Whether the gap |Dist(c, p) - r| between p and the circle is below the tolerance (`within`) and
// whether it is at least the tolerance (`beyond`); neither for a gap that is not a number. The square
// root of the summed squares lies within 3 units in the last place of hypot while the squares neither
// overflow nor fall below the normal numbers (distances between 1e-140 and 1e140): a gap it finds
// farther than 4e-15 of the distance and radius from the tolerance decides as hypot's gap does, and
// hypot is taken only near the tolerance.
static void CircleGap(Point2 c, double r, Point2 p, double tol, bool* within, bool* beyond) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    const double root = std::sqrt(dx * dx + dy * dy);
    const double rough = std::fabs(root - r);
    if (root > 1e-140 && root < 1e140 && std::fabs(rough - tol) > 4e-15 * (root + std::fabs(r))) {
        *within = rough < tol;
        *beyond = !*within;
        return;
    }
    const double gap = std::fabs(Dist(c, p) - r);
    *within = gap < tol;
    *beyond = gap >= tol;
}

int ArcPlace(const ElementRecord& arc, Point2 p, double tol) {
    Point2 c = arc.kind == kKindCircle ? CircleCentre(arc) : ArcCentre(arc);
    double r = arc.kind == kKindCircle ? CircleRadius(arc) : ArcRadius(arc);
    if (ClearlyOffCircle(c, r, p, tol)) return 0;
    bool within = false, beyond = false;
    CircleGap(c, r, p, tol, &within, &beyond);
    if (beyond) return 0;
    // A gap that is not a number reaches here too, and counts as on the arc where the rest holds.
    bool onArc = IsFullTurn(arc) || Within(p, ArcStart(arc), tol) || Within(p, ArcEnd(arc), tol);
    if (!onArc) {
        int held = SweepHolds(arc, Point2{p.x - c.x, p.y - c.y});
        onArc = held >= 0 ? held == 1 : AngleOnArc(arc, AngleOf(c, p));
    }
    if (onArc) return 2;
    return within ? 1 : 0;
}

bool PointOnArc(const ElementRecord& arc, Point2 p, double tol) { return ArcPlace(arc, p, tol) == 2; }

double DistanceToLineSegment(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    if (len2 == 0.0) return Dist(p, a);
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return Dist(p, Point2{a.x + t * dx, a.y + t * dy});
}

bool PointOnLine(const ElementRecord& line, Point2 p, double tol) {
    Point2 a = LineStart(line), b = LineEnd(line);
    return !ClearlyOffLine(p, a, b, tol) && DistanceToLineSegment(p, a, b) < tol;
}

}  // namespace vek
