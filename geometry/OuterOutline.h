// The outer outline of a set of lines, arcs and circles: the boundary of their arrangement's unbounded face.
#pragma once

#include <vector>

#include "hostapi/Records.h"

// The curves are lines (kind 1), arcs (kind 3, either direction) and circles (kind 2); curves shorter
// than the tolerance are points and are passed over. Where the curves and the regions they enclose form
// one connected set (a contour's offset curve around its figure, with circles that reach it), the
// boundary of the unbounded face of their arrangement is that set's outer outline, and it is written to
// `outline` clockwise (the unbounded face to the left of travel) as lines and arcs, each a stretch of one
// curve from one meeting point to another; stretches of one curve that follow each other are one element.
//
// Meeting points are the host's answers for the curves taken as drawn (VekAriItsLinLin, VekAriItsLinArc,
// VekAriItsArcArc, ends included: crossings, touching points, ends of shared stretches); points within
// 1e-6 of each other in x and y are one. The walk starts from the leftmost point of all curves and at
// every meeting point takes the stretch that turns farthest to the left; where stretches leave along one
// tangent, the one that curves farther to the left.
//
// False, with `outline` left empty, when a curve is of another kind, the host refuses an intersection,
// or the walk does not close within as many steps as there are stretches (the curves bound no single
// outline). Nothing is made in the drawing.
bool TraceOuterOutline(const std::vector<ElementRecord>& curves, std::vector<ElementRecord>* outline);
