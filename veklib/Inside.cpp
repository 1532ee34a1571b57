// Inside tests on record lists: on the outline within a tolerance, else by the winding of the outline.
#include "veklib/Inside.h"

#include <cmath>
#include <vector>

#include "veklib/Geom.h"
#include "veklib/Measure.h"

namespace vek {

namespace {

bool OnElement(const ElementRecord& r, Point2 p, double tol) {
    if (r.kind == kKindLine) return PointOnLine(r, p, tol);
    return PointOnArc(r, p, tol);
}

using vec::Cross;
using vec::Dot;
using vec::Sub;

// Angle the straight stretch a -> b subtends at p, in (-pi, pi]; p is not on the stretch.
double ChordAngle(Point2 p, Point2 a, Point2 b) {
    Point2 u = Sub(a, p), v = Sub(b, p);
    return std::atan2(Cross(u, v), Dot(u, v));
}

// Angle an arc subtends at p, p not on the arc. The arc and its chord back from end to start bound a
// circular segment, a loop that runs round its inside once in the arc's sense; so the arc subtends the
// chord's angle, plus a full turn in the arc's sense when p lies in that segment. Since that loop turns
// in the arc's sense, the segment lies to the left of the chord from start to end for a clockwise arc and
// to its right for a counter-clockwise one, whatever the sweep: which side of the chord p lies on is
// read from the very cross product that signs the chord's angle, so the two agree for points on or next
// to the chord. (Read from a point of the arc instead, the side is lost in rounding where the arc bows
// from its chord by less than the coordinates' last digits: a short arc far from the origin.)
// Dist(p, c) < r; a point whose one coordinate alone lies r or more from the centre's is outside
// without measuring (the distance is never less than either difference).
bool InDisk(Point2 p, Point2 c, double r) {
    if (std::fabs(c.x - p.x) >= r || std::fabs(c.y - p.y) >= r) return false;
    return Dist(p, c) < r;
}

double ArcAngle(const ElementRecord& arc, Point2 p) {
    const bool clockwise = ArcIsClockwise(arc);
    double sense = clockwise ? -1.0 : 1.0;
    bool inDisk = InDisk(p, ArcCentre(arc), ArcRadius(arc));
    if (IsFullTurn(arc)) return inDisk ? sense * kTwoPi : 0.0;
    Point2 s = ArcStart(arc), e = ArcEnd(arc);
    Point2 u = Sub(s, p), v = Sub(e, p);
    double side = Cross(u, v);                      // positive: p lies to the left of the chord from s to e
    if (side == 0.0 && inDisk) return sense * kPi;  // on the chord, between its ends
    double angle = std::atan2(side, Dot(u, v));
    if (inDisk && (clockwise ? side > 0.0 : side < 0.0)) angle += sense * kTwoPi;
    return angle;
}

double SubtendedAngle(const ElementRecord& r, Point2 p) {
    switch (r.kind) {
        case kKindLine:
            return ChordAngle(p, LineStart(r), LineEnd(r));
        case kKindCircle:
            return InDisk(p, CircleCentre(r), CircleRadius(r)) ? kTwoPi : 0.0;
        default:
            return ArcAngle(r, p);
    }
}

}  // namespace

int LocatePoint(const ElementRecord* list, int count, Point2 p, double tolerance) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    // First the list in place. A point on one of its lines, arcs or circles lies on the outline,
    // whatever the rest of the list (they are all among its loops); and a closed chain of lines and
    // arcs (LoopsAreTheList) is its own loops, read in place for the angles too.
    bool chain = true;
    for (size_t i = 0; i < n; ++i) {
        const ElementRecord& r = list[i];
        const bool counted = r.kind == kKindLine || r.kind == kKindArc || r.kind == kKindCircle;
        if (counted && OnElement(r, p, tolerance)) return kPlaceOnOutline;
        chain = chain && ChainsOn(list, n, i);
    }
    if (n == 0) return kPlaceOutside;
    const ElementRecord* loops = list;
    size_t size = n;
    if (!chain) {
        // Other lists are closed into a buffer (the host runs on one thread, like its drawing: one
        // buffer serves every call), and the lines across their gaps tested as well.
        static std::vector<ElementRecord> closed;
        ClosedLoops(list, n, &closed);
        loops = closed.data();
        size = closed.size();
        if (size == 0) return kPlaceOutside;
        for (size_t i = 0; i < size; ++i)
            if (OnElement(loops[i], p, tolerance)) return kPlaceOnOutline;
    }
    double total = 0.0;
    for (size_t i = 0; i < size; ++i) total += SubtendedAngle(loops[i], p);
    long long turns = std::llround(total / kTwoPi);
    return turns % 2 != 0 ? kPlaceInside : kPlaceOutside;
}

}  // namespace vek
