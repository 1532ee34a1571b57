// The geometry toolkit's costs: list-record reads on long figures, figure clean-up, outline merges.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/Extents.h"
#include "geometry/Merge.h"
#include "geometry/Primitives.h"
#include "veklib/Build.h"

namespace {

// A closed square whose every side is drawn as `perSide` collinear lines.
int32_t SplitSquare(int perSide) {
    std::vector<Point2> pts;
    const Point2 corners[4] = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
    for (int side = 0; side < 4; ++side) {
        Point2 p = corners[side], q = corners[(side + 1) % 4];
        for (int i = 0; i < perSide; ++i)
            pts.push_back({p.x + (q.x - p.x) * i / perSide, p.y + (q.y - p.y) * i / perSide});
    }
    return vekbuild::Polygon(1, pts);
}

// One record read on a figure of 1000 elements: the whole list comes from the host each time.
void BM_GetOwnRecord(benchmark::State& state) {
    VekHstReset();
    int32_t seg = SplitSquare(250);
    int32_t element = VekSgmGetTailElementId(seg);
    ElementRecord rec{};
    for (auto _ : state) benchmark::DoNotOptimize(GetOwnRecord(FigureRef{0, element}, &rec));
}
BENCHMARK(BM_GetOwnRecord);

// Cleaning a square drawn with n lines per side down to four lines.
void BM_NormalizeSplitSquare(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        int32_t seg = SplitSquare(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        NormalizeFigure(FigureRef{0, seg});
    }
}
BENCHMARK(BM_NormalizeSplitSquare)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The first two steps of a contour: the 40 x 20 rectangle united with its top and right stadiums.
void BM_MergeStadiums(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        FigureRef u{0, vekbuild::Rectangle(1, 0, 0, 40, 20)};
        int32_t top = vekbuild::Slot(1, {0, 20}, {40, 20}, 5);
        int32_t right = vekbuild::Slot(1, {40, 20}, {40, 0}, 5);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MergeOutline(&u, top, 1));
        benchmark::DoNotOptimize(MergeOutline(&u, right, 1));
    }
}
BENCHMARK(BM_MergeStadiums)->Unit(benchmark::kMicrosecond);

// Two squares crossing at two points.
void BM_MergeTwoSquares(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        FigureRef a{0, vekbuild::Rectangle(1, 0, 0, 10, 10)};
        int32_t b = vekbuild::Rectangle(1, 5, 5, 15, 15);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MergeOutline(&a, b, 1));
    }
}
BENCHMARK(BM_MergeTwoSquares)->Unit(benchmark::kMicrosecond);

void BM_EnclosingRadius(benchmark::State& state) {
    VekHstReset();
    int32_t seg = SplitSquare(250);
    for (auto _ : state) benchmark::DoNotOptimize(EnclosingRadius(FigureRef{0, seg}));
}
BENCHMARK(BM_EnclosingRadius);

}  // namespace
