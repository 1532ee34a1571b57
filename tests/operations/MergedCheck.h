// What every merged contour must be, checked by the test's own geometry: one closed outline that does not
// cross or touch itself, holding every input contour, and, for contours that lie apart, within their
// convex hull.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/operations/ContourCheck.h"

namespace mergedcheck {

using contourcheck::Shape;

// A polygon through the outline with a corner at least every `degrees` along its arcs.
inline std::vector<Point2> CoarsePolygon(const Shape& outline, double degrees) {
    std::vector<Point2> pts;
    for (const ElementRecord& e : outline) {
        int steps = e.kind == kKindLine ? 1
                                        : std::max(2, static_cast<int>(std::ceil(std::fabs(contourcheck::Sweep(e)) *
                                                                                 180.0 / contourcheck::kPi / degrees)));
        for (int k = 0; k < steps; ++k) pts.push_back(contourcheck::PointAt(e, static_cast<double>(k) / steps));
    }
    return pts;
}

inline double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The two segments have a point in common (touching included).
inline bool SegmentsTouch(Point2 p1, Point2 p2, Point2 q1, Point2 q2) {
    double d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2), d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
    auto between = [](Point2 a, Point2 b, Point2 p) {
        return std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 &&
               std::min(a.y, b.y) - 1e-12 <= p.y && p.y <= std::max(a.y, b.y) + 1e-12;
    };
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    const double t = 1e-12;
    return (std::fabs(d1) < t && between(q1, q2, p1)) || (std::fabs(d2) < t && between(q1, q2, p2)) ||
           (std::fabs(d3) < t && between(p1, p2, q1)) || (std::fabs(d4) < t && between(p1, p2, q2));
}

// Index pairs of segments of the closed polygon that meet although they are not neighbours: none for a
// simple outline. Segments are swept in order of their left ends.
inline size_t SelfContacts(const std::vector<Point2>& poly) {
    size_t n = poly.size(), found = 0;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    auto left = [&](size_t i) { return std::min(poly[i].x, poly[(i + 1) % n].x); };
    auto right = [&](size_t i) { return std::max(poly[i].x, poly[(i + 1) % n].x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return left(a) < left(b); });
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n && left(order[b]) <= right(order[a]); ++b) {
            size_t i = order[a], j = order[b];
            if ((i + 1) % n == j || (j + 1) % n == i) continue;
            if (SegmentsTouch(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) ++found;
        }
    return found;
}

// The convex hull of the points, counter-clockwise (monotone chain).
inline std::vector<Point2> ConvexHull(std::vector<Point2> pts) {
    std::sort(pts.begin(), pts.end(), [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
    return hull;
}

// How far the point lies outside the convex polygon (counter-clockwise); 0 inside.
inline double OutsideHull(const std::vector<Point2>& hull, Point2 p) {
    double worst = 0.0;
    for (size_t i = 0; i < hull.size(); ++i) {
        Point2 a = hull[i], b = hull[(i + 1) % hull.size()];
        double l = contourcheck::Len(a, b);
        if (l > 0) worst = std::max(worst, -Cross(a, b, p) / l);
    }
    return worst;
}

// Checks the merged outline against the contours it was made of (as they were before the merge).
inline void ExpectMerged(const std::string& name, const std::vector<Shape>& contours, const Shape& merged, bool apart) {
    ASSERT_FALSE(merged.empty()) << name;
    bool before = ::testing::Test::HasFailure();
    for (size_t i = 0; i < merged.size(); ++i)
        EXPECT_LT(
            contourcheck::Len(contourcheck::EndOf(merged[i]), contourcheck::StartOf(merged[(i + 1) % merged.size()])),
            1e-6)
            << name << ": gap after element " << i;
    EXPECT_EQ(SelfContacts(CoarsePolygon(merged, 2.0)), 0u) << name << ": the outline crosses or touches itself";
    std::vector<Point2> poly = contourcheck::Polygon(merged);
    size_t outside = 0;
    for (const Shape& c : contours)
        for (Point2 p : contourcheck::Samples(c, 4))
            if (!contourcheck::Inside(poly, p) && contourcheck::DistanceToShape(p, merged) > 1e-4) ++outside;
    EXPECT_EQ(outside, 0u) << name << ": contour points outside the merged outline";
    if (apart) {
        std::vector<Point2> all;
        for (const Shape& c : contours)
            for (Point2 p : contourcheck::Polygon(c)) all.push_back(p);
        std::vector<Point2> hull = ConvexHull(all);
        double worst = 0.0;
        for (Point2 p : contourcheck::Samples(merged, 4)) worst = std::max(worst, OutsideHull(hull, p));
        EXPECT_LT(worst, 1e-3) << name << ": the outline reaches past the contours' convex hull";
    }
    if (!before && ::testing::Test::HasFailure()) {
        Shape all;
        for (const Shape& c : contours) all.insert(all.end(), c.begin(), c.end());
        contourcheck::WritePicture(name, all, merged);
    }
}

// What the merged outline owes the figures themselves, as their contours at x with corners of at least R
// do: it comes no nearer than x to any of them (less 1e-6), measured element against element, and where
// R > x no arc that turns with it has a radius below R (less 1e-6, or lies within 1e-6 of an arc of R),
// but the circles of the figures that are circles: a circle's contour is the circle r + x, whatever R.
inline void ExpectClearOfFigures(const std::string& name, const std::vector<Shape>& figures, const Shape& merged,
                                 double x, double R) {
    double nearest = 1e300;
    for (const ElementRecord& m : merged)
        for (const Shape& f : figures)
            for (const ElementRecord& e : f) nearest = std::min(nearest, contourcheck::ElementGap(m, e));
    EXPECT_GE(nearest, x - 1e-6) << name << ": nearer than x to a figure";
    if (!(R > x)) return;
    auto circleContour = [&](const ElementRecord& arc) {
        return std::any_of(figures.begin(), figures.end(), [&](const Shape& f) {
            return f.size() == 1 && f[0].kind == kKindCircle &&
                   contourcheck::Len(CircleCentre(f[0]), contourcheck::Centre(arc)) < 1e-6 &&
                   std::fabs(CircleRadius(f[0]) + x - contourcheck::Radius(arc)) < 1e-6;
        });
    };
    const bool clockwise = contourcheck::SignedArea(merged) < 0.0;
    for (const ElementRecord& e : merged)
        if (e.kind != kKindLine && (contourcheck::Sweep(e) < 0.0) == clockwise && contourcheck::Radius(e) < R - 1e-6 &&
            !contourcheck::WithinToleranceOfRadius(e, R) && !circleContour(e))
            ADD_FAILURE() << name << ": an outward arc of radius " << contourcheck::Radius(e) << " below R at ("
                          << contourcheck::PointAt(e, 0.5).x << ", " << contourcheck::PointAt(e, 0.5).y << ")";
}

}  // namespace mergedcheck
