// Offsetting a figure: elements moved sideways, re-joined sharply, the vanished ones dropped.
#include "veklib/Offset.h"

#include <cmath>
#include <limits>
#include <vector>

#include "veklib/Corners.h"
#include "veklib/Divide.h"
#include "veklib/Geom.h"
#include "veklib/Intersect.h"
#include "veklib/Measure.h"

namespace vek {

bool ShiftElement(const ElementRecord& rec, double delta, ElementRecord* out) {
    switch (rec.kind) {
        case kKindLine:
        case kKindChamfer: {
            Point2 a = LineStart(rec), b = LineEnd(rec);
            if (Dist(a, b) == 0.0) return false;
            Point2 n = vec::LeftNormal(vec::Unit(vec::Sub(b, a)));
            *out = rec;
            SetLineStart(out, vec::Add(a, n, delta));
            SetLineEnd(out, vec::Add(b, n, delta));
            return true;
        }
        case kKindArc:
        case kKindCorner: {
            // The plug-in compares these radii exactly with its own r + d and r - d.
            const double radius = ArcIsClockwise(rec) ? ArcRadius(rec) + delta : ArcRadius(rec) - delta;
            if (!(radius >= kTolerance)) return false;
            Point2 c = ArcCentre(rec);
            *out = rec;
            SetArcRadius(out, radius);
            SetArcStart(out, vec::Add(c, vec::Unit(vec::Sub(ArcStart(rec), c)), radius));
            SetArcEnd(out, vec::Add(c, vec::Unit(vec::Sub(ArcEnd(rec), c)), radius));
            return true;
        }
        default: return false;
    }
}

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

enum class Role { kPlain, kCorner, kChamfer };

struct Piece {
    ElementRecord moved{};  // the shifted element as a line (1) or arc (3); its ends are the moved ends
    Role role = Role::kPlain;
    size_t source = 0;      // chain index of the element it came from
    double sweep = 0.0;     // arcs: the source's sweep
    Point2 start{}, end{};  // as the joins trimmed it
    size_t prev = kNone, next = kNone;
    bool alive = true;
};

double WrapToPi(double a) {
    a = std::fmod(a, kTwoPi);
    if (a > kPi) a -= kTwoPi;
    if (a <= -kPi) a += kTwoPi;
    return a;
}

// Length of a piece between its trimmed ends, measured along its travel: negative once the ends passed
// each other. An arc's ends are measured from the moved ends, each within half a turn.
double Extent(const Piece& p) {
    if (p.moved.kind == kKindLine) {
        Point2 t = vec::Unit(vec::Sub(LineEnd(p.moved), LineStart(p.moved)));
        return vec::Dot(vec::Sub(p.end, p.start), t);
    }
    Point2 c = ArcCentre(p.moved);
    double sense = ArcIsClockwise(p.moved) ? -1.0 : 1.0;
    double fromStart = WrapToPi(sense * (AngleOf(c, p.start) - AngleOf(c, ArcStart(p.moved))));
    double fromEnd = WrapToPi(sense * (AngleOf(c, p.end) - AngleOf(c, ArcEnd(p.moved))));
    return ArcRadius(p.moved) * (p.sweep + fromEnd - fromStart);
}

Point2 MovedStart(const Piece& p) { return p.moved.kind == kKindLine ? LineStart(p.moved) : ArcStart(p.moved); }
Point2 MovedEnd(const Piece& p) { return p.moved.kind == kKindLine ? LineEnd(p.moved) : ArcEnd(p.moved); }

// Where the carriers of a and b cross nearest `near`; false when they do not.
bool NearestCrossing(const ElementRecord& a, const ElementRecord& b, Point2 near, Point2* at) {
    Point2 pts[kMaxElementCrossings];
    int n = IntersectElements(a, b, false, pts);
    if (n <= 0) return false;
    *at = pts[0];
    for (int i = 1; i < n; ++i)
        if (Dist(pts[i], near) < Dist(*at, near)) *at = pts[i];
    return true;
}

// Two moved pieces on one carrier (collinear lines, arcs of one circle) with a gap between them, left
// where an element between them vanished: they are joined halfway across the gap. False for others.
bool JoinOnOneCarrier(const Piece& a, const Piece& b, Point2* at) {
    Point2 ea = MovedEnd(a), sb = MovedStart(b);
    if (a.moved.kind == kKindLine && b.moved.kind == kKindLine) {
        Point2 t = vec::Unit(vec::Sub(LineEnd(a.moved), LineStart(a.moved)));
        Point2 u = vec::Unit(vec::Sub(LineEnd(b.moved), LineStart(b.moved)));
        if (vec::Dot(t, u) <= 0.0 || std::fabs(vec::Cross(t, vec::Sub(sb, ea))) >= kTolerance) return false;
        *at = vec::Mid(ea, sb);
        return true;
    }
    if (a.moved.kind != kKindArc || b.moved.kind != kKindArc) return false;
    Point2 c = ArcCentre(a.moved);
    double r = ArcRadius(a.moved);
    if (Dist(c, ArcCentre(b.moved)) >= kTolerance || std::fabs(r - ArcRadius(b.moved)) >= kTolerance ||
        ArcIsClockwise(a.moved) != ArcIsClockwise(b.moved))
        return false;
    double sense = ArcIsClockwise(a.moved) ? -1.0 : 1.0;
    double from = AngleOf(c, ea);
    double middle = from + sense * NormalizeAngle(sense * (AngleOf(c, sb) - from)) / 2;
    *at = Point2{c.x + r * std::cos(middle), c.y + r * std::sin(middle)};
    return true;
}

// The join between a piece and the one after it (see OffsetSegment).
bool Join(Piece& a, Piece& b) {
    Point2 ea = MovedEnd(a), sb = MovedStart(b);
    Point2 middle = vec::Mid(ea, sb);
    Point2 at = middle;
    if (Dist(ea, sb) >= kTolerance && !NearestCrossing(a.moved, b.moved, middle, &at) &&
        !JoinOnOneCarrier(a, b, &at))
        return false;
    a.end = at;
    b.start = at;
    return true;
}

// The source's resolved outline, each element shifted; elements shorter than 1e-6 and records that draw
// nothing are passed over. False for a circle inside a longer chain.
bool MakePieces(const Segment& seg, const std::vector<std::pair<size_t, ElementRecord>>& items, double d,
                std::vector<Piece>* pieces) {
    for (const auto& [index, rec] : items) {
        if (rec.kind == kKindCircle) return false;
        Point2 s, e;
        ElementStartPoint(rec, &s);
        ElementEndPoint(rec, &e);
        double length = rec.kind == kKindLine ? Dist(s, e) : ArcRadius(rec) * ArcSweep(rec);
        if (length < kTolerance) continue;
        Piece p;
        p.source = index;
        int32_t kind = seg.elements[index].rec.kind;
        p.role = kind == kKindCorner ? Role::kCorner : kind == kKindChamfer ? Role::kChamfer : Role::kPlain;
        p.sweep = rec.kind == kKindArc ? ArcSweep(rec) : 0.0;
        p.alive = ShiftElement(rec, d, &p.moved);  // an arc whose radius vanishes is dropped below
        if (!p.alive) p.moved = rec;
        p.start = MovedStart(p);
        p.end = MovedEnd(p);
        pieces->push_back(p);
    }
    return true;
}

// Links the live pieces in chain order, wrapping when closed, and joins every pair of neighbours.
bool LinkAndJoin(std::vector<Piece>& pieces, bool closed) {
    std::vector<size_t> live;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].alive) live.push_back(i);
    const size_t n = live.size();
    if (n == 0) return false;
    if (n == 1) return !closed || IsFullTurn(pieces[live[0]].moved);  // a lone element: nothing to join
    for (size_t k = 0; k < n; ++k) {
        Piece& p = pieces[live[k]];
        p.prev = k > 0 ? live[k - 1] : (closed ? live[n - 1] : kNone);
        p.next = k + 1 < n ? live[k + 1] : (closed ? live[0] : kNone);
    }
    for (size_t i : live)
        if (pieces[i].next != kNone && !Join(pieces[i], pieces[pieces[i].next])) return false;
    return true;
}

// Drops vanished pieces, the shortest first, re-joining their neighbours. False when no valid figure
// is left.
bool DropVanished(std::vector<Piece>& pieces, bool closed) {
    size_t alive = 0;
    for (const Piece& p : pieces) alive += p.alive ? 1 : 0;
    if (alive == 1) return true;  // a lone element: nothing joins it
    for (;;) {
        size_t worst = kNone;
        double shortest = kTolerance;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].alive) continue;
            double e = Extent(pieces[i]);
            if (e < shortest) {
                shortest = e;
                worst = i;
            }
        }
        if (worst == kNone) return true;
        Piece& w = pieces[worst];
        w.alive = false;
        if (--alive == 0 || (closed && alive < 2)) return false;
        size_t p = w.prev, n = w.next;
        if (p != kNone) pieces[p].next = n;
        if (n != kNone) pieces[n].prev = p;
        if (p == kNone) pieces[n].start = MovedStart(pieces[n]);
        if (n == kNone) pieces[p].end = MovedEnd(pieces[p]);
        if (p != kNone && n != kNone && !Join(pieces[p], pieces[n])) return false;
    }
}

// A closed result must enclose an area in the source's sense: pieces that all survived can still fold
// onto each other (a rectangle shrunk by half its height becomes two lines running there and back).
bool KeepsItsSense(const std::vector<std::pair<size_t, ElementRecord>>& items, const std::vector<Piece>& pieces) {
    std::vector<ElementRecord> source, result;
    for (const auto& item : items) source.push_back(item.second);
    for (const Piece& p : pieces) {
        if (!p.alive) continue;
        ElementRecord rec = p.moved;
        SetElementStart(&rec, p.start);
        SetElementEnd(&rec, p.end);
        result.push_back(rec);
    }
    double before = LoopMoments(source).area, after = LoopMoments(result).area;
    return std::fabs(after) >= kDegenerateArea && (after > 0) == (before > 0);
}

// A corner element stays one when both live neighbours are ordinary and their carriers cross near it;
// they are then extended to that sharp vertex. Otherwise it becomes ordinary.
void SettleCorners(std::vector<Piece>& pieces) {
    for (Piece& c : pieces) {
        if (!c.alive || c.role == Role::kPlain) continue;
        bool kept = c.prev != kNone && c.next != kNone && c.prev != c.next && pieces[c.prev].role == Role::kPlain &&
                    pieces[c.next].role == Role::kPlain;
        Point2 vertex;
        kept = kept && NearestCrossing(pieces[c.prev].moved, pieces[c.next].moved, vec::Mid(c.start, c.end), &vertex);
        if (!kept) {
            c.role = Role::kPlain;
            continue;
        }
        pieces[c.prev].end = vertex;
        pieces[c.next].start = vertex;
    }
}

ElementRecord Emit(const Piece& p) {
    ElementRecord rec = p.moved;
    SetElementStart(&rec, p.start);
    SetElementEnd(&rec, p.end);
    if (p.role == Role::kCorner) rec.kind = kKindCorner;
    if (p.role == Role::kChamfer) rec.kind = kKindChamfer;
    return rec;
}

int32_t OffsetLoneCircle(const Segment& seg, const ElementRecord& circle, const LineAttr& attr, double d) {
    const bool clockwise = reinterpret_cast<const unsigned char*>(&circle)[record_offset::kCircleFlagByte] == 0;
    const double radius = clockwise ? CircleRadius(circle) + d : CircleRadius(circle) - d;
    if (!(radius >= kTolerance)) return -1;
    ElementRecord moved = circle;
    SetCircleRadius(&moved, radius);
    Segment& out = NewSegmentLike(seg, false);
    out.closed = seg.closed;
    InsertElement(out, 0, moved, attr);
    return out.id;
}

}  // namespace

int32_t OffsetSegment(int32_t segment, double distance) {
    if (!std::isfinite(distance)) return -1;
    const Segment* seg = FindSegment(segment);
    if (!seg || seg->elements.empty()) return -1;
    auto items = IndexedOutline(*seg);
    if (items.size() == 1 && items[0].second.kind == kKindCircle)
        return OffsetLoneCircle(*seg, items[0].second, seg->elements[items[0].first].attr, distance);

    std::vector<Piece> pieces;
    if (!MakePieces(*seg, items, distance, &pieces)) return -1;
    const bool closed = seg->closed && ChainFormsClosed(*seg);
    if (!LinkAndJoin(pieces, closed) || !DropVanished(pieces, closed)) return -1;
    if (closed && !KeepsItsSense(items, pieces)) return -1;
    SettleCorners(pieces);

    Segment& out = NewSegmentLike(*seg, false);
    out.closed = seg->closed;
    for (const Piece& p : pieces)
        if (p.alive) InsertElement(out, out.elements.size(), Emit(p), seg->elements[p.source].attr);
    return out.id;
}

}  // namespace vek
