// Corner and chamfer clearance on the stand-in host: default rows, both senses, conversions, limits, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "operations/CornerClearance.h"
#include "settings/RowRecords.h"
#include "settings/Settings.h"
#include "settings/Tables.h"
#include "tests/operations/CornerFigures.h"
#include "veklib/Build.h"

namespace {

using cornertest::CornerVertex;

constexpr int32_t kSourceLayer = 1;
constexpr int32_t kTag = 9;
// Geometry made by different routes (the host's corner edits, the test's own builders) agrees this well.
constexpr double kClose = 1e-9;

// The 40 x 20 rectangle with a corner of radius 2 at the top left, one of radius 3 at the top right, a
// symmetric chamfer of leg 1.5 at the bottom right and a sharp bottom left.
constexpr double kRectangleSizes[4] = {2.0, 3.0, -1.5, 0.0};

// An L with convex corners, a concave corner at (20, 10), a chamfer and a sharp vertex, clockwise.
const std::vector<CornerVertex> kLShape = {
    {{0, 30}, 2.0}, {{20, 30}, 3.0}, {{20, 10}, 1.5}, {{40, 10}, -1.0}, {{40, 0}, 2.5}, {{0, 0}, 0.0},
};

double EnclosedArea(const std::vector<ElementRecord>& outline) { return std::fabs(edittest::SignedArea(outline)); }

// Everything a picked figure has that the operation must leave alone.
struct Snapshot {
    int32_t layer = -1;
    bool closed = false;
    std::vector<ElementRecord> records;
    std::vector<LineAttr> attrs;
};

Snapshot Take(int32_t seg) {
    Snapshot s;
    s.layer = VekSgmGetLayer(seg);
    s.closed = VekFigIsClosed(seg) != 0;
    s.records = edittest::Records(seg);
    for (int32_t e : vekbuild::ElementIds(seg)) {
        LineAttr a{};
        VekHstGetLineAttr(e, &a);
        s.attrs.push_back(a);
    }
    return s;
}

bool SameRecords(const std::vector<ElementRecord>& a, const std::vector<ElementRecord>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

void ExpectSame(const Snapshot& before, int32_t seg) {
    Snapshot now = Take(seg);
    EXPECT_EQ(now.layer, before.layer);
    EXPECT_EQ(now.closed, before.closed);
    EXPECT_TRUE(SameRecords(now.records, before.records)) << cornertest::Describe(now.records);
    ASSERT_EQ(now.attrs.size(), before.attrs.size());
    for (size_t i = 0; i < now.attrs.size(); ++i) {
        EXPECT_EQ(now.attrs[i].colour, before.attrs[i].colour);
        EXPECT_EQ(now.attrs[i].lineType, before.attrs[i].lineType);
    }
}

void ExpectAttributes(int32_t seg, int32_t colour, int32_t lineType) {
    for (int32_t e : vekbuild::ElementIds(seg)) {
        LineAttr a{-1, -1, -1};
        ASSERT_EQ(VekHstGetLineAttr(e, &a), 0);
        EXPECT_EQ(a.colour, colour) << "element " << e;
        EXPECT_EQ(a.lineType, lineType) << "element " << e;
        EXPECT_EQ(a.reserved, 0);
    }
}

// The kinds of a segment's elements in chain order.
std::vector<int32_t> Kinds(int32_t seg) {
    std::vector<int32_t> kinds;
    for (const ElementRecord& r : edittest::Records(seg)) kinds.push_back(r.kind);
    return kinds;
}

// The outlines of two segments lie on each other: every sampled point of either is within kClose of
// the other.
void ExpectSameOutline(int32_t made, int32_t expected) {
    std::vector<ElementRecord> a = edittest::Outline(made), b = edittest::Outline(expected);
    ASSERT_FALSE(a.empty());
    EXPECT_LT(cornertest::LargestDistance(a, b), kClose) << "made:\n"
                                                         << cornertest::Describe(a) << "expected:\n"
                                                         << cornertest::Describe(b);
    EXPECT_LT(cornertest::LargestDistance(b, a), kClose);
    EXPECT_NEAR(EnclosedArea(a), EnclosedArea(b), kClose);
}

// The corner elements of a segment measured from its records: radii of corners; both legs of every
// chamfer, as the distances from the sharp vertex (where its neighbours meet) to its two ends.
struct Measured {
    std::vector<double> radii;
    std::vector<double> legs;
};

Measured Measure(int32_t seg) {
    Measured m;
    std::vector<ElementRecord> recs = edittest::Records(seg);
    size_t n = recs.size();
    for (size_t i = 0; i < n; ++i) {
        if (recs[i].kind == kKindCorner) m.radii.push_back(ArcRadius(recs[i]));
        if (recs[i].kind != kKindChamfer) continue;
        Point2 vertex = LineEnd(recs[(i + n - 1) % n]);
        m.legs.push_back(edittest::Distance(vertex, LineStart(recs[i])));
        m.legs.push_back(edittest::Distance(vertex, LineEnd(recs[i])));
    }
    std::sort(m.radii.begin(), m.radii.end());
    std::sort(m.legs.begin(), m.legs.end());
    return m;
}

void ExpectSizes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], kClose);
}

class CornerClearance : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        VekHstClearFaults();
        // The rows at their defaults, stored as the loader stores them.
        gSettings = DefaultSettings();
    }
    void TearDown() override { VekHstClearFaults(); }

    // Runs a row on a figure, its record read from gSettings as the command reads it (the row taken as
    // enabled); answers the operation's result and the segments it made.
    bool Run(int row, int32_t seg, std::vector<int32_t>* made) {
        std::vector<int32_t> before = vekbuild::AllSegments();
        Settings enabled = gSettings;
        enabled.*(RowValue(row, Column::kIsCheck)->number) = 1;
        CornerRow record{};
        EXPECT_EQ(ReadCornerRow(enabled, *FindRow(row), &record, nullptr), RowState::kOn) << "row " << row;
        bool ok = MakeCornerClearance(record, FigureRef{kTag, seg});
        made->clear();
        for (int32_t s : vekbuild::AllSegments())
            if (std::find(before.begin(), before.end(), s) == before.end()) made->push_back(s);
        return ok;
    }
    // Runs a row that must make exactly one figure; answers it.
    int32_t RunOne(int row, int32_t seg) {
        std::vector<int32_t> made;
        EXPECT_TRUE(Run(row, seg, &made));
        EXPECT_EQ(made.size(), 1u);
        return made.size() == 1 ? made[0] : -1;
    }

    int32_t Rectangle(const double sizes[4]) { return vekbuild::CorneredRectangle(kSourceLayer, 0, 0, 40, 20, sizes); }
};

// Host numbers of the default colours and line types (MAINCOLOR01 0, MAINCOLOR02 1; LINETYPE01 0,
// LINETYPE07 3).
TEST_F(CornerClearance, Row3AtItsDefaultsIsAnExactCopyOnLayer5) {
    int32_t seg = Rectangle(kRectangleSizes);
    const LineAttr drawn{7, 5, 0};
    for (int32_t e : vekbuild::ElementIds(seg)) VekFigSetLineType(e, &drawn);
    Snapshot source = Take(seg);

    int32_t made = RunOne(3, seg);
    ASSERT_NE(made, -1);
    EXPECT_EQ(VekSgmGetLayer(made), 5);
    EXPECT_TRUE(VekFigIsClosed(made));
    std::vector<ElementRecord> copy = edittest::Records(made);
    EXPECT_TRUE(SameRecords(copy, source.records)) << cornertest::Describe(copy);
    ExpectAttributes(made, 0, 0);
    ExpectSame(source, seg);
}

TEST_F(CornerClearance, Row1AtItsDefaultsEnlargesCornersAndChamfersOfACopy) {
    int32_t seg = Rectangle(kRectangleSizes);
    Snapshot source = Take(seg);

    int32_t made = RunOne(1, seg);
    ASSERT_NE(made, -1);
    EXPECT_EQ(VekSgmGetLayer(made), 100);
    ExpectAttributes(made, 1, 3);
    EXPECT_EQ(Kinds(made), Kinds(seg));
    Measured m = Measure(made);
    ExpectSizes(m.radii, {2.5, 3.5});
    ExpectSizes(m.legs, {2.0, 2.0});
    // The sides stay where they were drawn, reaching the same vertices.
    std::vector<ElementRecord> sides = cornertest::RecordsOfKind(made, kKindLine);
    std::vector<ElementRecord> drawnSides = cornertest::RecordsOfKind(seg, kKindLine);
    EXPECT_TRUE(SameRecords(sides, drawnSides)) << cornertest::Describe(sides);
    const double expectedSizes[4] = {2.5, 3.5, -2.0, 0.0};
    ExpectSameOutline(made, Rectangle(expectedSizes));
    ExpectSame(source, seg);
}

TEST_F(CornerClearance, Row2AtItsDefaultsGrowsTheFigureAndEnlargesTheDrawnCorners) {
    int32_t seg = Rectangle(kRectangleSizes);
    Snapshot source = Take(seg);
    std::vector<ElementRecord> drawn = edittest::Outline(seg);

    int32_t made = RunOne(2, seg);
    ASSERT_NE(made, -1);
    EXPECT_EQ(VekSgmGetLayer(made), 101);
    ExpectAttributes(made, 1, 3);
    // Every side lies 0.2 outside the drawn outline (points near the sharp vertex, whose offset is a
    // sharp join, left out).
    std::vector<ElementRecord> sides = cornertest::SidePieces(made);
    ASSERT_EQ(sides.size(), 4u);
    for (const ElementRecord& side : sides) {
        std::vector<Point2> pts = edittest::Sample(side, 8);
        for (size_t k = 1; k + 1 < pts.size(); ++k)
            EXPECT_NEAR(edittest::DistanceTo(pts[k], drawn), 0.2, kClose) << "(" << pts[k].x << ", " << pts[k].y << ")";
    }
    EXPECT_GT(EnclosedArea(edittest::Outline(made)), EnclosedArea(drawn));
    // The corners are the drawn ones (2, 3, leg 1.5) enlarged by 0.5, not the host's offset sizes.
    Measured m = Measure(made);
    ExpectSizes(m.radii, {2.5, 3.5});
    ExpectSizes(m.legs, {2.0, 2.0});
    const double expectedSizes[4] = {2.5, 3.5, -2.0, 0.0};
    ExpectSameOutline(made, vekbuild::CorneredRectangle(kSourceLayer, -0.2, -0.2, 40.2, 20.2, expectedSizes));
    ExpectSame(source, seg);
}

// The L drawn clockwise and counter-clockwise, grown and shrunk: the same figure each way, with every
// corner (the concave one too) at its drawn size plus 0.5.
struct SenseCase {
    const char* name;
    bool counterClockwise;
    const char* offset;
    double distance;
};

void PrintTo(const SenseCase& c, std::ostream* os) { *os << c.name; }

class CornerClearanceSense : public CornerClearance, public ::testing::WithParamInterface<SenseCase> {};

TEST_P(CornerClearanceSense, GivesTheSameFigureWhicheverWayItWasDrawn) {
    const SenseCase& c = GetParam();
    gSettings.mOffset2 = c.offset;
    int32_t seg =
        cornertest::CorneredPolygon(kSourceLayer, c.counterClockwise ? cornertest::Reversed(kLShape) : kLShape);
    ASSERT_EQ(VekFigGetDirection(seg), c.counterClockwise ? 2 : 1);
    Snapshot source = Take(seg);

    int32_t made = RunOne(2, seg);
    ASSERT_NE(made, -1);
    Measured m = Measure(made);
    ExpectSizes(m.radii, {2.0, 2.5, 3.0, 3.5});
    ExpectSizes(m.legs, {1.5, 1.5});
    std::vector<CornerVertex> expected = cornertest::Enlarged(cornertest::GrownVertices(kLShape, c.distance), 0.5);
    ExpectSameOutline(made, cornertest::CorneredPolygon(kSourceLayer, expected));
    ExpectSame(source, seg);
}

INSTANTIATE_TEST_SUITE_P(Senses, CornerClearanceSense,
                         ::testing::Values(SenseCase{"ClockwiseGrown", false, "0.2", 0.2},
                                           SenseCase{"CounterClockwiseGrown", true, "0.2", 0.2},
                                           SenseCase{"ClockwiseShrunk", false, "-0.2", -0.2},
                                           SenseCase{"CounterClockwiseShrunk", true, "-0.2", -0.2}),
                         [](const ::testing::TestParamInfo<SenseCase>& i) { return std::string(i.param.name); });

// Corners and chamfers that the offset leaves no room for (a concave corner smaller than the growth, a
// convex one smaller than the shrinking) vanish from the host's offset; they come back at their drawn
// size where their neighbours now meet, and take the row's amount like every other: the same figure as
// the grown vertices with every drawn size plus 0.5, drawn either way round.
TEST_F(CornerClearance, CornersTheOffsetHasNoRoomForComeBackAtTheirDrawnSize) {
    struct Row {
        const char* name;
        std::vector<CornerVertex> figure;
        double distance;
    };
    const Row rows[] = {
        {"a concave corner of 0.1 grown by 0.2",
         {{{0, 30}, 2.0}, {{20, 30}, 3.0}, {{20, 10}, 0.1}, {{40, 10}, 1.0}, {{40, 0}, 2.5}, {{0, 0}, 0.0}},
         0.2},
        {"a concave chamfer of 0.05 grown by 0.2",
         {{{0, 30}, 2.0}, {{20, 30}, 3.0}, {{20, 10}, -0.05}, {{40, 10}, 1.0}, {{40, 0}, 2.5}, {{0, 0}, 0.0}},
         0.2},
        {"convex corners of 0.1 and 0.15 shrunk by 0.2",
         {{{0, 30}, 0.1}, {{20, 30}, 3.0}, {{20, 10}, 1.5}, {{40, 10}, -1.0}, {{40, 0}, 0.15}, {{0, 0}, 0.0}},
         -0.2},
        {"a corner at the chain's head shrunk away",
         {{{0, 30}, 2.0}, {{20, 30}, 3.0}, {{20, 10}, 1.5}, {{40, 10}, 1.0}, {{40, 0}, 2.5}, {{0, 0}, 0.1}},
         -0.2},
    };
    for (const Row& row : rows) {
        for (bool counterClockwise : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (counterClockwise ? ", counter-clockwise" : ", clockwise"));
            VekHstReset();
            gSettings.mOffset2 = std::to_string(row.distance);
            int32_t seg = cornertest::CorneredPolygon(kSourceLayer,
                                                      counterClockwise ? cornertest::Reversed(row.figure) : row.figure);
            int32_t made = RunOne(2, seg);
            ASSERT_NE(made, -1);
            std::vector<CornerVertex> expected =
                cornertest::Enlarged(cornertest::GrownVertices(row.figure, row.distance), 0.5);
            ExpectSameOutline(made, cornertest::CorneredPolygon(kSourceLayer, expected));
        }
    }
}

// A diamond chamfered at every vertex: the chamfer at (10, 0) points along the positive x axis, where
// its direction reads 0 before the offset and, rounded, just below 2pi after it. It is still recognised
// and put back to its drawn leg before the row's amount is added.
TEST_F(CornerClearance, ChamferPointingAlongTheXAxisKeepsItsDrawnLeg) {
    const std::vector<CornerVertex> diamond = {{{0, 10}, -1.0}, {{10, 0}, -1.0}, {{0, -10}, -1.0}, {{-10, 0}, -1.0}};
    for (const char* offset : {"0.1", "0.2", "0.3", "1.3"}) {
        SCOPED_TRACE(offset);
        VekHstReset();
        gSettings.mOffset2 = offset;
        int32_t seg = cornertest::CorneredPolygon(kSourceLayer, diamond);

        int32_t made = RunOne(2, seg);
        ASSERT_NE(made, -1);
        ExpectSizes(Measure(made).legs, std::vector<double>(8, 1.5));
        std::vector<CornerVertex> expected =
            cornertest::Enlarged(cornertest::GrownVertices(diamond, std::stod(offset)), 0.5);
        ExpectSameOutline(made, cornertest::CorneredPolygon(kSourceLayer, expected));
    }
}

// One corner element at the top right of the 40 x 20 rectangle, through row 4 with its own settings.
// Sizes: positive a corner's radius, negative a chamfer's leg.
struct ConversionCase {
    const char* name;
    double drawn;
    const char* offset;
    double distance;
    const char* cornerAmount;
    int32_t cornerConversion;
    const char* chamferAmount;
    int32_t chamferConversion;
    double expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class CornerClearanceConversion : public CornerClearance, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CornerClearanceConversion, TurnsCornersAndChamfersIntoEachOtherAtTheNewSize) {
    const ConversionCase& c = GetParam();
    gSettings.mOffset4 = c.offset;
    gSettings.mCornerR4 = c.cornerAmount;
    gSettings.mIsCornerConv4 = c.cornerConversion;
    gSettings.mChamfer4 = c.chamferAmount;
    gSettings.mIsChamferConv4 = c.chamferConversion;
    const double drawn[4] = {0.0, c.drawn, 0.0, 0.0};
    int32_t seg = Rectangle(drawn);

    int32_t made = RunOne(4, seg);
    ASSERT_NE(made, -1);
    Measured m = Measure(made);
    if (c.expected > 0.0) {
        ExpectSizes(m.radii, {c.expected});
        EXPECT_TRUE(m.legs.empty());
    } else if (c.expected < 0.0) {
        ExpectSizes(m.legs, {-c.expected, -c.expected});
        EXPECT_TRUE(m.radii.empty());
    } else {
        EXPECT_TRUE(m.radii.empty() && m.legs.empty());
    }
    const double expected[4] = {0.0, c.expected, 0.0, 0.0};
    double d = c.distance;
    ExpectSameOutline(made, vekbuild::CorneredRectangle(kSourceLayer, -d, -d, 40 + d, 20 + d, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CornerClearanceConversion,
    ::testing::Values(ConversionCase{"CornerToChamferOfItsRadius", 3.0, "0", 0, "0", 1, "0", 0, -3.0},
                      ConversionCase{"CornerToChamferWithAmount", 3.0, "0", 0, "1", 1, "0", 0, -4.0},
                      ConversionCase{"ChamferToCornerWithAmount", -2.0, "0", 0, "0", 0, "1", 1, 3.0},
                      ConversionCase{"ChamferToCornerOfItsLeg", -2.0, "0", 0, "0", 0, "0", 1, 2.0},
                      // Each switch converts its own kind only; the other kind is resized by its amount.
                      ConversionCase{"ChamferSwitchLeavesCorner", 3.0, "0", 0, "0", 0, "0.5", 1, 3.0},
                      ConversionCase{"CornerSwitchResizesChamfer", -2.0, "0", 0, "0", 1, "0.5", 0, -2.5},
                      ConversionCase{"ShrunkCorner", 3.0, "0", 0, "-1", 0, "0", 0, 2.0},
                      // A size of 0 goes to the host, which refuses it: a resized corner keeps its
                      // radius; a converted one is gone and the new one cannot be added, so the sides
                      // meet at the sharp vertex. The row still succeeds.
                      ConversionCase{"ShrunkToNothing", 3.0, "0", 0, "-3", 0, "0", 0, 3.0},
                      ConversionCase{"ConvertedToNothing", 3.0, "0", 0, "-3", 1, "0", 0, 0.0},
                      // On an offset figure the conversion starts from the drawn size.
                      ConversionCase{"OffsetCornerToChamfer", 3.0, "0.2", 0.2, "1", 1, "0", 0, -4.0},
                      ConversionCase{"OffsetChamferToCorner", -2.0, "-0.2", -0.2, "0", 0, "1", 1, 3.0}),
    [](const ::testing::TestParamInfo<ConversionCase>& i) { return std::string(i.param.name); });

// Only an offset of exactly 0 copies; the least other offset goes through the host's offset, which moves
// the sides, while the corners come back to exactly their drawn radii.
TEST_F(CornerClearance, AnyOffsetButZeroGoesThroughTheHostOffset) {
    const struct {
        const char* offset;
        double distance;
    } cases[] = {{"0", 0.0}, {"1e-12", 1e-12}, {"-1e-12", -1e-12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        VekHstReset();
        gSettings.mOffset4 = c.offset;
        int32_t seg = Rectangle(kRectangleSizes);
        int32_t made = RunOne(4, seg);
        ASSERT_NE(made, -1);
        std::vector<ElementRecord> sides = cornertest::RecordsOfKind(made, kKindLine);
        ASSERT_EQ(sides.size(), 4u);
        // The host's joins round in the last places: far below the distance, far above nothing.
        EXPECT_NEAR(LineStart(sides[0]).y, 20.0 + c.distance, 1e-14);
        EXPECT_NEAR(LineEnd(sides[0]).y, 20.0 + c.distance, 1e-14);
        std::vector<double> radii;
        for (const ElementRecord& r : cornertest::RecordsOfKind(made, kKindCorner)) radii.push_back(ArcRadius(r));
        std::sort(radii.begin(), radii.end());
        EXPECT_EQ(radii, (std::vector<double>{2.0, 3.0}));
    }
    // A refused offset makes nothing, even for the least offset.
    gSettings.mOffset4 = "1e-12";
    int32_t seg = Rectangle(kRectangleSizes);
    VekHstFailCalls("VekFigOffset2", 0, 1);
    std::vector<int32_t> made;
    EXPECT_FALSE(Run(4, seg, &made));
    EXPECT_TRUE(made.empty());
}

// A layer that does not exist is created.
TEST_F(CornerClearance, TheRowsLayerIsCreated) {
    VekHstReset();
    gSettings.mLayer3 = "12";
    int32_t seg = Rectangle(kRectangleSizes);
    ASSERT_FALSE(VekLyrHasLayer(12));
    int32_t made = RunOne(3, seg);
    ASSERT_NE(made, -1);
    EXPECT_EQ(VekSgmGetLayer(made), 12);
    EXPECT_TRUE(VekLyrHasLayer(12));
}

// Every failure answers false and leaves nothing of the row's in the drawing: the picked figure as it
// was and no new segment, also where the copy or the offset was made before the failure. Where the host
// refuses that delete as well, the half-made figure is at least off the picked layer once it was moved.
TEST_F(CornerClearance, FailuresAnswerFalseAndLeaveNothing) {
    const struct {
        const char* name;
        int row;
        const char* function;  // the host call that refuses, or nullptr
        int32_t skip;
        bool deleteRefused;   // the host refuses to delete the failed row's figure too
        int32_t leftOnLayer;  // the layer of a figure left behind, -1 when none is
    } cases[] = {
        {"sense refused", 2, "VekFigGetDirection", 0, false, -1},
        {"offset refused", 2, "VekFigOffset2", 0, false, -1},
        {"copy refused", 1, "VekSgmEditSegment", 0, false, -1},
        {"record unreadable before the offset", 2, "VekFigGetFigure", 0, false, -1},
        // 7 elements read, and the chamfer's two neighbours twice over: the first read after the offset.
        {"record unreadable after the offset", 2, "VekFigGetFigure", 13, false, -1},
        {"record unreadable while planning", 1, "VekFigGetFigure", 3, false, -1},
        {"layer cannot be created", 1, "VekLyrCreateLayer", 0, false, -1},
        {"layer move refused", 1, "VekSgmChangeLayer", 0, false, -1},
        {"attributes refused", 1, "VekFigSetLineType", 2, false, -1},
        {"attributes and the delete refused", 1, "VekFigSetLineType", 2, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VekHstReset();
        VekHstClearFaults();
        int32_t seg = Rectangle(kRectangleSizes);
        Snapshot source = Take(seg);
        if (c.function) VekHstFailCalls(c.function, c.skip, 1);
        if (c.deleteRefused) VekHstFailCalls("VekSgmDeleteSegment", 0, 1);
        std::vector<int32_t> made;
        EXPECT_FALSE(Run(c.row, seg, &made));
        VekHstClearFaults();
        ASSERT_EQ(made.size(), c.leftOnLayer == -1 ? 0u : 1u);
        if (!made.empty()) {
            EXPECT_EQ(VekSgmGetLayer(made[0]), c.leftOnLayer);
        }
        ExpectSame(source, seg);
    }
}

// Regular polygons with a corner of radius 2 at every vertex: every corner is remembered across the
// offset and changed, however many there are (a figure of 100 corners once failed both rows, and the
// copy stayed stacked on the picked figure).
struct ManyCase {
    const char* name;
    int corners;
    int row;
};

void PrintTo(const ManyCase& c, std::ostream* os) { *os << c.name; }

class CornerClearanceMany : public CornerClearance, public ::testing::WithParamInterface<ManyCase> {};

TEST_P(CornerClearanceMany, ChangesEveryCorner) {
    const ManyCase& c = GetParam();
    std::vector<CornerVertex> drawn = cornertest::RegularPolygon(c.corners, 50.0, 2.0);
    int32_t seg = cornertest::CorneredPolygon(kSourceLayer, drawn);
    Snapshot source = Take(seg);
    bool offset = c.row == 2;

    std::vector<int32_t> made;
    EXPECT_TRUE(Run(c.row, seg, &made));
    ExpectSame(source, seg);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(VekSgmGetLayer(made[0]), offset ? 101 : 100);
    std::vector<ElementRecord> corners = cornertest::RecordsOfKind(made[0], kKindCorner);
    ASSERT_EQ(corners.size(), static_cast<size_t>(c.corners));
    for (const ElementRecord& r : corners) EXPECT_NEAR(ArcRadius(r), 2.5, kClose);
    std::vector<CornerVertex> expected =
        cornertest::Enlarged(cornertest::GrownVertices(drawn, offset ? 0.2 : 0.0), 0.5);
    ExpectSameOutline(made[0], cornertest::CorneredPolygon(kSourceLayer, expected));
}

INSTANTIATE_TEST_SUITE_P(Limits, CornerClearanceMany,
                         ::testing::Values(ManyCase{"Copy99", 99, 1}, ManyCase{"Offset99", 99, 2},
                                           ManyCase{"Copy100", 100, 1}, ManyCase{"Offset100", 100, 2},
                                           ManyCase{"Copy300", 300, 1}, ManyCase{"Offset300", 300, 2}),
                         [](const ::testing::TestParamInfo<ManyCase>& i) { return std::string(i.param.name); });

// A chamfer whose legs differ (3 along the top, 2 down the right side) has no size: it is neither
// resized nor converted, and after an offset stays as the host's offset made it, parallel to the drawn
// one and 0.2 outside it, reaching the grown sides.
TEST_F(CornerClearance, UnequalChamferStaysAsMade) {
    const struct {
        const char* name;
        const char* offset;
        double distance;
        int32_t conversion;
    } cases[] = {{"copy", "0", 0.0, 0}, {"copy converting", "0", 0.0, 1}, {"offset", "0.2", 0.2, 0}};
    const Point2 drawnStart{37, 20}, drawnEnd{40, 18};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VekHstReset();
        gSettings.mOffset4 = c.offset;
        gSettings.mCornerR4 = "0.5";
        gSettings.mChamfer4 = "0.5";
        gSettings.mIsChamferConv4 = c.conversion;
        gSettings.mIsCornerConv4 = 0;
        int32_t seg = vekbuild::NewSegment(kSourceLayer);
        vekbuild::AddLine(seg, {0, 20}, {40, 20});
        vekbuild::AddChamfer(seg, drawnStart, drawnEnd);
        vekbuild::AddLine(seg, {40, 20}, {40, 0});
        vekbuild::AddLine(seg, {40, 0}, {0, 0});
        vekbuild::AddLine(seg, {0, 0}, {0, 20});
        vekbuild::AddCorner(seg, {2, 18}, {0, 18}, {2, 20}, kArcClockwise);
        VekFigSetClosed(seg, 1);

        int32_t made = RunOne(4, seg);
        ASSERT_NE(made, -1);
        std::vector<ElementRecord> chamfers = cornertest::RecordsOfKind(made, kKindChamfer);
        ASSERT_EQ(chamfers.size(), 1u);
        Point2 s = LineStart(chamfers[0]), e = LineEnd(chamfers[0]);
        double d = c.distance;
        EXPECT_NEAR(kcheck::ToInfiniteLine(s, drawnStart, drawnEnd), d, kClose);
        EXPECT_NEAR(kcheck::ToInfiniteLine(e, drawnStart, drawnEnd), d, kClose);
        EXPECT_NEAR(s.y, 20 + d, kClose);
        EXPECT_NEAR(e.x, 40 + d, kClose);
        Measured m = Measure(made);
        ExpectSizes(m.radii, {2.5});
        if (d == 0.0) ExpectSizes(m.legs, {2.0, 3.0});
    }
}

}  // namespace
