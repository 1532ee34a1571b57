// The outer outline of a set of lines, arcs and circles: the boundary of their arrangement's unbounded face.
#include "geometry/OuterOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "geometry/PlaneVectors.h"
#include "geometry/Primitives.h"

namespace {

using namespace plane;
using geometry::kEpsilon;
using geometry::kPi;

constexpr double kTurn = 2.0 * kPi;
// Two stretches leaving a point whose tangents differ by less than this leave along one tangent, and
// their curvatures decide. The host answers a touching point on the line of the centres (or the foot of
// the perpendicular), where the tangents agree to the last digits; stretches that truly cross at so
// small an angle meet again within a sliver far thinner than the tolerance.
constexpr double kSameTangent = 1e-5;

struct Box {
    double x0, y0, x1, y1;
};

// A curve, with what the walk reads of it. Positions along it are lengths from its start (a circle
// starts at its rightmost point and runs counter-clockwise).
struct Curve {
    ElementRecord rec;  // for the host
    bool round;         // an arc or a circle
    bool closed;        // a circle
    Point2 a, u;        // a line's start and unit direction
    Point2 c;
    double r = 0.0;
    double a0 = 0.0;    // start angle
    double sign = 1.0;  // +1 counter-clockwise, -1 clockwise
    double length = 0.0;
    Box box;
};

double WrapTurn(double a) {
    a = std::fmod(a, kTurn);
    return a < 0.0 ? a + kTurn : a;
}

Point2 PointAt(const Curve& k, double s) {
    if (!k.round) return Plus(k.a, Times(k.u, s));
    return Plus(k.c, Times(UnitAt(k.a0 + k.sign * s / k.r), k.r));
}

// The direction of travel at s, along the curve (forward) or against it.
Point2 TangentAt(const Curve& k, double s, bool forward) {
    Point2 t = k.round ? Times(LeftOf(UnitAt(k.a0 + k.sign * s / k.r)), k.sign) : k.u;
    return forward ? t : Times(t, -1.0);
}

// Curvature, positive where the travel turns left.
double CurvatureOf(const Curve& k, bool forward) {
    if (!k.round) return 0.0;
    return (forward ? k.sign : -k.sign) / k.r;
}

// Where along the curve a point of it (within the tolerance) lies; a point just off an arc's ends is
// taken to the nearer end.
double PlaceOf(const Curve& k, Point2 p) {
    if (!k.round) return std::clamp(Dot(Minus(p, k.a), k.u), 0.0, k.length);
    double turned = WrapTurn(k.sign * (std::atan2(p.y - k.c.y, p.x - k.c.x) - k.a0));
    double sweep = k.length / k.r;
    if (!k.closed && turned > sweep) turned = (kTurn - turned) < (turned - sweep) ? 0.0 : sweep;
    return turned * k.r;
}

void Widen(Box* b, Point2 p) {
    b->x0 = std::min(b->x0, p.x);
    b->y0 = std::min(b->y0, p.y);
    b->x1 = std::max(b->x1, p.x);
    b->y1 = std::max(b->y1, p.y);
}

// The curve's extent, grown by twice the tolerance so that touching curves overlap.
Box BoxOf(const Curve& k) {
    Box b{k.a.x, k.a.y, k.a.x, k.a.y};
    if (!k.round) {
        Widen(&b, PointAt(k, k.length));
    } else {
        b = Box{k.c.x + k.r, k.c.y, k.c.x + k.r, k.c.y};
        Widen(&b, PointAt(k, 0.0));
        Widen(&b, PointAt(k, k.length));
        for (int q = 0; q < 4; ++q) {
            double at = WrapTurn(k.sign * (q * kPi / 2.0 - k.a0)) * k.r;
            if (k.closed || at <= k.length) Widen(&b, PointAt(k, at));
        }
    }
    const double grow = 2.0 * kEpsilon;
    return Box{b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
}

bool ReadCurve(const ElementRecord& rec, Curve* k) {
    k->rec = rec;
    if (rec.kind == kKindLine) {
        k->round = k->closed = false;
        k->a = LineStart(rec);
        Point2 d = Minus(LineEnd(rec), k->a);
        k->length = Norm(d);
        if (!(k->length >= kEpsilon)) return false;
        k->u = Times(d, 1.0 / k->length);
    } else if (rec.kind == kKindArc || rec.kind == kKindCircle) {
        k->round = true;
        k->closed = rec.kind == kKindCircle;
        k->c = k->closed ? CircleCentre(rec) : ArcCentre(rec);
        k->r = k->closed ? CircleRadius(rec) : ArcRadius(rec);
        if (!(k->r >= kEpsilon)) return false;
        k->sign = k->closed || !ArcIsClockwise(rec) ? 1.0 : -1.0;
        if (k->closed) {
            k->a0 = 0.0;
            k->length = kTurn * k->r;
        } else {
            Point2 s = ArcStart(rec), e = ArcEnd(rec);
            k->a0 = std::atan2(s.y - k->c.y, s.x - k->c.x);
            double sweep = WrapTurn(k->sign * (std::atan2(e.y - k->c.y, e.x - k->c.x) - k->a0));
            // An arc whose ends meet is a whole turn, never an empty arc.
            if (std::fabs(s.x - e.x) < kEpsilon && std::fabs(s.y - e.y) < kEpsilon) sweep = kTurn;
            k->length = sweep * k->r;
            if (!(k->length >= kEpsilon)) return false;
        }
        k->a = PointAt(*k, 0.0);
    } else {
        return false;
    }
    k->box = BoxOf(*k);
    return true;
}

// The meeting points: one vertex for all points within the tolerance of each other in x and y (the
// first point met gives its place). Cells of the tolerance's size hold one vertex each: two points of one
// cell are within it, and a point's match can only lie in its own cell or a neighbouring one.
struct Vertices {
    struct Cell {
        int64_t i, j;
        bool operator==(const Cell& o) const { return i == o.i && j == o.j; }
    };
    struct CellHash {
        size_t operator()(const Cell& c) const {
            return std::hash<int64_t>()(c.i) ^ (std::hash<int64_t>()(c.j) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<Cell, int32_t, CellHash> cells;
    std::vector<Point2> at;

    int32_t Of(Point2 p) {
        const Cell home{static_cast<int64_t>(std::floor(p.x / kEpsilon)),
                        static_cast<int64_t>(std::floor(p.y / kEpsilon))};
        for (int64_t di = -1; di <= 1; ++di)
            for (int64_t dj = -1; dj <= 1; ++dj) {
                auto found = cells.find(Cell{home.i + di, home.j + dj});
                if (found == cells.end()) continue;
                Point2 q = at[static_cast<size_t>(found->second)];
                if (std::fabs(q.x - p.x) < kEpsilon && std::fabs(q.y - p.y) < kEpsilon) return found->second;
            }
        at.push_back(p);
        cells.emplace(home, static_cast<int32_t>(at.size() - 1));
        return static_cast<int32_t>(at.size() - 1);
    }
};

struct Split {
    double s;
    int32_t vertex;
};

// Two curves on one line or one circle (within the tolerance), which may share stretches.
bool SameCarrier(const Curve& p, const Curve& q) {
    if (p.round != q.round) return false;
    if (p.round)
        return std::fabs(p.c.x - q.c.x) < kEpsilon && std::fabs(p.c.y - q.c.y) < kEpsilon &&
               std::fabs(p.r - q.r) < kEpsilon;
    // The shorter line's ends against the longer one's line: a short line's own direction is too
    // uncertain to reach far.
    const Curve& along = p.length >= q.length ? p : q;
    const Curve& other = p.length >= q.length ? q : p;
    return std::fabs(Cross(along.u, Minus(other.a, along.a))) < kEpsilon &&
           std::fabs(Cross(along.u, Minus(PointAt(other, other.length), along.a))) < kEpsilon;
}

// The point lies on the curve as drawn, within the tolerance.
bool OnCurve(const Curve& k, Point2 p) {
    Point2 q = PointAt(k, PlaceOf(k, p));
    return std::fabs(q.x - p.x) < kEpsilon && std::fabs(q.y - p.y) < kEpsilon;
}

// Every pair of curves whose extents overlap, swept along x; each meeting point splits both. Curves that
// meet on one line or circle are noted as twins: they may share a stretch.
bool FindMeetings(const std::vector<Curve>& curves, Vertices* vertices, std::vector<std::vector<Split>>* splits,
                  std::vector<std::vector<size_t>>* twins) {
    std::vector<size_t> order(curves.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return curves[p].box.x0 < curves[q].box.x0; });
    std::vector<size_t> active;
    CrossPoint points[kMaxElementCrossings];
    for (size_t i : order) {
        const Box& bi = curves[i].box;
        for (size_t k = 0; k < active.size();) {
            const size_t j = active[k];
            const Box& bj = curves[j].box;
            if (bj.x1 < bi.x0) {
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            ++k;
            if (bj.y1 < bi.y0 || bj.y0 > bi.y1) continue;
            int n = MeetElements(1, curves[i].rec, curves[j].rec, points);
            if (n < 0) return false;
            if (n > 0 && SameCarrier(curves[i], curves[j])) {
                (*twins)[i].push_back(j);
                (*twins)[j].push_back(i);
            }
            for (int m = 0; m < n; ++m) {
                Point2 p{points[m].x, points[m].y};
                int32_t v = vertices->Of(p);
                (*splits)[i].push_back(Split{PlaceOf(curves[i], p), v});
                (*splits)[j].push_back(Split{PlaceOf(curves[j], p), v});
            }
        }
        active.push_back(i);
    }
    return true;
}

// A stretch of one curve between two vertices.
struct Piece {
    int32_t curve;
    double s0, s1;  // s1 > s0; on a circle s1 may run past its length, round again
    int32_t v0, v1;
};

// Cuts every curve at its meeting points: lines and arcs from end to end, circles round from their
// first meeting point (a circle that meets nothing is one stretch from its leftmost point round).
void CutCurves(const std::vector<Curve>& curves, Vertices* vertices, std::vector<std::vector<Split>>* splits,
               std::vector<Piece>* pieces) {
    for (size_t i = 0; i < curves.size(); ++i) {
        const Curve& k = curves[i];
        std::vector<Split>& at = (*splits)[i];
        if (!k.closed) {
            at.push_back(Split{0.0, vertices->Of(PointAt(k, 0.0))});
            at.push_back(Split{k.length, vertices->Of(PointAt(k, k.length))});
        } else if (at.empty()) {
            at.push_back(Split{kPi * k.r, vertices->Of(PointAt(k, kPi * k.r))});
        }
        std::sort(at.begin(), at.end(), [](const Split& p, const Split& q) { return p.s < q.s; });
        std::vector<Split> kept;
        for (const Split& sp : at)
            if (kept.empty() || sp.vertex != kept.back().vertex) kept.push_back(sp);
        if (k.closed) {
            // Round again to the first vertex; a circle that holds one vertex is one stretch round.
            if (kept.size() > 1 && kept.back().vertex == kept.front().vertex) kept.pop_back();
            kept.push_back(Split{kept.front().s + k.length, kept.front().vertex});
        }
        for (size_t m = 1; m < kept.size(); ++m)
            pieces->push_back(
                Piece{static_cast<int32_t>(i), kept[m - 1].s, kept[m].s, kept[m - 1].vertex, kept[m].vertex});
    }
}

// A stretch taken one way: from v0 to v1 (forward) or back.
struct Half {
    int32_t piece;
    bool forward;
    bool operator==(const Half& o) const { return piece == o.piece && forward == o.forward; }
};

struct Arrangement {
    std::vector<Curve> curves;
    Vertices vertices;
    std::vector<Piece> pieces;
    std::vector<std::vector<Half>> leaving;  // per vertex

    const Curve& CurveOf(Half h) const {
        return curves[static_cast<size_t>(pieces[static_cast<size_t>(h.piece)].curve)];
    }
    int32_t From(Half h) const { return h.forward ? pieces[h.piece].v0 : pieces[h.piece].v1; }
    int32_t To(Half h) const { return h.forward ? pieces[h.piece].v1 : pieces[h.piece].v0; }
    Point2 StartTangent(Half h) const {
        const Piece& p = pieces[h.piece];
        return TangentAt(CurveOf(h), h.forward ? p.s0 : p.s1, h.forward);
    }
    Point2 EndTangent(Half h) const {
        const Piece& p = pieces[h.piece];
        return TangentAt(CurveOf(h), h.forward ? p.s1 : p.s0, h.forward);
    }
};

// A stretch that two curves share is walked once: a stretch of a curve that lies on an earlier curve of
// its line or circle is left out (the earlier curve's stretches cover it, however the two are cut), and of
// stretches between the same vertices through the same middle the first is kept.
void LinkPieces(const std::vector<std::vector<size_t>>& twins, Arrangement* arr) {
    std::unordered_map<int64_t, std::vector<int32_t>> between;
    arr->leaving.assign(arr->vertices.at.size(), {});
    for (size_t i = 0; i < arr->pieces.size(); ++i) {
        const Piece& p = arr->pieces[i];
        const size_t curve = static_cast<size_t>(p.curve);
        const Point2 middle = PointAt(arr->curves[curve], (p.s0 + p.s1) / 2.0);
        bool shared = false;
        for (size_t j : twins[curve]) shared = shared || (j < curve && OnCurve(arr->curves[j], middle));
        if (shared) continue;
        const int64_t key = static_cast<int64_t>(std::min(p.v0, p.v1)) * (1ll << 31) + std::max(p.v0, p.v1);
        const Point2 mid = PointAt(arr->curves[static_cast<size_t>(p.curve)], (p.s0 + p.s1) / 2.0);
        bool twin = false;
        for (int32_t other : between[key]) {
            const Piece& o = arr->pieces[static_cast<size_t>(other)];
            Point2 m = PointAt(arr->curves[static_cast<size_t>(o.curve)], (o.s0 + o.s1) / 2.0);
            twin = twin || (std::fabs(m.x - mid.x) < kEpsilon && std::fabs(m.y - mid.y) < kEpsilon);
        }
        if (twin) continue;
        between[key].push_back(static_cast<int32_t>(i));
        arr->leaving[static_cast<size_t>(p.v0)].push_back(Half{static_cast<int32_t>(i), true});
        arr->leaving[static_cast<size_t>(p.v1)].push_back(Half{static_cast<int32_t>(i), false});
    }
}

// How far the travel turns from `in` to `out`, left positive, in (-pi, pi]; going back along the tangent
// (within kSameTangent of a half turn either way: a stretch that touches the one arrived on from behind)
// counts as the farthest turn right.
double TurnBetween(Point2 in, Point2 out) {
    double t = std::atan2(Cross(in, out), Dot(in, out));
    return std::fabs(t) > kPi - kSameTangent ? -kPi : t;
}

// Of the stretches leaving vertex v, the one that turns farthest left from the heading `in`, the way
// `back` (the stretch arrived on, taken back) only where nothing else leaves.
bool ChooseNext(const Arrangement& arr, int32_t v, Point2 in, const Half* back, Half* next) {
    bool have = false;
    double bestTurn = 0.0, bestCurve = 0.0;
    for (const Half& h : arr.leaving[static_cast<size_t>(v)]) {
        if (back && h == *back) continue;
        double turn = TurnBetween(in, arr.StartTangent(h)), curve = CurvatureOf(arr.CurveOf(h), h.forward);
        bool better = !have || turn > bestTurn + kSameTangent ||
                      (std::fabs(turn - bestTurn) <= kSameTangent &&
                       (curve > bestCurve + 1e-12 || (std::fabs(curve - bestCurve) <= 1e-12 && turn > bestTurn)));
        if (!better) continue;
        have = true;
        *next = h;
        bestTurn = turn;
        bestCurve = curve;
    }
    if (!have && back) {
        *next = *back;
        have = true;
    }
    return have;
}

// The stretch the walk starts on: the one through the leftmost point of all (the lowest of equals),
// taken so that it runs upward there, or, where that point is a vertex, the stretch leaving it that
// turns farthest left from straight up.
bool StartHalf(const Arrangement& arr, Half* start) {
    bool any = false;
    Point2 best{0.0, 0.0};
    int32_t piece = -1, vertex = -1;
    auto lefter = [&](Point2 q) { return !any || q.x < best.x || (q.x == best.x && q.y < best.y); };
    for (size_t i = 0; i < arr.pieces.size(); ++i) {
        const Piece& p = arr.pieces[i];
        for (int32_t v : {p.v0, p.v1}) {
            Point2 q = arr.vertices.at[static_cast<size_t>(v)];
            if (!lefter(q)) continue;
            any = true, best = q, vertex = v, piece = -1;
        }
        const Curve& k = arr.curves[static_cast<size_t>(p.curve)];
        if (!k.round) continue;
        // The circle's leftmost point, where it lies inside the stretch (not at its ends).
        double at = WrapTurn(k.sign * (kPi - k.a0)) * k.r;
        while (at < p.s0) at += kTurn * k.r;
        if (at - p.s0 < kEpsilon || p.s1 - at < kEpsilon) continue;
        Point2 q = PointAt(k, at);
        if (!lefter(q)) continue;
        any = true, best = q, piece = static_cast<int32_t>(i), vertex = -1;
    }
    if (piece != -1) {
        // Counter-clockwise round a circle runs downward at its leftmost point.
        *start = Half{piece, arr.curves[static_cast<size_t>(arr.pieces[static_cast<size_t>(piece)].curve)].sign < 0.0};
        return true;
    }
    return vertex != -1 && ChooseNext(arr, vertex, Point2{0.0, 1.0}, nullptr, start);
}

// The walk's stretch as an element, its ends the vertices' places.
ElementRecord ElementOf(const Arrangement& arr, Half h) {
    const Curve& k = arr.CurveOf(h);
    Point2 from = arr.vertices.at[static_cast<size_t>(arr.From(h))],
           to = arr.vertices.at[static_cast<size_t>(arr.To(h))];
    if (!k.round) return MakeLineRecord(from, to);
    const bool counterClockwise = (k.sign > 0.0) == h.forward;
    return MakeArcRecord(k.c, from, to, k.r, counterClockwise ? kArcCounterClockwise : kArcClockwise);
}

// Where two curves that follow each other in the walk meet: of the host's meeting points of the two, the
// one nearest the vertex (which may be another pair's point, up to the tolerance away from either curve),
// so that each element's ends lie on its own curve; the vertex where the host gives none near it.
Point2 JunctionOf(const Curve& a, const Curve& b, Point2 vertex) {
    CrossPoint points[kMaxElementCrossings];
    int32_t n = MeetElements(1, a.rec, b.rec, points);
    Point2 best = vertex;
    double nearest = 4.0 * kEpsilon;
    for (int32_t k = 0; k < n; ++k) {
        Point2 p{points[k].x, points[k].y};
        double d = Norm(Minus(p, vertex));
        if (d < nearest) nearest = d, best = p;
    }
    return best;
}

// Stretches of one curve taken one after the other the same way are one element (on a circle, unless
// together they would close round it); each element ends where the next begins, on both their curves.
void AppendJoined(const Arrangement& arr, const std::vector<Half>& walk, std::vector<ElementRecord>* outline) {
    std::vector<Half> runs;
    std::vector<double> lengths;
    for (const Half& h : walk) {
        const Piece& p = arr.pieces[static_cast<size_t>(h.piece)];
        double length = p.s1 - p.s0;
        if (!runs.empty() && arr.pieces[runs.back().piece].curve == p.curve && runs.back().forward == h.forward &&
            lengths.back() + length < arr.CurveOf(h).length - kEpsilon) {
            lengths.back() += length;
            MoveElementEnd(&outline->back(), false, arr.vertices.at[static_cast<size_t>(arr.To(h))]);
            continue;
        }
        runs.push_back(h);
        lengths.push_back(length);
        outline->push_back(ElementOf(arr, h));
    }
    for (size_t k = 0; k < runs.size() && runs.size() > 1; ++k) {
        const size_t next = (k + 1) % runs.size();
        const Curve &a = arr.CurveOf(runs[k]), &b = arr.CurveOf(runs[next]);
        if (&a == &b) continue;
        Point2 at = JunctionOf(a, b, arr.vertices.at[static_cast<size_t>(arr.From(runs[next]))]);
        MoveElementEnd(&(*outline)[k], false, at);
        MoveElementEnd(&(*outline)[next], true, at);
    }
}

}  // namespace

bool TraceOuterOutline(const std::vector<ElementRecord>& records, std::vector<ElementRecord>* outline) {
    outline->clear();
    Arrangement arr;
    for (const ElementRecord& rec : records) {
        Curve k;
        if (rec.kind != kKindLine && rec.kind != kKindArc && rec.kind != kKindCircle) return false;
        if (ReadCurve(rec, &k)) arr.curves.push_back(k);
    }
    if (arr.curves.empty()) return false;
    std::vector<std::vector<Split>> splits(arr.curves.size());
    std::vector<std::vector<size_t>> twins(arr.curves.size());
    if (!FindMeetings(arr.curves, &arr.vertices, &splits, &twins)) return false;
    CutCurves(arr.curves, &arr.vertices, &splits, &arr.pieces);
    LinkPieces(twins, &arr);
    Half start{0, true};
    if (!StartHalf(arr, &start)) return false;
    std::vector<Half> walk;
    Half h = start;
    const size_t most = 2 * arr.pieces.size() + 1;
    do {
        walk.push_back(h);
        if (walk.size() > most) return false;
        Half back{h.piece, !h.forward};
        if (!ChooseNext(arr, arr.To(h), arr.EndTangent(h), &back, &h)) return false;
    } while (!(h == start));
    AppendJoined(arr, walk, outline);
    return true;
}
