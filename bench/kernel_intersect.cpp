// Meeting points of two segments of n elements each through the host's VekAriItsSgmSgm, n = 10 to 1000.
#include <benchmark/benchmark.h>

#include <cmath>

#include "veklib/Build.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Point2 OnCircle(double r, double angle) { return Point2{r * std::cos(angle), r * std::sin(angle)}; }

// A star of n lines about the origin, its corners alternately `depth` inside and outside the circle
// of radius 10.
int32_t Star(int n, double depth) {
    int32_t seg = vekbuild::NewSegment(0);
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        vekbuild::AddLine(seg, OnCircle(i % 2 ? 10 + depth : 10 - depth, a0),
                          OnCircle(i % 2 ? 10 - depth : 10 + depth, a1));
    }
    VekFigSetClosed(seg, 1);
    return seg;
}

// A wave of n half circles whose ends lie on the circle of radius 10, bulging alternately out and
// in, turned by half a step against the star so that each of its arcs crosses the star's lines.
int32_t Wave(int n) {
    int32_t seg = vekbuild::NewSegment(0);
    for (int i = 0; i < n; ++i) {
        Point2 s = OnCircle(10, 2 * kPi * (i + 0.5) / n), e = OnCircle(10, 2 * kPi * (i + 1.5) / n);
        Point2 m{(s.x + e.x) / 2, (s.y + e.y) / 2};
        vekbuild::AddArc(seg, m, s, e, i % 2 ? kArcClockwise : kArcCounterClockwise);
    }
    VekFigSetClosed(seg, 1);
    return seg;
}

enum class Pair { kStars, kDeepStars, kStarAndWave };

// Fine stars have spikes as deep as their step, so that each element's extent meets a few elements of
// the other outline; deep stars keep spikes of depth 1 at every n, so that each element's extent meets
// about n/30 of the other's and the work grows with n squared.
void Run(benchmark::State& state, Pair pair) {
    VekHstReset();
    int n = static_cast<int>(state.range(0));
    double step = 2 * kPi * 10 / n;
    double depth = pair == Pair::kDeepStars ? 1.0 : step / 2;
    FigureRef a{0, Star(n, depth)}, b{0, pair == Pair::kStarAndWave ? Wave(n) : Star(n, depth)};
    if (pair != Pair::kStarAndWave) {
        Point2 o{0, 0};
        // The second star turned by half a step: its lines cross the first star's.
        b.id = VekSgmEditSegment(b.id, &o, &o, kPi / n, 1.0, 0);
    }
    int32_t points = 0;
    for (auto _ : state) {
        CrossPoint* pts = nullptr;
        points = VekAriItsSgmSgm(1, &a, &b, &pts);
        benchmark::DoNotOptimize(pts);
    }
    state.counters["points"] = points;
}

void FineStars(benchmark::State& state) { Run(state, Pair::kStars); }
void DeepStars(benchmark::State& state) { Run(state, Pair::kDeepStars); }
void StarAndWave(benchmark::State& state) { Run(state, Pair::kStarAndWave); }

BENCHMARK(FineStars)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StarAndWave)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeepStars)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
