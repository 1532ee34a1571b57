// The summary of a run: new figures given to the rows by layer, and by colour and line type where rows
// share a layer; what each row should have made, and what it did not.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/support/TempFolder.h"
#include "vekhost/Report.h"
#include "veklib/Build.h"

namespace {

int32_t Made(int32_t layer, int32_t colour, int32_t lineType) {
    int32_t seg = vekbuild::Circle(layer, Point2{0, 0}, 1);
    LineAttr a{colour, lineType, 0};
    VekFigSetLineType(VekSgmGetHeadElementId(seg), &a);
    return seg;
}

TEST(Report, NewFiguresGoToTheirRows) {
    VekHstReset();
    // Rows 1 and 2 share layer 100 and differ in colour; row 11 is merged; row 3 is off.
    std::map<std::string, std::string> stored = {
        {"mIsCheck1", "1"},        {"mLayer1", "100"},      {"mColor1", "MAINCOLOR02"}, {"mLType1", "LINETYPE07"},
        {"mIsCheck2", "1"},        {"mLayer2", "100"},      {"mColor2", "MAINCOLOR05"}, {"mLType2", "LINETYPE07"},
        {"mIsCheck3", "0"},        {"mLayer3", "5"},        {"mColor3", "MAINCOLOR01"}, {"mLType3", "LINETYPE01"},
        {"mIsCheck11", "1"},       {"mIsCheckJoin11", "1"}, {"mLayer11", "201"},        {"mColor11", "MAINCOLOR06"},
        {"mLType11", "LINETYPE01"}};
    vekhost::SettingReader read = [&](const std::string& name, std::string* text) {
        auto it = stored.find(name);
        if (it == stored.end()) return false;
        *text = it->second;
        return true;
    };
    // MAINCOLOR02 is host colour 1, MAINCOLOR05 colour 4, MAINCOLOR06 colour 5; LINETYPE07 is 3.
    std::vector<int32_t> made;
    for (int i = 0; i < 3; ++i) made.push_back(Made(100, 1, 3));
    for (int i = 0; i < 2; ++i) made.push_back(Made(100, 4, 3));
    made.push_back(Made(201, 5, 0));
    made.push_back(Made(55, 2, 0));
    vekhost::RunSummary s = vekhost::SummariseRun(read, 3, made);
    ASSERT_EQ(s.rows.size(), 12u);
    const vekhost::RowSummary &r1 = s.rows[0], &r2 = s.rows[1], &r3 = s.rows[2], &r11 = s.rows[5];
    EXPECT_TRUE(r1.known && r1.enabled && !r1.merged);
    EXPECT_EQ(r1.expected, 3u);
    EXPECT_EQ(r1.made, 3u);
    EXPECT_EQ(r2.expected, 3u);
    EXPECT_EQ(r2.made, 2u);
    EXPECT_TRUE(r3.known && !r3.enabled);
    EXPECT_EQ(r3.expected, 0u);
    EXPECT_TRUE(r11.merged);
    EXPECT_EQ(r11.expected, 1u);
    EXPECT_EQ(r11.made, 1u);
    EXPECT_FALSE(s.rows[3].known);  // nothing stored for row 4
    ASSERT_EQ(s.otherLayers.size(), 1u);
    EXPECT_EQ(s.otherLayers[0], (std::pair<int32_t, size_t>{55, 1}));
    nlohmann::json j = vekhost::RunSummaryJson(s);
    EXPECT_EQ(j["rows"][1]["failed"], 1);
    EXPECT_EQ(j["rows"][0]["failed"], 0);
}

// A row the plug-in will not make because of one of its texts expects nothing and says which text; a
// check box that is neither 0 nor 1 is named too, not taken as off.
TEST(Report, RowsWithUnusableTextsAreNamed) {
    VekHstReset();
    std::map<std::string, std::string> stored = {
        {"mIsCheck1", "yes"},     {"mLayer1", "100"},      {"mColor1", "MAINCOLOR02"}, {"mLType1", "LINETYPE07"},
        {"mIsCheck11", "1"},      {"mIsCheckJoin11", "0"}, {"mLayer11", "201"},        {"mOffset11", "nan"},
        {"mColor11", "MAINCOLOR06"}, {"mLType11", "LINETYPE01"}};
    vekhost::SettingReader read = [&](const std::string& name, std::string* text) {
        auto it = stored.find(name);
        if (it == stored.end()) return false;
        *text = it->second;
        return true;
    };
    vekhost::RunSummary s = vekhost::SummariseRun(read, 3, {});
    EXPECT_EQ(s.rows[0].problem, "mIsCheck1 'yes' is neither 0 nor 1");
    EXPECT_EQ(s.rows[5].problem, "mOffset11 'nan' is not a decimal number");
    EXPECT_EQ(s.rows[5].expected, 0u);
    EXPECT_EQ(vekhost::RunSummaryJson(s)["rows"][5]["unusable"], "mOffset11 'nan' is not a decimal number");
}

// What a merged row's layer holds after the run: its one outline, the per-figure contours a failed merge
// left there, or nothing (no contour could be made).
TEST(Report, AMergedRowIsMadeOnlyAsOneFigure) {
    std::map<std::string, std::string> stored = {{"mIsCheck11", "1"},
                                                 {"mIsCheckJoin11", "1"},
                                                 {"mLayer11", "201"},
                                                 {"mColor11", "MAINCOLOR06"},
                                                 {"mLType11", "LINETYPE01"}};
    vekhost::SettingReader read = [&](const std::string& name, std::string* text) {
        auto it = stored.find(name);
        if (it == stored.end()) return false;
        *text = it->second;
        return true;
    };
    struct Row {
        size_t onLayer;
        size_t made, left, failed;
        const char* line;
    };
    const Row rows[] = {
        {1, 1, 0, 0, "row 11 (merged) on layer 201: made 1 of 1\n"},
        {3, 0, 3, 1, "row 11 (merged) on layer 201: failed, 3 per-figure figures left\n"},
        {0, 0, 0, 1, "row 11 (merged) on layer 201: made 0 of 1, 1 failed\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.onLayer);
        VekHstReset();
        std::vector<int32_t> made;
        for (size_t i = 0; i < row.onLayer; ++i) made.push_back(Made(201, 5, 0));
        vekhost::RunSummary s = vekhost::SummariseRun(read, 3, made);
        const vekhost::RowSummary& r11 = s.rows[5];
        ASSERT_EQ(r11.row, 11);
        EXPECT_EQ(r11.made, row.made);
        EXPECT_EQ(r11.left, row.left);
        EXPECT_EQ(r11.failed, row.failed);
        EXPECT_EQ(vekhost::AnyRowFailed(s), row.failed > 0);
        nlohmann::json j = vekhost::RunSummaryJson(s)["rows"][5];
        EXPECT_EQ(j["made"], row.made);
        EXPECT_EQ(j["left"], row.left);
        EXPECT_EQ(j["failed"], row.failed);
        std::string path = testsupport::FreshFolder("ReportMerged") + testsupport::kSeparator + "summary.txt";
        std::FILE* out = std::fopen(path.c_str(), "w+");
        ASSERT_NE(out, nullptr);
        vekhost::PrintRunSummary(s, out);
        std::rewind(out);
        std::string text;
        for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
        std::fclose(out);
        EXPECT_NE(text.find(row.line), std::string::npos) << text;
    }
}

}  // namespace
