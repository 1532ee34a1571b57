// The geometry of a merged contour's bridges: gaps, outer common tangents, touching lines.
#include "operations/MergedContourBridge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/PlaneVectors.h"
#include "geometry/Primitives.h"

namespace bridge {

namespace {

using namespace plane;
using geometry::kEpsilon;
using geometry::kPi;

// The outer tangents are found as the directions where the two shapes reach equally far: the difference
// of their reaches is sampled at this many directions round the turn, then each change of its sign is
// narrowed down by halving.
constexpr int kDirections = 2048;
constexpr int kHalvings = 64;
// A shape reaches past the other in a direction when its reach is larger by more than this: below it the
// two reaches are one as far as rounding can tell.
constexpr double kReachNoise = 1e-9;
// The points where a tangent touches a shape: those within this of the shape's reach.
constexpr double kTouching = 1e-7;

// The angle brought into [0, 2pi); angles here lie within a few turns of it.
double Wrap(double a) {
    const double turn = 2.0 * kPi;
    if (a < 0.0 || a >= turn) a -= turn * std::floor(a / turn);
    return a < turn ? a : 0.0;
}
double Distance(Point2 a, Point2 b) { return Norm(Minus(a, b)); }
bool Same(Point2 a, Point2 b) { return std::fabs(a.x - b.x) < kEpsilon && std::fabs(a.y - b.y) < kEpsilon; }

// True when the direction `angle` from the arc's centre lies on the arc.
bool OnSpan(const Piece& arc, double angle) {
    if (std::fabs(arc.sweep) >= 2.0 * kPi) return true;
    double along = arc.sweep >= 0.0 ? Wrap(angle - arc.startAngle) : Wrap(arc.startAngle - angle);
    return along <= std::fabs(arc.sweep) + 1e-12;
}

Piece ArcPiece(Point2 centre, double radius, Point2 from, Point2 to, bool clockwise) {
    Piece p;
    p.isArc = true;
    p.centre = centre;
    p.radius = radius;
    p.from = from;
    p.to = to;
    p.startAngle = std::atan2(from.y - centre.y, from.x - centre.x);
    double endAngle = std::atan2(to.y - centre.y, to.x - centre.x);
    double span = clockwise ? Wrap(p.startAngle - endAngle) : Wrap(endAngle - p.startAngle);
    if (Same(from, to)) span = 2.0 * kPi;  // an arc whose ends meet is a whole turn
    p.sweep = clockwise ? -span : span;
    return p;
}

bool PieceFromRecord(const ElementRecord& r, Piece* out) {
    if (r.kind == kKindLine) {
        out->isArc = false;
        out->from = LineStart(r);
        out->to = LineEnd(r);
        return true;
    }
    if (r.kind == kKindArc) {
        *out = ArcPiece(ArcCentre(r), ArcRadius(r), ArcStart(r), ArcEnd(r), ArcIsClockwise(r));
        return true;
    }
    if (r.kind == kKindCircle) {
        Point2 c = CircleCentre(r), start{c.x + CircleRadius(r), c.y};
        *out = ArcPiece(c, CircleRadius(r), start, start, false);
        return true;
    }
    return false;
}

void AddPolygon(const Piece& p, std::vector<Point2>* polygon) {
    polygon->push_back(p.from);
    if (!p.isArc) return;
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(p.sweep) / kPolygonStep)));
    for (int k = 1; k < steps; ++k)
        polygon->push_back(Plus(p.centre, Times(UnitAt(p.startAngle + p.sweep * k / steps), p.radius)));
}

double PointSegmentDistance(Point2 p, Point2 a, Point2 b) {
    Point2 d = Minus(b, a);
    double l2 = Dot(d, d);
    double t = l2 > 0.0 ? std::clamp(Dot(Minus(p, a), d) / l2, 0.0, 1.0) : 0.0;
    return Distance(p, Plus(a, Times(d, t)));
}

double SquaredPointSegment(Point2 p, Point2 a, Point2 b) {
    Point2 d = Minus(b, a);
    double l2 = Dot(d, d);
    double t = l2 > 0.0 ? std::clamp(Dot(Minus(p, a), d) / l2, 0.0, 1.0) : 0.0;
    Point2 q = Minus(p, Plus(a, Times(d, t)));
    return Dot(q, q);
}

// The squared distance between two segments: 0 where they meet, else the least of their ends' distances
// to the other.
double SquaredSegmentDistance(Point2 p1, Point2 p2, Point2 q1, Point2 q2) {
    if (SegmentsMeet(p1, p2, q1, q2)) return 0.0;
    return std::min(std::min(SquaredPointSegment(p1, q1, q2), SquaredPointSegment(p2, q1, q2)),
                    std::min(SquaredPointSegment(q1, p1, p2), SquaredPointSegment(q2, p1, p2)));
}

struct Box {
    double x0, y0, x1, y1;
};

Box SegmentBox(Point2 a, Point2 b) {
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double SquaredBoxGap(const Box& a, const Box& b) {
    double dx = std::max({0.0, b.x0 - a.x1, a.x0 - b.x1}), dy = std::max({0.0, b.y0 - a.y1, a.y0 - b.y1});
    return dx * dx + dy * dy;
}

// A polygon's segments (from corner i to the next) in the order of their distance from a box, nearest
// first, with those distances squared.
std::vector<std::pair<double, size_t>> SegmentsByGap(const std::vector<Point2>& poly, const Box& from) {
    std::vector<std::pair<double, size_t>> order(poly.size());
    for (size_t i = 0; i < poly.size(); ++i)
        order[i] = {SquaredBoxGap(SegmentBox(poly[i], poly[(i + 1) % poly.size()]), from), i};
    std::sort(order.begin(), order.end());
    return order;
}

bool InsidePolygon(const std::vector<Point2>& poly, Point2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// ---- Reaches: how far a shape extends in a direction ---------------------------------------------------

// The shape's reach in the direction u (at `angle`), measured from `origin`: the largest u . (p - origin)
// over its points. An arc reaches farthest at its end points or, where the direction lies on its span, at
// the point of its circle in that direction.
double Reach(const Shape& s, Point2 origin, Point2 u, double angle) {
    double best = -std::numeric_limits<double>::infinity();
    for (const Piece& p : s.pieces) {
        best = std::max({best, Dot(Minus(p.from, origin), u), Dot(Minus(p.to, origin), u)});
        if (p.isArc && OnSpan(p, angle)) best = std::max(best, Dot(Minus(p.centre, origin), u) + p.radius);
    }
    return best;
}

// The points of the shape where the line of reach `reach` in direction u touches it.
std::vector<Point2> TouchingPoints(const Shape& s, Point2 origin, Point2 u, double angle, double reach) {
    std::vector<Point2> points;
    auto consider = [&](Point2 p) {
        if (Dot(Minus(p, origin), u) >= reach - kTouching) points.push_back(p);
    };
    for (const Piece& p : s.pieces) {
        consider(p.from);
        consider(p.to);
        if (p.isArc && OnSpan(p, angle)) consider(Plus(p.centre, Times(u, p.radius)));
    }
    return points;
}

// How far P reaches past N in this direction (negative where N reaches farther).
double ReachDifference(const Shape& P, const Shape& N, Point2 origin, Point2 u, double angle) {
    return Reach(P, origin, u, angle) - Reach(N, origin, u, angle);
}

// P reaches past N in this direction.
bool PReachesPast(const Shape& P, const Shape& N, Point2 origin, double angle) {
    return ReachDifference(P, N, origin, UnitAt(angle), angle) > kReachNoise;
}

// The farthest any point of the shape lies from `origin`: how fast its reach can change as the direction
// turns (a reach changes by at most this times the angle turned).
double Farthest(const Shape& s, Point2 origin) {
    double far = 0.0;
    for (const Piece& p : s.pieces) {
        far = std::max({far, Distance(p.from, origin), Distance(p.to, origin)});
        if (p.isArc) far = std::max(far, Distance(p.centre, origin) + p.radius);
    }
    return far;
}

// How far an arc's ends lie off its circle, at the most: a reach steps by up to this where the direction
// enters or leaves an arc's span (at the span's ends the arc's reach turns from its end point's to its
// circle's).
double EndsOffCircle(const Shape& s) {
    double off = 0.0;
    for (const Piece& p : s.pieces)
        if (p.isArc)
            off = std::max({off, std::fabs(Distance(p.from, p.centre) - p.radius),
                            std::fabs(Distance(p.to, p.centre) - p.radius)});
    return off;
}

// The directions the reaches are sampled at, and their unit vectors, worked out once.
struct Directions {
    double angle[kDirections];
    Point2 unit[kDirections];
    Directions() {
        for (int k = 0; k < kDirections; ++k) {
            angle[k] = 2.0 * kPi * k / kDirections;
            unit[k] = UnitAt(angle[k]);
        }
    }
};
const Directions& SampledDirections() {
    static const Directions directions;
    return directions;
}

// Whether P reaches past N at each sampled direction k in [lo, hi). The difference of the reaches changes
// by at most `rate` times the angle turned (plus `noise`, what rounding can add), so where it is far enough
// from the threshold in the middle of a run of directions, it is on the same side of it across the run
// and the run is filled without sampling it; elsewhere the run is split. The answers are those of sampling
// every direction.
void SampleReaches(const Shape& P, const Shape& N, Point2 origin, double rate, double noise, int lo, int hi,
                   std::vector<bool>* past) {
    if (lo >= hi) return;
    const Directions& d = SampledDirections();
    const int mid = lo + (hi - lo) / 2;
    const double v = ReachDifference(P, N, origin, d.unit[mid], d.angle[mid]);
    (*past)[mid] = v > kReachNoise;
    const double spread = rate * (2.0 * kPi / kDirections) * std::max(mid - lo, hi - 1 - mid) + noise;
    if (v - spread > kReachNoise || v + spread <= kReachNoise) {
        std::fill(past->begin() + lo, past->begin() + hi, (*past)[mid]);
        return;
    }
    SampleReaches(P, N, origin, rate, noise, lo, mid, past);
    SampleReaches(P, N, origin, rate, noise, mid + 1, hi, past);
}

// The tangent at the direction where P stops or starts reaching past N, between lo and hi: the pair of
// touching points, one of each shape, that lie nearest each other.
void TangentBetween(const Shape& P, const Shape& N, Point2 origin, double lo, double hi, Point2* a, Point2* b) {
    bool atLo = PReachesPast(P, N, origin, lo);
    for (int i = 0; i < kHalvings; ++i) {
        double mid = (lo + hi) / 2.0;
        (PReachesPast(P, N, origin, mid) == atLo ? lo : hi) = mid;
    }
    double angle = (lo + hi) / 2.0;
    Point2 u = UnitAt(angle);
    double reach = std::max(Reach(P, origin, u, angle), Reach(N, origin, u, angle));
    std::vector<Point2> onP = TouchingPoints(P, origin, u, angle, reach);
    std::vector<Point2> onN = TouchingPoints(N, origin, u, angle, reach);
    double nearest = std::numeric_limits<double>::infinity();
    for (Point2 p : onP)
        for (Point2 q : onN)
            if (Distance(p, q) < nearest) nearest = Distance(p, q), *a = p, *b = q;
}

// ---- Touching lines ---------------------------------------------------------------------------------------

// Where a bridge line may touch a shape: an element end (radius 0, any direction), or an arc.
struct Touch {
    Point2 centre{};
    double radius = 0.0;
    const Piece* arc = nullptr;
};

std::vector<Touch> Touches(const Shape& s) {
    std::vector<Touch> touches;
    for (const Piece& p : s.pieces) {
        for (Point2 end : {p.from, p.to}) {
            bool known = std::any_of(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return !t.arc && Same(t.centre, end); });
            if (!known) touches.push_back(Touch{end, 0.0, nullptr});
        }
        if (p.isArc) touches.push_back(Touch{p.centre, p.radius, &p});
    }
    return touches;
}

bool TouchesAt(const Touch& t, Point2 p) {
    return !t.arc || OnSpan(*t.arc, std::atan2(p.y - t.centre.y, p.x - t.centre.x));
}

// The common tangents of two circles (a radius 0 is a point), as lines from the touching point on the
// first to the one on the second, kept where both points lie on their arcs. A line with normal n touches
// circle i at c_i + k_i r_i n when n . c1 + k1 r1 = n . c2 + k2 r2, k_i = +-1: n . (c2 - c1) = k1 r1 - k2 r2.
void CommonTangents(const Touch& t1, const Touch& t2, std::vector<Bridge>* lines) {
    Point2 v = Minus(t2.centre, t1.centre);
    double d = std::hypot(v.x, v.y);
    // An element end and an arc give no bridge line: such a tangent runs next to the tangent of the end's
    // own arc to the same arc, and the two span a sliver (a square in a notch: from the wall's top end and
    // from the arm's rounded corner to the square's corner arc, 0.002 apart where they touch the square).
    if (d < kEpsilon || (t1.radius == 0.0) != (t2.radius == 0.0)) return;
    Point2 along = Times(v, 1.0 / d), across{-along.y, along.x};
    for (double k1 : {1.0, -1.0}) {
        if (k1 < 0.0 && t1.radius == 0.0) continue;
        for (double k2 : {1.0, -1.0}) {
            if (k2 < 0.0 && t2.radius == 0.0) continue;
            double w = (k1 * t1.radius - k2 * t2.radius) / d;
            if (std::fabs(w) > 1.0) continue;
            double side = std::sqrt(std::max(0.0, 1.0 - w * w));
            for (double s : {side, -side}) {
                Point2 n = Plus(Times(along, w), Times(across, s));
                Point2 a = Plus(t1.centre, Times(n, k1 * t1.radius)), b = Plus(t2.centre, Times(n, k2 * t2.radius));
                if (Same(a, b) || !TouchesAt(t1, a) || !TouchesAt(t2, b)) continue;
                bool known = std::any_of(lines->begin(), lines->end(),
                                         [&](const Bridge& l) { return Same(l.a1, a) && Same(l.b1, b); });
                if (!known) lines->push_back(Bridge{a, b, a, b});
                if (side == 0.0) break;
            }
        }
    }
}

// ---- Locating points -------------------------------------------------------------------------------------

Point2 OnCircle(const Piece& arc, double angle) { return Plus(arc.centre, Times(UnitAt(angle), arc.radius)); }

// The arc from `from` to `to` cut where it passes its circle's highest or lowest point (angles pi/2 + k pi
// along its sweep); the cuts lie on the circle, the ends stay where they are given.
void AddMonotoneParts(const Piece& arc, Point2 from, Point2 to, std::vector<Piece>* parts) {
    const double sign = arc.sweep < 0.0 ? -1.0 : 1.0, span = std::fabs(arc.sweep);
    // The first cut: how far along the sweep the next angle pi/2 + k pi lies (strictly past the start).
    double along = sign > 0.0 ? Wrap(kPi / 2.0 - arc.startAngle) : Wrap(arc.startAngle - kPi / 2.0);
    along = std::fmod(along, kPi);
    if (along <= 0.0) along += kPi;
    double done = 0.0;
    Point2 start = from;
    for (; along < span; along += kPi) {
        Piece part = arc;
        part.startAngle = arc.startAngle + sign * done;
        part.sweep = sign * (along - done);
        part.from = start;
        part.to = OnCircle(arc, arc.startAngle + sign * along);
        parts->push_back(part);
        start = part.to;
        done = along;
    }
    Piece last = arc;
    last.startAngle = arc.startAngle + sign * done;
    last.sweep = sign * (span - done);
    last.from = start;
    last.to = to;
    parts->push_back(last);
}

double PartDistance(const Piece& part, Point2 p) {
    if (!part.isArc) return PointSegmentDistance(p, part.from, part.to);
    if (OnSpan(part, std::atan2(p.y - part.centre.y, p.x - part.centre.x)))
        return std::fabs(Distance(p, part.centre) - part.radius);
    return std::min(Distance(p, part.from), Distance(p, part.to));
}

// Where the part passes the height y, which lies between its ends' heights: along a line by its ends, on
// an arc (which rises or falls all along, within one half of its circle) on the side of its middle.
double CrossingX(const Piece& part, double y) {
    if (!part.isArc) return part.from.x + (part.to.x - part.from.x) * (y - part.from.y) / (part.to.y - part.from.y);
    double dy = y - part.centre.y, h = std::sqrt(std::max(0.0, part.radius * part.radius - dy * dy));
    return std::cos(part.startAngle + part.sweep / 2.0) < 0.0 ? part.centre.x - h : part.centre.x + h;
}

}  // namespace

void BuildLocator(const Shape& outline, Locator* out) {
    *out = Locator();
    const size_t n = outline.pieces.size();
    for (size_t i = 0; i < n; ++i) {
        const Piece& p = outline.pieces[i];
        Point2 to = outline.pieces[(i + 1) % n].from;
        if (!p.isArc) {
            Piece line = p;
            line.to = to;
            out->parts.push_back(line);
        } else {
            AddMonotoneParts(p, p.from, to, &out->parts);
        }
    }
    out->yMin = outline.yMin - kEpsilon;
    const double height = outline.yMax - outline.yMin + 2.0 * kEpsilon;
    const size_t count = std::clamp<size_t>(out->parts.size() / 4, 1, 1 << 14);
    out->slabHeight = height > 0.0 ? height / static_cast<double>(count) : 1.0;
    out->slabs.assign(count, {});
    auto slabOf = [&](double y) {
        double k = std::floor((y - out->yMin) / out->slabHeight);
        return static_cast<size_t>(std::clamp(k, 0.0, static_cast<double>(count - 1)));
    };
    for (uint32_t j = 0; j < out->parts.size(); ++j) {
        const Piece& part = out->parts[j];
        double lo = std::min(part.from.y, part.to.y) - kEpsilon, hi = std::max(part.from.y, part.to.y) + kEpsilon;
        for (size_t k = slabOf(lo), last = slabOf(hi); k <= last; ++k) out->slabs[k].push_back(j);
    }
}

int32_t Locate(const Locator& locator, Point2 p) {
    if (locator.slabs.empty()) return 1;
    double k = std::floor((p.y - locator.yMin) / locator.slabHeight);
    if (k < 0.0 || k >= static_cast<double>(locator.slabs.size())) return 1;
    bool inside = false;
    for (uint32_t j : locator.slabs[static_cast<size_t>(k)]) {
        const Piece& part = locator.parts[j];
        if (PartDistance(part, p) < kEpsilon) return 2;
        if ((part.from.y > p.y) != (part.to.y > p.y) && CrossingX(part, p.y) > p.x) inside = !inside;
    }
    return inside ? 0 : 1;
}

double BoundsGap(const Shape& a, const Shape& b) {
    double dx = std::max({0.0, b.xMin - a.xMax, a.xMin - b.xMax});
    double dy = std::max({0.0, b.yMin - a.yMax, a.yMin - b.yMax});
    return std::hypot(dx, dy);
}

bool ShapeFromRecords(const ElementRecord* records, int32_t count, Shape* out) {
    *out = Shape();
    for (int32_t i = 0; i < count; ++i) {
        Piece p;
        if (!PieceFromRecord(records[i], &p)) return false;
        out->pieces.push_back(p);
        AddPolygon(p, &out->polygon);
    }
    if (out->polygon.empty()) return false;
    out->xMin = out->xMax = out->polygon[0].x;
    out->yMin = out->yMax = out->polygon[0].y;
    for (const Piece& p : out->pieces) {
        // An arc's bounds: its ends and the axis points it passes.
        std::vector<Point2> extremes{p.from, p.to};
        for (int q = 0; p.isArc && q < 4; ++q)
            if (OnSpan(p, q * kPi / 2.0)) extremes.push_back(Plus(p.centre, Times(UnitAt(q * kPi / 2.0), p.radius)));
        for (Point2 e : extremes) {
            out->xMin = std::min(out->xMin, e.x), out->xMax = std::max(out->xMax, e.x);
            out->yMin = std::min(out->yMin, e.y), out->yMax = std::max(out->yMax, e.y);
        }
    }
    return true;
}

double Gap(const Shape& a, const Shape& b, double atLeast) {
    double bounds = BoundsGap(a, b);
    if (bounds >= atLeast) return bounds;
    const std::vector<Point2>&pa = a.polygon, &pb = b.polygon;
    if (bounds == 0.0 && (InsidePolygon(pb, pa[0]) || InsidePolygon(pa, pb[0]))) return 0.0;
    // Only a gap below atLeast matters: segment pairs whose boxes lie farther apart are passed over, the
    // nearest to the other shape first, so the gap found soon rules most of them out.
    double best = atLeast * atLeast;
    const Box boxA{a.xMin, a.yMin, a.xMax, a.yMax}, boxB{b.xMin, b.yMin, b.xMax, b.yMax};
    std::vector<std::pair<double, size_t>> nearA = SegmentsByGap(pa, boxB), nearB = SegmentsByGap(pb, boxA);
    for (const auto& sa : nearA) {
        if (sa.first >= best) break;
        Point2 p1 = pa[sa.second], p2 = pa[(sa.second + 1) % pa.size()];
        Box box = SegmentBox(p1, p2);
        for (const auto& sb : nearB) {
            if (sb.first >= best) break;
            Point2 q1 = pb[sb.second], q2 = pb[(sb.second + 1) % pb.size()];
            if (SquaredBoxGap(box, SegmentBox(q1, q2)) >= best) continue;
            best = std::min(best, SquaredSegmentDistance(p1, p2, q1, q2));
            if (best == 0.0) return 0.0;
        }
    }
    return std::sqrt(best);
}

bool OuterTangents(const Shape& P, const Shape& N, Bridge* out) {
    // Reaches are measured from the middle of both shapes' bounds, to keep their differences exact.
    Point2 origin{(std::min(P.xMin, N.xMin) + std::max(P.xMax, N.xMax)) / 2.0,
                  (std::min(P.yMin, N.yMin) + std::max(P.yMax, N.yMax)) / 2.0};
    const double rate = Farthest(P, origin) + Farthest(N, origin);
    // Rounding moves a reach by a few units in the last place of the coordinates it is worked from (this
    // allows a thousand times that), and arcs whose ends lie a little off their circles make it step.
    const double noise = 1e-12 * rate + 2.0 * (EndsOffCircle(P) + EndsOffCircle(N));
    std::vector<bool> past(kDirections);
    SampleReaches(P, N, origin, rate, noise, 0, kDirections, &past);
    std::vector<int> changes;
    for (int k = 0; k < kDirections; ++k)
        if (past[k] != past[(k + 1) % kDirections]) changes.push_back(k);
    if (changes.size() != 2) return false;
    Point2* ends[2][2] = {{&out->a1, &out->b1}, {&out->a2, &out->b2}};
    for (int i = 0; i < 2; ++i) {
        double lo = 2.0 * kPi * changes[i] / kDirections, hi = 2.0 * kPi * (changes[i] + 1) / kDirections;
        TangentBetween(P, N, origin, lo, hi, ends[i][0], ends[i][1]);
    }
    // Lines that share an end meet there and nowhere else; lines that cross make no bridge.
    if (Same(out->a1, out->a2) || Same(out->b1, out->b2)) return true;
    return !SegmentsMeet(out->a1, out->b1, out->a2, out->b2);
}

std::vector<Bridge> TouchingLines(const Shape& P, const Shape& N) {
    std::vector<Bridge> lines;
    std::vector<Touch> onP = Touches(P), onN = Touches(N);
    for (const Touch& t1 : onP)
        for (const Touch& t2 : onN) CommonTangents(t1, t2, &lines);
    return lines;
}

std::vector<Point2> BridgeCorners(const Bridge& b) {
    std::vector<Point2> corners;
    for (Point2 p : {b.a1, b.b1, b.b2, b.a2})
        if (corners.empty() || !Same(corners.back(), p)) corners.push_back(p);
    while (corners.size() > 1 && Same(corners.front(), corners.back())) corners.pop_back();
    if (corners.size() < 3) return {};
    double twice = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) twice += Cross(corners[i], corners[(i + 1) % corners.size()]);
    if (twice > 0.0) std::reverse(corners.begin(), corners.end());  // counter-clockwise: turned round
    return corners;
}

double PolygonArea(const std::vector<Point2>& corners) {
    double twice = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) twice += Cross(corners[i], corners[(i + 1) % corners.size()]);
    return std::fabs(twice) / 2.0;
}

bool SegmentsMeet(Point2 p1, Point2 p2, Point2 q1, Point2 q2) {
    Point2 r = Minus(p2, p1), s = Minus(q2, q1), qp = Minus(q1, p1);
    double denom = Cross(r, s);
    if (std::fabs(denom) < 1e-15) {
        // Parallel: they meet only when collinear and overlapping.
        if (std::fabs(Cross(qp, r)) > 1e-12 * std::max(1.0, Dot(r, r))) return false;
        double rr = Dot(r, r);
        if (rr == 0.0) return PointSegmentDistance(p1, q1, q2) == 0.0;
        double t0 = Dot(qp, r) / rr, t1 = Dot(Minus(q2, p1), r) / rr;
        return std::max(t0, t1) >= 0.0 && std::min(t0, t1) <= 1.0;
    }
    double t = Cross(qp, s) / denom, u = Cross(qp, r) / denom;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

}  // namespace bridge
