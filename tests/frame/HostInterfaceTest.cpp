// The plug-in's declarations of the host functions agree with the stand-in's definitions.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

// Both declaration headers in one translation unit: a function declared with another signature on the
// two sides is a compile error here (two C-linkage declarations of one name must agree).
#include "hostapi/VekLib.h"
#include "veklib/VekApi.h"

namespace {

// Takes the first capture group of each matching line, so a declaration has to have its name and
// opening bracket on one line to be found. An unreadable file fails the test and yields an empty
// set.
std::set<std::string> Names(const std::string& path, const std::regex& pattern) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) names.insert(m[1]);
    }
    return names;
}

TEST(HostInterface, DefFileListsExactlyTheDeclaredFunctions) {
    std::string src = TRELMOR_SOURCE_DIR;
    // The pattern wants text from the first column on, so indented lines are passed over; the .def
    // pattern is the reverse and wants an indented name alone on its line.
    std::set<std::string> declared = Names(src + "/hostapi/VekLib.h", std::regex(R"(^\S.*\b(Vek[A-Z][A-Za-z0-9]+)\()"));
    std::set<std::string> listed = Names(src + "/hostapi/VekLib.def", std::regex(R"(^\s+(Vek[A-Za-z0-9]+)\s*$)"));
    std::set<std::string> exported = Names(src + "/veklib/VekApi.h", std::regex(R"(^VEKAPI .*\b(Vek[A-Z][A-Za-z0-9]+)\()"));
    // Three empty sets would be equal, so this floor catches a pattern that has stopped matching.
    EXPECT_GT(declared.size(), 70u);
    EXPECT_EQ(declared, listed);
    EXPECT_EQ(declared, exported);
}

// The id fills the upper 32 bits and the tag the lower 32. With both at -1 every bit is set, and
// reading the word back must restore the sign.
TEST(HostInterface, FigureRefWordForm) {
    FigureRef ref{5, 1234};
    EXPECT_EQ(FigureRefToWord(ref), 1234ull * (1ull << 32) + 5);
    FigureRef back = FigureRefFromWord(FigureRefToWord(ref));
    EXPECT_EQ(back.tag, 5);
    EXPECT_EQ(back.id, 1234);
    FigureRef element = RefWithId(ref, 77);
    EXPECT_EQ(element.tag, 5);
    EXPECT_EQ(element.id, 77);
    FigureRef negative{-1, -1};
    EXPECT_EQ(FigureRefToWord(negative), ~0ull);
    EXPECT_EQ(FigureRefFromWord(~0ull).id, -1);
}

// Reads the raw bytes, because the layout itself is under test and not the accessors. The values 1
// to 7 all differ, so two swapped fields would show.
TEST(HostInterface, RecordFieldsSitAtTheirOffsets) {
    ElementRecord arc = MakeArcRecord({1, 2}, {3, 4}, {5, 6}, 7, kArcClockwise);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&arc);
    auto at = [&](size_t offset) {
        double v;
        std::memcpy(&v, bytes + offset, 8);
        return v;
    };
    int32_t kind, direction;
    std::memcpy(&kind, bytes, 4);
    std::memcpy(&direction, bytes + 64, 4);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(at(8), 1);
    EXPECT_EQ(at(16), 2);
    EXPECT_EQ(at(24), 3);
    EXPECT_EQ(at(32), 4);
    EXPECT_EQ(at(40), 5);
    EXPECT_EQ(at(48), 6);
    EXPECT_EQ(at(56), 7);
    EXPECT_EQ(direction, 1);
    ElementRecord circle = MakeCircleRecord({1, 2}, 3);
    const unsigned char* cb = reinterpret_cast<const unsigned char*>(&circle);
    // Starts at -1 so that the 0 found afterwards must have come from the record.
    int32_t zero = -1;
    std::memcpy(&zero, cb + 36, 4);
    EXPECT_EQ(cb[32], 0);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(RecordDouble(circle, 40), 0.0);
    EXPECT_EQ(RecordDouble(circle, 24), 3.0);
}

}  // namespace
