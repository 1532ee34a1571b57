// The contour clearance of one figure against the stand-in host, checked by independent geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "operations/Contour.h"
#include "settings/Settings.h"
#include "tests/operations/ContourCheck.h"

namespace {

using namespace contourcheck;

constexpr int32_t kFigureLayer = 1;
constexpr int32_t kRowLayer = 7;
constexpr int32_t kTag = 5;

class ContourTest : public RowDrawingTest {
protected:
    FigureRef Pick(const Shape& shape) { return FigureRef{kTag, Draw(shape, kFigureLayer)}; }

    // Makes row 11's contour and checks what every result owes: the figure's tag, the row's layer and
    // attributes, nothing left in the drawing but the figure and the contour, the figure clockwise.
    int32_t Contour(FigureRef figure, double x, double R) {
        std::vector<int32_t> existing = vekbuild::AllSegments();
        std::set<int32_t> before(existing.begin(), existing.end());
        FigureRef result{0, -1};
        EXPECT_TRUE(MakeContourClearance(kRow11, figure, &result, x, R));
        EXPECT_EQ(result.tag, kTag);
        EXPECT_EQ(VekSgmGetLayer(result.id), kRowLayer);
        for (int32_t e : vekbuild::ElementIds(result.id)) {
            LineAttr attr{};
            VekHstGetLineAttr(e, &attr);
            EXPECT_EQ(attr.colour, 3);
            EXPECT_EQ(attr.lineType, 2);
        }
        before.insert(result.id);
        std::vector<int32_t> after = vekbuild::AllSegments();
        EXPECT_EQ(std::set<int32_t>(after.begin(), after.end()), before) << "a piece was left over";
        Shape own = Outline(figure.id);
        if (own.size() > 1) {
            EXPECT_LT(SignedArea(own), 0.0) << "the figure is not clockwise";
        }
        EXPECT_EQ(VekHstMessageCount(), 0) << (VekHstMessageCount() > 0 ? VekHstMessageText(0) : "");
        return result.id;
    }
};

Shape RectangleShape(double x0, double y0, double x1, double y1) {
    return PolygonShape({{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

// A slot about (a, b) of radius r, clockwise from its upper line.
Shape SlotShape(Point2 a, Point2 b, double r) {
    return {Line({a.x, a.y + r}, {b.x, b.y + r}), Arc(b, {b.x, b.y + r}, {b.x, b.y - r}, kArcClockwise),
            Line({b.x, b.y - r}, {a.x, a.y - r}), Arc(a, {a.x, a.y - r}, {a.x, a.y + r}, kArcClockwise)};
}

Shape LShape() { return PolygonShape({{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}}); }

// A plate of 12 elements, its arcs all tangent to their neighbours: convex arcs of radius 10 and 5, a
// hollow arc of radius 2 rounding the inner corner of a step, one of radius 5 rounding the inner corner
// of a foot below it; four outward corners between lines.
Shape PlateShape() {
    return {Line({0, -5}, {0, 30}),
            Line({0, 30}, {40, 30}),
            Arc({40, 20}, {40, 30}, {50, 20}, kArcClockwise),
            Line({50, 20}, {50, 12}),
            Arc({52, 12}, {50, 12}, {52, 10}, kArcCounterClockwise),
            Line({52, 10}, {65, 10}),
            Line({65, 10}, {65, 0}),
            Line({65, 0}, {30, 0}),
            Arc({30, -5}, {30, 0}, {25, -5}, kArcCounterClockwise),
            Line({25, -5}, {25, -10}),
            Line({25, -10}, {5, -10}),
            Arc({5, -5}, {5, -10}, {0, -5}, kArcClockwise)};
}

// A star-shaped polygon of n vertices about the origin, radii 30 to 50, clockwise.
Shape RandomPolygon(std::mt19937* rng, int n) {
    std::uniform_real_distribution<double> radius(30.0, 50.0), jitter(0.15, 0.85);
    std::vector<Point2> pts;
    for (int i = 0; i < n; ++i) {
        double a = -2.0 * kPi * (i + jitter(*rng)) / n;
        double r = radius(*rng);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return PolygonShape(pts);
}

TEST_F(ContourTest, CircleGrowsByTheDistanceWithoutMinimumRadius) {
    FigureRef figure = Pick({MakeCircleRecord({3, 4}, 10.0)});
    int32_t seg = Contour(figure, 5.0, 30.0);
    Shape out = Outline(seg);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].kind, kKindCircle);
    EXPECT_NEAR(Len(CircleCentre(out[0]), {3, 4}), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(CircleRadius(out[0]), 15.0);
}

TEST_F(ContourTest, RectangleWithRadiusBelowTheDistance) {
    Shape rect = RectangleShape(0, 0, 40, 20);
    FigureRef figure = Pick(rect);
    int32_t seg = Contour(figure, 5.0, 3.0);
    ExpectContour("rectangle-R3", rect, seg, {5.0, 3.0});
    EXPECT_NEAR(std::fabs(SignedArea(Outline(seg))), 40 * 20 + 2 * 5 * (40 + 20) + 25 * kPi, 1e-6);
    EXPECT_NEAR(1478.5398, 40 * 20 + 2 * 5 * (40 + 20) + 25 * kPi, 1e-4);
    // The four corner arcs of radius 5 became corners; the rest are the four sides.
    int corners = 0;
    for (int32_t e : vekbuild::ElementIds(seg)) {
        ElementRecord r{};
        FigureRef ref{kTag, e};
        VekFigGetFigure(&ref, &r);
        EXPECT_TRUE(r.kind == kKindCorner || r.kind == kKindLine) << r.kind;
        if (r.kind != kKindCorner) continue;
        ++corners;
        EXPECT_NEAR(ArcRadius(r), 5.0, 1e-9);
    }
    EXPECT_EQ(corners, 4);
}

TEST_F(ContourTest, RectangleWithRadiusAboveTheDistance) {
    Shape rect = RectangleShape(0, 0, 40, 20);
    FigureRef figure = Pick(rect);
    int32_t seg = Contour(figure, 5.0, 8.0);
    ExpectContour("rectangle-R8", rect, seg, {5.0, 8.0});
    // By hand: at each corner a circle of radius 8 centred 3 in along the bisector; it meets the straight
    // sides at 5 where (side - centre)^2 + (along - centre)^2 = 64. Corners clockwise from the top left.
    Shape result = Outline(seg);
    const double h = 3.0 / std::sqrt(2.0), s = std::sqrt(64.0 - (5.0 + h) * (5.0 + h));
    const Point2 corners[4] = {{0, 20}, {40, 20}, {40, 0}, {0, 0}};
    const Point2 outward[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    Shape expected;
    for (int i = 0; i < 4; ++i) {
        Point2 c{corners[i].x - h * outward[i].x, corners[i].y - h * outward[i].y};
        // Entering along the side before the corner, leaving along the side after it.
        bool vertical = i % 2 == 0;  // the side into corners 0 and 2 is vertical
        Point2 in = vertical ? Point2{corners[i].x + 5 * outward[i].x, c.y - s * outward[i].y}
                             : Point2{c.x - s * outward[i].x, corners[i].y + 5 * outward[i].y};
        Point2 out = vertical ? Point2{c.x - s * outward[i].x, corners[i].y + 5 * outward[i].y}
                              : Point2{corners[i].x + 5 * outward[i].x, c.y - s * outward[i].y};
        if (!expected.empty()) expected.push_back(Line(ArcEnd(expected.back()), in));
        expected.push_back(MakeArcRecord(c, in, out, 8.0, kArcClockwise));
        Point2 apex{corners[i].x + 5 / std::sqrt(2.0) * outward[i].x, corners[i].y + 5 / std::sqrt(2.0) * outward[i].y};
        EXPECT_LT(DistanceToShape(apex, result), 1e-6) << "corner " << i;
    }
    expected.push_back(Line(ArcEnd(expected.back()), ArcStart(expected.front())));
    EXPECT_NEAR(std::fabs(SignedArea(result)), std::fabs(SignedArea(expected)), 1e-6);
    for (const ElementRecord& e : result)
        if (e.kind == kKindLine) {
            EXPECT_NEAR(DistanceToShape(PointAt(e, 0.5), rect), 5.0, 1e-9);
        }
}

TEST_F(ContourTest, OutwardArcSmallerThanTheRadiusBecomesACircle) {
    // A 40 x 20 rectangle whose top right corner is rounded with radius 2 (a corner element, released).
    const double radii[4] = {0, 2, 0, 0};
    FigureRef figure{kTag, vekbuild::CorneredRectangle(kFigureLayer, 0, 0, 40, 20, radii)};
    Shape own = {Line({0, 20}, {38, 20}), Arc({38, 18}, {38, 20}, {40, 18}, kArcClockwise), Line({40, 18}, {40, 0}),
                 Line({40, 0}, {0, 0}), Line({0, 0}, {0, 20})};
    int32_t seg = Contour(figure, 5.0, 8.0);
    ExpectContour("outward-arc-r2", own, seg, {5.0, 8.0});
    // The circle of radius 8 whose outermost point lies 5 beyond the arc's middle.
    const double d = 1 / std::sqrt(2.0);
    Point2 beyond{38 + 7 * d, 18 + 7 * d}, centre{38 - d, 18 - d};
    Shape result = Outline(seg);
    EXPECT_LT(DistanceToShape(beyond, result), 1e-6);
    bool found = false;
    for (const ElementRecord& e : result)
        found = found || (e.kind == kKindArc && Len(ArcCentre(e), centre) < 1e-6 && std::fabs(ArcRadius(e) - 8) < 1e-6);
    EXPECT_TRUE(found) << "no arc of radius 8 about " << centre.x << ", " << centre.y;
}

TEST_F(ContourTest, ExactContoursOfArcsAndMixedFigures) {
    // R <= x: the contour is the outer boundary of the points within x of the figure.
    struct Row {
        const char* name;
        Shape figure;
        double x, R;
        double area;  // < 0: not known in closed form
    };
    const double l = 20;
    // The notch: a hollow half circle of radius 10 in the top of a 40 x 20 rectangle. Its contour at 4:
    // the rectangle's outline at 4 with the notch lined at radius 6, met tangentially by the end circles
    // of radius 4 about the notch's ends.
    Shape notch = {
        Line({0, 0}, {0, 20}),    Line({0, 20}, {10, 20}), Arc({20, 20}, {10, 20}, {30, 20}, kArcCounterClockwise),
        Line({30, 20}, {40, 20}), Line({40, 20}, {40, 0}), Line({40, 0}, {0, 0})};
    Shape notchContour = {Line({-4, 0}, {-4, 20}),
                          Arc({0, 20}, {-4, 20}, {0, 24}, kArcClockwise),
                          Line({0, 24}, {10, 24}),
                          Arc({10, 20}, {10, 24}, {14, 20}, kArcClockwise),
                          Arc({20, 20}, {14, 20}, {26, 20}, kArcCounterClockwise),
                          Arc({30, 20}, {26, 20}, {30, 24}, kArcClockwise),
                          Line({30, 24}, {40, 24}),
                          Arc({40, 20}, {40, 24}, {44, 20}, kArcClockwise),
                          Line({44, 20}, {44, 0}),
                          Arc({40, 0}, {44, 0}, {40, -4}, kArcClockwise),
                          Line({40, -4}, {0, -4}),
                          Arc({0, 0}, {0, -4}, {-4, 0}, kArcClockwise)};
    const Row rows[] = {
        // The slot's arcs of radius 4 are narrower than 5: their bands' inner sides are bridged.
        {"slot-r4", SlotShape({0, 0}, {l, 0}, 4), 5, 3, 2 * 9 * l + kPi * 81},
        {"slot-r5", SlotShape({0, 0}, {l, 0}, 5), 3, 3, 2 * 8 * l + kPi * 64},
        {"notch-r10", notch, 4, 3, std::fabs(SignedArea(notchContour))},
        // Five convex right angles and one concave: A + P x + (5 pi / 4 - 1) x^2.
        {"L-shape", LShape(), 4, 2, 500 + 120 * 4 + (5 * kPi / 4 - 1) * 16},
        {"plate", PlateShape(), 3, 2, -1},
        {"plate-R0", PlateShape(), 3, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VekHstReset();
        int32_t seg = Contour(Pick(row.figure), row.x, row.R);
        ExpectContour(row.name, row.figure, seg, {row.x, row.R});
        if (row.area > 0) {
            EXPECT_NEAR(std::fabs(SignedArea(Outline(seg))), row.area, 1e-6);
        }
    }
}

TEST_F(ContourTest, HollowArcBetweenTwoLinesIsClosedOver) {
    // The L's inner corner rounded with a hollow arc of radius 3; x = 4 closes over it. The offset lines
    // x = 14 and y = 14 meet at (14, 14): the contour's inner corner, with R below x and above it.
    Shape figure = {Line({0, 0}, {0, 30}),    Line({0, 30}, {10, 30}),
                    Line({10, 30}, {10, 13}), Arc({13, 13}, {10, 13}, {13, 10}, kArcCounterClockwise),
                    Line({13, 10}, {30, 10}), Line({30, 10}, {30, 0}),
                    Line({30, 0}, {0, 0})};
    for (double R : {3.0, 6.0}) {
        SCOPED_TRACE(R);
        VekHstReset();
        int32_t seg = Contour(Pick(figure), 4.0, R);
        ExpectContour("hollow-inner-corner", figure, seg, {4.0, R});
        EXPECT_LT(DistanceToShape({14, 14}, Outline(seg)), 1e-6);
    }
}

TEST_F(ContourTest, FiguresWithCornersAndChamfersAreReleased) {
    // Corners of radius 2 and 3 and a chamfer of leg 1.5 on a 40 x 20 rectangle.
    const double radii[4] = {2, 0, -1.5, 3};
    FigureRef figure{kTag, vekbuild::CorneredRectangle(kFigureLayer, 0, 0, 40, 20, radii)};
    Shape own = {Line({2, 20}, {40, 20}),
                 Line({40, 20}, {40, 1.5}),
                 Line({40, 1.5}, {38.5, 0}),
                 Line({38.5, 0}, {3, 0}),
                 Arc({3, 3}, {3, 0}, {0, 3}, kArcClockwise),
                 Line({0, 3}, {0, 18}),
                 Arc({2, 18}, {0, 18}, {2, 20}, kArcClockwise)};
    int32_t seg = Contour(figure, 4.0, 2.0);
    ExpectContour("released", own, seg, {4.0, 2.0});
    for (int32_t kind : StoredKinds(figure.id)) EXPECT_TRUE(kind == kKindLine || kind == kKindArc) << kind;
}

TEST_F(ContourTest, CounterClockwiseFigureIsReversedInTheDrawing) {
    Shape rect = RectangleShape(0, 0, 40, 20);
    FigureRef figure = Pick(Reversed(rect));
    ASSERT_GT(SignedArea(Outline(figure.id)), 0.0);
    int32_t seg = Contour(figure, 5.0, 3.0);
    EXPECT_EQ(VekFigGetDirection(figure.id), 1);
    EXPECT_NEAR(std::fabs(SignedArea(Outline(seg))), 40 * 20 + 2 * 5 * (40 + 20) + 25 * kPi, 1e-6);
}

TEST_F(ContourTest, RandomPolygons) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> edges(5, 40);
    for (int i = 0; i < 50; ++i) {
        Shape polygon = RandomPolygon(&rng, edges(rng));
        std::string name = "random-" + std::to_string(i);
        SCOPED_TRACE(name);
        for (double R : {3.0, 6.0}) {
            VekHstReset();
            int32_t seg = Contour(Pick(polygon), 3.0, R);
            ExpectContour(name + "-R" + std::to_string(static_cast<int>(R)), polygon, seg, {3.0, R});
        }
        if (HasFailure()) break;
    }
}

TEST_F(ContourTest, SlotLShapeAndPlateWithRadiusAboveTheDistance) {
    struct Row {
        const char* name;
        Shape figure;
        double x, R;
    };
    const Row rows[] = {
        {"slot", SlotShape({0, 0}, {20, 0}, 5), 3, 6},
        {"L-shape", LShape(), 3, 6},
        {"plate", PlateShape(), 3, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VekHstReset();
        int32_t seg = Contour(Pick(row.figure), row.x, row.R);
        ExpectContour(std::string(row.name) + "-R6", row.figure, seg, {row.x, row.R});
    }
}

// Arcs at the ends of what a bulge can say, built exactly. A chord of 1 closed by an arc of radius 2.5e6
// round all but 4e-7 of its circle (bulge 1e7): its contour is, within 1e-7, the circle of radius r + x.
// A 10 x 10 square one side of which bows 5e-6 out or in (radius 2.5e6, bulge 1e-6), through row 11's
// contour at 5 and the rows derived from it at 1 and 1 and 0 further: 6, 7 and 7 from the square.
TEST_F(ContourTest, ArcsOfExtremeBulge) {
    const double r = 2.5e6, h = std::sqrt(r * r - 0.25);
    Shape nearlyFull = {Line({-0.5, 0}, {0.5, 0}), MakeArcRecord({0, -h}, {0.5, 0}, {-0.5, 0}, r, kArcClockwise)};
    ExpectContour("bulge-1e7", nearlyFull, Contour(Pick(nearlyFull), 5.0, 3.0), {5.0, 3.0});

    const double sagitta = 5e-6, rho = (25.0 + sagitta * sagitta) / (2.0 * sagitta);
    for (bool outward : {true, false}) {
        SCOPED_TRACE(outward ? "bowed out" : "bowed in");
        VekHstReset();
        ElementRecord side =
            outward ? MakeArcRecord({10 - (rho - sagitta), 5}, {10, 10}, {10, 0}, rho, kArcClockwise)
                    : MakeArcRecord({10 + (rho - sagitta), 5}, {10, 10}, {10, 0}, rho, kArcCounterClockwise);
        Shape square = {Line({0, 10}, {10, 10}), side, Line({10, 0}, {0, 0}), Line({0, 0}, {0, 10})};
        FigureRef contour{kTag, Contour(Pick(square), 5.0, 3.0)};
        ExpectContour("bulge-1e-6-row11", square, contour.id, {5.0, 3.0});
        double total = 5.0;
        for (double further : {1.0, 1.0, 0.0}) {
            total += further;
            contour.id = Contour(contour, further, 0.0);
            ExpectContour("bulge-1e-6-at-" + std::to_string(static_cast<int>(total)), square, contour.id, {total, 3.0});
        }
    }
}

// Figures on which the contour once came too near, crossed the figure or kept corners below R.
TEST_F(ContourTest, RegressionFigures) {
    struct Row {
        const char* name;
        Shape figure;
        double x, R;
    };
    // The top of a 40 x 20 block: an arc bowed out 2, two hollow half circles of radius 2 meeting in a
    // cusp at (20, 20), an arc bowed out 2. Hollow arcs no larger than x add no band of their own, and
    // nothing else held the circle of radius x about the cusp between them.
    const double bow = (64.0 + 4.0) / 4.0;  // the radius of an arc over a chord of 16 bowed out 2
    Shape cusp = {MakeArcRecord({8, 22 - bow}, {0, 20}, {16, 20}, bow, kArcClockwise),
                  Arc({18, 20}, {16, 20}, {20, 20}, kArcCounterClockwise),
                  Arc({22, 20}, {20, 20}, {24, 20}, kArcCounterClockwise),
                  MakeArcRecord({32, 22 - bow}, {24, 20}, {40, 20}, bow, kArcClockwise),
                  Line({40, 20}, {40, 0}),
                  Line({40, 0}, {0, 0}),
                  Line({0, 0}, {0, 20})};
    // A hollow half circle of radius 3 let into the top of the block: the corners where it meets the top
    // turn outward between a line and an arc, where only corners between two lines got their circle.
    Shape dent = {Line({0, 20}, {15, 20}),  Arc({18, 20}, {15, 20}, {21, 20}, kArcCounterClockwise),
                  Line({21, 20}, {40, 20}), Line({40, 20}, {40, 0}),
                  Line({40, 0}, {0, 0}),    Line({0, 0}, {0, 20})};
    // A spike of under a degree: the circle of radius R at its tip, centred R - x back inside it, reaches
    // across both its sides.
    Shape spike = PolygonShape({{0, 0}, {0, 10}, {10, 10}, {60, 8.2}, {10, 7.8}, {10, 0}});
    // A quadrilateral one side of which bends by 1e-5 halfway (out, then in): the stadiums of the two
    // halves touch the contour in points some 1e-6 apart.
    Shape bentOut = PolygonShape({{-20, 40}, {-10, 45 + 1e-5}, {0, 50}, {35, 5}});
    Shape bentIn = PolygonShape({{-20, 40}, {-10, 45 - 1e-5}, {0, 50}, {35, 5}});
    // A quadrilateral with an edge of 0.003: the stadiums about it nearly share their end circles, and the
    // edge's own nearly touches the circle of the stadium before it.
    Shape shortEdge = PolygonShape({{48.314, -5.7128}, {-37.776, -18.965}, {28.584, -32.11}, {48.3115, -5.7144}});
    const Row rows[] = {
        {"short-edge", shortEdge, 3, 0.1},  {"short-edge-R", shortEdge, 3, 6}, {"bent-out", bentOut, 4, 1},
        {"bent-in", bentIn, 4, 1},          {"hollow-cusp", cusp, 3, 2},       {"hollow-cusp-R", cusp, 3, 5},
        {"line-to-hollow-arc", dent, 2, 4}, {"thin-spike", spike, 1, 5},       {"thin-spike-R10", spike, 1, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VekHstReset();
        ExpectContour(row.name, row.figure, Contour(Pick(row.figure), row.x, row.R), {row.x, row.R});
    }
}

TEST_F(ContourTest, DerivedRowsOfNoOrNegativeDistance) {
    // Row 11's contour at 5 of the rectangle, then a derived row at 0 (a copy of it) and at -2 (its
    // inward offset: the outline 3 from the rectangle).
    Shape rect = RectangleShape(0, 0, 40, 20);
    FigureRef figure = Pick(rect);
    FigureRef first{0, -1};
    ASSERT_TRUE(MakeContourClearance(kRow11, figure, &first, 5.0, 3.0));
    int32_t copy = Contour(first, 0.0, 0.0);
    ExpectContour("derived-zero", rect, copy, {5.0, 0.0});
    int32_t inward = Contour(first, -2.0, 0.0);
    ExpectContour("derived-negative", rect, inward, {3.0, 0.0});
}

TEST_F(ContourTest, MergeFailingAtTheThirdPieceShowsItsNumber) {
    FigureRef figure = Pick(RectangleShape(0, 0, 40, 20));
    // The contour starts as a copy of the figure; every merge of a piece that crosses it first makes two
    // working copies. Refusing the third merge's first copy fails it before anything is cut. (A convex
    // figure is grown without merges the usual way: the pieces are united one at a time here.)
    VekHstFailCalls("VekSgmEditSegment", 5, 1);
    FigureRef result{0, -1};
    EXPECT_FALSE(MakeContourClearance(kRow11, figure, &result, 5.0, 3.0, ContourUnion::kOneAtATime));
    EXPECT_EQ(result.id, -1);
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"형상을 Join 할 수 없습니다.(3)");
    // The contour stays as far as it had grown, the top and right stadiums united with the rectangle:
    // two bands, the quarter disc between them and the two half discs at their far ends. No piece is left.
    std::vector<int32_t> segs = vekbuild::AllSegments();
    ASSERT_EQ(segs.size(), 2u);
    int32_t contour = segs[0] == figure.id ? segs[1] : segs[0];
    EXPECT_EQ(VekSgmGetLayer(contour), kRowLayer);
    EXPECT_NEAR(std::fabs(SignedArea(Outline(contour))), 800 + 200 + 100 + 25 * kPi / 4 + 25 * kPi, 1e-6);
}

// A row whose layer the host refuses makes nothing: the copy the contour grows from (which starts on the
// picked figure's layer) and a circle's contour are deleted, not left where the next pick would find them.
TEST_F(ContourTest, RowLayerRefusedLeavesNothing) {
    const Shape figures[] = {RectangleShape(0, 0, 40, 20), {MakeCircleRecord({3, 4}, 10.0)}};
    for (const Shape& shape : figures) {
        for (bool badLayer : {true, false}) {
            VekHstReset();
            VekHstClearFaults();
            ContourRow row = kRow11;
            if (badLayer) row.layer = -7;
            FigureRef figure = Pick(shape);
            if (!badLayer) VekHstFailCalls("VekSgmChangeLayer", 0, 1);
            FigureRef result{0, -1};
            EXPECT_FALSE(MakeContourClearance(row, figure, &result, 5.0, 3.0));
            EXPECT_EQ(result.id, -1);
            EXPECT_EQ(vekbuild::AllSegments(), std::vector<int32_t>{figure.id});
        }
    }
}

// A host that refuses the clean-up's deletes ends the contour: a picked figure whose top side is drawn as
// two lines cannot be made whole, and the contour is not built on it; nothing is left of the row.
TEST_F(ContourTest, ARefusedCleanUpEndsTheContour) {
    FigureRef figure = Pick(PolygonShape({{0, 20}, {20, 20}, {40, 20}, {40, 0}, {0, 0}}));
    VekHstFailCalls("VekElmDeleteElement", 0, 1000000);
    FigureRef result{0, -1};
    EXPECT_FALSE(MakeContourClearance(kRow11, figure, &result, 5.0, 3.0));
    EXPECT_EQ(result.id, -1);
    EXPECT_EQ(vekbuild::AllSegments(), (std::vector<int32_t>{figure.id}));
}

TEST_F(ContourTest, OpenFigureIsRefused) {
    int32_t seg = vekbuild::NewSegment(kFigureLayer);
    vekbuild::AddLine(seg, {0, 0}, {10, 0});
    vekbuild::AddLine(seg, {10, 0}, {10, 10});
    FigureRef result{0, -1};
    EXPECT_FALSE(MakeContourClearance(kRow11, FigureRef{kTag, seg}, &result, 5.0, 3.0));
    EXPECT_EQ(result.id, -1);
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"형상이 결합이 되어있어야 합니다.");
    EXPECT_EQ(vekbuild::AllSegments().size(), 1u);
}

}  // namespace
