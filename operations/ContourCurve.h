// The curves whose arrangement's outer face is a figure's contour: the outline moved out, and the circles of R.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi/Records.h"

// A figure in sense 1 (clockwise, outside to the left) grown by x is the union of the figure and every
// element's band of width x. Every point of that union's outer outline lies x from the figure along an
// outward normal: on an element moved out by x (a line along its left normal, an outward arc grown to
// r + x, a hollow arc shrunk to r - x) or on the arc of radius x about a join that turns outward. And
// every one of those curves lies within the union. So the outer outline of the union is the outer face of
// the arrangement of this one closed curve: the moved elements, joined at every outward turn by the arc
// of radius x about the join, and at every inward turn where the two moved elements cross there, at that
// crossing (what lies past it on either lies within the other's band), else by the chord across the
// circle of radius x about the join; a hollow arc of radius r <= x, whose moved points lie behind its
// centre and nearer other points of the arc, is passed through its centre (both stretches within x of its
// ends). Ending the two at their crossing rather than joining them by a chord keeps from the arrangement
// the slivers that a chord along two nearly straight neighbours would make within the tolerance. With R > x the circles
// of the minimum radius (CirclesOf) are curves of the arrangement too: their outer face is the outer outline of the
// union with those circles, which is the contour.
//
// `records` are the figure's list records, lines and arcs, in chain order. The curves are appended to
// `curves`. False for an element of another kind, or fewer than two.
bool ContourCurves(const ElementRecord* records, int32_t count, double x, double R, std::vector<ElementRecord>* curves);
