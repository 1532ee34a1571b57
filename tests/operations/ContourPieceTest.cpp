// The pieces of a contour: each a simple closed clockwise outline; bands that are exactly the points
// within x of their element; circles of the minimum radius where they belong.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// A piece is one closed chain, run clockwise (a circle aside), that meets itself nowhere else, its arcs'
// ends on their circles.
void ExpectSimpleClockwise(const std::string& name, const ContourPiece& piece) {
    ASSERT_GT(piece.count, 0) << name;
    Shape shape = ShapeOf(piece);
    for (int i = 0; i < piece.count; ++i) {
        const ElementRecord& e = piece.elements[i];
        if (e.kind == kKindArc) {
            EXPECT_NEAR(Len(ArcCentre(e), ArcStart(e)), ArcRadius(e), 1e-9) << name << " arc " << i;
            EXPECT_NEAR(Len(ArcCentre(e), ArcEnd(e)), ArcRadius(e), 1e-9) << name << " arc " << i;
        }
        if (e.kind != kKindCircle) {
            EXPECT_LT(Len(EndOf(e), StartOf(piece.elements[(i + 1) % piece.count])), 1e-9)
                << name << " gap after " << i;
        }
    }
    EXPECT_TRUE(SelfMeetings(shape).empty()) << name;
    if (piece.elements[0].kind != kKindCircle) {
        EXPECT_LT(SignedArea(shape), 0.0) << name;
    }
}

// The pieces together hold exactly the points within x of the element: on a grid about it, every point
// nearer than x - 1e-6 lies in a piece and every point farther than x + 1e-6 in none.
void ExpectBandOf(const std::string& name, const ElementRecord& element, double x, const std::vector<Shape>& pieces) {
    Point2 lo{1e300, 1e300}, hi{-1e300, -1e300};
    for (Point2 p : Polygon(Shape{element}))
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    int wrong = 0, inside = 0;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            Point2 p{lo.x - 1.5 * x + (hi.x - lo.x + 3 * x) * i / steps,
                     lo.y - 1.5 * x + (hi.y - lo.y + 3 * x) * j / steps};
            double d = DistanceToElement(p, element);
            if (std::fabs(d - x) <= 1e-6) continue;
            bool held = false;
            for (const Shape& piece : pieces) held = held || Encloses(piece, p);
            inside += held;
            if (held != (d < x) && ++wrong <= 3)
                ADD_FAILURE() << name << ": (" << p.x << ", " << p.y << ") at " << d << (held ? " held" : " left out");
        }
    EXPECT_GT(inside, 100) << name;
}

// The test's own arc of radius r about c from angle a0 through the sweep (negative: clockwise).
ElementRecord ArcOf(Point2 c, double r, double a0, double sweep) {
    Point2 s{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    Point2 e{c.x + r * std::cos(a0 + sweep), c.y + r * std::sin(a0 + sweep)};
    return MakeArcRecord(c, s, e, r, sweep < 0.0 ? kArcClockwise : kArcCounterClockwise);
}

TEST(ContourPieceShape, BandsHoldExactlyThePointsWithinXOfTheirElement) {
    struct Row {
        const char* name;
        ElementRecord element;
        double x;
        int pieces;
    };
    const Row rows[] = {
        {"line", MakeLineRecord({3, 4}, {23, -6}), 5, 1},
        {"line-of-no-length", MakeLineRecord({3, 4}, {3, 4 + 4e-7}), 5, 1},
        {"arc-wider-than-x", ArcOf({0, 0}, 10, 5 * kPi / 6, -2 * kPi / 3), 4, 1},
        {"arc-narrower-than-x", ArcOf({0, 0}, 4, 5 * kPi / 6, -2 * kPi / 3), 5, 1},
        {"half-turn-of-radius-x", ArcOf({0, 0}, 5, kPi, -kPi), 5, 1},
        {"small-arc-of-most-of-a-turn", ArcOf({0, 0}, 2, 1.0, -1.9 * kPi), 5, 1},
        // More than half a turn and wider than x: its ends come within 2x, so it is banded by halves.
        {"arc-of-most-of-a-turn", ArcOf({0, 0}, 10, 1.0, -1.9 * kPi), 4, 2},
        {"hollow-arc", ArcOf({20, 20}, 10, kPi, -kPi), 4, 1},
        {"hollow-arc-narrower-than-x", ArcOf({20, 20}, 3, kPi, kPi / 2), 4, 1},
        // A radius 1e-6 over x: the inner side would be an arc of 1e-6, left to the end circles.
        {"arc-just-wider-than-x", ArcOf({0, 0}, 5 + 1e-6, 5 * kPi / 6, -2 * kPi / 3), 5, 1},
        {"arc-far-out", ArcOf({1e5, -1e5}, 10, 0.3, -2.0), 3, 1},
    };
    for (const Row& row : rows) {
        ContourPiece made[2];
        int n = row.element.kind == kKindLine ? 1 : ArcBandPieces(row.element, row.x, made);
        if (row.element.kind == kKindLine) made[0] = StadiumPiece(LineStart(row.element), LineEnd(row.element), row.x);
        ASSERT_EQ(n, row.pieces) << row.name;
        std::vector<Shape> pieces;
        for (int i = 0; i < n; ++i) {
            ExpectSimpleClockwise(row.name, made[i]);
            pieces.push_back(ShapeOf(made[i]));
        }
        ExpectBandOf(row.name, row.element, row.x, pieces);
    }
}

TEST(ContourPieceShape, ArcWhoseEndsMeetIsBandedAsTheDiscOfItsTurn) {
    ContourPiece made[2];
    ASSERT_EQ(ArcBandPieces(MakeArcRecord({1, 1}, {5, 1}, {5, 1}, 4.0, kArcClockwise), 5.0, made), 1);
    ASSERT_EQ(made[0].elements[0].kind, kKindCircle);
    EXPECT_DOUBLE_EQ(CircleRadius(made[0].elements[0]), 9.0);
}

TEST(ContourPieceShape, SmallOutwardArcIsCoveredByACircleOfTheMinimumRadius) {
    // r = 2, x = 5, R = 8 >= r + x: the circle's outermost point lies 5 beyond the arc's middle (0, 2),
    // and it holds the arc's whole band.
    ElementRecord arc = ArcOf({0, 0}, 2, 5 * kPi / 6, -2 * kPi / 3);
    ContourPiece piece;
    ASSERT_TRUE(MinimumRadiusCircle(arc, 5.0, 8.0, &piece));
    ASSERT_EQ(piece.elements[0].kind, kKindCircle);
    EXPECT_DOUBLE_EQ(CircleRadius(piece.elements[0]), 8.0);
    EXPECT_NEAR(Len(CircleCentre(piece.elements[0]), {0, -1}), 0.0, 1e-9);
    ContourPiece bands[2];
    ArcBandPieces(arc, 5.0, bands);
    for (Point2 p : Samples(ShapeOf(bands[0]), 16))
        EXPECT_LE(Len(p, CircleCentre(piece.elements[0])), 8.0 + 1e-9) << p.x << ", " << p.y;
    // Not where the band stands: R at most x, R below r + x, or an arc that bows inward.
    EXPECT_FALSE(MinimumRadiusCircle(arc, 5.0, 5.0, &piece));
    EXPECT_FALSE(MinimumRadiusCircle(arc, 5.0, 6.9, &piece));
    EXPECT_FALSE(MinimumRadiusCircle(ArcOf({0, 0}, 2, kPi / 6, 2 * kPi / 3), 5.0, 8.0, &piece));
}

TEST(ContourPieceShape, CornerCircleHoldsTheCircleOfRadiusXAboutAnOutwardCorner) {
    struct Row {
        const char* name;
        ElementRecord own, next;
        Point2 bisector;  // by hand: the sum of the two outward normals at the corner, or travel at a cusp
    };
    const double k = 1.0 / std::sqrt(5.0), L = std::sqrt(904.0);
    const Row rows[] = {
        {"line-line", MakeLineRecord({0, 20}, {40, 20}), MakeLineRecord({40, 20}, {40, 0}), {1, 1}},
        // Into an arc about (5, 0) through (10, 10): its heading there is (2, -1) / sqrt 5.
        {"line-arc",
         MakeLineRecord({0, 10}, {10, 10}),
         MakeArcRecord({5, 0}, {10, 10}, {5 + std::sqrt(125.0), 0}, std::sqrt(125.0), kArcClockwise),
         {k, 1 + 2 * k}},
        // Out of an arc about (0, -10) arriving at (10, 0) heading straight down, into a line heading left.
        {"arc-line",
         MakeArcRecord({0, -10}, {0, 0}, {10, -10}, 10, kArcClockwise),
         MakeLineRecord({10, -10}, {0, -10}),
         {1, -1}},
        {"spike", MakeLineRecord({0, 0}, {30, 0}), MakeLineRecord({30, 0}, {0, -2}), {2 / L, 1 - 30 / L}},
        {"cusp", MakeLineRecord({0, 0}, {30, 0}), MakeLineRecord({30, 0}, {0, 0}), {1, 0}},
    };
    const double x = 5.0, R = 8.0;
    for (const Row& row : rows) {
        ContourPiece piece;
        ASSERT_TRUE(CornerCircle(row.own, row.next, x, R, &piece)) << row.name;
        ASSERT_EQ(piece.elements[0].kind, kKindCircle) << row.name;
        Point2 v = row.own.kind == kKindLine ? LineEnd(row.own) : ArcEnd(row.own), c = CircleCentre(piece.elements[0]);
        // R - x from the corner, straight back along the bisector: the circle passes x out from the corner
        // and holds the circle of radius x about it.
        EXPECT_NEAR(Len(c, v), R - x, 1e-9) << row.name;
        Point2 b = UnitOf(row.bisector), back = UnitOf(Sub(v, c));
        EXPECT_NEAR(Len(b, back), 0.0, 1e-3) << row.name;
    }
}

TEST(ContourPieceShape, NoCornerCircleWhereTheOutlineDoesNotTurnOutward) {
    ContourPiece piece;
    ElementRecord top = MakeLineRecord({0, 20}, {40, 20});
    // An inward corner, a straight join, and a turn of 1e-7 (the arc of radius 5 there 5e-7 long).
    EXPECT_FALSE(CornerCircle(top, MakeLineRecord({40, 20}, {40, 40}), 5.0, 8.0, &piece));
    EXPECT_FALSE(CornerCircle(top, MakeLineRecord({40, 20}, {80, 20}), 5.0, 8.0, &piece));
    EXPECT_FALSE(CornerCircle(top, MakeLineRecord({40, 20}, {80, 20 - 4e-6}), 5.0, 8.0, &piece));
    // R at most x: the circle of radius x about the corner is the stadiums' own.
    EXPECT_FALSE(CornerCircle(top, MakeLineRecord({40, 20}, {40, 0}), 5.0, 5.0, &piece));
    // A turn of 1e-6: an arc of 5e-6.
    EXPECT_TRUE(CornerCircle(top, MakeLineRecord({40, 20}, {80, 20 - 4e-5}), 5.0, 8.0, &piece));
}

}  // namespace
