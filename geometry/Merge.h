// The union of two closed outlines, built from the host's primitives: cut at the crossings, keep what
// lies outside, walk round from the outside, weld.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"

// The crossing list: points in slots 1 to 99; slot 0 stays empty.
constexpr int32_t kCrossingSlots = 100;
constexpr int32_t kCrossingRoom = kCrossingSlots - 1;

// The distinct points where the outlines of A and of segment B meet (the host's bounded crossings,
// touching points and ends of shared stretches) that lie on B's listed outline within 1e-6, in the
// host's order, written to slots 1, 2, ... Two points are one when both coordinates differ by less than
// 1e-6. Answers their number: 0 when the figures do not meet, -1 when the host cannot answer. The list
// holds 99 points: at a 100th distinct point the search stops and answers kCrossingSlots (100), meaning
// more than the list holds; nothing is written past slot 99.
int32_t CountCrossings(FigureRef a, int32_t b, Point2 (&list)[kCrossingSlots]);

// Replaces the closed outlines A and B by the outline of their union, worked on clockwise. True: *a
// names the union (closed, on a segment that is neither A's nor B's id, unless the figures do not cross
// and A is the larger, when A itself is kept and B deleted). Figures that meet in fewer than two points
// (apart, nested, touching at one point) keep the larger by area, ties going to B: A is replaced by a
// plain copy of B, and B is left for the caller to delete. False: the union could not be made; after a
// message when the walk found no outside piece, did not close, or its pieces could not be welded, and
// then neither A nor B exists any more. Where nothing was cut yet (the host refused a copy or an
// answer, or the figures meet in more points than the crossing list holds, with the walk's message)
// A and B are left as they were. Every working copy and piece the merge makes is deleted on every
// path; only the union is left. `layer` is the layer of A's working copy.
bool MergeOutline(FigureRef* a, int32_t b, int32_t layer);
// MergeOutline without its messages, for a caller that tries another way before it tells the user.
bool MergeOutlineQuietly(FigureRef* a, int32_t b, int32_t layer);

// Welds the open chain B onto the open chain A. When the host refuses the plain join, the first of A's
// head with B's head, A's head with B's tail, A's tail with B's head, A's tail with B's tail that meet
// within 1e-5 in both coordinates picks the two touching elements (lines or arcs); both are moved to
// their intersection (lines infinite, arcs whole circles) nearest A's end, and the join is tried again.
// Answers the joined segment's id, -1 when no ends meet, a record cannot be read, an element is of
// another kind, the elements have no intersection (nothing is moved then), or the host still refuses.
int32_t JoinChains(FigureRef a, FigureRef b);

// A segment's first point (its head element's start; a circle's centre) and last point (its tail
// element's end; a circle's centre); (0, 0) for another kind or an element that cannot be read.
Point2 SegmentHeadPoint(int32_t segment, int32_t tag);
Point2 SegmentTailPoint(int32_t segment, int32_t tag);
