// The merged contour of several figures against the stand-in host, checked by independent geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "operations/Contour.h"
#include "operations/MergedContour.h"
#include "settings/Settings.h"
#include "tests/operations/ContourCheck.h"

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

    // Merges the inputs expecting a failure with this one message.
    void ExpectFailure(const char* utf8) {
        FigureRef result{0, -1};
        EXPECT_FALSE(MakeMergedContour(kRow11, Count(), inputs_.data(), &result));
        EXPECT_EQ(result.id, -1);
        ASSERT_GE(VekHstMessageCount(), 1);
        EXPECT_STREQ(VekHstMessageText(VekHstMessageCount() - 1), utf8);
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

TEST_F(MergedContourTest, ThreeInputsBridgeThenCross) {
    AddContourOf(RectangleShape(0, 0, 40, 20), 5, 3);
    AddContourOf(RectangleShape(60, 0, 100, 20), 5, 3);
    // A slot standing across the bridge, from y = -15 to 35: it adds a 10 x 5 block and a half disc of
    // radius 5 above and below the bridged hull.
    const double r5[4] = {5, 5, 5, 5};
    AddInput(vekbuild::CorneredRectangle(1, 45, -15, 55, 35, r5));
    Shape out = Merge();
    EXPECT_NEAR(Area(out), 110 * 30 - (4 - kPi) * 25 + 2 * (50 + 12.5 * kPi), 1e-6);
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

TEST_F(MergedContourTest, NotExactlyTwoBridgeLinesIsReportedWithTheirNumber) {
    // One: a rectangle of lines beside a figure whose top is a line at the same height and whose bottom
    // is a half circle. Only the top is bridged line to line; a line and an arc make no bridge.
    AddInput(vekbuild::Rectangle(1, 0, 0, 40, 20));
    int32_t d = vekbuild::NewSegment(1);
    vekbuild::AddLine(d, {60, 20}, {80, 20});
    vekbuild::AddArc(d, {70, 20}, {80, 20}, {60, 20}, kArcClockwise);
    VekFigSetClosed(d, 1);
    AddInput(d);
    ExpectFailure(u8"두개의 형상의 외곽선을 추출할 수 없습니다.[1]");

    // Three: the rectangle beside one whose top left corner is cut off from (60, 10) to (70, 20). Besides
    // the tangents along the tops and the bottoms, the line from (40, 20) down to (60, 10) is clean and
    // stays above the line between the centres.
    VekHstReset();
    inputs_.assign(1, FigureRef{0, -1});
    AddInput(vekbuild::Rectangle(1, 0, 0, 40, 20));
    AddInput(vekbuild::Polygon(1, {{60, 0}, {60, 10}, {70, 20}, {100, 20}, {100, 0}}));
    ExpectFailure(u8"두개의 형상의 외곽선을 추출할 수 없습니다.[3]");
}

TEST_F(MergedContourTest, FailedJoinsAreReportedByStep) {
    // The merge starts from a copy of input 1; each union of crossing outlines first makes two working
    // copies. Refusing one of them fails that union before anything is cut.
    struct Row {
        const char* name;
        bool apart;        // two contours 10 apart (a bridge) or two overlapping rectangles (a crossing)
        const char* fail;  // the host function refused
        int32_t skip;
        const char* message;  // UTF-8; empty: no message
    };
    const Row rows[] = {
        {"crossing", false, "VekSgmEditSegment", 1, u8"겹쳐진 형상을 합칠수 없습니다."},
        {"bridge", true, "VekSgmEditSegment", 1, u8"형상을 Join 할 수 없습니다.(2001)"},
        {"next after bridge", true, "VekSgmEditSegment", 3, u8"형상을 Join 할 수 없습니다.(2002)"},
        {"bridge attributes", true, "VekFigSetLineType", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VekHstReset();
        VekHstClearFaults();
        inputs_.assign(1, FigureRef{0, -1});
        if (row.apart) {
            AddContourOf(RectangleShape(0, 0, 40, 20), 5, 3);
            AddContourOf(RectangleShape(60, 0, 100, 20), 5, 3);
        } else {
            AddInput(vekbuild::Rectangle(1, 0, 0, 40, 20));
            AddInput(vekbuild::Rectangle(1, 30, 10, 70, 30));
        }
        VekHstFailCalls(row.fail, row.skip, 1);
        FigureRef result{0, -1};
        EXPECT_FALSE(MakeMergedContour(kRow11, Count(), inputs_.data(), &result));
        EXPECT_EQ(result.id, -1);
        if (*row.message) {
            ASSERT_EQ(VekHstMessageCount(), 1);
            EXPECT_STREQ(VekHstMessageText(0), row.message);
        } else {
            EXPECT_EQ(VekHstMessageCount(), 0);
        }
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
