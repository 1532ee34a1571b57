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
#include "operations/Contour.h"
#include "operations/MergedContour.h"
#include "settings/RowRecords.h"
#include "veklib/Build.h"
#ifdef TRELMOR_BENCH_GEOS
#include "bench/Geos.h"
#endif

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Row 11 on layer 7 in colour 3 and line type 2; each call gives its distance and radius.
const ContourRow kRow11{11, false, 7, 5.0, 3.0, 3, 2};

// The comparison engine's two accuracies: chords a quarter turn. At 148 the area its arcs lose is below
// 1e-6 of the figure's, as exact as the contour's true arcs.
const int kQuadrantSegments[] = {8, 148};

// ---- The figures, as the stand-in's segments and as outlines sampled for the comparison ---------------

// An arc of a figure: about `centre` from `from` to `to`.
struct Arc {
    Point2 centre, from, to;
    bool clockwise;
};

// The points along the arc, its start included and its end not, a chord at most a quarter turn / n long;
// an arc whose ends meet is a whole turn.
void SampleArc(const Arc& arc, int n, std::vector<Point2>* out) {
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
std::vector<Point2> GearPoints(int m) {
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

int32_t Gear(int m) { return vekbuild::Polygon(1, GearPoints(m)); }

// A wavy outline of m arcs (m even): circles of radius 2 whose centres lie on one circle and touch their
// neighbours; the outline runs round the outer side of every other circle (convex arcs) and the inner side
// of the others (hollow arcs), clockwise.
std::vector<Arc> WavyArcs(int m) {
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

int32_t Wavy(int m) {
    int32_t seg = vekbuild::NewSegment(1);
    for (const Arc& arc : WavyArcs(m))
        vekbuild::AddArc(seg, arc.centre, arc.from, arc.to, arc.clockwise ? kArcClockwise : kArcCounterClockwise);
    VekFigSetClosed(seg, 1);
    return seg;
}

std::vector<Point2> WavyPoints(int m, int n) {
    std::vector<Point2> pts;
    for (const Arc& arc : WavyArcs(m)) SampleArc(arc, n, &pts);
    return pts;
}

int32_t Rectangle(int) { return vekbuild::Rectangle(1, 0, 0, 40, 20); }
std::vector<Point2> RectanglePoints() { return {{0, 20}, {40, 20}, {40, 0}, {0, 0}}; }

// The rectangle (x0, y0)-(x1, y1) with its four corners rounded at radius r, clockwise from the top-left.
std::vector<Point2> RoundedRectanglePoints(double x0, double y0, double x1, double y1, double r, int n) {
    std::vector<Point2> pts;
    SampleArc(Arc{{x0 + r, y1 - r}, {x0, y1 - r}, {x0 + r, y1}, true}, n, &pts);
    SampleArc(Arc{{x1 - r, y1 - r}, {x1 - r, y1}, {x1, y1 - r}, true}, n, &pts);
    SampleArc(Arc{{x1 - r, y0 + r}, {x1, y0 + r}, {x1 - r, y0}, true}, n, &pts);
    SampleArc(Arc{{x0 + r, y0 + r}, {x0 + r, y0}, {x0, y0 + r}, true}, n, &pts);
    return pts;
}

std::vector<Point2> CirclePoints(Point2 c, double r, int n) {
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
