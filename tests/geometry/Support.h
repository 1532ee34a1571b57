// What the geometry tests share: a fresh drawing per test, outlines read back from the host, and
// areas computed here from those records, independently of the host's own area.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "veklib/Build.h"

namespace geomtest {

constexpr double kTestPi = 3.14159265358979323846;

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        VekHstClearFaults();
    }
    void TearDown() override { VekHstClearFaults(); }
};

inline FigureRef Ref(int32_t id, int32_t tag = 7) { return FigureRef{tag, id}; }

// The resolved outline of a segment as the host keeps it.
inline std::vector<ElementRecord> Outline(int32_t seg) {
    int32_t n = VekHstGetOutline(seg, nullptr, nullptr, 0);
    std::vector<ElementRecord> recs(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) VekHstGetOutline(seg, recs.data(), nullptr, n);
    return recs;
}

// The counter-clockwise sweep from angle a to angle b in (0, 2pi]; equal angles are a full turn.
inline double CcwSweep(double a, double b) {
    double s = std::fmod(b - a, 2.0 * kTestPi);
    if (s <= 1e-12) s += 2.0 * kTestPi;
    return s;
}

// Signed area (counter-clockwise positive) enclosed by a closed chain of lines, arcs and circles: the
// shoelace sum over the chords plus, for each arc, the circular segment between chord and arc.
inline double SignedArea(const std::vector<ElementRecord>& recs) {
    double area = 0.0;
    for (const ElementRecord& r : recs) {
        if (r.kind == kKindCircle) {
            area += kTestPi * CircleRadius(r) * CircleRadius(r);
        } else if (r.kind == kKindLine || r.kind == kKindChamfer) {
            Point2 a = LineStart(r), b = LineEnd(r);
            area += (a.x * b.y - b.x * a.y) / 2.0;
        } else if (r.kind == kKindArc || r.kind == kKindCorner) {
            Point2 c = ArcCentre(r), a = ArcStart(r), b = ArcEnd(r);
            double rad = ArcRadius(r);
            double sa = std::atan2(a.y - c.y, a.x - c.x), sb = std::atan2(b.y - c.y, b.x - c.x);
            bool full = std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
            bool cw = ArcIsClockwise(r);
            double sweep = full ? 2.0 * kTestPi : (cw ? CcwSweep(sb, sa) : CcwSweep(sa, sb));
            if (cw) sweep = -sweep;
            area += (a.x * b.y - b.x * a.y) / 2.0 + rad * rad / 2.0 * (sweep - std::sin(sweep));
        }
    }
    return area;
}
inline double OutlineArea(int32_t seg) { return std::fabs(SignedArea(Outline(seg))); }

// Where one element of an outline ends and the next begins: the chain's vertices, in order.
inline std::vector<Point2> Vertices(int32_t seg) {
    std::vector<Point2> pts;
    for (const ElementRecord& r : Outline(seg)) {
        if (r.kind == kKindLine)
            pts.push_back(LineStart(r));
        else if (r.kind == kKindArc)
            pts.push_back(ArcStart(r));
    }
    return pts;
}

// The two vertex sets are equal within the tolerance (each point of one has a partner in the other).
inline bool SameVertexSet(const std::vector<Point2>& got, const std::vector<Point2>& want, double tol) {
    if (got.size() != want.size()) return false;
    for (const Point2& w : want) {
        bool found = std::any_of(got.begin(), got.end(),
                                 [&](Point2 g) { return std::fabs(g.x - w.x) < tol && std::fabs(g.y - w.y) < tol; });
        if (!found) return false;
    }
    return true;
}

inline std::vector<int32_t> Segments() { return vekbuild::AllSegments(); }

}  // namespace geomtest
