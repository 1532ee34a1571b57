// The host functions that edit figures: divide, concat, offset and the corner calls.
#include <cmath>

#include "veklib/ApiGuard.h"
#include "veklib/Corners.h"
#include "veklib/Divide.h"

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

VEKAPI int32_t VekFigRemoveCorner(int32_t corner) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return RemoveCorner(corner); });
}

}  // extern "C"
