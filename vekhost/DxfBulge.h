// Polyline bulges and the arcs they stand for, both ways: what the reader makes of a bulge and what the
// writer gives an arc, with one rule for what the drawing's range admits.
#pragma once

#include <string>

#include "hostapi/Records.h"

namespace vekhost {

// The arc from p to q of a polyline bulge b (the tangent of a quarter of its sweep, positive counter-
// clockwise), worked out from the chord c and the sagitta s = b c / 2: the centre lies r - s from the
// chord's middle, r = (c^2 / 4 + s^2) / (2 s). A bulge below 1e-12 in size gives the line p-q; so does
// an arc whose centre or radius lies beyond the drawing's range when its sagitta is within
// kCurveTolerance (*flattened is then set). False, with *why, for an arc beyond the range that is not
// so flat, and for a bulge beyond kMaxBulge.
bool ElementFromBulge(Point2 p, Point2 q, double bulge, ElementRecord* element, bool* flattened, std::string* why);

// Signed distance of p from the line through a and b, positive on its left.
double SideDistance(Point2 a, Point2 b, Point2 p);

// The bulge of an arc or corner record between its own start and end (0 for a line), from the side of
// the chord its centre lies on; a full turn has no bulge and answers 0.
double BulgeOf(const ElementRecord& rec);

}  // namespace vekhost
