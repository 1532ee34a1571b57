// The hole-diameter master files: the default files written at start, and reading a file into the list.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/operations/HoleFixture.h"

namespace {

using holetest::ReadBytes;
using holetest::WriteBytes;

// What a text-mode write makes of a line end here.
#if defined(_WIN32)
const std::string kLineEnd = "\r\n";
#else
// The files are read back in binary, so the line end is compared byte for byte as it lies on disk.
const std::string kLineEnd = "\n";
#endif

// The default list's lines: 37 sizes up to 49.5, then every whole number from 50 to 90.
std::vector<std::string> DefaultLines() {
    // Kept as text because the files are compared as bytes: "44" must not come out as "44.0".
    std::vector<std::string> lines = {"2",    "2.5",  "3.3",  "4.2",  "5",    "6.8",  "8.5",  "10.5", "12.5", "14.5",
                                      "16.5", "18.5", "20.5", "22.5", "23.5", "24.5", "25.5", "26.5", "28.5", "31.5",
                                      "34.5", "36.5", "38.5", "41.5", "43.5", "44",   "44.5", "45",   "45.5", "46",
                                      "46.5", "47",   "47.5", "48",   "48.5", "49",   "49.5"};
    for (int v = 50; v <= 90; ++v) lines.push_back(std::to_string(v));
    return lines;
}

// The list counts from 1, so the copy skips slot 0 and ends after slot `count`; a count of 0 gives
// an empty vector.
std::vector<double> ListEntries() {
    return std::vector<double>(gHoleMaster.diameters + 1, gHoleMaster.diameters + 1 + gHoleMaster.count);
}

using HoleMasterTest = holetest::HoleFolderTest;

TEST_F(HoleMasterTest, MissingFilesGetTheDefaultListInTextMode) {
    EXPECT_EQ(HoleMasterPath(1), MasterFile(1));
    EXPECT_TRUE(EnsureHoleMasterFiles());
    std::vector<std::string> lines = DefaultLines();
    ASSERT_EQ(lines.size(), 78u);
    EXPECT_EQ(lines.front(), "2");
    EXPECT_EQ(lines.back(), "90");
    std::string expected;
    // The last line gets a line end too, so a file that stops right after "90" fails.
    for (const std::string& line : lines) expected += line + kLineEnd;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ReadBytes(MasterFile(n)), expected);
        // Read back, the file gives the list's values in order.
        ASSERT_TRUE(ReadHoleMaster(MasterFile(n)));
        ASSERT_EQ(gHoleMaster.count, 78);
        // Exact equality is meant: the reader must give the same double as atof, even for 3.3,
        // which has no exact binary form.
        for (int i = 0; i < 78; ++i) EXPECT_EQ(gHoleMaster.diameters[i + 1], std::atof(lines[i].c_str())) << i;
    }
}

// Three kinds of occupant are tried: an empty file, a file without a final line end and a folder.
// None is overwritten, and the call still returns true.
TEST_F(HoleMasterTest, WhateverExistsAtAPathIsLeftAlone) {
    WriteBytes(MasterFile(1), "");
    WriteBytes(MasterFile(2), "7\tmine\n8");
    std::filesystem::create_directory(MasterFile(3));
    EXPECT_TRUE(EnsureHoleMasterFiles());
    EXPECT_EQ(ReadBytes(MasterFile(1)), "");
    EXPECT_EQ(ReadBytes(MasterFile(2)), "7\tmine\n8");
    EXPECT_TRUE(std::filesystem::is_directory(MasterFile(3)));
    EXPECT_TRUE(std::filesystem::is_empty(MasterFile(3)));
}

TEST_F(HoleMasterTest, TheDataFolderIsNeverCreated) {
    // The fixture has just made this folder and it is empty, so a plain remove is enough.
    std::filesystem::remove(DataFolder());
    EXPECT_TRUE(EnsureHoleMasterFiles());
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(root_));
}

// The list is not reset between cases, so each read must replace the one before. The empty file
// comes last, after three entries, and must bring the count back to 0.
TEST_F(HoleMasterTest, EachLineGivesTheNumberBeforeItsFirstTab) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<double> entries;
    };
    // "3" and 126 x's use up the first read, so the "45" behind them arrives as a piece of its own
    // and becomes a separate entry: 3, 45, 6.
    const std::string longPiece = "3" + std::string(126, 'x');  // fills one 127-character read
    // The NUL case passes its length of 7 because a plain C string would end at the NUL; the 9
    // behind it is lost and the line gives 0.
    const Case cases[] = {
        {"last line without a line end", "10\n20\n100", {10, 20, 100}},
        {"remark after a tab", "12.5\tremark\t9\n", {12.5}},
        {"letters", "abc\n4x\n", {0, 4}},
        {"empty line takes a slot", "5\n\n7\n", {5, 0, 7}},
        {"comma decimal", "12,5\n", {12}},
        {"leading blanks and a sign", "  7.5\n-3\n", {7.5, -3}},
        {"tab first", "\t8\n", {0}},
        {"carriage returns", "2\r\n2.5\r\n\r\n3\r\n", {2, 2.5, 0, 3}},
        {"line starting with a NUL byte reads as empty", std::string("5\n\0" "9\n7\n", 7), {5, 0, 7}},
        {"long line arrives in pieces", longPiece + "45\n6\n", {3, 45, 6}},
        {"empty file", "", {}},
    };
    const std::string path = MasterFile(1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        WriteBytes(path, k.bytes);
        ASSERT_TRUE(ReadHoleMaster(path));
        EXPECT_EQ(ListEntries(), k.entries);
    }
}

TEST_F(HoleMasterTest, AtMostAHundredEntriesAreRead) {
    std::string bytes;
    for (int i = 1; i <= 120; ++i) bytes += std::to_string(i) + "\n";
    WriteBytes(MasterFile(1), bytes);
    ASSERT_TRUE(ReadHoleMaster(MasterFile(1)));
    ASSERT_EQ(gHoleMaster.count, 100);
    EXPECT_EQ(gHoleMaster.diameters[1], 1);
    EXPECT_EQ(gHoleMaster.diameters[100], 100);
    EXPECT_EQ(gHoleMaster.diameters[0], 0);  // slot 0 stays empty
}

// Deleted after it was read, or a folder in its place: the file cannot be opened, on every system.
TEST_F(HoleMasterTest, AFileThatCannotBeOpenedLeavesTheListAsItWas) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "deleted");
        WriteBytes(MasterFile(2), "4\n5\n6\n");
        // Fills the list first, so that a failed read which cleared or changed it would show.
        ASSERT_TRUE(ReadHoleMaster(MasterFile(2)));
        ASSERT_TRUE(std::filesystem::remove(MasterFile(2)));
        if (folder) {
            ASSERT_TRUE(std::filesystem::create_directory(MasterFile(2)));
        }
        EXPECT_FALSE(ReadHoleMaster(MasterFile(2)));
        EXPECT_EQ(ListEntries(), (std::vector<double>{4, 5, 6}));
        // Takes away the folder of the second pass; after the first pass nothing is there and
        // remove just returns false.
        std::filesystem::remove(MasterFile(2));
    }
}

}  // namespace
