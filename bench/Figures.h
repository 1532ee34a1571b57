// The benchmarks' figures: gears of lines, wavy outlines of arcs, rectangles with round corners, rows and
// scatters of them, as the stand-in's segments and as outlines sampled for the comparison engine. The
// tests that hold two ways of making a contour to each other use them too.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "veklib/Build.h"

namespace benchfigures {

inline const double kPi = 4.0 * std::atan(1.0);

// An arc of a figure: about `centre` from `from` to `to`.
struct Arc {
    Point2 centre, from, to;
    bool clockwise;
};

// The points along the arc, its start included and its end not, a chord at most a quarter turn / n long;
// an arc whose ends meet is a whole turn.
inline void SampleArc(const Arc& arc, int n, std::vector<Point2>* out) {
    const double turn = 2.0 * kPi;
    double a0 = std::atan2(arc.from.y - arc.centre.y, arc.from.x - arc.centre.x);
    double a1 = std::atan2(arc.to.y - arc.centre.y, arc.to.x - arc.centre.x);
    double sweep = arc.clockwise ? a0 - a1 : a1 - a0;
    sweep -= turn * std::floor(sweep / turn);
    if (sweep < 1e-12) sweep = turn;
    int steps = std::max(1, static_cast<int>(std::ceil(sweep / (kPi / 2.0 / n) - 1e-9)));
    double r = std::hypot(arc.from.x - arc.centre.x, arc.from.y - arc.centre.y), sign = arc.clockwise ? -1.0 : 1.0;
    for (int k = 0; k < steps; ++k) {
        double a = a0 + sign * sweep * k / steps;
        out->push_back(Point2{arc.centre.x + r * std::cos(a), arc.centre.y + r * std::sin(a)});
    }
}

// A gear of m lines (m a multiple of 4): m / 4 square teeth of pitch 8, width 4 and depth 3 round a
// circle, clockwise.
inline std::vector<Point2> GearPoints(int m) {
    int teeth = m / 4;
    double outer = 8.0 * teeth / (2.0 * kPi), inner = outer - 3.0, half = kPi / teeth / 2.0;
    std::vector<Point2> pts;
    for (int j = 0; j < teeth; ++j) {
        double a = -2.0 * kPi * j / teeth;
        pts.push_back({inner * std::cos(a + half), inner * std::sin(a + half)});
        pts.push_back({outer * std::cos(a + half), outer * std::sin(a + half)});
        pts.push_back({outer * std::cos(a - half), outer * std::sin(a - half)});
        pts.push_back({inner * std::cos(a - half), inner * std::sin(a - half)});
    }
    return pts;
}

inline int32_t Gear(int m) { return vekbuild::Polygon(1, GearPoints(m)); }

// A wavy outline of m arcs (m even): circles of radius 2 whose centres lie on one circle and touch their
// neighbours; the outline runs round the outer side of every other circle (convex arcs) and the inner side
// of the others (hollow arcs), clockwise.
inline std::vector<Arc> WavyArcs(int m) {
    const double a = 2.0, rho = a / std::sin(kPi / m);
    auto centre = [&](int i) { return Point2{rho * std::cos(-2.0 * kPi * i / m), rho * std::sin(-2.0 * kPi * i / m)}; };
    auto touch = [&](int i) {  // where circle i touches circle i + 1
        Point2 p = centre(i), q = centre(i + 1);
        return Point2{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    };
    std::vector<Arc> arcs;
    for (int i = 0; i < m; ++i) arcs.push_back(Arc{centre(i), touch(i - 1), touch(i), i % 2 == 0});
    return arcs;
}

inline int32_t Wavy(int m) {
    int32_t seg = vekbuild::NewSegment(1);
    for (const Arc& arc : WavyArcs(m))
        vekbuild::AddArc(seg, arc.centre, arc.from, arc.to, arc.clockwise ? kArcClockwise : kArcCounterClockwise);
    VekFigSetClosed(seg, 1);
    return seg;
}

inline std::vector<Point2> WavyPoints(int m, int n) {
    std::vector<Point2> pts;
    for (const Arc& arc : WavyArcs(m)) SampleArc(arc, n, &pts);
    return pts;
}

// The rectangle 40 x 20 of the rectangle cases (the argument, a size, is not used).
inline int32_t Rectangle(int) { return vekbuild::Rectangle(1, 0, 0, 40, 20); }
inline std::vector<Point2> RectanglePoints() { return {{0, 20}, {40, 20}, {40, 0}, {0, 0}}; }

// The rectangle (x0, y0)-(x1, y1) with its four corners rounded at radius r, clockwise from the top-left.
inline std::vector<Point2> RoundedRectanglePoints(double x0, double y0, double x1, double y1, double r, int n) {
    std::vector<Point2> pts;
    SampleArc(Arc{{x0 + r, y1 - r}, {x0, y1 - r}, {x0 + r, y1}, true}, n, &pts);
    SampleArc(Arc{{x1 - r, y1 - r}, {x1 - r, y1}, {x1, y1 - r}, true}, n, &pts);
    SampleArc(Arc{{x1 - r, y0 + r}, {x1, y0 + r}, {x1 - r, y0}, true}, n, &pts);
    SampleArc(Arc{{x0 + r, y0 + r}, {x0 + r, y0}, {x0, y0 + r}, true}, n, &pts);
    return pts;
}

inline std::vector<Point2> CirclePoints(Point2 c, double r, int n) {
    std::vector<Point2> pts;
    Point2 start{c.x + r, c.y};
    SampleArc(Arc{c, start, start, true}, n, &pts);
    return pts;
}

// k contours of 50 x 30 rectangles (round corners of radius 5) in a row: 30 apart they overlap (every
// step a crossing merge), 60 apart they lie 10 apart (every step a bridge).
struct RowOf {
    int k;
    bool overlapping;
    double X0(int i) const { return i * (overlapping ? 30.0 : 60.0); }
};

// k figures of a contour's kind scattered at random (one seed): rectangles of 10 to 50 by 10 to 50 with round
// corners of radius 5, and circles of radius 5 to 25, each at least 2 from the others, in a square that
// gives them about three times their own room, so that every step is a bridge to a neighbour in some
// direction, not to the one before along a row.
struct Scattered {
    bool round;
    double x0, y0, x1, y1;
    Point2 Centre() const { return Point2{(x0 + x1) / 2, (y0 + y1) / 2}; }
};

inline std::vector<Scattered> Scatter(int k) {
    std::mt19937 random(17);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (random() / 4294967296.0); };
    std::vector<Scattered> placed;
    double side = 55.0 * std::sqrt(static_cast<double>(k));
    while (static_cast<int>(placed.size()) < k) {
        Scattered s;
        s.round = random() % 3 == 0;
        double w = uniform(10, 50), h = s.round ? w : uniform(10, 50);
        s.x0 = uniform(0, side), s.y0 = uniform(0, side), s.x1 = s.x0 + w, s.y1 = s.y0 + h;
        bool clear = std::none_of(placed.begin(), placed.end(), [&](const Scattered& o) {
            return s.x0 < o.x1 + 2 && o.x0 < s.x1 + 2 && s.y0 < o.y1 + 2 && o.y0 < s.y1 + 2;
        });
        if (clear) placed.push_back(s);
    }
    return placed;
}

}  // namespace benchfigures
