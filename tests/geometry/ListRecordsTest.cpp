// Figure lists read whole at any length, and list records taken from a list read once agree with those read afresh per element.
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

// A closed polygon of n lines on a circle of radius 100, clockwise.
int32_t RoundPolygon(int n) {
    std::vector<Point2> pts;
    for (int i = 0; i < n; ++i) {
        double a = -2.0 * geomtest::kTestPi * i / n;
        pts.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    return vekbuild::Polygon(1, pts);
}

TEST_F(DrawingTest, ListRecordsPastTheFirstThousandAreEachElementsOwn) {
    // Every element maps to its own record, the tail's next being the head's: none lies beyond the list.
    const int n = kFigureListCapacity + 5;
    int32_t seg = RoundPolygon(n);
    ExpectSameRecords(seg);
    std::vector<int32_t> ids = vekbuild::ElementIds(seg);
    ElementRecord own{}, next{}, stored{}, head{};
    ASSERT_TRUE(GetOwnRecord(Ref(ids.back()), &own) && GetNextRecord(Ref(ids.back()), &next));
    FigureRef tail = Ref(ids.back()), first = Ref(ids.front());
    ASSERT_EQ(VekFigGetFigure(&tail, &stored), 0);
    ASSERT_EQ(VekFigGetFigure(&first, &head), 0);
    EXPECT_TRUE(SameBytes(own, stored));
    EXPECT_TRUE(SameBytes(next, head));
}

// The list holds every record whatever the figure's length, also where the host will not say how many
// elements the figure has and the room must grow from the first 1000 until the host leaves some free.
TEST_F(DrawingTest, ReadFigureListHoldsTheWholeFigure) {
    for (int n : {3, 999, 1000, 1001, 2500, 5000}) {
        for (bool countKnown : {true, false}) {
            SCOPED_TRACE(::testing::Message() << n << " elements, count " << (countKnown ? "known" : "refused"));
            VekHstReset();
            int32_t seg = RoundPolygon(n);
            if (!countKnown) VekHstFailCalls("VekSgmGetElementCount", 0, 1000);
            FigureListBuffer list;
            ASSERT_TRUE(ReadFigureList(Ref(seg), kFigureListCapacity, &list));
            VekHstClearFaults();
            ASSERT_EQ(list.count, n);
            std::vector<int32_t> ids = vekbuild::ElementIds(seg);
            for (int i : {0, n / 2, n - 1}) {
                ElementRecord stored{};
                FigureRef e = Ref(ids[static_cast<size_t>(i)]);
                ASSERT_EQ(VekFigGetFigure(&e, &stored), 0);
                EXPECT_TRUE(SameBytes(list.records()[i], stored)) << "record " << i;
            }
        }
    }
    FigureListBuffer unknown;
    EXPECT_FALSE(ReadFigureList(Ref(999999), kFigureListCapacity, &unknown));
    EXPECT_EQ(unknown.count, -1);
}

}  // namespace
