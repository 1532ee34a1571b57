// Closed figures of 1006 and 5000 elements through every row of the command, each result checked by the test's own geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "frame/Frame.h"
#include "frame/Operations.h"
#include "operations/HoleMaster.h"
#include "platform/RootFolder.h"
#include "settings/Settings.h"
#include "tests/operations/ContourCheck.h"
#include "tests/operations/CornerFigures.h"
#include "tests/settings/Store.h"
#include "tests/support/TempFolder.h"
#include "veklib/Build.h"

namespace {

using contourcheck::Shape;
using cornertest::CornerVertex;

constexpr int32_t kPickedLayer = 6;

// A closed staircase, clockwise: up n unit steps from (0, 0) to (n, n), straight down to (n, 0) and
// back along the bottom, with a rounded corner of radius 0.25 at (0, 0) and one of radius 2 at (n, 0):
// 2n + 2 lines and 2 corners. No two following lines run one way, so nothing in it is cleaned away.
std::vector<CornerVertex> Staircase(int n) {
    std::vector<CornerVertex> v{{{0, 0}, 0.25}};
    for (int k = 0; k < n; ++k) {
        v.push_back({{double(k), double(k + 1)}, 0.0});
        v.push_back({{double(k + 1), double(k + 1)}, 0.0});
    }
    v.push_back({{double(n), 0}, 2.0});
    return v;
}

// Every rounded corner turned into a chamfer of a leg equal to its radius.
std::vector<CornerVertex> CornersToChamfers(std::vector<CornerVertex> v) {
    for (CornerVertex& c : v)
        if (c.size > 0.0) c.size = -c.size;
    return v;
}

// Distances to a figure's outline from a grid of square cells, each listing the elements whose box
// meets it: a point looks at the cells around its own, ring by ring, until the next ring lies farther
// than the nearest element found. Exact, as the plain search over every element is.
struct NearIndex {
    Shape shape;
    double x0 = 0.0, y0 = 0.0, cell = 1.0;
    int nx = 1, ny = 1;
    std::vector<std::vector<int>> cells;
};

void ElementBox(const ElementRecord& e, double box[4]) {
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        box[0] = std::min(a.x, b.x), box[1] = std::min(a.y, b.y), box[2] = std::max(a.x, b.x), box[3] = std::max(a.y, b.y);
        return;
    }
    Point2 c = contourcheck::Centre(e);
    double r = contourcheck::Radius(e);  // the whole circle's box holds the arc's
    box[0] = c.x - r, box[1] = c.y - r, box[2] = c.x + r, box[3] = c.y + r;
}

NearIndex BuildNearIndex(const Shape& shape) {
    NearIndex g;
    g.shape = shape;
    double all[4] = {1e300, 1e300, -1e300, -1e300};
    for (const ElementRecord& e : shape) {
        double b[4];
        ElementBox(e, b);
        all[0] = std::min(all[0], b[0]), all[1] = std::min(all[1], b[1]);
        all[2] = std::max(all[2], b[2]), all[3] = std::max(all[3], b[3]);
    }
    g.x0 = all[0], g.y0 = all[1];
    g.cell = std::max({2.0, (all[2] - all[0]) / 256.0, (all[3] - all[1]) / 256.0});
    g.nx = static_cast<int>((all[2] - all[0]) / g.cell) + 1;
    g.ny = static_cast<int>((all[3] - all[1]) / g.cell) + 1;
    g.cells.assign(static_cast<size_t>(g.nx) * g.ny, {});
    for (size_t i = 0; i < shape.size(); ++i) {
        double b[4];
        ElementBox(shape[i], b);
        for (int x = int((b[0] - g.x0) / g.cell); x <= int((b[2] - g.x0) / g.cell); ++x)
            for (int y = int((b[1] - g.y0) / g.cell); y <= int((b[3] - g.y0) / g.cell); ++y)
                g.cells[static_cast<size_t>(y) * g.nx + x].push_back(static_cast<int>(i));
    }
    return g;
}

double NearestDistance(const NearIndex& g, Point2 p) {
    int cx = std::clamp(static_cast<int>(std::floor((p.x - g.x0) / g.cell)), 0, g.nx - 1);
    int cy = std::clamp(static_cast<int>(std::floor((p.y - g.y0) / g.cell)), 0, g.ny - 1);
    // How far p lies outside its (clamped) cell: every cell beyond ring r is at least r cells away from
    // that cell, so at least r * cell - outside away from p.
    double ox = std::max({0.0, g.x0 + cx * g.cell - p.x, p.x - (g.x0 + (cx + 1) * g.cell)});
    double oy = std::max({0.0, g.y0 + cy * g.cell - p.y, p.y - (g.y0 + (cy + 1) * g.cell)});
    double outside = std::hypot(ox, oy), best = 1e300;
    for (int r = 0; r <= std::max(g.nx, g.ny); ++r) {
        for (int x = cx - r; x <= cx + r; ++x) {
            for (int y = cy - r; y <= cy + r; ++y) {
                if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
                if (x < 0 || y < 0 || x >= g.nx || y >= g.ny) continue;
                for (int i : g.cells[static_cast<size_t>(y) * g.nx + x])
                    best = std::min(best, contourcheck::DistanceToElement(p, g.shape[static_cast<size_t>(i)]));
            }
        }
        if (best <= r * g.cell - outside) break;
    }
    return best;
}

// The two outlines hold the same elements in the same cyclic order, each field within 1e-9: the
// made figure's chain may start elsewhere.
void ExpectSameOutlineInOrder(const std::string& what, const Shape& made, const Shape& expected) {
    ASSERT_EQ(made.size(), expected.size()) << what;
    ASSERT_FALSE(made.empty()) << what;
    auto same = [](const ElementRecord& a, const ElementRecord& b) {
        if (a.kind != b.kind) return false;
        for (int i = 0; i < 8; ++i)
            if (std::fabs(FurtherValue(a, i) - FurtherValue(b, i)) > 1e-9) return false;
        return a.kind != kKindArc || ArcDirection(a) == ArcDirection(b);
    };
    size_t shift = 0;
    while (shift < made.size() && !same(made[shift], expected[0])) ++shift;
    ASSERT_LT(shift, made.size()) << what << ": no element of the made figure matches the first expected one";
    size_t wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (!same(made[(i + shift) % made.size()], expected[i])) ++wrong;
    EXPECT_EQ(wrong, 0u) << what;
}

// A contour x away from the figure: closed without gaps, clockwise, every sampled point exactly x from
// the figure, a ring just outside it farther, and the figure's vertices inside it.
void ExpectContour(const std::string& what, const NearIndex& figure, const std::vector<CornerVertex>& vertices,
                   int32_t seg, double x) {
    Shape result = contourcheck::Outline(seg);
    ASSERT_FALSE(result.empty()) << what;
    EXPECT_TRUE(VekFigIsClosed(seg)) << what;
    bool clockwise = contourcheck::SignedArea(result) < 0.0;
    EXPECT_TRUE(clockwise) << what;
    int gaps = 0, off = 0, ringNearer = 0;
    for (size_t i = 0; i < result.size(); ++i) {
        Point2 end = contourcheck::EndOf(result[i]), next = contourcheck::StartOf(result[(i + 1) % result.size()]);
        gaps += contourcheck::Len(end, next) >= 1e-6;
        for (int k = 0; k < 8; ++k) {
            double f = (k + 0.5) / 8;
            Point2 p = contourcheck::PointAt(result[i], f);
            off += std::fabs(NearestDistance(figure, p) - x) >= 1e-6;
            Point2 n = contourcheck::OutwardNormal(result[i], f, clockwise);
            ringNearer += NearestDistance(figure, Point2{p.x + 1e-3 * n.x, p.y + 1e-3 * n.y}) <= x + 1e-4;
        }
    }
    EXPECT_EQ(gaps, 0) << what;
    EXPECT_EQ(off, 0) << what << ": sampled points not " << x << " from the figure";
    EXPECT_EQ(ringNearer, 0) << what << ": points just outside the contour no farther than " << x;
    std::vector<Point2> polygon = contourcheck::Polygon(result);
    int outside = 0;
    for (size_t i = 0; i < vertices.size(); i += std::max<size_t>(1, vertices.size() / 50))
        outside += !contourcheck::Inside(polygon, vertices[i].at);
    EXPECT_EQ(outside, 0) << what << ": figure vertices outside the contour";
}

// A staircase of `steps` steps.
struct LongCase {
    int steps;
};

class LongFigure : public ::testing::TestWithParam<LongCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingstest::CleanStore());
        VekHstReset();
        gTempSegments = TempSegmentList();
        gOperations = ProductionOperations();
        std::string root = testsupport::FreshFolder("LongFigure-" + std::to_string(GetParam().steps));
        ASSERT_TRUE(testsupport::MakeFolder(root + testsupport::kSeparator + "vek_ap"));
        gRootFolder = root;
        LoadSettings();
        EnsureHoleMasterFiles();
        // Every row on, per figure; rows 4 and 5 shrink and grow, convert and shrink corners.
        for (int32_t* flag : {&gSettings.mIsCheck4, &gSettings.mIsCheck5, &gSettings.mIsCheck11, &gSettings.mIsCheck12,
                              &gSettings.mIsCheck13, &gSettings.mIsCheck14, &gSettings.mIsCheck21, &gSettings.mIsCheck22,
                              &gSettings.mIsCheck23})
            *flag = 1;
        gSettings.mOffset4 = "-0.1";
        gSettings.mIsCornerConv4 = 1;
        gSettings.mOffset5 = "0.3";
        gSettings.mCornerR5 = "-0.1";
    }
    // The store as the test found it: under Wine it is the prefix's registry, which the host program's
    // runs in other tests read.
    void TearDown() override {
        gRootFolder.clear();
        settingstest::CleanStore();
    }

    // The segments the command made, by layer.
    std::vector<int32_t> MadeOn(int32_t layer) const {
        std::set<int32_t> old(before_.begin(), before_.end());
        std::vector<int32_t> made;
        for (int32_t seg : vekbuild::AllSegments())
            if (!old.count(seg) && VekSgmGetLayer(seg) == layer) made.push_back(seg);
        return made;
    }

    // A figure built by the test on a layer of its own from the vertices it computed, its outline read
    // back and the figure deleted again.
    static Shape ExpectedOutline(const std::vector<CornerVertex>& vertices) {
        int32_t seg = cornertest::CorneredPolygon(999, vertices);
        Shape outline = contourcheck::Outline(seg);
        VekSgmDeleteSegment(seg);
        return outline;
    }

    std::vector<int32_t> before_;
};

TEST_P(LongFigure, EveryRowSeesTheWholeFigure) {
    const int n = GetParam().steps;
    const std::vector<CornerVertex> drawn = Staircase(n);
    const int32_t picked = cornertest::CorneredPolygon(kPickedLayer, drawn);
    ASSERT_EQ(VekSgmGetElementCount(picked), 2 * n + 4);
    const Shape pickedOutline = contourcheck::Outline(picked);
    // The expected corner rows, from the drawn vertices: the copy and the offsets by the test's own
    // grown vertices, the sizes changed as each row says.
    struct CornerRowCheck {
        int32_t layer;
        Shape expected;
    };
    const CornerRowCheck cornerRows[] = {
        {100, ExpectedOutline(cornertest::Enlarged(drawn, 0.5))},
        {101, ExpectedOutline(cornertest::Enlarged(cornertest::GrownVertices(drawn, 0.2), 0.5))},
        {5, pickedOutline},
        {102, ExpectedOutline(CornersToChamfers(cornertest::GrownVertices(drawn, -0.1)))},
        {103, ExpectedOutline(cornertest::Enlarged(cornertest::GrownVertices(drawn, 0.3), -0.1))},
    };
    const NearIndex near = BuildNearIndex(pickedOutline);
    before_ = vekbuild::AllSegments();

    VekHstAddSelection(picked, 0);
    ASSERT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
    EXPECT_EQ(VekHstMessageCount(), 0) << VekHstMessageText(0);

    // The picked figure: where it was, closed, and its outline as drawn (the contour rows turn its
    // corners into arcs, which leaves the outline as it is).
    EXPECT_EQ(VekSgmGetLayer(picked), kPickedLayer);
    EXPECT_TRUE(VekFigIsClosed(picked));
    ExpectSameOutlineInOrder("the picked figure", contourcheck::Outline(picked), pickedOutline);
    EXPECT_EQ(vekbuild::AllSegments().size(), before_.size() + 12) << "one figure per row, nothing else";

    for (const CornerRowCheck& row : cornerRows) {
        std::vector<int32_t> made = MadeOn(row.layer);
        ASSERT_EQ(made.size(), 1u) << "layer " << row.layer;
        ExpectSameOutlineInOrder("corner row on layer " + std::to_string(row.layer), contourcheck::Outline(made[0]),
                                 row.expected);
    }

    // Contours 5, 6, 7 and 7 away: rows 12 to 14 carry on from the row before, their radii being equal.
    const double distances[] = {5, 6, 7, 7};
    for (int i = 0; i < 4; ++i) {
        std::vector<int32_t> made = MadeOn(201 + i);
        ASSERT_EQ(made.size(), 1u) << "row " << 11 + i;
        ExpectContour("row " + std::to_string(11 + i), near, drawn, made[0], distances[i]);
    }

    // Holes: centred on the figure's bounds, (0, 0) to (n, n); the farthest point from there is the
    // vertex (n, n), n / sqrt 2 away. The required diameters, past the list's last entry of 90, take the
    // fall-back: 2c + 2s, and 2c once more, rounded.
    const struct {
        int32_t layer, code;
        double clearance;
    } holes[] = {{301, 101, 2}, {302, 101, 3}, {303, 401, 3}};
    for (const auto& h : holes) {
        std::vector<int32_t> made = MadeOn(h.layer);
        ASSERT_EQ(made.size(), 1u) << "layer " << h.layer;
        Shape circle = contourcheck::Outline(made[0]);
        ASSERT_EQ(circle.size(), 1u);
        EXPECT_NEAR(CircleCentre(circle[0]).x, n / 2.0, 1e-9);
        EXPECT_NEAR(CircleCentre(circle[0]).y, n / 2.0, 1e-9);
        EXPECT_EQ(2 * CircleRadius(circle[0]), std::round(4 * h.clearance + n * std::sqrt(2.0))) << "layer " << h.layer;
        EXPECT_EQ(VekHstGetHoleCode(made[0]), h.code);
    }
}

// 501 and 2498 steps: figures of 1006 and 5000 elements.
INSTANTIATE_TEST_SUITE_P(Staircases, LongFigure, ::testing::Values(LongCase{501}, LongCase{2498}),
                         [](const ::testing::TestParamInfo<LongCase>& i) {
                             return "Elements" + std::to_string(2 * i.param.steps + 4);
                         });

}  // namespace
