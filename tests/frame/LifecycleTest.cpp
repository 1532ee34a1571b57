// The command's set-up and restore against the stand-in host: layer states, detection, prompt, copies.
#include <gtest/gtest.h>

#include "frame/Frame.h"
#include "platform/RootFolder.h"
#include "settings/Settings.h"
#include "veklib/Build.h"

namespace {

// Starts each test with four layers, 2, 4, 6 and 9, whose colours and names follow from their
// numbers (layer 4 has colour 14), so a restored value can be told from a changed one. Layer 9 is
// hidden, to show that visibility is left alone.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        gLayersAdjusted = false;
        gLayerStates = LayerStateTable();
        gTempSegments = TempSegmentList();
        gSettings = Settings();
        for (int32_t layer : {2, 4, 6, 9}) {
            VekLyrCreateLayer(layer);
            VekLyrSetColor(layer, layer + 10);
            VekLyrSetName(layer, ("layer " + std::to_string(layer)).c_str());
        }
        VekLyrSetVisibility(9, 0);
    }
};

// Empty pieces are dropped: "4||6|" gives two pieces, and bars alone give none.
TEST(SplitStringTest, PiecesBetweenBars) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"6", {"6"}},
        {"4||6|", {"4", "6"}},
        {"|||", {}},
        {"", {}},
        {" 4| 6", {" 4", " 6"}},  // pieces are not trimmed
        {"4|6|7", {"4", "6", "7"}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards, even when the text yields no piece at all.
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(SplitString("|", c.text, &out), static_cast<int32_t>(c.pieces.size())) << c.text;
        EXPECT_EQ(out, c.pieces) << c.text;
    }
    std::vector<std::string> out;
    EXPECT_EQ(SplitString("", "abc", &out), 1);  // an empty delimiter splits nothing
}

// Set-up records every layer, not just the targets, and then leaves detection on for 4 and 6
// alone. EndFunc writes the recorded states back, so changes made in between are undone for layers
// that still exist.
TEST_F(Lifecycle, SetupSwitchesDetectionToTheTargetLayersAndEndRestoresThem) {
    gSettings.mIsLayer = 1;
    gSettings.mLayer = "4||6|";
    ASSERT_EQ(SetupCommand(), 0);
    EXPECT_TRUE(gLayersAdjusted);
    // All four layers of the fixture are in the table, the targets included.
    EXPECT_EQ(gLayerStates.count, 4);
    EXPECT_FALSE(VekLyrGetDetection(2));
    EXPECT_TRUE(VekLyrGetDetection(4));
    EXPECT_TRUE(VekLyrGetDetection(6));
    EXPECT_FALSE(VekLyrGetDetection(9));
    // The prompt, the event set-up and the execute callback.
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"형상 범위지시:");
    EXPECT_EQ(VekHstEventMask(), 32);
    EventObject obj{};
    VekHstEventObject(&obj);
    EXPECT_EQ(obj.values[0], 2);
    EXPECT_EQ(obj.values[1], 199);
    EXPECT_TRUE(VekHstHasExecute());
    // The user changes a layer and deletes another while the command runs.
    VekLyrSetColor(4, 99);
    VekLyrSetName(6, "renamed");
    VekHstDeleteLayer(2);
    EndFunc();
    EXPECT_FALSE(gLayersAdjusted);
    EXPECT_FALSE(VekLyrHasLayer(2));  // not recreated
    // Back to 4 + 10, the colour it had at set-up, and not the 99 set meanwhile.
    EXPECT_EQ(VekLyrGetColor(4), 14);
    EXPECT_STREQ(VekLyrGetName(6), "layer 6");
    EXPECT_TRUE(VekLyrGetDetection(9));
    EXPECT_FALSE(VekLyrGetVisibility(9));
    EXPECT_EQ(VekHstRedrawCount(), 1);
    EXPECT_EQ(VekHstOutstandingArrays(), 0);
}

// A piece without digits is read as layer 0, so that layer becomes the target and layer 6 loses
// its detection.
TEST_F(Lifecycle, LettersOnlyTargetSwitchesOnLayerZero) {
    gSettings.mIsLayer = 1;
    gSettings.mLayer = "abc";
    VekLyrCreateLayer(0);
    SetupCommand();
    EXPECT_TRUE(VekLyrGetDetection(0));
    EXPECT_FALSE(VekLyrGetDetection(6));
}

// With mIsLayer at 0 the target text is ignored and no states are recorded. EndFunc then has
// nothing to put back: the colour 99 stays and no redraw is asked for.
TEST_F(Lifecycle, LayerDetectionOffTouchesNoLayer) {
    gSettings.mIsLayer = 0;
    gSettings.mLayer = "6";
    VekLyrSetDetection(2, 0);
    SetupCommand();
    EXPECT_FALSE(gLayersAdjusted);
    EXPECT_FALSE(VekLyrGetDetection(2));
    EXPECT_TRUE(VekLyrGetDetection(9));
    VekLyrSetColor(4, 99);
    EndFunc();
    EXPECT_EQ(VekLyrGetColor(4), 99);
    EXPECT_EQ(VekHstRedrawCount(), 0);
}

// Layers 100 to 349 are 250 more, which with the fixture's four makes 254. The last of them, 349,
// is checked because a table that ran out of room would lose it first.
TEST_F(Lifecycle, MoreLayersThanAFixedTableAreAllRestored) {
    for (int32_t layer = 100; layer < 350; ++layer) VekLyrCreateLayer(layer);
    gSettings.mIsLayer = 1;
    gSettings.mLayer = "6";
    SetupCommand();
    EXPECT_EQ(gLayerStates.count, 254);
    EXPECT_FALSE(VekLyrGetDetection(349));
    EndFunc();
    EXPECT_TRUE(VekLyrGetDetection(349));
}

TEST_F(Lifecycle, EndDeletesTheCopiesOnceAndLeavesTheRest) {
    int32_t mine = vekbuild::Rectangle(6, 0, 0, 1, 1);
    int32_t copy = vekbuild::Rectangle(6, 5, 5, 6, 6);
    gTempSegments.slots.push_back(FigureRef{1, copy});
    // The list keeps its count apart from the vector's size, so a slot added by hand needs the
    // count set as well.
    gTempSegments.count = 1;
    EndFunc();
    EXPECT_EQ(VekSgmGetElementCount(copy), -1);
    EXPECT_EQ(VekSgmGetElementCount(mine), 4);
    EXPECT_EQ(gTempSegments.count, 0);
    EndFunc();  // twice: nothing left to delete
    EXPECT_EQ(VekSgmGetElementCount(mine), 4);
}

// A refused registration returns -1 before the root folder is set, which is why it is still empty.
// Once accepted, the root is the parent of the executable's folder, one cut above what
// GetExeFolder gives.
TEST_F(Lifecycle, StartupRegistersAndTakesTheRootFolder) {
    gRootFolder.clear();
    VekHstSetRegistrationRefused(1);
    EXPECT_EQ(Startup(), -1);
    EXPECT_TRUE(gRootFolder.empty());
    VekHstSetRegistrationRefused(0);
    EXPECT_EQ(Startup(), 0);
    EXPECT_EQ(gRootFolder, CutAtLastSeparator(GetExeFolder()));
    EXPECT_FALSE(gRootFolder.empty());
    EXPECT_TRUE(VekHstIsRegistered());
    EXPECT_EQ(VekHstRunSecond(), 0);
}

}  // namespace
