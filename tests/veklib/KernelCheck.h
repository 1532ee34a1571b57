// Independent geometry for checking the kernel: distances to elements, records built from angles,
// lists read backwards. Written apart from the kernel's own routines on purpose.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hostapi/Records.h"

namespace kcheck {

constexpr double kPi = 3.14159265358979323846;

inline Point2 P(double x, double y) { return Point2{x, y}; }
inline double Len(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
inline Point2 Polar(Point2 c, double r, double angle) {
    return Point2{c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

inline double ToSegment(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Len(p, Point2{a.x + t * dx, a.y + t * dy});
}
inline double ToInfiniteLine(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) return Len(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// The arc's sweep from its start, counter-clockwise positive, in (0, 2pi]; full turn when the ends meet.
inline double SignedSweep(const ElementRecord& r) {
    Point2 c = ArcCentre(r), s = ArcStart(r), e = ArcEnd(r);
    double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
    bool cw = ArcDirection(r) == 1;
    double sweep = cw ? a0 - a1 : a1 - a0;
    while (sweep <= 0) sweep += 2 * kPi;
    while (sweep > 2 * kPi) sweep -= 2 * kPi;
    if (Len(s, e) < 1e-6) sweep = 2 * kPi;
    return cw ? -sweep : sweep;
}

// Distance from p to an element: lines (kinds 1, 8) bounded, arcs (3, 7) within their sweep, circles.
// With whole set, lines are infinite and arcs whole circles.
inline double ToElement(const ElementRecord& r, Point2 p, bool whole = false) {
    if (r.kind == kKindLine || r.kind == kKindChamfer)
        return whole ? ToInfiniteLine(p, LineStart(r), LineEnd(r)) : ToSegment(p, LineStart(r), LineEnd(r));
    if (r.kind == kKindCircle) return std::fabs(Len(p, CircleCentre(r)) - CircleRadius(r));
    Point2 c = ArcCentre(r);
    double radial = std::fabs(Len(p, c) - ArcRadius(r));
    if (whole) return radial;
    double sweep = SignedSweep(r);
    double a0 = std::atan2(ArcStart(r).y - c.y, ArcStart(r).x - c.x);
    double offset = std::atan2(p.y - c.y, p.x - c.x) - a0;
    if (sweep < 0) offset = -offset;
    while (offset < 0) offset += 2 * kPi;
    while (offset >= 2 * kPi) offset -= 2 * kPi;
    if (offset <= std::fabs(sweep)) return radial;
    return std::fmin(Len(p, ArcStart(r)), Len(p, ArcEnd(r)));
}

// An arc from angle a0 sweeping by `sweep` radians (negative: clockwise), radius r about c.
inline ElementRecord ArcBy(Point2 c, double r, double a0, double sweep) {
    return MakeArcRecord(c, Polar(c, r, a0), Polar(c, r, a0 + sweep), r,
                         sweep < 0 ? kArcClockwise : kArcCounterClockwise);
}
inline ElementRecord ArcDeg(Point2 c, double r, double d0, double sweepDeg) {
    return ArcBy(c, r, d0 * kPi / 180.0, sweepDeg * kPi / 180.0);
}
inline ElementRecord Line(double x0, double y0, double x1, double y1) { return MakeLineRecord({x0, y0}, {x1, y1}); }

// A record list run the other way: reversed order, ends swapped, arcs' directions flipped.
inline std::vector<ElementRecord> Reversed(std::vector<ElementRecord> list) {
    std::vector<ElementRecord> out(list.rbegin(), list.rend());
    for (ElementRecord& r : out) {
        if (r.kind == kKindLine || r.kind == kKindChamfer) {
            Point2 a = LineStart(r);
            SetLineStart(&r, LineEnd(r));
            SetLineEnd(&r, a);
        } else if (r.kind == kKindArc || r.kind == kKindCorner) {
            Point2 a = ArcStart(r);
            SetArcStart(&r, ArcEnd(r));
            SetArcEnd(&r, a);
            SetArcDirection(&r, ArcDirection(r) == kArcClockwise ? kArcCounterClockwise : kArcClockwise);
        }
    }
    return out;
}

inline std::string Describe(const ElementRecord& r) {
    char buf[200];
    if (r.kind == kKindLine || r.kind == kKindChamfer)
        std::snprintf(buf, sizeof buf, "line(%.17g,%.17g)-(%.17g,%.17g)", LineStart(r).x, LineStart(r).y, LineEnd(r).x,
                      LineEnd(r).y);
    else if (r.kind == kKindCircle)
        std::snprintf(buf, sizeof buf, "circle c(%.17g,%.17g) r%.17g", CircleCentre(r).x, CircleCentre(r).y,
                      CircleRadius(r));
    else
        std::snprintf(buf, sizeof buf, "arc c(%.17g,%.17g) r%.17g (%.17g,%.17g)->(%.17g,%.17g) dir%d", ArcCentre(r).x,
                      ArcCentre(r).y, ArcRadius(r), ArcStart(r).x, ArcStart(r).y, ArcEnd(r).x, ArcEnd(r).y,
                      ArcDirection(r));
    return buf;
}

}  // namespace kcheck
