// Contour clearance: the closed outline at a distance around one figure, corners at least a minimum radius.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// Builds the contour of a contour row (11 to 14) around the closed figure at distance x with minimum radius R, as
// the union of the figure with one or two pieces per element; the contour's arcs are handed to the host to
// become corners, and it gets the row's layer, colour and line type. On true *result names the contour
// (the figure's tag, the contour's segment id); on false *result is not written.
//
// The picked figure is left in sense 1 (clockwise), its corners and chamfers turned into ordinary
// elements and normalised. A merge that fails shows "형상을 Join 할 수 없습니다.(k)" with the number of
// the piece and leaves the contour as far as it had grown.
//
// Derived rows reach here with a distance difference: within 1e-6 of zero the contour is a copy of the
// figure it starts from (a band of no width covers nothing); below that it is the figure offset inward
// by the difference with the host's offset (there is no band on the inside to unite), R not applied.
bool MakeContourClearance(const ContourRow& row, FigureRef figure, FigureRef* result, double x, double R);

// Every round corner or chamfer of the figure becomes an ordinary arc or line (VekFigChangeCorner); the
// walk goes on from the id the host gives back. Elements whose record cannot be read are skipped.
void ReleaseCorners(FigureRef figure);
// Every arc of the figure is offered to the host to become a round corner where it accepts one.
void ArcsToCorners(FigureRef figure);
// Gives every element of the segment the attributes; false at the first element the host refuses.
bool SetFigureLineAttr(int32_t segment, const LineAttr& attr);
