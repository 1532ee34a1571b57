// Cutting a segment's chain at a point and joining two chains end to end.
#pragma once

#include <cstdint>

#include "veklib/Store.h"

namespace vek {

// A new empty segment with the source's layer, projection, type and attributes, open; it belongs to the
// source's part when `keepPart`, else to none (as a copy does).
Segment& NewSegmentLike(const Segment& source, bool keepPart);

// Cuts a segment at a point of its resolved outline (within 1e-6); answers 0 with the two ids, -1 when
// the point is not on it (nothing changes then).
// - Where the point lies: at a vertex of the outline (within 1e-6 of an element's end in x and in y, the
//   rule by which two answered points are one and an arc's two ends make a full turn) no element is cut;
//   otherwise the element under the point is cut in two there, the first part keeping the element's id.
//   The point's own coordinates become the new ends exactly. So no cut leaves an element whose ends lie
//   within 1e-6 of each other in both coordinates: cut off, such a part of an arc would read as a full
//   turn.
// - An open chain cut at an inner point: the head part keeps the segment's id, the tail part moves to a
//   new segment (same layer, projection, type, attributes and part) whose id is ids[1]. At either end of
//   an open chain nothing is cut and both ids are the segment's.
// - A closed chain (closed flag set and its ends meeting) is opened at the point: the chain is rotated
//   to start and end there, both ids are the segment's.
// - A lone circle becomes one arc of a full turn that starts and ends at the point, in the circle's
//   sense (the byte at offset 32: 0 clockwise); a later cut splits that arc in two.
// - The closed flag is cleared by every cut.
// - A point on a corner or chamfer (its own geometry, ends included): a corner at a chain's end would
//   have no neighbour to sit against, so that corner element is first made an ordinary arc or line (its
//   neighbours trimmed to its ends, a new element id) and the cut is then made on it.
// - Circles inside a longer chain take no part in it (no builder makes such chains); points on them
//   count as off the segment.
int32_t DivideSegment(int32_t segment, Point2 point, int32_t ids[2]);

// Joins Y to the end of X when X's tail end meets Y's head start within 1e-6: one new segment (X's
// layer, projection, type, attributes and part) holding X's elements followed by Y's, with their ids;
// Y's head is moved onto X's tail exactly. X and Y are gone. The new segment is closed when its ends
// meet, as a create or insert would mark it. Answers the new id; -1 when the ends do not meet, when X
// and Y are one segment, when either is empty or marked closed (a closed figure has no free end) or ends
// in an element without end points; nothing changes then.
int32_t ConcatSegments(int32_t first, int32_t second);

}  // namespace vek
