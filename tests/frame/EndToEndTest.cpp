// The plug-in's whole command against the stand-in host: start, a selection, execute, end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "frame/Frame.h"
#include "platform/RootFolder.h"
#include "operations/HoleMaster.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "tests/settings/Store.h"
#include "tests/support/TempFolder.h"
#include "veklib/Build.h"

namespace {

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingstest::CleanStore());
        VekHstReset();
        gTempSegments = TempSegmentList();
        ASSERT_EQ(Startup(), 0);
        // The master files go to a root of the test's own, with its vek_ap folder.
        std::string root =
            testsupport::FreshFolder(std::string("EndToEnd-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(testsupport::MakeFolder(root + testsupport::kSeparator + "vek_ap"));
        gRootFolder = root;
        const double corners[4] = {3.0, 2.0, -1.5, 0.0};
        plate_ = vekbuild::CorneredRectangle(6, 0, 0, 40, 20, corners);
        hole_ = vekbuild::Circle(6, {60, 10}, 5);
        other_ = vekbuild::Rectangle(7, 0, 40, 10, 50);
        open_ = vekbuild::NewSegment(6);
        vekbuild::AddLine(open_, {0, -10}, {10, -10});
    }

    // The store as the test found it: under Wine it is the prefix's registry, which the host program's
    // runs in other tests read.
    void TearDown() override { settingstest::CleanStore(); }

    // What a user picks at the prompt: every closed figure on a layer whose detection is on.
    void PickAndRun() {
        ASSERT_EQ(VekHstRunStart(), 0);
        VekHstClearSelection();
        for (int32_t seg : vekbuild::AllSegments())
            if (VekLyrGetDetection(VekSgmGetLayer(seg))) VekHstAddSelection(seg, 0);
        before_ = vekbuild::AllSegments();
        ASSERT_EQ(VekHstExecute(0, 0, 0, 0), 0);
        ASSERT_EQ(VekHstRunEnd(), 0);
    }

    // The segments the command made on a layer.
    std::vector<int32_t> MadeOn(int32_t layer) {
        std::set<int32_t> old(before_.begin(), before_.end());
        std::vector<int32_t> made;
        for (int32_t seg : vekbuild::AllSegments())
            if (!old.count(seg) && VekSgmGetLayer(seg) == layer) made.push_back(seg);
        return made;
    }

    int32_t plate_ = -1, hole_ = -1, other_ = -1, open_ = -1;
    std::vector<int32_t> before_;
};

double Area(int32_t seg) {
    FigureRef ref{0, seg};
    return VekAriClcArea(&ref);
}

TEST_F(EndToEnd, DefaultSettingsMakeTheThreeCornerRowsOnTheTargetLayer) {
    PickAndRun();
    // Rows 1 to 3 are on by default; only layer 6 was detectable, so the figure on layer 7 and the
    // open one are left alone.
    for (int32_t layer : {100, 101, 5}) EXPECT_EQ(MadeOn(layer).size(), 2u) << "layer " << layer;
    EXPECT_EQ(vekbuild::AllSegments().size(), before_.size() + 6);
    // Row 3 is a plain copy; row 2 grows the plate by 0.2 on every side.
    std::vector<int32_t> copies = MadeOn(5), grown = MadeOn(101);
    EXPECT_NEAR(Area(copies[0]), Area(plate_), 1e-9);
    double plateArea = Area(plate_);
    double perimeter = 2 * (40 + 20);  // grows by about perimeter * 0.2, less at the corners
    EXPECT_GT(Area(grown[0]), plateArea + 0.2 * perimeter * 0.9);
    EXPECT_LT(Area(grown[0]), plateArea + 0.2 * perimeter + 0.2 * 0.2 * 4);
    // The settings were written back to the store on the first start, and the layers restored.
    std::string text;
    EXPECT_TRUE(ReadRegValue(kRegistrySubKey, "mLayer", &text));
    EXPECT_EQ(text, "6");
    EXPECT_TRUE(VekLyrGetDetection(7));
    // The master files were written where they belong.
    EXPECT_TRUE(platform::PathExists(HoleMasterPath(1)));
}

TEST_F(EndToEnd, EveryRowEnabledMakesContoursAndHoles) {
    for (const char* name : {"mIsCheck4", "mIsCheck5", "mIsCheck11", "mIsCheck12", "mIsCheck13", "mIsCheck14",
                             "mIsCheck21", "mIsCheck22", "mIsCheck23"})
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, name, "1"));
    PickAndRun();
    // Contours: row 11 at 5 from each figure; the plate's with corners of at least 3.
    std::vector<int32_t> contours = MadeOn(201);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_NEAR(Area(contours[1]), 3.14159265358979 * 100, 1e-6);  // the circle of radius 5 grown by 5
    for (int32_t layer : {202, 203, 204}) EXPECT_EQ(MadeOn(layer).size(), 2u) << "layer " << layer;
    // Holes: one circle per figure and row, centred on the figure's bounds.
    for (int32_t layer : {301, 302, 303}) {
        std::vector<int32_t> holes = MadeOn(layer);
        ASSERT_EQ(holes.size(), 2u) << "layer " << layer;
        ElementRecord c{};
        FigureRef ref{0, VekSgmGetHeadElementId(holes[1])};
        VekFigGetFigure(&ref, &c);
        EXPECT_NEAR(CircleCentre(c).x, 60, 1e-9);
        EXPECT_NEAR(CircleCentre(c).y, 10, 1e-9);
    }
    EXPECT_EQ(VekHstOutstandingHoleData(), 0);
}

TEST_F(EndToEnd, MergedRowsMakeOneContourAndOneHoleAroundEverything) {
    for (const char* name : {"mIsCheck11", "mIsCheckJoin11", "mIsCheck21", "mIsCheckJoin21"})
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, name, "1"));
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mIsCheck1", "0"));
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mIsCheck2", "0"));
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mIsCheck3", "0"));
    PickAndRun();
    std::vector<int32_t> merged = MadeOn(201);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(VekFigIsClosed(merged[0]));
    // The merged contour holds both figures: it is larger than their two contours together.
    EXPECT_GT(Area(merged[0]), (40 + 10) * (20 + 10) + 3.14159265358979 * 100);
    EXPECT_EQ(MadeOn(301).size(), 1u);
    EXPECT_EQ(vekbuild::AllSegments().size(), before_.size() + 2);  // nothing else left behind
}

}  // namespace
