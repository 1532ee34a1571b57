// Offsetting a figure sideways by a distance, with sharp joins between the moved elements.
#pragma once

#include <cstdint>

#include "veklib/Store.h"

namespace vek {

// One line, arc or corner record moved sideways by `delta` to the left of its travel: a line along its
// left normal; an arc about the same centre, a clockwise one (direction 1) to radius r + delta and a
// counter-clockwise one to r - delta, computed exactly so, its ends moved radially. False when the new
// radius is below 1e-6 (the arc vanishes) or the record is of another kind or a line without length.
bool ShiftElement(const ElementRecord& rec, double delta, ElementRecord* out);

// The offset of a segment's figure by `distance` (positive: to the left of travel), made on its
// resolved outline, as a new segment with the source's layer, projection, type, attributes and closed
// flag, in no part, each element keeping its source's line attributes. Answers its id, -1 when no
// valid figure results (nothing is made then).
//
// - Every element is shifted (ShiftElement); a lone circle grows by the distance when it runs
//   clockwise (the byte at offset 32 is 0) and shrinks by it otherwise.
// - Consecutive elements whose moved ends still meet within 1e-6 (tangent joins, collinear lines) are
//   joined at the middle of those ends; the others where their moved carriers (lines infinite, arcs
//   whole circles) cross, at the crossing nearest that middle: sharp joins. Neighbours left on one
//   carrier with a gap between them (collinear lines in one direction, arcs of one circle in one
//   sense, once an element between them vanished) are joined halfway across the gap. Two moved
//   neighbours that can be joined in none of these ways: -1.
// - Corners (kind 7) are shifted like arcs; chamfers (kind 8) like lines, cut by their moved
//   neighbours. In the result each corner element again sits between its neighbours, which are
//   extended to their own sharp vertex (where their carriers cross nearest the corner). A corner whose
//   neighbours are not both ordinary elements any more, or whose neighbours' carriers do not cross,
//   becomes an ordinary arc or line.
// - An element vanishes when its trimmed length (along a line, or along an arc in its direction) falls
//   below 1e-6, including negative lengths (its ends passed each other: reversed), or its radius falls
//   below 1e-6. Vanished elements are dropped one at a time, the shortest first, and their neighbours
//   re-joined. Elements shorter than 1e-6 in the source are passed over from the start, as are records
//   of kinds that draw nothing (points and kind 5).
// - An open chain (flag clear, or ends that do not meet) has its two free ends moved with their
//   elements and is never joined across its gap.
// - No valid figure: a closed figure left with fewer than two elements, or whose outline no longer
//   encloses an area (1e-12 or more) in the source's sense, an open one with no element, a vanished
//   lone element, a circle inside a longer chain, a distance that is not finite.
// Self-crossings of the result (an inward offset of a figure that it splits into parts) are not
// removed.
int32_t OffsetSegment(int32_t segment, double distance);

}  // namespace vek
