// Offsets of figures: sharp joins, exact corner radii, chamfers, both senses, vanishing elements.
#include <algorithm>

#include "tests/veklib/EditSupport.h"

namespace {

using namespace edittest;
using vekbuild::AddArc;
using vekbuild::AddLine;
using vekbuild::NewSegment;

using OffsetTest = EditTest;

// Positive d moves the outline to the left of its direction of travel, so a clockwise figure grows
// and a counter-clockwise one shrinks. A line from (0, 0) to (10, 0) with d = 1 moves up to y = 1.
// The result is the new segment's id, or -1 when no offset can be made.
int32_t Offset(int32_t seg, double d) {
    FigureRef ref{9, seg};
    return VekFigOffset2(&ref, d);
}

// The start points of a figure's elements, which for a chain of lines are its vertices.
std::vector<Point2> Starts(const std::vector<ElementRecord>& chain) {
    std::vector<Point2> pts;
    for (const ElementRecord& r : chain) pts.push_back(StartOf(r));
    return pts;
}

// Compares index by index, so both lists must begin at the same vertex and run in the same sense;
// an equal outline that starts elsewhere fails. A size mismatch leaves this helper before the
// indexing below, but the calling test carries on.
void ExpectSameVertices(const std::vector<Point2>& got, const std::vector<Point2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "vertex " << i;
    }
}

// Meant for chains without corner or chamfer records: the lines beside such a record run on to the
// sharp vertex, so their ends do not meet the record's own ends.
void ExpectContinuousAndClosed(const std::vector<ElementRecord>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
        // The modulo pairs the last element with the first, which is what tests closure as well as
        // continuity.
        Point2 a = EndOf(chain[i]), b = StartOf(chain[(i + 1) % chain.size()]);
        EXPECT_LT(Distance(a, b), 1e-9) << "after element " << i;
    }
}

TEST_F(OffsetTest, RectangleGrowsAndShrinksWithSharpCorners) {
    struct Case {
        double d;
        std::vector<Point2> vertices;  // clockwise from the top left, as the rectangle is drawn
        double area;
    };
    const Case cases[] = {
        {5, {{-5, 25}, {45, 25}, {45, -5}, {-5, -5}}, 50 * 30},
        {-5, {{5, 15}, {35, 15}, {35, 5}, {5, 5}}, 30 * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        VekHstReset();
        int32_t rect = vekbuild::Rectangle(7, 0, 0, 40, 20);
        std::vector<ElementRecord> source = Records(rect);
        int32_t out = Offset(rect, c.d);
        // Besides ruling out -1, this requires a fresh id above the source's, so the offset cannot
        // have been made in place.
        ASSERT_GT(out, rect);
        std::vector<ElementRecord> chain = Records(out);
        for (const ElementRecord& r : chain) EXPECT_EQ(r.kind, kKindLine);
        ExpectSameVertices(Starts(chain), c.vertices);
        ExpectContinuousAndClosed(chain);
        EXPECT_NEAR(-SignedArea(chain), c.area, 1e-9);  // still clockwise
        EXPECT_TRUE(VekFigIsClosed(out));
        std::vector<ElementRecord> after = Records(rect);  // the source is left alone
        // Comparing bytes instead of coordinates also catches a change of kind, direction or any
        // rounding in the source.
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &source[i], 88), 0);
    }
}

TEST_F(OffsetTest, NewSegmentKeepsLayerAttributesAndLineTypesButNoPart) {
    int32_t rect = vekbuild::Rectangle(7, 0, 0, 40, 20);
    VekHstSetSegmentAttributes(rect, 1u << 3);
    VekHstSetProjection(rect, 2);
    VekHstSetSegmentPart(rect, VekHstCreatePart("7", "plate"));
    std::vector<int32_t> ids = vekbuild::ElementIds(rect);
    LineAttr attr{4, 6, 0};
    // The line type is set on the third element and read back from the third element of the
    // result, which works because a rectangle's offset keeps its four sides in order.
    VekFigSetLineType(ids[2], &attr);
    int32_t out = Offset(rect, 1);
    ASSERT_NE(out, -1);
    EXPECT_EQ(VekSgmGetLayer(out), 7);
    EXPECT_TRUE(VekSgmHasAttribute(out, 3));
    EXPECT_EQ(VekSgmGetProjection(out), 2);
    EXPECT_EQ(VekSgmGetParts(out), -1);
    LineAttr got{};
    VekHstGetLineAttr(vekbuild::ElementIds(out)[2], &got);
    EXPECT_EQ(got.colour, 4);
    EXPECT_EQ(got.lineType, 6);
}

// One entry per corner: a positive value is a fillet's radius, a negative one a chamfer's leg, and
// zero leaves the corner sharp. The second entry is the corner at (40, 20), the fourth the one at
// (0, 0).
const double kRounded[4] = {3, 3, 3, 3};

TEST_F(OffsetTest, RoundedCornersKeepTheirCentresWithRadiiExactlyShifted) {
    // Drawn clockwise the corners run clockwise (r + d); reversed they run counter-clockwise (r - d),
    // so the same outline comes from the negated distance.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "counter-clockwise" : "clockwise");
        VekHstReset();
        int32_t seg = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, kRounded);
        if (reversed) VekFigReverse(seg);
        const double d = reversed ? -2.0 : 2.0;
        std::vector<ElementRecord> source = Records(seg);
        int32_t out = Offset(seg, d);
        ASSERT_NE(out, -1);
        std::vector<ElementRecord> chain = Records(out);
        ASSERT_EQ(chain.size(), source.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            ASSERT_EQ(chain[i].kind, source[i].kind);
            if (chain[i].kind != kKindCorner) continue;
            EXPECT_EQ(ArcCentre(chain[i]).x, ArcCentre(source[i]).x);
            EXPECT_EQ(ArcCentre(chain[i]).y, ArcCentre(source[i]).y);
            double s = ArcRadius(source[i]);
            // Exact equality is intended: the radius must come from adding or subtracting d, not
            // from measuring the moved ends. Clockwise gives 3 + 2, reversed gives 3 - (-2), both
            // 5.
            EXPECT_EQ(ArcRadius(chain[i]), reversed ? s - d : s + d);
            EXPECT_EQ(ArcRadius(chain[i]), 5.0);
            // The corner's ends moved radially: they lie on its circle, on the moved sides.
            EXPECT_NEAR(Distance(ArcStart(chain[i]), ArcCentre(chain[i])), 5.0, 1e-12);
            // Its neighbours reach the sharp vertex of the grown rectangle.
            Point2 v = EndOf(chain[(i + chain.size() - 1) % chain.size()]);
            EXPECT_EQ(v.x, StartOf(chain[(i + 1) % chain.size()]).x);
            // Measured from the rectangle's middle (20, 10), so one check serves all four
            // vertices: the half width is 20 + 2 and the half height 10 + 2.
            EXPECT_NEAR(std::fabs(v.x - 20), 22, 1e-9);
            EXPECT_NEAR(std::fabs(v.y - 10), 12, 1e-9);
        }
        // Each rounded corner takes a square of side r less a quarter disk, so four take (4 - pi)
        // * r * r. With r = 5 that is about 21.46 off 1056. The area needs the trimmed outline,
        // since the raw side records reach the sharp vertices.
        double area = 44 * 24 - (4 - kPi) * 25;
        EXPECT_NEAR(std::fabs(SignedArea(Outline(out))), area, 1e-9);
    }
}

TEST_F(OffsetTest, InwardOffsetPastTheRadiusDropsTheCornersAndJoinsSharply) {
    int32_t seg = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, kRounded);
    int32_t smaller = Offset(seg, -2);
    ASSERT_NE(smaller, -1);
    int corners = 0;
    for (const ElementRecord& r : Records(smaller)) {
        if (r.kind != kKindCorner) continue;
        EXPECT_EQ(ArcRadius(r), 1.0);
        ++corners;
    }
    // The loop checks the radius of whatever corners it meets, so without this count a result that
    // had lost its corners would pass.
    EXPECT_EQ(corners, 4);
    // The radius would become 3 - 4 = -1, so no arc can remain and the moved sides must meet
    // directly, for example at (4, 16).
    int32_t sharp = Offset(seg, -4);
    ASSERT_NE(sharp, -1);
    std::vector<ElementRecord> chain = Records(sharp);
    ExpectSameVertices(Starts(chain), {{4, 16}, {36, 16}, {36, 4}, {4, 4}});
    ExpectContinuousAndClosed(chain);
}

// The direction from a chamfer's midpoint to its vertex, and its two legs, read from the records.
struct ChamferShape {
    double angle, leg1, leg2;
};
// Reads the first chamfer found. For the leg 2 chamfer at (40, 20) the ends are (38, 20) and (40,
// 18), the midpoint is (39, 19), and the direction to the vertex is atan2(1, 1), or 45 degrees.
// The checks are non-fatal because a function that returns a value cannot use the ASSERT macros.
ChamferShape MeasureChamfer(const std::vector<ElementRecord>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i].kind != kKindChamfer) continue;
        Point2 v = EndOf(chain[(i + chain.size() - 1) % chain.size()]);
        Point2 w = StartOf(chain[(i + 1) % chain.size()]);
        EXPECT_EQ(v.x, w.x);  // both neighbours reach the one vertex
        EXPECT_EQ(v.y, w.y);
        Point2 a = LineStart(chain[i]), b = LineEnd(chain[i]);
        Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        return {std::atan2(v.y - m.y, v.x - m.x), Distance(v, a), Distance(v, b)};
    }
    ADD_FAILURE() << "no chamfer";
    return {};
}

TEST_F(OffsetTest, ChamferStaysSymmetricAndKeepsItsDirectionToTheVertex) {
    const double corners[4] = {0, -2, 0, 0};  // a chamfer of leg 2 at (40, 20)
    for (double d : {1.0, -1.0, 1.5}) {
        SCOPED_TRACE(d);
        VekHstReset();
        int32_t seg = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, corners);
        ChamferShape before = MeasureChamfer(Records(seg));
        int32_t out = Offset(seg, d);
        ASSERT_NE(out, -1);
        std::vector<ElementRecord> chain = Records(out);
        ChamferShape after = MeasureChamfer(chain);
        EXPECT_NEAR(after.angle, before.angle, 1e-9);
        // Equality of the legs is checked, not their length, because the length changes with d.
        // Moving a 45 degree chamfer line and both sides out by 1 gives legs of 2 + (2 - sqrt(2)),
        // about 2.586.
        EXPECT_NEAR(after.leg1, after.leg2, 1e-9);
        // The moved chamfer line is cut by the moved sides: its ends are on them.
        std::vector<ElementRecord> outline = Outline(out);
        // The sharp corners add no elements, so the outline starts with the top side, the chamfer
        // and the right side, at indexes 0, 1 and 2.
        EXPECT_NEAR(LineEnd(outline[0]).y, 20 + d, 1e-9);
        EXPECT_NEAR(LineStart(outline[2]).x, 40 + d, 1e-9);
    }
}

// A figure of every kind of join: lines, a concave arc notch in the top side, a rounded corner and a
// chamfer.
int32_t MixedFigure() {
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 20}, {15, 20});
    AddArc(seg, {20, 20}, {15, 20}, {25, 20}, kArcCounterClockwise);  // dips down to (20, 15)
    AddLine(seg, {25, 20}, {40, 20});
    // A fillet of radius 4 whose neighbours are still drawn to the sharp vertex (40, 20). The
    // chamfer below likewise sits between lines that both reach (40, 0).
    vekbuild::AddCorner(seg, {36, 16}, {36, 20}, {40, 16}, kArcClockwise);
    AddLine(seg, {40, 20}, {40, 0});
    vekbuild::AddChamfer(seg, {40, 2}, {38, 0});
    AddLine(seg, {40, 0}, {0, 0});
    AddLine(seg, {0, 0}, {0, 20});
    VekFigSetClosed(seg, 1);
    return seg;
}

// Every sampled point of each outline lies on the other.
void ExpectSameOutline(const std::vector<ElementRecord>& a, const std::vector<ElementRecord>& b) {
    // Both directions are needed: if one outline covered just part of the other, one of these
    // loops alone would still pass.
    for (const ElementRecord& r : a)
        for (Point2 p : Sample(r, 16)) EXPECT_LT(DistanceTo(p, b), 1e-9) << p.x << ", " << p.y;
    for (const ElementRecord& r : b)
        for (Point2 p : Sample(r, 16)) EXPECT_LT(DistanceTo(p, a), 1e-9) << p.x << ", " << p.y;
}

TEST_F(OffsetTest, OtherSenseWithNegatedDistanceGivesTheSameOutline) {
    for (double d : {1.0, -1.0}) {
        SCOPED_TRACE(d);
        VekHstReset();
        int32_t cw = MixedFigure();
        Point2 o{0, 0};
        // A copy in place, with no shift, turn or scaling, so that after the reversal the two
        // figures differ in sense alone.
        int32_t ccw = VekSgmEditSegment(cw, &o, &o, 0.0, 1.0, 0);
        VekFigReverse(ccw);
        int32_t a = Offset(cw, d), b = Offset(ccw, -d);
        ASSERT_NE(a, -1);
        ASSERT_NE(b, -1);
        std::vector<ElementRecord> oa = Outline(a), ob = Outline(b);
        EXPECT_EQ(oa.size(), ob.size());
        ExpectSameOutline(oa, ob);
        // Each offset keeps the sense of its own source, so the areas agree in size and differ in
        // sign.
        EXPECT_NEAR(SignedArea(oa), -SignedArea(ob), 1e-9);
    }
}

TEST_F(OffsetTest, InwardOffsetSwallowsAShortEdge) {
    // A rectangle whose bottom right corner is cut by a short ordinary edge from (40, 1) to (39, 0).
    int32_t seg = vekbuild::Polygon(1, {{0, 20}, {40, 20}, {40, 1}, {39, 0}, {0, 0}});
    // The short edge is sqrt(2) long and turns 45 degrees at both ends, so moving inward by t
    // shortens it by 2 * t * tan(22.5 degrees), about 0.83 * t. At 0.2 about 1.25 is left; it is
    // used up near t = 1.71, so at 2 its neighbours meet at (38, 2).
    int32_t kept = Offset(seg, -0.2);
    ASSERT_NE(kept, -1);
    EXPECT_EQ(Records(kept).size(), 5u);
    int32_t out = Offset(seg, -2);
    ASSERT_NE(out, -1);
    std::vector<ElementRecord> chain = Records(out);
    ExpectSameVertices(Starts(chain), {{2, 18}, {38, 18}, {38, 2}, {2, 2}});
    ExpectContinuousAndClosed(chain);
    EXPECT_NEAR(-SignedArea(chain), 36 * 16, 1e-9);
}

TEST_F(OffsetTest, ImpossibleOffsetsMakeNothing) {
    struct Case {
        const char* what;
        double d;
        bool circle;
    };
    // The rectangle is 20 high, so -10 brings its long sides together and -12 would leave a height
    // of -4, an outline turned inside out. The circle's radius of 5 becomes 0 or -1.
    const Case cases[] = {
        {"rectangle shrunk to a line", -10, false},
        {"rectangle shrunk past nothing", -12, false},
        {"circle shrunk to its centre", -5, true},
        {"circle shrunk past its centre", -6, true},
        {"a distance that is not a number", std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VekHstReset();
        int32_t seg = c.circle ? vekbuild::Circle(1, {0, 0}, 5) : vekbuild::Rectangle(1, 0, 0, 40, 20);
        EXPECT_EQ(Offset(seg, c.d), -1);
        // The source must be the one segment left, so a failed offset may not leave a partly built
        // one behind. The reset for each case keeps this count meaningful.
        EXPECT_EQ(vekbuild::AllSegments().size(), 1u);
    }
    FigureRef none{0, 99999};
    EXPECT_EQ(VekFigOffset2(&none, 1.0), -1);
    EXPECT_EQ(VekFigOffset2(nullptr, 1.0), -1);
}

TEST_F(OffsetTest, CircleGrowsInItsOwnSense) {
    int32_t cw = vekbuild::Circle(1, {3, 4}, 5);
    int32_t ccw = vekbuild::Circle(1, {3, 4}, 5);
    VekFigReverse(ccw);
    // A circle has a sense although it has no ends: clockwise gives 5 + 2, reversed gives 5 - 2.
    EXPECT_EQ(CircleRadius(Records(Offset(cw, 2))[0]), 7.0);
    EXPECT_EQ(CircleRadius(Records(Offset(ccw, 2))[0]), 3.0);
}

// The notch of MixedFigure without its fillet and chamfer, so the raw records meet end to end. The
// top lines meet the arc at right angles, at (15, 20) and (25, 20).
int32_t Notched() {
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 20}, {15, 20});
    AddArc(seg, {20, 20}, {15, 20}, {25, 20}, kArcCounterClockwise);
    AddLine(seg, {25, 20}, {40, 20});
    AddLine(seg, {40, 20}, {40, 0});
    AddLine(seg, {40, 0}, {0, 0});
    AddLine(seg, {0, 0}, {0, 20});
    VekFigSetClosed(seg, 1);
    return seg;
}

// Figures whose joins on the side the offset goes to are tangent or turn away from it: there every
// point of the offset lies at exactly |d| from the source.
TEST_F(OffsetTest, EveryPointOfTheResultLiesAtTheDistanceFromTheSource) {
    struct Case {
        const char* what;
        // A function instead of a segment id, because each figure has to be built after the reset
        // inside the loop, which would discard one made earlier.
        int32_t (*make)();
        double d;
    };
    // A rectangle grown by 5 would not fit here, as its sharp corners lie 5 * sqrt(2), about 7.07,
    // from the source. In the notched case the arc grows to radius 6.5 and the top side drops to y
    // = 18.5, so they cross at x = 20 -/+ sqrt(40).
    const Case cases[] = {
        {"slot grown", [] { return vekbuild::Slot(1, {0, 0}, {20, 5}, 4); }, 2.5},
        {"slot shrunk", [] { return vekbuild::Slot(1, {0, 0}, {20, 5}, 4); }, -3},
        {"circle grown", [] { return vekbuild::Circle(1, {1, 2}, 6); }, 3},
        {"rectangle shrunk", [] { return vekbuild::Rectangle(1, 0, 0, 40, 20); }, -5},
        {"notched rectangle shrunk (line and arc cross)", Notched, -1.5},
        // The top side turns by 1e-8 and by 1e-5 radians in its middle: moved ends 5e-8 apart meet,
        // 5e-5 apart they are joined where the moved lines cross.
        {"nearly straight vertex, shrunk",
         [] { return vekbuild::Polygon(1, {{0, 20}, {20, 20 + 1e-7}, {40, 20}, {40, 0}, {0, 0}}); }, -5},
        {"slightly bent vertex, shrunk",
         [] { return vekbuild::Polygon(1, {{0, 20}, {20, 20 + 1e-4}, {40, 20}, {40, 0}, {0, 0}}); }, -5},
        {"zero-length side, shrunk",
         [] { return vekbuild::Polygon(1, {{0, 20}, {40, 20}, {40, 20}, {40, 0}, {0, 0}}); }, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VekHstReset();
        int32_t seg = c.make();
        std::vector<ElementRecord> source = Records(seg);
        int32_t out = Offset(seg, c.d);
        ASSERT_NE(out, -1);
        std::vector<ElementRecord> chain = Outline(out);
        size_t samples = 0;
        for (const ElementRecord& r : chain)
            for (Point2 p : Sample(r, 24)) {
                // The source's raw records can stand for its outline because none of these figures
                // has a corner or chamfer.
                EXPECT_NEAR(DistanceTo(p, source), std::fabs(c.d), 1e-9) << p.x << ", " << p.y;
                ++samples;
            }
        EXPECT_GT(samples, 0u);
        EXPECT_GT(SignedArea(chain) * SignedArea(source), 0.0);  // same sense
        // Distance has no sign, so a result on the wrong side of the source would pass the samples
        // above. All the sources are clockwise, so the area must grow exactly when d is positive.
        EXPECT_EQ(std::fabs(SignedArea(chain)) > std::fabs(SignedArea(source)), c.d > 0);
    }
}

TEST_F(OffsetTest, ConcaveArcSwallowedByTheGrownSidesLeavesOneStraightSide) {
    int32_t out = Offset(Notched(), 6);  // the notch's radius 5 would become -1
    ASSERT_NE(out, -1);
    std::vector<ElementRecord> chain = Records(out);
    // With the arc gone, both top lines lie on y = 26 and have no single crossing. They are joined
    // midway between their moved ends (15, 26) and (25, 26), which is why (20, 26) stays as a
    // vertex.
    ExpectSameVertices(Starts(chain), {{-6, 26}, {20, 26}, {46, 26}, {46, -6}, {-6, -6}});
    ExpectContinuousAndClosed(chain);
    EXPECT_NEAR(-SignedArea(chain), 52 * 32, 1e-9);
}

TEST_F(OffsetTest, OpenChainMovesItsEndsAndIsNotJoinedAcrossTheGap) {
    int32_t seg = NewSegment(1);
    AddLine(seg, {0, 0}, {10, 0});
    AddLine(seg, {10, 0}, {10, 10});
    int32_t out = Offset(seg, 1);
    ASSERT_NE(out, -1);
    EXPECT_FALSE(VekFigIsClosed(out));
    std::vector<ElementRecord> chain = Records(out);
    ASSERT_EQ(chain.size(), 2u);
    // The free ends move square to their own lines, from (0, 0) to (0, 1) and from (10, 10) to (9,
    // 10); the inner vertex is where the moved lines cross.
    ExpectSameVertices({StartOf(chain[0]), EndOf(chain[0]), EndOf(chain[1])}, {{0, 1}, {9, 1}, {9, 10}});
}

TEST_F(OffsetTest, RestoringACornerOnTheOffsetFigureMeasuresFromItsNewVertex) {
    int32_t seg = vekbuild::CorneredRectangle(1, 0, 0, 40, 20, kRounded);
    int32_t out = Offset(seg, 2);
    std::vector<int32_t> ids = vekbuild::ElementIds(out);
    ASSERT_EQ(Records(out)[1].kind, kKindCorner);  // at the top right
    ASSERT_EQ(VekFigAmendCorner(ids[1], 3.0), 0);
    ElementRecord corner = Get(ids[1]);
    // The offset's vertex is (42, 22), so a radius of 3 starts at (39, 22) and ends at (42, 19).
    // Measuring from the source's vertex (40, 20) would give (37, 20) instead.
    EXPECT_NEAR(ArcStart(corner).x, 42 - 3, 1e-9);
    EXPECT_NEAR(ArcStart(corner).y, 22, 1e-9);
    EXPECT_NEAR(ArcEnd(corner).x, 42, 1e-9);
    EXPECT_NEAR(ArcEnd(corner).y, 22 - 3, 1e-9);
}

}  // namespace
