// The closed pieces a contour is united from: stadiums, bands, circles and corner fills.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"

// One piece as its elements in chain order. Pieces run clockwise (sense 1) like the figures they cover;
// arcs carry direction 1 unless a builder says otherwise. The corner fill has the most sides.
constexpr int kContourPieceRoom = 7;
struct ContourPiece {
    ElementRecord elements[kContourPieceRoom];
    int count = 0;
};

// Rounding to 3 or 6 decimals, halves away from zero.
double round3(double v);
double round6(double v);

// A single circle.
ContourPiece CirclePiece(Point2 centre, double radius);

// The stadium along the line S -> E of a figure in sense 1 (outside to the left), covering the band of
// width x on the outside. With x >= R its end circles have radius x about S and E. With x < R they have
// radius R and move R - x inward and toward each other, so the outer side stays at x and the ends are
// rounded with R; a line too short for that keeps its ends over S and E, moved R - x inward. A stadium
// whose two centres coincide (within 1e-6) is its circle: a side of no length has no direction.
ContourPiece StadiumPiece(Point2 S, Point2 E, double x, double R);

// The band of width x on both sides of the line S -> E, without rounded ends: the rectangle between the
// line's two offsets at x. Where R > x the stadium's ends curve in short of the line's ends; this band
// keeps the whole line covered to x, and having no ends of radius x it adds no corner below R.
ContourPiece BandPiece(Point2 S, Point2 E, double x);

// The centre of the circle of radius R added at an outward corner between the line `own` (ending at the
// corner) and the line `next` (starting there): on the corner's outward bisector, x - R from the corner,
// so that the circle's outermost point lies x out along the bisector.
Point2 CornerCircleCentre(const ElementRecord& own, const ElementRecord& next, double x, double R);

// What covers the outside of an outward-bulging (convex) arc of a figure in sense 1: when R >= round6(r)
// + x a circle of radius R whose outermost point lies x beyond the arc's middle; otherwise a band of
// width x with rounded ends. The band's inner side is an arc of radius r - x about the arc's centre, or,
// where that would close up past the centre (round3 of the inner radius not positive), an arc of radius r
// that bridges the two end circles. When the end circles coincide (an arc whose ends meet) there is no
// bridging point: the band is then the whole turn, the circle of radius r + x about the arc's centre.
ContourPiece ConvexArcPiece(const ElementRecord& arc, double x, double R);

// The band between radii r - x and r + x along a hollow (concave) arc with r - x > 0, ends of radius x
// about the arc's ends. The caller checks r - x > 0.
ContourPiece HollowArcPiece(const ElementRecord& arc, double x);

// The fill of a concave corner between the lines `prev` and `next` around a hollow arc no larger than x
// (r - x <= 0), for R > x, where the two stadiums end short of the corner. False when the offset lines do
// not meet in one point X, or X does not lie beyond the middle of prev's offset line and before the middle
// of next's: then nothing is added. The inner side is an arc about the hollow arc's centre from N3 to P4,
// whose radius is their distance from that centre (both lie R - x inside the lines' ends, which lie on
// the hollow arc); where the two distances differ (the lines do not meet the arc tangentially) no arc
// about that centre joins them and the inner side is the straight line N3 -> P4.
bool CornerFillPiece(const ElementRecord& prev, const ElementRecord& arc, const ElementRecord& next, double x, double R,
                     ContourPiece* piece);

// Makes the piece in a new segment: the last element in chain order created first, each further element
// inserted before the one made just before it; marked closed and moved to `layer`. Answers the segment
// id, or -1 (and nothing left in the drawing) when the host refuses an element.
int32_t CreatePiece(const ContourPiece& piece, int32_t layer);
