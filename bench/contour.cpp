// Benchmarks of the contour clearance (rectangles, gears of lines, wavy outlines of arcs) and of the
// merged contour (overlapping and separate contours in a row, separate ones scattered), each case beside
// the comparison engine's buffers and unions of the same figures at 8 and at 148 chords a quarter turn
// where the benchmarks are built with it; a table of the ratios follows the usual output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/Beside.h"
#include "bench/Figures.h"
#include "operations/Contour.h"
#include "operations/MergedContour.h"
#include "settings/RowRecords.h"
#include "veklib/Build.h"
#ifdef TRELMOR_BENCH_GEOS
#include "bench/Geos.h"
#endif

namespace {

using namespace benchfigures;

// Row 11 on layer 7 in colour 3 and line type 2; each call gives its distance and radius.
const ContourRow kRow11{11, false, 7, 5.0, 3.0, 3, 2};

// The comparison engine's two accuracies: chords a quarter turn. At 148 the area its arcs lose is below
// 1e-6 of the figure's, as exact as the contour's true arcs.
const int kQuadrantSegments[] = {8, 148};

// ---- The contours of the stand-in and the plug-in ----------------------------------------------------------

// The area of the last result, for the summary's check that both engines made the same figure.
void SetArea(benchmark::State& state, FigureRef result) {
    if (result.id != -1) state.counters["area"] = VekAriClcArea(&result);
}

void RunContour(benchmark::State& state, const std::function<int32_t()>& make, double x, double R) {
    FigureRef result{0, -1};
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        FigureRef figure{1, make()};
        state.ResumeTiming();
        result = FigureRef{0, -1};
        if (!MakeContourClearance(kRow11, figure, &result, x, R)) state.SkipWithError("no contour");
    }
    SetArea(state, result);
}

// The merged contour of the inputs that `make` builds in slots 1 to k.
void RunMerged(benchmark::State& state, const std::function<std::vector<FigureRef>()>& make) {
    FigureRef result{0, -1};
    for (auto _ : state) {
        state.PauseTiming();
        VekHstReset();
        std::vector<FigureRef> inputs = make();
        state.ResumeTiming();
        result = FigureRef{0, -1};
        if (!MakeMergedContour(kRow11, static_cast<int32_t>(inputs.size() - 1), inputs.data(), &result))
            state.SkipWithError("no merged contour");
    }
    SetArea(state, result);
}

const double kCornerRadii[4] = {5, 5, 5, 5};

std::vector<FigureRef> RowInputs(RowOf row) {
    std::vector<FigureRef> inputs(1, FigureRef{0, -1});
    for (int i = 0; i < row.k; ++i)
        inputs.push_back(FigureRef{1, vekbuild::CorneredRectangle(1, row.X0(i), 0, row.X0(i) + 50, 30, kCornerRadii)});
    return inputs;
}

std::vector<FigureRef> ScatteredInputs(const std::vector<Scattered>& figures) {
    std::vector<FigureRef> inputs(1, FigureRef{0, -1});
    for (const Scattered& s : figures)
        inputs.push_back(FigureRef{1, s.round ? vekbuild::Circle(1, s.Centre(), (s.x1 - s.x0) / 2)
                                              : vekbuild::CorneredRectangle(1, s.x0, s.y0, s.x1, s.y1, kCornerRadii)});
    return inputs;
}

// The contours (at 5, corners of at least 3) of the figures that `draw` makes, as the inputs of a merge: the
// merged row takes the figures' own contours, arcs and all, not the figures.
std::vector<FigureRef> ContourInputs(const std::vector<int32_t>& figures) {
    std::vector<FigureRef> inputs(1, FigureRef{0, -1});
    for (int32_t figure : figures) {
        FigureRef contour{0, -1};
        if (MakeContourClearance(kRow11, FigureRef{1, figure}, &contour, 5.0, 3.0)) inputs.push_back(contour);
    }
    return inputs;
}

// k gears of m lines each (m / 4 teeth of pitch 8, radius about 1.27 m), five in a row, their contours
// apart by a fifth of a gear's radius: each step a bridge to the neighbour.
std::vector<int32_t> GearsApart(int k, int m) {
    const double pitch = 2.0 * (8.0 * (m / 4) / (2.0 * kPi)) * 1.2 + 10.0;
    std::vector<int32_t> figures;
    for (int i = 0; i < k; ++i) {
        int32_t gear = Gear(m);
        Point2 origin{0, 0}, to{(i % 5) * pitch, (i / 5) * pitch};
        int32_t moved = VekSgmEditSegment(gear, &origin, &to, 0.0, 1.0, 0);
        VekSgmDeleteSegment(gear);
        figures.push_back(moved);
    }
    return figures;
}

// k squares of side 10 in rows of 20, 14 apart: their contours lie 4 apart, every step a bridge.
std::vector<int32_t> SquaresApart(int k) {
    std::vector<int32_t> figures;
    for (int i = 0; i < k; ++i) {
        double x = (i % 20) * 24.0, y = (i / 20) * 24.0;
        figures.push_back(vekbuild::Rectangle(1, x, y, x + 10, y + 10));
    }
    return figures;
}

// ---- The comparison engine: the same figures --------------------------------------------------------------

#ifdef TRELMOR_BENCH_GEOS
// Runs `op` on the input made once beforehand; the area of the last result goes to the summary.
void RunGeos(benchmark::State& state, const geos::Geometry& input,
             const std::function<geos::Geometry(const GEOSGeometry*)>& op) {
    if (!input.g) {
        state.SkipWithError("no input geometry");
        return;
    }
    geos::Geometry last;
    for (auto _ : state) {
        last = op(input.g);
        if (!last.g) state.SkipWithError("no result");
    }
    if (last.g) state.counters["area"] = geos::Area(last.g);
}

// The contour of one figure: buffered, and united with circles of R at its outward corners where R > x.
void RegisterGeosContour(const std::string& name, const std::function<std::vector<Point2>(int)>& outline, double x,
                         double R, benchmark::TimeUnit unit) {
    for (int n : kQuadrantSegments)
        benchmark::RegisterBenchmark((name + "/geos:" + std::to_string(n)).c_str(), [=](benchmark::State& state) {
            std::vector<Point2> points = outline(n);
            geos::Geometry figure = geos::Polygon(points);
            std::vector<Point2> centres = geos::CornerCircleCentres(points, x, R);
            geos::Geometry circles = centres.empty() ? geos::Geometry() : geos::MultiPoint(centres);
            RunGeos(state, figure, [&](const GEOSGeometry* g) { return geos::Contour(g, circles.g, x, R, n); });
        })->Unit(unit);
}

// The merged contours: the union of the contours, and for contours that lie apart its convex hull too (the
// nearest thing to a band round them that the engine has).
void RegisterGeosMerged(const std::string& name, const std::function<std::vector<std::vector<Point2>>(int)>& outlines,
                        bool hull) {
    for (int n : kQuadrantSegments)
        benchmark::RegisterBenchmark((name + "/geos:" + std::to_string(n)).c_str(), [=](benchmark::State& state) {
            geos::Geometry parts = geos::MultiPolygon(outlines(n));
            RunGeos(state, parts, [&](const GEOSGeometry* g) {
                geos::Geometry united = geos::UnaryUnion(g);
                return hull && united.g ? geos::ConvexHull(united.g) : std::move(united);
            });
        })->Unit(benchmark::kMillisecond);
}
#else
void RegisterGeosContour(const std::string&, const std::function<std::vector<Point2>(int)>&, double, double,
                         benchmark::TimeUnit) {}
void RegisterGeosMerged(const std::string&, const std::function<std::vector<std::vector<Point2>>(int)>&, bool) {}
#endif

// ---- The cases --------------------------------------------------------------------------------------------------

const int kSizes[] = {16, 64, 256, 1000, 4000, 10000};

void RegisterContour(const std::string& name, const std::function<int32_t()>& make, double x, double R,
                     benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark((name + "/trelmor").c_str(), [=](benchmark::State& state) {
        RunContour(state, make, x, R);
    })->Unit(unit);
}

void RegisterContours() {
    for (double R : {3.0, 8.0}) {
        std::string name = "rectangle/R" + std::to_string(static_cast<int>(R));
        RegisterContour(
            name, [] { return Rectangle(0); }, 5.0, R, benchmark::kMicrosecond);
        RegisterGeosContour(
            name, [](int) { return RectanglePoints(); }, 5.0, R, benchmark::kMicrosecond);
    }
    for (int m : kSizes) {
        std::string name = "gear/" + std::to_string(m);
        RegisterContour(
            name, [m] { return Gear(m); }, 5.0, 3.0, benchmark::kMillisecond);
        RegisterGeosContour(
            name, [m](int) { return GearPoints(m); }, 5.0, 3.0, benchmark::kMillisecond);
    }
    for (int m : kSizes) {
        std::string name = "wavy/" + std::to_string(m);
        RegisterContour(
            name, [m] { return Wavy(m); }, 1.0, 0.5, benchmark::kMillisecond);
        RegisterGeosContour(
            name, [m](int n) { return WavyPoints(m, n); }, 1.0, 0.5, benchmark::kMillisecond);
    }
}

void RegisterMerged() {
    for (bool overlapping : {true, false})
        for (int k : {2, 10, 99}) {
            RowOf row{k, overlapping};
            std::string name =
                std::string("merged-") + (overlapping ? "overlapping" : "separate") + "/" + std::to_string(k);
            benchmark::RegisterBenchmark((name + "/trelmor").c_str(), [=](benchmark::State& state) {
                RunMerged(state, [=] { return RowInputs(row); });
            })->Unit(benchmark::kMillisecond);
            RegisterGeosMerged(
                name,
                [=](int n) {
                    std::vector<std::vector<Point2>> outlines;
                    for (int i = 0; i < k; ++i)
                        outlines.push_back(RoundedRectanglePoints(row.X0(i), 0, row.X0(i) + 50, 30, 5, n));
                    return outlines;
                },
                !overlapping);
        }
    // How the merge grows with the size of the figures (10 gears of m lines) and with their number (k gears
    // of 500 lines; k squares), merging the figures' contours.
    for (int m : {250, 500, 1000, 2000})
        benchmark::RegisterBenchmark(("merged-gears-of/" + std::to_string(m) + "/trelmor").c_str(),
                                     [=](benchmark::State& state) {
                                         RunMerged(state, [=] { return ContourInputs(GearsApart(10, m)); });
                                     })
            ->Unit(benchmark::kMillisecond);
    for (int k : {2, 5, 10, 20})
        benchmark::RegisterBenchmark(("merged-gears/" + std::to_string(k) + "/trelmor").c_str(),
                                     [=](benchmark::State& state) {
                                         RunMerged(state, [=] { return ContourInputs(GearsApart(k, 500)); });
                                     })
            ->Unit(benchmark::kMillisecond);
    for (int k : {50, 100, 200, 300})
        benchmark::RegisterBenchmark(("merged-squares/" + std::to_string(k) + "/trelmor").c_str(),
                                     [=](benchmark::State& state) {
                                         RunMerged(state, [=] { return ContourInputs(SquaresApart(k)); });
                                     })
            ->Unit(benchmark::kMillisecond);
    for (int k : {2, 10, 99}) {
        std::vector<Scattered> figures = Scatter(k);
        std::string name = "merged-scattered/" + std::to_string(k);
        benchmark::RegisterBenchmark((name + "/trelmor").c_str(), [=](benchmark::State& state) {
            RunMerged(state, [&] { return ScatteredInputs(figures); });
        })->Unit(benchmark::kMillisecond);
        RegisterGeosMerged(
            name,
            [=](int n) {
                std::vector<std::vector<Point2>> outlines;
                for (const Scattered& s : figures)
                    outlines.push_back(s.round ? CirclePoints(s.Centre(), (s.x1 - s.x0) / 2, n)
                                               : RoundedRectanglePoints(s.x0, s.y0, s.x1, s.y1, 5, n));
                return outlines;
            },
            true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterContours();
    RegisterMerged();
    beside::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
