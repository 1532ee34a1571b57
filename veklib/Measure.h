// Measures of outlines: closing a record list into loops, signed area, centroid, sense, common tangents.
#pragma once

#include <vector>

#include "hostapi/Records.h"

namespace vek {

// The lines, arcs and circles of a record list as closed loops. Kinds 1, 2 and 3 are kept in order;
// every other kind is left out, corner records (7, 8) included, so that a figure's list with its
// corners left out is its sharp outline (the corners' neighbours reach the vertex). Wherever an
// element's end is not exactly the next one's start (wrapping from the last element to the first),
// a line record is inserted across the gap: an open list reads as closed by a straight line from its
// tail to its head. Circles are loops of their own and take no part in the gaps; a full-turn arc
// (start and end within 1e-6) standing alone closes on itself.
std::vector<ElementRecord> ClosedLoops(const ElementRecord* list, size_t count);
// The same loops written to *out (its earlier content replaced), for callers that keep one buffer.
void ClosedLoops(const ElementRecord* list, size_t count, std::vector<ElementRecord>* out);
// True when ClosedLoops would answer the list itself: lines and arcs only, each ending exactly where
// the next starts (the last where the first starts). Such a list can be read as its loops in place.
bool LoopsAreTheList(const ElementRecord* list, size_t count);
// The test of LoopsAreTheList for record i (< count): a line or arc ending exactly where the next
// record (after the last, the first) starts.
bool ChainsOn(const ElementRecord* list, size_t count, size_t i);

// Signed area and first moments of the region the loops enclose: positive counter-clockwise. Lines
// count their trapezoid, arcs their chord plus the circular segment between chord and arc (added for
// a counter-clockwise arc, taken away for a clockwise one), circles pi r^2 with the sign of their
// sense: the byte at offset 32 of a circle record is 0 for clockwise, anything else counter-clockwise.
struct AreaMoments {
    double area = 0.0;     // signed
    double momentX = 0.0;  // integral of x over the region, signed like the area
    double momentY = 0.0;
};
AreaMoments LoopMoments(const std::vector<ElementRecord>& loops);

// Outlines that enclose less than this (the tolerance squared) have no area and no sense.
constexpr double kDegenerateArea = 1e-12;

// The centroid of the loops' region. A region of less than kDegenerateArea has none: the centre of
// the elements' lengths (the outline as a wire) is answered instead, and with no length either, the
// first element's first point. False only for a list without a line, arc or circle.
bool LoopCentroid(const std::vector<ElementRecord>& loops, Point2* centre);

// Sense of rotation: 1 clockwise, 2 counter-clockwise, -1 when the region is degenerate.
int LoopSense(const std::vector<ElementRecord>& loops);

// The common tangents of two circles (centre and radius each), as lines from the touching point on
// the first circle to the touching point on the second: the outer pair first (touching both circles
// on the same side), then the inner pair (crossing between the circles). Answers their number:
// 4 for circles apart, 3 when they touch from outside (the inner pair is one line at the touching
// point, written with both ends there), 2 when they cross, 1 when one touches the other from inside
// (a line of no length at the touching point), 0 when one lies inside the other or they are
// concentric (one circle included: it has no single set of tangents). "Touch" is a gap within 1e-6.
int CommonTangents(Point2 c1, double r1, Point2 c2, double r2, ElementRecord lines[4]);

}  // namespace vek
