// The outer outline of curves' arrangement, against closed-form areas and the walk's own promises.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/OuterOutline.h"
#include "tests/geometry/Support.h"

namespace {

using geomtest::kTestPi;
using geomtest::SignedArea;

std::vector<ElementRecord> Square(double x0, double y0, double side) {
    Point2 a{x0, y0}, b{x0 + side, y0}, c{x0 + side, y0 + side}, d{x0, y0 + side};
    return {MakeLineRecord(a, b), MakeLineRecord(b, c), MakeLineRecord(c, d), MakeLineRecord(d, a)};
}

// The area two circles of radius r, their centres d apart (d < 2r), have in common.
double Lens(double r, double d) {
    return 2.0 * r * r * std::acos(d / (2.0 * r)) - d / 2.0 * std::sqrt(4.0 * r * r - d * d);
}

// Consecutive elements meet within 1e-6 and the outline closes.
std::string Gaps(const std::vector<ElementRecord>& out) {
    auto start = [](const ElementRecord& e) { return e.kind == kKindLine ? LineStart(e) : ArcStart(e); };
    auto end = [](const ElementRecord& e) { return e.kind == kKindLine ? LineEnd(e) : ArcEnd(e); };
    for (size_t i = 0; i < out.size() && out.size() > 1; ++i) {
        Point2 p = end(out[i]), q = start(out[(i + 1) % out.size()]);
        if (std::hypot(p.x - q.x, p.y - q.y) >= 1e-6) return "a gap after element " + std::to_string(i);
    }
    return "";
}

class OuterOutline : public geomtest::DrawingTest {};

// Each set of curves and the area of its outer outline, worked out here: clockwise always.
TEST_F(OuterOutline, EncloseWhatTheCurvesEnclose) {
    struct Row {
        const char* name;
        std::vector<ElementRecord> curves;
        double area;
        size_t elements;
    };
    std::vector<Row> rows;
    rows.push_back({"two circles crossing",
                    {MakeCircleRecord({0, 0}, 5), MakeCircleRecord({6, 0}, 5)},
                    2.0 * kTestPi * 25.0 - Lens(5.0, 6.0),
                    2});
    std::vector<ElementRecord> squareAndHole = Square(0, 0, 10);
    squareAndHole.push_back(MakeCircleRecord({5, 5}, 2));  // within: on no outer face
    rows.push_back({"a square with a circle inside", squareAndHole, 100.0, 4});
    std::vector<ElementRecord> capped = Square(0, 0, 10);
    capped.push_back(MakeCircleRecord({10, 5}, 5));  // half of it sticks out
    rows.push_back({"a square capped by a half disc", capped, 100.0 + kTestPi * 12.5, 4});
    std::vector<ElementRecord> overlapping = Square(0, 0, 10);
    for (const ElementRecord& e : Square(5, 0, 10)) overlapping.push_back(e);  // shares a stretch of the base
    // Stretches of different curves along one line stay apart (the normalising pass joins them).
    rows.push_back({"squares sharing part of a side", overlapping, 150.0, 8});
    rows.push_back({"a circle holding everything",
                    {MakeCircleRecord({0, 0}, 50), MakeCircleRecord({3, 1}, 4)},
                    kTestPi * 2500.0,
                    1});
    for (const Row& row : rows) {
        std::vector<ElementRecord> out;
        ASSERT_TRUE(TraceOuterOutline(row.curves, &out)) << row.name;
        EXPECT_EQ(Gaps(out), "") << row.name;
        EXPECT_NEAR(SignedArea(out), -row.area, 1e-9 * row.area) << row.name;
        EXPECT_EQ(out.size(), row.elements) << row.name;
    }
}

// A refused intersection or a curve of another kind makes nothing.
TEST_F(OuterOutline, RefusalsAndOtherKindsGiveNothing) {
    std::vector<ElementRecord> out;
    VekHstFailCalls("VekAriItsArcArc", 0, 1);
    EXPECT_FALSE(TraceOuterOutline({MakeCircleRecord({0, 0}, 5), MakeCircleRecord({6, 0}, 5)}, &out));
    EXPECT_TRUE(out.empty());
    VekHstClearFaults();
    std::vector<ElementRecord> withPoint = Square(0, 0, 1);
    withPoint.push_back(MakePointRecord({0.5, 0.5}));
    EXPECT_FALSE(TraceOuterOutline(withPoint, &out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
