// Seeded random closed figures for the contour's tests: star polygons with short edges and nearly collinear
// vertices, tangent and bulging arcs of both kinds, either sense, at the origin and far from it.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "tests/operations/ContourCheck.h"

namespace randomfigures {

using namespace contourcheck;

// Which features a random figure has.
struct Recipe {
    int minVertices, maxVertices;
    double shortEdges;  // chance of a vertex followed by one 0.003 to 0.05 away
    double collinear;   // chance of a vertex 1e-7 to 1e-4 off the middle of an edge
    double fillets;     // chance of a vertex rounded by a tangent arc (convex or hollow as it turns)
    double bulges;      // chance of a straight stretch bowed into an arc, outward or inward
    double innermost;   // the vertices lie between this and 50 from the centre: low for deep notches and spikes
    double largestX;    // distances from 0.5 to this
};

using Rng = std::mt19937;

inline double Uniform(Rng* rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(*rng); }
inline bool Chance(Rng* rng, double p) { return Uniform(rng, 0.0, 1.0) < p; }
template <class T>
inline T Pick(Rng* rng, std::initializer_list<T> values) {
    std::uniform_int_distribution<size_t> index(0, values.size() - 1);
    return *(values.begin() + static_cast<std::ptrdiff_t>(index(*rng)));
}

// A star polygon about the origin, clockwise, with short edges and nearly collinear
// vertices put in as the recipe says.
inline std::vector<Point2> StarVertices(Rng* rng, const Recipe& recipe) {
    int n = std::uniform_int_distribution<int>(recipe.minVertices, recipe.maxVertices)(*rng);
    std::vector<Point2> base;
    for (int i = 0; i < n; ++i) {
        double a = -2.0 * kPi * (i + Uniform(rng, 0.2, 0.8)) / n, r = Uniform(rng, recipe.innermost, 50.0);
        base.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Point2> pts;
    for (int i = 0; i < n; ++i) {
        Point2 v = base[static_cast<size_t>(i)], next = base[static_cast<size_t>((i + 1) % n)];
        pts.push_back(v);
        Point2 t = UnitOf(Sub(next, v)), left{-t.y, t.x};
        if (Chance(rng, recipe.shortEdges)) {
            double turn = Uniform(rng, -1.2, 1.2), len = Pick(rng, {0.003, 0.01, 0.05});
            Point2 d{t.x * std::cos(turn) - t.y * std::sin(turn), t.x * std::sin(turn) + t.y * std::cos(turn)};
            pts.push_back(Along(v, d, len));
        }
        if (Chance(rng, recipe.collinear)) {
            double off = Pick(rng, {1e-7, 1e-5, 1e-5, 1e-4}) * (Chance(rng, 0.5) ? 1.0 : -1.0);
            pts.push_back(Along(Along(v, t, Len(v, next) * Uniform(rng, 0.3, 0.7)), left, off));
        }
    }
    return pts;
}

// Rounds vertex v (between the lines from p and to q) with a tangent arc of radius rho: clockwise where
// the outline turns right, counter-clockwise (hollow in a clockwise figure) where it turns left. False
// when the sides are too short for it or the turn too slight or too sharp.
inline bool Fillet(Point2 p, Point2 v, Point2 q, double rho, Point2* t1, Point2* t2, ElementRecord* arc) {
    Point2 d1 = UnitOf(Sub(v, p)), d2 = UnitOf(Sub(q, v));
    double turn = std::atan2(Cross(d1, d2), Dot(d1, d2));
    if (std::fabs(turn) < 0.05 || std::fabs(turn) > 2.8) return false;
    double t = rho * std::tan(std::fabs(turn) / 2.0);
    if (t > 0.4 * std::min(Len(p, v), Len(v, q))) return false;
    *t1 = Along(v, d1, -t);
    *t2 = Along(v, d2, t);
    Point2 side = turn < 0.0 ? Point2{d1.y, -d1.x} : Point2{-d1.y, d1.x};
    *arc = MakeArcRecord(Along(*t1, side, rho), *t1, *t2, rho, turn < 0.0 ? kArcClockwise : kArcCounterClockwise);
    return true;
}

// The line a -> b bowed by `bulge` (sagitta over half the chord): outward, clockwise, for bulge > 0.
inline ElementRecord Bowed(Point2 a, Point2 b, double bulge) {
    double half = Len(a, b) / 2.0, s = std::fabs(bulge) * half, r = (half * half + s * s) / (2.0 * s);
    Point2 t = UnitOf(Sub(b, a)), left{-t.y, t.x}, m{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    bool outward = bulge > 0.0;
    Point2 c = Along(m, left, outward ? -(r - s) : (r - s));
    return MakeArcRecord(c, a, b, r, outward ? kArcClockwise : kArcCounterClockwise);
}

inline bool IsSimple(const Shape& shape) { return SelfMeetings(shape).empty(); }

inline Shape Translated(const Shape& shape, Point2 by) {
    Shape out;
    for (ElementRecord e : shape) {
        if (e.kind == kKindLine) e = MakeLineRecord(Along(LineStart(e), by, 1), Along(LineEnd(e), by, 1));
        if (e.kind == kKindArc)
            e = MakeArcRecord(Along(ArcCentre(e), by, 1), Along(ArcStart(e), by, 1), Along(ArcEnd(e), by, 1),
                              ArcRadius(e), ArcDirection(e));
        out.push_back(e);
    }
    return out;
}

// A random simple figure after the recipe, clockwise about the origin.
inline Shape RandomFigure(Rng* rng, const Recipe& recipe) {
    for (;;) {
        std::vector<Point2> pts = StarVertices(rng, recipe);
        const size_t n = pts.size();
        // Each vertex either stays sharp or is rounded; between them run the (trimmed) sides.
        std::vector<Point2> enter(n), leave(n);
        std::vector<ElementRecord> round(n);
        std::vector<bool> rounded(n, false);
        for (size_t i = 0; i < n; ++i) {
            enter[i] = leave[i] = pts[i];
            if (Chance(rng, recipe.fillets))
                rounded[i] = Fillet(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], Uniform(rng, 0.3, 6.0), &enter[i],
                                    &leave[i], &round[i]);
        }
        Shape shape;
        for (size_t i = 0; i < n; ++i) {
            if (rounded[i]) shape.push_back(round[i]);
            Point2 a = leave[i], b = enter[(i + 1) % n];
            if (Len(a, b) > 1.0 && Chance(rng, recipe.bulges))
                shape.push_back(Bowed(a, b, Uniform(rng, 0.05, 0.5) * (Chance(rng, 0.5) ? 1.0 : -1.0)));
            else
                shape.push_back(Line(a, b));
        }
        if (IsSimple(shape)) return shape;
    }
}

// One figure of a recipe's run with its distance and radius: a random sense and place, and R at most x
// for even k, above it for odd k.
struct Case {
    Shape figure;
    double x, R;
};
inline Case NextCase(Rng* rng, const Recipe& recipe, int k) {
    Case c{RandomFigure(rng, recipe), 0.0, 0.0};
    if (Chance(rng, 0.5)) c.figure = Reversed(c.figure);
    if (Chance(rng, 0.3)) c.figure = Translated(c.figure, {Chance(rng, 0.5) ? 1e5 : -1e5, 1e5});
    c.x = Uniform(rng, 0.5, recipe.largestX);
    c.R = k % 2 == 0 ? Uniform(rng, 0.0, c.x) : Uniform(rng, c.x, 3.0 * c.x);
    return c;
}

}  // namespace randomfigures
