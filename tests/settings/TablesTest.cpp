// The colour and line-type tables: names to entries, host numbers and swatch colours.
#include <gtest/gtest.h>

#include "settings/Tables.h"

namespace {

TEST(Tables, LookupsByName) {
    // Both tables are built here by the test itself, so no other test can have altered the entries
    // it looks up.
    const ColorTable colors = BuildColorTable();
    const LineTypeTable lineTypes = BuildLineTypeTable();
    // A failed lookup gives entry 0: MAINCOLOR01's number 0 and a white swatch, LINETYPE01's number 0.
    struct Case {
        bool colour;
        const char* name;
        // The index in the table, which differs from the host number: LINETYPE07 is entry 7 with
        // number 3.
        int32_t entry;
        int32_t number;
        // Red is the low byte, so 0x0000ff is pure red, and 0xffc000 is red 0, green 192, blue
        // 255.
        uint32_t swatch;  // red + 256 green + 65536 blue; colours only
    } cases[] = {
        {true, "MAINCOLOR06", 6, 5, 0x0000ff},
        {true, "maincolor06", 6, 5, 0x0000ff},
        {true, "MAINCOLOR01", 1, 0, 0xffffff},
        {true, "MAINCOLOR02", 2, 1, 0xffc000},
        {true, "MAINCOLOR16", 16, 15, 0x008080},
        {true, "", 0, 0, 0xffffff},
        {true, "MAINCOLOR17", 0, 0, 0xffffff},
        {true, "MAINCOLOR6", 0, 0, 0xffffff},
        {true, "MAINCOLOR06 ", 0, 0, 0xffffff},
        {true, " MAINCOLOR06", 0, 0, 0xffffff},
        {true, "LINETYPE01", 0, 0, 0xffffff},
        {false, "LINETYPE07", 7, 3, 0},
        {false, "LINETYPE05", 5, 1, 0},
        {false, "linetype02", 2, 4, 0},
        {false, "LINETYPE10", 10, 9, 0},
        {false, "LINETYPE07 ", 0, 0, 0},
        {false, "", 0, 0, 0},
        {false, "MAINCOLOR01", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The quotes make a leading or trailing blank visible in a failure message.
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        if (c.colour) {
            int32_t entry = FindColor(colors, c.name);
            // Only the index tells a failed lookup from a found MAINCOLOR01: entries 0 and 1 share
            // number 0 and the white swatch.
            EXPECT_EQ(entry, c.entry);
            // The index needs no check before use, because a failed lookup gives 0, which is
            // itself a filled entry.
            EXPECT_EQ(colors.entries[entry].number, c.number);
            EXPECT_EQ(PackedColor(colors.entries[entry]), c.swatch);
        } else {
            int32_t entry = FindLineType(lineTypes, c.name);
            EXPECT_EQ(entry, c.entry);
            EXPECT_EQ(lineTypes.entries[entry].number, c.number);
        }
    }
}

TEST(Tables, SlotsPastTheCountHoldTheFallback) {
    const ColorTable colors = BuildColorTable();
    const LineTypeTable lineTypes = BuildLineTypeTable();
    EXPECT_EQ(colors.count, 16);
    EXPECT_EQ(lineTypes.count, 10);
    // Named colours occupy entries 1 to 16, so 0 lies before them and 17 is the first slot after
    // them.
    for (int i : {0, 17, 39}) {
        EXPECT_STREQ(colors.entries[i].name, "MAINCOLOR01");
        EXPECT_EQ(colors.entries[i].number, 0);
        EXPECT_EQ(PackedColor(colors.entries[i]), 0xffffffu);
    }
    // With ten line types, 11 is the first slot past the named ones.
    for (int i : {0, 11, 19}) {
        EXPECT_STREQ(lineTypes.entries[i].name, "LINETYPE01");
        EXPECT_EQ(lineTypes.entries[i].number, 0);
    }
}

}  // namespace
