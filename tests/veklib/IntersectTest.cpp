// Element and outline intersections of the host kernel, against hand-worked points and brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

#include "tests/veklib/KernelCheck.h"
#include "veklib/Build.h"
#include "veklib/Geom.h"
#include "veklib/Intersect.h"

namespace {

using kcheck::ArcDeg;
using kcheck::Describe;
using kcheck::Line;
using kcheck::P;
using kcheck::ToElement;

bool IsLine(const ElementRecord& r) { return r.kind == kKindLine || r.kind == kKindChamfer; }

// Through the host functions, as the plug-in calls them: the line first for a line and an arc.
int Its(int mode, const ElementRecord& a, const ElementRecord& b, std::vector<Point2>* out) {
    CrossPoint cp[kMaxElementCrossings + 1];
    int n;
    if (IsLine(a) && IsLine(b))
        n = VekAriItsLinLin(mode, &a, &b, cp);
    else if (IsLine(a))
        n = VekAriItsLinArc(mode, &a, &b, cp);
    else if (IsLine(b))
        n = VekAriItsLinArc(mode, &b, &a, cp);
    else
        n = VekAriItsArcArc(mode, &a, &b, cp);
    out->clear();
    for (int i = 0; i < n; ++i) out->push_back(Point2{cp[i].x, cp[i].y});
    return n;
}

std::string Points(const std::vector<Point2>& pts) {
    std::string s;
    for (Point2 p : pts) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return s;
}

struct Case {
    const char* name;
    int mode;
    ElementRecord a, b;
    std::vector<Point2> expected;
    double onTolerance = 1e-9;  // how close every answer lies to both elements
};
// Test names show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Point2 Deg(Point2 c, double r, double deg) { return kcheck::Polar(c, r, deg * kcheck::kPi / 180.0); }

const double k45 = 5.0 * std::sqrt(0.5);

std::vector<Case> Cases() {
    const Point2 o{0, 0};
    ElementRecord upper = ArcDeg(o, 5, 0, 180);                                          // (5,0) ccw to (-5,0)
    ElementRecord threeQuarter = MakeArcRecord(o, {10, 0}, {0, 10}, 10, kArcClockwise);  // through (0,-10)
    ElementRecord quarter = MakeArcRecord(o, {10, 0}, {0, 10}, 10, kArcCounterClockwise);
    ElementRecord fullTurn = MakeArcRecord(o, {5, 0}, {5, 0}, 5, kArcCounterClockwise);
    ElementRecord circle = MakeCircleRecord(o, 5);
    ElementRecord corner = ArcDeg(o, 5, 0, 180);
    corner.kind = kKindCorner;
    ElementRecord chamfer = MakeChamferRecord({-10, 3}, {10, 3});
    return {
        // Two lines.
        {"crossing", 1, Line(0, 0, 10, 10), Line(0, 10, 10, 0), {P(5, 5)}},
        {"crossingInfinite", 0, Line(0, 0, 10, 10), Line(0, 10, 10, 0), {P(5, 5)}},
        {"apartBounded", 1, Line(0, 0, 1, 1), Line(3, 0, 4, -1), {}},
        {"apartInfinite", 0, Line(0, 0, 1, 1), Line(3, 0, 4, -1), {P(1.5, 1.5)}},
        {"endOnInterior", 2, Line(0, 0, 10, 0), Line(5, 0, 5, 5), {P(5, 0)}},
        {"endToEnd", 3, Line(0, 0, 5, 5), Line(5, 5, 10, 0), {P(5, 5)}},
        {"collinearOverlap", 1, Line(0, 0, 10, 0), Line(4, 0, 15, 0), {P(4, 0), P(10, 0)}},
        {"collinearOverlapOpposite", 1, Line(10, 0, 0, 0), Line(4, 0, 15, 0), {P(10, 0), P(4, 0)}},
        {"collinearContained", 1, Line(0, 0, 10, 0), Line(6, 0, 3, 0), {P(3, 0), P(6, 0)}},
        {"collinearEndToEnd", 1, Line(0, 0, 5, 0), Line(5, 0, 9, 0), {P(5, 0)}},
        {"collinearApart", 1, Line(0, 0, 1, 0), Line(2, 0, 3, 0), {}},
        {"collinearInfinite", 0, Line(0, 0, 10, 0), Line(4, 0, 15, 0), {}},
        {"collinearSlanted", 1, Line(0, 0, 3, 1), Line(1.5, 0.5, 9, 3), {P(1.5, 0.5), P(3, 1)}},
        {"parallel", 1, Line(0, 0, 10, 0), Line(0, 1, 10, 1), {}},
        {"parallelInfinite", 0, Line(0, 0, 10, 0), Line(0, 1, 10, 1), {}},
        {"nearlyParallel", 1, Line(0, 0, 10, 0), Line(0, -1e-3, 10, 1e-3), {P(5, 0)}},
        {"zeroLengthOnLine", 1, Line(3, 0, 3, 0), Line(0, 0, 10, 0), {P(3, 0)}},
        {"zeroLengthOffLine", 1, Line(3, 1, 3, 1), Line(0, 0, 10, 0), {}},
        {"zeroLengthInfinite", 0, Line(30, 0, 30, 0), Line(0, 0, 10, 0), {P(30, 0)}},
        {"tinyArcIsAPoint", 1, Line(0, 0, 10, 0), ArcDeg({3, 0}, 5e-7, 0, 90), {P(3, 0)}, 1e-6},
        {"endWithinTolerance", 1, Line(0, 0, 10, 0), Line(5, 5e-7, 5, 5), {P(5, 5e-7)}, 1e-6},
        {"endBeyondTolerance", 1, Line(0, 0, 10, 0), Line(5, 2e-6, 5, 5), {}},
        // A line and an arc or circle.
        {"secantThroughArcEnds", 1, Line(-10, 0, 10, 0), upper, {P(-5, 0), P(5, 0)}},
        {"secant", 1, Line(-10, 3, 10, 3), upper, {P(-4, 3), P(4, 3)}},
        {"secantMissesArc", 1, Line(-10, -3, 10, -3), upper, {}},
        {"secantInfinite", 0, Line(-10, -3, 10, -3), upper, {P(-4, -3), P(4, -3)}},
        {"tangent", 1, Line(-10, 5, 10, 5), upper, {P(0, 5)}},
        {"tangentInfinite", 0, Line(-10, 5, -9, 5), circle, {P(0, 5)}},
        {"tangentWithinTolerance", 1, Line(-10, 5 + 5e-7, 10, 5 + 5e-7), upper, {P(0, 5 + 5e-7)}, 1e-6},
        {"nearTangentBeyondTolerance",
         1,
         Line(-10, 5 - 2e-6, 10, 5 - 2e-6),
         upper,
         {P(-std::sqrt(2e-5 - 4e-12), 5 - 2e-6), P(std::sqrt(2e-5 - 4e-12), 5 - 2e-6)}},
        {"lineEndsOnArc", 1, Line(0, 0, 0, 5), upper, {P(0, 5)}},
        {"lineStartsOnArc", 1, Line(0, 5, 0, 20), upper, {P(0, 5)}},
        {"arcEndOnLine", 1, Line(5, -2, 5, 2), upper, {P(5, 0)}},
        {"lineMisses", 1, Line(6, -2, 6, 2), upper, {}},
        {"circleRecordAsArc", 1, Line(-10, -3, 10, -3), circle, {P(-4, -3), P(4, -3)}},
        {"fullTurnArc", 1, Line(0, -10, 0, 10), fullTurn, {P(0, -5), P(0, 5)}},
        {"fullTurnStartTangent", 1, Line(5, -10, 5, 10), fullTurn, {P(5, 0)}},
        {"clockwiseThreeQuarter", 1, Line(0, -20, 0, 20), threeQuarter, {P(0, -10), P(0, 10)}},
        {"counterClockwiseQuarter", 1, Line(0, -20, 0, 20), quarter, {P(0, 10)}},
        {"cornerAndChamferKinds", 1, chamfer, corner, {P(-4, 3), P(4, 3)}},
        // Two arcs or circles.
        {"circlesCross", 0, MakeCircleRecord(o, 5), MakeCircleRecord({8, 0}, 5), {P(4, 3), P(4, -3)}},
        {"circlesTouchOutside", 1, MakeCircleRecord(o, 5), MakeCircleRecord({10, 0}, 5), {P(5, 0)}},
        {"circlesTouchInside", 1, MakeCircleRecord(o, 5), MakeCircleRecord({2, 0}, 3), {P(5, 0)}},
        {"circlesTouchWithinTolerance",
         1,
         MakeCircleRecord(o, 5),
         MakeCircleRecord({10 + 5e-7, 0}, 5),
         {P(5 + 2.5e-7, 0)},
         1e-6},
        {"circlesOverlapBeyondTolerance",
         1,
         MakeCircleRecord(o, 5),
         MakeCircleRecord({10 - 2e-6, 0}, 5),
         {P(5 - 1e-6, std::sqrt(25 - (5 - 1e-6) * (5 - 1e-6))), P(5 - 1e-6, -std::sqrt(25 - (5 - 1e-6) * (5 - 1e-6)))}},
        {"circleInsideCircle", 0, MakeCircleRecord(o, 5), MakeCircleRecord({1, 0}, 3), {}},
        {"concentric", 0, MakeCircleRecord(o, 5), MakeCircleRecord(o, 3), {}},
        {"oneCircleInfinite", 0, ArcDeg(o, 5, 0, 90), ArcDeg(o, 5, 180, 90), {}},
        {"nearlyConcentricOneCircle",
         1,
         ArcDeg(o, 5, 0, 90),
         ArcDeg({5e-7, 0}, 5, 45, 90),
         {Deg({5e-7, 0}, 5, 45), P(0, 5)},
         1e-6},
        {"nearlyConcentricApart", 0, MakeCircleRecord(o, 5), MakeCircleRecord({5e-7, 0}, 5 + 1.5e-6), {}},
        {"oneCircleWhole", 1, MakeCircleRecord(o, 5), MakeCircleRecord(o, 5), {}},
        {"oneCircleOverlap", 1, ArcDeg(o, 5, 0, 180), ArcDeg(o, 5, 90, 180), {P(0, 5), P(-5, 0)}},
        {"oneCircleEndToEnd", 1, ArcDeg(o, 5, 0, 90), ArcDeg(o, 5, 90, 90), {P(0, 5)}},
        {"oneCircleApart", 1, ArcDeg(o, 5, 0, 60), ArcDeg(o, 5, 90, 60), {}},
        {"oneCircleOppositeSenses", 1, ArcDeg(o, 5, 0, 180), ArcDeg(o, 5, 270, -180), {P(0, 5), P(-5, 0)}},
        {"oneCircleTwoStretches",
         1,
         ArcDeg(o, 5, 0, 270),
         ArcDeg(o, 5, 180, 270),
         {P(5, 0), P(0, 5), P(-5, 0), P(0, -5)}},
        {"arcOnWholeCircle", 1, MakeCircleRecord(o, 5), ArcDeg(o, 5, 45, 90), {Deg(o, 5, 45), Deg(o, 5, 135)}},
        {"arcsCrossBounded", 1, ArcDeg(o, 5, 0, 90), ArcDeg({8, 0}, 5, 90, 90), {P(4, 3)}},
        {"arcsMissBounded", 1, ArcDeg(o, 5, 0, 90), ArcDeg({8, 0}, 5, 180, 90), {}},
        {"arcTouchesArcAtEnd", 1, ArcDeg(o, 5, -90, 90), ArcDeg({10, 0}, 5, 90, 180), {P(5, 0)}},
        {"arcEndOnArcInterior", 1, ArcDeg(o, 5, 0, 180), ArcDeg({0, 10}, 5, 180, 90), {P(0, 5)}},
        {"concentricArcsTouchingRadii",
         1,
         ArcDeg(o, 5, 0, 90),
         ArcDeg(o, 5 + 5e-7, 45, 90),
         {Deg(o, 5 + 5e-7, 45), Deg(o, 5, 90)},
         1e-6},
        {"arcsAt45", 1, ArcDeg(o, 5, 0, 90), ArcDeg({k45 * 2, 0}, 5, 90, 90), {P(k45, k45)}},
        // A circle of 5 against one of 2.5e6 + 3 whose top passes 3 above the first one's centre: they
        // cross where y = 3 - 8 / 2.5e6. Taken from the large radius, the crossings moved by 1e-4.
        {"smallCircleAndOneMillionsAcross",
         1,
         MakeCircleRecord(o, 5),
         MakeCircleRecord({0, -2.5e6}, 2.5e6 + 3),
         {P(std::sqrt((5 - (3 - 8 / 2.5e6)) * (5 + (3 - 8 / 2.5e6))), 3 - 8 / 2.5e6),
          P(-std::sqrt((5 - (3 - 8 / 2.5e6)) * (5 + (3 - 8 / 2.5e6))), 3 - 8 / 2.5e6)},
         1e-8},
    };
}

class IntersectTable : public ::testing::TestWithParam<Case> {};

TEST_P(IntersectTable, AnswersTheWorkedPointsAllOnBothElements) {
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c.a) + " x " + Describe(c.b));
    std::vector<Point2> got;
    ASSERT_EQ(Its(c.mode, c.a, c.b, &got), static_cast<int>(c.expected.size())) << Points(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_LT(ToElement(c.a, got[i], c.mode == 0), c.onTolerance) << "on the first, point " << i;
        EXPECT_LT(ToElement(c.b, got[i], c.mode == 0), c.onTolerance) << "on the second, point " << i;
        // In the order along the first element.
        EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9) << Points(got);
        EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << Points(got);
    }
    // The other order answers the same points.
    Point2 swapped[kMaxElementCrossings];
    int n = vek::IntersectElements(c.b, c.a, c.mode != 0, swapped);
    ASSERT_EQ(n, static_cast<int>(got.size()));
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](Point2 p) { return kcheck::Len(p, swapped[i]) < 1e-9; }))
            << Points(got);
}

INSTANTIATE_TEST_SUITE_P(Elements, IntersectTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An end that meets the other element answers its own coordinates exactly, so that a cut there falls
// on the vertex itself.
TEST(IntersectEnds, TouchingEndsAreAnsweredExactly) {
    Point2 end{0.1 + 0.2, 7.0 / 3.0};  // coordinates rounding would disturb
    ElementRecord a = MakeLineRecord({0.3 - 5, 7.0 / 3.0 - 5}, end);
    ElementRecord b = MakeLineRecord(end, {0.3 + 5, 7.0 / 3.0 - 5});
    CrossPoint cp[kMaxElementCrossings];
    ASSERT_EQ(VekAriItsLinLin(1, &a, &b, cp), 1);
    EXPECT_EQ(cp[0].x, end.x);
    EXPECT_EQ(cp[0].y, end.y);
    ElementRecord arc = MakeArcRecord({0.3, 7.0 / 3.0 - 4}, {0.3 - 4, 7.0 / 3.0 - 4}, end, 4, kArcClockwise);
    ASSERT_EQ(VekAriItsLinArc(2, &b, &arc, cp), 1);
    EXPECT_EQ(cp[0].x, end.x);
    EXPECT_EQ(cp[0].y, end.y);
}

TEST(IntersectInput, BadInputIsRefused) {
    ElementRecord line = Line(0, 0, 1, 1), arc = ArcDeg({0, 0}, 1, 0, 90), point = MakePointRecord({0, 0});
    CrossPoint cp[kMaxElementCrossings];
    EXPECT_EQ(VekAriItsLinLin(1, &line, &arc, cp), -1);  // an arc where a line belongs
    EXPECT_EQ(VekAriItsLinArc(1, &line, &line, cp), -1);
    EXPECT_EQ(VekAriItsArcArc(1, &arc, &point, cp), -1);
    EXPECT_EQ(VekAriItsLinLin(4, &line, &line, cp), -1);  // no such mode
    EXPECT_EQ(VekAriItsLinLin(-1, &line, &line, cp), -1);
    EXPECT_EQ(VekAriItsLinLin(1, nullptr, &line, cp), -1);
    EXPECT_EQ(VekAriItsLinLin(1, &line, &line, nullptr), -1);
    ElementRecord bad = Line(0, 0, std::nan(""), 1);
    EXPECT_EQ(VekAriItsLinLin(1, &bad, &line, cp), -1);
    ElementRecord flat = ArcDeg({0, 0}, 1, 0, 90);
    SetArcRadius(&flat, 0.0);
    EXPECT_EQ(VekAriItsArcArc(0, &flat, &arc, cp), -1);
}

// ---- Randomised pairs against brute force ----------------------------------------------------

// Brute force: walk the first element in fine steps and watch the sign of the second's implicit
// function (signed distance to its line, or distance to its centre less its radius); a change of sign
// where the crossing lies within the second element's bounds is a crossing.
std::vector<Point2> Samples(const ElementRecord& r, int n) {
    std::vector<Point2> pts;
    if (IsLine(r)) {
        for (int i = 0; i <= n; ++i) {
            double t = static_cast<double>(i) / n;
            pts.push_back(Point2{LineStart(r).x + t * (LineEnd(r).x - LineStart(r).x),
                                 LineStart(r).y + t * (LineEnd(r).y - LineStart(r).y)});
        }
        return pts;
    }
    Point2 c = r.kind == kKindCircle ? CircleCentre(r) : ArcCentre(r);
    double rad = r.kind == kKindCircle ? CircleRadius(r) : ArcRadius(r);
    double a0 = r.kind == kKindCircle ? 0.0 : std::atan2(ArcStart(r).y - c.y, ArcStart(r).x - c.x);
    double sweep = r.kind == kKindCircle ? 2 * kcheck::kPi : kcheck::SignedSweep(r);
    for (int i = 0; i <= n; ++i) pts.push_back(kcheck::Polar(c, rad, a0 + sweep * i / n));
    return pts;
}

double Implicit(const ElementRecord& r, Point2 p) {
    if (IsLine(r)) {
        Point2 a = LineStart(r), b = LineEnd(r);
        return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / kcheck::Len(a, b);
    }
    Point2 c = r.kind == kKindCircle ? CircleCentre(r) : ArcCentre(r);
    return kcheck::Len(p, c) - (r.kind == kKindCircle ? CircleRadius(r) : ArcRadius(r));
}

std::vector<Point2> BruteCrossings(const ElementRecord& a, const ElementRecord& b) {
    // Along a line the signed distance to another line is linear: its two ends suffice.
    std::vector<Point2> pa = Samples(a, IsLine(a) && IsLine(b) ? 1 : 20000), out;
    double f0 = Implicit(b, pa[0]);
    for (size_t i = 1; i < pa.size(); ++i) {
        double f1 = Implicit(b, pa[i]);
        if ((f0 < 0) != (f1 < 0)) {
            double t = f0 / (f0 - f1);
            Point2 x{pa[i - 1].x + t * (pa[i].x - pa[i - 1].x), pa[i - 1].y + t * (pa[i].y - pa[i - 1].y)};
            if (ToElement(b, x) < 1e-4) out.push_back(x);
        }
        f0 = f1;
    }
    return out;
}

ElementRecord RandomElement(std::mt19937& rng) {
    std::uniform_real_distribution<double> coord(-6, 6), radius(0.5, 8), angle(-kcheck::kPi, kcheck::kPi),
        sweep(0.1, 2 * kcheck::kPi - 0.1);
    int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind < 4) return Line(coord(rng), coord(rng), coord(rng), coord(rng));
    Point2 c{coord(rng), coord(rng)};
    double r = radius(rng);
    if (kind == 9) return MakeCircleRecord(c, r);
    double s = sweep(rng);
    return kcheck::ArcBy(c, r, angle(rng), kind % 2 ? s : -s);
}

// Generic pairs meet at transversal crossings only: every answer lies on both elements within 1e-9,
// and the answers and the crossings of the two fine polylines match one to one.
TEST(IntersectRandom, AgreesWithBruteForceOnThreeThousandPairs) {
    std::mt19937 rng(20240611);
    int withPoints = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        ElementRecord a = RandomElement(rng), b = RandomElement(rng);
        SCOPED_TRACE("pair " + std::to_string(trial) + ": " + Describe(a) + " x " + Describe(b));
        std::vector<Point2> got;
        Its(1, a, b, &got);
        for (Point2 p : got) {
            ASSERT_LT(ToElement(a, p), 1e-9);
            ASSERT_LT(ToElement(b, p), 1e-9);
        }
        std::vector<Point2> brute = BruteCrossings(a, b);
        ASSERT_EQ(got.size(), brute.size()) << "kernel " << Points(got) << " brute " << Points(brute);
        for (Point2 q : brute)
            ASSERT_TRUE(std::any_of(got.begin(), got.end(), [&](Point2 p) { return kcheck::Len(p, q) < 1e-4; }))
                << Points(got);
        withPoints += got.empty() ? 0 : 1;
    }
    EXPECT_GT(withPoints, 600);  // the sample must exercise crossings, not only misses
}

// ---- Outlines of segments ---------------------------------------------------------------------

class OutlineCrossings : public ::testing::Test {
protected:
    void SetUp() override { VekHstReset(); }
    static std::vector<Point2> Sgm(int32_t a, int32_t b) {
        FigureRef ra{0, a}, rb{0, b};
        CrossPoint* pts = nullptr;
        int n = VekAriItsSgmSgm(1, &ra, &rb, &pts);
        std::vector<Point2> out;
        for (int i = 0; i < n; ++i) out.push_back(Point2{pts[i].x, pts[i].y});
        return out;
    }
    static void ExpectSameSet(const std::vector<Point2>& got, const std::vector<Point2>& want) {
        ASSERT_EQ(got.size(), want.size()) << Points(got);
        for (Point2 w : want)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](Point2 p) { return kcheck::Len(p, w) < 1e-9; }))
                << "missing (" << w.x << ", " << w.y << ") in " << Points(got);
    }
};

// The contour of the 40 x 20 rectangle at distance 5 grows from one stadium per side; these are the
// meeting points the union is cut at, traced by hand.
TEST_F(OutlineCrossings, StadiumsOfARectangleMeetItWhereTheMergeNeeds) {
    int32_t u = vekbuild::Rectangle(0, 0, 0, 40, 20);
    int32_t top = vekbuild::Slot(0, {0, 20}, {40, 20}, 5);
    // The stadium's line ends touch the rectangle's sides: in the order along the rectangle.
    std::vector<Point2> got = Sgm(u, top);
    ASSERT_EQ(got.size(), 2u) << Points(got);
    EXPECT_NEAR(kcheck::Len(got[0], {40, 15}), 0, 1e-12);
    EXPECT_NEAR(kcheck::Len(got[1], {0, 15}), 0, 1e-12);
    // Against the bounding rectangle: two tangencies and the ends of the shared stretch of y = 25.
    int32_t bounds = vekbuild::Rectangle(0, -5, 0, 45, 25);
    ExpectSameSet(Sgm(top, bounds), {{-5, 20}, {0, 25}, {40, 25}, {45, 20}});
    // Two stadiums of the rectangle share their end circle about (40, 20) over a quarter turn.
    int32_t right = vekbuild::Slot(0, {40, 20}, {40, 0}, 5);
    ExpectSameSet(Sgm(top, right), {{40, 25}, {45, 20}, {35, 15}});
}

TEST_F(OutlineCrossings, BandedRectangleAndTheRightStadiumShareAQuarterCircle) {
    // The union after the top stadium: the rectangle with a rounded band on top.
    int32_t u = vekbuild::NewSegment(0);
    vekbuild::AddLine(u, {0, 25}, {40, 25});
    vekbuild::AddArc(u, {40, 20}, {40, 25}, {40, 15}, kArcClockwise);
    vekbuild::AddLine(u, {40, 15}, {40, 0});
    vekbuild::AddLine(u, {40, 0}, {0, 0});
    vekbuild::AddLine(u, {0, 0}, {0, 15});
    vekbuild::AddArc(u, {0, 20}, {0, 15}, {0, 25}, kArcClockwise);
    ASSERT_TRUE(VekFigIsClosed(u));
    int32_t right = vekbuild::Slot(0, {40, 20}, {40, 0}, 5);
    ExpectSameSet(Sgm(u, right), {{40, 25}, {45, 20}, {35, 0}});
}

// Corners are measured as drawn: a line across a rounded corner meets the fillet arc, not the sharp
// vertex the neighbours reach in the store.
TEST_F(OutlineCrossings, WorkOnTheResolvedOutline) {
    const double radii[4] = {0, 4, 0, -3};  // a fillet at (40, 20), a chamfer at (0, 0)
    int32_t fig = vekbuild::CorneredRectangle(0, 0, 0, 40, 20, radii);
    int32_t diag = vekbuild::NewSegment(0);
    vekbuild::AddLine(diag, {30, 10}, {45, 25});  // through the corner's centre (36, 16)
    Point2 onFillet{36 + 4 * std::sqrt(0.5), 16 + 4 * std::sqrt(0.5)};
    ExpectSameSet(Sgm(fig, diag), {onFillet});
    int32_t low = vekbuild::NewSegment(0);
    vekbuild::AddLine(low, {-1, 0.5}, {5, 0.5});  // crosses the chamfer from (0, 3) to (3, 0)
    ExpectSameSet(Sgm(fig, low), {{2.5, 0.5}});
}

TEST_F(OutlineCrossings, AnArrayOfTheHostsAndBadReferences) {
    int32_t a = vekbuild::Rectangle(0, 0, 0, 10, 10), b = vekbuild::Rectangle(0, 5, 5, 15, 15);
    ExpectSameSet(Sgm(a, b), {{10, 5}, {5, 10}});
    // Identical outlines meet along every side: each shared vertex once.
    ExpectSameSet(Sgm(a, a), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Circle segments: two crossings; one circle twice has no single point.
    int32_t c1 = vekbuild::Circle(0, {0, 0}, 5), c2 = vekbuild::Circle(0, {8, 0}, 5);
    ExpectSameSet(Sgm(c1, c2), {{4, 3}, {4, -3}});
    ExpectSameSet(Sgm(c1, c1), {});
    FigureRef ra{0, a}, missing{0, 999999};
    CrossPoint* pts = reinterpret_cast<CrossPoint*>(&ra);
    EXPECT_EQ(VekAriItsSgmSgm(1, &ra, &missing, &pts), -1);
    EXPECT_EQ(pts, nullptr);
    EXPECT_EQ(VekAriItsSgmSgm(1, &ra, &ra, nullptr), -1);
    EXPECT_EQ(VekAriItsSgmSgm(7, &ra, &ra, &pts), -1);
    int32_t far = vekbuild::Rectangle(0, 100, 100, 110, 110);
    FigureRef rf{0, far};
    EXPECT_EQ(VekAriItsSgmSgm(1, &ra, &rf, &pts), 0);
    EXPECT_NE(pts, nullptr);
}

// Many elements: the sweep over the extents finds every crossing the plain pairwise loop finds.
TEST_F(OutlineCrossings, SweepFindsWhatEveryPairFinds) {
    std::mt19937 rng(7);
    std::vector<ElementRecord> a, b;
    for (int i = 0; i < 150; ++i) {
        a.push_back(RandomElement(rng));
        b.push_back(RandomElement(rng));
    }
    std::vector<Point2> swept = vek::IntersectOutlines(a, b), pairwise;
    for (const ElementRecord& ea : a)
        for (const ElementRecord& eb : b) {
            Point2 pts[kMaxElementCrossings];
            int n = vek::IntersectElements(ea, eb, true, pts);
            for (int k = 0; k < n; ++k)
                if (std::none_of(pairwise.begin(), pairwise.end(),
                                 [&](Point2 q) { return vek::Near(q, pts[k], 1e-6); }))
                    pairwise.push_back(pts[k]);
        }
    ASSERT_GT(pairwise.size(), 1000u);
    ExpectSameSet(swept, pairwise);
}

}  // namespace
