// Direction angles, arc middles, chamfer sizes, wrapped neighbours, list records and figure clean-up.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "hostapi/VekLib.h"
#include "geometry/Primitives.h"
#include "tests/geometry/Support.h"

namespace {

using geomtest::DrawingTest;
using geomtest::kTestPi;
using geomtest::Ref;
using vekbuild::AddArc;
using vekbuild::AddChamfer;
using vekbuild::AddLine;
using vekbuild::ElementIds;
using vekbuild::NewSegment;

TEST(DirectionAngleTest, QuadrantsAxesAndCoincidentPoints) {
    struct Row {
        Point2 q;
        double want;
    };
    const Row rows[] = {
        {{0, 0}, 0.0},         {{0, 5}, kTestPi / 2},      {{0, -5}, 3 * kTestPi / 2},
        {{-1, 0}, kTestPi},    {{1, -1}, 7 * kTestPi / 4}, {{1, 0}, 0.0},
        {{1, 1}, kTestPi / 4}, {{-1, 1}, 3 * kTestPi / 4}, {{-1, -1}, 5 * kTestPi / 4},
    };
    for (const Row& r : rows) {
        double got = DirectionAngle({0, 0}, r.q);
        EXPECT_NEAR(got, r.want, 1e-12) << r.q.x << "," << r.q.y;
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 2 * kTestPi);
    }
    // Away from the origin the same directions come out: the result depends on q - p only.
    EXPECT_NEAR(DirectionAngle({5, 5}, {4, 4}), 5 * kTestPi / 4, 1e-12);
    EXPECT_EQ(geometry::kPi, 4.0 * std::atan(1.0));
}

// One row per arc: the expected direction of its middle, worked out from its sweep by hand.
struct ArcRow {
    const char* what;
    Point2 centre, start, end;
    int32_t direction;
    double midAngle;
};

const ArcRow kArcRows[] = {
    {"quarter ccw", {0, 0}, {10, 0}, {0, 10}, 2, kTestPi / 4},
    {"three quarters cw", {0, 0}, {10, 0}, {0, 10}, 1, 5 * kTestPi / 4},
    {"half ccw", {0, 0}, {10, 0}, {-10, 0}, 2, kTestPi / 2},
    {"half cw", {0, 0}, {10, 0}, {-10, 0}, 1, 3 * kTestPi / 2},
    {"ccw across angle 0", {0, 0}, {0, -10}, {0, 10}, 2, 0.0},
    {"cw across angle 0", {0, 0}, {0, 10}, {0, -10}, 1, 0.0},
    {"ccw major arc", {0, 0}, {10, 0}, {0, -10}, 2, 3 * kTestPi / 4},
    {"off-centre quarter cw", {5, 5}, {5, 15}, {15, 5}, 1, kTestPi / 4},
    {"full turn ccw", {0, 0}, {10, 0}, {10, 0}, 2, kTestPi},
    {"full turn cw", {0, 0}, {0, 10}, {0, 10}, 1, 3 * kTestPi / 2},
};

TEST(ArcMiddleTest, MidPointAndMidDirectionOfBothDirections) {
    for (const ArcRow& r : kArcRows) {
        ElementRecord arc = MakeArcRecord(r.centre, r.start, r.end, vekbuild::Radius(r.centre, r.start), r.direction);
        double rad = ArcRadius(arc);
        Point2 mid = ArcMidPoint(arc);
        EXPECT_NEAR(mid.x, r.centre.x + rad * std::cos(r.midAngle), 1e-9) << r.what;
        EXPECT_NEAR(mid.y, r.centre.y + rad * std::sin(r.midAngle), 1e-9) << r.what;
        double dir = ArcMidDirection(arc);
        EXPECT_NEAR(std::cos(dir), std::cos(r.midAngle), 1e-9) << r.what;
        EXPECT_NEAR(std::sin(dir), std::sin(r.midAngle), 1e-9) << r.what;
        EXPECT_GE(dir, 0.0) << r.what;
        EXPECT_LE(dir, 2 * kTestPi) << r.what;  // a hair below the axis rounds to 2pi itself
        ElementRecord corner = arc;
        corner.kind = kKindCorner;  // a rounded corner has the arc's layout and the same middle
        EXPECT_NEAR(ArcMidDirection(corner), dir, 1e-12) << r.what;
    }
}

class ChamferTest : public DrawingTest {};

// The square (0,0)-(10,10) clockwise from (0,10) with a chamfer at (10,10): the top side reaches the
// vertex, the chamfer runs from (8,10) to (10, 8 - extra), the right side starts at the vertex again.
int32_t ChamferedSquare(double extra, int32_t* chamfer) {
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 10}, {10, 10});
    *chamfer = AddChamfer(seg, {8, 10}, {10, 8 - extra});
    AddLine(seg, {10, 10}, {10, 0});
    AddLine(seg, {10, 0}, {0, 0});
    AddLine(seg, {0, 0}, {0, 10});
    VekFigSetClosed(seg, 1);
    return seg;
}

TEST_F(ChamferTest, LegsEqualWithinTheToleranceHaveOneSize) {
    struct Row {
        double extra;
        bool sized;
    };
    const Row rows[] = {{0.0, true}, {5e-7, true}, {1e-5, false}, {-1e-5, false}};
    for (const Row& r : rows) {
        int32_t chamfer = -1;
        ChamferedSquare(r.extra, &chamfer);
        double leg = -1;
        EXPECT_EQ(ChamferLeg(Ref(chamfer), &leg), r.sized) << r.extra;
        if (r.sized) {
            EXPECT_NEAR(leg, 2.0, 1e-12);
        }
        Point2 v{};
        ASSERT_TRUE(ChamferVertex(Ref(chamfer), &v));  // the vertex does not depend on the legs
        EXPECT_EQ(v.x, 10.0);
        EXPECT_EQ(v.y, 10.0);
    }
}

TEST_F(ChamferTest, AChamferBeforeAnArcIsMeasuredFromTheArcsStart) {
    // Top side to the vertex (10,10), then a clockwise arc about (10,0) from the vertex down to (20,0).
    // The chamfer ends on the arc at chord length 2 from the vertex.
    double t = 2 * std::asin(0.1);
    Point2 onArc{10 + 10 * std::sin(t), 10 * std::cos(t)};
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 10}, {10, 10});
    int32_t chamfer = AddChamfer(seg, {8, 10}, onArc);
    AddArc(seg, {10, 0}, {10, 10}, {20, 0}, kArcClockwise);
    AddLine(seg, {20, 0}, {0, 0});
    AddLine(seg, {0, 0}, {0, 10});
    VekFigSetClosed(seg, 1);
    double leg = 0;
    ASSERT_TRUE(ChamferLeg(Ref(chamfer), &leg));
    EXPECT_NEAR(leg, 2.0, 1e-9);
    Point2 v{};
    ASSERT_TRUE(ChamferVertex(Ref(chamfer), &v));
    EXPECT_NEAR(v.x, 10.0, 1e-12);
    EXPECT_NEAR(v.y, 10.0, 1e-12);
}

TEST_F(ChamferTest, ChamferAtTheTailWrapsToTheHeadAndOtherElementsHaveNoLeg) {
    const double sizes[4] = {-3, 0, 0, 0};  // a chamfer of leg 3 at the top-left corner
    int32_t seg = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, sizes);
    std::vector<int32_t> ids = ElementIds(seg);
    ASSERT_EQ(ids.size(), 5u);
    double leg = 0;
    ASSERT_TRUE(ChamferLeg(Ref(ids.back()), &leg));  // its next is the head, reached by wrapping
    EXPECT_NEAR(leg, 3.0, 1e-12);
    Point2 v{};
    ASSERT_TRUE(ChamferVertex(Ref(ids.back()), &v));
    EXPECT_NEAR(v.x, 0.0, 1e-12);
    EXPECT_NEAR(v.y, 20.0, 1e-12);
    EXPECT_FALSE(ChamferLeg(Ref(ids.front()), &leg));  // a line
    EXPECT_FALSE(ChamferVertex(Ref(ids.front()), &v));
    EXPECT_FALSE(ChamferLeg(Ref(987654), &leg));  // no such element
    VekFigSetClosed(seg, 0);                      // open: the tail chamfer has no next
    EXPECT_FALSE(ChamferLeg(Ref(ids.back()), &leg));
}

class WalkTest : public DrawingTest {};

TEST_F(WalkTest, NeighboursWrapOnlyOnClosedFigures) {
    int32_t open = NewSegment(1);
    int32_t o1 = AddLine(open, {0, 0}, {1, 0}), o2 = AddLine(open, {1, 0}, {1, 1}), o3 = AddLine(open, {1, 1}, {0, 2});
    int32_t closed = vekbuild::Polygon(1, {{0, 0}, {1, 0}, {1, 1}});
    std::vector<int32_t> c = ElementIds(closed);
    int32_t single = vekbuild::Circle(1, {0, 0}, 1);
    int32_t circle = ElementIds(single)[0];
    struct Row {
        const char* what;
        bool next;  // NextElementWrapped, else PrevElementWrapped
        int32_t element, segment;
        bool found;
        int32_t want;
    };
    const Row rows[] = {
        {"open middle next", true, o2, open, true, o3},         {"open middle prev", false, o2, open, true, o1},
        {"open tail next", true, o3, open, false, -1},          {"open head prev", false, o1, open, false, -1},
        {"closed tail next", true, c[2], closed, true, c[0]},   {"closed head prev", false, c[0], closed, true, c[2]},
        {"closed head next", true, c[0], closed, true, c[1]},   {"one element next", true, circle, single, false, -1},
        {"one element prev", false, circle, single, false, -1},
    };
    for (const Row& r : rows) {
        int32_t got = -5;
        bool found =
            r.next ? NextElementWrapped(r.element, r.segment, &got) : PrevElementWrapped(r.element, r.segment, &got);
        EXPECT_EQ(found, r.found) << r.what;
        if (r.found) {
            EXPECT_EQ(got, r.want) << r.what;
        }
    }
}

bool SameRecord(const ElementRecord& a, const ElementRecord& b) {
    return a.kind == b.kind && std::memcmp(a.geometry, b.geometry, sizeof a.geometry) == 0;
}

TEST_F(WalkTest, OwnPrevAndNextRecordsTakeTheListAsACycle) {
    const std::vector<Point2> pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    int32_t seg = vekbuild::Polygon(1, pts);
    std::vector<int32_t> ids = ElementIds(seg);
    for (size_t i = 0; i < ids.size(); ++i) {
        ElementRecord own{}, prev{}, next{};
        ASSERT_TRUE(GetOwnRecord(Ref(ids[i]), &own));
        ASSERT_TRUE(GetPrevRecord(Ref(ids[i]), &prev));
        ASSERT_TRUE(GetNextRecord(Ref(ids[i]), &next));
        size_t n = pts.size();
        EXPECT_TRUE(SameRecord(own, MakeLineRecord(pts[i], pts[(i + 1) % n]))) << i;
        EXPECT_TRUE(SameRecord(prev, MakeLineRecord(pts[(i + n - 1) % n], pts[i]))) << i;
        EXPECT_TRUE(SameRecord(next, MakeLineRecord(pts[(i + 1) % n], pts[(i + 2) % n]))) << i;
    }
    // An open chain's list is a cycle too: its head's previous record is the tail's.
    VekFigSetClosed(seg, 0);
    ElementRecord prev{};
    ASSERT_TRUE(GetPrevRecord(Ref(ids[0]), &prev));
    EXPECT_TRUE(SameRecord(prev, MakeLineRecord(pts[3], pts[0])));
    EXPECT_FALSE(GetOwnRecord(Ref(987654), &prev));
    VekHstFailCalls("VekFigGetFigure2", 0, 1);
    EXPECT_FALSE(GetOwnRecord(Ref(ids[0]), &prev));
}

TEST(FindRecordIndexTest, LinesByTheirRaysArcsByGeometryFurtherKindFieldByField) {
    ElementRecord further{};
    further.kind = kKindFurther;
    for (int i = 0; i < 8; ++i) SetRecordDouble(&further, record_offset::kFurtherFirst + 8 * i, i + 0.5);
    ElementRecord otherKind{};
    otherKind.kind = 4;
    const ElementRecord list[] = {
        otherKind,
        MakeLineRecord({0, 0}, {10, 10}),
        MakeArcRecord({0, 0}, {10, 0}, {0, 10}, 10, kArcCounterClockwise),
        further,
    };
    ElementRecord nearFurther = further, farFurther = further;
    SetRecordDouble(&nearFurther, 64, 7.5 + 5e-7);
    SetRecordDouble(&farFurther, 64, 7.5 + 2e-6);
    struct Row {
        const char* what;
        ElementRecord key;
        int32_t want;
    };
    const Row rows[] = {
        {"the line itself", MakeLineRecord({0, 0}, {10, 10}), 1},
        {"a chamfer inside the line", MakeChamferRecord({2, 2}, {8, 8}), 1},
        {"a longer line on the same rays", MakeLineRecord({-5, -5}, {15, 15}), 1},
        {"the line reversed", MakeLineRecord({10, 10}, {0, 0}), -1},
        {"a line beyond the end", MakeLineRecord({12, 12}, {15, 15}), -1},
        {"a parallel line", MakeLineRecord({0, 1}, {10, 11}), -1},
        {"the arc the other way", MakeArcRecord({0, 0}, {10, 0}, {0, 10}, 10, kArcClockwise), 2},
        {"a corner of the arc's geometry", MakeCornerRecord({0, 0}, {10, 0}, {0, 10}, 10, kArcClockwise), 2},
        {"the arc with its ends exchanged", MakeArcRecord({0, 0}, {0, 10}, {10, 0}, 10, kArcClockwise), -1},
        {"the arc with a larger radius", MakeArcRecord({0, 0}, {10, 0}, {0, 10}, 10.00001, 2), -1},
        {"kind 5 within the tolerance", nearFurther, 3},
        {"kind 5 one field off", farFurther, -1},
        {"kind 4 never matches", otherKind, -1},
    };
    for (const Row& r : rows) EXPECT_EQ(FindRecordIndex(list, 4, r.key), r.want) << r.what;
    EXPECT_EQ(FindRecordIndex(list, 1, MakeLineRecord({0, 0}, {10, 10})), -1);  // only `count` records seen
}

// The index answers every key as the plain search does: on a list crowded with near misses (arcs whose
// centres, ends or radii differ by about the tolerance, lines on nearly the same rays, repeats of one
// record), for keys taken from the list and nudged off it.
TEST(FindRecordIndexTest, TheIndexAnswersAsThePlainSearch) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double nudges[] = {0.0, 4e-7, -4e-7, 9.9e-7, 1.1e-6, 3e-6, 1e-3};
    auto nudge = [&](double v) { return v + nudges[rng() % 7]; };
    std::vector<ElementRecord> list;
    for (int i = 0; i < 600; ++i) {
        Point2 c{std::floor(20 * unit(rng)), std::floor(20 * unit(rng))};  // few distinct centres
        int kind = static_cast<int>(rng() % 6);
        if (kind < 3) {
            double a = 2 * kTestPi * unit(rng), r = 1 + std::floor(3 * unit(rng));
            Point2 s{c.x + r * std::cos(a), c.y + r * std::sin(a)}, e{c.x + r * std::cos(a + 1), c.y + r * std::sin(a + 1)};
            list.push_back(MakeArcRecord({nudge(c.x), nudge(c.y)}, s, e, nudge(r), kArcCounterClockwise));
        } else if (kind < 5) {
            Point2 d{std::floor(3 * unit(rng)) - 1, std::floor(3 * unit(rng)) - 1};
            list.push_back(MakeLineRecord(c, {nudge(c.x + d.x * 5), nudge(c.y + d.y * 5)}));
        } else {
            // A repeat, an arc's with its centre a little aside: both match keys between them.
            ElementRecord again = i > 0 ? list[rng() % i] : MakeLineRecord(c, {c.x + 1, c.y});
            if (again.kind == kKindArc) SetArcCentre(&again, {ArcCentre(again).x + (rng() % 2 ? 4e-7 : -4e-7), ArcCentre(again).y});
            list.push_back(again);
        }
    }
    const int32_t n = static_cast<int32_t>(list.size());
    RecordIndex index;
    BuildRecordIndex(list.data(), n, &index);
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        ElementRecord key = list[rng() % list.size()];
        if (key.kind == kKindLine && rng() % 2) {
            Point2 s = LineStart(key), e = LineEnd(key);
            double t = 2 * unit(rng) - 0.5;  // a piece of the same line, or reaching past it
            key = rng() % 3 ? MakeLineRecord({s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)}, {nudge(e.x), e.y})
                            : MakeChamferRecord(s, e);
        } else if (key.kind == kKindArc && rng() % 2) {
            SetArcCentre(&key, {nudge(ArcCentre(key).x), ArcCentre(key).y});
            if (rng() % 2) key.kind = kKindCorner;
        }
        int32_t want = FindRecordIndex(list.data(), n, key);
        ASSERT_EQ(FindIndexedRecord(list.data(), index, key), want) << "key " << i;
        found += want >= 0;
    }
    EXPECT_GT(found, 1500);  // most keys must find a record, or the comparison proves little
}

class NormalizeTest : public DrawingTest {};

TEST_F(NormalizeTest, SquareWithASplitTopEdgeBecomesFourLines) {
    int32_t seg = vekbuild::Polygon(1, {{0, 10}, {5, 10}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_TRUE(NormalizeFigure(Ref(seg)));
    EXPECT_EQ(VekSgmGetElementCount(seg), 4);
    EXPECT_TRUE(geomtest::SameVertexSet(geomtest::Vertices(seg), {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 1e-12));
    EXPECT_NEAR(geomtest::OutlineArea(seg), 100.0, 1e-9);
    EXPECT_TRUE(VekFigIsClosed(seg));
}

TEST_F(NormalizeTest, JoinsArcsOfOneCircleButNeverIntoAFullTurn) {
    // A circle drawn as two half arcs keeps both.
    int32_t circle = NewSegment(1);
    AddArc(circle, {0, 0}, {10, 0}, {-10, 0}, kArcCounterClockwise);
    AddArc(circle, {0, 0}, {-10, 0}, {10, 0}, kArcCounterClockwise);
    VekFigSetClosed(circle, 1);
    NormalizeFigure(Ref(circle));
    EXPECT_EQ(VekSgmGetElementCount(circle), 2);
    EXPECT_NEAR(geomtest::OutlineArea(circle), kTestPi * 100, 1e-9);
    // A half disc whose arc is drawn as two quarter arcs gets one arc.
    int32_t half = NewSegment(1);
    AddArc(half, {0, 0}, {-10, 0}, {0, 10}, kArcClockwise);
    AddArc(half, {0, 0}, {0, 10}, {10, 0}, kArcClockwise);
    AddLine(half, {10, 0}, {-10, 0});
    VekFigSetClosed(half, 1);
    NormalizeFigure(Ref(half));
    ASSERT_EQ(VekSgmGetElementCount(half), 2);
    EXPECT_NEAR(geomtest::OutlineArea(half), kTestPi * 50, 1e-9);
    ElementRecord arc{};
    ASSERT_TRUE(GetOwnRecord(Ref(VekSgmGetHeadElementId(half)), &arc));
    EXPECT_EQ(arc.kind, kKindArc);
    EXPECT_EQ(ArcEnd(arc).x, 10.0);
    EXPECT_EQ(ArcDirection(arc), kArcClockwise);
}

TEST_F(NormalizeTest, ALineRunThreeTimesOverKeepsOneLine) {
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 0}, {10, 5});
    AddLine(seg, {10, 5}, {0, 0});
    AddLine(seg, {0, 0}, {10, 5});
    VekFigSetClosed(seg, 1);
    NormalizeFigure(Ref(seg));
    ASSERT_EQ(VekSgmGetElementCount(seg), 1);
    ElementRecord line{};
    ASSERT_TRUE(GetOwnRecord(Ref(VekSgmGetHeadElementId(seg)), &line));
    EXPECT_TRUE(SameRecord(line, MakeLineRecord({0, 0}, {10, 5})));
}

TEST_F(NormalizeTest, DirectionsAreComparedAsNumbers) {
    // Two lines from (0,0) through a vertex near (10,0) to (20,0), closed below by three sides.
    struct Row {
        double first, second;  // direction angles of the two upper lines
        int32_t elements;      // after normalising
    };
    const Row rows[] = {
        {1e-7, 2 * kTestPi - 1e-7, 5},  // almost one direction, but far apart as numbers
        {1e-7, 5e-7, 4},
        {0.0, 2e-6, 5},
    };
    for (const Row& r : rows) {
        Point2 v{10 * std::cos(r.first), 10 * std::sin(r.first)};
        Point2 w{v.x + 10 * std::cos(r.second), v.y + 10 * std::sin(r.second)};
        int32_t seg = vekbuild::Polygon(1, {{0, 0}, v, w, {w.x, -10}, {0, -10}});
        NormalizeFigure(Ref(seg));
        EXPECT_EQ(VekSgmGetElementCount(seg), r.elements) << r.first << " " << r.second;
    }
}

// The host refuses an edit of the clean-up: the passes stop at once with false, the step that was
// refused is put back, so the outline has no gap and encloses what it did, and steps before it stay.
TEST_F(NormalizeTest, ARefusedEditEndsThePassesWithFalse) {
    const std::vector<Point2> splitTop = {{0, 10}, {3, 10}, {6, 10}, {10, 10}, {10, 0}, {0, 0}};
    struct Row {
        const char* what;
        const char* function;
        int32_t skip;       // calls that succeed before the refusals
        int32_t elements;   // after the refusal
    };
    const Row rows[] = {
        {"every delete refused", "VekElmDeleteElement", 0, 6},
        {"the second join's delete refused", "VekElmDeleteElement", 1, 5},
        {"every amend refused", "VekFigAmendFigure", 0, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        VekHstReset();
        int32_t seg = vekbuild::Polygon(1, splitTop);
        VekHstFailCalls(r.function, r.skip, 1000000);
        EXPECT_FALSE(NormalizeFigure(Ref(seg)));
        VekHstClearFaults();
        EXPECT_EQ(VekSgmGetElementCount(seg), r.elements);
        EXPECT_NEAR(geomtest::OutlineArea(seg), 100.0, 1e-9);
        EXPECT_TRUE(VekFigIsClosed(seg));
        std::vector<ElementRecord> outline = geomtest::Outline(seg);
        for (size_t i = 0; i < outline.size(); ++i) {
            Point2 end = LineEnd(outline[i]), next = LineStart(outline[(i + 1) % outline.size()]);
            EXPECT_EQ(std::hypot(end.x - next.x, end.y - next.y), 0.0) << "gap after element " << i;
        }
        // Allowed again, the clean-up finishes the square.
        EXPECT_TRUE(NormalizeFigure(Ref(seg)));
        EXPECT_EQ(VekSgmGetElementCount(seg), 4);
    }
    // A spike whose second delete is refused gets its first element back: the line run three times over.
    int32_t spike = NewSegment(1);
    AddLine(spike, {0, 0}, {10, 5});
    AddLine(spike, {10, 5}, {0, 0});
    AddLine(spike, {0, 0}, {10, 5});
    VekFigSetClosed(spike, 1);
    VekHstFailCalls("VekElmDeleteElement", 1, 1000000);
    EXPECT_FALSE(NormalizeFigure(Ref(spike)));
    VekHstClearFaults();
    std::vector<ElementRecord> kept = geomtest::Outline(spike);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(SameRecord(kept[0], MakeLineRecord({0, 0}, {10, 5})));
    EXPECT_TRUE(SameRecord(kept[1], MakeLineRecord({10, 5}, {0, 0})));
    EXPECT_TRUE(SameRecord(kept[2], MakeLineRecord({0, 0}, {10, 5})));
}

}  // namespace
