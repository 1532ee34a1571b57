// Corner editing on the stored chain: the corner sits between its neighbours, which keep their sharp
// geometry (they reach the vertex); the resolved outline trims them to the corner's ends.
#include "veklib/Corners.h"

#include <cmath>

#include "veklib/Geom.h"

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

int32_t RenewElementId(Segment& seg, size_t index) {
    Drawing& d = TheDrawing();
    Element& e = seg.elements[index];
    d.elementSegment.erase(e.id);
    e.id = NewId();
    d.elementSegment[e.id] = seg.id;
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

int32_t RemoveCorner(int32_t corner) {
    Segment* seg = nullptr;
    size_t i = 0;
    Element* e = FindElement(corner, &seg, &i);
    if (!e || !IsCornerKind(e->rec.kind)) return -1;
    EraseElementAt(*seg, i);
    return 0;
}

}  // namespace vek
