// The host functions that edit figures: divide, concat, offset and the corner calls.
#include <cmath>

#include "veklib/ApiGuard.h"
#include "veklib/Corners.h"
#include "veklib/Divide.h"
#include "veklib/Offset.h"

using namespace vek;

extern "C" {

// Answers 0 and writes the two ids (see DivideSegment for the id rules); -1 with nothing written when
// the point is not on the segment.
VEKAPI int32_t VekFigDivide(const FigureRef* segment, const Point2* point, int32_t* ids) {
    if (!segment || !point || !ids || !std::isfinite(point->x) || !std::isfinite(point->y)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        int32_t out[2];
        if (DivideSegment(segment->id, *point, out) != 0) return -1;
        ids[0] = out[0];
        ids[1] = out[1];
        return 0;
    });
}

VEKAPI int32_t VekFigConcat(int32_t first, int32_t second) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return ConcatSegments(first, second); });
}

// The id of a new segment holding the offset figure (see OffsetSegment); -1 when none can be made.
VEKAPI int32_t VekFigOffset2(const FigureRef* segment, double distance) {
    if (!segment || !std::isfinite(distance)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return OffsetSegment(segment->id, distance); });
}

// kind 0 a rounded corner of radius `size`, kind 1 a symmetric chamfer of leg `size`; the new corner's id.
VEKAPI int32_t VekFigAddCorner(int32_t previous, int32_t next, int32_t kind, double size) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return AddCorner(previous, next, kind, size); });
}

VEKAPI int32_t VekFigAmendCorner(int32_t corner, double size) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return AmendCorner(corner, size); });
}

// The element's new id, or -1 when nothing changed (the old id stays valid then).
VEKAPI int32_t VekFigChangeCorner(int32_t element) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return ChangeCorner(element); });
}

VEKAPI int32_t VekFigRemoveCorner(int32_t corner) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return RemoveCorner(corner); });
}

}  // extern "C"
