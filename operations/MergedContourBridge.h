// The geometry of a merged contour's bridges: contours as plain lines and arcs, the gaps between them,
// their outer common tangents and the clean lines that may span a bridge.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi/Records.h"

namespace bridge {

// One element of a contour's resolved outline. Arcs (circles included, as a whole turn from angle 0
// counter-clockwise) sweep `sweep` radians from `startAngle`: negative clockwise.
struct Piece {
    bool isArc = false;
    Point2 from{}, to{};
    Point2 centre{};
    double radius = 0.0, startAngle = 0.0, sweep = 0.0;
};

// A contour as the bridge geometry sees it: its pieces, a polygon through points on them (for gaps and
// nesting only: arcs are taken as chords of at most kPolygonStep radians), and its bounds.
struct Shape {
    std::vector<Piece> pieces;
    std::vector<Point2> polygon;
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
};

// The polygon's chords turn at most this much along an arc.
constexpr double kPolygonStep = 0.25;

// The shape of an outline of line, arc and circle records (corners already released into arcs); false
// when it holds another kind, or nothing.
bool ShapeFromRecords(const ElementRecord* records, int32_t count, Shape* out);

// The distance between the two shapes' bounds (0 where they overlap or touch).
double BoundsGap(const Shape& a, const Shape& b);

// The distance between the regions the two shapes bound, their arcs taken as the polygon's chords: 0 when
// the polygons cross or one lies inside the other. Only a gap below `atLeast` is measured exactly: a
// larger one is answered as some distance no smaller than atLeast.
double Gap(const Shape& a, const Shape& b, double atLeast);

// Where points lie against one closed outline, for many points at once: the outline's pieces cut where they
// turn up or down (so that each rises or falls all along), listed by the horizontal slabs their heights
// span, so that a point is judged from the pieces at its height rather than from all of them.
struct Locator {
    std::vector<Piece> parts;  // the pieces, arcs cut at their highest and lowest points; chained end to start
    double yMin = 0.0, slabHeight = 1.0;
    std::vector<std::vector<uint32_t>> slabs;  // per slab, the parts whose heights (within kEpsilon) reach it
};

// The locator of the shape's outline, taken as closed: each piece runs from its own start to the next
// one's, so that the host's ends, which may lie up to 1e-6 apart, leave no gap for a ray to slip through.
void BuildLocator(const Shape& outline, Locator* out);

// Where p lies against the outline: 2 within kEpsilon of it, else 0 inside and 1 outside (by the
// crossings of the ray from p towards +x, each part counted where it passes p's height, its lower end
// in and its upper end out, so that a vertex or an arc's top at that height counts once or not at all).
int32_t Locate(const Locator& locator, Point2 p);

// A bridge: two lines from P to N, a1 -> b1 and a2 -> b2, and the region they close with P and N.
struct Bridge {
    Point2 a1{}, b1{}, a2{}, b2{};
};

// The two outer common tangents of P and N: lines with both shapes wholly on one side, the same side for
// both, each touching both. Where the shapes' convex hulls lie apart there are exactly two, the hull edges
// joining them; each runs from the point of P it touches nearest N to the point of N it touches nearest P
// (along a side that both share a line with, the ends facing each other). False when there are not
// exactly two (one hull covers the other, or the hulls' outlines cross more than twice), or when the two
// would cross each other.
bool OuterTangents(const Shape& P, const Shape& N, Bridge* out);

// The lines that touch both shapes where a bridge may end: between element ends, and the common tangents
// of two arcs whose touching points lie on both arcs. Each runs from P to N.
// Whether a line passes either shape cleanly is for the caller to tell.
std::vector<Bridge> TouchingLines(const Shape& P, const Shape& N);

// The bridge's outline as a closed polygon: a1, b1, b2, a2, with a corner dropped where two coincide
// (within 1e-6), turned clockwise. Fewer than three corners: empty.
std::vector<Point2> BridgeCorners(const Bridge& b);

// The area a closed polygon encloses (positive whatever its sense).
double PolygonArea(const std::vector<Point2>& corners);

// True when the two segments p1 -> p2 and q1 -> q2 have a point in common.
bool SegmentsMeet(Point2 p1, Point2 p2, Point2 q1, Point2 q2);

}  // namespace bridge
