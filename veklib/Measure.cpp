// Measures of outlines: closed loops of a record list, signed area and moments, centroid, sense, tangents.
#include "veklib/Measure.h"

#include <algorithm>
#include <cmath>

#include "veklib/Geom.h"
#include "veklib/Intersect.h"

namespace vek {

namespace {

bool Counted(int32_t kind) { return kind == kKindLine || kind == kKindArc || kind == kKindCircle; }

Point2 StartOf(const ElementRecord& r) { return r.kind == kKindLine ? LineStart(r) : ArcStart(r); }
Point2 EndOf(const ElementRecord& r) { return r.kind == kKindLine ? LineEnd(r) : ArcEnd(r); }

// Counter-clockwise (+1) or clockwise (-1): arcs by their direction word, circles by their sense byte.
double Sense(const ElementRecord& r) {
    if (r.kind == kKindCircle)
        return reinterpret_cast<const unsigned char*>(&r)[record_offset::kCircleFlagByte] ? 1.0 : -1.0;
    return ArcIsClockwise(r) ? -1.0 : 1.0;
}

using vec::Cross;

// theta - sin(theta) without the cancellation of small angles.
double ThetaMinusSine(double theta) {
    if (theta > 1e-2) return theta - std::sin(theta);
    double t3 = theta * theta * theta;
    return t3 / 6.0 - t3 * theta * theta / 120.0 + t3 * t3 * theta / 5040.0;
}

// Direction from an arc's centre to the middle of its sweep.
double MidAngle(const ElementRecord& arc) { return ArcStartAngle(arc) + Sense(arc) * ArcSweep(arc) / 2.0; }

// Adds the triangle (origin, p, q): the fan about the origin sums to the loop's area and moments.
void AddTriangle(Point2 p, Point2 q, AreaMoments* m) {
    double cr = Cross(p, q);
    m->area += cr / 2.0;
    m->momentX += (p.x + q.x) * cr / 6.0;
    m->momentY += (p.y + q.y) * cr / 6.0;
}

void AddElement(const ElementRecord& r, Point2 o, AreaMoments* m) {
    if (r.kind == kKindLine) {
        AddTriangle(vec::Sub(LineStart(r), o), vec::Sub(LineEnd(r), o), m);
        return;
    }
    bool circle = r.kind == kKindCircle;
    Point2 c = vec::Sub(circle ? CircleCentre(r) : ArcCentre(r), o);
    double rad = circle ? CircleRadius(r) : ArcRadius(r);
    double sigma = Sense(r);
    double theta = circle ? kTwoPi : ArcSweep(r);
    if (!circle) AddTriangle(vec::Sub(ArcStart(r), o), vec::Sub(ArcEnd(r), o), m);
    // The circular segment between chord and arc: area r^2 (theta - sin theta) / 2, its first moment
    // about the centre (2/3) r^3 sin^3(theta/2) towards the arc's middle.
    double area = sigma * rad * rad * ThetaMinusSine(theta) / 2.0;
    double s = std::sin(theta / 2.0);
    double lever = circle ? 0.0 : sigma * 2.0 / 3.0 * rad * rad * rad * s * s * s;
    double mid = circle ? 0.0 : MidAngle(r);
    m->area += area;
    m->momentX += area * c.x + lever * std::cos(mid);
    m->momentY += area * c.y + lever * std::sin(mid);
}

Point2 FirstPoint(const ElementRecord& r) { return r.kind == kKindCircle ? CircleCentre(r) : StartOf(r); }

// The outline as a wire: the centre of its elements' lengths.
bool WireCentre(const std::vector<ElementRecord>& loops, Point2* centre) {
    double total = 0.0, sx = 0.0, sy = 0.0;
    for (const ElementRecord& r : loops) {
        double len;
        Point2 g;
        if (r.kind == kKindLine) {
            Point2 a = LineStart(r), b = LineEnd(r);
            len = Dist(a, b);
            g = vec::Mid(a, b);
        } else {
            bool circle = r.kind == kKindCircle;
            Point2 c = circle ? CircleCentre(r) : ArcCentre(r);
            double rad = circle ? CircleRadius(r) : ArcRadius(r);
            double theta = circle ? kTwoPi : ArcSweep(r);
            double k = circle ? 0.0 : rad * std::sin(theta / 2.0) / (theta / 2.0);  // centroid of an arc
            double mid = circle ? 0.0 : MidAngle(r);
            len = rad * theta;
            g = Point2{c.x + k * std::cos(mid), c.y + k * std::sin(mid)};
        }
        total += len;
        sx += len * g.x;
        sy += len * g.y;
    }
    if (!(total > 0.0)) return false;
    *centre = Point2{sx / total, sy / total};
    return true;
}

}  // namespace

std::vector<ElementRecord> ClosedLoops(const ElementRecord* list, size_t count) {
    std::vector<ElementRecord> out;
    ClosedLoops(list, count, &out);
    return out;
}

bool ChainsOn(const ElementRecord* list, size_t count, size_t i) {
    const ElementRecord& r = list[i];
    if (r.kind != kKindLine && r.kind != kKindArc) return false;
    Point2 end = EndOf(r), next = StartOf(list[(i + 1) % count]);
    return end.x == next.x && end.y == next.y;
}

bool LoopsAreTheList(const ElementRecord* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!ChainsOn(list, count, i)) return false;
    return true;
}

void ClosedLoops(const ElementRecord* list, size_t count, std::vector<ElementRecord>* out) {
    out->clear();
    size_t chain = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!Counted(list[i].kind)) continue;
        if (list[i].kind == kKindCircle)
            out->push_back(list[i]);
        else
            ++chain;
    }
    out->reserve(out->size() + 2 * chain);
    // Each chain element, then the line across the gap to the next one (the last wraps to the first).
    auto append = [out](const ElementRecord& element, const ElementRecord& following) {
        out->push_back(element);
        Point2 end = EndOf(element);
        Point2 next = StartOf(following);
        if (end.x != next.x || end.y != next.y) out->push_back(MakeLineRecord(end, next));
    };
    const ElementRecord* first = nullptr;
    const ElementRecord* previous = nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (!Counted(list[i].kind) || list[i].kind == kKindCircle) continue;
        if (!first) first = &list[i];
        if (previous) append(*previous, list[i]);
        previous = &list[i];
    }
    if (previous) append(*previous, *first);
}

AreaMoments LoopMoments(const std::vector<ElementRecord>& loops) {
    AreaMoments m;
    if (loops.empty()) return m;
    // Summed about a point of the outline, so that figures far from the origin keep their precision.
    Point2 o = FirstPoint(loops.front());
    for (const ElementRecord& r : loops) AddElement(r, o, &m);
    m.momentX += m.area * o.x;
    m.momentY += m.area * o.y;
    return m;
}

bool LoopCentroid(const std::vector<ElementRecord>& loops, Point2* centre) {
    if (loops.empty()) return false;
    AreaMoments m = LoopMoments(loops);
    if (std::fabs(m.area) >= kDegenerateArea) {
        *centre = Point2{m.momentX / m.area, m.momentY / m.area};
        return true;
    }
    if (!WireCentre(loops, centre)) *centre = FirstPoint(loops.front());
    return true;
}

int LoopSense(const std::vector<ElementRecord>& loops) {
    double area = LoopMoments(loops).area;
    if (!(std::fabs(area) >= kDegenerateArea)) return -1;
    return area > 0.0 ? 2 : 1;
}

int CommonTangents(Point2 c1, double r1, Point2 c2, double r2, ElementRecord lines[4]) {
    double d = Dist(c1, c2);
    if (d < kTolerance) return 0;
    Point2 u{(c2.x - c1.x) / d, (c2.y - c1.y) / d};
    auto normal = [&](double angle) {
        double c = std::cos(angle), s = std::sin(angle);
        return Point2{u.x * c - u.y * s, u.x * s + u.y * c};
    };
    double innerGap = d - std::fabs(r1 - r2);
    if (innerGap < -kTolerance) return 0;
    if (innerGap < kTolerance) {
        double side = r1 >= r2 ? 1.0 : -1.0;  // beyond the smaller circle, as IntersectElements answers
        Point2 p = vec::Add(c1, u, side * r1), q = vec::Add(c2, u, side * r2);
        Point2 t = vec::Mid(p, q);
        lines[0] = MakeLineRecord(t, t);
        return 1;
    }
    int n = 0;
    double alpha = std::acos(std::clamp((r1 - r2) / d, -1.0, 1.0));
    for (double sign : {1.0, -1.0}) {
        Point2 nv = normal(sign * alpha);
        lines[n++] = MakeLineRecord(vec::Add(c1, nv, r1), vec::Add(c2, nv, r2));
    }
    double outerGap = d - (r1 + r2);
    if (outerGap < -kTolerance) return n;
    if (outerGap < kTolerance) {
        Point2 t = vec::Add(c1, u, r1 + outerGap / 2.0);
        lines[n++] = MakeLineRecord(t, t);
        return n;
    }
    double beta = std::acos(std::clamp((r1 + r2) / d, -1.0, 1.0));
    for (double sign : {1.0, -1.0}) {
        Point2 nv = normal(sign * beta);
        lines[n++] = MakeLineRecord(vec::Add(c1, nv, r1), vec::Add(c2, nv, -r2));
    }
    return n;
}

}  // namespace vek
