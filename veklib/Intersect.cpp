// Where two elements meet, and where two outlines meet: the host kernel's intersection routines.
#include "veklib/Intersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "veklib/Geom.h"

namespace vek {

namespace {

// Below this sine of their angle two lines count as parallel: their crossing would be lost in rounding.
constexpr double kParallelSine = 1e-10;

// An element as the intersection routines read it: a point, a line or a circle (whole or an arc).
struct Shape {
    enum Type { kPoint, kLine, kCircle } type = kPoint;
    Point2 a{}, b{};                     // point: a; line: start a, end b
    Point2 c{};                          // circle: centre
    double r = 0.0;                      // circle: radius
    bool whole = false;                  // circle: a full turn, no ends
    const ElementRecord* rec = nullptr;  // the arc's record, for its angular bounds
    // The direction of an arc's start from its centre, worked out when first wanted (AlongShape).
    mutable bool startKnown = false;
    mutable double startAngle = 0.0;
};

using vec::Add;
using vec::Cross;
using vec::Dot;
using vec::Sub;

// Plain square roots instead of hypot: drawing coordinates never come near the overflow hypot guards
// against, and with hypot the outline intersections spent half their time in it (measured).
double Length(Point2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double Distance(Point2 p, Point2 q) { return Length(Sub(p, q)); }
// The unit vector of a vector that is not zero.
Point2 Unit(Point2 v) {
    double len = Length(v);
    return Point2{v.x / len, v.y / len};
}

double ToSegment(Point2 p, Point2 a, Point2 b) {
    Point2 d = Sub(b, a);
    double len2 = Dot(d, d);
    double t = len2 > 0.0 ? std::clamp(Dot(Sub(p, a), d) / len2, 0.0, 1.0) : 0.0;
    return Distance(p, Add(a, d, t));
}

bool Finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Two points one of whose coordinates alone differ by the tolerance or more: their distance is no less.
bool ClearlyApart(Point2 p, Point2 q) { return std::fabs(p.x - q.x) >= kTolerance || std::fabs(p.y - q.y) >= kTolerance; }

// Sets every field the shape's type reads (a shape may be read over another): a point its a, a line a
// and b, a circle c, r, whole and the start direction not yet known.
bool ReadShape(const ElementRecord& rec, Shape* s) {
    s->rec = &rec;
    s->startKnown = false;
    switch (rec.kind) {
        case kKindLine:
        case kKindChamfer:
            s->a = LineStart(rec);
            s->b = LineEnd(rec);
            if (!Finite(s->a) || !Finite(s->b)) return false;
            s->type = Distance(s->a, s->b) < kTolerance ? Shape::kPoint : Shape::kLine;
            return true;
        case kKindArc:
        case kKindCorner:
        case kKindCircle: {
            bool circle = rec.kind == kKindCircle;
            s->c = circle ? CircleCentre(rec) : ArcCentre(rec);
            s->r = circle ? CircleRadius(rec) : ArcRadius(rec);
            if (!Finite(s->c) || !std::isfinite(s->r) || !(s->r > 0.0)) return false;
            if (!circle && (!Finite(ArcStart(rec)) || !Finite(ArcEnd(rec)))) return false;
            s->whole = IsFullTurn(rec);
            s->type = s->r < kTolerance ? Shape::kPoint : Shape::kCircle;
            if (s->type == Shape::kPoint) s->a = s->c;
            return true;
        }
        default:
            return false;
    }
}

double DistanceToInfiniteLine(Point2 p, Point2 a, Point2 b) {
    Point2 u = Unit(Sub(b, a));
    return std::fabs(Cross(u, Sub(p, a)));
}

// Whether p lies on the shape within the tolerance: bounded as drawn, or infinite and whole.
bool OnShape(const Shape& s, Point2 p, bool bounded) {
    switch (s.type) {
        case Shape::kPoint:
            return !ClearlyApart(p, s.a) && Distance(p, s.a) < kTolerance;
        case Shape::kLine:
            if (!bounded) return DistanceToInfiniteLine(p, s.a, s.b) < kTolerance;
            return !ClearlyOffLine(p, s.a, s.b, kTolerance) && ToSegment(p, s.a, s.b) < kTolerance;
        case Shape::kCircle:
            if (!bounded || s.whole || s.rec->kind == kKindCircle)
                return !ClearlyOffCircle(s.c, s.r, p, kTolerance) && std::fabs(Distance(p, s.c) - s.r) < kTolerance;
            return PointOnArc(*s.rec, p, kTolerance);
    }
    return false;
}

// Up to six candidate points before de-duplication and the cut to kMaxElementCrossings.
struct Candidates {
    Point2 p[8];
    int n = 0;
    void Push(Point2 q) {
        if (n < 8) p[n++] = q;
    }
};

// Crossings of two lines taken infinite; parallel lines give none.
void CrossLines(const Shape& l, const Shape& m, Candidates* out) {
    Point2 d = Sub(l.b, l.a), e = Sub(m.b, m.a);
    double cross = Cross(d, e);
    if (std::fabs(cross) < kParallelSine * Length(d) * Length(e)) return;
    double t = Cross(Sub(m.a, l.a), e) / cross;
    out->Push(Add(l.a, d, t));
}

// Bounded lines are collinear when the shorter one's ends lie within the tolerance of the longer's line.
bool Collinear(const Shape& l, const Shape& m) {
    const Shape& longer = Distance(l.a, l.b) >= Distance(m.a, m.b) ? l : m;
    const Shape& shorter = &longer == &l ? m : l;
    return DistanceToInfiniteLine(shorter.a, longer.a, longer.b) < kTolerance &&
           DistanceToInfiniteLine(shorter.b, longer.a, longer.b) < kTolerance;
}

// A line and a circle: two points, one at a tangency (the foot of the perpendicular from the centre
// when the distance is within the tolerance of the radius), or none.
void CrossLineCircle(const Shape& l, const Shape& c, Candidates* out) {
    Point2 u = Unit(Sub(l.b, l.a));
    Point2 ac = Sub(c.c, l.a);
    Point2 foot = Add(l.a, u, Dot(ac, u));
    double h = std::fabs(Cross(u, ac));
    if (std::fabs(h - c.r) < kTolerance) {
        out->Push(foot);
        return;
    }
    if (h > c.r) return;
    double w = std::sqrt((c.r - h) * (c.r + h));
    out->Push(Add(foot, u, -w));
    out->Push(Add(foot, u, w));
}

// The area of a triangle of sides a, b, c (Heron's formula in the order that keeps its precision for
// needle-like triangles: sides sorted, brackets as written); 0 where the sides do not close a triangle.
double TriangleArea(double a, double b, double c) {
    if (a < b) std::swap(a, b);
    if (a < c) std::swap(a, c);
    if (b < c) std::swap(b, c);
    double q = (a + (b + c)) * (c - (a - b)) * (c + (a - b)) * (a + (b - c));
    return q > 0.0 ? std::sqrt(q) / 4.0 : 0.0;
}

enum class CirclePair { kApart, kMeet, kSame };

// Two circles: their crossings, or their one touching point halfway between them when the gap is
// within the tolerance; kSame for one circle (concentric, equal radii).
CirclePair CrossCircles(const Shape& p, const Shape& q, Candidates* out) {
    Point2 v = Sub(q.c, p.c);
    double d = Length(v);
    if (d < kTolerance) return std::fabs(p.r - q.r) < kTolerance ? CirclePair::kSame : CirclePair::kApart;
    Point2 u{v.x / d, v.y / d};
    double outerGap = d - (p.r + q.r);
    if (std::fabs(outerGap) < kTolerance) {
        out->Push(Add(p.c, u, p.r + outerGap / 2.0));
        return CirclePair::kMeet;
    }
    if (outerGap > 0.0) return CirclePair::kApart;
    double innerGap = d - std::fabs(p.r - q.r);
    if (std::fabs(innerGap) < kTolerance) {
        double side = p.r >= q.r ? 1.0 : -1.0;  // the touching point lies beyond the smaller circle
        Point2 onP = Add(p.c, u, side * p.r), onQ = Add(q.c, u, side * q.r);
        out->Push(vec::Mid(onP, onQ));
        return CirclePair::kMeet;
    }
    if (innerGap < 0.0) return CirclePair::kApart;
    // The crossings lie h either side of the line of centres, a along it from p's centre. h is twice the
    // area of the triangle of sides d, r1, r2 over d, the area taken by the stable form of Heron's
    // formula: from r1^2 - a^2, the squares of a large radius would swallow a small one (a circle of
    // radius 5 against one of 2.5e6 lost its crossings by 1e-4).
    double a = (d * d + p.r * p.r - q.r * q.r) / (2.0 * d);
    double h = 2.0 * TriangleArea(d, p.r, q.r) / d;
    Point2 n = vec::LeftNormal(u);
    Point2 m = Add(p.c, u, a);
    out->Push(Add(m, n, h));
    out->Push(Add(m, n, -h));
    return CirclePair::kMeet;
}

// The ends of a shape that the bounded rules test against the other element. A full turn's start is
// an end too: a cut there falls on the element's own vertex.
int Ends(const Shape& s, Point2 ends[2]) {
    if (s.type == Shape::kPoint) return 0;  // a point is tested as a whole
    if (s.type == Shape::kLine) {
        ends[0] = s.a;
        ends[1] = s.b;
        return 2;
    }
    if (s.rec->kind == kKindCircle) return 0;
    ends[0] = ArcStart(*s.rec);
    if (s.whole) return 1;
    ends[1] = ArcEnd(*s.rec);
    return 2;
}

// Position of a point along a shape from its start, for ordering the answer.
double AlongShape(const Shape& s, Point2 p) {
    switch (s.type) {
        case Shape::kPoint:
            return 0.0;
        case Shape::kLine:
            return Dot(Sub(p, s.a), Sub(s.b, s.a));
        case Shape::kCircle:
            if (s.rec->kind == kKindCircle) return AngleOf(s.c, p);
            if (!ClearlyApart(p, ArcStart(*s.rec)) && Distance(p, ArcStart(*s.rec)) < kTolerance) return 0.0;
            if (!s.startKnown) {
                s.startAngle = AngleOf(s.c, ArcStart(*s.rec));
                s.startKnown = true;
            }
            double start = s.startAngle;
            double at = AngleOf(s.c, p);
            return ArcIsClockwise(*s.rec) ? NormalizeAngle(start - at) : NormalizeAngle(at - start);
    }
    return 0.0;
}

// Crossings of the shapes taken infinite and whole (the bounded rules filter them afterwards).
// Answers false when no single points describe the contact (parallel or collinear lines, one circle).
bool RawCrossings(const Shape& a, const Shape& b, bool bounded, Candidates* out) {
    if (a.type == Shape::kPoint || b.type == Shape::kPoint) {
        const Shape& pt = a.type == Shape::kPoint ? a : b;
        const Shape& other = &pt == &a ? b : a;
        if (OnShape(other, pt.a, bounded)) out->Push(pt.a);
        return true;
    }
    if (a.type == Shape::kLine && b.type == Shape::kLine) {
        if (bounded && Collinear(a, b)) return false;
        CrossLines(a, b, out);
        return true;
    }
    if (a.type == Shape::kLine) {
        CrossLineCircle(a, b, out);
        return true;
    }
    if (b.type == Shape::kLine) {
        CrossLineCircle(b, a, out);
        return true;
    }
    return CrossCircles(a, b, out) != CirclePair::kSame;
}

}  // namespace

namespace {

// The points, and when asked each one's position along a (AlongShape), which the outlines' sweep
// orders by as well.
int IntersectShapes(const Shape& a, const Shape& b, bool bounded, Point2 out[kMaxElementCrossings],
                    double* alongOut = nullptr) {
    Candidates raw;
    bool single = RawCrossings(a, b, bounded, &raw);
    Candidates kept;
    if (bounded) {
        // Ends first, so that a crossing at an element's end answers the end's own coordinates.
        Point2 ends[2];
        for (int i = 0, n = Ends(a, ends); i < n; ++i)
            if (OnShape(b, ends[i], true)) kept.Push(ends[i]);
        for (int i = 0, n = Ends(b, ends); i < n; ++i)
            if (OnShape(a, ends[i], true)) kept.Push(ends[i]);
        if (single)
            for (int i = 0; i < raw.n; ++i)
                if (OnShape(a, raw.p[i], true) && OnShape(b, raw.p[i], true)) kept.Push(raw.p[i]);
    } else {
        kept = raw;
    }
    // One answer per point.
    Candidates unique;
    for (int i = 0; i < kept.n; ++i) {
        bool seen = false;
        for (int j = 0; j < unique.n && !seen; ++j) seen = Near(kept.p[i], unique.p[j], kTolerance);
        if (!seen) unique.Push(kept.p[i]);
    }
    // Along a, ties keeping their order: an insertion sort of the few points, each position taken once.
    // It orders them as every stable sort does, without the buffer a stable sort asks for on every
    // call. Positions that are not numbers define no order, and are left to the stable sort itself.
    double along[8];
    bool numbers = true;
    for (int i = 0; i < unique.n; ++i) {
        along[i] = AlongShape(a, unique.p[i]);
        numbers = numbers && !std::isnan(along[i]);
    }
    if (!numbers)
        std::stable_sort(unique.p, unique.p + unique.n,
                         [&](Point2 p, Point2 q) { return AlongShape(a, p) < AlongShape(a, q); });
    for (int i = 1; numbers && i < unique.n; ++i) {
        Point2 p = unique.p[i];
        double key = along[i];
        int j = i;
        for (; j > 0 && key < along[j - 1]; --j) {
            unique.p[j] = unique.p[j - 1];
            along[j] = along[j - 1];
        }
        unique.p[j] = p;
        along[j] = key;
    }
    int n = std::min(unique.n, kMaxElementCrossings);
    std::copy(unique.p, unique.p + n, out);
    if (alongOut)
        for (int i = 0; i < n; ++i) alongOut[i] = numbers ? along[i] : AlongShape(a, out[i]);
    return n;
}

}  // namespace

int IntersectElements(const ElementRecord& ra, const ElementRecord& rb, bool bounded,
                      Point2 out[kMaxElementCrossings]) {
    Shape a, b;
    if (!ReadShape(ra, &a) || !ReadShape(rb, &b)) return -1;
    return IntersectShapes(a, b, bounded, out);
}

namespace {

struct Box {
    double x0, y0, x1, y1;
};

void Widen(Box* b, Point2 p) {
    b->x0 = std::min(b->x0, p.x);
    b->y0 = std::min(b->y0, p.y);
    b->x1 = std::max(b->x1, p.x);
    b->y1 = std::max(b->y1, p.y);
}

// The element's extent grown by the tolerance.
Box ShapeBox(const Shape& s) {
    Box box{s.a.x, s.a.y, s.a.x, s.a.y};
    if (s.type == Shape::kLine) {
        Widen(&box, s.b);
    } else if (s.type == Shape::kCircle && (s.whole || s.rec->kind == kKindCircle)) {
        box = Box{s.c.x - s.r, s.c.y - s.r, s.c.x + s.r, s.c.y + s.r};
    } else if (s.type == Shape::kCircle) {
        Point2 st = ArcStart(*s.rec);
        box = Box{st.x, st.y, st.x, st.y};
        Widen(&box, ArcEnd(*s.rec));
        const Point2 axis[4] = {{s.c.x + s.r, s.c.y}, {s.c.x, s.c.y + s.r}, {s.c.x - s.r, s.c.y}, {s.c.x, s.c.y - s.r}};
        // Not a full turn here. The four directions are decided without angles where they lie clearly
        // apart from the arc's ends; else against one start angle and sweep, worked out when first needed.
        const Point2 direction[4] = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}};
        const SweepTest test = PrepareSweep(*s.rec);
        double start = 0.0, sweep = 0.0;
        bool measured = false;
        for (int k = 0; k < 4; ++k) {
            int held = SweepHolds(test, direction[k]);
            if (held < 0) {
                // Not clear: an end lies about there. A point the box holds already would widen
                // nothing, whatever the answer, and needs no angles.
                if (axis[k].x >= box.x0 && axis[k].x <= box.x1 && axis[k].y >= box.y0 && axis[k].y <= box.y1) continue;
                if (!measured) {
                    start = ArcStartAngle(*s.rec);
                    sweep = ArcSweep(*s.rec);
                    measured = true;
                }
                held = AngleInSweep(*s.rec, start, sweep, k * kPi / 2.0) ? 1 : 0;
            }
            if (held == 1) Widen(&box, axis[k]);
        }
    }
    box.x0 -= kTolerance;
    box.y0 -= kTolerance;
    box.x1 += kTolerance;
    box.y1 += kTolerance;
    return box;
}

struct Found {
    size_t element;  // index in a
    double along;    // position along that element
    Point2 p;
};

// Points answered once: a point is new when no point kept so far lies within the tolerance in x and
// in y. The first few are compared one by one; past them a grid of cells of the tolerance's size is
// built, so that a point is compared with the few points near it only. Both find a near point whenever
// there is one (two coordinates less than the tolerance apart lie in the same or neighbouring cells),
// so they answer alike.
class PointSet {
public:
    bool InsertIfNew(Point2 p) {
        if (!gridded_) {
            for (Point2 q : kept_)
                if (Near(p, q, kTolerance)) return false;
            kept_.push_back(p);
            if (kept_.size() == kScanned) {
                for (Point2 q : kept_) cells_[Key(Cell(q.x), Cell(q.y))].push_back(q);
                gridded_ = true;
            }
            return true;
        }
        int64_t cx = Cell(p.x), cy = Cell(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = cells_.find(Key(cx + dx, cy + dy));
                if (it == cells_.end()) continue;
                for (Point2 q : it->second)
                    if (Near(p, q, kTolerance)) return false;
            }
        cells_[Key(cx, cy)].push_back(p);
        return true;
    }
    void Clear() {
        kept_.clear();
        if (gridded_) cells_.clear();  // its buckets are cleared only when they were used
        gridded_ = false;
    }

private:
    static constexpr size_t kScanned = 32;
    static int64_t Cell(double v) {
        double c = std::floor(v / kTolerance);
        return static_cast<int64_t>(std::clamp(c, -1e15, 1e15));  // far out, cells merely grow crowded
    }
    static uint64_t Key(int64_t x, int64_t y) {
        return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
    }
    std::vector<Point2> kept_;
    bool gridded_ = false;
    std::unordered_map<uint64_t, std::vector<Point2>> cells_;
};

}  // namespace

std::vector<Point2> IntersectOutlines(const std::vector<ElementRecord>& a, const std::vector<ElementRecord>& b) {
    std::vector<Point2> out;
    IntersectOutlines(a.data(), a.size(), b.data(), b.size(), &out);
    return out;
}

void IntersectOutlines(const ElementRecord* a, size_t na, const ElementRecord* b, size_t nb, std::vector<Point2>* out) {
    struct Item {
        Shape s;
        Box box;
        size_t index;
        bool ofA;
    };
    // The host runs on one thread, like its drawing: the working lists are kept from call to call so
    // that an intersection allocates nothing once they have grown.
    static std::vector<Item> items;
    static std::vector<const Item*> activeA, activeB;
    // The sweep's order, sorted on the keys held beside the items rather than read through them: the
    // sort sees the same keys in the same places and so makes the same moves, ties included.
    static std::vector<std::pair<double, const Item*>> order;
    static std::vector<Found> found;
    static PointSet seen;
    order.clear();
    activeA.clear();
    activeB.clear();
    found.clear();
    seen.Clear();
    out->clear();
    // Items are many and large: built in place over those of earlier calls (ReadShape sets every field
    // its kind of shape reads), so that only a list that grows has new items cleared.
    if (items.size() < na + nb) items.resize(na + nb);
    size_t count = 0;
    for (size_t side = 0; side < 2; ++side) {
        const ElementRecord* list = side == 0 ? a : b;
        const size_t n = side == 0 ? na : nb;
        for (size_t i = 0; i < n; ++i) {
            Item& it = items[count];
            if (!ReadShape(list[i], &it.s)) continue;
            it.box = ShapeBox(it.s);
            it.index = i;
            it.ofA = side == 0;
            ++count;
        }
    }
    // Sweep along x: each element meets only those of the other outline whose extents overlap its own.
    // An element leaves the other side's active list once the sweep has passed its extent.
    order.reserve(count);
    for (size_t k = 0; k < count; ++k) order.emplace_back(items[k].box.x0, &items[k]);
    std::sort(order.begin(), order.end(),
              [](const std::pair<double, const Item*>& p, const std::pair<double, const Item*>& q) {
                  return p.first < q.first;
              });
    Point2 pts[kMaxElementCrossings];
    double along[kMaxElementCrossings];
    for (const auto& entry : order) {
        const Item* it = entry.second;
        std::vector<const Item*>& others = it->ofA ? activeB : activeA;
        for (size_t k = 0; k < others.size();) {
            const Item* other = others[k];
            if (other->box.x1 < it->box.x0) {
                others[k] = others.back();
                others.pop_back();
                continue;
            }
            ++k;
            if (other->box.y1 < it->box.y0 || other->box.y0 > it->box.y1) continue;
            const Item& ia = it->ofA ? *it : *other;
            const Item& ib = it->ofA ? *other : *it;
            int n = IntersectShapes(ia.s, ib.s, true, pts, along);
            for (int m = 0; m < n; ++m) found.push_back(Found{ia.index, along[m], pts[m]});
        }
        (it->ofA ? activeA : activeB).push_back(it);
    }
    auto before = [](const Found& p, const Found& q) {
        return p.element != q.element ? p.element < q.element : p.along < q.along;
    };
    // Every stable sort puts the points in the one order the keys define; the few found usually are
    // sorted in place, without the buffer a stable sort asks for. Keys that are not numbers define no
    // order, and are left to the stable sort itself.
    bool plain = found.size() <= 16;
    for (const Found& f : found) plain = plain && !std::isnan(f.along);
    if (plain) {
        for (size_t i = 1; i < found.size(); ++i) {
            Found f = found[i];
            size_t j = i;
            for (; j > 0 && before(f, found[j - 1]); --j) found[j] = found[j - 1];
            found[j] = f;
        }
    } else {
        std::stable_sort(found.begin(), found.end(), before);
    }
    for (const Found& f : found)
        if (seen.InsertIfNew(f.p)) out->push_back(f.p);
}

}  // namespace vek
