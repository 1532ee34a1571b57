// Merged contour clearance: the contours of all picked figures fused into one closed outline.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// Fuses the closed contours inputs[1..count] (slot 0 unused) of a contour row (11 to 14) into one closed,
// simple outline that holds every one of them. The inputs are taken in the order of a minimum spanning
// tree of the gaps between them, from input 1; each next one is united with the outline where their
// outlines cross, passed over where the outline holds it, and otherwise tied by a bridge to the input
// nearest it of those merged already (the two alone): between their two outer common tangents, or where
// one lies inside the other's hull, the smallest bridge of clean lines. Contours that touch at one point
// are bridged. Where the contours lie apart the outline lies within their convex hull.
//
// On true *result names the merged outline (input 1's tag, on input 1's layer) and every input contour has
// been deleted. On false nothing is received and nothing the merge made is left: the input contours stay
// as they were, and a message says so. With count < 1, false without a message.
bool MakeMergedContour(const ContourRow& row, int32_t count, const FigureRef* inputs, FigureRef* result);

// True when the line L does not pass through the inside of the figure F: walking L's meeting points with
// F from the far end back, no meeting point but the nearest to L's start lies strictly inside L, and just
// past each one towards the next the line is not inside F; nor is it past the farthest point towards L's
// end, or past the nearest towards L's start, unless L ends there. A line that runs along an element of F
// for more than the tolerance is not clean either: its shared stretch gives no single meeting point, yet
// such a line runs along F's outline past F's corner instead of leaving it there.
bool BridgeClear(FigureRef F, const ElementRecord& L);
