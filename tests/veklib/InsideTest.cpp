// Inside tests on record lists: inside, outside and on the outline, in both senses of the list.
#include <gtest/gtest.h>

#include "tests/veklib/KernelCheck.h"
#include "veklib/Build.h"

namespace {

using kcheck::Line;
using kcheck::P;

struct Row {
    Point2 p;
    int place;  // 0 inside, 1 outside, 2 on the outline
};

// Every row through the three host functions, on the list as given and run the other way.
void ExpectPlaces(const char* figure, const std::vector<ElementRecord>& list, const std::vector<Row>& rows) {
    const std::vector<ElementRecord> backwards = kcheck::Reversed(list);
    for (const Row& row : rows) {
        for (const std::vector<ElementRecord>* l : {&list, &backwards}) {
            int n = static_cast<int>(l->size());
            const char* sense = l == &list ? "as given" : "reversed";
            SCOPED_TRACE(std::string(figure) + " " + sense + " at (" + std::to_string(row.p.x) + ", " +
                         std::to_string(row.p.y) + ")");
            EXPECT_EQ(VekAriIochkPnt(l->data(), n, &row.p), row.place);
            EXPECT_EQ(VekAriIochkPnt2(l->data(), n, &row.p), row.place);
            EXPECT_EQ(VekAriIochkPnt3(l->data(), n, &row.p, 1e-6), row.place);
        }
    }
}

std::vector<ElementRecord> Rect() {
    return {Line(0, 20, 40, 20), Line(40, 20, 40, 0), Line(40, 0, 0, 0), Line(0, 0, 0, 20)};
}

TEST(Inside, RectangleWithPointsLevelWithItsVertices) {
    ExpectPlaces("rectangle", Rect(),
                 {{P(20, 10), 0},
                  {P(-5, 20), 1},
                  {P(-5, 0), 1},
                  {P(45, 0), 1},
                  {P(50, 20), 1},
                  {P(20, -1), 1},
                  {P(20, 20), 2},
                  {P(0, 0), 2},
                  {P(40, 20), 2},
                  {P(40, 10), 2},
                  {P(0, 10), 2},
                  {P(20, 20 + 5e-7), 2},
                  {P(20, 20 + 2e-6), 1},
                  {P(20, 20 - 2e-6), 0},
                  {P(1e-3, 1e-3), 0}});
}

TEST(Inside, DiamondWithPointsLevelWithItsVertices) {
    ExpectPlaces("diamond", {Line(0, 10, 10, 0), Line(10, 0, 0, -10), Line(0, -10, -10, 0), Line(-10, 0, 0, 10)},
                 {{P(5, 0), 0},
                  {P(-9.99, 0), 0},
                  {P(-20, 0), 1},
                  {P(20, 0), 1},
                  {P(0, 10.5), 1},
                  {P(0, -10.5), 1},
                  {P(0, 9.99), 0},
                  {P(0, 10), 2},
                  {P(-10, 0), 2},
                  {P(5, 5), 2}});
}

TEST(Inside, SlotWithPointsOnAndLevelWithItsArcs) {
    std::vector<ElementRecord> slot = {Line(0, 5, 20, 5), MakeArcRecord({20, 0}, {20, 5}, {20, -5}, 5, kArcClockwise),
                                       Line(20, -5, 0, -5), MakeArcRecord({0, 0}, {0, -5}, {0, 5}, 5, kArcClockwise)};
    ExpectPlaces("slot", slot,
                 {{P(25, 0), 2},
                  {P(24.9, 0), 0},
                  {P(25.1, 0), 1},
                  {P(22, 5), 1},
                  {P(22, -5), 1},
                  {P(21, 4), 0},
                  {P(-3, 4), 2},
                  {P(-2.9, 4), 0},
                  {P(-3.1, 4), 1},
                  {P(10, 5), 2},
                  {P(10, 0), 0},
                  {P(-5, 0), 2},
                  {P(-6, 0), 1},
                  {P(-6, 5), 1},
                  {P(-6, -5), 1},
                  {P(20, 5), 2},
                  {P(10, -5 - 5e-7), 2},
                  {P(0, 0), 0},
                  {P(20, 0), 0}});
}

TEST(Inside, SingleCircleAndNestedCircles) {
    ExpectPlaces("circle", {MakeCircleRecord({0, 0}, 5)},
                 {{P(0, 0), 0},
                  {P(-4.9, 0), 0},
                  {P(5, 0), 2},
                  {P(3, 4), 2},
                  {P(0, -5.0000005), 2},
                  {P(3.1, 4), 1},
                  {P(6, 0), 1},
                  {P(5, 5), 1}});
    // Two loops in one list read as a figure with a hole.
    ExpectPlaces("ring", {MakeCircleRecord({0, 0}, 5), MakeCircleRecord({0, 0}, 2)},
                 {{P(0, 0), 1}, {P(3, 0), 0}, {P(2, 0), 2}, {P(0, 5), 2}, {P(6, 0), 1}});
}

// The arc-and-chord rule where the point lies between chord and arc, on the chord, and in the mouth of
// an arc of more than a half turn.
TEST(Inside, ArcsOfHalfAndThreeQuarterTurns) {
    ExpectPlaces("half disk", {MakeArcRecord({0, 0}, {10, 0}, {-10, 0}, 10, kArcCounterClockwise), Line(-10, 0, 10, 0)},
                 {{P(0, 0), 2},
                  {P(0, 1), 0},
                  {P(0, -1), 1},
                  {P(0, 10), 2},
                  {P(0, 10.5), 1},
                  {P(11, 0), 1},
                  {P(-11, 0), 1},
                  {P(9.99, 0.01), 0},
                  {P(0, 10 - 1e-7), 2}});
    Point2 s = kcheck::Polar({0, 0}, 10, kcheck::kPi / 4), e{s.x, -s.y};  // the chord is exactly x = s.x
    std::vector<ElementRecord> pacman = {MakeArcRecord({0, 0}, s, e, 10, kArcCounterClockwise), Line(e.x, e.y, 0, 0),
                                         Line(0, 0, s.x, s.y)};
    ExpectPlaces("three-quarter disk", pacman,
                 {{P(5, 0), 1},
                  {P(-5, 0), 0},
                  {P(0, 5), 0},
                  {P(0, -5), 0},
                  {P(9, 0), 1},
                  {P(12, 0), 1},
                  {P(s.x, 0), 1},
                  {P(s.x + 0.5, 0), 1},
                  {P(s.x - 0.5, 0), 1},
                  {P(s.x, 9), 1},
                  {P(-10, 0), 2},
                  {P(-9.99, 0), 0},
                  {P(3, 3), 2},
                  {P(3, 2.9), 1},
                  {P(3, 3.1), 0},
                  {P(7, 7.1), 0}});
}

// The host's list of a figure with corners: the corners are left out and the sides reach the sharp
// vertices. Its resolved outline (corners as arcs) is a different figure near the corners.
TEST(Inside, CornerRecordsAreLeftOutButResolvedArcsCount) {
    VekHstReset();
    const double radii[4] = {4, 4, 4, 4};
    int32_t seg = vekbuild::CorneredRectangle(0, 0, 0, 40, 20, radii);
    FigureRef ref{0, seg};
    std::vector<ElementRecord> raw(8), resolved(8);
    ASSERT_EQ(VekFigGetFigure2(&ref, raw.data(), 8), 8);
    ASSERT_EQ(raw[1].kind, kKindCorner);
    ASSERT_EQ(VekHstGetOutline(seg, resolved.data(), nullptr, 8), 8);
    Point2 onFillet = kcheck::Polar({36, 16}, 4, kcheck::kPi / 4);
    ExpectPlaces("sharp list", raw,
                 {{P(40, 20), 2}, {P(39, 19), 0}, {P(39.9, 19.9), 0}, {P(41, 16), 1}, {P(20, 10), 0}, {onFillet, 0}});
    ExpectPlaces("resolved outline", resolved,
                 {{P(40, 20), 1},
                  {P(39, 19), 1},
                  {P(38.8, 18.8), 0},
                  {onFillet, 2},
                  {P(40, 16), 2},
                  {P(41, 16), 1},
                  {P(40, 18), 1},
                  {P(39, 18), 0},
                  {P(20, 20), 2},
                  {P(20, 10), 0},
                  {P(0, 0), 1}});
}

// An open list is closed by a straight line from its tail to its head; that line is outline.
TEST(Inside, OpenAndDegenerateLists) {
    ExpectPlaces("three sides", {Line(0, 20, 40, 20), Line(40, 20, 40, 0), Line(40, 0, 0, 0)},
                 {{P(20, 10), 0}, {P(0, 10), 2}, {P(-1, 10), 1}, {P(20, 20), 2}});
    ExpectPlaces("one line", {Line(0, 0, 10, 0)}, {{P(5, 0), 2}, {P(5, 1), 1}, {P(5, -1), 1}});
    std::vector<ElementRecord> corners = {MakeCornerRecord({0, 0}, {1, 0}, {0, 1}, 1, kArcCounterClockwise),
                                          MakeChamferRecord({0, 1}, {1, 0})};
    ExpectPlaces("only corners", corners, {{P(0.2, 0.2), 1}, {P(0.5, 0.5), 1}});
    // Kinds that are not lines, arcs or circles are passed over.
    std::vector<ElementRecord> mixed = Rect();
    mixed.insert(mixed.begin() + 2, MakePointRecord({100, 100}));
    ElementRecord further{};
    further.kind = kKindFurther;
    mixed.push_back(further);
    ExpectPlaces("rectangle with other kinds", mixed, {{P(20, 10), 0}, {P(100, 100), 1}, {P(40, 10), 2}});
    // A line of no length at a vertex changes nothing.
    std::vector<ElementRecord> stub = Rect();
    stub.insert(stub.begin() + 1, Line(40, 20, 40, 20));
    ExpectPlaces("rectangle with a point line", stub,
                 {{P(20, 10), 0}, {P(50, 20), 1}, {P(40, 20), 2}, {P(40, 25), 1}, {P(39, 19), 0}});
}

// A list is read whole at any length: a staircase of 1500 unit steps (3002 lines), with points by its
// far end, which only a reader of the last records places right.
TEST(Inside, ListsLongerThanAThousandRecords) {
    std::vector<ElementRecord> stairs;
    const int n = 1500;
    for (int k = 0; k < n; ++k) {
        stairs.push_back(Line(k, k, k, k + 1));
        stairs.push_back(Line(k, k + 1, k + 1, k + 1));
    }
    stairs.push_back(Line(n, n, n, 0));
    stairs.push_back(Line(n, 0, 0, 0));
    ExpectPlaces("staircase", stairs,
                 {{P(n - 0.5, n - 0.75), 0}, {P(n - 1.5, n - 0.25), 1}, {P(n, n / 2.0), 2}, {P(n / 2.0, 1), 0}});
}

TEST(Inside, ToleranceAndBadInput) {
    std::vector<ElementRecord> rect = Rect();
    Point2 near{20, 20.005};
    EXPECT_EQ(VekAriIochkPnt3(rect.data(), 4, &near, 0.01), 2);
    EXPECT_EQ(VekAriIochkPnt(rect.data(), 4, &near), 1);
    Point2 inside{20, 10}, bad{std::nan(""), 0};
    EXPECT_EQ(VekAriIochkPnt(rect.data(), 0, &inside), -1);
    EXPECT_EQ(VekAriIochkPnt(nullptr, 4, &inside), -1);
    EXPECT_EQ(VekAriIochkPnt2(rect.data(), 4, nullptr), -1);
    EXPECT_EQ(VekAriIochkPnt(rect.data(), 4, &bad), -1);
    EXPECT_EQ(VekAriIochkPnt3(rect.data(), 4, &inside, 0.0), -1);
    EXPECT_EQ(VekAriIochkPnt3(rect.data(), 4, &inside, -1e-6), -1);
}

}  // namespace
