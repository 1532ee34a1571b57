// The host functions of arithmetic on points and single records: lengths, angles, on-line and on-arc tests.
#include "veklib/ApiGuard.h"
#include "veklib/Geom.h"

using namespace vek;

extern "C" {

VEKAPI double VekAriLen2Pnts(const Point2* p, const Point2* q) {
    if (!p || !q) return -1.0;
    return Dist(*p, *q);
}

// In [0, 2pi); 0 for coincident points.
VEKAPI double VekAriAngRad2Pnts(const Point2* p, const Point2* q) {
    if (!p || !q) return 0.0;
    return AngleOf(*p, *q);
}

// 2: on the line strictly between its ends (farther than 1e-6 from both); 1: at an end; 0: off the
// bounded line; -1: bad input.
VEKAPI int32_t VekAriOnchkLine(const ElementRecord* line, const Point2* point) {
    if (!line || !point || (line->kind != kKindLine && line->kind != kKindChamfer)) return -1;
    Point2 a = LineStart(*line), b = LineEnd(*line);
    if (Dist(*point, a) < kTolerance || Dist(*point, b) < kTolerance) return 1;
    return PointOnLine(*line, *point, kTolerance) ? 2 : 0;
}

// 2: on the arc, ends included (a full turn when start and end coincide; a circle record is a full
// turn); 1: on its circle but off the arc; 0: off the circle; -1: bad input.
VEKAPI int32_t VekAriOnchkArc(const ElementRecord* arc, const Point2* point) {
    if (!arc || !point) return -1;
    if (arc->kind != kKindArc && arc->kind != kKindCorner && arc->kind != kKindCircle) return -1;
    return ArcPlace(*arc, *point, kTolerance);
}

}  // extern "C"
