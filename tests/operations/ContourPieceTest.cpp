// The pieces of a contour: each closed, clockwise, and covering the band it is built for.
#include <gtest/gtest.h>

#include <cmath>

#include "operations/ContourPiece.h"
#include "tests/operations/ContourCheck.h"

namespace {

using namespace contourcheck;

// Built element by element: GCC 12 at -O3 takes the range constructor over a fixed array for a free of a
// pointer into it (-Wfree-nonheap-object), which it is not.
Shape ShapeOf(const ContourPiece& piece) {
    Shape shape;
    shape.reserve(static_cast<size_t>(piece.count));
    for (int i = 0; i < piece.count; ++i) shape.push_back(piece.elements[i]);
    return shape;
}

// A piece is a closed chain run clockwise.
void ExpectClosedClockwise(const ContourPiece& piece) {
    ASSERT_GT(piece.count, 0);
    for (int i = 0; i < piece.count; ++i) {
        const ElementRecord& e = piece.elements[i];
        if (e.kind == kKindArc) {
            EXPECT_NEAR(Len(ArcCentre(e), ArcStart(e)), ArcRadius(e), 1e-9) << "arc " << i;
            EXPECT_NEAR(Len(ArcCentre(e), ArcEnd(e)), ArcRadius(e), 1e-9) << "arc " << i;
        }
        EXPECT_LT(Len(EndOf(e), StartOf(piece.elements[(i + 1) % piece.count])), 1e-9) << "gap after " << i;
    }
    EXPECT_LT(SignedArea(ShapeOf(piece)), 0.0);
}

TEST(ContourRounding, HalvesGoAwayFromZero) {
    struct Row {
        double v, r3, r6;
    };
    const Row rows[] = {
        {2.0625, 2.063, 2.0625}, {-2.0625, -2.063, -2.0625}, {0.0005, 0.001, 0.0005}, {0.00049, 0.0, 0.00049},
        {-0.0004, 0.0, -0.0004}, {-1.0000004, -1.0, -1.0},   {2.5e-7, 0.0, 0.0},      {0.0, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(round3(row.v), row.r3) << row.v;
        EXPECT_DOUBLE_EQ(round6(row.v), row.r6) << row.v;
    }
}

TEST(ContourPieceShape, StadiumOfWidthXAroundTheLine) {
    // x >= R: every point of the stadium lies x from the line, which it surrounds.
    Point2 S{3, 4}, E{23, -6};
    ContourPiece piece = StadiumPiece(S, E, 5.0, 3.0);
    ExpectClosedClockwise(piece);
    Shape line{MakeLineRecord(S, E)};
    for (Point2 p : Samples(ShapeOf(piece), 12)) EXPECT_NEAR(DistanceToShape(p, line), 5.0, 1e-9);
    EXPECT_NEAR(-SignedArea(ShapeOf(piece)), 2 * 5.0 * Len(S, E) + kPi * 25.0, 1e-9);
}

TEST(ContourPieceShape, StadiumWithLargerRadiusKeepsItsOuterSideAtX) {
    struct Row {
        Point2 S, E;
        double x, R;
        double length;  // between the two end centres, by hand
    };
    // A long side: centres R - x in from the line and from its ends. A side of 4: the centres move past
    // each other and end 2 apart. A side of 2 is too short for that (the centres would end 4 apart):
    // they stay over S and E, R - x in.
    const Row rows[] = {{{0, 20}, {40, 20}, 5, 8, 34}, {{0, 20}, {0, 24}, 5, 8, 2}, {{0, 20}, {0, 22}, 5, 8, 2}};
    for (const Row& row : rows) {
        ContourPiece piece = StadiumPiece(row.S, row.E, row.x, row.R);
        ExpectClosedClockwise(piece);
        Point2 t{(row.E.x - row.S.x) / Len(row.S, row.E), (row.E.y - row.S.y) / Len(row.S, row.E)};
        Point2 n{-t.y, t.x};  // outside, left of travel
        double outermost = -1e300;
        for (Point2 p : Samples(ShapeOf(piece), 64))
            outermost = std::max(outermost, (p.x - row.S.x) * n.x + (p.y - row.S.y) * n.y);
        EXPECT_NEAR(outermost, row.x, 1e-6);
        for (int i = 0; i < piece.count; i += 2) EXPECT_DOUBLE_EQ(ArcRadius(piece.elements[i]), row.R);
        EXPECT_NEAR(-SignedArea(ShapeOf(piece)), 2 * row.R * row.length + kPi * row.R * row.R, 1e-9);
    }
}

TEST(ContourPieceShape, BandCoversTheLineToXOnBothSides) {
    Point2 S{3, 4}, E{23, -6};
    ContourPiece piece = BandPiece(S, E, 5.0);
    ExpectClosedClockwise(piece);
    ASSERT_EQ(piece.count, 4);
    Shape line{MakeLineRecord(S, E)};
    // Its long sides lie x from the line, its short sides cross the line's ends.
    for (int i = 1; i < 4; i += 2)
        for (Point2 p : Samples(Shape{piece.elements[i]}, 8)) EXPECT_NEAR(DistanceToShape(p, line), 5.0, 1e-9);
    EXPECT_NEAR(Len(PointAt(piece.elements[0], 0.5), E), 0.0, 1e-9);
    EXPECT_NEAR(Len(PointAt(piece.elements[2], 0.5), S), 0.0, 1e-9);
    EXPECT_NEAR(-SignedArea(ShapeOf(piece)), 2 * 5.0 * Len(S, E), 1e-9);
}

TEST(ContourPieceShape, StadiumWhoseCentresMeetIsItsCircle) {
    // A side of 6 with R - x = 3: both centres move to the middle of the side, 3 inside.
    ContourPiece piece = StadiumPiece({0, 0}, {6, 0}, 5.0, 8.0);
    ASSERT_EQ(piece.count, 1);
    EXPECT_EQ(piece.elements[0].kind, kKindCircle);
    EXPECT_NEAR(CircleCentre(piece.elements[0]).x, 3.0, 1e-9);
    EXPECT_NEAR(CircleCentre(piece.elements[0]).y, -3.0, 1e-9);
    EXPECT_DOUBLE_EQ(CircleRadius(piece.elements[0]), 8.0);
}

TEST(ContourPieceShape, CornerCircleReachesXAlongTheBisector) {
    // The top-right corner of a clockwise rectangle: top side to (40, 20), right side down from it.
    ElementRecord top = MakeLineRecord({0, 20}, {40, 20}), right = MakeLineRecord({40, 20}, {40, 0});
    Point2 c = CornerCircleCentre(top, right, 5.0, 8.0);
    double h = 3.0 / std::sqrt(2.0);
    EXPECT_NEAR(c.x, 40.0 - h, 1e-9);
    EXPECT_NEAR(c.y, 20.0 - h, 1e-9);
    Point2 apex{40.0 + 5.0 / std::sqrt(2.0), 20.0 + 5.0 / std::sqrt(2.0)};
    EXPECT_NEAR(Len(c, apex), 8.0, 1e-9);
}

// The arc of a clockwise figure bulging outward: the top of a circle about (0, 0), from 150 to 30 degrees.
ElementRecord OutwardArc(double r) {
    Point2 c{0, 0};
    return MakeArcRecord(c, {r * std::cos(5 * kPi / 6), r * std::sin(5 * kPi / 6)},
                         {r * std::cos(kPi / 6), r * std::sin(kPi / 6)}, r, kArcClockwise);
}

// Points outside the arc's circle and within x of the arc must be covered by the piece.
void ExpectCoversOuterBand(const ContourPiece& piece, const ElementRecord& arc, double x) {
    std::vector<Point2> poly = Polygon(ShapeOf(piece));
    Shape arcShape{arc};
    int covered = 0;
    for (double px = -20; px <= 20; px += 0.25) {
        for (double py = -20; py <= 20; py += 0.25) {
            Point2 p{px, py};
            double d = DistanceToShape(p, arcShape);
            if (Len(p, ArcCentre(arc)) <= ArcRadius(arc) + 1e-3 || d > x - 1e-3) continue;
            EXPECT_TRUE(Inside(poly, p)) << "(" << px << ", " << py << ")";
            ++covered;
        }
    }
    EXPECT_GT(covered, 100);
}

TEST(ContourPieceShape, ConvexArcBands) {
    struct Row {
        double r, x, R;
        double outer;  // radius of the outer arc
        double cap;    // radius of the end arcs
        double inner;  // radius of the inner side
    };
    const Row rows[] = {
        {10, 4, 3, 14, 4, 6},  // x >= R: the band between r - x and r + x, ends of radius x
        {10, 4, 6, 14, 6, 2},  // x < R: ends of radius R, 2 in from the arc's ends; inner r + x - 2R
        {4, 5, 3, 9, 5, 4},    // r - x < 0: the inner side bridges the end circles with radius r
    };
    for (const Row& row : rows) {
        ElementRecord arc = OutwardArc(row.r);
        ContourPiece piece = ConvexArcPiece(arc, row.x, row.R);
        ExpectClosedClockwise(piece);
        ASSERT_EQ(piece.count, 4);
        EXPECT_NEAR(ArcRadius(piece.elements[3]), row.outer, 1e-9);
        EXPECT_NEAR(ArcRadius(piece.elements[0]), row.cap, 1e-9);
        EXPECT_NEAR(ArcRadius(piece.elements[2]), row.cap, 1e-9);
        EXPECT_NEAR(ArcRadius(piece.elements[1]), row.inner, 1e-9);
        EXPECT_EQ(ArcDirection(piece.elements[1]), kArcCounterClockwise);
        ExpectCoversOuterBand(piece, arc, row.x);
    }
}

TEST(ContourPieceShape, CollapsedInnerSideTouchesBothEndCircles) {
    ElementRecord arc = OutwardArc(4.0);
    ContourPiece piece = ConvexArcPiece(arc, 5.0, 3.0);
    ASSERT_EQ(piece.count, 4);
    const ElementRecord& inner = piece.elements[1];
    // Tangent from outside to the end circles of radius 5 about the arc's ends, on the far side of the
    // centre from the arc's middle (0, 4).
    EXPECT_NEAR(Len(ArcCentre(inner), ArcStart(arc)), 5.0 + 4.0, 1e-9);
    EXPECT_NEAR(Len(ArcCentre(inner), ArcEnd(arc)), 5.0 + 4.0, 1e-9);
    EXPECT_LT(ArcCentre(inner).y, 0.0);
}

TEST(ContourPieceShape, ConvexArcNoLargerThanTheRadiusIsACircle) {
    // r = 2, x = 5, R = 8 >= 2 + 5: a circle of radius 8 whose outermost point lies 5 beyond the middle.
    ElementRecord arc = OutwardArc(2.0);
    ContourPiece piece = ConvexArcPiece(arc, 5.0, 8.0);
    ASSERT_EQ(piece.count, 1);
    ASSERT_EQ(piece.elements[0].kind, kKindCircle);
    Point2 c = CircleCentre(piece.elements[0]);
    EXPECT_NEAR(c.x, 0.0, 1e-9);
    EXPECT_NEAR(c.y + CircleRadius(piece.elements[0]), 2.0 + 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(CircleRadius(piece.elements[0]), 8.0);
}

TEST(ContourPieceShape, ConvexArcWhoseEndsMeetIsTheWholeTurn) {
    // Both end circles coincide: no bridging point; the band of the whole turn is the circle r + x.
    ElementRecord arc = MakeArcRecord({1, 1}, {5, 1}, {5, 1}, 4.0, kArcClockwise);
    ContourPiece piece = ConvexArcPiece(arc, 5.0, 3.0);
    ASSERT_EQ(piece.count, 1);
    EXPECT_EQ(piece.elements[0].kind, kKindCircle);
    EXPECT_DOUBLE_EQ(CircleRadius(piece.elements[0]), 9.0);
}

TEST(ContourPieceShape, HollowBandIsEveryPointXFromTheArc) {
    // A hollow arc runs counter-clockwise in a clockwise figure; the band is its offset both ways.
    ElementRecord arc = MakeArcRecord({20, 20}, {10, 20}, {30, 20}, 10.0, kArcCounterClockwise);
    ContourPiece piece = HollowArcPiece(arc, 4.0);
    ExpectClosedClockwise(piece);
    Shape arcShape{arc};
    for (Point2 p : Samples(ShapeOf(piece), 16)) EXPECT_NEAR(DistanceToShape(p, arcShape), 4.0, 1e-9);
    // Half an annulus between 6 and 14 and two half discs of radius 4.
    EXPECT_NEAR(-SignedArea(ShapeOf(piece)), kPi / 2 * (14 * 14 - 6 * 6) + kPi * 16, 1e-9);
}

// An L's inner corner at (10, 10) rounded by a hollow arc of radius 3 about (13, 13).
struct FilletedCorner {
    ElementRecord prev = MakeLineRecord({10, 30}, {10, 13});
    ElementRecord arc = MakeArcRecord({13, 13}, {10, 13}, {13, 10}, 3.0, kArcCounterClockwise);
    ElementRecord next = MakeLineRecord({13, 10}, {30, 10});
};

TEST(ContourPieceShape, CornerFillReachesWhereTheOffsetLinesMeet) {
    FilletedCorner f;
    ContourPiece piece;
    ASSERT_TRUE(CornerFillPiece(f.prev, f.arc, f.next, 4.0, 6.0, &piece));
    ExpectClosedClockwise(piece);
    ASSERT_EQ(piece.count, 7);
    // The offset lines x = 14 and y = 14 meet at (14, 14); the fill runs to the middles of both offset
    // lines, (14, 21.5) and (21.5, 14), and 6 back in from them.
    EXPECT_NEAR(Len(LineStart(piece.elements[0]), {14, 14}), 0.0, 1e-9);
    EXPECT_NEAR(Len(LineEnd(piece.elements[0]), {21.5, 14}), 0.0, 1e-9);
    EXPECT_NEAR(Len(LineEnd(piece.elements[1]), {21.5, 8}), 0.0, 1e-9);
    EXPECT_NEAR(Len(LineStart(piece.elements[6]), {14, 21.5}), 0.0, 1e-9);
    // The inner side about the arc's centre through N3 (13, 8) and P4 (8, 13): radius 5.
    const ElementRecord& inner = piece.elements[3];
    ASSERT_EQ(inner.kind, kKindArc);
    EXPECT_NEAR(Len(ArcCentre(inner), {13, 13}), 0.0, 1e-9);
    EXPECT_NEAR(ArcRadius(inner), 5.0, 1e-9);
}

TEST(ContourPieceShape, CornerFillNeedsTheOffsetLinesToMeetBetweenTheirMiddles) {
    FilletedCorner f;
    ContourPiece piece;
    // Parallel neighbours never meet.
    EXPECT_FALSE(CornerFillPiece(f.prev, f.arc, MakeLineRecord({13, 10}, {13, -20}), 4.0, 6.0, &piece));
    // A next line whose middle lies before the meeting point: (14, 14) is not before its middle.
    EXPECT_FALSE(CornerFillPiece(f.prev, f.arc, MakeLineRecord({13, 10}, {14, 10}), 4.0, 6.0, &piece));
}

}  // namespace
