// Uniting two closed outlines: crossing, apart, nested, touching, sharing stretches of lines and arcs;
// the messages and what is left in the drawing on every path; welding chains whose ends nearly meet.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "hostapi/VekLib.h"
#include "geometry/Merge.h"
#include "geometry/Primitives.h"
#include "tests/geometry/Support.h"

namespace {

using geomtest::DrawingTest;
using geomtest::kTestPi;
using geomtest::OutlineArea;
using geomtest::Ref;
using geomtest::SameVertexSet;
using geomtest::Vertices;
using vekbuild::AddArc;
using vekbuild::AddLine;
using vekbuild::NewSegment;

constexpr int32_t kLayer = 3;

class MergeTest : public DrawingTest {
protected:
    // A segment nobody touches: it must survive every merge.
    void SetUp() override {
        DrawingTest::SetUp();
        bystander_ = vekbuild::Rectangle(1, 100, 100, 101, 101);
    }
    // The drawing holds exactly the bystander and `want`.
    void ExpectSegmentsLeft(std::set<int32_t> want, const char* what = "") {
        want.insert(bystander_);
        std::vector<int32_t> all = geomtest::Segments();
        EXPECT_EQ(std::set<int32_t>(all.begin(), all.end()), want) << what;
    }
    // The message log holds exactly this one message box (UTF-8), or none for nullptr.
    void ExpectMessage(const char* utf8) {
        if (!utf8) {
            EXPECT_EQ(VekHstMessageCount(), 0);
            return;
        }
        ASSERT_EQ(VekHstMessageCount(), 1);
        EXPECT_EQ(VekHstMessageKind(0), kVekMessageBox);
        EXPECT_STREQ(VekHstMessageText(0), utf8);
    }
    int32_t bystander_ = -1;
};

// Both squares clockwise; they cross at (10,5) and (5,10).
struct TwoSquares {
    int32_t a = vekbuild::Rectangle(1, 0, 0, 10, 10);
    int32_t b = vekbuild::Rectangle(1, 5, 5, 15, 15);
};

const std::vector<Point2> kEightSided{{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}};

TEST_F(MergeTest, CrossingSquaresGiveTheEightSidedOutline) {
    TwoSquares s;
    Point2 points[kCrossingSlots];
    ASSERT_EQ(CountCrossings(Ref(s.a), s.b, points), 2);
    EXPECT_TRUE(SameVertexSet({points[1], points[2]}, {{10, 5}, {5, 10}}, 1e-9));

    FigureRef a = Ref(s.a, 42);
    ASSERT_TRUE(MergeOutline(&a, s.b, kLayer));
    EXPECT_EQ(a.tag, 42);
    EXPECT_NE(a.id, s.a);
    EXPECT_NE(a.id, s.b);
    EXPECT_TRUE(VekFigIsClosed(a.id));
    NormalizeFigure(a);  // pieces end at the crossings: collinear runs join into the eight sides
    EXPECT_TRUE(SameVertexSet(Vertices(a.id), kEightSided, 1e-9));
    EXPECT_NEAR(OutlineArea(a.id), 175.0, 1e-9);
    EXPECT_LT(geomtest::SignedArea(geomtest::Outline(a.id)), 0.0);  // clockwise, as its inputs
    ExpectSegmentsLeft({a.id});
    ExpectMessage(nullptr);
}

TEST_F(MergeTest, PiecesMetAtTheirTailsAreTurnedAndReadAgain) {
    // B drawn counter-clockwise: the walk meets B's pieces at their tails and turns them round before
    // taking them on, so what it read of their ends before no longer holds.
    struct Row {
        const char* what;
        bool slot;    // a square crossing A's corner, or a slot about (5, 5) and (15, 5) of radius 2
        double area;  // the slot adds the band 10..15 x 3..7 and the half disc about (15, 5)
    };
    const Row rows[] = {{"square", false, 175.0}, {"slot", true, 100.0 + 20.0 + 2.0 * kTestPi}};
    for (const Row& r : rows) {
        SetUp();
        int32_t a0 = vekbuild::Rectangle(1, 0, 0, 10, 10);
        int32_t b0 = r.slot ? vekbuild::Slot(1, {5, 5}, {15, 5}, 2)
                            : vekbuild::Polygon(1, {{5, 5}, {15, 5}, {15, 15}, {5, 15}});
        if (r.slot) {
            ASSERT_NE(VekFigReverse(b0), -1);
        }
        ASSERT_GT(geomtest::SignedArea(geomtest::Outline(b0)), 0.0) << r.what;  // counter-clockwise
        FigureRef a = Ref(a0);
        ASSERT_TRUE(MergeOutline(&a, b0, kLayer)) << r.what;
        EXPECT_TRUE(VekFigIsClosed(a.id)) << r.what;
        EXPECT_NEAR(OutlineArea(a.id), r.area, 1e-9) << r.what;
        ExpectSegmentsLeft({a.id}, r.what);
        ExpectMessage(nullptr);
    }
}

TEST_F(MergeTest, FiguresThatDoNotCrossKeepTheLargerTiesGoingToB) {
    struct Row {
        const char* what;
        double a[4], b[4];  // x0, y0, x1, y1
        int32_t crossings;
        bool keepsA;
    };
    const Row rows[] = {
        {"B inside A", {0, 0, 10, 10}, {2, 2, 4, 4}, 0, true},
        {"A inside B", {2, 2, 4, 4}, {0, 0, 10, 10}, 0, false},
        {"apart, A larger", {0, 0, 10, 10}, {20, 0, 25, 5}, 0, true},
        {"apart, B larger", {0, 0, 5, 5}, {20, 0, 30, 10}, 0, false},
        {"apart, equal areas", {0, 0, 10, 10}, {20, 0, 30, 10}, 0, false},
        {"touching at a corner, A larger", {0, 0, 10, 10}, {10, 10, 15, 15}, 1, true},
        {"touching at a corner, equal", {0, 0, 10, 10}, {10, 10, 20, 20}, 1, false},
    };
    for (const Row& r : rows) {
        SetUp();  // a fresh drawing per row
        int32_t a0 = vekbuild::Rectangle(1, r.a[0], r.a[1], r.a[2], r.a[3]);
        int32_t b0 = vekbuild::Rectangle(2, r.b[0], r.b[1], r.b[2], r.b[3]);
        Point2 points[kCrossingSlots];
        EXPECT_EQ(CountCrossings(Ref(a0), b0, points), r.crossings) << r.what;
        FigureRef a = Ref(a0);
        ASSERT_TRUE(MergeOutline(&a, b0, kLayer)) << r.what;
        const double* kept = r.keepsA ? r.a : r.b;
        EXPECT_NEAR(OutlineArea(a.id), (kept[2] - kept[0]) * (kept[3] - kept[1]), 1e-9) << r.what;
        EXPECT_TRUE(SameVertexSet(
            Vertices(a.id), {{kept[0], kept[1]}, {kept[2], kept[1]}, {kept[2], kept[3]}, {kept[0], kept[3]}}, 1e-12))
            << r.what;
        if (r.keepsA) {
            EXPECT_EQ(a.id, a0) << r.what;
            ExpectSegmentsLeft({a0}, r.what);  // B deleted
        } else {
            EXPECT_NE(a.id, b0) << r.what;  // a copy of B, on B's layer; B is the caller's to delete
            EXPECT_EQ(VekSgmGetLayer(a.id), 2) << r.what;
            ExpectSegmentsLeft({a.id, b0}, r.what);
        }
    }
}

// Area of the union of two circles of radius r whose centres are d apart, from the lens between them.
double TwoCircleUnion(double r, double d) {
    double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    return 2 * kTestPi * r * r - lens;
}

TEST_F(MergeTest, CurvedAndTouchingOutlinesAgainstClosedFormAreas) {
    struct Row {
        const char* what;
        int32_t a, b;
        double area;
        bool keepsB = false;  // met in fewer than two points: A becomes a copy of B, B is the caller's
    };
    // Half discs of one circle, above and below their common diameter: the arcs run on the circle's
    // two halves, each with the other's ends, and both must stay.
    int32_t upper = NewSegment(1);
    AddArc(upper, {0, 0}, {-10, 0}, {10, 0}, kArcClockwise);
    AddLine(upper, {10, 0}, {-10, 0});
    VekFigSetClosed(upper, 1);
    int32_t lower = NewSegment(1);
    AddArc(lower, {0, 0}, {10, 0}, {-10, 0}, kArcClockwise);
    AddLine(lower, {-10, 0}, {10, 0});
    VekFigSetClosed(lower, 1);
    const Row rows[] = {
        {"two circles", vekbuild::Circle(1, {0, 0}, 5), vekbuild::Circle(1, {8, 0}, 5), TwoCircleUnion(5, 8)},
        {"circles nearly apart", vekbuild::Circle(1, {0, 0}, 5), vekbuild::Circle(1, {9.9, 0}, 5),
         TwoCircleUnion(5, 9.9)},
        // Centred on the rectangle's right side, half the circle lies outside.
        {"rectangle and circle on its edge", vekbuild::Rectangle(1, 0, 0, 40, 20), vekbuild::Circle(1, {40, 10}, 5),
         800 + kTestPi * 25 / 2},
        {"half discs of one circle", upper, lower, kTestPi * 100},
        // Outlines that touch along a stretch or at several points without crossing.
        {"squares sharing a side", vekbuild::Rectangle(1, 0, 0, 10, 10), vekbuild::Rectangle(1, 10, 0, 20, 10), 200},
        {"squares sharing part of a side", vekbuild::Rectangle(1, 0, 0, 10, 10), vekbuild::Rectangle(1, 10, 5, 20, 15),
         200},
        {"square and its inscribed circle", vekbuild::Rectangle(1, 0, 0, 10, 10), vekbuild::Circle(1, {5, 5}, 5), 100},
        {"inscribed circle and its square", vekbuild::Circle(1, {5, 5}, 5), vekbuild::Rectangle(1, 0, 0, 10, 10), 100},
        {"one square twice", vekbuild::Rectangle(1, 0, 0, 10, 10), vekbuild::Rectangle(1, 0, 0, 10, 10), 100},
        // One circle twice has no single meeting point.
        {"one circle twice", vekbuild::Circle(1, {5, 5}, 5), vekbuild::Circle(1, {5, 5}, 5), 25 * kTestPi, true},
    };
    std::set<int32_t> results;
    for (const Row& r : rows) {
        FigureRef a = Ref(r.a);
        ASSERT_TRUE(MergeOutline(&a, r.b, kLayer)) << r.what;
        EXPECT_TRUE(VekFigIsClosed(a.id)) << r.what;
        EXPECT_NEAR(OutlineArea(a.id), r.area, 1e-6 * r.area) << r.what;
        results.insert(a.id);
        if (r.keepsB) results.insert(r.b);
    }
    ExpectSegmentsLeft(results);
    ExpectMessage(nullptr);
}

// A U of 80 x 60 whose notch is 40 wide and 40 deep (area 3200), and a square frame of side 100 and wall
// 10 whose inside opens through a gap 20 wide in its bottom wall (area 3400); both clockwise.
int32_t NotchedU() {
    return vekbuild::Polygon(1, {{0, 0}, {0, 60}, {20, 60}, {20, 20}, {60, 20}, {60, 60}, {80, 60}, {80, 0}});
}
int32_t OpenFrame() {
    const std::vector<Point2> corners{{0, 0},   {0, 100}, {100, 100}, {100, 0}, {60, 0},  {60, 10},
                                      {90, 10}, {90, 90}, {10, 90},   {10, 10}, {40, 10}, {40, 0}};
    return vekbuild::Polygon(1, corners);
}
// The rectangle (0,0)-(40,20) with a round bite of radius 10 out of its top about (20,20), and the half
// disc that fills the bite: the two run along the bite's arc against each other.
int32_t BittenRectangle() {
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 0}, {0, 20});
    AddLine(seg, {0, 20}, {10, 20});
    AddArc(seg, {20, 20}, {10, 20}, {30, 20}, kArcCounterClockwise);
    AddLine(seg, {30, 20}, {40, 20});
    AddLine(seg, {40, 20}, {40, 0});
    AddLine(seg, {40, 0}, {0, 0});
    VekFigSetClosed(seg, 1);
    return seg;
}
int32_t BiteFiller() {
    int32_t seg = NewSegment(1);
    AddArc(seg, {20, 20}, {30, 20}, {10, 20}, kArcClockwise);
    AddLine(seg, {10, 20}, {30, 20});
    VekFigSetClosed(seg, 1);
    return seg;
}

// A figure set against the other's side meets it at the two ends of the stretch they share, and the two
// run along it against each other: the stretch lies inside the union. From within a notch or a cavity the
// stretch lies farther out than the figure's own first side, so a walk offered it went across and lost
// the figure. Areas add up, whichever of the two is A.
TEST_F(MergeTest, FiguresSetAgainstASideFromWithinANotchAreKept) {
    struct Row {
        const char* what;
        int32_t (*a)();
        std::vector<Point2> b;  // a polygon, clockwise; empty: the bite's filler
        double area;
    };
    const Row rows[] = {
        {"a triangle on the notch's floor", NotchedU, {{35, 20}, {40, 30}, {45, 20}}, 3200 + 50},
        {"a square against the notch's wall", NotchedU, {{20, 40}, {20, 50}, {30, 50}, {30, 40}}, 3200 + 100},
        {"a square filling the notch's corner", NotchedU, {{20, 20}, {20, 30}, {30, 30}, {30, 20}}, 3200 + 100},
        {"a triangle on the cavity's floor", OpenFrame, {{70, 10}, {75, 20}, {80, 10}}, 3400 + 50},
        {"a triangle under the cavity's roof", OpenFrame, {{30, 90}, {40, 90}, {35, 80}}, 3400 + 50},
        {"a triangle on the frame's outside", OpenFrame, {{70, 100}, {75, 110}, {80, 100}}, 3400 + 50},
        {"the half disc filling a round bite", BittenRectangle, {}, 800},
    };
    for (const Row& r : rows)
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (swapped ? ", swapped" : ""));
            VekHstReset();
            int32_t first = r.a(), second = r.b.empty() ? BiteFiller() : vekbuild::Polygon(1, r.b);
            FigureRef a = Ref(swapped ? second : first);
            ASSERT_TRUE(MergeOutline(&a, swapped ? first : second, kLayer));
            EXPECT_TRUE(VekFigIsClosed(a.id));
            EXPECT_NEAR(OutlineArea(a.id), r.area, 1e-9 * r.area);
            EXPECT_EQ(VekHstMessageCount(), 0);
        }
}

// The contour of the 40 x 20 rectangle at distance 5 grows from a copy of the rectangle by one stadium
// per side: the top and the right side's stadiums share the end circle about (40,20) exactly.
TEST_F(MergeTest, StadiumsSharingAnEndCircleUniteExactly) {
    int32_t rectangle = vekbuild::Rectangle(1, 0, 0, 40, 20);
    Point2 origin{0, 0};
    FigureRef u = Ref(VekSgmEditSegment(rectangle, &origin, &origin, 0.0, 1.0, 0));
    int32_t top = vekbuild::Slot(1, {0, 20}, {40, 20}, 5);
    ASSERT_TRUE(MergeOutline(&u, top, kLayer));
    VekSgmDeleteSegment(top);  // as the contour does after every merge
    // The rectangle with a band of rounded ends on top.
    EXPECT_NEAR(OutlineArea(u.id), 800 + 200 + 25 * kTestPi, 1e-9);
    ExpectSegmentsLeft({rectangle, u.id}, "after the top stadium");

    int32_t right = vekbuild::Slot(1, {40, 20}, {40, 0}, 5);
    ASSERT_TRUE(MergeOutline(&u, right, kLayer));
    VekSgmDeleteSegment(right);
    // The rectangle, the top and right bands, and of the end circles: the outer halves about (0,20) and
    // (40,0), and the outer quarter about (40,20).
    EXPECT_NEAR(OutlineArea(u.id), 800 + 200 + 100 + 25 * kTestPi / 2 + 25 * kTestPi / 4 + 25 * kTestPi / 2, 1e-9);
    EXPECT_TRUE(VekFigIsClosed(u.id));
    ExpectSegmentsLeft({rectangle, u.id}, "after the right stadium");

    // The bottom and left stadiums close the ring: the rectangle grown by 5 with rounded corners.
    for (int32_t piece : {vekbuild::Slot(1, {40, 0}, {0, 0}, 5), vekbuild::Slot(1, {0, 0}, {0, 20}, 5)}) {
        ASSERT_TRUE(MergeOutline(&u, piece, kLayer));
        VekSgmDeleteSegment(piece);
    }
    EXPECT_NEAR(OutlineArea(u.id), 800 + 2 * 40 * 5 + 2 * 20 * 5 + 25 * kTestPi, 1e-9);
    ExpectSegmentsLeft({rectangle, u.id}, "after all four stadiums");
    ExpectMessage(nullptr);
}

// A band of width 10 along an upper or lower half of the circle of radius 10 about the origin, clockwise,
// with round ends of radius 5 about the arc's ends (-10,0) and (10,0).
int32_t HalfBand(bool upper) {
    int32_t seg = NewSegment(1);
    if (upper) {
        AddArc(seg, {0, 0}, {-15, 0}, {15, 0}, kArcClockwise);
        AddArc(seg, {10, 0}, {15, 0}, {5, 0}, kArcClockwise);
        AddArc(seg, {0, 0}, {5, 0}, {-5, 0}, kArcCounterClockwise);
        AddArc(seg, {-10, 0}, {-5, 0}, {-15, 0}, kArcClockwise);
    } else {
        AddArc(seg, {0, 0}, {15, 0}, {-15, 0}, kArcClockwise);
        AddArc(seg, {-10, 0}, {-15, 0}, {-5, 0}, kArcClockwise);
        AddArc(seg, {0, 0}, {-5, 0}, {5, 0}, kArcCounterClockwise);
        AddArc(seg, {10, 0}, {5, 0}, {15, 0}, kArcClockwise);
    }
    VekFigSetClosed(seg, 1);
    return seg;
}

// The contour of a circle drawn as two half arcs: the two bands share their end circles exactly and their
// outer arcs are the two halves of one circle; the union is the disc of radius 15.
TEST_F(MergeTest, BandsAlongTheTwoHalvesOfACircleGiveTheGrownDisc) {
    int32_t figure = NewSegment(1);
    AddArc(figure, {0, 0}, {-10, 0}, {10, 0}, kArcClockwise);
    AddArc(figure, {0, 0}, {10, 0}, {-10, 0}, kArcClockwise);
    VekFigSetClosed(figure, 1);
    Point2 origin{0, 0};
    FigureRef u = Ref(VekSgmEditSegment(figure, &origin, &origin, 0.0, 1.0, 0));
    for (bool upper : {true, false}) {
        int32_t band = HalfBand(upper);
        ASSERT_TRUE(MergeOutline(&u, band, kLayer)) << upper;
        VekSgmDeleteSegment(band);
    }
    EXPECT_NEAR(OutlineArea(u.id), 225 * kTestPi, 1e-9);
    ExpectSegmentsLeft({figure, u.id});
    ExpectMessage(nullptr);
}

TEST_F(MergeTest, CrossingsOnElementsPastTheHundredthCount) {
    // The square (5,5)-(15,15) with every side drawn as 40 lines: the crossings lie on its bottom and
    // left sides, elements 81 to 160.
    std::vector<Point2> pts;
    const Point2 corners[4] = {{5, 15}, {15, 15}, {15, 5}, {5, 5}};
    for (int side = 0; side < 4; ++side) {
        Point2 p = corners[side], q = corners[(side + 1) % 4];
        for (int i = 0; i < 40; ++i) pts.push_back({p.x + (q.x - p.x) * i / 40, p.y + (q.y - p.y) * i / 40});
    }
    int32_t b = vekbuild::Polygon(1, pts);
    ASSERT_EQ(VekSgmGetElementCount(b), 160);
    FigureRef a = Ref(vekbuild::Rectangle(1, 0, 0, 10, 10));
    ASSERT_TRUE(MergeOutline(&a, b, kLayer));
    EXPECT_NEAR(OutlineArea(a.id), 175.0, 1e-9);
    ExpectSegmentsLeft({a.id});
}

// A closed comb whose 60 teeth reach up through the line y = 5: 120 crossings with the square above.
int32_t Comb() {
    std::vector<Point2> pts{{0, 0}};
    for (int i = 0; i < 60; ++i) {
        pts.push_back({i + 0.25, 6});
        pts.push_back({i + 0.5, 4});
    }
    pts.push_back({60, 0});
    return vekbuild::Polygon(1, pts);
}

TEST_F(MergeTest, MoreCrossingsThanTheListHoldsAreRefusedBeforeCutting) {
    int32_t comb = Comb();
    int32_t square = vekbuild::Rectangle(1, -1, 5, 61, 10);
    struct Guarded {
        Point2 list[kCrossingSlots];
        Point2 guard;
    } g;
    std::memset(&g, 0, sizeof g);
    g.guard = Point2{123.0, 456.0};
    EXPECT_EQ(CountCrossings(Ref(comb), square, g.list), kCrossingSlots);
    EXPECT_EQ(g.guard.x, 123.0);
    EXPECT_EQ(g.guard.y, 456.0);
    for (int i = 1; i <= kCrossingRoom; ++i) EXPECT_NEAR(g.list[i].y, 5.0, 1e-9) << i;

    int32_t combElements = VekSgmGetElementCount(comb);
    FigureRef a = Ref(comb);
    EXPECT_FALSE(MergeOutline(&a, square, kLayer));
    ExpectMessage(u8"결합조건을 만족할 수 없습니다.");
    EXPECT_EQ(a.id, comb);
    EXPECT_EQ(VekSgmGetElementCount(comb), combElements);
    EXPECT_EQ(VekSgmGetElementCount(square), 4);
    ExpectSegmentsLeft({comb, square});
}

TEST_F(MergeTest, FailuresShowTheirMessageAndLeaveNothingOfTheMerge) {
    struct Row {
        const char* what;
        const char* function;  // host function made to fail
        int32_t skip;
        const char* message;  // UTF-8
    };
    const Row rows[] = {
        // Every count against the bounding rectangle fails: no piece is seen on the outside.
        {"no outer piece", "VekAriItsSgmSgm", 1, u8"최대외곽과 겹치는 형상이 없습니다."},
        // Uncut, A's outline lies on B's and goes; B alone cannot close a walk that never started.
        {"walk not closed", "VekFigDivide", 0, u8"결합조건을 만족할 수 없습니다."},
        {"pieces not welded", "VekFigConcat", 0, u8"겹합을 시킬 수 없습니다."},
    };
    for (const Row& r : rows) {
        SetUp();  // a fresh drawing per row
        TwoSquares s;
        VekHstFailCalls(r.function, r.skip, 1000000);
        FigureRef a = Ref(s.a);
        EXPECT_FALSE(MergeOutline(&a, s.b, kLayer)) << r.what;
        VekHstClearFaults();
        ExpectMessage(r.message);
        ExpectSegmentsLeft({}, r.what);  // neither A, B, their copies, the rectangle nor any piece
    }
}

TEST_F(MergeTest, ARefusedWorkingCopyLeavesBothFiguresAsTheyWere) {
    TwoSquares s;
    VekHstFailCalls("VekSgmEditSegment", 1, 1);  // B's working copy
    FigureRef a = Ref(s.a);
    EXPECT_FALSE(MergeOutline(&a, s.b, kLayer));
    EXPECT_EQ(a.id, s.a);
    EXPECT_NEAR(OutlineArea(s.a), 100.0, 1e-12);
    EXPECT_NEAR(OutlineArea(s.b), 100.0, 1e-12);
    ExpectSegmentsLeft({s.a, s.b});
}

class JoinChainsTest : public DrawingTest {};

TEST_F(JoinChainsTest, EndsWithinTheToleranceAreMovedToWhereTheElementsMeet) {
    struct Row {
        const char* what;
        double gap;
        bool arc;  // B starts with an arc about (20,0), else with a line up the axis x = 10
        bool joined;
    };
    const Row rows[] = {
        {"line to line, 5e-6 apart", 5e-6, false, true},
        {"line to line, 2e-5 apart", 2e-5, false, false},
        {"line to arc, 5e-6 apart", 5e-6, true, true},
        {"line to arc, 2e-5 apart", 2e-5, true, false},
    };
    for (const Row& r : rows) {
        int32_t a = NewSegment(1);
        AddLine(a, {0, 0}, {10, 0});
        int32_t b = NewSegment(1);
        Point2 bStart{10, r.gap};
        if (r.arc)
            AddArc(b, {20, 0}, bStart, {30, 0}, kArcClockwise);
        else
            AddLine(b, bStart, {10, 10});
        int32_t joined = JoinChains(Ref(a), Ref(b));
        if (!r.joined) {
            EXPECT_EQ(joined, -1) << r.what;
            EXPECT_EQ(SegmentHeadPoint(b, 7).y, r.gap) << r.what;  // nothing moved
            EXPECT_EQ(VekSgmGetElementCount(a), 1) << r.what;
            continue;
        }
        ASSERT_NE(joined, -1) << r.what;
        EXPECT_NE(joined, a);
        EXPECT_NE(joined, b);
        EXPECT_EQ(VekSgmGetElementCount(a), -1) << r.what;  // both went into the joined chain
        EXPECT_EQ(VekSgmGetElementCount(joined), 2) << r.what;
        // The joint is where the line y = 0 meets the other element: (10,0) on both sides.
        std::vector<ElementRecord> recs = geomtest::Outline(joined);
        ASSERT_EQ(recs.size(), 2u);
        // (The arc's radius, taken from its start, is 10 + 1.25e-12.)
        EXPECT_NEAR(LineEnd(recs[0]).x, 10.0, 1e-9) << r.what;
        EXPECT_NEAR(LineEnd(recs[0]).y, 0.0, 1e-12) << r.what;
        Point2 second = r.arc ? ArcStart(recs[1]) : LineStart(recs[1]);
        EXPECT_NEAR(second.x, LineEnd(recs[0]).x, 1e-12) << r.what;
        EXPECT_NEAR(second.y, 0.0, 1e-12) << r.what;
    }
}

TEST_F(JoinChainsTest, PlainJoinsAndChainsThatDoNotMeet) {
    int32_t a = NewSegment(1);
    AddLine(a, {0, 0}, {10, 0});
    int32_t b = NewSegment(1);
    AddLine(b, {10, 0}, {10, 10});
    int32_t joined = JoinChains(Ref(a), Ref(b));
    ASSERT_NE(joined, -1);
    EXPECT_EQ(VekSgmGetElementCount(joined), 2);
    int32_t c = NewSegment(1);
    AddLine(c, {50, 50}, {60, 50});
    EXPECT_EQ(JoinChains(Ref(joined), Ref(c)), -1);
    EXPECT_EQ(VekSgmGetElementCount(joined), 2);
    EXPECT_EQ(VekSgmGetElementCount(c), 1);
}

TEST_F(JoinChainsTest, HeadAndTailPoints) {
    int32_t lines = NewSegment(1);
    AddLine(lines, {1, 2}, {3, 4});
    AddLine(lines, {3, 4}, {5, 6});
    int32_t arc = NewSegment(1);
    AddArc(arc, {0, 0}, {10, 0}, {0, 10}, kArcCounterClockwise);
    int32_t circle = vekbuild::Circle(1, {7, 8}, 2);
    int32_t empty = NewSegment(1);
    struct Row {
        int32_t seg;
        Point2 head, tail;
    };
    const Row rows[] = {
        {lines, {1, 2}, {5, 6}}, {arc, {10, 0}, {0, 10}}, {circle, {7, 8}, {7, 8}}, {empty, {0, 0}, {0, 0}}};
    for (const Row& r : rows) {
        Point2 h = SegmentHeadPoint(r.seg, 7), t = SegmentTailPoint(r.seg, 7);
        EXPECT_EQ(h.x, r.head.x);
        EXPECT_EQ(h.y, r.head.y);
        EXPECT_EQ(t.x, r.tail.x);
        EXPECT_EQ(t.y, r.tail.y);
    }
}

}  // namespace
