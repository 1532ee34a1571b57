// The host functions of figures: element records and lists, creating and amending elements, closing and reversing.
#include <algorithm>

#include "veklib/ApiGuard.h"

using namespace vek;

namespace {

// Reverses one element's direction of travel. A circle keeps its sense in the byte at offset 32
// (0 clockwise, 1 counter-clockwise): that byte is the host's, and the plug-in writes 0.
void ReverseRecord(ElementRecord* r) {
    switch (r->kind) {
        case kKindLine:
        case kKindChamfer: {
            Point2 a = LineStart(*r);
            SetLineStart(r, LineEnd(*r));
            SetLineEnd(r, a);
            break;
        }
        case kKindArc:
        case kKindCorner: {
            Point2 a = ArcStart(*r);
            SetArcStart(r, ArcEnd(*r));
            SetArcEnd(r, a);
            SetArcDirection(r, ArcIsClockwise(*r) ? kArcCounterClockwise : kArcClockwise);
            break;
        }
        case kKindCircle: {
            unsigned char* flag = reinterpret_cast<unsigned char*>(r) + record_offset::kCircleFlagByte;
            *flag = *flag ? 0 : 1;
            break;
        }
        default: break;
    }
}

// After a create or insert: the chain is marked closed when its two ends meet. Nothing else sets the
// flag but VekFigSetClosed.
void MarkClosedIfMet(Segment& seg) {
    if (ChainFormsClosed(seg)) seg.closed = true;
}

}  // namespace

extern "C" {

VEKAPI int32_t VekFigGetFigure(const FigureRef* element, ElementRecord* record) {
    if (!element || !record) return -1;
    VEK_FAULT_POINT(-1);
    const Element* e = FindElement(element->id);
    if (!e) return -1;
    *record = e->rec;
    return 0;
}

// One record per element, in chain order, as stored (a corner's neighbours reach the sharp vertex).
// Writes at most `capacity` records and answers how many it wrote.
VEKAPI int32_t VekFigGetFigure2(const FigureRef* segment, ElementRecord* list, int32_t capacity) {
    if (!segment || !list || capacity <= 0) return -1;
    VEK_FAULT_POINT(-1);
    const Segment* seg = FindSegment(segment->id);
    if (!seg) return -1;
    int32_t n = 0;
    for (const Element& e : seg->elements) {
        if (n >= capacity) break;
        list[n++] = e.rec;
    }
    return n;
}

// Appends after the tail (on an empty segment: the first element) and answers the new id.
VEKAPI int32_t VekFigCreateFigure(int32_t segment, const ElementRecord* record) {
    if (!record || !IsValidRecord(*record)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = FindSegment(segment);
        if (!seg) return -1;
        int32_t id = InsertElement(*seg, seg->elements.size(), *record, LineAttr{});
        MarkClosedIfMet(*seg);
        return id;
    });
}

// Inserts immediately before the given element and answers the new id.
VEKAPI int32_t VekFigInsertFigure(int32_t element, const ElementRecord* record) {
    if (!record || !IsValidRecord(*record)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = nullptr;
        size_t i = 0;
        if (!FindElement(element, &seg, &i)) return -1;
        int32_t id = InsertElement(*seg, i, *record, LineAttr{});
        MarkClosedIfMet(*seg);
        return id;
    });
}

// The element takes the record's geometry (and kind); its id, attributes and the closed flag stay.
VEKAPI int32_t VekFigAmendFigure(const FigureRef* element, const ElementRecord* record) {
    if (!element || !record || !IsValidRecord(*record)) return -1;
    VEK_FAULT_POINT(-1);
    Element* e = FindElement(element->id);
    if (!e) return -1;
    e->rec = *record;
    e->rec.reserved = 0;
    return 0;
}

VEKAPI uint8_t VekFigIsClosed(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg && seg->closed ? 1 : 0;
}

VEKAPI int32_t VekFigSetClosed(int32_t segment, int32_t closed) {
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    seg->closed = closed != 0;
    return 0;
}

// Head and tail swap; every element runs the other way (arcs and corners change direction). The
// closed flag stays.
VEKAPI int32_t VekFigReverse(int32_t segment) {
    VEK_FAULT_POINT(-1);
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    std::reverse(seg->elements.begin(), seg->elements.end());
    for (Element& e : seg->elements) ReverseRecord(&e.rec);
    return seg->id;
}

VEKAPI int32_t VekFigSetLineType(int32_t element, const LineAttr* attr) {
    if (!attr) return -1;
    VEK_FAULT_POINT(-1);
    Element* e = FindElement(element);
    if (!e) return -1;
    e->attr = *attr;
    e->attr.reserved = 0;
    return 0;
}

}  // extern "C"
