// The merged contour of several figures against the stand-in host, checked by independent geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "operations/Contour.h"
#include "operations/MergedContour.h"
#include "settings/Settings.h"
#include "tests/operations/ContourCheck.h"
#include "tests/operations/MergedCheck.h"

namespace {

using namespace contourcheck;

constexpr int32_t kTag = 9;

class MergedContourTest : public RowDrawingTest {
protected:
    void SetUp() override {
        RowDrawingTest::SetUp();
        inputs_.assign(1, FigureRef{0, -1});
    }

    // Adds row 11's contour of a figure to the inputs.
    void AddContourOf(const Shape& figure, double x, double R) {
        FigureRef out{0, -1};
        ASSERT_TRUE(MakeContourClearance(kRow11, FigureRef{kTag, Draw(figure, 1)}, &out, x, R));
        inputs_.push_back(out);
    }
    // Adds row 11's contour of a figure drawn in the drawing.
    void AddContourOfSegment(int32_t figure, double x, double R) {
        FigureRef out{0, -1};
        ASSERT_TRUE(MakeContourClearance(kRow11, FigureRef{kTag, figure}, &out, x, R));
        inputs_.push_back(out);
    }
    // The inputs' outlines as they stand.
    std::vector<Shape> InputOutlines() const {
        std::vector<Shape> outlines;
        for (int32_t k = 1; k <= Count(); ++k) outlines.push_back(Outline(inputs_[k].id));
        return outlines;
    }
    // Adds a closed figure as it stands.
    void AddInput(int32_t seg) { inputs_.push_back(FigureRef{kTag, seg}); }
    int32_t Count() const { return static_cast<int32_t>(inputs_.size()) - 1; }

    // Merges the inputs and checks what a merge owes: true without a message, every input deleted, no
    // working segment left over, the result closed with the row's attributes.
    Shape Merge() {
        std::vector<int32_t> existing = vekbuild::AllSegments();
        std::set<int32_t> kept(existing.begin(), existing.end());
        for (int32_t k = 1; k <= Count(); ++k) kept.erase(inputs_[k].id);
        FigureRef result{0, -1};
        EXPECT_TRUE(MakeMergedContour(kRow11, Count(), inputs_.data(), &result));
        EXPECT_EQ(VekHstMessageCount(), 0) << (VekHstMessageCount() > 0 ? VekHstMessageText(0) : "");
        EXPECT_EQ(result.tag, kTag);
        kept.insert(result.id);
        std::vector<int32_t> after = vekbuild::AllSegments();
        EXPECT_EQ(std::set<int32_t>(after.begin(), after.end()), kept) << "an input or a working segment is left";
        EXPECT_TRUE(VekFigIsClosed(result.id));
        result_ = result.id;
        Shape out = Outline(result.id);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_LT(Len(EndOf(out[i]), StartOf(out[(i + 1) % out.size()])), 1e-6) << "gap after " << i;
        return out;
    }

    std::vector<FigureRef> inputs_;
    int32_t result_ = -1;
};

Shape RectangleShape(double x0, double y0, double x1, double y1) {
    return PolygonShape({{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

int CountKind(int32_t seg, int32_t kind) {
    int n = 0;
    for (int32_t k : StoredKinds(seg)) n += k == kind;
    return n;
}

double Area(const Shape& s) { return std::fabs(SignedArea(s)); }

TEST_F(MergedContourTest, OverlappingRoundCorneredRectanglesCrossOnce) {
    const double r5[4] = {5, 5, 5, 5};
    AddInput(vekbuild::CorneredRectangle(1, 0, 0, 40, 20, r5));
    AddInput(vekbuild::CorneredRectangle(1, 30, 10, 70, 30, r5));
    Shape out = Merge();
    // Each rounded rectangle is 800 - (4 - pi) 25; they share the 10 x 10 square between (30, 10) and
    // (40, 20) less its two rounded corners.
    double each = 800 - (4 - kPi) * 25, shared = 100 - 2 * (25 - 25 * kPi / 4);
    EXPECT_NEAR(Area(out), 2 * each - shared, 1e-6);
    // The six outer corners are round corners again; the two crossings are sharp.
    EXPECT_EQ(CountKind(result_, kKindCorner), 6);
}

TEST_F(MergedContourTest, SeparateContoursAreBridgedAlongTheirCommonTangents) {
    // The two bridge lines run along the tops and bottoms: the result is the convex hull of both.
    struct Row {
        const char* name;
        Shape first, second;
        double hullArea;
        std::vector<Point2> onBridge;
    };
    const Row rows[] = {
        // Contours of two 40 x 20 rectangles 20 apart: lines at 5 with corners of radius 5.
        {"rectangles",
         RectangleShape(0, 0, 40, 20),
         RectangleShape(60, 0, 100, 20),
         110 * 30 - (4 - kPi) * 25,
         {{50, 25}, {50, -5}}},
        // Contours of two circles of radius 10, 50 apart: circles of radius 15.
        {"circles",
         {MakeCircleRecord({0, 0}, 10)},
         {MakeCircleRecord({50, 0}, 10)},
         225 * kPi + 50 * 30,
         {{25, 15}, {25, -15}}},
        // A circle's contour beside a rectangle's of the same height: half the circle, then the rectangle
        // from the circle's centre to its far side, less its two far corners.
        {"circle-rectangle",
         {MakeCircleRecord({0, 10}, 10)},
         RectangleShape(40, 0, 80, 20),
         112.5 * kPi + 85 * 30 - 2 * (25 - 25 * kPi / 4),
         {{20, 25}, {20, -5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VekHstReset();
        inputs_.assign(1, FigureRef{0, -1});
        AddContourOf(row.first, 5, 3);
        AddContourOf(row.second, 5, 3);
        Shape out = Merge();
        EXPECT_NEAR(Area(out), row.hullArea, 1e-6);
        for (Point2 p : row.onBridge) EXPECT_LT(DistanceToShape(p, out), 1e-6) << p.x << ", " << p.y;
        for (Point2 p : Samples(out, 8)) {
            double d = std::min(DistanceToShape(p, row.first), DistanceToShape(p, row.second));
            EXPECT_GE(d, 5 - 1e-6) << p.x << ", " << p.y;
        }
    }
}

TEST_F(MergedContourTest, ContourInsideAnotherLeavesTheLarger) {
    for (bool largerFirst : {true, false}) {
        SCOPED_TRACE(largerFirst);
        VekHstReset();
        inputs_.assign(1, FigureRef{0, -1});
        Shape big = RectangleShape(0, 0, 100, 60), small = RectangleShape(30, 20, 50, 40);
        AddContourOf(largerFirst ? big : small, 5, 3);
        AddContourOf(largerFirst ? small : big, 5, 3);
        Shape out = Merge();
        EXPECT_NEAR(Area(out), 110 * 70 - (4 - kPi) * 25, 1e-6);
    }
}

// Two contours 10 apart and a slot standing between them, touching each along a straight stretch: the
// slot is nearest to both, so it is united with each in turn and no bridge is needed; the outline is the
// exact union of the three, whose areas add up (they share only the two stretches).
TEST_F(MergedContourTest, ContoursJoinedThroughAFigureTouchingBothAlongAStretch) {
    AddContourOf(RectangleShape(0, 0, 40, 20), 5, 3);
    AddContourOf(RectangleShape(60, 0, 100, 20), 5, 3);
    const double r5[4] = {5, 5, 5, 5};
    AddInput(vekbuild::CorneredRectangle(1, 45, -15, 55, 35, r5));
    Shape out = Merge();
    double contour = 40 * 20 + 2 * 5 * (40 + 20) + 25 * kPi;
    double slot = 10 * 50 - (4 - kPi) * 25;
    EXPECT_NEAR(Area(out), 2 * contour + slot, 1e-6);
}

TEST_F(MergedContourTest, SingleInputIsCopiedAndNoInputGivesNothing) {
    AddContourOf(RectangleShape(0, 0, 40, 20), 5, 3);
    int32_t input = inputs_[1].id;
    Shape out = Merge();
    EXPECT_NE(result_, input);
    EXPECT_NEAR(Area(out), 40 * 20 + 2 * 5 * (40 + 20) + 25 * kPi, 1e-6);
    EXPECT_EQ(CountKind(result_, kKindCorner), 4);

    VekHstReset();
    FigureRef result{0, -1};
    FigureRef none[1] = {{0, -1}};
    EXPECT_FALSE(MakeMergedContour(kRow11, 0, none, &result));
    EXPECT_EQ(result.id, -1);
    EXPECT_EQ(VekHstMessageCount(), 0);
    EXPECT_TRUE(vekbuild::AllSegments().empty());
}

// A layout of figures on layer 1, each given a contour at 5 with corners of at least 3 before the merge.
struct Layout {
    const char* name;
    std::vector<int32_t> (*draw)();
    bool apart;  // the figures' contours lie apart (touching at most at single points)
};

std::vector<int32_t> Grid3x3() {
    std::vector<int32_t> figures;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double w = 10 + 6 * ((i * 3 + j) % 4), h = 8 + 5 * ((i + 2 * j) % 3);
            figures.push_back(vekbuild::Rectangle(1, 40 * i, 40 * j, 40 * i + w, 40 * j + h));
        }
    return figures;
}

std::vector<int32_t> GrowingCircles() {
    std::vector<int32_t> figures;
    double x = 0, previous = 0;
    for (double r : {2.0, 4.0, 6.0, 8.0, 10.0}) {
        x += previous + r + 15;  // contours 5 apart
        figures.push_back(vekbuild::Circle(1, {x, 0}, r));
        previous = r;
    }
    return figures;
}

// A U of 80 x 60 whose notch is 40 wide and 40 deep.
int32_t UShape() {
    return vekbuild::Polygon(1, {{0, 0}, {0, 60}, {20, 60}, {20, 20}, {60, 20}, {60, 60}, {80, 60}, {80, 0}});
}

// A square frame of side 100 and wall 10 whose inside opens through a gap 20 wide in its bottom wall.
int32_t OpenFrame() {
    const std::vector<Point2> corners{{0, 0},   {0, 100}, {100, 100}, {100, 0}, {60, 0},  {60, 10},
                                      {90, 10}, {90, 90}, {10, 90},   {10, 10}, {40, 10}, {40, 0}};
    return vekbuild::Polygon(1, corners);
}

const Layout kLayouts[] = {
    {"rectangles of different heights side by side",
     [] {
         return std::vector<int32_t>{vekbuild::Rectangle(1, 0, 0, 40, 20), vekbuild::Rectangle(1, 60, 0, 100, 40)};
     },
     true},
    {"squares placed diagonally",
     [] {
         return std::vector<int32_t>{vekbuild::Rectangle(1, 0, 0, 20, 20), vekbuild::Rectangle(1, 40, 40, 60, 60)};
     },
     true},
    {"one rectangle above another",
     [] {
         return std::vector<int32_t>{vekbuild::Rectangle(1, 0, 0, 40, 20), vekbuild::Rectangle(1, 10, 40, 30, 60)};
     },
     true},
    // The slot's contour lies 2 right of the L's upright and 6 above its foot, half within the L's hull.
    {"a slot beside an L",
     [] {
         return std::vector<int32_t>{vekbuild::Polygon(1, {{0, 0}, {0, 40}, {10, 40}, {10, 10}, {40, 10}, {40, 0}}),
                                     vekbuild::Slot(1, {26, 30}, {50, 30}, 4)};
     },
     true},
    {"a 3 x 3 grid of rectangles of varied sizes", Grid3x3, true},
    // Contours of radius 10 about centres 20 apart meet at (10, 0) alone.
    {"circles whose contours touch at one point",
     [] {
         return std::vector<int32_t>{vekbuild::Circle(1, {0, 0}, 5), vekbuild::Circle(1, {20, 0}, 5)};
     },
     true},
    {"a row of circles of growing radii", GrowingCircles, true},
    // The square's contour (25..55) meets the notch's (walls at 25 and 55, floor at 25) along three sides.
    {"a square in a U's notch, touching",
     [] {
         return std::vector<int32_t>{UShape(), vekbuild::Rectangle(1, 30, 30, 50, 50)};
     },
     false},
    // 2 apart on three sides and within the U's hull: no outer tangents.
    {"a square in a U's notch, 2 apart",
     [] {
         return std::vector<int32_t>{UShape(), vekbuild::Rectangle(1, 32, 32, 48, 48)};
     },
     true},
    // The square's contour (25..75) lies 10 within the contour of the frame's inside (15..85), which opens
    // through a channel 10 wide below: the bridge sits on the inside's floor, from within.
    {"a square inside a frame open below",
     [] {
         return std::vector<int32_t>{OpenFrame(), vekbuild::Rectangle(1, 30, 30, 70, 70)};
     },
     true},
    // The contours of the lower two touch along x = 15 from y = 10 to 14, leaving a notch narrower than the
    // tolerance below (15, 10); the upper figure, 0.06 wider on the left, is bridged to the right one by a
    // tangent that touches its corner arc 0.006 below that notch and crosses both of its sides.
    {"a bridge from beside the notch where two contours touch along a stretch",
     [] {
         return std::vector<int32_t>{vekbuild::Rectangle(1, 20, 10, 40, 20), vekbuild::Rectangle(1, 0, 5, 10, 14),
                                     vekbuild::Rectangle(1, 19.94, 60, 41, 70)};
     },
     false},
    {"one contour inside another",
     [] {
         return std::vector<int32_t>{vekbuild::Rectangle(1, 30, 20, 50, 40), vekbuild::Rectangle(1, 0, 0, 100, 60)};
     },
     false},
    {"three figures in an L",
     [] {
         return std::vector<int32_t>{vekbuild::Rectangle(1, 0, 0, 20, 20), vekbuild::Rectangle(1, 40, 0, 60, 20),
                                     vekbuild::Rectangle(1, 0, 40, 20, 60)};
     },
     true},
};

TEST_F(MergedContourTest, EveryLayoutGivesOneOutlineHoldingEveryContour) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        SetUp();
        for (int32_t figure : layout.draw()) AddContourOfSegment(figure, 5, 3);
        std::vector<Shape> contours = InputOutlines();
        Shape out = Merge();
        mergedcheck::ExpectMerged(layout.name, contours, out, layout.apart);
    }
}

// Layouts as die plates have them, each figure given its contour at the row's x and R before the merge.
struct PlateLayout {
    const char* name;
    std::vector<Shape> (*figures)();
    double x, R;
    bool apart;
};

// n x n squares of side `side` with `gap` between them, from `at`.
std::vector<Shape> SquareGrid(int n, double side, double gap, Point2 at) {
    std::vector<Shape> squares;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double x0 = at.x + i * (side + gap), y0 = at.y + j * (side + gap);
            squares.push_back(RectangleShape(x0, y0, x0 + side, y0 + side));
        }
    return squares;
}
// n equal circles of radius 5 in a row, `gap` between them: every outer tangent lies on the same two lines.
std::vector<Shape> CircleRow(int n, double gap) {
    std::vector<Shape> circles;
    for (int i = 0; i < n; ++i) circles.push_back({MakeCircleRecord({i * (10 + gap), 0}, 5)});
    return circles;
}

const PlateLayout kPlateLayouts[] = {
    // A gear of 1200 sides (radius about 382) with a row of small rectangles above it.
    {"a gear of 1200 lines among rectangles",
     [] {
         std::vector<Shape> figures{PolygonShape(benchfigures::GearPoints(1200))};
         for (int i = 0; i < 6; ++i) figures.push_back(RectangleShape(-300 + i * 100, 400, -260 + i * 100, 430));
         return figures;
     },
     5, 3, true},
    {"a grid 1e5 from the origin",
     [] {
         return SquareGrid(3, 20, 15, {1e5, 1e5});
     },
     5, 3, true},
    {"a grid 1e6 from the origin",
     [] {
         return SquareGrid(3, 20, 15, {1e6, -1e6});
     },
     5, 3, true},
    {"holes of radius 0.5 beside a plate-sized opening",
     [] {
         return std::vector<Shape>{
             RectangleShape(0, 0, 400, 300), {MakeCircleRecord({420, 150}, 0.5)}, {MakeCircleRecord({-30, 310}, 0.5)}};
     },
     5, 3, true},
    {"squares whose contours lie 1e-3 apart",
     [] {
         return SquareGrid(4, 20, 10.001, {0, 0});
     },
     5, 3, true},
    {"squares whose contours touch along their sides",
     [] {
         return SquareGrid(4, 20, 10, {0, 0});
     },
     5, 3, false},
    {"squares whose contours overlap by 1e-3",
     [] {
         return SquareGrid(4, 20, 9.999, {0, 0});
     },
     5, 3, false},
    {"three equal circles in a line", [] { return CircleRow(3, 12); }, 5, 3, true},
    {"ten equal circles in a line, contours touching", [] { return CircleRow(10, 10); }, 5, 3, true},
    {"figures of both senses",
     [] {
         std::vector<Shape> figures;
         for (const Shape& s : SquareGrid(2, 20, 15, {0, 0})) figures.push_back(Reversed(s));
         figures.push_back(RectangleShape(70, 0, 90, 20));
         figures.push_back(Reversed(PolygonShape(benchfigures::GearPoints(40))));
         return figures;
     },
     5, 3, true},
    {"R much larger than x",
     [] {
         return SquareGrid(3, 20, 15, {0, 0});
     },
     5, 40, true},
    {"x tiny",
     [] {
         return SquareGrid(3, 20, 1, {0, 0});
     },
     0.01, 0.02, true},
    {"x large",
     [] {
         return SquareGrid(3, 20, 150, {0, 0});
     },
     50, 60, true},
};

TEST_F(MergedContourTest, PlateLayoutsKeepTheirDistanceAndTheirRadius) {
    for (const PlateLayout& layout : kPlateLayouts) {
        SCOPED_TRACE(layout.name);
        SetUp();
        std::vector<Shape> figures = layout.figures();
        for (const Shape& figure : figures) AddContourOf(figure, layout.x, layout.R);
        std::vector<Shape> contours = InputOutlines();
        Shape out = Merge();
        mergedcheck::ExpectMerged(layout.name, contours, out, layout.apart);
        mergedcheck::ExpectClearOfFigures(layout.name, figures, out, layout.x, layout.R);
    }
}

TEST_F(MergedContourTest, TouchingCirclesAreBridgedIntoTheirStadium) {
    // The contours of radius 10 about (0, 0) and (20, 0) meet at (10, 0): bridged, not one of them kept.
    AddContourOfSegment(vekbuild::Circle(1, {0, 0}, 5), 5, 3);
    AddContourOfSegment(vekbuild::Circle(1, {20, 0}, 5), 5, 3);
    Shape out = Merge();
    EXPECT_NEAR(Area(out), 100 * kPi + 20 * 20, 1e-6);
}

TEST_F(MergedContourTest, SquareInANotchFillsTheNarrowestGap) {
    // The square's contour (27..53) lies 2 from the notch's walls (25, 55) and floor (25): the bridge fills
    // one of the three gaps, so the outline adds to the two contours no more than the largest gap's band
    // and less than two of them.
    AddContourOfSegment(UShape(), 5, 3);
    AddContourOfSegment(vekbuild::Rectangle(1, 32, 32, 48, 48), 5, 3);
    std::vector<Shape> contours = InputOutlines();
    double separate = Area(contours[0]) + Area(contours[1]);
    Shape out = Merge();
    EXPECT_GT(Area(out), separate + 2 * 20 - 1e-6);  // at least the straight part of one gap
    EXPECT_LT(Area(out), separate + 2 * 2 * 26);
}

// Seeded scatters of rectangles and circles that do not overlap, each at least 1 from the others.
std::vector<int32_t> Scatter(uint32_t seed, int count) {
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (random() / 4294967296.0); };
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> placed;
    std::vector<int32_t> figures;
    double side = 30.0 * std::sqrt(static_cast<double>(count));
    while (static_cast<int>(figures.size()) < count) {
        bool round = random() % 2 == 0;
        double w = uniform(4, 24), h = round ? w : uniform(4, 24);
        Box b{uniform(0, side), uniform(0, side), 0, 0};
        b.x1 = b.x0 + w;
        b.y1 = b.y0 + h;
        bool clear = std::none_of(placed.begin(), placed.end(), [&](const Box& o) {
            return b.x0 < o.x1 + 1 && o.x0 < b.x1 + 1 && b.y0 < o.y1 + 1 && o.y0 < b.y1 + 1;
        });
        if (!clear) continue;
        placed.push_back(b);
        figures.push_back(round ? vekbuild::Circle(1, {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}, w / 2)
                                : vekbuild::Rectangle(1, b.x0, b.y0, b.x1, b.y1));
    }
    return figures;
}

TEST_F(MergedContourTest, ScattersOfRectanglesAndCircles) {
    // Their contours cross, touch or lie apart as they fall: no claim of the hull.
    for (uint32_t seed : {1u, 2u, 3u})
        for (int count : {10, 30, 50}) {
            std::string name = "scatter-" + std::to_string(seed) + "-" + std::to_string(count);
            SCOPED_TRACE(name);
            SetUp();
            for (int32_t figure : Scatter(seed, count)) AddContourOfSegment(figure, 5, 3);
            std::vector<Shape> contours = InputOutlines();
            Shape out = Merge();
            mergedcheck::ExpectMerged(name, contours, out, false);
        }
}

TEST_F(MergedContourTest, AFailedMergeLeavesTheContoursAsTheyWere) {
    // Every merge first copies its inputs; each union of two outlines then makes two working copies of its
    // own. Refusing one of them fails that step.
    struct Row {
        const char* name;
        bool apart;        // two contours 10 apart (a bridge) or two overlapping rectangles (a crossing)
        const char* fail;  // the host function refused
        int32_t skip;
        const char* step;  // UTF-8: what the message says went wrong, before what is left; empty: nothing
    };
    const Row rows[] = {
        {"copying an input", true, "VekSgmEditSegment", 1, ""},
        {"crossing", false, "VekSgmEditSegment", 2, u8"겹쳐진 형상을 합칠수 없습니다."},
        {"bridge", true, "VekSgmEditSegment", 2, u8"형상을 Join 할 수 없습니다.(2001)"},
        {"next after bridge", true, "VekSgmEditSegment", 4, u8"형상을 Join 할 수 없습니다.(2002)"},
        {"bridge attributes", true, "VekFigSetLineType", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.apart) {
            AddContourOf(RectangleShape(0, 0, 40, 20), 5, 3);
            AddContourOf(RectangleShape(60, 0, 100, 20), 5, 3);
        } else {
            AddInput(vekbuild::Rectangle(7, 0, 0, 40, 20));
            AddInput(vekbuild::Rectangle(7, 30, 10, 70, 30));
        }
        std::vector<int32_t> before = vekbuild::AllSegments();
        std::vector<Shape> outlines = InputOutlines();
        VekHstFailCalls(row.fail, row.skip, 1);
        FigureRef result{0, -1};
        EXPECT_FALSE(MakeMergedContour(kRow11, Count(), inputs_.data(), &result));
        EXPECT_EQ(result.id, -1);
        EXPECT_EQ(vekbuild::AllSegments(), before) << "something of the merge is left, or an input went";
        std::vector<Shape> after = InputOutlines();
        for (size_t i = 0; i < outlines.size(); ++i) {
            ASSERT_EQ(after[i].size(), outlines[i].size());
            EXPECT_NEAR(Area(after[i]), Area(outlines[i]), 1e-9);
        }
        for (size_t k = 1; k < inputs_.size(); ++k) EXPECT_EQ(VekSgmGetLayer(inputs_[k].id), 7);
        std::string left = u8"합친 윤곽선을 만들 수 없어 형상별 윤곽선 2개를 남깁니다.";
        std::string want = *row.step ? std::string(row.step) + " " + left : left;
        ASSERT_GE(VekHstMessageCount(), 1);
        EXPECT_EQ(std::string(VekHstMessageText(VekHstMessageCount() - 1)), want);
    }
}

TEST_F(MergedContourTest, BridgeClearRefusesALineAlongTheFigure) {
    int32_t n = vekbuild::Rectangle(1, 60, 0, 100, 20);
    struct Row {
        Point2 from, to;
        bool clear;
    };
    const Row rows[] = {
        {{40, 0}, {60, 0}, true},      // ends at the corner
        {{40, 0}, {100, 0}, false},    // runs on along the bottom edge
        {{40, 20}, {60, 20}, true},    // along the top's line, ending at the corner
        {{40, 10}, {110, 10}, false},  // through the inside
        {{40, 30}, {120, 30}, true},   // passes above
        {{40, 40}, {80, 20}, true},    // touches the top edge from above
    };
    for (const Row& row : rows)
        EXPECT_EQ(BridgeClear(FigureRef{kTag, n}, MakeLineRecord(row.from, row.to)), row.clear)
            << row.from.x << ", " << row.from.y << " -> " << row.to.x << ", " << row.to.y;
}

}  // namespace
