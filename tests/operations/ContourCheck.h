// Independent geometry for checking contours: distances to a figure's own elements, exact areas of
// outlines of lines and arcs, inside tests, sampling, and a picture of both outlines on failure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/RowRecords.h"
#include "veklib/Build.h"

namespace contourcheck {

// A fresh drawing, no fault armed, and contour row 11 on layer 7 in colour 3 and line type 2.
// Row 11 as the contour tests run it: layer 7, colour 3, line type 2 (its distance and radius are given
// to each call).
inline const ContourRow kRow11{11, false, 7, 5.0, 3.0, 3, 2};

class RowDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        VekHstClearFaults();
    }
    void TearDown() override { VekHstClearFaults(); }
};

// An outline as the test knows it: lines, arcs and circles in chain order.
using Shape = std::vector<ElementRecord>;

const double kPi = 4.0 * std::atan(1.0);

inline double Len(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
inline double Angle(Point2 c, Point2 p) { return std::atan2(p.y - c.y, p.x - c.x); }
inline double Wrap(double a) {
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// The signed angle an arc sweeps from its start to its end: negative clockwise; a full turn when its
// ends meet. Circles sweep a whole counter-clockwise turn from angle 0.
inline double Sweep(const ElementRecord& e) {
    if (e.kind == kKindCircle) return 2.0 * kPi;
    double a1 = Angle(ArcCentre(e), ArcStart(e)), a2 = Angle(ArcCentre(e), ArcEnd(e));
    double span = ArcIsClockwise(e) ? Wrap(a1 - a2) : Wrap(a2 - a1);
    if (Len(ArcStart(e), ArcEnd(e)) < 1e-9) span = 2.0 * kPi;
    return ArcIsClockwise(e) ? -span : span;
}
inline Point2 Centre(const ElementRecord& e) { return e.kind == kKindCircle ? CircleCentre(e) : ArcCentre(e); }
inline double Radius(const ElementRecord& e) { return e.kind == kKindCircle ? CircleRadius(e) : ArcRadius(e); }
inline double StartAngle(const ElementRecord& e) {
    return e.kind == kKindCircle ? 0.0 : Angle(ArcCentre(e), ArcStart(e));
}

// The point at fraction f (0 start, 1 end) along an element.
inline Point2 PointAt(const ElementRecord& e, double f) {
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        return Point2{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    }
    double a = StartAngle(e) + f * Sweep(e);
    Point2 c = Centre(e);
    return Point2{c.x + Radius(e) * std::cos(a), c.y + Radius(e) * std::sin(a)};
}
inline Point2 StartOf(const ElementRecord& e) { return PointAt(e, 0.0); }
inline Point2 EndOf(const ElementRecord& e) { return PointAt(e, 1.0); }

inline double DistanceToElement(Point2 p, const ElementRecord& e) {
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return Len(p, Point2{a.x + t * dx, a.y + t * dy});
    }
    Point2 c = Centre(e);
    double sweep = Sweep(e);
    double along = sweep < 0.0 ? Wrap(StartAngle(e) - Angle(c, p)) : Wrap(Angle(c, p) - StartAngle(e));
    if (along <= std::fabs(sweep) + 1e-12) return std::fabs(Len(c, p) - Radius(e));
    return std::min(Len(p, StartOf(e)), Len(p, EndOf(e)));
}

inline double DistanceToShape(Point2 p, const Shape& shape) {
    double d = 1e300;
    for (const ElementRecord& e : shape) d = std::min(d, DistanceToElement(p, e));
    return d;
}

// Green's theorem over lines and arcs: positive counter-clockwise, negative clockwise.
inline double SignedArea(const Shape& outline) {
    double twice = 0.0;
    for (const ElementRecord& e : outline) {
        if (e.kind == kKindLine) {
            Point2 a = LineStart(e), b = LineEnd(e);
            twice += a.x * b.y - b.x * a.y;
            continue;
        }
        Point2 c = Centre(e);
        double r = Radius(e), a1 = StartAngle(e), a2 = a1 + Sweep(e);
        twice += r * r * (a2 - a1) + c.x * r * (std::sin(a2) - std::sin(a1)) - c.y * r * (std::cos(a2) - std::cos(a1));
    }
    return twice / 2.0;
}

// Points along every element at the interior fractions (k + 0.5) / perElement.
inline std::vector<Point2> Samples(const Shape& outline, int perElement) {
    std::vector<Point2> pts;
    for (const ElementRecord& e : outline)
        for (int k = 0; k < perElement; ++k) pts.push_back(PointAt(e, (k + 0.5) / perElement));
    return pts;
}

// The outward normal at fraction f of an element of an outline with the given sense.
inline Point2 OutwardNormal(const ElementRecord& e, double f, bool clockwise) {
    Point2 left;
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        double l = Len(a, b);
        left = Point2{-(b.y - a.y) / l, (b.x - a.x) / l};
    } else {
        Point2 c = Centre(e), p = PointAt(e, f);
        double r = Len(c, p), s = Sweep(e) < 0.0 ? 1.0 : -1.0;  // clockwise travel has the centre on the right
        left = Point2{s * (p.x - c.x) / r, s * (p.y - c.y) / r};
    }
    return clockwise ? left : Point2{-left.x, -left.y};
}

// A fine polygon of the outline, for inside tests away from the outline.
inline std::vector<Point2> Polygon(const Shape& outline) {
    std::vector<Point2> pts;
    for (const ElementRecord& e : outline) {
        int steps = e.kind == kKindLine ? 1 : std::max(8, static_cast<int>(std::fabs(Sweep(e)) / (2.0 * kPi) * 720));
        for (int k = 0; k < steps; ++k) pts.push_back(PointAt(e, static_cast<double>(k) / steps));
    }
    return pts;
}
inline bool Inside(const std::vector<Point2>& poly, Point2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// The resolved outline of a segment as the host draws it (corners as arcs, neighbours trimmed).
inline Shape Outline(int32_t seg) {
    int32_t n = VekHstGetOutline(seg, nullptr, nullptr, 0);
    Shape shape(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) VekHstGetOutline(seg, shape.data(), nullptr, n);
    return shape;
}

// The stored kinds of a segment's elements, in chain order.
inline std::vector<int32_t> StoredKinds(int32_t seg) {
    std::vector<int32_t> kinds;
    for (int32_t e : vekbuild::ElementIds(seg)) {
        ElementRecord r{};
        FigureRef ref{0, e};
        VekFigGetFigure(&ref, &r);
        kinds.push_back(r.kind);
    }
    return kinds;
}

// Builds the shape in the drawing as one closed segment, in the order given.
inline int32_t Draw(const Shape& shape, int32_t layer) {
    int32_t seg = vekbuild::NewSegment(layer);
    for (const ElementRecord& e : shape) vekbuild::AddRecord(seg, e);
    VekFigSetClosed(seg, 1);
    return seg;
}

// The same outline travelled the other way.
inline Shape Reversed(const Shape& shape) {
    Shape out;
    for (auto it = shape.rbegin(); it != shape.rend(); ++it) {
        ElementRecord e = *it;
        if (e.kind == kKindLine) e = MakeLineRecord(LineEnd(*it), LineStart(*it));
        if (e.kind == kKindArc)
            e = MakeArcRecord(ArcCentre(*it), ArcEnd(*it), ArcStart(*it), ArcRadius(*it),
                              ArcIsClockwise(*it) ? kArcCounterClockwise : kArcClockwise);
        out.push_back(e);
    }
    return out;
}

// Shape builders.
inline ElementRecord Line(Point2 a, Point2 b) { return MakeLineRecord(a, b); }
inline ElementRecord Arc(Point2 c, Point2 s, Point2 e, int32_t direction) {
    return MakeArcRecord(c, s, e, Len(c, s), direction);
}
inline Shape PolygonShape(const std::vector<Point2>& pts) {
    Shape s;
    for (size_t i = 0; i < pts.size(); ++i) s.push_back(Line(pts[i], pts[(i + 1) % pts.size()]));
    return s;
}

// An SVG of the figure and the result in the build folder, for looking at a failure.
inline void WritePicture(const std::string& name, const Shape& figure, const Shape& result) {
    std::string path = std::string(TRELMOR_BUILD_DIR) + "/" + name + ".svg";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    std::vector<Point2> a = Polygon(figure), b = Polygon(result);
    for (const auto* poly : {&a, &b})
        for (Point2 p : *poly)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    std::fprintf(f, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='%g %g %g %g'>\n", x0 - 1, -y1 - 1, x1 - x0 + 2,
                 y1 - y0 + 2);
    const char* colours[2] = {"blue", "red"};
    int i = 0;
    for (const auto* poly : {&a, &b}) {
        std::fprintf(f, "<polygon fill='none' stroke='%s' stroke-width='0.1' points='", colours[i++]);
        for (Point2 p : *poly) std::fprintf(f, "%g,%g ", p.x, -p.y);
        std::fprintf(f, "'/>\n");
    }
    std::fprintf(f, "</svg>\n");
    std::fclose(f);
}

// What a contour must satisfy whatever the figure.
struct Expect {
    double x = 0.0;
    double R = 0.0;
    bool exact = true;  // every point at x (R <= x); otherwise at least x
};

// Checks a result outline against the figure it surrounds: closed, clockwise, every sampled point at the
// right distance from the figure's own elements, the figure inside, and (exact) a ring just outside
// farther than x; arcs of radius at least R when R > x. Writes a picture on failure.
inline void ExpectContour(const std::string& name, const Shape& figure, int32_t resultSeg, const Expect& want) {
    Shape result = Outline(resultSeg);
    ASSERT_FALSE(result.empty()) << name;
    bool before = ::testing::Test::HasFailure();
    EXPECT_TRUE(VekFigIsClosed(resultSeg)) << name;
    for (size_t i = 0; i < result.size(); ++i) {
        Point2 end = EndOf(result[i]), next = StartOf(result[(i + 1) % result.size()]);
        EXPECT_LT(Len(end, next), 1e-6) << name << ": gap after element " << i;
    }
    std::vector<Point2> pts = Samples(result, 16);
    double nearest = 1e300;
    for (Point2 p : pts) {
        double d = DistanceToShape(p, figure);
        nearest = std::min(nearest, d);
        if (want.exact) {
            EXPECT_NEAR(d, want.x, 1e-6) << name << " at (" << p.x << ", " << p.y << ")";
        } else {
            EXPECT_GE(d, want.x - 1e-6) << name << " at (" << p.x << ", " << p.y << ")";
        }
    }
    EXPECT_NEAR(nearest, want.x, 1e-6) << name << ": the nearest points of the result lie at x";
    std::vector<Point2> poly = Polygon(result);
    for (Point2 p : Samples(figure, 8)) EXPECT_TRUE(Inside(poly, p)) << name << ": figure point outside the result";
    bool clockwise = SignedArea(result) < 0.0;
    if (want.exact) {
        for (const ElementRecord& e : result) {
            for (int k = 0; k < 8; ++k) {
                double f = (k + 0.5) / 8;
                Point2 p = PointAt(e, f), n = OutwardNormal(e, f, clockwise);
                Point2 out{p.x + 1e-3 * n.x, p.y + 1e-3 * n.y};
                EXPECT_GT(DistanceToShape(out, figure), want.x + 1e-4) << name << ": ring point nearer than x";
            }
        }
    }
    // Corner arcs turn with the outline (clockwise in a clockwise outline); hollow arcs are no corners.
    if (want.R > want.x) {
        for (const ElementRecord& e : result) {
            if (e.kind != kKindLine && (Sweep(e) < 0.0) == clockwise) {
                EXPECT_GE(Radius(e), want.R - 1e-6) << name << ": corner arc below R";
            }
        }
    }
    if (!before && ::testing::Test::HasFailure()) WritePicture(name, figure, result);
}

}  // namespace contourcheck
