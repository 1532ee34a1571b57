// Independent measures for the editing tests, computed from the records and not by the kernel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/veklib/KernelCheck.h"
#include "veklib/Build.h"

// Records of a segment, areas by Green's theorem, sampled points and distances to figures (kcheck's
// distances to elements).
namespace edittest {

using kcheck::kPi;
using kcheck::SignedSweep;

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        VekHstClearFaults();
    }
};

// The stored records, one per element, in chain order, however many.
inline std::vector<ElementRecord> Records(int32_t seg) {
    int32_t count = VekSgmGetElementCount(seg);
    std::vector<ElementRecord> list(static_cast<size_t>(count > 0 ? count : 0) + 1);
    FigureRef ref{0, seg};
    int32_t n = VekFigGetFigure2(&ref, list.data(), static_cast<int32_t>(list.size()));
    list.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return list;
}

// The resolved outline: corners as arcs, chamfers as lines, neighbours trimmed.
inline std::vector<ElementRecord> Outline(int32_t seg) {
    int32_t count = VekHstGetOutline(seg, nullptr, nullptr, 0);
    std::vector<ElementRecord> list(static_cast<size_t>(count > 0 ? count : 0));
    int32_t n = list.empty() ? 0 : VekHstGetOutline(seg, list.data(), nullptr, count);
    list.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return list;
}

inline ElementRecord Get(int32_t element) {
    ElementRecord r{};
    FigureRef ref{0, element};
    EXPECT_EQ(VekFigGetFigure(&ref, &r), 0) << "element " << element;
    return r;
}

// The signed area enclosed (counter-clockwise positive), by the line integral (x dy - y dx) / 2 over
// every element.
inline double SignedArea(const std::vector<ElementRecord>& outline) {
    double area = 0;
    for (const ElementRecord& r : outline) {
        if (r.kind == kKindLine || r.kind == kKindChamfer) {
            Point2 a = LineStart(r), b = LineEnd(r);
            area += (a.x * b.y - b.x * a.y) / 2;
        } else if (r.kind == kKindArc || r.kind == kKindCorner) {
            Point2 c = ArcCentre(r), s = ArcStart(r), e = ArcEnd(r);
            double rad = ArcRadius(r);
            area += (rad * rad * SignedSweep(r) + c.x * (e.y - s.y) - c.y * (e.x - s.x)) / 2;
        } else if (r.kind == kKindCircle) {
            double rad = CircleRadius(r);
            bool ccw = reinterpret_cast<const unsigned char*>(&r)[32] != 0;
            area += (ccw ? 1 : -1) * kPi * rad * rad;
        }
    }
    return area;
}

// n + 1 points along a line or arc record, ends included; a circle sampled from angle 0.
inline std::vector<Point2> Sample(const ElementRecord& r, int n) {
    std::vector<Point2> pts;
    for (int i = 0; i <= n; ++i) {
        double f = static_cast<double>(i) / n;
        if (r.kind == kKindLine || r.kind == kKindChamfer) {
            Point2 a = LineStart(r), b = LineEnd(r);
            pts.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
        } else if (r.kind == kKindArc || r.kind == kKindCorner) {
            Point2 c = ArcCentre(r);
            double a = std::atan2(ArcStart(r).y - c.y, ArcStart(r).x - c.x) + f * SignedSweep(r);
            pts.push_back({c.x + ArcRadius(r) * std::cos(a), c.y + ArcRadius(r) * std::sin(a)});
        } else if (r.kind == kKindCircle) {
            Point2 c = CircleCentre(r);
            double a = f * 2 * kPi;
            pts.push_back({c.x + CircleRadius(r) * std::cos(a), c.y + CircleRadius(r) * std::sin(a)});
        }
    }
    return pts;
}

inline double Distance(Point2 a, Point2 b) { return kcheck::Len(a, b); }
inline double DistanceTo(Point2 p, const ElementRecord& r) { return kcheck::ToElement(r, p); }

inline double DistanceTo(Point2 p, const std::vector<ElementRecord>& figure) {
    double best = 1e300;
    for (const ElementRecord& r : figure) best = std::fmin(best, DistanceTo(p, r));
    return best;
}

inline Point2 StartOf(const ElementRecord& r) {
    return r.kind == kKindLine || r.kind == kKindChamfer ? LineStart(r) : ArcStart(r);
}
inline Point2 EndOf(const ElementRecord& r) { return r.kind == kKindLine || r.kind == kKindChamfer ? LineEnd(r) : ArcEnd(r); }

inline double Length(const ElementRecord& r) {
    if (r.kind == kKindLine || r.kind == kKindChamfer) return Distance(LineStart(r), LineEnd(r));
    if (r.kind == kKindCircle) return 2 * kPi * CircleRadius(r);
    return ArcRadius(r) * std::fabs(SignedSweep(r));
}

inline double Length(const std::vector<ElementRecord>& figure) {
    double sum = 0;
    for (const ElementRecord& r : figure) sum += Length(r);
    return sum;
}

inline bool SegmentExists(int32_t seg) { return VekSgmGetElementCount(seg) != -1; }

}  // namespace edittest
