// The host functions of segments: making, copying and moving them, deleting them, and what they hold.
#include <cmath>

#include "veklib/ApiGuard.h"

using namespace vek;

namespace {

Point2 Transform(Point2 p, Point2 from, Point2 to, double c, double s, double scale) {
    double x = (p.x - from.x) * scale;
    double y = (p.y - from.y) * scale;
    return Point2{to.x + c * x - s * y, to.y + s * x + c * y};
}

// Moves by from -> to, rotates by `angle` (radians, counter-clockwise) and scales by `scale` about `to`.
void TransformRecord(ElementRecord* r, Point2 from, Point2 to, double angle, double scale) {
    double c = std::cos(angle), s = std::sin(angle);
    switch (r->kind) {
        case kKindLine:
        case kKindChamfer:
            SetLineStart(r, Transform(LineStart(*r), from, to, c, s, scale));
            SetLineEnd(r, Transform(LineEnd(*r), from, to, c, s, scale));
            break;
        case kKindCircle:
            SetCircleCentre(r, Transform(CircleCentre(*r), from, to, c, s, scale));
            SetCircleRadius(r, CircleRadius(*r) * scale);
            break;
        case kKindArc:
        case kKindCorner:
            SetArcCentre(r, Transform(ArcCentre(*r), from, to, c, s, scale));
            SetArcStart(r, Transform(ArcStart(*r), from, to, c, s, scale));
            SetArcEnd(r, Transform(ArcEnd(*r), from, to, c, s, scale));
            SetArcRadius(r, ArcRadius(*r) * scale);
            break;
        case kKindPoint: SetPointPosition(r, Transform(PointPosition(*r), from, to, c, s, scale)); break;
        default: break;
    }
}

}  // namespace

extern "C" {

// A new empty segment on layer 0 (created when missing), projection 0, type 0, no attributes.
VEKAPI int32_t VekSgmCreateSegment(int32_t arg1, int32_t arg2) {
    (void)arg1;
    (void)arg2;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return CreateSegment(0).id; });
}

// Moves from `from` to `to`, rotates by `angle` (radians, counter-clockwise) and scales by `scale`
// about `to`. With `flag` 0 the result is a new segment (a copy: same layer, attributes, type, closed
// flag and projection, in no part); otherwise the segment itself is transformed and keeps its id.
// No move, angle 0 and scale 1 with flag 0 is the plain copy. A scale that is not positive is refused.
VEKAPI int32_t VekSgmEditSegment(int32_t segment, const Point2* from, const Point2* to, double angle, double scale,
                                 uint8_t flag) {
    VEK_FAULT_POINT(-1);
    if (!from || !to || !std::isfinite(angle) || !std::isfinite(scale) || !(scale > 0.0)) return -1;
    if (!std::isfinite(from->x) || !std::isfinite(from->y) || !std::isfinite(to->x) || !std::isfinite(to->y))
        return -1;
    return Guarded<int32_t>(-1, [&] {
        Segment* source = FindSegment(segment);
        if (!source) return -1;
        Segment* target = flag ? source : &CopySegment(*source);
        bool identity = from->x == to->x && from->y == to->y && angle == 0.0 && scale == 1.0;
        if (!identity)
            for (Element& e : target->elements) TransformRecord(&e.rec, *from, *to, angle, scale);
        return target->id;
    });
}

VEKAPI int32_t VekSgmDeleteSegment(int32_t segment) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        if (!FindSegment(segment)) return -1;
        EraseSegment(segment);
        return 0;
    });
}

// Moving to a layer that does not exist creates it.
VEKAPI int32_t VekSgmChangeLayer(int32_t segment, int32_t layer) {
    VEK_FAULT_POINT(-1);
    if (!IsValidLayerNumber(layer)) return -1;
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = FindSegment(segment);
        if (!seg) return -1;
        EnsureLayer(layer);
        seg->layer = layer;
        return 0;
    });
}

VEKAPI int32_t VekSgmGetLayer(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->layer : -1;
}

VEKAPI int32_t VekSgmGetProjection(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->projection : -1;
}

// The segment changes projection in place and keeps its id (0 to 99).
VEKAPI int32_t VekSgmChangeProjection(int32_t segment, int32_t projection) {
    VEK_FAULT_POINT(-1);
    if (projection < 0 || projection > 99) return -1;
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    seg->projection = projection;
    return seg->id;
}

VEKAPI int32_t VekSgmGetType(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->type : -1;
}

// Attribute n is bit n of the segment's attribute word (0 to 31).
VEKAPI uint8_t VekSgmHasAttribute(int32_t segment, int32_t attribute) {
    Segment* seg = FindSegment(segment);
    if (!seg || attribute < 0 || attribute > 31) return 0;
    return (seg->attributes >> attribute) & 1u ? 1 : 0;
}

VEKAPI int32_t VekSgmGetElementCount(int32_t segment) {
    VEK_FAULT_POINT(-1);
    Segment* seg = FindSegment(segment);
    return seg ? static_cast<int32_t>(seg->elements.size()) : -1;
}

VEKAPI int32_t VekSgmGetHeadElementId(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg && !seg->elements.empty() ? seg->elements.front().id : -1;
}

VEKAPI int32_t VekSgmGetTailElementId(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg && !seg->elements.empty() ? seg->elements.back().id : -1;
}

}  // extern "C"
