// The kernel's shortcuts (decisions taken from coordinates and cross products before any distance or
// angle is measured) answer exactly as the plain measurements they stand in front of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/veklib/KernelCheck.h"
#include "veklib/Geom.h"
#include "veklib/Measure.h"

namespace {

using kcheck::kPi;
using kcheck::P;

// ---- The plain measurements, written out as the kernel measured before its shortcuts -----------

double PlainNormalize(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 2.0 * kPi);
    if (a < 0.0) a += 2.0 * kPi;
    if (a >= 2.0 * kPi) a -= 2.0 * kPi;
    return a;
}

double PlainAngle(Point2 from, Point2 to) {
    double dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    return PlainNormalize(std::atan2(dy, dx));
}

bool PlainFullTurn(const ElementRecord& arc) {
    return std::fabs(ArcStart(arc).x - ArcEnd(arc).x) < 1e-6 && std::fabs(ArcStart(arc).y - ArcEnd(arc).y) < 1e-6;
}

bool PlainAngleOnArc(const ElementRecord& arc, double angle) {
    if (PlainFullTurn(arc)) return true;
    double s = PlainAngle(ArcCentre(arc), ArcStart(arc)), e = PlainAngle(ArcCentre(arc), ArcEnd(arc));
    bool cw = ArcIsClockwise(arc);
    double sweep = cw ? PlainNormalize(s - e) : PlainNormalize(e - s);
    if (sweep == 0.0) sweep = 2.0 * kPi;
    double offset = cw ? PlainNormalize(s - angle) : PlainNormalize(angle - s);
    return offset <= sweep;
}

bool PlainOnArc(const ElementRecord& arc, Point2 p, double tol) {
    Point2 c = ArcCentre(arc);
    if (std::fabs(std::hypot(p.x - c.x, p.y - c.y) - ArcRadius(arc)) >= tol) return false;
    if (PlainFullTurn(arc)) return true;
    Point2 s = ArcStart(arc), e = ArcEnd(arc);
    if (std::hypot(s.x - p.x, s.y - p.y) < tol || std::hypot(e.x - p.x, e.y - p.y) < tol) return true;
    return PlainAngleOnArc(arc, PlainAngle(c, p));
}

// The nearest point of the line a -> b, as the kernel finds it, and the distance to it both ways the
// kernel measures distances (hypot, and the square root of the summed squares).
Point2 Nearest(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return Point2{a.x + t * dx, a.y + t * dy};
}
double Hypot(Point2 p, Point2 q) { return std::hypot(q.x - p.x, q.y - p.y); }
double Root(Point2 p, Point2 q) {
    double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string Where(Point2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// ---- Arcs of every sweep, with points where the decisions are closest ---------------------------

struct ArcCase {
    ElementRecord arc;
    std::string name;
};

// Arcs about random centres: sweeps of a half turn exactly and nearly, tiny and nearly full ones, and
// random ones, both directions; some with a radius field a little off the ends' distance.
std::vector<ArcCase> Arcs(std::mt19937* rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double sweeps[] = {kPi, kPi - 1e-10, kPi + 1e-10, kPi - 1e-6, 1e-7, 1e-3, 2 * kPi - 1e-5, kPi / 2, 0.0};
    std::vector<ArcCase> out;
    for (int i = 0; i < 240; ++i) {
        Point2 c{200.0 * unit(*rng) - 100.0, 200.0 * unit(*rng) - 100.0};
        double r = std::pow(10.0, 4.0 * unit(*rng) - 2.0);
        double a0 = i % 4 == 0 ? (i % 8) * kPi / 4.0 : 2.0 * kPi * unit(*rng);  // some start on an axis
        double sweep = sweeps[i % 9] != 0.0 ? sweeps[i % 9] : 0.1 + 6.0 * unit(*rng);
        double signed_ = i % 2 ? sweep : -sweep;
        ElementRecord arc = kcheck::ArcBy(c, r, a0, signed_);
        if (i % 5 == 0) SetArcRadius(&arc, r * (1.0 + 1e-5));
        out.push_back({arc, "arc " + std::to_string(i) + " r " + std::to_string(r) + " sweep " + std::to_string(signed_)});
    }
    return out;
}

// Points on, near and off the arc's circle, near its ends (by angle and by distance), on the axis
// directions, at the centre and far away.
std::vector<Point2> Probes(const ElementRecord& arc, std::mt19937* rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Point2 c = ArcCentre(arc);
    double r = ArcRadius(arc);
    double a0 = std::atan2(ArcStart(arc).y - c.y, ArcStart(arc).x - c.x);
    double a1 = std::atan2(ArcEnd(arc).y - c.y, ArcEnd(arc).x - c.x);
    const double radial[] = {0.0, 5e-7, -5e-7, 1e-6, -1e-6, 1.0000001e-6, 2e-6, -2e-6, 2.0000001e-6, 1e-3};
    const double nudges[] = {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-7, -1e-7, 1e-6, -1e-6, 1e-3, -1e-3};
    std::vector<Point2> out{c, P(c.x + 1e6, c.y), P(c.x, c.y - 3 * r)};
    for (double d : radial) {
        for (double at : {a0, a1, a0 + kPi, a1 + kPi})
            for (double nudge : nudges) out.push_back(kcheck::Polar(c, r + d, at + nudge));
        for (int k = 0; k < 4; ++k) out.push_back(kcheck::Polar(c, r + d, k * kPi / 2.0));
        for (int k = 0; k < 6; ++k) out.push_back(kcheck::Polar(c, r + d, 2 * kPi * unit(*rng)));
    }
    // Near the ends by distance rather than by angle.
    for (Point2 end : {ArcStart(arc), ArcEnd(arc)})
        for (double d : {0.0, 9e-7, 1e-6, 1.1e-6})
            for (int k = 0; k < 8; ++k) out.push_back(kcheck::Polar(end, d, k * kPi / 4.0 + 0.1));
    return out;
}

TEST(Shortcuts, OnArcAnswersAsThePlainMeasurement) {
    std::mt19937 rng(8);
    int on = 0, total = 0;
    for (const ArcCase& a : Arcs(&rng)) {
        SCOPED_TRACE(a.name);
        for (Point2 p : Probes(a.arc, &rng))
            for (double tol : {1e-6, 1e-3}) {
                bool want = PlainOnArc(a.arc, p, tol);
                ASSERT_EQ(vek::PointOnArc(a.arc, p, tol), want) << Where(p) << " tol " << tol;
                Point2 c = ArcCentre(a.arc);
                int place = want ? 2 : (std::fabs(std::hypot(p.x - c.x, p.y - c.y) - ArcRadius(a.arc)) < tol ? 1 : 0);
                ASSERT_EQ(vek::ArcPlace(a.arc, p, tol), place) << Where(p) << " tol " << tol;
                on += want;
                ++total;
            }
    }
    // Both answers must be well represented, or the comparison proves little.
    EXPECT_GT(on, total / 5);
    EXPECT_LT(on, total - total / 5);
}

TEST(Shortcuts, SweepDecisionsAgreeWithTheAnglesWhereverTheyAreTaken) {
    std::mt19937 rng(11);
    int decided = 0, total = 0;
    for (const ArcCase& a : Arcs(&rng)) {
        if (PlainFullTurn(a.arc)) continue;
        SCOPED_TRACE(a.name);
        Point2 c = ArcCentre(a.arc);
        for (Point2 p : Probes(a.arc, &rng)) {
            Point2 d{p.x - c.x, p.y - c.y};
            int held = vek::SweepHolds(a.arc, d);
            ++total;
            if (held < 0) continue;
            ++decided;
            ASSERT_EQ(held == 1, PlainAngleOnArc(a.arc, PlainAngle(c, p))) << Where(p);
        }
        // The axis directions, which the extents test by their angles k pi / 2.
        const Point2 axes[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int k = 0; k < 4; ++k) {
            int held = vek::SweepHolds(a.arc, axes[k]);
            if (held >= 0) {
                ASSERT_EQ(held == 1, PlainAngleOnArc(a.arc, k * kPi / 2.0)) << "axis " << k;
            }
        }
    }
    EXPECT_GT(decided, total / 2);  // the shortcut must decide the common cases
}

TEST(Shortcuts, NormalizedAnglesMatchTheFullReduction) {
    const double angles[] = {0.0,       -0.0,        1e-300,         -1e-300,        kPi,
                             -kPi,      2 * kPi,     -2 * kPi,       2 * kPi - 1e-16, -2 * kPi + 1e-16,
                             -1e-17,    7 * kPi,     -7.5 * kPi,     1e9,            -1e9,
                             6.283185307179585, -6.283185307179585, 3 * kPi / 2};
    for (double a : angles) EXPECT_EQ(vek::NormalizeAngle(a), PlainNormalize(a)) << a;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> wide(-20.0, 20.0);
    for (int i = 0; i < 20000; ++i) {
        double a = wide(rng);
        ASSERT_EQ(vek::NormalizeAngle(a), PlainNormalize(a)) << a;
    }
}

// Clearly off means off by both measurements, however near the threshold the point is placed; and
// the shortcut must still answer for most points well away.
TEST(Shortcuts, ClearlyOffNeverHidesAPointWithinTheTolerance) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double tol = 1e-6;
    int clearCircle = 0, clearLine = 0, total = 0;
    for (int i = 0; i < 400; ++i) {
        double scale = std::pow(10.0, 8.0 * unit(rng) - 2.0);  // coordinates from 1e-2 to 1e6
        Point2 c{scale * (unit(rng) - 0.5), scale * (unit(rng) - 0.5)};
        double r = scale * unit(rng) + 1e-5;
        Point2 a = c, b{c.x + scale * (unit(rng) - 0.5), c.y + scale * (unit(rng) - 0.5)};
        if (i % 7 == 0) b = P(a.x + 1e-9, a.y);  // a line of nearly no length
        for (int k = 0; k < 60; ++k) {
            double angle = 2 * kPi * unit(rng);
            const double gaps[] = {0.0, tol, 2 * tol, 2 * tol * (1 + 1e-12), 3 * tol, 1e3 * tol};
            double gap = gaps[k % 6] * (k % 12 < 6 ? 1.0 : -1.0);
            Point2 onCircle = kcheck::Polar(c, r + gap, angle);
            ++total;
            if (vek::ClearlyOffCircle(c, r, onCircle, tol)) {
                ++clearCircle;
                ASSERT_GE(std::fabs(Hypot(c, onCircle) - r), tol) << Where(onCircle);
                ASSERT_GE(std::fabs(Root(onCircle, c) - r), tol) << Where(onCircle);
            }
            // Beyond an end of the line, or beside it, by the gap.
            Point2 dir{std::cos(angle), std::sin(angle)};
            Point2 base = k % 3 == 0 ? a : (k % 3 == 1 ? b : P((a.x + b.x) / 2, (a.y + b.y) / 2));
            Point2 q{base.x + std::fabs(gap) * dir.x, base.y + std::fabs(gap) * dir.y};
            if (vek::ClearlyOffLine(q, a, b, tol)) {
                ++clearLine;
                Point2 n = Nearest(q, a, b);
                ASSERT_GE(Hypot(q, n), tol) << Where(q);
                ASSERT_GE(Root(q, n), tol) << Where(q);
            }
        }
    }
    EXPECT_GT(clearCircle, total / 10);
    EXPECT_GT(clearLine, total / 10);
}

TEST(Shortcuts, NumbersThatAreNotFiniteAreLeftToTheMeasurement) {
    const double inf = INFINITY, nan = NAN;
    EXPECT_FALSE(vek::ClearlyOffCircle(P(0, 0), 1, P(nan, 5), 1e-6));
    EXPECT_FALSE(vek::ClearlyOffCircle(P(0, 0), 1, P(5, nan), 1e-6));
    EXPECT_FALSE(vek::ClearlyOffLine(P(nan, 0), P(0, 0), P(1, 0), 1e-6));
    EXPECT_FALSE(vek::ClearlyOffLine(P(inf, 0), P(0, 0), P(1, 0), 1e-6));
    ElementRecord half = kcheck::ArcBy(P(0, 0), 1, 0, kPi);
    EXPECT_EQ(vek::SweepHolds(half, P(nan, 1)), -1);
    EXPECT_EQ(vek::SweepHolds(half, P(0, 0)), -1);
    for (Point2 p : {P(nan, 1), P(0, nan), P(inf, 0)}) EXPECT_EQ(vek::PointOnArc(half, p, 1e-6), PlainOnArc(half, p, 1e-6));
}

// A list is read in place exactly when closing it into loops would answer the list itself.
TEST(Shortcuts, ListsReadInPlaceAreTheirOwnLoops) {
    using kcheck::Line;
    const std::vector<ElementRecord> square = {Line(0, 0, 0, 1), Line(0, 1, 1, 1), Line(1, 1, 1, 0), Line(1, 0, 0, 0)};
    std::vector<ElementRecord> gap = square, corner = square, circle = square, open = square;
    SetLineEnd(&gap[3], P(0, 1e-15));  // a gap far below the tolerance is still a gap
    corner.insert(corner.begin() + 2, MakeCornerRecord(P(1, 1), P(1, 1), P(1, 1), 0.5, kArcClockwise));
    circle.push_back(MakeCircleRecord(P(5, 5), 1));
    open.pop_back();
    const ElementRecord fullTurn = kcheck::ArcBy(P(0, 0), 1, 0, 2 * kPi);
    struct Row {
        const char* name;
        std::vector<ElementRecord> list;
    };
    const Row rows[] = {{"square", square},           {"gap", gap},
                        {"corner", corner},           {"circle", circle},
                        {"open", open},               {"full turn", {fullTurn}},
                        {"slot", {Line(0, 1, 4, 1), kcheck::ArcBy(P(4, 0), 1, kPi / 2, -kPi), Line(4, -1, 0, -1),
                                  kcheck::ArcBy(P(0, 0), 1, -kPi / 2, -kPi)}}};
    for (const Row& r : rows) {
        std::vector<ElementRecord> loops = vek::ClosedLoops(r.list.data(), r.list.size());
        bool same = loops.size() == r.list.size() &&
                    std::memcmp(loops.data(), r.list.data(), loops.size() * sizeof(ElementRecord)) == 0;
        EXPECT_EQ(vek::LoopsAreTheList(r.list.data(), r.list.size()), same) << r.name;
    }
}

}  // namespace
