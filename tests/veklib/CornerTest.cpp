// Corner editing: fillets and chamfers where they fit, and corners changed to ordinary elements and back.
#include "tests/veklib/EditSupport.h"

namespace {

using namespace edittest;
using vekbuild::AddArc;
using vekbuild::AddLine;
using vekbuild::ElementIds;
using vekbuild::NewSegment;

using CornerTest = EditTest;

// The records of a segment as bytes, to show that a refused call changed nothing.
void ExpectUnchanged(int32_t seg, const std::vector<ElementRecord>& before) {
    std::vector<ElementRecord> now = Records(seg);
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(std::memcmp(&now[i], &before[i], 88), 0) << "element " << i;
}

double ToInfiniteLine(Point2 p, const ElementRecord& line) { return kcheck::ToElement(line, p, true); }

TEST_F(CornerTest, FilletOfRadiusThreeTouchesBothPerpendicularSidesThreeFromTheVertex) {
    int32_t rect = vekbuild::Rectangle(1, 0, 0, 40, 20);
    std::vector<int32_t> ids = ElementIds(rect);
    int32_t corner = VekFigAddCorner(ids[0], ids[1], 0, 3.0);
    ASSERT_GT(corner, ids[3]);
    EXPECT_EQ(ElementIds(rect), (std::vector<int32_t>{ids[0], corner, ids[1], ids[2], ids[3]}));
    ElementRecord c = Get(corner);
    ASSERT_EQ(c.kind, kKindCorner);
    EXPECT_EQ(ArcRadius(c), 3.0);
    EXPECT_EQ(ArcDirection(c), kArcClockwise);  // the rectangle turns clockwise there
    EXPECT_NEAR(Distance(ArcStart(c), {40, 20}), 3.0, 1e-12);
    EXPECT_NEAR(Distance(ArcEnd(c), {40, 20}), 3.0, 1e-12);
    EXPECT_NEAR(ArcStart(c).y, 20, 1e-12);  // on the top side
    EXPECT_NEAR(ArcEnd(c).x, 40, 1e-12);    // on the right side
    // The stored sides still reach the sharp vertex; the outline is trimmed to the corner.
    EXPECT_EQ(LineEnd(Get(ids[0])).x, 40.0);
    EXPECT_EQ(LineStart(Get(ids[1])).y, 20.0);
    EXPECT_NEAR(std::fabs(SignedArea(Outline(rect))), 800 - (1 - kPi / 4) * 9, 1e-9);
}

TEST_F(CornerTest, FilletTouchesLinesAtAnyAngleFromTheInsideOfTheTurn) {
    // Triangles turning clockwise and counter-clockwise, with corners of 30 to 150 degrees.
    struct Case {
        const char* what;
        std::vector<Point2> pts;
    };
    const Case cases[] = {
        {"sharp, clockwise", {{0, 0}, {10, 17.3205080757}, {20, 0}}},
        {"sharp, counter-clockwise", {{0, 0}, {20, 0}, {10, 17.3205080757}}},
        {"obtuse", {{0, 0}, {30, 5}, {60, 0}}},
        {"narrow", {{0, 0}, {40, 10}, {0, 20}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VekHstReset();
        int32_t seg = vekbuild::Polygon(1, k.pts);
        std::vector<int32_t> ids = ElementIds(seg);
        ElementRecord a = Get(ids[0]), b = Get(ids[1]);
        const double r = 1.5;
        int32_t corner = VekFigAddCorner(ids[0], ids[1], 0, r);
        ASSERT_NE(corner, -1);
        ElementRecord c = Get(corner);
        Point2 centre = ArcCentre(c);
        EXPECT_NEAR(ToInfiniteLine(centre, a), r, 1e-9);
        EXPECT_NEAR(ToInfiniteLine(centre, b), r, 1e-9);
        EXPECT_LT(DistanceTo(ArcStart(c), a), 1e-9);
        EXPECT_LT(DistanceTo(ArcEnd(c), b), 1e-9);
        EXPECT_NEAR(Distance(ArcStart(c), centre), r, 1e-9);
        // The corner cuts the figure's vertex off: its middle lies inside the triangle, so the
        // outline's area shrinks.
        double sharp = std::fabs(SignedArea(Records(seg)));
        EXPECT_LT(std::fabs(SignedArea(Outline(seg))), sharp);
        // Sense of the corner: the same as the turn of the figure.
        bool cw = SignedArea(Records(seg)) < 0;
        EXPECT_EQ(ArcDirection(c), cw ? kArcClockwise : kArcCounterClockwise);
    }
}

TEST_F(CornerTest, FilletBetweenALineAndAnArcAndBetweenTwoArcs) {
    {
        // A line heading east, then an arc about (10, 0) heading north: a left turn.
        int32_t seg = NewSegment(1);
        int32_t line = AddLine(seg, {-10, 0}, {0, 0});
        int32_t arc = AddArc(seg, {10, 0}, {0, 0}, {10, 10}, kArcClockwise);
        int32_t corner = VekFigAddCorner(line, arc, 0, 2.0);
        ASSERT_NE(corner, -1);
        ElementRecord c = Get(corner);
        EXPECT_NEAR(ArcCentre(c).y, 2.0, 1e-9);                      // 2 from the line, on its left
        EXPECT_NEAR(Distance(ArcCentre(c), {10, 0}), 12.0, 1e-9);   // touching the arc from outside
        EXPECT_LT(DistanceTo(ArcStart(c), Get(line)), 1e-9);
        EXPECT_LT(DistanceTo(ArcEnd(c), Get(arc)), 1e-9);
        EXPECT_EQ(ArcDirection(c), kArcCounterClockwise);
    }
    {
        // A lens of two arcs of radius 10 about (0, -6) and (0, 6), meeting at (8, 0) and (-8, 0).
        int32_t seg = NewSegment(1);
        int32_t upper = AddArc(seg, {0, -6}, {-8, 0}, {8, 0}, kArcClockwise);
        int32_t lower = AddArc(seg, {0, 6}, {8, 0}, {-8, 0}, kArcClockwise);
        ASSERT_TRUE(VekFigIsClosed(seg));
        int32_t corner = VekFigAddCorner(upper, lower, 0, 1.0);
        ASSERT_NE(corner, -1);
        ElementRecord c = Get(corner);
        EXPECT_NEAR(Distance(ArcCentre(c), {0, -6}), 9.0, 1e-9);  // inside both circles
        EXPECT_NEAR(Distance(ArcCentre(c), {0, 6}), 9.0, 1e-9);
        EXPECT_NEAR(ArcCentre(c).x, std::sqrt(45.0), 1e-9);
        // Across the wrap: from the lower arc's end back to the upper arc's start.
        int32_t wrapped = VekFigAddCorner(lower, upper, 1, 1.0);
        ASSERT_NE(wrapped, -1);
        EXPECT_EQ(ElementIds(seg).back(), wrapped);
        ElementRecord ch = Get(wrapped);
        EXPECT_NEAR(Distance(LineStart(ch), {-8, 0}), 1.0, 1e-9);
        EXPECT_NEAR(Distance(LineEnd(ch), {-8, 0}), 1.0, 1e-9);
        EXPECT_LT(DistanceTo(LineStart(ch), Get(lower)), 1e-9);
        EXPECT_LT(DistanceTo(LineEnd(ch), Get(upper)), 1e-9);
    }
}

TEST_F(CornerTest, ChamferOfLegTwoCutsBothSidesTwoFromTheVertex) {
    int32_t rect = vekbuild::Rectangle(1, 0, 0, 40, 20);
    std::vector<int32_t> ids = ElementIds(rect);
    int32_t chamfer = VekFigAddCorner(ids[1], ids[2], 1, 2.0);
    ASSERT_NE(chamfer, -1);
    ElementRecord c = Get(chamfer);
    ASSERT_EQ(c.kind, kKindChamfer);
    EXPECT_NEAR(LineStart(c).x, 40, 1e-12);
    EXPECT_NEAR(LineStart(c).y, 2, 1e-12);
    EXPECT_NEAR(LineEnd(c).x, 38, 1e-12);
    EXPECT_NEAR(LineEnd(c).y, 0, 1e-12);
    EXPECT_NEAR(std::fabs(SignedArea(Outline(rect))), 800 - 2, 1e-9);
}

TEST_F(CornerTest, RefusedCornersChangeNothing) {
    struct Case {
        const char* what;
        int prev, next;  // element positions in the rectangle with a rounded corner of 15 at (40, 0)
        int32_t kind;
        double size;
    };
    const Case cases[] = {
        {"fillet longer than the side", 0, 1, 0, 25},
        {"chamfer longer than the side", 0, 1, 1, 20.5},
        {"meeting the other corner on the right side", 0, 1, 0, 5.5},
        {"not consecutive", 0, 3, 0, 1},
        {"the wrong way round", 1, 0, 0, 1},
        {"a kind that is neither", 0, 1, 2, 1},
        {"size zero", 0, 1, 0, 0},
        {"negative size", 0, 1, 1, -1},
        {"a size that is not a number", 0, 1, 0, std::nan("")},
        {"onto a corner", 1, 2, 0, 1},
    };
    const double corners[4] = {0, 0, 15, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VekHstReset();
        int32_t rect = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, corners);
        std::vector<int32_t> ids = ElementIds(rect);  // top, right, corner, bottom, left
        std::vector<ElementRecord> before = Records(rect);
        EXPECT_EQ(VekFigAddCorner(ids[k.prev], ids[k.next], k.kind, k.size), -1);
        ExpectUnchanged(rect, before);
    }
    // What does fit: a fillet meeting that corner exactly, and one as long as the short side.
    int32_t rect = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, corners);
    std::vector<int32_t> ids = ElementIds(rect);
    EXPECT_NE(VekFigAddCorner(ids[0], ids[1], 0, 5.0), -1);
    EXPECT_NE(VekFigAddCorner(ids[3], ids[4], 0, 20.0), -1);
    // Neighbours that do not turn take no corner: the slot's lines run on tangent into its arcs.
    int32_t slot = vekbuild::Slot(1, {0, 0}, {10, 0}, 2);
    std::vector<int32_t> s = ElementIds(slot);
    EXPECT_EQ(VekFigAddCorner(s[0], s[1], 0, 1.0), -1);
}

TEST_F(CornerTest, RemoveAndAmend) {
    const double corners[4] = {0, 3, -2, 0};  // a rounded corner at (40, 20), a chamfer at (40, 0)
    int32_t rect = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, corners);
    std::vector<int32_t> ids = ElementIds(rect);  // top, corner, right, chamfer, bottom, left
    ASSERT_EQ(VekFigAmendCorner(ids[1], 5.0), 0);
    ElementRecord c = Get(ids[1]);
    EXPECT_EQ(ArcRadius(c), 5.0);
    EXPECT_NEAR(ArcStart(c).x, 35, 1e-12);
    EXPECT_NEAR(ArcEnd(c).y, 15, 1e-12);
    EXPECT_NEAR(ArcCentre(c).x, 35, 1e-12);
    EXPECT_NEAR(ArcCentre(c).y, 15, 1e-12);
    ASSERT_EQ(VekFigAmendCorner(ids[3], 4.0), 0);
    ElementRecord ch = Get(ids[3]);
    EXPECT_NEAR(LineStart(ch).y, 4, 1e-12);
    EXPECT_NEAR(LineEnd(ch).x, 36, 1e-12);

    // Too large for the right side between the two: refused, unchanged.
    std::vector<ElementRecord> before = Records(rect);
    EXPECT_EQ(VekFigAmendCorner(ids[1], 16.5), -1);
    EXPECT_EQ(VekFigAmendCorner(ids[3], -1.0), -1);
    EXPECT_EQ(VekFigAmendCorner(ids[0], 2.0), -1);  // not a corner
    ExpectUnchanged(rect, before);

    EXPECT_EQ(VekFigRemoveCorner(ids[1]), 0);
    EXPECT_EQ(VekFigRemoveCorner(ids[3]), 0);
    EXPECT_EQ(VekFigRemoveCorner(ids[0]), -1);
    EXPECT_EQ(VekFigRemoveCorner(ids[1]), -1);  // gone already
    EXPECT_EQ(VekSgmGetElementCount(rect), 4);
    EXPECT_NEAR(std::fabs(SignedArea(Outline(rect))), 800, 1e-9);  // sharp again
    EXPECT_TRUE(VekFigIsClosed(rect));
}

// The same elements, end for end; arcs (of either kind) of the same radius.
void ExpectSameRecords(const std::vector<ElementRecord>& a, const std::vector<ElementRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(Distance(StartOf(a[i]), StartOf(b[i])), 0, 1e-9) << i;
        EXPECT_NEAR(Distance(EndOf(a[i]), EndOf(b[i])), 0, 1e-9) << i;
        bool arcs = (a[i].kind == kKindArc || a[i].kind == kKindCorner);
        EXPECT_EQ(arcs, b[i].kind == kKindArc || b[i].kind == kKindCorner) << i;
        if (arcs) {
            EXPECT_EQ(ArcRadius(a[i]), ArcRadius(b[i])) << i;
        }
    }
}

TEST_F(CornerTest, ChangeCornerRoundTripsKeepTheOutline) {
    const double corners[4] = {0, 3, -2, 0};
    int32_t rect = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, corners);
    std::vector<ElementRecord> outline = Outline(rect), stored = Records(rect);
    std::vector<int32_t> ids = ElementIds(rect);

    int32_t arc = VekFigChangeCorner(ids[1]);
    ASSERT_NE(arc, -1);
    EXPECT_NE(arc, ids[1]);
    EXPECT_EQ(VekElmGetSegment(ids[1]), -1);  // the old id is gone
    EXPECT_EQ(Get(arc).kind, kKindArc);
    int32_t line = VekFigChangeCorner(ids[3]);
    ASSERT_NE(line, -1);
    EXPECT_EQ(Get(line).kind, kKindLine);
    // The stored chain now is the outline: the neighbours were trimmed to the former corners' ends.
    ExpectSameRecords(Records(rect), outline);

    int32_t back = VekFigChangeCorner(arc);
    ASSERT_NE(back, -1);
    EXPECT_EQ(Get(back).kind, kKindCorner);
    EXPECT_EQ(VekFigChangeCorner(line), -1);  // a line never becomes a chamfer
    ExpectSameRecords(Outline(rect), outline);
    // Back at the vertex: the top side reaches (40, 20) again.
    ExpectSameRecords({Get(ids[0])}, {stored[0]});
}

TEST_F(CornerTest, ArcsThatAreNoCornersStayArcs) {
    struct Case {
        const char* what;
        int32_t (*make)();
    };
    const Case cases[] = {
        {"the next line leaving the arc at 30 degrees, though the lines meet ahead",
         [] {
             int32_t seg = NewSegment(1);
             AddLine(seg, {-10, 5}, {0, 5});
             AddArc(seg, {0, 0}, {0, 5}, {5, 0}, kArcClockwise);  // tangent to the first line only
             AddLine(seg, {5, 0}, {10, -5 * std::sqrt(3.0)});
             return seg;
         }},
        {"a half circle between parallel lines (the slot's end)",
         [] { return vekbuild::Slot(1, {0, 0}, {10, 0}, 2); }},
        {"three quarters of a turn: the extensions meet behind",
         [] {
             int32_t seg = NewSegment(1);
             AddLine(seg, {-10, 5}, {0, 5});
             AddArc(seg, {0, 0}, {0, 5}, {-5, 0}, kArcClockwise);
             AddLine(seg, {-5, 0}, {-5, 10});
             return seg;
         }},
        {"an arc next to another arc",
         [] {
             int32_t seg = NewSegment(1);
             AddLine(seg, {-10, 5}, {0, 5});
             AddArc(seg, {0, 0}, {0, 5}, {5, 0}, kArcClockwise);
             AddArc(seg, {10, 0}, {5, 0}, {10, -5}, kArcCounterClockwise);
             return seg;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VekHstReset();
        int32_t seg = k.make();
        std::vector<ElementRecord> before = Records(seg);
        for (int32_t e : ElementIds(seg))
            if (Get(e).kind == kKindArc) {
                EXPECT_EQ(VekFigChangeCorner(e), -1);
            }
        ExpectUnchanged(seg, before);
    }
}

}  // namespace
