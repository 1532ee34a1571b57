// The merged contour rows of a selection with the real operations: the derived rows 12 to 14 on top of row
// 11, and a row 11 whose merge the host refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/Frame.h"
#include "frame/Operations.h"
#include "operations/MergedContour.h"
#include "settings/Settings.h"
#include "tests/operations/ContourCheck.h"
#include "veklib/Build.h"

namespace {

using contourcheck::Shape;

class MergedChain : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        VekHstClearFaults();
        gOperations = ProductionOperations();
        gTempSegments = TempSegmentList();
        // Rows 11 to 14 merged at their defaults (distances 5, 6, 7, 7, radii 3.0, layers 201 to 204), every
        // other row off.
        gSettings = DefaultSettings();
        for (const SettingValue& value : kSettingValues)
            if (value.row != 0 && value.column == Column::kIsCheck) gSettings.*(value.number) = 0;
        for (int32_t* flag : {&gSettings.mIsCheck11, &gSettings.mIsCheck12, &gSettings.mIsCheck13,
                              &gSettings.mIsCheck14, &gSettings.mIsCheckJoin11, &gSettings.mIsCheckJoin12,
                              &gSettings.mIsCheckJoin13, &gSettings.mIsCheckJoin14})
            *flag = 1;
    }
    void TearDown() override {
        gOperations = ProductionOperations();
        VekHstClearFaults();
    }

    void Select(const std::vector<int32_t>& figures) {
        figures_ = figures;
        for (int32_t f : figures) VekHstAddSelection(f, 0);
    }
    std::vector<int32_t> On(int32_t layer) const {
        std::vector<int32_t> found;
        for (int32_t seg : vekbuild::AllSegments())
            if (VekSgmGetLayer(seg) == layer) found.push_back(seg);
        return found;
    }

    std::vector<int32_t> figures_;
};

double Area(const Shape& s) { return std::fabs(contourcheck::SignedArea(s)); }

TEST_F(MergedChain, DerivedRowsOffsetTheMergedContour) {
    struct Layout {
        const char* name;
        std::vector<int32_t> (*draw)();
    };
    const Layout layouts[] = {
        {"rectangles of different heights",
         [] {
             return std::vector<int32_t>{vekbuild::Rectangle(6, 0, 0, 40, 20), vekbuild::Rectangle(6, 60, 0, 100, 40)};
         }},
        {"a slot beside an L",
         [] {
             return std::vector<int32_t>{vekbuild::Polygon(6, {{0, 0}, {0, 40}, {10, 40}, {10, 10}, {40, 10}, {40, 0}}),
                                         vekbuild::Slot(6, {26, 30}, {50, 30}, 4)};
         }},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        SetUp();
        Select(layout.draw());
        std::vector<Shape> figures;
        for (int32_t f : figures_) figures.push_back(contourcheck::Outline(f));
        ASSERT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
        EXPECT_EQ(VekHstMessageCount(), 0) << (VekHstMessageCount() ? VekHstMessageText(0) : "");
        std::vector<int32_t> rows[4];
        for (int i = 0; i < 4; ++i) {
            rows[i] = On(201 + i);
            ASSERT_EQ(rows[i].size(), 1u) << "row " << 11 + i;
            EXPECT_TRUE(VekFigIsClosed(rows[i][0]));
        }
        // Row 11 holds every figure at least 5 from its outline, and touches a figure's band at 5 somewhere.
        Shape row11 = contourcheck::Outline(rows[0][0]);
        std::vector<Point2> polygon = contourcheck::Polygon(row11);
        double nearest = 1e300;
        for (Point2 p : contourcheck::Samples(row11, 8)) {
            double d = 1e300;
            for (const Shape& f : figures) d = std::min(d, contourcheck::DistanceToShape(p, f));
            EXPECT_GE(d, 5 - 1e-6) << p.x << ", " << p.y;
            nearest = std::min(nearest, d);
        }
        EXPECT_NEAR(nearest, 5, 1e-6);
        for (const Shape& f : figures)
            for (Point2 p : contourcheck::Samples(f, 4)) EXPECT_TRUE(contourcheck::Inside(polygon, p));
        // Rows 12 and 13 lie 1 beyond the row before them (6 - 5, 7 - 6; radius 3 is no larger than 3, so
        // 0); row 14 (7 - 7) is row 13 again.
        contourcheck::ExpectContour("row 12", row11, rows[1][0], contourcheck::Expect{1, 0, true});
        Shape row12 = contourcheck::Outline(rows[1][0]);
        contourcheck::ExpectContour("row 13", row12, rows[2][0], contourcheck::Expect{1, 0, true});
        EXPECT_NEAR(Area(contourcheck::Outline(rows[3][0])), Area(contourcheck::Outline(rows[2][0])), 1e-9);
    }
}

// The merge the host refuses from its first working copy on: what the frame does with a failed merged row.
bool RefusedMerge(const ContourRow& row, int32_t count, const FigureRef* inputs, FigureRef* result) {
    VekHstFailCalls("VekSgmEditSegment", 0, 1000000);
    bool made = MakeMergedContour(row, count, inputs, result);
    VekHstClearFaults();
    return made;
}

TEST_F(MergedChain, ARefusedMergeLeavesThePerFigureContoursAsTheRowsResult) {
    gOperations.mergedContour = RefusedMerge;
    Select({vekbuild::Rectangle(6, 0, 0, 40, 20), vekbuild::Circle(6, {70, 10}, 8),
            vekbuild::Rectangle(6, 0, 40, 30, 50)});
    std::vector<int32_t> before = vekbuild::AllSegments();
    ASSERT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
    // Row 11's layer holds the three contours at 5 of the figures; the derived rows made nothing.
    std::vector<int32_t> left = On(201);
    ASSERT_EQ(left.size(), 3u);
    for (size_t i = 0; i < left.size(); ++i)
        contourcheck::ExpectContour("left " + std::to_string(i), contourcheck::Outline(figures_[i]), left[i],
                                    contourcheck::Expect{5, 3, true});
    for (int32_t layer : {202, 203, 204}) EXPECT_TRUE(On(layer).empty()) << layer;
    EXPECT_EQ(vekbuild::AllSegments().size(), before.size() + 3);
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"합친 윤곽선을 만들 수 없어 형상별 윤곽선 3개를 남깁니다.");
}

}  // namespace
