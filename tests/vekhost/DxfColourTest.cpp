// The colour table joining the drawing files' colour indexes and the host's colours, walked both ways.
#include <gtest/gtest.h>

#include "settings/Tables.h"
#include "vekhost/HostStyles.h"

namespace {

// Each host colour written as a colour index reads back as itself.
TEST(DxfColours, EveryHostColourComesBackThroughItsColourIndex) {
    const ColorTable& table = SharedColorTable();
    for (int32_t i = 1; i <= table.count; ++i) {
        int32_t colour = table.entries[i].number;
        int aci = vekhost::AciOf(colour);
        EXPECT_GE(aci, 1);
        EXPECT_LE(aci, 255);
        EXPECT_EQ(vekhost::HostColourOf(aci, -1), colour) << table.entries[i].name;
    }
}

// The colour indexes with names are the host's colours of those names, both ways; a true colour goes to
// the nearest swatch; a host colour the table does not hold is written white.
TEST(DxfColours, NamedColoursStayThemselves) {
    struct Case {
        int aci;
        int32_t host;  // red, yellow, green, cyan, blue, white, grey
    } cases[] = {{1, 5}, {2, 8}, {3, 2}, {4, 10}, {5, 11}, {7, 0}, {8, 9}};
    for (const Case& c : cases) EXPECT_EQ(vekhost::HostColourOf(c.aci, -1), c.host) << c.aci;
    for (const Case& c : cases) {
        if (c.aci == 3) continue;  // the host's green is not pure green
        EXPECT_EQ(vekhost::AciOf(c.host), c.aci) << c.host;
    }
    EXPECT_EQ(vekhost::HostColourOf(3, 0xFE0202), 5);
    EXPECT_EQ(vekhost::HostColourOf(1, 0x3CFF50), 2);
    EXPECT_EQ(vekhost::AciOf(99), 7);
}

}  // namespace
