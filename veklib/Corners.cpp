// Corner editing on the stored chain, where a corner's neighbours keep reaching the sharp vertex.
#include "veklib/Corners.h"

#include <cmath>

#include "veklib/Geom.h"
#include "veklib/Intersect.h"
#include "veklib/Offset.h"

namespace vek {

void SetElementStart(ElementRecord* rec, Point2 p) {
    switch (rec->kind) {
        case kKindLine:
        case kKindChamfer: SetLineStart(rec, p); break;
        case kKindArc:
        case kKindCorner: SetArcStart(rec, p); break;
        default: break;
    }
}

void SetElementEnd(ElementRecord* rec, Point2 p) {
    switch (rec->kind) {
        case kKindLine:
        case kKindChamfer: SetLineEnd(rec, p); break;
        case kKindArc:
        case kKindCorner: SetArcEnd(rec, p); break;
        default: break;
    }
}

bool PrevIndex(const Segment& seg, size_t index, size_t* prev) {
    const size_t n = seg.elements.size();
    if (n < 2 || index >= n) return false;
    if (index == 0 && !seg.closed) return false;
    *prev = (index + n - 1) % n;
    return true;
}

bool NextIndex(const Segment& seg, size_t index, size_t* next) {
    const size_t n = seg.elements.size();
    if (n < 2 || index >= n) return false;
    if (index + 1 == n && !seg.closed) return false;
    *next = (index + 1) % n;
    return true;
}

std::vector<std::pair<size_t, ElementRecord>> IndexedOutline(const Segment& seg) {
    std::vector<std::pair<size_t, ElementRecord>> items;
    items.reserve(seg.elements.size());
    ElementRecord rec;
    for (size_t i = 0; i < seg.elements.size(); ++i)
        if (ResolvedRecord(seg, i, &rec)) items.emplace_back(i, rec);
    return items;
}

int32_t RenewElementId(Segment& seg, size_t index) {
    Drawing& d = TheDrawing();
    Element& e = seg.elements[index];
    d.elementSegment.Erase(e.id);
    e.id = NewId();
    PlaceElement(e.id, seg.id, index);
    return e.id;
}

int32_t ReleaseCorner(Segment& seg, size_t index) {
    if (index >= seg.elements.size()) return -1;
    ElementRecord& corner = seg.elements[index].rec;
    if (!IsCornerKind(corner.kind)) return -1;
    corner.kind = corner.kind == kKindCorner ? kKindArc : kKindLine;
    Point2 start, end;
    ElementStartPoint(corner, &start);
    ElementEndPoint(corner, &end);
    size_t p, n;
    if (PrevIndex(seg, index, &p) && IsOrdinaryKind(seg.elements[p].rec.kind))
        SetElementEnd(&seg.elements[p].rec, start);
    if (NextIndex(seg, index, &n) && IsOrdinaryKind(seg.elements[n].rec.kind))
        SetElementStart(&seg.elements[n].rec, end);
    return RenewElementId(seg, index);
}

namespace {

// Below this sine of the angle between their directions two neighbours do not turn.
constexpr double kTurnSine = 1e-9;

// The direction of travel of a line or arc record at its start, or at its end; (0, 0) for a line
// without length.
Point2 TravelAt(const ElementRecord& rec, bool atEnd) {
    if (rec.kind == kKindLine || rec.kind == kKindChamfer) return vec::Unit(vec::Sub(LineEnd(rec), LineStart(rec)));
    Point2 radial = vec::Unit(vec::Sub(atEnd ? ArcEnd(rec) : ArcStart(rec), ArcCentre(rec)));
    Point2 ccw = vec::LeftNormal(radial);
    return ArcIsClockwise(rec) ? Point2{-ccw.x, -ccw.y} : ccw;
}

bool OnDrawn(const ElementRecord& rec, Point2 p) {
    return rec.kind == kKindLine ? PointOnLine(rec, p, kTolerance) : PointOnArc(rec, p, kTolerance);
}

// Where a corner goes: the two neighbours as far as a corner at their vertex may use them (from a
// corner at the far end, if any, to the vertex) and the vertex where their stored ends meet.
struct CornerSite {
    ElementRecord before{}, after{};
    Point2 vertex{};
};

bool ReadSite(const Segment& seg, size_t prev, size_t next, CornerSite* site) {
    const ElementRecord& p = seg.elements[prev].rec;
    const ElementRecord& n = seg.elements[next].rec;
    if (!IsOrdinaryKind(p.kind) || !IsOrdinaryKind(n.kind)) return false;
    Point2 start;
    ElementEndPoint(p, &site->vertex);
    ElementStartPoint(n, &start);
    if (Dist(site->vertex, start) >= kTolerance) return false;
    bool haveBefore = false, haveAfter = false;
    for (const auto& [index, rec] : IndexedOutline(seg)) {
        if (index == prev && !haveBefore) {
            site->before = rec;
            haveBefore = true;
        } else if (index == next && !haveAfter) {
            site->after = rec;
            haveAfter = true;
        }
    }
    if (!haveBefore || !haveAfter) return false;
    SetElementEnd(&site->before, site->vertex);
    SetElementStart(&site->after, site->vertex);
    return true;
}

// The sense of the turn at the vertex: -1 to the right (clockwise), +1 to the left, 0 for none.
int TurnAt(const CornerSite& site) {
    double turn = vec::Cross(TravelAt(site.before, true), TravelAt(site.after, false));
    if (std::fabs(turn) < kTurnSine) return 0;
    return turn < 0 ? -1 : 1;
}

// Where a circle about `centre` touches a line or arc record (the line taken infinite).
Point2 TouchPoint(const ElementRecord& rec, Point2 centre) {
    if (rec.kind == kKindLine) {
        Point2 a = LineStart(rec);
        Point2 t = vec::Unit(vec::Sub(LineEnd(rec), a));
        return vec::Add(a, t, vec::Dot(vec::Sub(centre, a), t));
    }
    Point2 c = ArcCentre(rec);
    return vec::Add(c, vec::Unit(vec::Sub(centre, c)), ArcRadius(rec));
}

// A rounded corner of the radius on the inside of the turn, tangent to both neighbours: its centre is
// where the neighbours moved by the radius towards the inside cross; of the crossings whose touching
// points lie on the usable parts, the one nearest the vertex.
bool FilletAt(const CornerSite& site, double radius, ElementRecord* out) {
    const int side = TurnAt(site);
    if (side == 0) return false;
    ElementRecord a, b;
    if (!ShiftElement(site.before, side * radius, &a) || !ShiftElement(site.after, side * radius, &b)) return false;
    Point2 centres[kMaxElementCrossings];
    int n = IntersectElements(a, b, false, centres);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        Point2 tp = TouchPoint(site.before, centres[i]), tn = TouchPoint(site.after, centres[i]);
        if (!OnDrawn(site.before, tp) || !OnDrawn(site.after, tn)) continue;
        if (found && Dist(centres[i], site.vertex) >= Dist(ArcCentre(*out), site.vertex)) continue;
        *out = MakeCornerRecord(centres[i], tp, tn, radius, side < 0 ? kArcClockwise : kArcCounterClockwise);
        found = true;
    }
    return found;
}

// The point of a usable neighbour part at the straight distance `leg` from the vertex, the one nearest
// the vertex along the element; `before` says the vertex is the element's end, else its start.
bool PointAtLeg(const ElementRecord& rec, Point2 vertex, double leg, bool before, Point2* out) {
    if (rec.kind == kKindLine) {
        *out = vec::Add(vertex, TravelAt(rec, before), before ? -leg : leg);
        return OnDrawn(rec, *out);
    }
    Point2 pts[kMaxElementCrossings];
    int n = IntersectElements(MakeCircleRecord(vertex, leg), rec, true, pts);
    Point2 c = ArcCentre(rec);
    double sense = ArcIsClockwise(rec) ? -1.0 : 1.0;
    double nearest = kTwoPi + 1.0;
    for (int i = 0; i < n; ++i) {
        double along = sense * (AngleOf(c, pts[i]) - AngleOf(c, vertex));
        along = NormalizeAngle(before ? -along : along);
        if (along >= nearest) continue;
        nearest = along;
        *out = pts[i];
    }
    return n > 0;
}

// A symmetric chamfer: its ends at the straight distance `leg` from the vertex on each neighbour.
bool ChamferAt(const CornerSite& site, double leg, ElementRecord* out) {
    if (TurnAt(site) == 0) return false;
    Point2 a, b;
    if (!PointAtLeg(site.before, site.vertex, leg, true, &a) || !PointAtLeg(site.after, site.vertex, leg, false, &b))
        return false;
    *out = MakeChamferRecord(a, b);
    return true;
}

bool CornerAt(const CornerSite& site, bool rounded, double size, ElementRecord* out) {
    if (!std::isfinite(size) || !(size > 0.0)) return false;
    return rounded ? FilletAt(site, size, out) : ChamferAt(site, size, out);
}

bool SameTravel(Point2 u, Point2 w) { return std::fabs(vec::Cross(u, w)) < kTolerance && vec::Dot(u, w) > 0.0; }

// An arc between two lines tangent to it becomes a corner; the lines are extended to their vertex.
int32_t ArcToCorner(Segment& seg, size_t index) {
    const ElementRecord& arc = seg.elements[index].rec;
    size_t p, n;
    if (IsFullTurn(arc) || !PrevIndex(seg, index, &p) || !NextIndex(seg, index, &n) || p == n) return -1;
    ElementRecord& before = seg.elements[p].rec;
    ElementRecord& after = seg.elements[n].rec;
    if (before.kind != kKindLine || after.kind != kKindLine) return -1;
    if (Dist(LineEnd(before), ArcStart(arc)) >= kTolerance || Dist(ArcEnd(arc), LineStart(after)) >= kTolerance)
        return -1;
    Point2 tp = TravelAt(before, true), tn = TravelAt(after, false);
    if (!SameTravel(tp, TravelAt(arc, false)) || !SameTravel(TravelAt(arc, true), tn)) return -1;
    Point2 vertex[kMaxElementCrossings];
    if (IntersectElements(before, after, false, vertex) != 1) return -1;
    // The extensions must meet ahead of the first line and behind the second (an arc under half a turn).
    if (vec::Dot(vec::Sub(vertex[0], LineEnd(before)), tp) < -kTolerance ||
        vec::Dot(vec::Sub(LineStart(after), vertex[0]), tn) < -kTolerance)
        return -1;
    SetLineEnd(&before, vertex[0]);
    SetLineStart(&after, vertex[0]);
    seg.elements[index].rec.kind = kKindCorner;
    return RenewElementId(seg, index);
}

}  // namespace

int32_t AddCorner(int32_t prev, int32_t next, int32_t kind, double size) {
    if (kind != 0 && kind != 1) return -1;
    Segment* seg = nullptr;
    Segment* other = nullptr;
    size_t p = 0, n = 0, following = 0;
    if (!FindElement(prev, &seg, &p) || !FindElement(next, &other, &n) || other != seg) return -1;
    if (!NextIndex(*seg, p, &following) || following != n) return -1;
    CornerSite site;
    ElementRecord corner;
    if (!ReadSite(*seg, p, n, &site) || !CornerAt(site, kind == 0, size, &corner)) return -1;
    return InsertElement(*seg, p + 1, corner, seg->elements[p].attr);
}

int32_t AmendCorner(int32_t corner, double size) {
    Segment* seg = nullptr;
    size_t i = 0, p = 0, n = 0;
    Element* e = FindElement(corner, &seg, &i);
    if (!e || !IsCornerKind(e->rec.kind)) return -1;
    if (!PrevIndex(*seg, i, &p) || !NextIndex(*seg, i, &n) || p == n) return -1;
    CornerSite site;
    ElementRecord amended;
    if (!ReadSite(*seg, p, n, &site) || !CornerAt(site, e->rec.kind == kKindCorner, size, &amended)) return -1;
    e->rec = amended;
    return 0;
}

int32_t ChangeCorner(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    Element* e = FindElement(element, &seg, &i);
    if (!e) return -1;
    if (IsCornerKind(e->rec.kind)) return ReleaseCorner(*seg, i);
    return e->rec.kind == kKindArc ? ArcToCorner(*seg, i) : -1;
}

int32_t RemoveCorner(int32_t corner) {
    Segment* seg = nullptr;
    size_t i = 0;
    Element* e = FindElement(corner, &seg, &i);
    if (!e || !IsCornerKind(e->rec.kind)) return -1;
    EraseElementAt(*seg, i);
    return 0;
}

}  // namespace vek
