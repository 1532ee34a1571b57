// Benchmark of the host kernel's offset of closed figures of n = 10, 100 and 1000 elements.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "veklib/Build.h"

// Two figures: a star of n lines turning alternately outward and inward, and a polygon of n/2 sides
// with a rounded corner at each vertex. Each iteration offsets outward and deletes the new segment.
namespace {

constexpr double kPi = 3.14159265358979323846;

// Vertices of a star about the origin, clockwise, radii 100 and 90 alternately.
std::vector<Point2> StarPoints(int n) {
    std::vector<Point2> pts;
    for (int i = 0; i < n; ++i) {
        double a = -2 * kPi * i / n;
        double r = i % 2 == 0 ? 100.0 : 90.0;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// A regular polygon of `sides` sides, clockwise, with a corner of radius 1 at every vertex: the sides
// reach the sharp vertices, as the host keeps a corner's neighbours.
int32_t RoundedPolygon(int sides) {
    std::vector<Point2> v;
    for (int i = 0; i < sides; ++i) {
        double a = -2 * kPi * i / sides;
        v.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    int32_t seg = vekbuild::NewSegment(1);
    for (int i = 0; i < sides; ++i) {
        Point2 a = v[i], b = v[(i + 1) % sides], c = v[(i + 2) % sides];
        vekbuild::AddLine(seg, a, b);
        // The corner at b: tangent points at the same distance from b on both sides.
        double turn = 2 * kPi / sides;
        double r = 1.0, back = r * std::tan(turn / 2);
        double ab = std::hypot(b.x - a.x, b.y - a.y), bc = std::hypot(c.x - b.x, c.y - b.y);
        Point2 s{b.x - (b.x - a.x) / ab * back, b.y - (b.y - a.y) / ab * back};
        Point2 e{b.x + (c.x - b.x) / bc * back, b.y + (c.y - b.y) / bc * back};
        // The centre lies r to the right of the first side (the inside of a clockwise figure).
        Point2 t{(b.x - a.x) / ab, (b.y - a.y) / ab};
        Point2 centre{s.x + r * t.y, s.y - r * t.x};
        vekbuild::AddCorner(seg, centre, s, e, kArcClockwise);
    }
    VekFigSetClosed(seg, 1);
    return seg;
}

void RunOffset(benchmark::State& state, int32_t seg) {
    FigureRef ref{0, seg};
    for (auto _ : state) {
        int32_t out = VekFigOffset2(&ref, 2.0);
        if (out == -1) {
            state.SkipWithError("offset refused");
            break;
        }
        VekSgmDeleteSegment(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OffsetStar(benchmark::State& state) {
    VekHstReset();
    RunOffset(state, vekbuild::Polygon(1, StarPoints(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_OffsetStar)->Arg(10)->Arg(100)->Arg(1000);

void BM_OffsetRoundedPolygon(benchmark::State& state) {
    VekHstReset();
    RunOffset(state, RoundedPolygon(static_cast<int>(state.range(0)) / 2));
}
BENCHMARK(BM_OffsetRoundedPolygon)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
