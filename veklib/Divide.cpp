// Cutting a chain at a point of its resolved outline, and joining two chains end to end.
#include "veklib/Divide.h"

#include <algorithm>

#include "veklib/Corners.h"
#include "veklib/Geom.h"

namespace vek {

namespace {

bool OnElement(const ElementRecord& rec, Point2 p) {
    switch (rec.kind) {
        case kKindLine:
        case kKindChamfer: return PointOnLine(rec, p, kTolerance);
        case kKindArc:
        case kKindCorner:
        case kKindCircle: return PointOnArc(rec, p, kTolerance);
        default: return false;
    }
}

// A corner element under the point is made ordinary first (see DivideSegment); true when one was.
bool ReleaseCornerUnder(Segment& seg, Point2 p) {
    for (size_t i = 0; i < seg.elements.size(); ++i) {
        if (!IsCornerKind(seg.elements[i].rec.kind) || !OnElement(seg.elements[i].rec, p)) continue;
        ReleaseCorner(seg, i);
        return true;
    }
    return false;
}

// Where the point lies on the chain: a cut between elements boundary - 1 and boundary (0 and size are
// the chain's ends), or inside element `inside`.
struct Place {
    bool found = false;
    size_t boundary = 0;
    bool cutsElement = false;
    size_t inside = 0;
};

// Vertices first, so that a point within 1e-6 of an element's end (in x and in y) never cuts that element.
// The outline is read element by element (ResolvedRecord) rather than built, once: a cut is tried at
// every crossing on every piece, and most points lie on none of them. Vertices come first: the first
// element with an end at the point decides; only without one does the first element under the point.
Place Locate(const Segment& seg, Point2 p) {
    const size_t n = seg.elements.size();
    const bool lone = n == 1;
    Place under;  // the first element under the point, should no vertex be there
    ElementRecord scratch;
    for (size_t index = 0; index < n; ++index) {
        const ElementRecord* view = ResolvedView(seg, index, &scratch);
        if (!view) continue;
        const ElementRecord& rec = *view;
        if (rec.kind != kKindCircle) {
            Point2 s, e;
            ElementStartPoint(rec, &s);
            ElementEndPoint(rec, &e);
            if (Near(p, s, kTolerance)) return Place{true, index, false, 0};
            if (Near(p, e, kTolerance)) return Place{true, index + 1, false, 0};
        }
        if (!under.found && (rec.kind != kKindCircle || lone) && OnElement(rec, p))
            under = Place{true, 0, true, index};
    }
    return under;
}

// A lone circle opened at p: a full-turn arc in the circle's sense.
ElementRecord FullTurnAt(const ElementRecord& circle, Point2 p) {
    const unsigned char sense = reinterpret_cast<const unsigned char*>(&circle)[record_offset::kCircleFlagByte];
    return MakeArcRecord(CircleCentre(circle), p, p, CircleRadius(circle),
                         sense == 0 ? kArcClockwise : kArcCounterClockwise);
}

// Cuts element `index` at p: it keeps the part up to p, a new element after it takes the rest.
void SplitElement(Segment& seg, size_t index, Point2 p) {
    ElementRecord tail = seg.elements[index].rec;
    SetElementStart(&tail, p);
    SetElementEnd(&seg.elements[index].rec, p);
    InsertElement(seg, index + 1, tail, seg.elements[index].attr);
}

// The chain's ends at a cut are set to the point itself.
void SnapBoundary(Segment& seg, size_t boundary, Point2 p) {
    const size_t n = seg.elements.size();
    if (boundary > 0) SetElementEnd(&seg.elements[boundary - 1].rec, p);
    if (boundary < n) SetElementStart(&seg.elements[boundary].rec, p);
}

bool IsClosedChain(const Segment& seg) { return seg.closed && ChainFormsClosed(seg); }

}  // namespace

Segment& NewSegmentLike(const Segment& source, bool keepPart) {
    Segment& seg = CreateSegment(source.layer);
    seg.projection = source.projection;
    seg.type = source.type;
    seg.attributes = source.attributes;
    seg.part = keepPart ? source.part : -1;
    return seg;
}

int32_t DivideSegment(int32_t segment, Point2 point, int32_t ids[2]) {
    Segment* seg = FindSegment(segment);
    if (!seg || seg->elements.empty()) return -1;
    Place place = Locate(*seg, point);
    if (!place.found) return -1;
    if (ReleaseCornerUnder(*seg, point)) place = Locate(*seg, point);

    const bool closed = IsClosedChain(*seg);
    seg->closed = false;
    ids[0] = ids[1] = seg->id;
    if (seg->elements.size() == 1 && (closed || seg->elements[0].rec.kind == kKindCircle)) {
        // A lone circle, or a lone full-turn arc marked closed, is opened into one full turn from the point.
        ElementRecord& only = seg->elements[0].rec;
        if (only.kind == kKindCircle) only = FullTurnAt(only, point);
        SnapBoundary(*seg, 0, point);
        SnapBoundary(*seg, 1, point);
        return 0;
    }
    if (place.cutsElement) {
        SplitElement(*seg, place.inside, point);
        place.boundary = place.inside + 1;
    }
    const size_t n = seg->elements.size();
    if (closed) {
        std::rotate(seg->elements.begin(), seg->elements.begin() + static_cast<std::ptrdiff_t>(place.boundary % n),
                    seg->elements.end());
        SnapBoundary(*seg, 0, point);
        SnapBoundary(*seg, n, point);
        return 0;
    }
    if (place.boundary == 0 || place.boundary >= n) return 0;  // an end of an open chain: nothing to cut
    SnapBoundary(*seg, place.boundary, point);
    Segment& tail = NewSegmentLike(*seg, true);  // map nodes stay put: seg remains valid
    auto from = seg->elements.begin() + static_cast<std::ptrdiff_t>(place.boundary);
    tail.elements.assign(from, seg->elements.end());
    seg->elements.erase(from, seg->elements.end());
    for (size_t i = 0; i < tail.elements.size(); ++i) PlaceElement(tail.elements[i].id, tail.id, i);
    ids[1] = tail.id;
    return 0;
}

int32_t ConcatSegments(int32_t first, int32_t second) {
    Segment* x = FindSegment(first);
    Segment* y = FindSegment(second);
    if (!x || !y || x == y || x->elements.empty() || y->elements.empty() || x->closed || y->closed) return -1;
    Point2 tail, head;
    if (!ElementEndPoint(x->elements.back().rec, &tail) || !ElementStartPoint(y->elements.front().rec, &head))
        return -1;
    if (Dist(tail, head) >= kTolerance) return -1;

    Segment& joined = NewSegmentLike(*x, true);
    SetElementStart(&y->elements.front().rec, tail);
    joined.elements = std::move(x->elements);
    joined.elements.insert(joined.elements.end(), y->elements.begin(), y->elements.end());
    x->elements.clear();
    y->elements.clear();
    for (size_t i = 0; i < joined.elements.size(); ++i) PlaceElement(joined.elements[i].id, joined.id, i);
    EraseSegment(first);
    EraseSegment(second);
    if (ChainFormsClosed(joined)) joined.closed = true;
    return joined.id;
}

}  // namespace vek
