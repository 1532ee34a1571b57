// The closed pieces a contour is united from: each element's band of width x, and the circles of the
// minimum radius at outward corners and over small outward arcs.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"

// One piece as its elements in chain order. Pieces run clockwise (sense 1) like the figures they cover;
// arcs carry direction 1 unless a builder says otherwise. A band along an arc has the most sides.
constexpr int kContourPieceRoom = 4;
struct ContourPiece {
    ElementRecord elements[kContourPieceRoom];
    int count = 0;
};

// Rounding to 6 decimals, halves away from zero.
double round6(double v);

// A single circle.
ContourPiece CirclePiece(Point2 centre, double radius);

// The band of width x about the line S -> E: every point within x of it, a stadium whose end circles of
// radius x stand about S and E. A line of no length (its ends within 1e-6) is its point's circle.
ContourPiece StadiumPiece(Point2 S, Point2 E, double x);

// The band of width x about an arc (kind 3), in either direction: every point within x of it. Where the
// arc's radius r exceeds x, the band between the radii r - x and r + x closed by half circles of radius x
// about the arc's ends; an arc of more than half a turn whose ends come within 2x is banded as its two
// halves, since the end circles of one band would cross there. Where r <= x (or the inner side would
// be an arc too short to tell from a full turn), the sector out to r + x with the end circles, which meet
// behind the centre: the outer arc, then the end circles to their crossing farther from the arc's middle.
// An arc whose ends meet is a full turn: its band is the disc of radius r + x. An arc of no radius is its
// point's circle. Answers the number of pieces written (1 or 2).
int ArcBandPieces(const ElementRecord& arc, double x, ContourPiece (&pieces)[2]);

// With R > x, an outward (clockwise) arc whose band would come out smaller than the minimum radius, R
// >= round6(r) + x, is covered by a circle of radius R instead, whose outermost point lies x beyond the
// arc's middle (it holds the disc of radius r + x about the arc's centre, and so the band and the end
// circles). False where the band stands.
bool MinimumRadiusCircle(const ElementRecord& arc, double x, double R, ContourPiece* piece);

// The circle of radius R at the outward corner where `own` ends and `next` starts (lines or arcs of a
// figure in sense 1, outside to the left of travel), R > x: centred on the corner's outward bisector
// (between the two elements' outward normals there; along `own`'s direction where the outline turns
// back on itself) R - x inside the corner, so that it passes x out from the corner along the bisector
// and holds the whole circle of radius x about the corner. False where the outline does not turn
// outward there, and where it turns so little that the arc of radius x there would be shorter than 1e-6
// (a join tangent within the tolerance).
bool CornerCircle(const ElementRecord& own, const ElementRecord& next, double x, double R, ContourPiece* piece);

// The circles of the minimum radius that belong to an element of a figure in sense 1 (R > x): the one
// standing in for a small outward arc (MinimumRadiusCircle), and the one at the outward corner where it
// meets the next element (CornerCircle). A corner next to an arc covered by its circle needs none: that
// circle holds the circle of radius x about the arc's ends.
struct ElementCircles {
    bool hasOwn = false, hasCorner = false;
    ContourPiece own, corner;
};
ElementCircles CirclesOf(const ElementRecord& own, const ElementRecord& next, double x, double R);

// Makes the elements, in chain order, a new segment: the last element created first, each further element
// inserted before the one made just before it; marked closed and moved to `layer`. Answers the segment
// id, or -1 (and nothing left in the drawing) when the host refuses an element.
int32_t CreateClosedChain(const ElementRecord* elements, int count, int32_t layer);
// The piece made a closed segment on `layer` (deleted after its merge wherever it stands), as above.
int32_t CreatePiece(const ContourPiece& piece, int32_t layer);
