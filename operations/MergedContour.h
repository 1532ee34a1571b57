// Merged contour clearance: the contours of all picked figures fused into one closed outline.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// Fuses the closed contours inputs[1..count] (slot 0 unused) of a contour row (11 to 14) into one outline:
// crossing contours with the outline merge, contours that lie apart through a bridge spanned by their two
// common tangent lines. On true *result names the merged outline (input 1's tag, on input 1's layer) and
// every input contour has been deleted; on false nothing is received and a message may have been shown.
// With count < 1, false without a message.
bool MakeMergedContour(const ContourRow& row, int32_t count, const FigureRef* inputs, FigureRef* result);

// A bridge line (kind 1) from the element e1 of C to the element e2 of N that passes both figures
// cleanly: between two lines the first of start-start, start-end, end-start, end-end that does; between
// two arcs the common tangent nearest their middles, touching both arcs. Any other pair of kinds: false.
bool BridgeLine(FigureRef C, FigureRef N, const ElementRecord& e1, const ElementRecord& e2, ElementRecord* line);

// True when the line L does not pass through the inside of the figure F: walking L's meeting points with
// F from the far end back, no meeting point but the nearest to L's start lies strictly inside L, and just
// past each one towards the next the line is not inside F; nor is it past the farthest point towards L's
// end, or past the nearest towards L's start, unless L ends there. A line that runs along an element of F for more than
// the tolerance is not clean either: its shared stretch gives no single meeting point, yet such a line runs along F's
// outline past F's corner instead of leaving it there.
bool BridgeClear(FigureRef F, const ElementRecord& L);
