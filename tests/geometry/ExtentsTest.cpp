// Figure bounds, enclosing radius and farthest distances, against distances worked out by hand.
#include <cmath>
#include <vector>

#include "hostapi/VekLib.h"
#include "geometry/Extents.h"
#include "tests/geometry/Support.h"

namespace {

using geomtest::DrawingTest;
using geomtest::Ref;
using vekbuild::AddArc;
using vekbuild::AddLine;
using vekbuild::NewSegment;

class ExtentsTest : public DrawingTest {};

void ExpectBounds(const Bounds& b, double x0, double y0, double x1, double y1, const char* what) {
    EXPECT_NEAR(b.xMin, x0, 1e-9) << what;
    EXPECT_NEAR(b.yMin, y0, 1e-9) << what;
    EXPECT_NEAR(b.xMax, x1, 1e-9) << what;
    EXPECT_NEAR(b.yMax, y1, 1e-9) << what;
}

// The half circle of radius 10 about the origin from (10,0) counter-clockwise to (-10,0), closed by
// its diameter.
int32_t HalfDisc() {
    int32_t seg = NewSegment(1);
    AddArc(seg, {0, 0}, {10, 0}, {-10, 0}, kArcCounterClockwise);
    AddLine(seg, {-10, 0}, {10, 0});
    VekFigSetClosed(seg, 1);
    return seg;
}

TEST_F(ExtentsTest, BoundsAndEnclosingRadiusOfRectangleCircleAndHalfDisc) {
    struct Row {
        const char* what;
        int32_t seg;
        double x0, y0, x1, y1, radius;
    };
    const Row rows[] = {
        {"rectangle", vekbuild::Rectangle(1, 0, 0, 40, 20), 0, 0, 40, 20, std::hypot(20.0, 10.0)},
        {"circle", vekbuild::Circle(1, {10, 10}, 5), 5, 5, 15, 15, 5.0},
        // The arc's top (0,10) widens the bounds; from their centre (0,5) the arc's far side (0,-10) is
        // not on the arc, so its ends are the farthest, as are the line's.
        {"half disc", HalfDisc(), -10, 0, 10, 10, std::hypot(10.0, 5.0)},
    };
    for (const Row& r : rows) {
        Bounds b = kEmptyBounds;
        FigureBounds(Ref(r.seg), &b, true);
        ExpectBounds(b, r.x0, r.y0, r.x1, r.y1, r.what);
        Bounds again = kEmptyBounds;
        FigureBounds(Ref(r.seg), &again, false);  // the lines once more change nothing here
        ExpectBounds(again, r.x0, r.y0, r.x1, r.y1, r.what);
        EXPECT_NEAR(EnclosingRadius(Ref(r.seg)), r.radius, 1e-9) << r.what;
    }
    EXPECT_NEAR(std::hypot(20.0, 10.0), 22.3607, 5e-5);
    EXPECT_NEAR(std::hypot(10.0, 5.0), 11.1803, 5e-5);
}

TEST_F(ExtentsTest, BoundsOfTwoFiguresCoverBoth) {
    Bounds b = kEmptyBounds;
    FigureBounds(Ref(vekbuild::Rectangle(1, 0, 0, 40, 20)), &b, true);
    FigureBounds(Ref(vekbuild::Circle(1, {50, -5}, 5)), &b, true);
    ExpectBounds(b, 0, -10, 55, 20, "rectangle and circle");
}

TEST_F(ExtentsTest, OtherTypesAndAttributeFiveLeaveTheBoundsUnchanged) {
    struct Row {
        const char* what;
        int32_t type;
        uint32_t attributes;
        bool counted;
    };
    const Row rows[] = {
        {"ordinary", 0, 0, true},
        {"attribute 4 only", 0, 1u << 4, true},
        {"type 3", 3, 0, false},
        {"attribute 5", 0, 1u << 5, false},
    };
    for (const Row& r : rows) {
        int32_t seg = vekbuild::Rectangle(1, 0, 0, 40, 20);
        VekHstSetSegmentType(seg, r.type);
        VekHstSetSegmentAttributes(seg, r.attributes);
        for (bool linesAgain : {true, false}) {
            Bounds empty = kEmptyBounds;
            FigureBounds(Ref(seg), &empty, linesAgain);
            Bounds held{-1, -2, 3, 4};
            FigureBounds(Ref(seg), &held, linesAgain);
            if (r.counted) {
                ExpectBounds(empty, 0, 0, 40, 20, r.what);
                ExpectBounds(held, -1, -2, 40, 20, r.what);
            } else {
                ExpectBounds(empty, 1e7, 1e7, -1e7, -1e7, r.what);
                ExpectBounds(held, -1, -2, 3, 4, r.what);
            }
        }
    }
}

TEST_F(ExtentsTest, CornersAndChamfersCountForNothing) {
    int32_t seg = NewSegment(1);
    vekbuild::AddCorner(seg, {0, 0}, {0, 10}, {10, 0}, kArcClockwise);
    vekbuild::AddChamfer(seg, {10, 0}, {30, 30});
    Bounds b = kEmptyBounds;
    FigureBounds(Ref(seg), &b, false);
    ExpectBounds(b, 1e7, 1e7, -1e7, -1e7, "corner and chamfer");
    EXPECT_EQ(FarthestDistance(Ref(seg), {100, 100}), 0.0);
    // Beside lines they add nothing either: the chamfer reaching far out is not seen.
    AddLine(seg, {30, 30}, {0, 10});
    b = kEmptyBounds;
    FigureBounds(Ref(seg), &b, true);
    ExpectBounds(b, 0, 10, 30, 30, "with a line");
    EXPECT_NEAR(FarthestDistance(Ref(seg), {0, 0}), std::hypot(30.0, 30.0), 1e-9);
}

TEST_F(ExtentsTest, EveryRecordCountsPastTheFirstThousand) {
    // 1000 unit lines along y = 0 to x = 1000, then a half circle about (1000, 25) bulging out to
    // x = 1025, and lines back along y = 50 and down x = 0: the arc and the lines after it lie past the
    // list's first 1000 records.
    int32_t seg = NewSegment(1);
    for (int i = 0; i < 1000; ++i) AddLine(seg, {double(i), 0}, {double(i + 1), 0});
    AddArc(seg, {1000, 25}, {1000, 0}, {1000, 50}, kArcCounterClockwise);
    AddLine(seg, {1000, 50}, {0, 50});
    AddLine(seg, {0, 50}, {0, 0});
    VekFigSetClosed(seg, 1);
    for (bool linesAgain : {true, false}) {
        Bounds b = kEmptyBounds;
        FigureBounds(Ref(seg), &b, linesAgain);
        ExpectBounds(b, 0, 0, 1025, 50, linesAgain ? "list" : "list and chain");
    }
    // From the origin the farthest point is the arc's far side, beyond its centre.
    EXPECT_NEAR(FarthestDistance(Ref(seg), {0, 0}), std::hypot(1000.0, 25.0) + 25.0, 1e-9);
    // From the centre of the bounds, (512.5, 25), the arc's far side lies 512.5 away and the corners at
    // x = 0 a little farther.
    EXPECT_NEAR(EnclosingRadius(Ref(seg)), std::hypot(512.5, 25.0), 1e-9);
}

TEST(ArcFarthestDistanceTest, FarSideOnTheArcOrTheFartherEnd) {
    auto arcDeg = [](double fromDeg, double toDeg, int32_t direction) {
        double a = fromDeg * geomtest::kTestPi / 180, b = toDeg * geomtest::kTestPi / 180;
        return MakeArcRecord({0, 0}, {10 * std::cos(a), 10 * std::sin(a)}, {10 * std::cos(b), 10 * std::sin(b)}, 10,
                             direction);
    };
    struct Row {
        const char* what;
        ElementRecord arc;
        Point2 p;
        double want;
    };
    const Row rows[] = {
        {"30 to 330 ccw seen from (0,1)", arcDeg(30, 330, 2), {0, 1}, 11.0},
        // Clockwise the same ends make the 60-degree arc through (10,0): the far side (0,-10) is off it,
        // and of its ends (8.66, 5) and (8.66, -5) the second is farther from (0,1).
        {"30 to 330 cw seen from (0,1)", arcDeg(30, 330, 1), {0, 1}, std::hypot(8.660254037844386, 6.0)},
        {"quarter seen from its centre", arcDeg(0, 90, 2), {0, 0}, 10.0},
        {"three quarters seen from its centre", arcDeg(0, 90, 1), {0, 0}, 10.0},
        {"quarter seen from beyond its ends", arcDeg(0, 90, 2), {20, 0}, std::hypot(20.0, 10.0)},
    };
    for (const Row& r : rows) EXPECT_NEAR(ArcFarthestDistance(r.arc, r.p), r.want, 1e-9) << r.what;
}

}  // namespace
