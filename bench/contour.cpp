// Benchmarks of the contour clearance (rectangles, gears of lines, wavy outlines of arcs) and of the
// merged contour (overlapping and separate contours in a row, separate ones scattered).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "operations/Contour.h"
#include "operations/MergedContour.h"
#include "settings/RowRecords.h"
#include "veklib/Build.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Row 11 on layer 7 in colour 3 and line type 2; each call gives its distance and radius.
const ContourRow kRow11{11, false, 7, 5.0, 3.0, 3, 2};

// A gear of m lines (m a multiple of 4): m / 4 square teeth of pitch 8, width 4 and depth 3 round a
// circle, clockwise.
int32_t Gear(int m) {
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
    return vekbuild::Polygon(1, pts);
}

// A wavy outline of m arcs (m even): circles of radius 2 whose centres lie on one circle and touch their
// neighbours; the outline runs round the outer side of every other circle (convex arcs) and the inner side
// of the others (hollow arcs), clockwise.
int32_t Wavy(int m) {
    const double a = 2.0, rho = a / std::sin(kPi / m);
    int32_t seg = vekbuild::NewSegment(1);
    auto centre = [&](int i) { return Point2{rho * std::cos(-2.0 * kPi * i / m), rho * std::sin(-2.0 * kPi * i / m)}; };
    auto touch = [&](int i) {  // where circle i touches circle i + 1
        Point2 p = centre(i), q = centre(i + 1);
        return Point2{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    };
    for (int i = 0; i < m; ++i)
        vekbuild::AddArc(seg, centre(i), touch(i - 1), touch(i), i % 2 == 0 ? kArcClockwise : kArcCounterClockwise);
    VekFigSetClosed(seg, 1);
    return seg;
}

void RunContour(benchmark::State& state, int32_t (*make)(int), double x, double R) {
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        FigureRef figure{1, make(static_cast<int>(state.range(0)))};
        state.ResumeTiming();
        FigureRef result{0, -1};
        if (!MakeContourClearance(kRow11, figure, &result, x, R)) state.SkipWithError("no contour");
    }
}

int32_t Rectangle(int) { return vekbuild::Rectangle(1, 0, 0, 40, 20); }

void BM_RectangleContour(benchmark::State& state) { RunContour(state, Rectangle, 5.0, state.range(1)); }
BENCHMARK(BM_RectangleContour)->Args({0, 3})->Args({0, 8})->Unit(benchmark::kMicrosecond);

void BM_GearContour(benchmark::State& state) { RunContour(state, Gear, 5.0, 3.0); }
BENCHMARK(BM_GearContour)->Arg(16)->Arg(64)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WavyContour(benchmark::State& state) { RunContour(state, Wavy, 1.0, 0.5); }
BENCHMARK(BM_WavyContour)->Arg(16)->Arg(64)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond);

// k contours of 40 x 20 rectangles (round corners of radius 5) in a row: 30 apart they overlap (every
// step a crossing merge), 60 apart they lie 10 apart (every step a bridge).
void BM_MergedContour(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const double pitch = state.range(1) ? 30.0 : 60.0;
    const double r5[4] = {5, 5, 5, 5};
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        std::vector<FigureRef> inputs(1, FigureRef{0, -1});
        for (int i = 0; i < k; ++i)
            inputs.push_back(FigureRef{1, vekbuild::CorneredRectangle(1, i * pitch, 0, i * pitch + 50, 30, r5)});
        state.ResumeTiming();
        FigureRef result{0, -1};
        if (!MakeMergedContour(kRow11, k, inputs.data(), &result)) state.SkipWithError("no merged contour");
    }
}
BENCHMARK(BM_MergedContour)
    ->ArgNames({"k", "overlapping"})
    ->ArgsProduct({{2, 10, 99}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// k figures of a contour's kind scattered at random (one seed): rectangles of 10 to 50 by 10 to 50 with round
// corners of radius 5, and circles of radius 5 to 25, each at least 2 from the others, in a square that
// gives them about three times their own room, so that every step is a bridge to a neighbour in some
// direction, not to the one before along a row.
struct Scattered {
    bool round;
    double x0, y0, x1, y1;
};

std::vector<Scattered> Scatter(int k) {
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

void BM_MergedContourScattered(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const std::vector<Scattered> figures = Scatter(k);
    const double r5[4] = {5, 5, 5, 5};
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        std::vector<FigureRef> inputs(1, FigureRef{0, -1});
        for (const Scattered& s : figures) {
            Point2 c{(s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2};
            inputs.push_back(FigureRef{1, s.round ? vekbuild::Circle(1, c, (s.x1 - s.x0) / 2)
                                                  : vekbuild::CorneredRectangle(1, s.x0, s.y0, s.x1, s.y1, r5)});
        }
        state.ResumeTiming();
        FigureRef result{0, -1};
        if (!MakeMergedContour(kRow11, k, inputs.data(), &result)) state.SkipWithError("no merged contour");
    }
}
BENCHMARK(BM_MergedContourScattered)->ArgNames({"k"})->Arg(2)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);

}  // namespace
