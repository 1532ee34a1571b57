// The contour's union made in a tree of merges, held to the union made one piece at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "operations/Contour.h"
#include "tests/operations/ContourCheck.h"
#include "tests/operations/RandomFigures.h"

namespace {

using namespace contourcheck;

constexpr int32_t kFigureLayer = 1;

// The two elements run over the same stretch within the tolerance: the same kind, ends, and for arcs
// centre, radius and direction.
bool SameElement(const ElementRecord& a, const ElementRecord& b) {
    const double t = 1e-6;
    if (a.kind != b.kind) return false;
    if (a.kind == kKindCircle) return Len(CircleCentre(a), CircleCentre(b)) < t && std::fabs(Radius(a) - Radius(b)) < t;
    if (Len(StartOf(a), StartOf(b)) >= t || Len(EndOf(a), EndOf(b)) >= t) return false;
    if (a.kind == kKindLine) return true;
    return Len(Centre(a), Centre(b)) < t && std::fabs(Radius(a) - Radius(b)) < t && ArcDirection(a) == ArcDirection(b);
}

// The outlines have the same elements in the same order, starting anywhere along them.
bool SameElements(const Shape& a, const Shape& b) {
    if (a.size() != b.size()) return false;
    for (size_t shift = 0; shift < a.size(); ++shift) {
        bool all = true;
        for (size_t i = 0; i < a.size() && all; ++i) all = SameElement(a[i], b[(i + shift) % b.size()]);
        if (all) return true;
    }
    return false;
}

// The largest distance from a sampled point of one outline to the other, both ways.
double Hausdorff(const Shape& a, const Shape& b) {
    double d = 0.0;
    for (Point2 p : Samples(a, 16)) d = std::max(d, DistanceToShape(p, b));
    for (Point2 p : Samples(b, 16)) d = std::max(d, DistanceToShape(p, a));
    return d;
}

double Perimeter(const Shape& s) {
    double p = 0.0;
    for (const ElementRecord& e : s)
        p += e.kind == kKindLine ? Len(StartOf(e), EndOf(e)) : Radius(e) * std::fabs(Sweep(e));
    return p;
}

// "" when the outlines are one: the same elements, or where a merge split them otherwise (a vertex between
// two nearly collinear lines, which the crossing of two nearly parallel sides places only to within some
// 1e-6 along them; a sliver of an arc one way keeps and the other joins to its neighbour), the same area
// (within 1e-6 times the perimeter, what moving the outline by 1e-6 could change) and a Hausdorff distance
// below 1e-6.
std::string Difference(const Shape& a, const Shape& b) {
    if (SameElements(a, b)) return "";
    double area = std::fabs(std::fabs(SignedArea(a)) - std::fabs(SignedArea(b))), apart = Hausdorff(a, b);
    if (area < 1e-6 * Perimeter(a) && apart < 1e-6) return "";
    return "other elements (" + std::to_string(a.size()) + " against " + std::to_string(b.size()) +
           "), areas apart by " + std::to_string(area) + ", Hausdorff distance " + std::to_string(apart);
}

class ContourUnion : public RowDrawingTest {
protected:
    // Row 11's contour of the figure drawn afresh, made the given way; -1 when none was made, with a
    // message, or with anything else left in the drawing.
    int32_t Contour(const Shape& figure, double x, double R, ::ContourUnion way) {
        std::vector<int32_t> before = vekbuild::AllSegments();
        int32_t seg = Draw(figure, kFigureLayer);
        FigureRef result{0, -1};
        if (!MakeContourClearance(kRow11, FigureRef{3, seg}, &result, x, R, way) || VekHstMessageCount() > 0) return -1;
        std::vector<int32_t> after = vekbuild::AllSegments();
        std::set<int32_t> want(before.begin(), before.end());
        want.insert({seg, result.id});
        return std::set<int32_t>(after.begin(), after.end()) == want ? result.id : -1;
    }

    // "" when the tree's contour of the figure is the one-at-a-time contour, else how they differ.
    std::string Compare(const Shape& figure, double x, double R) {
        VekHstReset();
        int32_t tree = Contour(figure, x, R, ::ContourUnion::kTree);
        int32_t single = Contour(figure, x, R, ::ContourUnion::kOneAtATime);
        if (tree == -1 || single == -1)
            return tree == -1 ? "the tree made no clean contour" : "one at a time made none";
        return Difference(Outline(tree), Outline(single));
    }
};

// The benchmark's gears and wavy outlines, and the same with a minimum radius above the distance, which
// adds circles at the outward corners (gear) and in place of the bands of small outward arcs (wavy).
TEST_F(ContourUnion, TheBenchmarkFiguresAsOneAtATime) {
    struct Row {
        const char* name;
        bool gear;
        int m;
        double x, R;
    };
    const Row rows[] = {{"gear 64", true, 64, 5, 3},      {"gear 256", true, 256, 5, 3},
                        {"gear R > x", true, 64, 2, 5},   {"wavy 64", false, 64, 1, 0.5},
                        {"wavy 256", false, 256, 1, 0.5}, {"wavy R > x", false, 64, 1, 4}};
    for (const Row& row : rows) {
        VekHstReset();
        int32_t seg = row.gear ? benchfigures::Gear(row.m) : benchfigures::Wavy(row.m);
        Shape figure = Outline(seg);
        EXPECT_EQ(Compare(figure, row.x, row.R), "") << row.name;
    }
}

TEST_F(ContourUnion, SeededRandomFiguresAsOneAtATime) {
    using namespace randomfigures;
    const Recipe recipes[] = {{5, 24, 0.25, 0.25, 0.0, 0.0, 20.0, 6.0},
                              {4, 16, 0.15, 0.1, 0.4, 0.4, 20.0, 6.0},
                              {3, 14, 0.1, 0.1, 0.5, 0.4, 3.0, 15.0}};
    Rng rng(2020);
    for (int k = 0; k < 300; ++k) {
        Case c = NextCase(&rng, recipes[k % 3], k);
        std::string wrong = Compare(c.figure, c.x, c.R);
        EXPECT_EQ(wrong, "") << "figure " << k << " (x " << c.x << ", R " << c.R << "):\n" << Describe(c.figure);
    }
}

// Where the host refuses a merge of the tree, the contour is made one piece at a time: a refusal that
// passes gives the same contour and leaves nothing of the tree; one that lasts fails the first piece's
// merge, which the message names, and leaves the contour as it started (the figure's copy on the row's
// layer).
TEST_F(ContourUnion, ARefusedMergeOfTheTreeFallsBackToOneAtATime) {
    const Shape gear = Outline(benchfigures::Gear(64));
    VekHstReset();
    int32_t single = Contour(gear, 5, 3, ::ContourUnion::kOneAtATime);
    ASSERT_NE(single, -1);
    const Shape want = Outline(single);
    // The first copy is the contour's start; the second, the tree's first merge's working copy.
    VekHstReset();
    VekHstFailCalls("VekSgmEditSegment", 1, 1);
    int32_t once = Contour(gear, 5, 3, ::ContourUnion::kTree);
    ASSERT_NE(once, -1) << (VekHstMessageCount() > 0 ? VekHstMessageText(0) : "");
    EXPECT_EQ(Difference(Outline(once), want), "");

    VekHstReset();
    int32_t seg = Draw(gear, kFigureLayer);
    VekHstFailCalls("VekSgmEditSegment", 1, 1000000);
    FigureRef result{0, -1};
    EXPECT_FALSE(MakeContourClearance(kRow11, FigureRef{3, seg}, &result, 5, 3));
    VekHstClearFaults();
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"형상을 Join 할 수 없습니다.(1)");
    std::vector<int32_t> left = vekbuild::AllSegments();
    ASSERT_EQ(left.size(), 2u);
    int32_t contour = left[0] == seg ? left[1] : left[0];
    EXPECT_EQ(VekSgmGetLayer(contour), kRow11.layer);
    EXPECT_NEAR(std::fabs(SignedArea(Outline(contour))), std::fabs(SignedArea(gear)), 1e-6);
}

}  // namespace
