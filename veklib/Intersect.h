// Where two elements meet: lines, arcs and circles, taken infinite and whole or bounded as drawn.
#pragma once

#include <vector>

#include "hostapi/Records.h"
#include "veklib/Geom.h"

namespace vek {

// The points where the elements a and b meet, written to `out` (at most kMaxElementCrossings) and
// ordered along a from its start (a circle from its angle 0, counter-clockwise). Answers their number,
// or -1 when a record is of a kind not read here or holds numbers that are not finite, or a radius that
// is not positive.
//
// Kinds: lines 1 and 8 (start, end), arcs 3 and 7 (centre, radius, start and end in the arc's
// direction; start and end within 1e-6 of each other make a full turn), circles 2 (a full turn).
// The arc's circle is its centre and the radius field; its ends are its start and end points.
//
// bounded false: lines are infinite, arcs their whole circles.
// bounded true: both elements as drawn, ends included. Answered are the crossings, the touching points
// (tangencies and every end lying on the other element within 1e-6), and for collinear lines or arcs
// of one circle the two ends of every shared stretch. Points within 1e-6 of each other are answered
// once; where a computed crossing and an element's end are one point, the end's own coordinates are
// answered, so a cut there falls exactly on the vertex.
//
// Near-degenerate input, by rule:
// - A line shorter than 1e-6 is a point (its start): it meets the other element where it lies on it
//   within 1e-6 (the other taken infinite or whole when bounded is false).
// - Parallel lines (the sine of their angle below 1e-10) do not cross. Unbounded, parallel and
//   collinear lines both answer 0 (no single point). Bounded, two lines are collinear when both ends
//   of the shorter lie within 1e-6 of the longer's line: they answer the ends of their shared stretch,
//   one point when the stretch shrinks to a point (end to end), none when they are apart. Nearly
//   parallel lines that are not collinear answer their crossing, plus any end lying within 1e-6 of
//   the other line.
// - A line whose distance from a circle's centre is within 1e-6 of the radius touches it at the foot
//   of the perpendicular from the centre: one point, never two points closer than the tolerance.
// - Circles whose gap (or overlap) d - (r1 + r2), or d - |r1 - r2| for one inside the other, is within
//   1e-6 of zero touch at one point on the line of centres, halfway between the two circles.
// - Concentric circles (centres within 1e-6) with radii 1e-6 or more apart never meet. With equal
//   radii they are one circle: unbounded they answer 0 (no single point); bounded they answer the ends
//   of every shared stretch, i.e. each arc end lying on the other arc (two whole circles: none).
// - An arc whose radius is below 1e-6 is a point at its centre, like a zero-length line.
int IntersectElements(const ElementRecord& a, const ElementRecord& b, bool bounded, Point2 out[kMaxElementCrossings]);

// Every point where two outlines meet: each element of a against each element of b, bounded, by the
// rules above. A point within 1e-6 (in x and in y) of one already found is answered once. Ordered
// along a: by element, then along the element from its start. Records that IntersectElements does not
// read are passed over.
std::vector<Point2> IntersectOutlines(const std::vector<ElementRecord>& a, const std::vector<ElementRecord>& b);
// The same points written to *out (its earlier content replaced), for callers that keep one buffer.
void IntersectOutlines(const ElementRecord* a, size_t na, const ElementRecord* b, size_t nb, std::vector<Point2>* out);

}  // namespace vek
