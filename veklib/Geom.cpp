// Geometric primitives of the stand-in host.
#include "veklib/Geom.h"

#include <algorithm>

namespace vek {

double NormalizeAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, kTwoPi);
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
    return Near(ArcStart(arc), EndOf(arc), 1e-6);
}

double ArcStartAngle(const ElementRecord& arc) {
    if (arc.kind == kKindCircle) return 0.0;
    return AngleOf(ArcCentre(arc), ArcStart(arc));
}

double ArcSweep(const ElementRecord& arc) {
    if (IsFullTurn(arc)) return kTwoPi;
    double s = ArcStartAngle(arc);
    double e = AngleOf(ArcCentre(arc), ArcEnd(arc));
    double sweep = ArcIsClockwise(arc) ? NormalizeAngle(s - e) : NormalizeAngle(e - s);
    return sweep == 0.0 ? kTwoPi : sweep;
}

Point2 ArcPointAt(const ElementRecord& arc, double fraction) {
    Point2 c = arc.kind == kKindCircle ? CircleCentre(arc) : ArcCentre(arc);
    double r = arc.kind == kKindCircle ? CircleRadius(arc) : ArcRadius(arc);
    double sign = (arc.kind != kKindCircle && ArcIsClockwise(arc)) ? -1.0 : 1.0;
    double a = ArcStartAngle(arc) + sign * fraction * ArcSweep(arc);
    return Point2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

bool AngleOnArc(const ElementRecord& arc, double angle) {
    if (IsFullTurn(arc)) return true;
    double s = ArcStartAngle(arc);
    double offset = ArcIsClockwise(arc) ? NormalizeAngle(s - angle) : NormalizeAngle(angle - s);
    return offset <= ArcSweep(arc);
}

bool PointOnArc(const ElementRecord& arc, Point2 p, double tol) {
    Point2 c = arc.kind == kKindCircle ? CircleCentre(arc) : ArcCentre(arc);
    double r = arc.kind == kKindCircle ? CircleRadius(arc) : ArcRadius(arc);
    if (std::fabs(Dist(c, p) - r) >= tol) return false;
    if (IsFullTurn(arc)) return true;
    if (Dist(p, ArcStart(arc)) < tol || Dist(p, ArcEnd(arc)) < tol) return true;
    return AngleOnArc(arc, AngleOf(c, p));
}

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
    return DistanceToLineSegment(p, LineStart(line), LineEnd(line)) < tol;
}

}  // namespace vek
