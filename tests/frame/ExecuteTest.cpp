// The execute callback's choice of operations, figures, distances and radii, with recording operations.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/Frame.h"
#include "frame/Operations.h"
#include "platform/RootFolder.h"
#include "settings/RowRecords.h"
#include "settings/Settings.h"
#include "veklib/Build.h"

namespace {

// One call an operation received, as text: "contour 12 fig=101 d=1 r=0".
std::vector<std::string> gCalls;
// The counter is raised before it is compared with this, so -1 never matches and no contour call
// fails; 2 makes the second call fail.
int32_t gFailContourAt = -1;  // the n-th contour call (from 1) answers false
int32_t gContourCalls = 0;
bool gMergedHolesResult = true;

// Row 11 made from segment 101 gives 1100101, and row 12 made from that result gives 1200000 +
// 1100101 = 2300101, so a two-step chain differs from a contour made straight from the figure.
int32_t ContourId(int32_t row, int32_t source) { return 100000 * row + source; }

// The stream's default format drops trailing zeros, so 5.0 becomes "5". Expected and recorded
// texts both go through here, which lets them be compared as strings.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool RecordCorner(const CornerRow& row, FigureRef f) {
    gCalls.push_back("corner " + std::to_string(row.row) + " fig=" + std::to_string(f.id));
    return true;
}
// A contour's result gets the id 100000 * row + the source id, so the chain's source shows in the calls.
bool RecordContour(const ContourRow& contour, FigureRef f, FigureRef* result, double d, double r) {
    int32_t row = contour.row;
    gCalls.push_back("contour " + std::to_string(row) + " fig=" + std::to_string(f.id) + " d=" + Num(d) +
                     " r=" + Num(r));
    // The call is already in gCalls when it fails, so a failing contour still shows in the
    // expected list, and *result is left as the caller had it.
    if (++gContourCalls == gFailContourAt) return false;
    *result = FigureRef{f.tag, ContourId(row, f.id)};
    return true;
}
// The merged contour gets the id 9000 + row whatever its inputs are, so a later row that derives
// from it is recognised by its source, such as 9011 for row 11.
bool RecordMerged(const ContourRow& contour, int32_t count, const FigureRef* inputs, FigureRef* result) {
    int32_t row = contour.row;
    std::string s = "merged " + std::to_string(row) + " n=" + std::to_string(count);
    // Inputs are numbered from 1 to count; slot 0 of the array is not read. The production
    // operations share this signature, so the numbering has to agree on both sides.
    for (int32_t i = 1; i <= count; ++i) s += " " + std::to_string(inputs[i].id);
    gCalls.push_back(s);
    // Nothing to merge answers false, but after the call was recorded: "merged 11 n=0" still
    // appears in gCalls.
    if (count < 1) return false;
    *result = FigureRef{0, 9000 + row};
    return true;
}
// Rows are read from index 0, unlike the figures. Rows 21 and 23 give " rows=21,23"; a count of 0
// gives an empty text.
std::string RowList(const HoleRow* rows, int32_t count) {
    std::string s;
    for (int32_t i = 0; i < count; ++i) s += (i ? "," : " rows=") + std::to_string(rows[i].row);
    return s;
}
bool RecordFigureHoles(const HoleRow* rows, int32_t rowCount, FigureRef f) {
    gCalls.push_back("holes fig=" + std::to_string(f.id) + RowList(rows, rowCount));
    return true;
}
// The two arrays count differently: rows run from 0 to rowCount - 1, figures from 1 to count.
bool RecordMergedHoles(const HoleRow* rows, int32_t rowCount, int32_t count, const FigureRef* figures) {
    std::string s = "merged holes n=" + std::to_string(count) + RowList(rows, rowCount);
    for (int32_t i = 1; i <= count; ++i) s += " " + std::to_string(figures[i].id);
    gCalls.push_back(s);
    return gMergedHolesResult;
}
// The 2 differs from the 0 that the settings event has to return, so a dialog result passed
// straight through would show.
int32_t RecordDialog() {
    gCalls.push_back("dialog");
    return 2;
}

// Swaps the frame's operations for the recorders above, so a test sets a few settings, calls
// ExecuteFunc and compares gCalls with the expected texts. Host state, settings and counters are
// globals, which is why SetUp puts them all back to a known start; some tests call it again
// between cases.
class Execute : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        gCalls.clear();
        gFailContourAt = -1;
        gContourCalls = 0;
        gMergedHolesResult = true;
        saved_ = gOperations;
        gOperations = FrameOperations{RecordCorner, RecordContour, RecordMerged, RecordFigureHoles,
                                      RecordMergedHoles, RecordDialog};
        gTempSegments = TempSegmentList();
        // Every row off, with the defaults' distances (5, 6, 7, 7) and radii (3.0).
        gSettings = DefaultSettings();
        // Goes through the settings table rather than naming the flags, so a row added to the
        // table is switched off here too. Each test then turns on just the rows it is about.
        for (const SettingValue& value : kSettingValues)
            if (value.row != 0 && value.column == Column::kIsCheck) gSettings.*(value.number) = 0;
        // Two closed figures and an open one, selected.
        a_ = vekbuild::Rectangle(6, 0, 0, 10, 10);
        b_ = vekbuild::Circle(6, {30, 5}, 4);
        int32_t open = vekbuild::NewSegment(6);
        vekbuild::AddLine(open, {0, 20}, {10, 20});
        VekHstAddSelection(a_, 0);
        // The open figure is picked between the two closed ones, so a test also shows that
        // skipping it does not stop the figures after it. It appears in none of the expected
        // calls.
        VekHstAddSelection(open, 0);
        VekHstAddSelection(b_, 0);
    }
    void TearDown() override { gOperations = saved_; }

    std::string Fig(int32_t id) { return "fig=" + std::to_string(id); }
    // Has to produce exactly the text RecordContour writes; a change of format in one needs the
    // same change in the other.
    std::string Contour(int32_t row, int32_t from, double d, double r) {
        return "contour " + std::to_string(row) + " " + Fig(from) + " d=" + Num(d) + " r=" + Num(r);
    }

    FrameOperations saved_{};
    int32_t a_ = -1, b_ = -1;
};

// Row 12 is given the difference to row 11, not its own values: distance 6 - 5 = 1 and radius 3 -
// 3 = 0, with row 11's result as the source. The chain starts afresh from the figure for b_.
TEST_F(Execute, DefaultRows11And12PerFigureChainTheSecondFromTheFirst) {
    gSettings.mIsCheck11 = gSettings.mIsCheck12 = 1;
    EXPECT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
    std::vector<std::string> want = {Contour(11, a_, 5, 3), Contour(12, ContourId(11, a_), 1, 0),
                                     Contour(11, b_, 5, 3), Contour(12, ContourId(11, b_), 1, 0)};
    EXPECT_EQ(gCalls, want);
}

// Both rows have distance 7 and radius 3, so row 14 is still called, with 7 - 7 = 0 and 3 - 3 = 0,
// on the result of row 13.
TEST_F(Execute, EqualRadiiOfRows13And14GiveADistanceOfZero) {
    gSettings.mIsCheck13 = gSettings.mIsCheck14 = 1;
    ExecuteFunc(0, 0, 0, 0);
    ASSERT_EQ(gCalls.size(), 4u);
    EXPECT_EQ(gCalls[0], Contour(13, a_, 7, 3));
    EXPECT_EQ(gCalls[1], Contour(14, ContourId(13, a_), 0, 0));
}

// Radius 5 of row 12 exceeds row 11's 3, so row 12 starts from the figure itself with its full
// distance 6 and radius 5 instead of the differences 1 and 2.
TEST_F(Execute, ALargerRadiusRebuildsFromTheFigure) {
    gSettings.mIsCheck11 = gSettings.mIsCheck12 = 1;
    gSettings.mCornerR12 = "5.0";
    ExecuteFunc(0, 0, 0, 0);
    ASSERT_EQ(gCalls.size(), 4u);
    EXPECT_EQ(gCalls[1], Contour(12, a_, 6, 5));
}

// Here row 12 starts from the merged contour 9011 at either radius, always 6 - 5 = 1 away. The
// larger radius 5 is passed whole, not as 5 - 3, and the smaller 2 becomes 0. Row 12 needs no
// merge of its own, since its source is already one contour.
TEST_F(Execute, MergedRowsOffsetTheMergedContour) {
    struct Case {
        const char* radius12;
        double want;
    };
    for (Case c : {Case{"5.0", 5}, Case{"2.0", 0}}) {
        // Both cases run on the same selection, so the calls of the first must go before the
        // second is compared.
        gCalls.clear();
        gSettings.mIsCheck11 = gSettings.mIsCheck12 = 1;
        gSettings.mIsCheckJoin11 = gSettings.mIsCheckJoin12 = 1;
        gSettings.mCornerR12 = c.radius12;
        ExecuteFunc(0, 0, 0, 0);
        std::vector<std::string> want = {
            Contour(11, a_, 5, 3), Contour(11, b_, 5, 3),
            "merged 11 n=2 " + std::to_string(ContourId(11, a_)) + " " + std::to_string(ContourId(11, b_)),
            Contour(12, 9011, 1, c.want)};
        EXPECT_EQ(gCalls, want) << c.radius12;
    }
}

// Row 11 is per figure and row 12 merged. Row 12 therefore ignores row 11's result and takes its
// full distance 6 and radius 3 from each figure, and the merge receives row 12's contours alone.
TEST_F(Execute, PerFigureAndMergedChainsDoNotSeeEachOther) {
    gSettings.mIsCheck11 = gSettings.mIsCheck12 = 1;
    gSettings.mIsCheckJoin12 = 1;
    ExecuteFunc(0, 0, 0, 0);
    std::vector<std::string> want = {
        Contour(11, a_, 5, 3), Contour(12, a_, 6, 3), Contour(11, b_, 5, 3), Contour(12, b_, 6, 3),
        "merged 12 n=2 " + std::to_string(ContourId(12, a_)) + " " + std::to_string(ContourId(12, b_))};
    EXPECT_EQ(gCalls, want);
}

// Row 21 has no join flag, so its holes come with each figure, after that figure's corner rows.
// Row 22 is joined and is called once, after the last figure, with both figures as input.
TEST_F(Execute, CornerRowsHolesPerFigureAndMerged) {
    gSettings.mIsCheck1 = gSettings.mIsCheck3 = 1;
    gSettings.mIsCheck21 = 1;
    gSettings.mIsCheck22 = gSettings.mIsCheckJoin22 = 1;
    ExecuteFunc(0, 0, 0, 0);
    std::vector<std::string> want = {"corner 1 " + Fig(a_), "corner 3 " + Fig(a_), "holes " + Fig(a_) + " rows=21",
                                     "corner 1 " + Fig(b_), "corner 3 " + Fig(b_), "holes " + Fig(b_) + " rows=21",
                                     "merged holes n=2 rows=22 " + std::to_string(a_) + " " + std::to_string(b_)};
    EXPECT_EQ(gCalls, want);
    EXPECT_EQ(VekHstMessageCount(), 0);
    // The first run left no message, so the single one found after the second run comes from the
    // merged holes answering false.
    gMergedHolesResult = false;
    ExecuteFunc(0, 0, 0, 0);
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"외곽 구멍 클리어런스(합치기모드)를 작성할 수 없습니다.");
}

// The failure stops more than the chain: the second figure, the merged holes of row 21 and
// everything else after it are skipped, yet the call still returns 0.
TEST_F(Execute, AContourThatFailsEndsTheCall) {
    gSettings.mIsCheck1 = 1;
    gSettings.mIsCheck11 = gSettings.mIsCheck12 = 1;
    gSettings.mIsCheck21 = gSettings.mIsCheckJoin21 = 1;
    gFailContourAt = 2;  // row 12 of the first figure
    EXPECT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
    std::vector<std::string> want = {"corner 1 " + Fig(a_), Contour(11, a_, 5, 3), Contour(12, ContourId(11, a_), 1, 0)};
    EXPECT_EQ(gCalls, want);
}

// With no figures the contour merge is still asked for, and its false answer ends the call before
// the merged holes of row 21, which are never recorded.
TEST_F(Execute, AnEmptySelectionStillRunsTheMergedChain) {
    VekHstClearSelection();
    gSettings.mIsCheck11 = gSettings.mIsCheckJoin11 = 1;
    gSettings.mIsCheck21 = gSettings.mIsCheckJoin21 = 1;
    EXPECT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"merged 11 n=0"}));
    EXPECT_EQ(VekHstMessageCount(), 0);  // a false merge with nothing to merge ends quietly
}

// A row whose setting cannot be used does nothing, and one message names every such row with its
// setting; the other rows run as usual.
TEST_F(Execute, ARowWithAnUnusableSettingDoesNothingAndSaysSoOnce) {
    struct Case {
        std::string Settings::*text;
        // Tested for null alone: the flag that gets marked is looked up through the settings table
        // below.
        int32_t Settings::*flag;
        const char* value;
        const char* named;  // what the message must hold
    };
    // The first value is 2^32 + 100, which would pass as layer 100 if it were cut to 32 bits
    // before the range check. "1OO" holds two letters O, "0,2" a decimal comma, and 1e400 is
    // beyond the range of a double.
    const Case cases[] = {
        {&Settings::mLayer3, nullptr, "4294967396", u8"3행: mLayer3 = \"4294967396\" (레이어 번호는 0~999999입니다)"},
        {&Settings::mLayer3, nullptr, "-1", u8"mLayer3 = \"-1\""},
        {&Settings::mLayer3, nullptr, "1OO", u8"mLayer3 = \"1OO\" (정수가 아닙니다)"},
        {&Settings::mOffset3, nullptr, "nan", u8"mOffset3 = \"nan\" (숫자가 아닙니다)"},
        {&Settings::mOffset3, nullptr, "inf", u8"(숫자가 아닙니다)"},
        {&Settings::mOffset3, nullptr, "0,2", u8"(숫자가 아닙니다)"},
        {&Settings::mOffset3, nullptr, "1e12", u8"(1000000을 넘는 값입니다)"},
        {&Settings::mChamfer3, nullptr, "1e400", u8"mChamfer3"},
        {nullptr, &Settings::mIsCornerConv3, nullptr, u8"3행: mIsCornerConv3 (0 또는 1이어야 합니다)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Clears the calls, messages and settings left by the case before; without it the message
        // count of 1 would hold for the first case alone.
        SetUp();
        gSettings.mIsCheck1 = gSettings.mIsCheck3 = 1;
        if (c.text) gSettings.*(c.text) = c.value;
        // A flag is stored as a number, so a text that could not be read as one is marked in a
        // separate array, indexed by the setting's place in the table.
        if (c.flag) gSettings.unreadableFlags[static_cast<size_t>(SettingIndex(*RowValue(3, Column::kIsCornerConv)))] = true;
        ExecuteFunc(0, 0, 0, 0);
        // Row 3 is missing for both figures while row 1 runs for both, and the two figures
        // together give one message, not one each.
        EXPECT_EQ(gCalls, (std::vector<std::string>{"corner 1 " + Fig(a_), "corner 1 " + Fig(b_)}));
        ASSERT_EQ(VekHstMessageCount(), 1);
        std::string message = VekHstMessageText(0);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

// The contour family's own bounds: a distance above 0, a minimum radius not below 0; a later row of the
// chain still derives from the last one made.
TEST_F(Execute, AnUnusableContourRowLeavesTheChainToTheOthers) {
    gSettings.mIsCheck11 = gSettings.mIsCheck12 = gSettings.mIsCheck13 = 1;
    for (const char* bad : {"-5", "0"}) {
        // SetUp switches every row off again, so the rows have to be turned on after it.
        SetUp();
        gSettings.mIsCheck11 = gSettings.mIsCheck12 = gSettings.mIsCheck13 = 1;
        gSettings.mOffset12 = bad;
        ExecuteFunc(0, 0, 0, 0);
        ASSERT_EQ(gCalls.size(), 4u) << bad;
        // Row 12 drops out, so row 13 measures from row 11: distance 7 - 5 = 2, radius 3 - 3 = 0.
        // Two working rows on two figures make the four calls.
        EXPECT_EQ(gCalls[1], Contour(13, ContourId(11, a_), 2, 0)) << bad;
        EXPECT_EQ(VekHstMessageCount(), 1) << bad;
    }
    SetUp();
    gSettings.mIsCheck11 = 1;
    gSettings.mCornerR11 = "-3";
    ExecuteFunc(0, 0, 0, 0);
    EXPECT_TRUE(gCalls.empty());
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_NE(std::string(VekHstMessageText(0)).find(u8"mCornerR11 = \"-3\" (음수일 수 없습니다)"), std::string::npos);
}

// An event that is neither the selection (0) nor the settings (7) returns 3 and leaves the drawing
// as it was.
TEST_F(Execute, OtherEventsDoNothing) {
    gSettings.mIsCheck1 = 1;
    int32_t before = static_cast<int32_t>(vekbuild::AllSegments().size());
    EXPECT_EQ(ExecuteFunc(3, 0, 0, 0), 3);
    EXPECT_EQ(ExecuteFunc(-1, 0, 0, 0), 3);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(static_cast<int32_t>(vekbuild::AllSegments().size()), before);
    EXPECT_EQ(VekHstSelectionCount(), 3);  // the selection was not even opened
}

TEST_F(Execute, SettingsEventShowsTheDialog) {
    EXPECT_EQ(ExecuteFunc(7, 0, 0, 0), 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog"}));
}

// What decides is the part's name: a_ lies in a named part and is replaced by a copy, while b_
// lies in a part with an empty name and is worked on directly.
TEST_F(Execute, PartSegmentsAreWorkedOnAsCopiesDeletedAtTheEnd) {
    int32_t named = VekHstCreatePart("7", "bracket");
    int32_t unnamed = VekHstCreatePart("8", "");
    VekHstSetSegmentPart(a_, named);
    VekHstSetSegmentPart(b_, unnamed);
    VekHstSetProjection(a_, 2);
    gSettings.mIsCheck1 = 1;
    ExecuteFunc(0, 0, 0, 0);
    ASSERT_EQ(gTempSegments.count, 1);
    // Copies are numbered from 1, so the first sits in slot 1 and count is also the index of the
    // last one.
    FigureRef copy = gTempSegments.slots[1];
    EXPECT_EQ(copy.tag, 1);
    EXPECT_NE(copy.id, a_);
    EXPECT_EQ(VekSgmGetProjection(copy.id), 6);
    EXPECT_EQ(VekSgmGetProjection(a_), 2);  // the user's segment is untouched
    EXPECT_EQ(gCalls, (std::vector<std::string>{"corner 1 " + Fig(copy.id), "corner 1 " + Fig(b_)}));
    // A second selection event of the same command: its copies join the list, all deleted at the end.
    ExecuteFunc(0, 0, 0, 0);
    ASSERT_EQ(gTempSegments.count, 2);
    FigureRef second = gTempSegments.slots[2];
    EndFunc();
    // An element count of -1 means the segment no longer exists; the original rectangle keeps its
    // 4 lines.
    EXPECT_EQ(VekSgmGetElementCount(copy.id), -1);
    EXPECT_EQ(VekSgmGetElementCount(second.id), -1);
    EXPECT_EQ(VekSgmGetElementCount(a_), 4);
}

TEST_F(Execute, TheHundredthPartCopyOfOneEventStopsTheEvent) {
    int32_t part = VekHstCreatePart("1", "plate");
    VekHstClearSelection();
    for (int i = 0; i < 100; ++i) {
        // Each rectangle is 0.5 wide and starts 1 after the previous one, so none of the hundred
        // touch.
        int32_t seg = vekbuild::Rectangle(6, i, 0, i + 0.5, 1);
        VekHstSetSegmentPart(seg, part);
        VekHstAddSelection(seg, 0);
    }
    gSettings.mIsCheck1 = 1;
    ExecuteFunc(0, 0, 0, 0);
    EXPECT_EQ(gTempSegments.count, 99);
    EXPECT_TRUE(gCalls.empty());  // nothing is made for this selection
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"삭제 메모리 허용공간을 초과하였습니다.");
    EndFunc();
    // The 100 rectangles plus the three figures SetUp drew; clearing the selection did not delete
    // those.
    EXPECT_EQ(vekbuild::AllSegments().size(), 103u);  // only the originals are left
}

// The first cut removes the file name, the second the folder holding it. In a drive root the
// second cut finds no separator left, and the result is then empty rather than the unchanged text.
TEST(RootFolder, AnExecutableInADriveRootGivesAnEmptyRoot) {
#if defined(_WIN32)
    EXPECT_EQ(CutAtLastSeparator(CutAtLastSeparator("C:\\Host.exe")), "");
    EXPECT_EQ(CutAtLastSeparator(CutAtLastSeparator("C:\\App\\Bin\\Host.exe")), "C:\\App");
#else
    EXPECT_EQ(CutAtLastSeparator(CutAtLastSeparator("/host")), "");
    EXPECT_EQ(CutAtLastSeparator(CutAtLastSeparator("/app/bin/host")), "/app");
#endif
}

}  // namespace
