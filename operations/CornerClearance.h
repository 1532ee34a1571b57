// Corner and chamfer clearance: a copy or offset of a picked figure, its corners and chamfers resized or converted.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// One corner element of a picked figure, remembered across the host's offset so that its drawn size can
// be put back. Corners are recognised again by their centre, which an offset keeps; chamfers by the
// direction from the middle of their line to their sharp vertex, which an offset keeps too.
struct CornerMemo {
    int32_t kind;   // kKindCorner or kKindChamfer
    double size;    // a corner's radius, a chamfer's leg length
    Point2 centre;  // corner: the centre of its arc
    double angle;   // chamfer: DirectionAngle from its line's midpoint to its vertex
    int32_t after;  // how many of the figure's other elements come before it in the chain
};

// One planned change to a corner element of the new figure.
struct CornerEdit {
    FigureRef element;  // the picked figure's tag, the corner element's id
    int32_t kind;       // kKindCorner or kKindChamfer, before the change
    int32_t convert;    // 1: turn a corner into a chamfer or back; 0: resize only
    double size;        // the new radius or leg length
};

// Makes the clearance figure of a corner row (1 to 5) for a picked closed figure: a copy (offset
// exactly 0) or OffsetKeepCorners by the row's offset, its sign turned for a counter-clockwise figure so
// that a positive offset always enlarges it; then every corner gets the row's corner amount added to its
// radius and every symmetric chamfer the chamfer amount added to its leg, or is converted to the other
// kind with that new size when the row's conversion is on; then the figure goes to the row's layer
// (created when missing) with the row's colour and line type on every element. The memos and the edits
// are as many as the figure has corner elements: a figure of hundreds of rounded corners gets every one
// of them changed.
//
// True when the figure is complete. False, with no message, when the layer can be neither found nor
// created (nothing is made then), the sense cannot be had, the host refuses the copy or the offset, a
// record cannot be read, or the host refuses the layer move or an element's attributes. A failed row
// leaves nothing of its own: the figure it made is deleted. It is moved to the row's layer before
// anything else can fail, so that even a host that refuses the delete is left no half-made figure on the
// picked layer (unless the move itself was refused).
//
// A chamfer whose two legs differ has no single size: it is never resized or converted, and stays as
// the copy or the offset made it. The results of the host's corner edits are not looked at: a size that
// does not fit leaves that corner as the host leaves it.
bool MakeCornerClearance(const CornerRow& row, FigureRef figure);

// The host's offset of `figure` by `distance` (positive: to the left of travel, outward for a clockwise
// figure), with every corner and symmetric chamfer of the result put back to the size it has in
// `figure`. The new segment keeps `figure`'s tag in its references. Answers its id; -1 when a record
// cannot be read (an offset made already is deleted then) or the host refuses the offset.
//
// A corner of the result takes the size of the first remembered corner with its centre (within 1e-6 in
// x and y) whose radius grown or shrunk by exactly `distance` is the result's radius; a symmetric
// chamfer takes the leg of the first remembered chamfer whose direction to its vertex is within 1e-6 of
// its own around the circle (0 and just below 2pi are one direction), so two chamfers with one such
// direction (at parallel corners) both take the first one's leg. Chamfers whose legs differ or whose
// vertex cannot be found are neither remembered nor put back.
//
// A corner or chamfer that the offset leaves no room for (a concave corner of radius 0.1 grown by 0.2,
// a convex one shrunk by more than its radius) is gone from the host's offset, its neighbours meeting
// at the moved vertex. It is added there again at its drawn size, between the same two neighbours,
// wherever the offset kept every other element (the neighbours are then found by their order).
int32_t OffsetKeepCorners(FigureRef figure, double distance);
