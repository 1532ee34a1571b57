// Finding segments and elements: the id table against a plain map, and lookups that stay right through
// every kind of change to the chains (the positions and the segment found last are only remembered).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "veklib/Build.h"
#include "veklib/Store.h"

namespace {

TEST(ElementIndexTest, AgreesWithAPlainMapThroughInsertsAndErases) {
    vek::ElementIndex index;
    std::unordered_map<int32_t, int32_t> plain;
    std::mt19937 rng(17);
    int32_t next = 1;
    for (int step = 0; step < 200000; ++step) {
        int op = static_cast<int>(rng() % 10);
        if (op < 4) {
            // New ids, mostly in runs as the drawing hands them out.
            int32_t id = next++;
            int32_t seg = static_cast<int32_t>(rng() % 1000);
            index.Insert(id).segment = seg;
            plain[id] = seg;
        } else if (op < 7 && next > 1) {
            // Erase recent and old ids alike, present or not.
            int32_t id = static_cast<int32_t>(rng() % 4 == 0 ? 1 + rng() % next : next - 1 - rng() % 64);
            index.Erase(id);
            plain.erase(id);
        } else if (op < 8 && next > 1) {
            // Move an element to another segment.
            int32_t id = static_cast<int32_t>(1 + rng() % next);
            if (plain.count(id)) {
                index.Insert(id).segment = -7;
                plain[id] = -7;
            }
        } else {
            int32_t id = static_cast<int32_t>(rng() % (next + 10)) - 5;  // some ids never handed out
            vek::ElementPlace* p = index.Find(id);
            auto it = plain.find(id);
            ASSERT_EQ(p != nullptr, it != plain.end()) << "id " << id << " at step " << step;
            if (p) {
                ASSERT_EQ(p->segment, it->second) << "id " << id;
            }
        }
        ASSERT_EQ(index.Size(), plain.size());
    }
    for (const auto& [id, seg] : plain) {
        vek::ElementPlace* p = index.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->segment, seg);
    }
}

// Every element of every segment answers its own segment, position and neighbours, checked against
// the host's outline listing (read from the chain itself, without any remembered position).
void ExpectLookupsRight(const std::string& after) {
    SCOPED_TRACE("after " + after);
    for (int32_t seg : vekbuild::AllSegments()) {
        int32_t n = VekSgmGetElementCount(seg);
        ASSERT_GE(n, 0);
        std::vector<ElementRecord> recs(static_cast<size_t>(n) + 1);
        std::vector<int32_t> ids(static_cast<size_t>(n) + 1, -1);
        ASSERT_EQ(VekHstGetOutline(seg, recs.data(), ids.data(), n + 1), n);  // lines and arcs only here
        for (int32_t i = 0; i < n; ++i) {
            int32_t e = ids[static_cast<size_t>(i)];
            EXPECT_EQ(VekElmGetSegment(e), seg) << "element " << e;
            EXPECT_EQ(VekElmGetElementOrder(e), i + 1) << "element " << e;
            EXPECT_EQ(VekElmGetPrevElementId(e), i > 0 ? ids[static_cast<size_t>(i) - 1] : -1);
            EXPECT_EQ(VekElmGetNextElementId(e), i + 1 < n ? ids[static_cast<size_t>(i) + 1] : -1);
        }
        if (n > 0) {
            EXPECT_EQ(VekSgmGetHeadElementId(seg), ids[0]);
            EXPECT_EQ(VekSgmGetTailElementId(seg), ids[static_cast<size_t>(n) - 1]);
        }
    }
}

// Walks every chain once, so that positions are remembered before the next change.
void WalkAll() {
    for (int32_t seg : vekbuild::AllSegments())
        for (int32_t e = VekSgmGetHeadElementId(seg); e != -1; e = VekElmGetNextElementId(e)) VekElmGetElementOrder(e);
}

TEST(LookupTest, PositionsAndSegmentsStayRightThroughEveryChange) {
    VekHstReset();
    int32_t a = vekbuild::Polygon(1, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    int32_t b = vekbuild::Slot(1, {20, 0}, {40, 0}, 5);
    WalkAll();
    ExpectLookupsRight("building");

    // An element inserted at the head shifts every position.
    ElementRecord spur = MakeLineRecord({-1, 0}, {0, 0});
    ASSERT_NE(VekFigInsertFigure(VekSgmGetHeadElementId(a), &spur), -1);
    ExpectLookupsRight("an insert at the head");
    WalkAll();
    ASSERT_EQ(VekElmDeleteElement(VekSgmGetHeadElementId(a)), 0);
    ExpectLookupsRight("deleting the head");
    WalkAll();
    ASSERT_NE(VekFigReverse(b), -1);
    ExpectLookupsRight("a reversal");
    WalkAll();

    // A closed chain cut at an inner point is rotated and gains an element.
    FigureRef ra{0, a};
    Point2 onTop{4, 10};
    int32_t halves[2];
    ASSERT_EQ(VekFigDivide(&ra, &onTop, halves), 0);
    ExpectLookupsRight("opening a closed chain");
    WalkAll();
    // An open chain cut at an inner point moves its tail to a new segment.
    Point2 onRight{10, 5};
    ASSERT_EQ(VekFigDivide(&ra, &onRight, halves), 0);
    ASSERT_NE(halves[1], a);
    ExpectLookupsRight("splitting an open chain");
    WalkAll();
    // Joined again: both old segments go, the elements move to the new one.
    int32_t joined = VekFigConcat(halves[0], halves[1]);
    ASSERT_NE(joined, -1);
    EXPECT_EQ(VekSgmGetElementCount(halves[1]), -1);
    ExpectLookupsRight("a join");
    WalkAll();

    // A copy, then the segment looked at last deleted: it must not be found again.
    vekbuild::ElementIds(b);
    Point2 o{0, 0};
    int32_t copy = VekSgmEditSegment(b, &o, &o, 0, 1, 0);
    ASSERT_NE(copy, -1);
    std::vector<int32_t> gone = vekbuild::ElementIds(b);
    EXPECT_EQ(VekSgmGetElementCount(b), 4);
    ASSERT_EQ(VekSgmDeleteSegment(b), 0);
    EXPECT_EQ(VekSgmGetElementCount(b), -1);
    EXPECT_EQ(VekSgmGetHeadElementId(b), -1);
    for (int32_t e : gone) EXPECT_EQ(VekElmGetSegment(e), -1);
    ExpectLookupsRight("a copy and a deletion");
    // The next segment made takes the deleted one's entry in the store: it starts empty, open, on
    // layer 0, and its elements are its own.
    ASSERT_EQ(VekSgmGetLayer(copy), 1);
    ASSERT_EQ(VekSgmDeleteSegment(copy), 0);
    int32_t fresh = VekSgmCreateSegment(0, 0);
    ASSERT_NE(fresh, -1);
    EXPECT_EQ(VekSgmGetElementCount(fresh), 0);
    EXPECT_EQ(VekSgmGetHeadElementId(fresh), -1);
    EXPECT_EQ(VekFigIsClosed(fresh), 0);
    EXPECT_EQ(VekSgmGetLayer(fresh), 0);
    ElementRecord first = MakeLineRecord({0, 0}, {5, 0});
    int32_t element = VekFigCreateFigure(fresh, &first);
    ASSERT_NE(element, -1);
    EXPECT_EQ(VekSgmGetElementCount(fresh), 1);
    EXPECT_EQ(VekElmGetSegment(element), fresh);
    ExpectLookupsRight("a segment made after deletions");

    // A reset forgets everything, the segment looked at last included.
    int32_t last = vekbuild::AllSegments().back();
    EXPECT_GE(VekSgmGetElementCount(last), 0);
    VekHstReset();
    EXPECT_EQ(VekSgmGetElementCount(last), -1);
    EXPECT_EQ(VekSgmGetElementCount(joined), -1);
}

}  // namespace
