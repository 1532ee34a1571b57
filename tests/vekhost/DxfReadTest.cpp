// Reading DXF drawings into the host's figures: each entity kind in both versions, bulges, inserts,
// layers, chaining, corners and our own marks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "tests/vekhost/DxfFixtures.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfBulge.h"
#include "vekhost/HostStyles.h"
#include "vekhost/Outline.h"
#include "veklib/Geom.h"

namespace {

using dxftest::Figure;
using dxftest::File;
using dxftest::Groups;

constexpr double kPi = 3.14159265358979323846;

using dxftest::Load;
using dxftest::Loaded;

bool Near(Point2 a, Point2 b, double tol = 1e-9) { return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol; }
bool Same(Point2 a, Point2 b) { return a.x == b.x && a.y == b.y; }

// Four lines of the 10 x 6 rectangle, drawn in mixed directions and out of order.
Groups LooseRectangle(const char* layer) {
    Groups g;
    return g.Line(layer, 10, 0, 10, 6).Line(layer, 0, 0, 10, 0).Line(layer, 0, 6, 10, 6).Line(layer, 0, 6, 0, 0);
}

TEST(DxfRead, LinesChainIntoOneClosedFigureInBothVersions) {
    for (const char* version : {"AC1009", "AC1015"}) {
        Loaded l = Load(File(version, LooseRectangle("6")));
        ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
        ASSERT_EQ(l.figures.size(), 1u) << version;
        const Figure& f = l.figures[0];
        EXPECT_TRUE(f.closed);
        EXPECT_EQ(f.layer, 6);
        ASSERT_EQ(f.elems.size(), 4u);
        // Every element ends where the next begins, the last where the first begins.
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(LineEnd(f.elems[i]), LineStart(f.elems[(i + 1) % 4])));
        EXPECT_NEAR(dxftest::OutlineArea(f.seg), 60.0, 1e-12);
    }
}

// Every version from R12 to R2018 reads the same entities into the same figures; its name and units are
// reported.
TEST(DxfRead, EveryVersionReadsTheSameFigures) {
    Groups entities = LooseRectangle("6").Circle("6", 20, 3, 2);
    entities.LwPolyline("CUT", {{30, 0, 0.5}, {40, 0}, {40, 6}});
    Loaded first = Load(File("AC1015", entities));
    ASSERT_TRUE(first.ok) << vekhost::ErrorText(first.error);
    ASSERT_EQ(first.figures.size(), 3u);
    for (const vekhost::DxfVersion& v : vekhost::kDxfVersions) {
        Loaded l = Load(File(v.code, entities));
        ASSERT_TRUE(l.ok) << v.code << ": " << vekhost::ErrorText(l.error);
        EXPECT_EQ(l.report.version, v.code);
        ASSERT_EQ(l.figures.size(), first.figures.size()) << v.code;
        for (size_t i = 0; i < l.figures.size(); ++i)
            EXPECT_EQ(0, std::memcmp(l.figures[i].elems.data(), first.figures[i].elems.data(),
                                     first.figures[i].elems.size() * sizeof(ElementRecord)))
                << v.code;
    }
}

// The units are what $INSUNITS says, or, where it says nothing, what $MEASUREMENT suggests; they are
// named in the report and never guessed.
TEST(DxfRead, UnitsAreWhatTheHeaderSays) {
    struct Case {
        int insUnits, measurement;  // -1: not in the header
        const char* name;
        const char* symbol;
    } cases[] = {{1, -1, "inches", "in"},
                 {4, 0, "millimetres", "mm"},
                 {6, -1, "metres", "m"},
                 {-1, 0, "unitless (an imperial drawing)", "units"},
                 {0, 1, "unitless (a metric drawing)", "units"},
                 {-1, -1, "unitless", "units"}};
    for (const Case& c : cases) {
        Groups f;
        f.G(0, "SECTION").G(2, "HEADER").G(9, "$ACADVER").G(1, "AC1015");
        if (c.insUnits >= 0) f.G(9, "$INSUNITS").G(70, c.insUnits);
        if (c.measurement >= 0) f.G(9, "$MEASUREMENT").G(70, c.measurement);
        f.G(0, "ENDSEC").G(0, "SECTION").G(2, "ENTITIES").Add(LooseRectangle("6")).G(0, "ENDSEC").G(0, "EOF");
        Loaded l = Load(f.text);
        ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
        EXPECT_EQ(vekhost::UnitsName(l.report.units), c.name);
        EXPECT_EQ(vekhost::UnitsSymbol(l.report.units), c.symbol);
    }
}

// Groups nobody reads may be malformed (some programs write a name where a handle belongs, as in the
// dimension style of the file below): they are carried through and counted. A malformed group in what is
// read is refused with its line.
TEST(DxfRead, MalformedGroupsAreToleratedOnlyWhereNothingReadsThem) {
    VekHstReset();
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    vekhost::DxfError error;
    ASSERT_TRUE(vekhost::LoadDrawingFile(
        std::string(TRELMOR_SOURCE_DIR) + "/tests/data/dxf/seeds/handles-as-names-r2000.dxf", &extras, &report, &error))
        << vekhost::ErrorText(error);
    EXPECT_EQ(report.figures, 3u);
    EXPECT_EQ(report.tolerated["the DIMSTYLE table"], 1);
    struct Case {
        Groups entities;
        bool read;
        const char* where;  // tolerated there, or (refused) part of the message
    };
    Groups pointer, text, coordinate, textHeight;
    pointer.Line("6", 0, 0, 1, 0).G(330, "MODEL");
    text.G(0, "TEXT").G(8, "6").P(10, 0, 0).G(40, "tall").G(1, "A");
    coordinate.G(0, "LINE").G(8, "6").G(10, "1,5").G(20, 0.0).P(11, 1, 0);
    const Case cases[] = {{pointer, true, "handles and pointers of entities"},
                          {text, true, "TEXT entities"},
                          {coordinate, false, "the value '1,5' of group 10 is not a number"}};
    for (const Case& c : cases) {
        Loaded l = Load(File("AC1015", c.entities));
        ASSERT_EQ(l.ok, c.read) << c.where << ": " << vekhost::ErrorText(l.error);
        if (c.read)
            EXPECT_EQ(l.report.tolerated[c.where], 1) << c.where;
        else
            EXPECT_NE(l.error.message.find(c.where), std::string::npos) << l.error.message;
    }
    Groups badLayer;
    badLayer.G(0, "TABLE").G(2, "LAYER").G(0, "LAYER").G(2, "CUT").G(70, 0).G(62, "red").G(0, "ENDTAB");
    Loaded l = Load(File("AC1015", LooseRectangle("6"), badLayer));
    EXPECT_FALSE(l.ok);
    EXPECT_NE(l.error.message.find("'red' of group 62"), std::string::npos) << l.error.message;
}

TEST(DxfRead, CrlfLineEndsReadAsLineFeeds) {
    std::string text = File("AC1015", LooseRectangle("6").Circle("6", 20, 3, 2));
    Loaded lf = Load(text);
    Loaded crlf = Load(dxftest::WithCrlf(text));
    ASSERT_TRUE(crlf.ok) << vekhost::ErrorText(crlf.error);
    ASSERT_EQ(crlf.figures.size(), lf.figures.size());
    for (size_t i = 0; i < lf.figures.size(); ++i)
        EXPECT_EQ(0, std::memcmp(lf.figures[i].elems.data(), crlf.figures[i].elems.data(),
                                 lf.figures[i].elems.size() * sizeof(ElementRecord)));
}

// A polyline's bulge b is tan(sweep / 4), positive counter-clockwise: from (0,0) to (2,0), b = 0.5 makes
// the arc of radius 1.25 about (1, 0.75); b = -1 the clockwise half circle about (1, 0).
TEST(DxfRead, BulgesOfBothSignsAreTrueArcs) {
    struct Case {
        double bulge;
        Point2 centre;
        double radius;
        bool clockwise;
    } cases[] = {{0.5, {1, 0.75}, 1.25, false},
                 {-0.5, {1, -0.75}, 1.25, true},
                 {1, {1, 0}, 1, false},
                 {-1, {1, 0}, 1, true},
                 {2, {1, -0.75}, 1.25, false}};
    for (const Case& c : cases) {
        Groups g;
        g.LwPolyline("1", {{0, 0, c.bulge}, {2, 0}}, false);
        Loaded l = Load(File("AC1015", g));
        ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
        ASSERT_EQ(l.figures.size(), 1u);
        ASSERT_EQ(l.figures[0].elems.size(), 1u);
        const ElementRecord& arc = l.figures[0].elems[0];
        ASSERT_EQ(arc.kind, kKindArc) << c.bulge;
        EXPECT_TRUE(Near(ArcCentre(arc), c.centre, 1e-12)) << c.bulge;
        EXPECT_NEAR(ArcRadius(arc), c.radius, 1e-12) << c.bulge;
        EXPECT_EQ(ArcIsClockwise(arc), c.clockwise) << c.bulge;
        EXPECT_TRUE(Near(ArcStart(arc), {0, 0}) && Near(ArcEnd(arc), {2, 0}));
        // The bulge written back is the one read.
        EXPECT_NEAR(vekhost::BulgeOf(arc), c.bulge, 1e-14) << c.bulge;
    }
}

// Arcs of any bulge the reader takes come out as their chord and sagitta say, wherever the chord lies: the
// arc's middle lies s = |b| c / 2 from the chord's middle (to the right of travel for a counter-clockwise
// bulge), both ends on its circle, and it sweeps 4 atan |b|. Near a full turn (1e8) the centre is 2.5e7
// away; near a line (1e-6) the sagitta is 5e-6.
TEST(DxfRead, ExtremeBulgesAreTheirChordAndSagitta) {
    struct Case {
        Point2 p, q;
        double bulge;
    } cases[] = {{{0, 0}, {1, 0}, 1e8},
                 {{0, 0}, {1, 0}, -1e8},
                 {{12345.5, -300}, {12346.5, -299}, 1e7},
                 {{0, 0}, {10, 0}, 1e-6},
                 {{-4e5, 7e5}, {-4e5 + 10, 7e5}, -1e-6},
                 {{3, 3}, {5, 1}, 0.999999},
                 {{0, 0}, {1e-3, 0}, 2.0}};
    for (const Case& c : cases) {
        Groups g;
        g.LwPolyline("1", {{c.p.x, c.p.y, c.bulge}, {c.q.x, c.q.y}}, false);
        Loaded l = Load(File("AC1015", g));
        ASSERT_TRUE(l.ok) << c.bulge << ": " << vekhost::ErrorText(l.error);
        const ElementRecord& arc = l.figures.at(0).elems.at(0);
        ASSERT_EQ(arc.kind, kKindArc) << c.bulge;
        double chord = std::hypot(c.q.x - c.p.x, c.q.y - c.p.y), r = ArcRadius(arc);
        EXPECT_TRUE(Same(ArcStart(arc), c.p) && Same(ArcEnd(arc), c.q)) << c.bulge;
        EXPECT_NEAR(std::hypot(c.p.x - ArcCentre(arc).x, c.p.y - ArcCentre(arc).y), r, 1e-12 * r + 1e-12) << c.bulge;
        EXPECT_NEAR(std::hypot(c.q.x - ArcCentre(arc).x, c.q.y - ArcCentre(arc).y), r, 1e-12 * r + 1e-12) << c.bulge;
        Point2 mid = vek::ArcPointAt(arc, 0.5), half{(c.p.x + c.q.x) / 2, (c.p.y + c.q.y) / 2};
        double s = std::fabs(c.bulge) * chord / 2;
        // The arc is held as a centre and a radius: a point worked out on it is as near as the centre's
        // own rounding allows (some 1e-16 of the radius).
        EXPECT_NEAR(std::hypot(mid.x - half.x, mid.y - half.y), s, 1e-9 * s + 4e-16 * r) << c.bulge;
        double right = (c.q.x - c.p.x) * (mid.y - c.p.y) - (c.q.y - c.p.y) * (mid.x - c.p.x);  // < 0: right
        EXPECT_EQ(right<0, c.bulge> 0) << c.bulge;
        EXPECT_NEAR(vek::ArcSweep(arc), 4 * std::atan(std::fabs(c.bulge)), 1e-9) << c.bulge;
        EXPECT_NEAR(vekhost::BulgeOf(arc), c.bulge, 1e-12 * std::fabs(c.bulge))
            << "the bulge written back is the one read";
    }
}

// A bulge so flat that its circle lies beyond the drawing's range (1e-9 on a side of 10: a radius of
// 2.5e9, a sagitta of 5e-9) reads as the line it is and is counted; one beyond the range that is not
// that flat (a sagitta of 5e5 on a chord of 1e9) is refused.
TEST(DxfRead, BulgesTooFlatForTheRangeAreLinesWhenTheyAreFlat) {
    Groups flat, bowed;
    flat.LwPolyline("1", {{0, 0, 1e-9}, {10, 0}, {10, 10}, {0, 10}});
    bowed.LwPolyline("1", {{-5e8, 0, 1e-3}, {5e8, 0}, {0, 1e8}});
    Loaded l = Load(File("AC1015", flat));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 1u);
    EXPECT_EQ(l.figures[0].elems[0].kind, kKindLine);
    EXPECT_EQ(l.report.flattenedArcs, 1u);
    EXPECT_NEAR(dxftest::OutlineArea(l.figures[0].seg), 100.0, 1e-9);
    Loaded b = Load(File("AC1015", bowed));
    EXPECT_FALSE(b.ok);
    EXPECT_NE(b.error.message.find("beyond the drawing's range"), std::string::npos) << b.error.message;
    EXPECT_GT(b.error.line, 0);
}

// The distance from p to the polyline through pts, the tests' curves sampled finely: the nearest of every
// 50th point found first, then the segments around it.
double DistanceToPolyline(Point2 p, const std::vector<Point2>& pts) {
    size_t near = 0;
    for (size_t i = 0; i < pts.size(); i += 50)
        if (vek::Dist(p, pts[i]) < vek::Dist(p, pts[near])) near = i;
    double best = 1e300;
    for (size_t i = near > 100 ? near - 100 : 0; i + 1 < pts.size() && i < near + 100; ++i)
        best = std::min(best, vek::DistanceToLineSegment(p, pts[i], pts[i + 1]));
    return best;
}

// Points along a figure's resolved outline: each piece's ends and points between.
std::vector<Point2> OutlinePoints(int32_t seg) {
    std::vector<Point2> out;
    for (const ElementRecord& r : vekhost::OutlineRecords(seg))
        for (int k = 0; k <= 8; ++k)
            out.push_back(r.kind == kKindLine ? Point2{LineStart(r).x + (LineEnd(r).x - LineStart(r).x) * k / 8,
                                                       LineStart(r).y + (LineEnd(r).y - LineStart(r).y) * k / 8}
                                              : vek::ArcPointAt(r, k / 8.0));
    return out;
}

// Splines and ellipses become figures of arcs and lines within the fitting tolerance of their curves, the
// curves worked out here from their definitions: an ellipse (whole, and a part seen from below), a
// rational quadratic spline that is a circle, and a cubic spline's curve from its control points by de
// Casteljau's construction on its one span. A closed curve is a closed figure; the report counts them.
TEST(DxfRead, SplinesAndEllipsesBecomeArcsWithinTheFittingTolerance) {
    const double h = std::sqrt(0.5);
    Groups circle;  // the circle of radius 5 about (30, 0): nine control points, weights 1 and sqrt(1/2)
    circle.G(0, "SPLINE").G(8, "CUT").G(70, 11).G(71, 2).G(72, 12).G(73, 9).G(74, 0);
    for (double k : {0.0, 0.0, 0.0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1.0, 1.0, 1.0}) circle.G(40, k);
    const double cx[9] = {35, 35, 30, 25, 25, 25, 30, 35, 35}, cy[9] = {0, 5, 5, 5, 0, -5, -5, -5, 0};
    for (int i = 0; i < 9; ++i) circle.G(41, i % 2 ? h : 1.0);
    for (int i = 0; i < 9; ++i) circle.P(10, cx[i], cy[i]).G(30, 0.0);
    Groups cubic;  // one Bezier span: knots 0 0 0 0 1 1 1 1
    const Point2 b[4] = {{50, 0}, {52, 8}, {60, 9}, {63, 1}};
    cubic.G(0, "SPLINE").G(8, "CUT").G(70, 8).G(71, 3).G(72, 8).G(73, 4);
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) cubic.G(40, k);
    for (const Point2& q : b) cubic.P(10, q.x, q.y).G(30, 2.0);
    Groups ellipses;
    ellipses.G(0, "ELLIPSE").G(8, "CUT").P(10, 10, 5).P(11, 6, 2).G(40, 0.5);
    ellipses.G(0, "ELLIPSE")
        .G(8, "CUT")
        .P(10, 80, 0)
        .P(11, 0, 4)
        .G(40, 0.6)
        .G(41, 0.3)
        .G(42, 2.5)
        .G(210, 0.0)
        .G(220, 0.0)
        .G(230, -1.0);
    std::vector<std::vector<Point2>> curves(4);
    for (int i = 0; i <= 20000; ++i) {
        double t = vek::kTwoPi * i / 20000, u = static_cast<double>(i) / 20000;
        // (10, 5) + cos t (6, 2) + sin t 0.5 (-2, 6)
        curves[0].push_back({10 + 6 * std::cos(t) - std::sin(t), 5 + 2 * std::cos(t) + 3 * std::sin(t)});
        curves[1].push_back({30 + 5 * std::cos(t), 5 * std::sin(t)});
        Point2 q[4] = {b[0], b[1], b[2], b[3]};
        for (int r = 1; r < 4; ++r)
            for (int j = 0; j < 4 - r; ++j)
                q[j] = {(1 - u) * q[j].x + u * q[j + 1].x, (1 - u) * q[j].y + u * q[j + 1].y};
        curves[2].push_back(q[0]);
        // Seen from below the minor axis (0.6 of (0, 4) turned a quarter) points along +X: (80, 0) + cos t
        // (0, 4) + sin t (2.4, 0), t from 0.3 to 2.5.
        double s = 0.3 + 2.2 * u;
        curves[3].push_back({80 + 2.4 * std::sin(s), 4 * std::cos(s)});
    }
    Groups all;
    all.Add(circle).Add(cubic).Add(ellipses);
    for (double tolerance : {1e-3, 1e-5}) {
        vekhost::LoadOptions options;
        options.fitTolerance = tolerance;
        Loaded l = Load(File("AC1015", all), options);
        ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
        ASSERT_EQ(l.figures.size(), 4u);
        EXPECT_EQ(l.report.fittedCurves, 4u);
        EXPECT_LE(l.report.fitDeviation, tolerance);
        // In the file's order: the circle, the cubic, the whole ellipse, the part.
        const int curveOf[4] = {1, 2, 0, 3};
        const bool closed[4] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) {
            const Figure& f = l.figures[i];
            EXPECT_EQ(f.closed, closed[i]) << i;
            double worst = 0;
            for (Point2 p : OutlinePoints(f.seg)) worst = std::max(worst, DistanceToPolyline(p, curves[curveOf[i]]));
            EXPECT_LE(worst, tolerance * 1.01) << "figure " << i << " at a tolerance of " << tolerance;
        }
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[0].seg), kPi * 25, 40 * tolerance);
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[2].seg), kPi * std::hypot(6, 2) * 0.5 * std::hypot(6, 2),
                    50 * tolerance);
        EXPECT_LE(l.figures[0].elems.size(), 8u) << "a circle drawn as a spline is a biarc a quarter";
        // No two pieces in a row are arcs of one circle within the host's tolerance (unless joined they
        // would close into a full turn): the host would join them, and the figure would no longer be the
        // one read.
        for (const Figure& f : l.figures)
            for (size_t i = 0; i + 1 < f.elems.size(); ++i) {
                const ElementRecord &a = f.elems[i], &b = f.elems[i + 1];
                if (a.kind != kKindArc || b.kind != kKindArc || Near(ArcStart(a), ArcEnd(b), 1e-6)) continue;
                EXPECT_FALSE(Near(ArcCentre(a), ArcCentre(b), 1e-6) && std::fabs(ArcRadius(a) - ArcRadius(b)) < 1e-6)
                    << "pieces " << i << " and " << i + 1;
            }
    }
}

// Curves that are no plane figures, or that a reader cannot draw alone, are left out and counted.
TEST(DxfRead, CurvesThatAreNotFiguresAreCounted) {
    Groups g;
    g.G(0, "SPLINE").G(8, "CUT").G(71, 1).G(72, 4).G(73, 2).G(40, 0.0).G(40, 0.0).G(40, 1.0).G(40, 1.0);
    g.P(10, 0, 0).G(30, 0.0).P(10, 5, 5).G(30, 3.0);
    g.G(0, "SPLINE").G(8, "CUT").G(71, 3).G(74, 3).P(11, 0, 0).P(11, 5, 5).P(11, 9, 0);
    g.G(0, "ELLIPSE").G(8, "CUT").P(10, 0, 0).P(11, 3, 0).G(40, 0.5).G(210, 1.0).G(220, 0.0).G(230, 0.0);
    Loaded l = Load(File("AC1015", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    EXPECT_TRUE(l.figures.empty());
    EXPECT_EQ(l.report.skipped["splines out of the drawing plane"], 1);
    EXPECT_EQ(l.report.skipped["splines given by fit points alone"], 1);
    EXPECT_EQ(l.report.skipped["ellipses out of the drawing plane"], 1);
}

// The R12 polyline (POLYLINE, VERTEX, SEQEND) reads as the same figure as the R2000 LWPOLYLINE.
TEST(DxfRead, OldPolylineWithVerticesMatchesLightweightPolyline) {
    std::vector<std::vector<double>> v = {{0, 0, 0}, {8, 0, 0.4}, {10, 5, 0}, {0, 5, -0.3}};
    Groups lw;
    lw.LwPolyline("6", v);
    Groups old;
    old.G(0, "POLYLINE").G(8, "6").G(66, 1).P(10, 0, 0).G(70, 1);
    for (const auto& p : v) {
        old.G(0, "VERTEX").G(8, "6").P(10, p[0], p[1]);
        if (p[2] != 0) old.G(42, p[2]);
    }
    old.G(0, "SEQEND");
    Loaded a = Load(File("AC1015", lw));
    Loaded b = Load(File("AC1009", old));
    ASSERT_TRUE(a.ok && b.ok) << vekhost::ErrorText(b.error);
    ASSERT_EQ(a.figures.size(), 1u);
    ASSERT_EQ(b.figures.size(), 1u);
    ASSERT_EQ(a.figures[0].elems.size(), 4u);
    EXPECT_TRUE(b.figures[0].closed);
    EXPECT_EQ(0, std::memcmp(a.figures[0].elems.data(), b.figures[0].elems.data(), 4 * sizeof(ElementRecord)));
}

// Arcs, circles and points read as such; an ARC runs counter-clockwise from its start angle.
TEST(DxfRead, ArcCircleAndPoint) {
    Groups g;
    g.Arc("2", 5, 5, 2, 90, 180).Circle("3", -4, 1, 0.5).G(0, "POINT").G(8, "4").P(10, 7, 8);
    Loaded l = Load(File("AC1009", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 3u);
    const ElementRecord& arc = l.figures[0].elems[0];
    EXPECT_EQ(arc.kind, kKindArc);
    EXPECT_FALSE(l.figures[0].closed);
    EXPECT_TRUE(Near(ArcStart(arc), {5, 7}) && Near(ArcEnd(arc), {3, 5}));
    EXPECT_FALSE(ArcIsClockwise(arc));
    EXPECT_EQ(l.figures[1].elems[0].kind, kKindCircle);
    EXPECT_TRUE(l.figures[1].closed);
    EXPECT_EQ(l.figures[2].elems[0].kind, kKindPoint);
    EXPECT_TRUE(Near(PointPosition(l.figures[2].elems[0]), {7, 8}));
    EXPECT_EQ(l.figures[2].layer, 4);
}

// The 10 x 6 rectangle with its top-right corner rounded at radius 2, as lines and an arc tangent to
// both: the arc is a corner and the lines reach the sharp vertex (10, 6), as the host keeps corners.
TEST(DxfRead, TangentFilletBetweenLinesIsACorner) {
    Groups g;
    g.Line("6", 0, 0, 10, 0)
        .Line("6", 10, 0, 10, 4)
        .Arc("6", 8, 4, 2, 0, 90)
        .Line("6", 8, 6, 0, 6)
        .Line("6", 0, 6, 0, 0);
    Loaded l = Load(File("AC1015", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 1u);
    const Figure& f = l.figures[0];
    ASSERT_EQ(f.elems.size(), 5u);
    EXPECT_EQ(f.elems[2].kind, kKindCorner);
    EXPECT_TRUE(Near(LineEnd(f.elems[1]), {10, 6}));
    EXPECT_TRUE(Near(LineStart(f.elems[3]), {10, 6}));
    EXPECT_EQ(l.report.corners, 1u);
    EXPECT_NEAR(dxftest::OutlineArea(f.seg), 60.0 - (4 - kPi), 1e-9);
}

// What is not a fillet stays an arc: a slot's half circles (their lines never meet), an arc that meets
// its lines at an angle, an arc at the end of an open chain.
TEST(DxfRead, ArcsThatAreNotFilletsStayArcs) {
    Groups slot, kinked, open;
    slot.LwPolyline("6", {{0, 1, 0}, {10, 1, -1}, {10, -1, 0}, {0, -1, -1}});
    kinked.Line("6", 0, 0, 10, 0)
        .Line("6", 10, 0, 10, 4)
        .Arc("6", 10, 6, 2, 270, 180)
        .Line("6", 8, 6, 0, 6)
        .Line("6", 0, 6, 0, 0);
    open.Line("6", 0, 0, 10, 0).Arc("6", 10, 2, 2, 270, 0);
    for (const Groups* g : {&slot, &kinked, &open}) {
        Loaded l = Load(File("AC1015", *g));
        ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
        ASSERT_EQ(l.figures.size(), 1u);
        for (const ElementRecord& e : l.figures[0].elems) EXPECT_NE(e.kind, kKindCorner);
        EXPECT_EQ(l.report.corners, 0u);
    }
}

// Ends meeting at a node of three or more are where figures branch: nothing is chained through it.
TEST(DxfRead, ChainsStopWhereThreeEndsMeet) {
    Groups g;
    g.Line("6", 0, 0, 5, 0).Line("6", 5, 0, 10, 0).Line("6", 5, 0, 5, 5).Line("6", 10, 0, 12, 1);
    Loaded l = Load(File("AC1015", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 3u);
    EXPECT_EQ(l.figures[0].elems.size(), 1u);
    EXPECT_EQ(l.figures[1].elems.size(), 2u);  // on through (10, 0), where only two ends meet
    EXPECT_EQ(l.figures[2].elems.size(), 1u);
}

// Ends within the host's tolerance (1e-6) join, and the joint takes one point: further apart they do not.
TEST(DxfRead, EndsJoinWithinTheHostsTolerance) {
    Groups g;
    g.Line("6", 0, 0, 10, 0).Line("6", 10 + 4e-7, 0, 10, 5).Line("6", 20, 0, 30, 0).Line("6", 30 + 2e-6, 0, 30, 5);
    Loaded l = Load(File("AC1015", g));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.figures.size(), 3u);
    ASSERT_EQ(l.figures[0].elems.size(), 2u);
    EXPECT_EQ(LineEnd(l.figures[0].elems[0]).x, LineStart(l.figures[0].elems[1]).x);
}

// Loose ends closer than the join tolerance are one point: a rectangle drawn with gaps of 1e-5 at its
// corners, one of them rounded, stays four open pieces at the host's own tolerance (the four gaps are
// reported as left open) and becomes one closed figure at a tolerance of 1e-4, its arc's ends on its
// circle and every element ending where the next begins.
TEST(DxfRead, LooseEndsJoinWithinTheJoinTolerance) {
    const double gap = 1e-5;
    Groups g;
    g.Line("6", 0, 0, 10, 0)
        .Line("6", 10 + gap, 0, 10, 4)
        .Arc("6", 8, 4 + gap, 2, 0, 90)
        .Line("6", 8 - gap, 6, 0, 6)
        .Line("6", 0, 6 - gap, 0, gap);
    Loaded apart = Load(File("AC1015", g));
    ASSERT_TRUE(apart.ok) << vekhost::ErrorText(apart.error);
    EXPECT_EQ(apart.figures.size(), 5u);
    EXPECT_EQ(apart.report.gapsLeftOpen, 5u);
    vekhost::LoadOptions wide;
    wide.joinTolerance = 1e-4;
    Loaded joined = Load(File("AC1015", g), wide);
    ASSERT_TRUE(joined.ok) << vekhost::ErrorText(joined.error);
    ASSERT_EQ(joined.figures.size(), 1u);
    const Figure& f = joined.figures[0];
    EXPECT_TRUE(f.closed);
    EXPECT_EQ(joined.report.joinedGaps, 5u);
    EXPECT_EQ(joined.report.gapsLeftOpen, 0u);
    std::vector<ElementRecord> outline = vekhost::OutlineRecords(f.seg);
    for (size_t i = 0; i < outline.size(); ++i) {
        const ElementRecord& e = outline[i];
        const ElementRecord& next = outline[(i + 1) % outline.size()];
        Point2 end = e.kind == kKindLine ? LineEnd(e) : ArcEnd(e);
        Point2 start = next.kind == kKindLine ? LineStart(next) : ArcStart(next);
        EXPECT_TRUE(Near(end, start, 1e-12)) << i;
        if (e.kind == kKindArc) {
            Point2 c = ArcCentre(e);
            EXPECT_NEAR(std::hypot(ArcStart(e).x - c.x, ArcStart(e).y - c.y), ArcRadius(e), 1e-12);
            EXPECT_NEAR(std::hypot(ArcEnd(e).x - c.x, ArcEnd(e).y - c.y), ArcRadius(e), 1e-12);
        }
    }
    EXPECT_NEAR(dxftest::OutlineArea(f.seg), 60.0 - (4 - kPi), 1e-3);
}

// Layers: a name that is a number is that host layer; other names get numbers of their own from 1000 up
// and keep their names ("06" is a name, not the number 6; a name first met on an entity is a layer too);
// the colour is kept through the colour table, and a layer switched off or frozen is hidden.
TEST(DxfRead, LayerTableNumbersNamesColoursAndVisibility) {
    Groups tables = dxftest::LayerTable({{"6", 3}, {"OUTLINE", 5}, {"7", -4}, {"06", 2}});
    Groups g;
    g.Circle("6", 0, 0, 1)
        .Circle("outline", 5, 0, 1)
        .Circle("7", 10, 0, 1)
        .Circle("06", 15, 0, 1)
        .Circle("NEW", 20, 0, 1);
    Loaded l = Load(File("AC1015", g, tables));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 5u);
    EXPECT_EQ(l.figures[0].layer, 6);
    EXPECT_EQ(l.figures[2].layer, 7);
    std::set<int32_t> named;
    for (size_t i : {1u, 3u, 4u}) {
        EXPECT_GE(l.figures[i].layer, vekhost::kFirstNamedLayer);
        named.insert(l.figures[i].layer);
    }
    EXPECT_EQ(named.size(), 3u);
    EXPECT_STREQ(VekLyrGetName(l.figures[1].layer), "OUTLINE");
    EXPECT_STREQ(VekLyrGetName(l.figures[3].layer), "06");
    EXPECT_STREQ(VekLyrGetName(l.figures[4].layer), "NEW");
    // Colour indexes 3 (green), 5 (blue), 4 (cyan) are the host's green, blue and cyan.
    EXPECT_EQ(VekLyrGetColor(6), 2);
    EXPECT_EQ(VekLyrGetColor(l.figures[1].layer), 11);
    EXPECT_TRUE(VekLyrGetVisibility(6));
    EXPECT_FALSE(VekLyrGetVisibility(7));
    EXPECT_EQ(VekLyrGetColor(7), 10);
    // By layer, an element takes its layer's colour.
    EXPECT_EQ(l.figures[0].attrs[0].colour, 2);
}

// A named layer's number depends on its name alone: the same whatever the order of the layer table and
// of the entities, and the same in another drawing that has the name. Names and numbers both find it.
TEST(DxfRead, NamedLayersKeepTheirNumbersWhateverTheOrder) {
    const std::vector<std::pair<std::string, int>> order1 = {{"CUT", 1}, {"PLATE", 7}, {"DIMS", 3}, {"6", 2}};
    const std::vector<std::pair<std::string, int>> order2 = {{"6", 2}, {"DIMS", 3}, {"PLATE", 7}, {"CUT", 1}};
    Groups a, b;
    a.Circle("CUT", 0, 0, 1).Circle("PLATE", 5, 0, 1).Circle("DIMS", 9, 0, 1);
    b.Circle("DIMS", 9, 0, 1).Circle("PLATE", 5, 0, 1).Circle("CUT", 0, 0, 1);
    std::map<std::string, int32_t> first;
    for (const auto& run : {std::make_pair(&order1, &a), std::make_pair(&order2, &b)}) {
        Loaded l = Load(File("AC1015", *run.second, dxftest::LayerTable(*run.first)));
        ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
        for (const char* name : {"CUT", "PLATE", "DIMS"}) {
            int32_t layer = -1;
            std::string why;
            ASSERT_TRUE(vekhost::LayerOfName(name, &layer, &why)) << why;
            if (!first.count(name)) first[name] = layer;
            EXPECT_EQ(layer, first[name]) << name;
            EXPECT_TRUE(vekhost::LayerOfName("cut", &layer, &why));  // names compare without case
        }
    }
    Groups other;
    other.Circle("CUT", 0, 0, 1);
    ASSERT_TRUE(Load(File("AC1015", other)).ok);
    int32_t layer = -1;
    std::string why, numbers;
    EXPECT_TRUE(vekhost::LayerOfName("CUT", &layer, &why));
    EXPECT_EQ(layer, first["CUT"]);
    EXPECT_TRUE(vekhost::LayerOfName("6", &layer, &why));
    EXPECT_EQ(layer, 6);
    EXPECT_FALSE(vekhost::LayerOfName("SLOTS", &layer, &why));
    EXPECT_NE(why.find("no layer named 'SLOTS'"), std::string::npos) << why;
    ASSERT_TRUE(vekhost::LayerListOfNames("cut|6", &numbers, &why)) << why;
    EXPECT_EQ(numbers, std::to_string(first["CUT"]) + "|6");
}

// Colours and line types: an element's own colour index through the table, a true colour to its nearest
// swatch, the host's line types by name; other line types are drawn solid and reported.
TEST(DxfRead, ColoursAndLineTypes) {
    Groups g;
    g.Circle("1", 0, 0, 1).G(62, 2).G(6, "LINETYPE05");
    g.Circle("1", 0, 0, 2).G(62, 1).G(420, 0xFE0101);  // next to pure red, the swatch of host colour 5
    g.Circle("1", 0, 0, 3).G(6, "DASHDOTX");
    Loaded l = Load(File("AC1018", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 3u);
    bool known = false;
    EXPECT_EQ(l.figures[0].attrs[0].colour, 8);  // yellow stays yellow
    EXPECT_EQ(l.figures[0].attrs[0].lineType, vekhost::HostLineTypeOf("LINETYPE05", &known));
    EXPECT_TRUE(known);
    EXPECT_EQ(l.figures[1].attrs[0].colour, 5);
    EXPECT_EQ(l.figures[2].attrs[0].lineType, 0);
    EXPECT_EQ(l.report.unknownLineTypes.count("DASHDOTX"), 1u);
}

// A block with a line from (0,0) to (1,0) and a circle about (1,0) of radius 0.5, inserted at (10,10)
// turned 90 degrees and scaled 2: the line runs (10,10)-(10,12), the circle is about (10,12) of
// radius 1; the insert is a part named after its block. Scaled -1 in x, the block is mirrored and its
// arcs turn the other way (its arc about (0,0) of radius 3 from 0 to 90 degrees runs (-8,0) to (-5,3)).
TEST(DxfRead, InsertsRotatedScaledAndMirroredArePartsNamedAfterTheBlock) {
    Groups blocks;
    blocks.G(0, "BLOCK")
        .G(2, "PIN")
        .G(70, 0)
        .P(10, 0, 0)
        .Line("0", 0, 0, 1, 0)
        .Circle("0", 1, 0, 0.5)
        .Arc("0", 0, 0, 3, 0, 90)
        .G(0, "ENDBLK");
    Groups g;
    g.G(0, "INSERT").G(8, "6").G(2, "PIN").P(10, 10, 10).G(41, 2.0).G(42, 2.0).G(50, 90.0);
    g.G(0, "INSERT").G(8, "6").G(2, "pin").P(10, -5, 0).G(41, -1.0);
    Loaded l = Load(File("AC1015", g, Groups(), blocks));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 6u);
    EXPECT_EQ(l.report.parts, 2u);
    const Figure& line = l.figures[0];
    EXPECT_TRUE(Near(LineStart(line.elems[0]), {10, 10}, 1e-12) && Near(LineEnd(line.elems[0]), {10, 12}, 1e-12));
    EXPECT_TRUE(Near(CircleCentre(l.figures[1].elems[0]), {10, 12}, 1e-12));
    EXPECT_NEAR(CircleRadius(l.figures[1].elems[0]), 1.0, 1e-12);
    EXPECT_EQ(line.layer, 6);  // layer 0 in a block takes the insert's layer
    std::string number = VekPtsGetNumber(line.part);
    EXPECT_STREQ(VekPtsGetPartsName(number.c_str()), "PIN");
    EXPECT_NE(line.part, l.figures[3].part);
    const ElementRecord& plain = l.figures[2].elems[0];
    const ElementRecord& mirrored = l.figures[5].elems[0];
    EXPECT_FALSE(ArcIsClockwise(plain));
    EXPECT_TRUE(ArcIsClockwise(mirrored));
    EXPECT_TRUE(Near(ArcStart(mirrored), {-8, 0}, 1e-12) && Near(ArcEnd(mirrored), {-5, 3}, 1e-12));
}

// Nested inserts compose; by block, an element takes its insert's colour.
TEST(DxfRead, NestedInsertsComposeAndPassDownTheirColour) {
    Groups blocks;
    blocks.G(0, "BLOCK").G(2, "INNER").G(70, 0).P(10, 1, 0).Circle("0", 1, 0, 1).G(62, 0).G(0, "ENDBLK");
    blocks.G(0, "BLOCK").G(2, "OUTER").G(70, 0).P(10, 0, 0);
    blocks.G(0, "INSERT").G(8, "0").G(2, "INNER").P(10, 5, 0).G(62, 0).G(0, "ENDBLK");
    Groups g;
    g.G(0, "INSERT").G(8, "6").G(2, "OUTER").P(10, 0, 10).G(50, 90.0).G(62, 1);
    Loaded l = Load(File("AC1009", g, Groups(), blocks));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    ASSERT_EQ(l.figures.size(), 1u);
    EXPECT_TRUE(Near(CircleCentre(l.figures[0].elems[0]), {0, 15}, 1e-12));
    EXPECT_EQ(l.figures[0].attrs[0].colour, 5);  // colour index 1, red, is the host's red
    EXPECT_EQ(l.figures[0].layer, 6);
    EXPECT_EQ(l.report.parts, 1u);
}

// An arc whose extrusion is -Z lies in a plane seen from below: its x runs along -X and it turns the
// other way.
TEST(DxfRead, ArcSeenFromBelowIsMirrored) {
    Groups g;
    g.Arc("1", 2, 0, 1, 0, 90).G(210, 0.0).G(220, 0.0).G(230, -1.0);
    Loaded l = Load(File("AC1015", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    const ElementRecord& arc = l.figures.at(0).elems.at(0);
    EXPECT_TRUE(Near(ArcCentre(arc), {-2, 0}));
    EXPECT_TRUE(Near(ArcStart(arc), {-3, 0}) && Near(ArcEnd(arc), {-2, 1}));
    EXPECT_TRUE(ArcIsClockwise(arc));
}

// Our own files mark chamfers: the marked piece is a chamfer (kind 8) and its neighbours reach the
// vertex the mark gives. A plain line in the same place is never taken for one.
TEST(DxfRead, MarkedChamferIsAChamferAndAnUnmarkedOneALine) {
    std::vector<std::vector<double>> v = {{0, 0}, {8, 0}, {10, 2}, {10, 6}, {0, 6}};
    Groups marked, plain;
    marked.LwPolyline("6", v)
        .G(1001, "TRELMOR")
        .G(1000, "FIGURE")
        .G(1000, "CORNER")
        .G(1071, 1)
        .G(1070, 8)
        .G(1010, 10.0)
        .G(1020, 0.0)
        .G(1030, 0.0);
    plain.LwPolyline("6", v);
    Loaded l = Load(File("AC1015", marked));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    const Figure& f = l.figures.at(0);
    ASSERT_EQ(f.elems.size(), 5u);
    EXPECT_EQ(f.elems[1].kind, kKindChamfer);
    EXPECT_TRUE(Near(LineEnd(f.elems[0]), {10, 0}) && Near(LineStart(f.elems[2]), {10, 0}));
    EXPECT_EQ(l.report.chamfers, 1u);
    EXPECT_NEAR(dxftest::OutlineArea(f.seg), 58.0, 1e-12);
    Loaded p = Load(File("AC1015", plain));
    for (const ElementRecord& e : p.figures.at(0).elems) EXPECT_EQ(e.kind, kKindLine);
}

// Entities we do not model are carried through unread (counted by kind), whatever they refer to; zero-
// length lines, invisible entities and paper space are left out of the drawing.
TEST(DxfRead, EntitiesNotModelledAreCarriedThroughAndCounted) {
    Groups g;
    g.G(0, "TEXT")
        .G(5, "2A")
        .G(100, "AcDbEntity")
        .G(8, "NOTES")
        .G(100, "AcDbText")
        .P(10, 1, 1)
        .G(40, 2.5)
        .G(1, "DIE 1");
    g.G(0, "HATCH").G(100, "AcDbEntity").G(8, "6").G(100, "AcDbHatch").G(2, "SOLID");
    g.G(0, "TEXT").G(8, "NOTES").P(10, 1, 1).G(40, 2.5).G(1, "no subclass").G(7, "ROMANS");
    g.Line("6", 1, 1, 1, 1).Line("6", 0, 0, 1, 0).G(60, 1).Line("6", 0, 0, 1, 0).G(67, 1);
    Loaded l = Load(File("AC1015", g));
    ASSERT_TRUE(l.ok) << vekhost::ErrorText(l.error);
    EXPECT_TRUE(l.figures.empty());
    EXPECT_EQ(l.report.kept["TEXT"], 2);
    EXPECT_EQ(l.report.kept["HATCH"], 1);
    EXPECT_EQ(l.report.skipped["zero-length elements"], 1);
    EXPECT_EQ(l.report.skipped["invisible entities"], 1);
    EXPECT_EQ(l.report.skipped["entities in paper space"], 1);
    int32_t layer = -1;
    std::string why;
    EXPECT_TRUE(vekhost::LayerOfName("NOTES", &layer, &why)) << "the texts' layer is a layer of the drawing";
}

}  // namespace
