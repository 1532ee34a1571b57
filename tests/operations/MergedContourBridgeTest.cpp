// The outer common tangents of a merged contour's bridges, checked against sampled points of both shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "operations/MergedContourBridge.h"
#include "tests/operations/ContourCheck.h"
#include "tests/operations/RandomFigures.h"

namespace {

using contourcheck::Shape;

// A rectangle with its corners rounded at r (drawn clockwise), or where r is half its width a circle.
Shape RoundedShape(double x0, double y0, double w, double h, double r) {
    if (2.0 * r >= w) return Shape{MakeCircleRecord(Point2{x0 + r, y0 + r}, r)};
    const double x1 = x0 + w, y1 = y0 + h;
    const Point2 a{x0, y1 - r}, b{x0 + r, y1}, c{x1 - r, y1}, d{x1, y1 - r};
    const Point2 e{x1, y0 + r}, f{x1 - r, y0}, g{x0 + r, y0}, k{x0, y0 + r};
    return Shape{contourcheck::Arc({x0 + r, y1 - r}, a, b, kArcClockwise), MakeLineRecord(b, c),
                 contourcheck::Arc({x1 - r, y1 - r}, c, d, kArcClockwise), MakeLineRecord(d, e),
                 contourcheck::Arc({x1 - r, y0 + r}, e, f, kArcClockwise), MakeLineRecord(f, g),
                 contourcheck::Arc({x0 + r, y0 + r}, g, k, kArcClockwise), MakeLineRecord(k, a)};
}

bridge::Shape BridgeShape(const Shape& records) {
    bridge::Shape s;
    EXPECT_TRUE(bridge::ShapeFromRecords(records.data(), static_cast<int32_t>(records.size()), &s));
    return s;
}

// Where the points lie against the infinite line a -> b: the least and the most signed distance (left
// positive).
std::pair<double, double> SideRange(const std::vector<Point2>& points, Point2 a, Point2 b) {
    const double len = contourcheck::Len(a, b);
    double lo = INFINITY, hi = -INFINITY;
    for (Point2 p : points) {
        double d = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
    return {lo, hi};
}

// The tangent from a (on P) to b (on N) touches both and has both wholly on one side, the same for both.
std::string TangentFault(const Shape& P, const Shape& N, Point2 a, Point2 b) {
    if (contourcheck::DistanceToShape(a, P) > 1e-6) return "its start is not on P";
    if (contourcheck::DistanceToShape(b, N) > 1e-6) return "its end is not on N";
    std::vector<Point2> points = contourcheck::Samples(P, 200), onN = contourcheck::Samples(N, 200);
    points.insert(points.end(), onN.begin(), onN.end());
    auto [lo, hi] = SideRange(points, a, b);
    if (lo < -1e-6 && hi > 1e-6) return "the shapes lie on both sides of it";
    return "";
}

// Seeded pairs of rounded rectangles and circles whose bounds lie apart, so their hulls do too: exactly two
// outer tangents, each a hull edge from P to N. At the origin and 1e5 away.
TEST(OuterTangents, TouchBothShapesWithBothOnOneSide) {
    std::mt19937 random(11);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (random() / 4294967296.0); };
    for (int trial = 0; trial < 300; ++trial) {
        const double far = trial % 2 ? 1e5 : 0.0;
        auto shape = [&](double x0, double y0) {
            double w = uniform(1, 60), h = random() % 3 == 0 ? w : uniform(1, 60);
            return RoundedShape(far + x0, far + y0, w, h, h == w ? w / 2 : uniform(0.1, std::min(w, h) / 2));
        };
        Shape P = shape(uniform(-100, 0), uniform(-100, 0));
        // N starts past P's bounds along x or along y, by 1 to 50.
        const bridge::Shape sp = BridgeShape(P);
        const bool alongX = random() % 2 == 0;
        Shape N = shape(alongX ? sp.xMax - far + uniform(1, 50) : uniform(-100, 0),
                        alongX ? uniform(-100, 0) : sp.yMax - far + uniform(1, 50));
        bridge::Bridge b;
        ASSERT_TRUE(bridge::OuterTangents(sp, BridgeShape(N), &b)) << "trial " << trial;
        for (const auto& [a, e] : {std::pair{b.a1, b.b1}, std::pair{b.a2, b.b2}}) {
            std::string fault = TangentFault(P, N, a, e);
            EXPECT_EQ(fault, "") << "trial " << trial << ": from (" << a.x << ", " << a.y << ") to (" << e.x << ", "
                                 << e.y << ")";
        }
        EXPECT_GT(contourcheck::Len(b.a1, b.a2) + contourcheck::Len(b.b1, b.b2), 1e-3) << "one line twice";
    }
}

// One shape holding the other has no outer tangent: the outer one reaches farther in every direction.
TEST(OuterTangents, NoneWhereOneShapeHoldsTheOther) {
    bridge::Bridge b;
    const bridge::Shape big = BridgeShape(RoundedShape(0, 0, 100, 60, 10));
    EXPECT_FALSE(bridge::OuterTangents(big, BridgeShape(RoundedShape(30, 20, 10, 10, 5)), &b));
    EXPECT_FALSE(bridge::OuterTangents(BridgeShape(RoundedShape(30, 20, 20, 10, 2)), big, &b));
}

// The heights where a ray from a point is most easily miscounted: the outline's vertices, its arcs' tops
// and bottoms, and points on its elements.
std::vector<Point2> TrickyPoints(const Shape& outline, std::mt19937* random, double xMin, double xMax) {
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * ((*random)() / 4294967296.0); };
    std::vector<double> heights;
    for (const ElementRecord& e : outline) {
        heights.push_back(contourcheck::StartOf(e).y);
        if (e.kind != kKindLine)
            for (double side : {1.0, -1.0}) heights.push_back(contourcheck::Centre(e).y + side * contourcheck::Radius(e));
    }
    std::vector<Point2> points = contourcheck::Samples(outline, 3);
    for (double y : heights)
        for (int k = 0; k < 4; ++k) points.push_back(Point2{uniform(xMin, xMax), y});
    return points;
}

// Random outlines of lines, hollow and bulging arcs, either way round, at the origin and 1e5 away, their
// ends up to 5e-7 apart as the host leaves them: at random points, at the heights of their vertices and
// of their arcs' tops and bottoms, and on them, the locator says what the outline's winding and distance
// computed here say (points within a hair of the tolerance are passed over).
TEST(Locator, AgreesWithTheWindingOfRandomOutlines) {
    std::mt19937 random(5);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (random() / 4294967296.0); };
    const randomfigures::Recipe recipe{4, 30, 0.2, 0.2, 0.4, 0.4, 5, 5};
    std::vector<Shape> outlines{{MakeCircleRecord({3, 4}, 10)}, RoundedShape(0, 0, 40, 20, 5)};
    for (int k = 0; k < 60; ++k) {
        Shape f = randomfigures::RandomFigure(&random, recipe);
        if (k % 2) f = contourcheck::Reversed(f);
        if (k % 3 == 0) f = randomfigures::Translated(f, {1e5, -1e5});
        if (k % 4 == 0)
            for (ElementRecord& e : f)
                if (e.kind == kKindLine) SetLineEnd(&e, Point2{LineEnd(e).x + 5e-7, LineEnd(e).y - 3e-7});
        outlines.push_back(f);
    }
    for (size_t k = 0; k < outlines.size(); ++k) {
        const Shape& outline = outlines[k];
        const bridge::Shape shape = BridgeShape(outline);
        bridge::Locator locator;
        bridge::BuildLocator(shape, &locator);
        std::vector<Point2> points = TrickyPoints(outline, &random, shape.xMin - 5, shape.xMax + 5);
        for (int i = 0; i < 400; ++i)
            points.push_back(Point2{uniform(shape.xMin - 5, shape.xMax + 5), uniform(shape.yMin - 5, shape.yMax + 5)});
        for (Point2 p : points) {
            double d = contourcheck::DistanceToShape(p, outline);
            if (d > 0.5e-6 && d < 2e-6) continue;
            int32_t want = d <= 0.5e-6 ? 2 : contourcheck::Encloses(outline, p) ? 0 : 1;
            EXPECT_EQ(bridge::Locate(locator, p), want)
                << "outline " << k << " at (" << p.x << ", " << p.y << "), " << d << " from it";
        }
    }
}

}  // namespace
