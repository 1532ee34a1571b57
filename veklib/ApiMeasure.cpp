// The host functions that measure geometry: intersections, inside tests, area, centre, sense, tangents.
#include <cmath>
#include <vector>

#include "veklib/ApiGuard.h"
#include "veklib/Geom.h"
#include "veklib/Inside.h"
#include "veklib/Intersect.h"
#include "veklib/Measure.h"

using namespace vek;

namespace {

bool IsLineKind(int32_t kind) { return kind == kKindLine || kind == kKindChamfer; }
bool IsArcKind(int32_t kind) { return kind == kKindArc || kind == kKindCorner || kind == kKindCircle; }

// Modes 0 (infinite lines, whole circles) and 1 to 3 (bounded, ends included).
bool IsValidMode(int32_t mode) { return mode >= 0 && mode <= 3; }

void WriteCrossPoints(const Point2* pts, int n, CrossPoint* out) {
    for (int i = 0; i < n; ++i) {
        out[i] = CrossPoint{};
        out[i].x = pts[i].x;
        out[i].y = pts[i].y;
    }
}

int32_t ElementCrossings(int32_t mode, const ElementRecord* first, const ElementRecord* second, CrossPoint* points) {
    if (!first || !second || !points || !IsValidMode(mode)) return -1;
    return Guarded<int32_t>(-1, [&] {
        Point2 pts[kMaxElementCrossings];
        int n = IntersectElements(*first, *second, mode != 0, pts);
        if (n > 0) WriteCrossPoints(pts, n, points);
        return n;
    });
}

// The records of a segment's resolved outline (corners as arcs, chamfers as lines, neighbours trimmed).
bool OutlineRecords(const FigureRef* ref, std::vector<ElementRecord>* out) {
    if (!ref) return false;
    const Segment* seg = FindSegment(ref->id);
    if (!seg) return false;
    out->clear();
    out->reserve(seg->elements.size());
    ElementRecord scratch;
    for (size_t i = 0; i < seg->elements.size(); ++i)
        if (const ElementRecord* rec = ResolvedView(*seg, i, &scratch)) out->push_back(*rec);
    return true;
}

// The closed loops of a segment's resolved outline; false for an unknown segment.
bool SegmentLoops(int32_t segment, std::vector<ElementRecord>* loops) {
    FigureRef ref{0, segment};
    std::vector<ElementRecord> outline;
    if (!OutlineRecords(&ref, &outline)) return false;
    *loops = ClosedLoops(outline.data(), outline.size());
    return true;
}

bool ReadCircle(const ElementRecord& r, Point2* c, double* radius) {
    if (!IsArcKind(r.kind)) return false;
    *c = r.kind == kKindCircle ? CircleCentre(r) : ArcCentre(r);
    *radius = r.kind == kKindCircle ? CircleRadius(r) : ArcRadius(r);
    return std::isfinite(c->x) && std::isfinite(c->y) && std::isfinite(*radius) && *radius > 0.0;
}

// The array VekAriItsSgmSgm hands out: the host's, valid until the next call.
std::vector<CrossPoint>& SegmentCrossings() {
    static std::vector<CrossPoint> points;
    return points;
}

int32_t LocateGuarded(const ElementRecord* list, int32_t count, const Point2* point, double tolerance) {
    if (!list || !point || count <= 0) return -1;
    if (!std::isfinite(point->x) || !std::isfinite(point->y)) return -1;
    if (!std::isfinite(tolerance) || !(tolerance > 0.0)) return -1;
    return Guarded<int32_t>(-1, [&] { return LocatePoint(list, count, *point, tolerance); });
}

}  // namespace

extern "C" {

// ---- Intersections -----------------------------------------------------------------------------
// Mode 0 takes lines as infinite and arcs as whole circles; modes 1, 2 and 3 take both elements as
// drawn, ends included. The rules for touching and degenerate contacts are IntersectElements'. Answers
// the number of CrossPoints written (at most kMaxElementCrossings), -1 for a missing pointer, a mode
// outside 0 to 3, a record of the wrong kind or one with numbers that are not finite.

// Two lines (kinds 1 or 8).
VEKAPI int32_t VekAriItsLinLin(int32_t mode, const ElementRecord* first, const ElementRecord* second,
                               CrossPoint* points) {
    VEK_FAULT_POINT(-1);
    if (!first || !second || !IsLineKind(first->kind) || !IsLineKind(second->kind)) return -1;
    return ElementCrossings(mode, first, second, points);
}

// A line (kind 1 or 8) and an arc (kind 3 or 7; a circle record, kind 2, is a full turn).
VEKAPI int32_t VekAriItsLinArc(int32_t mode, const ElementRecord* line, const ElementRecord* arc, CrossPoint* points) {
    VEK_FAULT_POINT(-1);
    if (!line || !arc || !IsLineKind(line->kind) || !IsArcKind(arc->kind)) return -1;
    return ElementCrossings(mode, line, arc, points);
}

// Two arcs (kinds 3 or 7; circle records are full turns).
VEKAPI int32_t VekAriItsArcArc(int32_t mode, const ElementRecord* first, const ElementRecord* second,
                               CrossPoint* points) {
    VEK_FAULT_POINT(-1);
    if (!first || !second || !IsArcKind(first->kind) || !IsArcKind(second->kind)) return -1;
    return ElementCrossings(mode, first, second, points);
}

// Every meeting point of the two segments' resolved outlines: crossings, touching points and the ends
// of shared stretches, each once (IntersectOutlines), in the order of the first segment's outline.
// Segments are bounded figures: modes 0 to 3 all take their elements as drawn. `*points` is set to the
// host's array, valid until the next call; on failure (-1: a missing pointer, a mode outside 0 to 3,
// an unknown segment) it is set to nullptr.
VEKAPI int32_t VekAriItsSgmSgm(int32_t mode, const FigureRef* first, const FigureRef* second, CrossPoint** points) {
    if (!points) return -1;
    *points = nullptr;
    VEK_FAULT_POINT(-1);
    if (!IsValidMode(mode)) return -1;
    return Guarded<int32_t>(-1, [&] {
        // The host runs on one thread, like its drawing: the outlines' buffers serve every call.
        static std::vector<ElementRecord> a, b;
        static std::vector<Point2> found;
        if (!OutlineRecords(first, &a) || !OutlineRecords(second, &b)) return -1;
        IntersectOutlines(a.data(), a.size(), b.data(), b.size(), &found);
        std::vector<CrossPoint>& held = SegmentCrossings();
        held.assign(found.size(), CrossPoint{});
        if (!found.empty()) WriteCrossPoints(found.data(), static_cast<int>(found.size()), held.data());
        held.reserve(1);  // a valid address even for no points
        *points = held.data();
        return static_cast<int32_t>(found.size());
    });
}

// ---- Inside tests ------------------------------------------------------------------------------
// 0 inside, 1 outside, 2 on the outline (LocatePoint); -1 for a missing pointer, a count below 1 (a list
// of any length is read whole), a point that is not finite, or (VekAriIochkPnt3) a tolerance that is not
// positive.
// VekAriIochkPnt and VekAriIochkPnt2 are the same test with the tolerance 1e-6.

VEKAPI int32_t VekAriIochkPnt(const ElementRecord* list, int32_t count, const Point2* point) {
    VEK_FAULT_POINT(-1);
    return LocateGuarded(list, count, point, kTolerance);
}

VEKAPI int32_t VekAriIochkPnt2(const ElementRecord* list, int32_t count, const Point2* point) {
    VEK_FAULT_POINT(-1);
    return LocateGuarded(list, count, point, kTolerance);
}

VEKAPI int32_t VekAriIochkPnt3(const ElementRecord* list, int32_t count, const Point2* point, double tolerance) {
    VEK_FAULT_POINT(-1);
    return LocateGuarded(list, count, point, tolerance);
}

// ---- Area, centre and sense of a segment -------------------------------------------------------
// All three work on the resolved outline (corners as arcs, chamfers as lines, neighbours trimmed),
// read as closed loops (ClosedLoops): an open chain counts as closed by a straight line from its tail
// to its head.

// The area enclosed, always positive: lines, arcs with their circular segments, circles pi r^2.
// -1.0 for a missing pointer or an unknown segment; 0.0 for an outline that encloses nothing.
VEKAPI double VekAriClcArea(const FigureRef* segment) {
    VEK_FAULT_POINT(-1.0);
    if (!segment) return -1.0;
    return Guarded<double>(-1.0, [&] {
        std::vector<ElementRecord> loops;
        if (!SegmentLoops(segment->id, &loops)) return -1.0;
        return std::fabs(LoopMoments(loops).area);
    });
}

// The centroid of the enclosed region. An outline that encloses less than 1e-12 gives the centre of
// its elements' lengths instead (LoopCentroid). 0 on success; -1 for a missing pointer, an unknown
// segment or one without a line, arc or circle, and then the point is left as it was.
VEKAPI int32_t VekAriClcCenter(const FigureRef* segment, Point2* centre) {
    VEK_FAULT_POINT(-1);
    if (!segment || !centre) return -1;
    return Guarded<int32_t>(-1, [&] {
        std::vector<ElementRecord> loops;
        Point2 c;
        if (!SegmentLoops(segment->id, &loops) || !LoopCentroid(loops, &c)) return -1;
        *centre = c;
        return 0;
    });
}

// 1 clockwise, 2 counter-clockwise, by the sign of the enclosed area; a lone circle by its sense byte
// (offset 32: 0 clockwise, anything else counter-clockwise), which VekFigReverse flips. -1 for an
// unknown segment, one that is not closed (its flag), or one that encloses less than 1e-12.
VEKAPI int32_t VekFigGetDirection(int32_t segment) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        const Segment* seg = FindSegment(segment);
        if (!seg || !seg->closed) return -1;
        std::vector<ElementRecord> loops;
        if (!SegmentLoops(segment, &loops)) return -1;
        return static_cast<int32_t>(LoopSense(loops));
    });
}

// ---- Tangents ----------------------------------------------------------------------------------

// The common tangents of the circles of two arc records (kinds 3 or 7, or circles, kind 2): only the
// circles count, not the arcs' sweeps. Writes into `line` (a line record, kind 1, start at offset 8 on
// the first circle, end at offset 24 on the second, every other byte zero) the tangent whose touching
// points lie nearest the two given points: the least sum of the two distances, the first of equals in
// CommonTangents' order. Answers the number of tangents (CommonTangents: 0 to 4, with touching circles
// answered as there); with 0 the record is left as it was. -1 for a missing pointer, a record of
// another kind, or numbers that are not finite.
VEKAPI int32_t VekAriTanLin2Arcs(const ElementRecord* first, const ElementRecord* second, const Point2* near1,
                                 const Point2* near2, ElementRecord* line) {
    VEK_FAULT_POINT(-1);
    if (!first || !second || !near1 || !near2 || !line) return -1;
    return Guarded<int32_t>(-1, [&] {
        Point2 c1, c2;
        double r1, r2;
        if (!ReadCircle(*first, &c1, &r1) || !ReadCircle(*second, &c2, &r2)) return -1;
        ElementRecord tangents[4];
        int n = CommonTangents(c1, r1, c2, r2, tangents);
        int best = -1;
        double bestSum = 0.0;
        for (int i = 0; i < n; ++i) {
            double sum = Dist(LineStart(tangents[i]), *near1) + Dist(LineEnd(tangents[i]), *near2);
            if (best < 0 || sum < bestSum) {
                best = i;
                bestSum = sum;
            }
        }
        if (best >= 0) *line = tangents[best];
        return n;
    });
}

}  // extern "C"
