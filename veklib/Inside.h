// Where a point lies against the closed figure a record list describes: inside, outside or on it.
#pragma once

#include "hostapi/Records.h"

namespace vek {

enum PointPlace : int {
    kPlaceInside = 0,
    kPlaceOutside = 1,
    kPlaceOnOutline = 2,
};

// The figure is the list read as ClosedLoops (Measure.h): its lines, arcs and circles, corner records
// (kinds 7, 8) and every other kind left out, so that a figure's list is its sharp outline; an open
// list is closed by straight lines across its gaps, and those lines are part of the outline.
//
// 2 when the point lies within `tolerance` of a line, of an arc (within the tolerance of its circle
// and within its sweep, or within the tolerance of an end) or of a circle. Otherwise 0 when the
// outline winds round the point an odd number of times, 1 when even: the winding is the sum of the
// angles the elements subtend at the point, exact for arcs, so no ray is cast and points level with
// vertices, tangents or arc ends need no special care. Either sense of the list gives the same answer;
// a list of nested loops reads as a figure with holes. A list with no line, arc or circle encloses
// nothing: 1. The tolerance must be positive.
int LocatePoint(const ElementRecord* list, int count, Point2 p, double tolerance);

}  // namespace vek
