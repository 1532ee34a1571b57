// Area, centroid and sense of segments, and the common tangents of two circles.
#include <gtest/gtest.h>

#include "tests/veklib/KernelCheck.h"
#include "veklib/Build.h"
#include "veklib/Measure.h"

namespace {

using kcheck::kPi;
using kcheck::P;

class Measure : public ::testing::Test {
protected:
    void SetUp() override { VekHstReset(); }
};

double Area(int32_t seg) {
    FigureRef ref{0, seg};
    return VekAriClcArea(&ref);
}
Point2 Centre(int32_t seg) {
    FigureRef ref{0, seg};
    Point2 c{-1e9, -1e9};
    EXPECT_EQ(VekAriClcCenter(&ref, &c), 0);
    return c;
}

struct Figure {
    const char* name;
    int32_t seg;
    double area;    // worked out by hand
    Point2 centre;  // likewise
    int sense;      // as built
};

// Area and centroid in both senses; the sense flips with VekFigReverse.
void ExpectFigure(const Figure& f, double tol = 1e-9) {
    SCOPED_TRACE(f.name);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_NEAR(Area(f.seg), f.area, tol);
        Point2 c = Centre(f.seg);
        EXPECT_NEAR(c.x, f.centre.x, tol);
        EXPECT_NEAR(c.y, f.centre.y, tol);
        EXPECT_EQ(VekFigGetDirection(f.seg), pass == 0 ? f.sense : 3 - f.sense);
        ASSERT_EQ(VekFigReverse(f.seg), f.seg);
    }
}

TEST_F(Measure, AreasCentresAndSensesOfTheBasicFigures) {
    const double r = 3;
    const double round[4] = {r, r, r, r};
    ExpectFigure({"rectangle", vekbuild::Rectangle(0, 0, 0, 40, 20), 800, P(20, 10), 1});
    ExpectFigure({"circle", vekbuild::Circle(0, {3, 4}, 5), 25 * kPi, P(3, 4), 1});
    ExpectFigure({"slot", vekbuild::Slot(0, {0, 0}, {20, 0}, 5), 20 * 10 + 25 * kPi, P(10, 0), 1});
    ExpectFigure({"rounded rectangle", vekbuild::CorneredRectangle(0, 0, 0, 40, 20, round), 40 * 20 - (4 - kPi) * r * r,
                  P(20, 10), 1});
}

// A fillet of radius 4 at (40, 20) and a chamfer of leg 3 at (0, 0): the rectangle less the corner
// piece (a 4 x 4 square less a quarter disk) and the chamfer's triangle.
TEST_F(Measure, FilletAndChamferTakeTheirPiecesOff) {
    const double radii[4] = {0, 4, 0, -3};
    int32_t seg = vekbuild::CorneredRectangle(0, 0, 0, 40, 20, radii);
    double quarter = 4 * kPi, g = 16 / (3 * kPi);  // quarter disk's area and centroid offset
    double pieceArea = 16 - quarter;
    Point2 pieceMoment{16 * 38 - quarter * (36 + g), 16 * 18 - quarter * (16 + g)};
    double area = 800 - pieceArea - 4.5;
    Point2 centre{(800 * 20 - pieceMoment.x - 4.5 * 1) / area, (800 * 10 - pieceMoment.y - 4.5 * 1) / area};
    ExpectFigure({"fillet and chamfer", seg, area, centre, 1});
}

// An arc of the other direction: a half-disk bite out of the top side, the outline still clockwise.
TEST_F(Measure, HollowArcTakesItsSegmentOff) {
    int32_t seg = vekbuild::NewSegment(0);
    vekbuild::AddLine(seg, {0, 20}, {10, 20});
    vekbuild::AddArc(seg, {20, 20}, {10, 20}, {30, 20}, kArcCounterClockwise);  // down through (20, 10)
    vekbuild::AddLine(seg, {30, 20}, {40, 20});
    vekbuild::AddLine(seg, {40, 20}, {40, 0});
    vekbuild::AddLine(seg, {40, 0}, {0, 0});
    vekbuild::AddLine(seg, {0, 0}, {0, 20});
    ASSERT_TRUE(VekFigIsClosed(seg));
    double half = 50 * kPi, area = 800 - half;
    Point2 centre{20, (800 * 10 - half * (20 - 40 / (3 * kPi))) / area};
    ExpectFigure({"bitten rectangle", seg, area, centre, 1});
}

// A circle divided once is a full-turn arc: still the whole disk.
TEST_F(Measure, FullTurnArcAndFarFromTheOrigin) {
    int32_t arc = vekbuild::NewSegment(0);
    vekbuild::AddArc(arc, {1, 1}, {3, 1}, {3, 1}, kArcClockwise);
    ExpectFigure({"full-turn arc", arc, 4 * kPi, P(1, 1), 1});
    int32_t far = vekbuild::Rectangle(0, 1e6, 2e6, 1e6 + 40, 2e6 + 20);
    ExpectFigure({"far rectangle", far, 800, P(1e6 + 20, 2e6 + 10), 1}, 1e-6);
}

// A circle's sense is its record's byte at offset 32.
TEST_F(Measure, CircleSenseIsItsFlagByte) {
    ElementRecord c = MakeCircleRecord({0, 0}, 2);
    reinterpret_cast<unsigned char*>(&c)[record_offset::kCircleFlagByte] = 7;
    int32_t seg = vekbuild::NewSegment(0);
    vekbuild::AddRecord(seg, c);
    EXPECT_EQ(VekFigGetDirection(seg), 2);
    EXPECT_NEAR(Area(seg), 4 * kPi, 1e-12);
}

// An open chain is measured closed by a line from its tail to its head, but it has no sense; a
// closed chain that encloses nothing has no area, no sense, and the centre of its lines.
TEST_F(Measure, OpenAndDegenerateOutlines) {
    int32_t open = vekbuild::NewSegment(0);
    vekbuild::AddLine(open, {0, 20}, {40, 20});
    vekbuild::AddLine(open, {40, 20}, {40, 0});
    vekbuild::AddLine(open, {40, 0}, {0, 0});
    ASSERT_FALSE(VekFigIsClosed(open));
    EXPECT_NEAR(Area(open), 800, 1e-9);
    EXPECT_EQ(VekFigGetDirection(open), -1);
    int32_t flat = vekbuild::NewSegment(0);
    vekbuild::AddLine(flat, {0, 0}, {10, 0});
    vekbuild::AddLine(flat, {10, 0}, {0, 0});
    VekFigSetClosed(flat, 1);
    EXPECT_EQ(Area(flat), 0.0);
    EXPECT_EQ(VekFigGetDirection(flat), -1);
    Point2 c = Centre(flat);
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    int32_t empty = vekbuild::NewSegment(0);
    FigureRef e{0, empty}, missing{0, 999999};
    Point2 untouched{7, 7};
    EXPECT_EQ(VekAriClcCenter(&e, &untouched), -1);
    EXPECT_EQ(untouched.x, 7);
    EXPECT_EQ(VekAriClcArea(&missing), -1.0);
    EXPECT_EQ(VekAriClcArea(nullptr), -1.0);
    EXPECT_EQ(VekAriClcCenter(&missing, &untouched), -1);
    EXPECT_EQ(VekFigGetDirection(999999), -1);
}

// Elements of no length, and gaps, in a record list: the loops close over them.
TEST(MeasureLoops, PointElementsAndGapsChangeNothing) {
    std::vector<ElementRecord> list = {kcheck::Line(0, 20, 40, 20), kcheck::Line(40, 20, 40, 20),
                                       kcheck::Line(40, 20, 40, 0), kcheck::Line(40, 0, 0, 0)};
    std::vector<ElementRecord> loops = vek::ClosedLoops(list.data(), list.size());
    ASSERT_EQ(loops.size(), 5u);  // the gap from (0, 0) back to (0, 20) closed by a line
    vek::AreaMoments m = vek::LoopMoments(loops);
    EXPECT_NEAR(m.area, -800, 1e-9);  // clockwise
    EXPECT_NEAR(m.momentX / m.area, 20, 1e-9);
    EXPECT_NEAR(m.momentY / m.area, 10, 1e-9);
    EXPECT_EQ(vek::LoopSense(loops), 1);
}

// ---- Common tangents -------------------------------------------------------------------------

// Independent check: the line touches each circle at its own end (radius to the end perpendicular to
// the line, of the circle's length).
void ExpectTangentLine(const ElementRecord& line, Point2 c1, double r1, Point2 c2, double r2) {
    ASSERT_EQ(line.kind, kKindLine);
    Point2 t1 = LineStart(line), t2 = LineEnd(line);
    EXPECT_NEAR(kcheck::Len(t1, c1), r1, 1e-9);
    EXPECT_NEAR(kcheck::Len(t2, c2), r2, 1e-9);
    double len = kcheck::Len(t1, t2);
    if (len < 1e-9) return;
    Point2 d{(t2.x - t1.x) / len, (t2.y - t1.y) / len};
    EXPECT_NEAR((t1.x - c1.x) * d.x + (t1.y - c1.y) * d.y, 0, 1e-9);
    EXPECT_NEAR((t2.x - c2.x) * d.x + (t2.y - c2.y) * d.y, 0, 1e-9);
}

int Tangent(const ElementRecord& a, const ElementRecord& b, Point2 n1, Point2 n2, ElementRecord* line) {
    return VekAriTanLin2Arcs(&a, &b, &n1, &n2, line);
}

TEST(Tangents, FourTangentsAndTheOneNearestTheGivenPoints) {
    ElementRecord a = MakeCircleRecord({0, 0}, 5);
    ElementRecord b = kcheck::ArcDeg({30, 0}, 5, 90, 180);   // only the circle counts, not the sweep
    double cb = 5.0 / 3.0, sb = 5.0 * std::sqrt(8.0) / 3.0;  // cos and sin of the inner tangents' angle, times r
    struct Pick {
        Point2 n1, n2, t1, t2;
    } picks[] = {
        {{0, 6}, {30, 6}, {0, 5}, {30, 5}},
        {{0, -6}, {30, -6}, {0, -5}, {30, -5}},
        {{1.6, 4.7}, {28.3, -4.7}, {cb, sb}, {30 - cb, -sb}},
        {{1.6, -4.7}, {28.3, 4.7}, {cb, -sb}, {30 - cb, sb}},
    };
    for (const Pick& p : picks) {
        ElementRecord line{};
        ASSERT_EQ(Tangent(a, b, p.n1, p.n2, &line), 4);
        ExpectTangentLine(line, {0, 0}, 5, {30, 0}, 5);
        EXPECT_NEAR(kcheck::Len(LineStart(line), p.t1), 0, 1e-9) << "from the first circle";
        EXPECT_NEAR(kcheck::Len(LineEnd(line), p.t2), 0, 1e-9) << "to the second";
    }
}

TEST(Tangents, CountsForEveryPlacementOfTwoCircles) {
    struct Case {
        Point2 c2;
        double r1, r2;
        int count;
    } cases[] = {
        {{20, 0}, 5, 2, 4},         // apart, unequal radii
        {{8, 0}, 5, 5, 2},          // crossing
        {{10, 0}, 5, 5, 3},         // touching outside: the inner pair is one line at (5, 0)
        {{2, 0}, 5, 3, 1},          // touching inside: one line at (5, 0)
        {{1, 0}, 5, 3, 0},          // one inside the other
        {{0, 0}, 5, 3, 0},          // concentric
        {{0, 0}, 5, 5, 0},          // one circle
        {{10 + 5e-7, 0}, 5, 5, 3},  // touching within the tolerance
        {{5e-7, 0}, 5, 3, 0},       // concentric within the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("second circle at (" + std::to_string(c.c2.x) + ", 0), radii " + std::to_string(c.r1) + ", " +
                     std::to_string(c.r2));
        ElementRecord a = kcheck::ArcDeg({0, 0}, c.r1, 0, 90), b = MakeCircleRecord(c.c2, c.r2);
        a.kind = kKindCorner;
        // Every tangent of each placement, picked in turn by points on it.
        for (int side = -1; side <= 1; side += 2) {
            ElementRecord line = kcheck::Line(9, 9, 9, 9);
            int n = Tangent(a, b, {c.c2.x / 2, side * 50.0}, {c.c2.x / 2, side * 50.0}, &line);
            ASSERT_EQ(n, c.count);
            if (n == 0) {
                EXPECT_EQ(LineStart(line).x, 9);  // left as it was
                continue;
            }
            ExpectTangentLine(line, {0, 0}, c.r1, c.c2, c.r2);
        }
    }
    ElementRecord a = MakeCircleRecord({0, 0}, 5), b = MakeCircleRecord({10, 0}, 5), line{};
    ASSERT_EQ(Tangent(a, b, {5, 0.1}, {5, -0.1}, &line), 3);
    EXPECT_NEAR(kcheck::Len(LineStart(line), {5, 0}), 0, 1e-12);
    EXPECT_NEAR(kcheck::Len(LineEnd(line), {5, 0}), 0, 1e-12);
}

TEST(Tangents, BadInput) {
    ElementRecord a = MakeCircleRecord({0, 0}, 5), l = kcheck::Line(0, 0, 1, 1), out{};
    Point2 n{0, 0};
    EXPECT_EQ(VekAriTanLin2Arcs(&a, &l, &n, &n, &out), -1);
    EXPECT_EQ(VekAriTanLin2Arcs(&a, &a, &n, nullptr, &out), -1);
    EXPECT_EQ(VekAriTanLin2Arcs(&a, &a, &n, &n, nullptr), -1);
}

}  // namespace
