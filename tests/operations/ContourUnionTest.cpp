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

    // "" when the traced contour and the tree's contour of the figure are the one-at-a-time contour,
    // else how they differ. The traced contour is made with every outline merge of the host refused, so
    // that no merge can stand in for it.
    std::string Compare(const Shape& figure, double x, double R) {
        VekHstReset();
        int32_t single = Contour(figure, x, R, ::ContourUnion::kOneAtATime);
        int32_t tree = Contour(figure, x, R, ::ContourUnion::kTree);
        VekHstFailCalls("VekAriItsSgmSgm", 0, 1000000);
        int32_t traced = Contour(figure, x, R, ::ContourUnion::kTraced);
        VekHstClearFaults();
        if (tree == -1 || single == -1 || traced == -1)
            return single == -1 ? "one at a time made none"
                   : tree == -1 ? "the tree made no clean contour"
                                : "the trace made no clean contour";
        std::string wrong = Difference(Outline(tree), Outline(single));
        if (!wrong.empty()) return "the tree: " + wrong;
        wrong = Difference(Outline(traced), Outline(single));
        return wrong.empty() ? "" : "the trace: " + wrong;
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

// A convex polygon of n vertices at random angles round an ellipse, clockwise; with `bowed`, about half
// its sides bow outward as arcs, each of a sweep below 0.9 of the smaller turn at its two ends, so that
// every join still turns outward.
Shape RandomConvex(std::mt19937* rng, int n, bool bowed) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(-2.0 * kPi * (i + 0.8 * unit(*rng)) / n);
    const double a = 10.0 + 30.0 * unit(*rng), b = 5.0 + 20.0 * unit(*rng);
    std::vector<Point2> pts;
    for (double t : angles) pts.push_back(Point2{a * std::cos(t), b * std::sin(t)});
    // The turn at each vertex, right-positive.
    std::vector<double> turn(n);
    for (int i = 0; i < n; ++i) {
        Point2 in = Sub(pts[i], pts[(i + n - 1) % n]), out = Sub(pts[(i + 1) % n], pts[i]);
        turn[i] = -std::atan2(Cross(in, out), Dot(in, out));
    }
    Shape shape;
    for (int i = 0; i < n; ++i) {
        Point2 p = pts[i], q = pts[(i + 1) % n];
        double sweep = 0.9 * std::min(turn[i], turn[(i + 1) % n]) * unit(*rng);
        if (!bowed || unit(*rng) < 0.5 || sweep < 1e-3) {
            shape.push_back(Line(p, q));
            continue;
        }
        // Bowing outward (to the left): the centre lies to the right of the chord.
        Point2 mid{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0}, d = UnitOf(Sub(q, p)), right{d.y, -d.x};
        double half = Len(p, q) / 2.0;
        Point2 c = Along(mid, right, half / std::tan(sweep / 2.0));
        shape.push_back(Arc(c, p, q, kArcClockwise));
    }
    return shape;
}

// A rectangle with rounded corners of radius r, clockwise from its top left.
Shape RoundedRectangle(double w, double h, double r) {
    return {Line({r, h}, {w - r, h}), Arc({w - r, h - r}, {w - r, h}, {w, h - r}, kArcClockwise),
            Line({w, h - r}, {w, r}), Arc({w - r, r}, {w, r}, {w - r, 0}, kArcClockwise),
            Line({w - r, 0}, {r, 0}), Arc({r, r}, {r, 0}, {0, r}, kArcClockwise),
            Line({0, r}, {0, h - r}), Arc({r, h - r}, {0, h - r}, {r, h}, kArcClockwise)};
}

// Every intersection of the host refused: neither a merge nor the trace can make a contour.
void RefuseIntersections() {
    for (const char* name : {"VekAriItsSgmSgm", "VekAriItsLinLin", "VekAriItsLinArc", "VekAriItsArcArc"})
        VekHstFailCalls(name, 0, 1000000);
}

// A convex figure with R <= x is grown straight into its contour: with every intersection of the host
// refused, neither a merge nor the trace could make it, and it is the contour the pieces make one at a
// time.
TEST_F(ContourUnion, ConvexFiguresGrownAsOneAtATime) {
    std::mt19937 rng(77);
    struct Row {
        std::string name;
        Shape figure;
        double x, R;
    };
    std::vector<Row> rows = {{"rectangle", PolygonShape({{0, 20}, {40, 20}, {40, 0}, {0, 0}}), 5, 3},
                             {"rounded rectangle", RoundedRectangle(40, 20, 4), 5, 5},
                             {"rounded rectangle, x below the fillets", RoundedRectangle(40, 20, 4), 0.5, 0},
                             {"counter-clockwise triangle", Reversed(PolygonShape({{0, 0}, {3, 9}, {10, 1}})), 2, 1}};
    for (int n : {3, 5, 12, 40}) {
        std::vector<Point2> regular;
        for (int i = 0; i < n; ++i)
            regular.push_back({10 * std::cos(-2 * kPi * i / n), 10 * std::sin(-2 * kPi * i / n)});
        rows.push_back({"regular " + std::to_string(n), PolygonShape(regular), 3, 1});
    }
    for (int k = 0; k < 24; ++k)
        rows.push_back({"random convex " + std::to_string(k), RandomConvex(&rng, 3 + k % 9, k % 2 == 1), 0.5 + k % 5,
                        (0.5 + k % 5) * 0.3 * (k % 4)});
    for (const Row& row : rows) {
        VekHstReset();
        int32_t single = Contour(row.figure, row.x, row.R, ::ContourUnion::kOneAtATime);
        ASSERT_NE(single, -1) << row.name;
        const Shape want = Outline(single);
        VekHstReset();
        RefuseIntersections();
        int32_t grown = Contour(row.figure, row.x, row.R, ::ContourUnion::kTraced);
        VekHstClearFaults();
        ASSERT_NE(grown, -1) << row.name << ": not grown directly\n" << Describe(row.figure);
        EXPECT_EQ(Difference(Outline(grown), want), "") << row.name << "\n" << Describe(row.figure);
        EXPECT_EQ(CheckContour(row.figure, Outline(grown), row.x, row.R), "") << row.name;
    }
}

// A figure that is not convex, or R above x, is not grown directly: with the host's intersections refused
// its contour cannot be made.
TEST_F(ContourUnion, OnlyConvexFiguresWithRUpToXAreGrownDirectly) {
    const Shape notch = PolygonShape({{0, 20}, {40, 20}, {40, 0}, {25, 0}, {20, 2}, {15, 0}, {0, 0}});
    const Shape rectangle = PolygonShape({{0, 20}, {40, 20}, {40, 0}, {0, 0}});
    const Shape hollowSide = {Line({0, 20}, {40, 20}), Line({40, 20}, {40, 0}), Line({40, 0}, {0, 0}),
                              Arc({-5, 10}, {0, 0}, {0, 20}, kArcCounterClockwise)};
    struct Row {
        const char* name;
        const Shape& figure;
        double x, R;
    } rows[] = {{"a shallow notch", notch, 5, 3}, {"R above x", rectangle, 5, 8}, {"a hollow side", hollowSide, 2, 1}};
    for (const Row& row : rows) {
        VekHstReset();
        RefuseIntersections();
        EXPECT_EQ(Contour(row.figure, row.x, row.R, ::ContourUnion::kTraced), -1) << row.name;
        VekHstClearFaults();
    }
}

// Where the host refuses the intersections the trace needs, the contour is the union of the pieces in a
// tree, the same outline; nothing of the trace is left.
TEST_F(ContourUnion, WhereTheTraceCannotBeMadeTheTreeMakesTheSameContour) {
    const Shape gear = Outline(benchfigures::Gear(64));
    for (const char* refused : {"VekAriItsLinLin", "VekAriItsArcArc"}) {
        SCOPED_TRACE(refused);
        VekHstReset();
        int32_t single = Contour(gear, 5, 3, ::ContourUnion::kOneAtATime);
        ASSERT_NE(single, -1);
        VekHstFailCalls(refused, 0, 1000000);
        int32_t fallen = Contour(gear, 5, 3, ::ContourUnion::kTraced);
        VekHstClearFaults();
        ASSERT_NE(fallen, -1);
        EXPECT_EQ(Difference(Outline(fallen), Outline(single)), "");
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
    EXPECT_FALSE(MakeContourClearance(kRow11, FigureRef{3, seg}, &result, 5, 3, ::ContourUnion::kTree));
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
