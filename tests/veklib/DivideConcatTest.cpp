// Cutting chains at points and joining them again: ids, exact ends, the closed flag, circles, corners.
#include <algorithm>

#include "tests/veklib/EditSupport.h"

namespace {

using namespace edittest;
using vekbuild::AddArc;
using vekbuild::AddLine;
using vekbuild::NewSegment;

using DivideTest = EditTest;

int32_t Divide(int32_t seg, Point2 p, int32_t ids[2]) {
    FigureRef ref{4, seg};
    return VekFigDivide(&ref, &p, ids);
}

int32_t LargestId() {
    std::vector<int32_t> all = vekbuild::AllSegments();
    int32_t best = 0;
    for (int32_t s : all)
        for (int32_t e : vekbuild::ElementIds(s)) best = std::max({best, s, e});
    return best;
}

void ExpectExactly(Point2 p, Point2 q) {
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
}

// Every element starts exactly where the one before it ends.
void ExpectContinuous(const std::vector<ElementRecord>& chain) {
    for (size_t i = 1; i < chain.size(); ++i) ExpectExactly(EndOf(chain[i - 1]), StartOf(chain[i]));
}

TEST_F(DivideTest, SquareCutOnTwoSidesAndJoinedBackKeepsItsAreaUnderAFreshId) {
    int32_t square = vekbuild::Rectangle(3, 0, 0, 10, 10);
    ASSERT_TRUE(VekFigIsClosed(square));
    int32_t ids[2] = {0, 0};

    // A closed chain is opened at the point: same id, start and end there, flag cleared.
    const Point2 p1{4, 10};
    ASSERT_EQ(Divide(square, p1, ids), 0);
    EXPECT_EQ(ids[0], square);
    EXPECT_EQ(ids[1], square);
    EXPECT_FALSE(VekFigIsClosed(square));
    std::vector<ElementRecord> opened = Records(square);
    ASSERT_EQ(opened.size(), 5u);
    ExpectExactly(StartOf(opened.front()), p1);
    ExpectExactly(EndOf(opened.back()), p1);
    ExpectContinuous(opened);

    // The open chain cut at an inner point of another side: the head keeps the id, the tail is new.
    const Point2 p2{10, 3};
    int32_t before = LargestId();
    ASSERT_EQ(Divide(square, p2, ids), 0);
    EXPECT_EQ(ids[0], square);
    int32_t tail = ids[1];
    EXPECT_GT(tail, before);
    EXPECT_EQ(VekSgmGetLayer(tail), 3);
    ExpectExactly(EndOf(Records(square).back()), p2);
    ExpectExactly(StartOf(Records(tail).front()), p2);

    before = LargestId();
    int32_t joined = VekFigConcat(tail, square);
    ASSERT_GT(joined, before);
    EXPECT_FALSE(SegmentExists(square));
    EXPECT_FALSE(SegmentExists(tail));
    EXPECT_TRUE(VekFigIsClosed(joined));  // its ends meet again, at p2
    std::vector<ElementRecord> back = Records(joined);
    ExpectContinuous(back);
    EXPECT_NEAR(std::fabs(SignedArea(back)), 100.0, 1e-9);
    EXPECT_EQ(VekSgmGetLayer(joined), 3);
}

TEST_F(DivideTest, ClosedChainOpenedAtAVertexCutsNoElement) {
    int32_t square = vekbuild::Rectangle(1, 0, 0, 10, 10);
    std::vector<int32_t> elements = vekbuild::ElementIds(square);
    int32_t ids[2];
    ASSERT_EQ(Divide(square, {10, 0}, ids), 0);  // between the right and the bottom side
    std::vector<int32_t> after = vekbuild::ElementIds(square);
    EXPECT_EQ(after, (std::vector<int32_t>{elements[2], elements[3], elements[0], elements[1]}));
    EXPECT_FALSE(VekFigIsClosed(square));
}

// An open chain: a line, a half circle bulging to the right, a line back.
int32_t OpenHook() {
    int32_t seg = NewSegment(2);
    AddLine(seg, {0, 0}, {10, 0});
    AddArc(seg, {10, 5}, {10, 0}, {10, 10}, kArcCounterClockwise);
    AddLine(seg, {10, 10}, {0, 10});
    return seg;
}

struct OpenCase {
    const char* what;
    Point2 point;
    int32_t result;
    bool splits;          // a tail segment is made
    size_t headElements;  // elements left in the head
    bool cutsElement;     // one element became two
};

TEST_F(DivideTest, OpenChainCases) {
    const OpenCase cases[] = {
        {"inside the first line", {4, 0}, 0, true, 1, true},
        {"at a vertex", {10, 0}, 0, true, 1, false},
        {"near a vertex, within 1e-6", {10, 5e-7}, 0, true, 1, false},
        // 1.27e-6 from the vertex but within 1e-6 in both coordinates, as two answered points are one:
        // cut off there, the arc's first part would have ends that read as a full turn.
        {"near a vertex, within 1e-6 in x and in y", {10 + 9e-7, 9e-7}, 0, true, 1, false},
        {"on the arc", {15, 5}, 0, true, 2, true},
        {"near the line, within 1e-6", {4, 5e-7}, 0, true, 1, true},
        {"at the head end", {0, 0}, 0, false, 3, false},
        {"at the tail end", {0, 10}, 0, false, 3, false},
        {"off the chain", {0, 5}, -1, false, 3, false},
        {"just beyond 1e-6 from the line", {4, 2e-6}, -1, false, 3, false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        VekHstReset();
        int32_t seg = OpenHook();
        std::vector<ElementRecord> original = Records(seg);
        int32_t ids[2] = {-7, -7};
        ASSERT_EQ(Divide(seg, c.point, ids), c.result);
        if (c.result == -1) {
            EXPECT_EQ(ids[0], -7);  // nothing written
            std::vector<ElementRecord> same = Records(seg);
            ASSERT_EQ(same.size(), original.size());
            for (size_t i = 0; i < same.size(); ++i) EXPECT_EQ(std::memcmp(&same[i], &original[i], 88), 0);
            continue;
        }
        EXPECT_EQ(ids[0], seg);
        std::vector<ElementRecord> head = Records(seg);
        EXPECT_EQ(head.size(), c.headElements);
        if (!c.splits) {
            EXPECT_EQ(ids[1], seg);
            continue;
        }
        ASSERT_NE(ids[1], seg);
        std::vector<ElementRecord> tail = Records(ids[1]);
        EXPECT_EQ(head.size() + tail.size(), original.size() + (c.cutsElement ? 1 : 0));
        ExpectExactly(EndOf(head.back()), c.point);
        ExpectExactly(StartOf(tail.front()), c.point);
        // Together the two parts run the whole original path.
        EXPECT_NEAR(Length(head) + Length(tail), Length(original), 1e-5);
    }
}

TEST_F(DivideTest, CircleBecomesOneFullTurnThenTwoArcs) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "counter-clockwise circle" : "clockwise circle");
        VekHstReset();
        int32_t circle = vekbuild::Circle(1, {0, 0}, 5);
        if (reversed) VekFigReverse(circle);
        int32_t ids[2];
        ASSERT_EQ(Divide(circle, {5, 0}, ids), 0);
        EXPECT_EQ(ids[0], circle);
        EXPECT_EQ(ids[1], circle);
        EXPECT_FALSE(VekFigIsClosed(circle));
        std::vector<ElementRecord> turn = Records(circle);
        ASSERT_EQ(turn.size(), 1u);
        ASSERT_EQ(turn[0].kind, kKindArc);
        EXPECT_EQ(ArcDirection(turn[0]), reversed ? kArcCounterClockwise : kArcClockwise);
        ExpectExactly(ArcStart(turn[0]), {5, 0});
        ExpectExactly(ArcEnd(turn[0]), {5, 0});
        EXPECT_EQ(ArcRadius(turn[0]), 5.0);

        // The full turn is cut at the bottom of the circle: a clockwise turn reaches it after a quarter.
        ASSERT_EQ(Divide(circle, {0, -5}, ids), 0);
        ASSERT_NE(ids[1], circle);
        std::vector<ElementRecord> head = Records(circle), tail = Records(ids[1]);
        ASSERT_EQ(head.size(), 1u);
        ASSERT_EQ(tail.size(), 1u);
        double quarter = kPi / 2;
        EXPECT_NEAR(std::fabs(SignedSweep(head[0])), reversed ? 3 * quarter : quarter, 1e-12);
        EXPECT_NEAR(std::fabs(SignedSweep(tail[0])), reversed ? quarter : 3 * quarter, 1e-12);
    }
}

TEST_F(DivideTest, PointOnACornerReleasesItAndTheTrimmedAwayVertexIsOffTheSegment) {
    const double corners[4] = {0.0, 2.0, 0.0, 0.0};  // a rounded corner of radius 2 at (40, 20)
    int32_t seg = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, corners);
    double length = Length(Outline(seg));
    int32_t ids[2];
    // The sharp vertex and the part of the top side beyond the corner are not drawn.
    EXPECT_EQ(Divide(seg, {40, 20}, ids), -1);
    EXPECT_EQ(Divide(seg, {39.5, 20}, ids), -1);
    EXPECT_EQ(Records(seg)[1].kind, kKindCorner);  // nothing changed

    const Point2 onCorner{38 + std::sqrt(2.0), 18 + std::sqrt(2.0)};
    ASSERT_EQ(Divide(seg, onCorner, ids), 0);
    EXPECT_EQ(ids[1], seg);
    std::vector<ElementRecord> chain = Records(seg);
    for (const ElementRecord& r : chain) EXPECT_NE(r.kind, kKindCorner);
    ExpectExactly(StartOf(chain.front()), onCorner);
    ExpectExactly(EndOf(chain.back()), onCorner);
    ExpectContinuous(chain);  // the stored chain now is the outline: its neighbours were trimmed
    EXPECT_NEAR(Length(chain), length, 1e-9);
}

using ConcatTest = EditTest;

TEST_F(ConcatTest, JoinedChainKeepsTheElementsAndStaysOpenWhenItsEndsDoNotMeet) {
    int32_t a = NewSegment(4);
    int32_t e1 = AddLine(a, {0, 0}, {1, 0});
    int32_t b = NewSegment(5);
    int32_t e2 = AddLine(b, {1, 0}, {2, 1});
    int32_t e3 = AddLine(b, {2, 1}, {3, 1});
    int32_t joined = VekFigConcat(a, b);
    ASSERT_NE(joined, -1);
    EXPECT_EQ(vekbuild::ElementIds(joined), (std::vector<int32_t>{e1, e2, e3}));
    EXPECT_EQ(VekElmGetSegment(e3), joined);
    EXPECT_FALSE(VekFigIsClosed(joined));
    EXPECT_EQ(VekSgmGetLayer(joined), 4);  // the first one's
}

TEST_F(ConcatTest, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        Point2 secondStart;
        bool closeFirst;
        bool same;
    };
    const Case cases[] = {
        {"ends 5e-6 apart", {1 + 5e-6, 0}, false, false},
        {"ends 1e-6 apart", {1, 1e-6}, false, false},
        {"first marked closed", {1, 0}, true, false},
        {"a segment with itself", {1, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VekHstReset();
        int32_t a = NewSegment(1);
        AddLine(a, {0, 0}, {1, 0});
        if (c.closeFirst) VekFigSetClosed(a, 1);
        int32_t b = NewSegment(1);
        AddLine(b, c.secondStart, {2, 0});
        EXPECT_EQ(VekFigConcat(a, c.same ? a : b), -1);
        EXPECT_EQ(VekSgmGetElementCount(a), 1);
        EXPECT_EQ(VekSgmGetElementCount(b), 1);
        ExpectExactly(StartOf(Records(b)[0]), c.secondStart);
    }
    EXPECT_EQ(VekFigConcat(123456, 123457), -1);
}

}  // namespace
