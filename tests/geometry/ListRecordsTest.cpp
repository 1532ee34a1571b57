// List records taken from a list read once agree with those read afresh per element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/Primitives.h"
#include "tests/geometry/Support.h"

namespace {

using geomtest::DrawingTest;
using geomtest::Ref;

bool SameBytes(const ElementRecord& a, const ElementRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// For every element: the records from the list read once equal GetPrevRecord, GetOwnRecord and
// GetNextRecord, and both fail together.
void ExpectSameRecords(int32_t seg) {
    FigureListBuffer list;
    ASSERT_TRUE(ReadFigureList(Ref(seg), kFigureListCapacity, &list));
    int checked = 0;
    for (int32_t e : vekbuild::ElementIds(seg)) {
        ElementRecord prev{}, own{}, next{}, p{}, o{}, n{};
        bool once = GetListRecords(list, Ref(e), &prev, &own, &next);
        bool each = GetPrevRecord(Ref(e), &p) && GetOwnRecord(Ref(e), &o) && GetNextRecord(Ref(e), &n);
        ASSERT_EQ(once, each) << "element " << e;
        if (!once) continue;
        EXPECT_TRUE(SameBytes(prev, p) && SameBytes(own, o) && SameBytes(next, n)) << "element " << e;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DrawingTest, ListRecordsReadOnceAgreeByOrder) {
    // One record per element: mapped by order, the head's previous being the tail's record.
    int32_t seg = vekbuild::Slot(1, {0, 0}, {20, 0}, 5);
    ExpectSameRecords(seg);
}

TEST_F(DrawingTest, ListRecordsReadOnceAgreeByGeometry) {
    // A figure of more elements than a list holds: the list is read in part, elements are mapped by
    // geometry, and those beyond the list have no record either way.
    std::vector<Point2> pts;
    const int n = kFigureListCapacity + 5;
    for (int i = 0; i < n; ++i) {
        double a = -2.0 * geomtest::kTestPi * i / n;
        pts.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    ExpectSameRecords(vekbuild::Polygon(1, pts));
}

}  // namespace
