// The contour of a convex figure grown directly, without uniting pieces.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"

// A figure in sense 1 (clockwise, outside to the left) is convex when its elements are lines and
// clockwise arcs (bowing outward), every join turns right or runs on within the tolerance (x times the
// turn below 1e-6: the arc of radius x there would be shorter than that), and the joins' turns and the
// arcs' sweeps add up to one whole turn (a figure that winds round twice is not). Its outline grown by x
// is then exactly the outer outline of the figure and its elements' bands of width x: every line moved
// x out along its left normal, every arc grown to r + x about its centre, and an arc of radius x about
// each join that turns. `records` are the figure's list records in chain order.
bool IsConvexFigure(const ElementRecord* records, int32_t count, double x);

// The convex figure grown by x (x >= 1e-6) in a new closed segment on `layer`, one element per line and
// arc of the figure and one per join that turns, in sense 1, starting at the head's moved start. -1 when
// the host refuses an element (nothing is left then).
int32_t GrowConvexFigure(const ElementRecord* records, int32_t count, double x, int32_t layer);
