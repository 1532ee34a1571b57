// The stand-in's drawing store: chains, ids, layers, parts, selection, messages, holes and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "veklib/Build.h"

namespace {

using vekbuild::AddArc;
using vekbuild::AddLine;
using vekbuild::ElementIds;
using vekbuild::NewSegment;

// Fixture for tests of one store that lives for the whole process. Each test starts from an
// emptied drawing, builds what it needs through the host calls or the vekbuild helpers, and reads
// it back through other host calls. Ids keep rising across resets, so a test compares ids with
// each other and never with fixed numbers.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        // A fault armed by one test must not fail a host call in the next.
        VekHstClearFaults();
    }
};

// Reads one element's record by its id. The check is an EXPECT because gtest's ASSERT macros
// return without a value and cannot stand in a function that returns one; after a failed read the
// caller goes on with whatever the record holds, zeros unless the call wrote to it.
ElementRecord Get(int32_t element) {
    ElementRecord r{};
    FigureRef ref{0, element};
    EXPECT_EQ(VekFigGetFigure(&ref, &r), 0);
    return r;
}

// Each axis is compared on its own with an absolute tolerance, as rotated and trimmed coordinates
// carry rounding.
void ExpectPoint(Point2 p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

TEST_F(StoreTest, IdsAreNeverReusedAndDeletingTwiceIsHarmless) {
    int32_t a = NewSegment(6);
    int32_t e = AddLine(a, {0, 0}, {1, 0});
    ASSERT_GT(a, 0);
    ASSERT_GT(e, 0);
    EXPECT_EQ(VekSgmDeleteSegment(a), 0);
    EXPECT_EQ(VekSgmDeleteSegment(a), -1);  // gone already: harmless
    EXPECT_EQ(VekElmGetSegment(e), -1);     // its elements went with it
    int32_t b = NewSegment(6);
    // b is a segment and e an element, so a new segment id must also lie above the element ids
    // handed out before it.
    EXPECT_GT(b, e);
    VekHstReset();
    EXPECT_GT(NewSegment(6), b);  // not even a reset hands an id out again
}

// The chain is built back to front: c is appended, b is inserted before c, then a before b. An
// insert names only the element it goes in front of and returns the new element's id, so that id
// can be the target of the next insert.
TEST_F(StoreTest, ChainOrderHeadTailNextPrevAndInsertBefore) {
    int32_t seg = NewSegment(1);
    // A null record is refused and must leave no element behind; the count of 3 at the end would
    // show a stray one.
    int32_t last = VekFigCreateFigure(seg, nullptr);
    EXPECT_EQ(last, -1);
    ElementRecord c = MakeLineRecord({2, 0}, {0, 0});
    last = VekFigCreateFigure(seg, &c);
    ElementRecord b = MakeLineRecord({1, 1}, {2, 0});
    int32_t mid = VekFigInsertFigure(last, &b);
    ElementRecord a = MakeLineRecord({0, 0}, {1, 1});
    int32_t first = VekFigInsertFigure(mid, &a);
    EXPECT_EQ(ElementIds(seg), (std::vector<int32_t>{first, mid, last}));
    EXPECT_EQ(VekSgmGetHeadElementId(seg), first);
    EXPECT_EQ(VekSgmGetTailElementId(seg), last);
    EXPECT_EQ(VekElmGetNextElementId(last), -1);  // the chain does not wrap
    EXPECT_EQ(VekElmGetPrevElementId(first), -1);
    EXPECT_EQ(VekElmGetPrevElementId(last), mid);
    // The order counts from 1, so the middle one of three elements is 2.
    EXPECT_EQ(VekElmGetElementOrder(mid), 2);
    EXPECT_EQ(VekElmGetSegment(mid), seg);
    EXPECT_EQ(VekSgmGetElementCount(seg), 3);
    // Built last element first, the insert that made the ends meet closed the chain.
    EXPECT_TRUE(VekFigIsClosed(seg));
}

// Creating and deleting elements both update the flag from whether the chain's last end meets its
// first start. The sides form a triangle: after two of them the chain runs from (0,0) to (4,3) and
// is open, and the third brings it back to (0,0).
TEST_F(StoreTest, ClosedFlagFollowsCreateDeleteAndSetClosed) {
    int32_t seg = NewSegment(1);
    int32_t e1 = AddLine(seg, {0, 0}, {4, 0});
    AddLine(seg, {4, 0}, {4, 3});
    EXPECT_FALSE(VekFigIsClosed(seg));
    AddLine(seg, {4, 3}, {0, 0});
    EXPECT_TRUE(VekFigIsClosed(seg));
    // Without its first side the chain runs from (4,0) to (0,0), so the flag must drop although
    // the remaining two sides still join at (4,3).
    EXPECT_EQ(VekElmDeleteElement(e1), 0);
    EXPECT_FALSE(VekFigIsClosed(seg));  // the ends no longer meet
    EXPECT_EQ(VekFigSetClosed(seg, 1), 0);
    EXPECT_TRUE(VekFigIsClosed(seg));  // the flag is the host's to keep, as set
    // A circle has no ends to meet, yet as a single element it counts as closed.
    int32_t circle = vekbuild::Circle(2, {0, 0}, 5);
    EXPECT_TRUE(VekFigIsClosed(circle));
}

TEST_F(StoreTest, FigureListIsOneRecordPerElementWithinCapacity) {
    // One value per corner, clockwise from the top left: a positive value is a rounding radius, a
    // negative one a chamfer, and zero leaves the corner sharp. Here (0,20) is rounded by 2 and
    // (40,0) is chamfered by 1.5, which gives four sides and two corner elements, six in all.
    const double corners[4] = {2.0, 0.0, -1.5, 0.0};
    int32_t seg = vekbuild::CorneredRectangle(6, 0, 0, 40, 20, corners);
    ASSERT_EQ(VekSgmGetElementCount(seg), 6);
    ElementRecord list[10];
    // The second field holds a segment id for the list call, where Get passes an element id. The
    // first field is 7 here and 0 elsewhere, and the segment is found either way.
    FigureRef ref{7, seg};
    ASSERT_EQ(VekFigGetFigure2(&ref, list, 10), 6);
    std::vector<int32_t> kinds;
    for (int i = 0; i < 6; ++i) kinds.push_back(list[i].kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{kKindLine, kKindLine, kKindChamfer, kKindLine, kKindLine, kKindCorner}));
    // The corner's neighbours reach the sharp vertex: the top side runs from (0,20) to (40,20).
    ExpectPoint(LineStart(list[0]), 0, 20);
    ExpectPoint(LineEnd(list[4]), 0, 20);
    EXPECT_EQ(VekFigGetFigure2(&ref, list, 4), 4);  // never more than the capacity
    // No room at all is a failure, not a list of zero records.
    EXPECT_EQ(VekFigGetFigure2(&ref, list, 0), -1);
    EXPECT_TRUE(VekFigIsClosed(seg));
}

// Same rectangle as in the list test, but read as the drawn outline: corner records become real
// arcs and lines, and the sides beside them are cut back. At a right angle the cut equals the
// corner value, so radius 2 at (0,20) moves the top side's start to x = 2 and the left side's end
// to y = 18, while the chamfer of 1.5 at (40,0) gives y = 1.5 and x = 38.5.
TEST_F(StoreTest, ResolvedOutlineTrimsNeighboursToTheCorner) {
    const double corners[4] = {2.0, 0.0, -1.5, 0.0};
    int32_t seg = vekbuild::CorneredRectangle(6, 0, 0, 40, 20, corners);
    ElementRecord out[8];
    int32_t ids[8];
    ASSERT_EQ(VekHstGetOutline(seg, out, ids, 8), 6);
    ExpectPoint(LineStart(out[0]), 2, 20);     // after the corner of radius 2 at (0,20)
    EXPECT_EQ(out[5].kind, kKindArc);           // the corner, as an arc
    ExpectPoint(LineEnd(out[4]), 0, 18);        // the left side ends where the corner starts
    ExpectPoint(LineEnd(out[1]), 40, 1.5);      // the right side ends at the chamfer
    EXPECT_EQ(out[2].kind, kKindLine);          // the chamfer, as a line
    ExpectPoint(LineStart(out[3]), 38.5, 0);
    // The ids run parallel to the records, so the arc made from the corner still leads back to the
    // stored corner element, the last of the chain.
    EXPECT_EQ(ids[5], VekSgmGetTailElementId(seg));
}

TEST_F(StoreTest, PlainCopyKeepsEverythingButThePart) {
    int32_t seg = vekbuild::Slot(9, {0, 0}, {10, 0}, 2);
    // Attributes are set as a bit mask but queried by bit number: bit 5 here is attribute 5 below.
    VekHstSetSegmentAttributes(seg, 1u << 5);
    VekHstSetProjection(seg, 3);
    int32_t part = VekHstCreatePart("P1", "plate");
    VekHstSetSegmentPart(seg, part);
    LineAttr attr{5, 3, 0};
    VekFigSetLineType(VekSgmGetHeadElementId(seg), &attr);
    Point2 o{0, 0};
    // Equal points, no turn, scale 1 and flag 0 ask for an unchanged copy in a new segment,
    // leaving the source alone.
    int32_t copy = VekSgmEditSegment(seg, &o, &o, 0.0, 1.0, 0);
    ASSERT_GT(copy, seg);
    EXPECT_TRUE(VekFigIsClosed(copy));
    EXPECT_EQ(VekSgmGetLayer(copy), 9);
    EXPECT_EQ(VekSgmGetProjection(copy), 3);
    EXPECT_TRUE(VekSgmHasAttribute(copy, 5));
    EXPECT_EQ(VekSgmGetParts(copy), -1);
    EXPECT_EQ(VekSgmGetParts(seg), part);
    std::vector<int32_t> a = ElementIds(seg), b = ElementIds(copy);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ElementRecord ra = Get(a[i]), rb = Get(b[i]);
        // The records must match byte for byte, so an edit that moves nothing may not bring in
        // even the smallest rounding. Only the element ids differ.
        EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << "element " << i;
        EXPECT_NE(a[i], b[i]);
    }
    LineAttr got{};
    VekHstGetLineAttr(b[0], &got);
    EXPECT_EQ(got.colour, 5);
    EXPECT_EQ(got.lineType, 3);
}

// The edit carries `from` onto `to` and turns and scales about that point. The line's end (2,0)
// lies (1,0) from `from`; a quarter turn makes that (0,1), doubling makes it (0,2), and it lands
// on (10,12). The arc's centre (2,1) goes from (1,1) to (-1,1) to (-2,2), which gives (8,12).
TEST_F(StoreTest, EditSegmentMovesRotatesAndScales) {
    int32_t seg = NewSegment(1);
    AddLine(seg, {1, 0}, {2, 0});
    AddArc(seg, {2, 1}, {2, 0}, {3, 1}, kArcCounterClockwise);
    Point2 from{1, 0}, to{10, 10};
    // In place (flag 1): about `to`, a quarter turn and twice the size.
    ASSERT_EQ(VekSgmEditSegment(seg, &from, &to, std::atan(1.0) * 2, 2.0, 1), seg);
    std::vector<int32_t> ids = ElementIds(seg);
    ExpectPoint(LineStart(Get(ids[0])), 10, 10);
    ElementRecord line = Get(ids[0]);
    EXPECT_NEAR(LineEnd(line).x, 10, 1e-12);
    EXPECT_NEAR(LineEnd(line).y, 12, 1e-12);
    ElementRecord arc = Get(ids[1]);
    EXPECT_NEAR(ArcCentre(arc).x, 8, 1e-12);
    EXPECT_NEAR(ArcCentre(arc).y, 12, 1e-12);
    EXPECT_NEAR(ArcRadius(arc), 2, 1e-12);
    // Turning and scaling up do not mirror the arc, so its direction has to stay.
    EXPECT_EQ(ArcDirection(arc), kArcCounterClockwise);
    EXPECT_EQ(VekSgmEditSegment(seg, &from, &to, 0.0, 0.0, 0), -1);  // a scale must be positive
}

// The chain order and every element are reversed together, or the ends would no longer join. An
// arc needs its direction flipped along with its ends: swapping the ends alone would describe the
// rest of the circle instead of the same curve.
TEST_F(StoreTest, ReverseSwapsEndsAndArcDirections) {
    int32_t seg = vekbuild::Slot(1, {0, 0}, {10, 0}, 2);
    std::vector<int32_t> before = ElementIds(seg);
    ElementRecord firstLine = Get(before[0]);
    ElementRecord arc = Get(before[1]);
    ASSERT_EQ(VekFigReverse(seg), seg);
    std::vector<int32_t> after = ElementIds(seg);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after.front(), before.back());  // head and tail swap, ids stay
    // Looked up by its old id, the former first line is now at the tail with its ends exchanged.
    ElementRecord reversedLine = Get(before[0]);
    ExpectPoint(LineStart(reversedLine), LineEnd(firstLine).x, LineEnd(firstLine).y);
    ExpectPoint(LineEnd(reversedLine), LineStart(firstLine).x, LineStart(firstLine).y);
    ElementRecord reversedArc = Get(before[1]);
    EXPECT_EQ(ArcDirection(arc), kArcClockwise);
    EXPECT_EQ(ArcDirection(reversedArc), kArcCounterClockwise);
    ExpectPoint(ArcStart(reversedArc), ArcEnd(arc).x, ArcEnd(arc).y);
    EXPECT_TRUE(VekFigIsClosed(seg));
}

// The call allocates the array and the caller gives it back through VekMemFree; the outstanding
// count shows whether that happened. The layers come back in ascending order, although 6 was made
// before 3.
TEST_F(StoreTest, LayersArrayIsHostAllocatedAndFreed) {
    NewSegment(6);
    NewSegment(3);
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    ASSERT_EQ(n, 3);  // 0 (where new segments start), 3 and 6
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(ids[2], 6);
    EXPECT_EQ(VekHstOutstandingArrays(), 1);
    VekMemFree(ids);
    EXPECT_EQ(VekHstOutstandingArrays(), 0);
    int x = 0;
    VekMemFree(&x);  // not the host's: left alone
    VekHstReset();
    // The pointer starts out non-null, so finding it null afterwards proves the call wrote it.
    // With no layers there is no array to free.
    ids = reinterpret_cast<int32_t*>(&x);
    EXPECT_EQ(VekLyrGetAllLayer(&ids), 0);
    EXPECT_EQ(ids, nullptr);
}

TEST_F(StoreTest, LayerStatesAndNames) {
    EXPECT_FALSE(VekLyrHasLayer(12));
    // Setting a state never brings a layer into being; creating it or moving a segment onto it
    // does. A new layer starts out visible and detectable.
    EXPECT_EQ(VekLyrSetDetection(12, 1), -1);  // refused, not created
    EXPECT_EQ(VekLyrCreateLayer(12), 12);
    EXPECT_EQ(VekLyrCreateLayer(-1), -1);
    EXPECT_TRUE(VekLyrGetDetection(12));
    EXPECT_TRUE(VekLyrGetVisibility(12));
    EXPECT_EQ(VekLyrSetDetection(12, 0), 0);
    EXPECT_FALSE(VekLyrGetDetection(12));
    EXPECT_EQ(VekLyrSetColor(12, 7), 0);
    EXPECT_EQ(VekLyrGetColor(12), 7);
    EXPECT_EQ(VekLyrSetName(12, "outline"), 0);
    EXPECT_STREQ(VekLyrGetName(12), "outline");
    int32_t seg = NewSegment(0);
    EXPECT_EQ(VekSgmChangeLayer(seg, 55), 0);  // a missing layer is created
    EXPECT_TRUE(VekLyrHasLayer(55));
    EXPECT_EQ(VekSgmGetLayer(seg), 55);
}

TEST_F(StoreTest, PartTextsSurviveBeingPassedBack) {
    int32_t part = VekHstCreatePart("12", "bracket");
    int32_t seg = NewSegment(6);
    VekHstSetSegmentPart(seg, part);
    const char* number = VekPtsGetNumber(VekSgmGetParts(seg));
    EXPECT_STREQ(number, "12");
    // The number text is the host's own buffer, handed straight back.
    EXPECT_STREQ(VekPtsGetPartsName(number), "bracket");
    // An unknown number or part gives an empty text rather than null, so the result can be
    // compared as a string straight away.
    EXPECT_STREQ(VekPtsGetPartsName("nope"), "");
    EXPECT_STREQ(VekPtsGetNumber(99999), "");
}

// The head call reads the first entry and each next call moves one on, giving -1 past the last.
// The handle must be open for this: a second close and a read after closing both fail with -1
// instead of touching released state.
TEST_F(StoreTest, SelectionIsWalkedInOrder) {
    VekHstAddSelection(11, 3);
    VekHstAddSelection(12, 4);
    void* h = VekIddOpenSelIdData(1, 0, 0, 0);
    ASSERT_NE(h, nullptr);
    SelectionRecord r{};
    ASSERT_EQ(VekIddGetHeadSelIdData(h, &r), 0);
    EXPECT_EQ(r.id, 11);
    EXPECT_EQ(r.tag, 3);
    ASSERT_EQ(VekIddGetNextSelIdData(h, &r), 0);
    EXPECT_EQ(r.id, 12);
    EXPECT_EQ(VekIddGetNextSelIdData(h, &r), -1);
    EXPECT_EQ(VekIddCloseSelIdData(h), 0);
    EXPECT_EQ(VekIddCloseSelIdData(h), -1);
    EXPECT_EQ(VekIddGetHeadSelIdData(h, &r), -1);  // a closed handle reads nothing
    // Clearing empties the selection, so a handle opened afterwards has no head to read.
    VekIddClearSysIdData();
    h = VekIddOpenSelIdData(1, 0, 0, 0);
    EXPECT_EQ(VekIddGetHeadSelIdData(h, &r), -1);
    VekIddCloseSelIdData(h);
}

TEST_F(StoreTest, MessagesAreKeptAsUtf8) {
    // "형상 범위지시:" in CP949, as the plug-in's prompt reaches the host.
    const char* prompt = "\xC7\xFC\xBB\xF3 \xB9\xFC\xC0\xA7\xC1\xF6\xBD\xC3:";
    EXPECT_EQ(VekMsgPutMessage(prompt), 0);
    EXPECT_EQ(VekDlgMessageBox("Hole (2)"), 1);
    ASSERT_EQ(VekHstMessageCount(), 2);
    EXPECT_EQ(VekHstMessageKind(0), kVekMessagePrompt);
    EXPECT_STREQ(VekHstMessageText(0), "\xED\x98\x95\xEC\x83\x81 \xEB\xB2\x94\xEC\x9C\x84\xEC\xA7\x80\xEC\x8B\x9C:");
    EXPECT_EQ(VekHstMessageKind(1), kVekMessageBox);
    EXPECT_STREQ(VekHstMessageText(1), "Hole (2)");
    EXPECT_EQ(VekMsgPutMessage(nullptr), -1);
}

TEST_F(StoreTest, HolesBecomeCirclesAndTheirDataIsReleased) {
    HoleRecord holes[2] = {};
    holes[0].code = 101;
    holes[0].layer = 301;
    holes[0].diameter = 18.5;
    holes[0].flag = 1;
    holes[0].colour = 5;
    // The second hole starts as a copy, so only the fields set below differ from the first.
    holes[1] = holes[0];
    holes[1].code = 401;
    holes[1].layer = 303;
    holes[1].diameter = 20.5;
    holes[1].codeField180 = 2;
    holes[1].codeField192 = 3;
    HoleRequest req{};
    req.kind24 = 701;
    req.one32 = 1;
    req.text40 = req.text48 = "";
    req.holeCount = 2;
    req.holes = holes;
    Point2 centre{5, 5};
    ASSERT_EQ(VekHolCreateHole(0, &centre, &req), 2);
    // The data is counted per request, not per hole: two holes leave one item to release.
    EXPECT_EQ(VekHstOutstandingHoleData(), 1);
    EXPECT_EQ(VekHolFreeHoleData(&req), 0);
    EXPECT_EQ(VekHstOutstandingHoleData(), 0);
    std::vector<int32_t> segs = vekbuild::AllSegments();
    // Each hole becomes a segment of its own, in the order of the request, so segs[1] is the hole
    // of diameter 20.5 and radius 10.25.
    ASSERT_EQ(segs.size(), 2u);
    ElementRecord c = Get(VekSgmGetHeadElementId(segs[1]));
    EXPECT_EQ(c.kind, kKindCircle);
    EXPECT_DOUBLE_EQ(CircleRadius(c), 10.25);
    EXPECT_EQ(VekSgmGetLayer(segs[1]), 303);
    EXPECT_EQ(VekHstGetHoleCode(segs[1]), 401);
    HoleRequest seen{};
    HoleRecord seenHoles[3];
    ASSERT_EQ(VekHstGetHoleRequest(0, nullptr, nullptr, &seen, seenHoles, 3), 2);
    EXPECT_EQ(seen.kind24, 701);
    EXPECT_EQ(seenHoles[1].codeField192, 3);
    // Only two records stand behind this count, so it has to be refused before the holes are read.
    // Nothing is taken either, and no data is left to release.
    req.holeCount = 4;  // more than a request can hold: refused whole
    EXPECT_EQ(VekHolCreateHole(0, &centre, &req), -1);
    EXPECT_EQ(vekbuild::AllSegments().size(), 2u);
    EXPECT_EQ(VekHstOutstandingHoleData(), 0);
    // A hole the host cannot make is refused after the request was taken: its data waits for release.
    req.holeCount = 2;
    // The first hole is still valid, yet the number of segments must not grow: a request makes all
    // its holes or none.
    holes[1].diameter = -1.0;
    EXPECT_EQ(VekHolCreateHole(0, &centre, &req), -1);
    EXPECT_EQ(vekbuild::AllSegments().size(), 2u);
    EXPECT_EQ(VekHstOutstandingHoleData(), 1);
    EXPECT_EQ(VekHolFreeHoleData(&req), 0);
    EXPECT_EQ(VekHstOutstandingHoleData(), 0);
}

// Angles run from 0 up to a full turn, so the direction to (1,-1) is seven eighths of a turn and
// not minus one eighth. Coinciding points have no direction and give 0.
TEST_F(StoreTest, PointsAndOnChecks) {
    Point2 a{0, 0}, b{3, 4}, c{-1, 0}, d{1, -1};
    EXPECT_DOUBLE_EQ(VekAriLen2Pnts(&a, &b), 5.0);
    EXPECT_DOUBLE_EQ(VekAriAngRad2Pnts(&a, &c), std::atan(1.0) * 4);
    EXPECT_DOUBLE_EQ(VekAriAngRad2Pnts(&a, &d), std::atan(1.0) * 7);
    EXPECT_DOUBLE_EQ(VekAriAngRad2Pnts(&a, &a), 0.0);
    ElementRecord line = MakeLineRecord({0, 0}, {10, 0});
    struct Case {
        Point2 p;
        int32_t want;
    };
    // For a line, 2 means between the ends, 1 at an end and 0 off it. A point 1e-7 beside the line
    // still counts as on it, one 1e-5 away does not.
    for (Case k : {Case{{5, 0}, 2}, Case{{0, 0}, 1}, Case{{10, 0}, 1}, Case{{11, 0}, 0}, Case{{5, 1e-7}, 2},
                   Case{{5, 1e-5}, 0}})
        EXPECT_EQ(VekAriOnchkLine(&line, &k.p), k.want) << k.p.x << "," << k.p.y;
    // From (10,0) to (0,10) about the origin: clockwise is the three-quarter arc through (0,-10).
    ElementRecord cw = MakeArcRecord({0, 0}, {10, 0}, {0, 10}, 10, kArcClockwise);
    ElementRecord ccw = MakeArcRecord({0, 0}, {10, 0}, {0, 10}, 10, kArcCounterClockwise);
    ElementRecord full = MakeArcRecord({0, 0}, {10, 0}, {10, 0}, 10, kArcClockwise);
    double h = 10 / std::sqrt(2.0);
    // For an arc the numbers mean something else: 2 is on the arc with its ends included, 1 is on
    // the circle but outside the sweep, and 0 is off the circle. (h,h) lies at 45 degrees on the
    // circle, in the quarter that the clockwise arc leaves out and the counter-clockwise one
    // covers.
    for (Case k : {Case{{0, -10}, 2}, Case{{h, h}, 1}, Case{{10, 0}, 2}, Case{{0, 0}, 0}})
        EXPECT_EQ(VekAriOnchkArc(&cw, &k.p), k.want) << k.p.x << "," << k.p.y;
    for (Case k : {Case{{0, -10}, 1}, Case{{h, h}, 2}, Case{{0, 10}, 2}})
        EXPECT_EQ(VekAriOnchkArc(&ccw, &k.p), k.want) << k.p.x << "," << k.p.y;
    Point2 anywhere{-h, -h};
    EXPECT_EQ(VekAriOnchkArc(&full, &anywhere), 2);  // coinciding ends: a full turn, never empty
}

// Bad input to any host function gives its failure result and changes nothing.
TEST_F(StoreTest, BadInputFailsWithoutChangingTheDrawing) {
    int32_t seg = vekbuild::Rectangle(6, 0, 0, 4, 2);
    int32_t e = VekSgmGetHeadElementId(seg);
    ElementRecord rec{};
    ElementRecord bad = MakeLineRecord({0, 0}, {NAN, 1});
    FigureRef unknown{0, 999999};
    Point2 p{0, 0};
    // The calls are stored as functions so that they run only after the records have been saved in
    // `before`. They capture the locals above by reference, so those must outlive the loop.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> calls = {
        {"delete unknown segment", [] { return VekSgmDeleteSegment(999999); }},
        {"count of unknown", [] { return VekSgmGetElementCount(999999); }},
        {"head of unknown", [] { return VekSgmGetHeadElementId(-1); }},
        {"next of unknown", [] { return VekElmGetNextElementId(0); }},
        {"get unknown element", [&] { return VekFigGetFigure(&unknown, &rec); }},
        {"get into null", [&] { FigureRef r{0, e}; return VekFigGetFigure(&r, nullptr); }},
        {"list of unknown", [&] { return VekFigGetFigure2(&unknown, &rec, 1); }},
        {"list with negative capacity", [&] { FigureRef r{0, seg}; return VekFigGetFigure2(&r, &rec, -3); }},
        {"create with NaN", [&] { return VekFigCreateFigure(seg, &bad); }},
        {"insert before unknown", [&] { ElementRecord l = MakeLineRecord({0, 0}, {1, 1}); return VekFigInsertFigure(999999, &l); }},
        {"amend with NaN", [&] { FigureRef r{0, e}; return VekFigAmendFigure(&r, &bad); }},
        {"edit with null point", [&] { return VekSgmEditSegment(seg, nullptr, &p, 0, 1, 0); }},
        {"layer -5", [&] { return VekSgmChangeLayer(seg, -5); }},
        {"projection 100", [&] { return VekSgmChangeProjection(seg, 100); }},
        {"line type null", [&] { return VekFigSetLineType(e, nullptr); }},
        {"hole without request", [&] { return VekHolCreateHole(0, &p, nullptr); }},
        {"layers into null", [] { return VekLyrGetAllLayer(nullptr); }},
        {"onchk line on an arc", [&] { ElementRecord a = MakeArcRecord({0, 0}, {1, 0}, {0, 1}, 1, 2); return VekAriOnchkLine(&a, &p); }},
    };
    ElementRecord before[8];
    FigureRef ref{0, seg};
    ASSERT_EQ(VekFigGetFigure2(&ref, before, 8), 4);
    for (const auto& call : calls) EXPECT_EQ(call.second(), -1) << call.first;
    ElementRecord after[8];
    ASSERT_EQ(VekFigGetFigure2(&ref, after, 8), 4);
    EXPECT_EQ(std::memcmp(before, after, sizeof(ElementRecord) * 4), 0);
    // A refused copy or hole must not leave a new segment, which comparing this segment's records
    // alone would not show.
    EXPECT_EQ(vekbuild::AllSegments().size(), 1u);
}

TEST_F(StoreTest, FaultSwitchFailsTheNamedCallAfterSkipping) {
    int32_t seg = NewSegment(1);
    // Skip one call, then fail one: the first line is made, the second is refused, and the third
    // succeeds because the fault is used up. The refused line leaves no element, hence the count
    // of 2.
    ASSERT_EQ(VekHstFailCalls("VekFigCreateFigure", 1, 1), 0);
    EXPECT_GT(AddLine(seg, {0, 0}, {1, 0}), 0);
    EXPECT_EQ(AddLine(seg, {1, 0}, {2, 0}), -1);
    EXPECT_GT(AddLine(seg, {1, 0}, {2, 0}), 0);
    EXPECT_EQ(VekSgmGetElementCount(seg), 2);
}

TEST_F(StoreTest, RegistrationAndCallbacks) {
    // Static, because the callbacks are passed as plain function pointers, and only lambdas
    // without captures convert to those.
    static int starts = 0, ends = 0;
    auto start = []() -> int32_t { return ++starts; };
    auto second = []() -> int32_t { return 0; };
    auto end = []() { ++ends; };
    EXPECT_EQ(VekHstRunStart(), -1);
    // Registration answers 1 for success and 0 for refusal, unlike the calls that fail with -1. It
    // is refused while the switch is on, and with the switch off when a callback is null.
    VekHstSetRegistrationRefused(1);
    EXPECT_EQ(VekCtlRegisterVekLib2(start, second, end), 0);
    VekHstSetRegistrationRefused(0);
    EXPECT_EQ(VekCtlRegisterVekLib2(start, second, nullptr), 0);
    EXPECT_EQ(VekCtlRegisterVekLib2(start, second, end), 1);
    // The 1 is the start callback's own result, its first count, passed back through the host.
    EXPECT_EQ(VekHstRunStart(), 1);
    EXPECT_EQ(VekHstRunEnd(), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(VekHstExecute(0, 0, 0, 0), -1);  // nothing installed yet
    // Adding 100 shows both ways of the trip: event 7 reaches the callback and its answer 107
    // comes back.
    auto execute = [](int32_t event, intptr_t, intptr_t, intptr_t) -> int32_t { return event + 100; };
    VekCtlSetExecuteFunc(execute, "");
    EXPECT_EQ(VekHstExecute(7, 0, 0, 0), 107);
    EventObject obj{{2, 199, 0, 0}}, seen{};
    VekEvtSetObject(&obj);
    VekEvtSetEventMask(32);
    VekHstEventObject(&seen);
    EXPECT_EQ(seen.values[1], 199);
    EXPECT_EQ(VekHstEventMask(), 32);
}

}  // namespace
