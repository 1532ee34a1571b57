// Drawings as other programs write them: the layouts of small writers, mirrored planes, blocks scaled
// unequally, 3-D polylines lying flat, names in code pages, numbers written with few digits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "tests/vekhost/DxfFixtures.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "veklib/VekHost.h"

namespace {

using dxftest::Figure;
using dxftest::Groups;

constexpr double kPi = 3.14159265358979323846;

using dxftest::Load;
using dxftest::Loaded;

std::string Written(const Loaded& l) {
    vekhost::WriteReport report;
    std::string text, why;
    EXPECT_TRUE(vekhost::DxfText(l.extras, &text, &report, &why)) << why;
    return text;
}

// Every line of the text passed through `edit` (its line end kept apart).
std::string EachLine(const std::string& text, const std::function<std::string(const std::string&, size_t)>& edit) {
    std::string out;
    size_t number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        out += edit(text.substr(at, end - at), number++) + "\n";
        at = end + 1;
    }
    return out;
}

// The 10 x 6 rectangle of four loose lines and a circle of radius 2 about (20, 3), on layer CUT, as an
// R12 file of nothing but its ENTITIES section.
std::string EntitiesOnly() {
    Groups g;
    g.G(0, "SECTION").G(2, "ENTITIES");
    g.Line("CUT", 10, 0, 10, 6).Line("CUT", 0, 0, 10, 0).Line("CUT", 0, 6, 10, 6).Line("CUT", 0, 6, 0, 0);
    g.Circle("CUT", 20, 3, 2);
    return g.G(0, "ENDSEC").G(0, "EOF").text;
}

// Small writers lay the file out their own ways; each reads as the same two figures, and written back
// unchanged it is the file as read (with the EOF it lacked, so that other readers take it).
TEST(DxfField, SmallWritersLayoutsReadAsTheSameFigures) {
    const std::string plain = EntitiesOnly();
    const std::string cut = plain.substr(0, plain.size() - std::string("0\nEOF\n").size());
    const std::string ours = "  0\nEOF\n";
    struct Case {
        const char* name;
        std::string text;
        std::string writtenBack;  // "" for the text itself
    } cases[] = {
        {"entities only", plain, ""},
        {"line ends CR LF", dxftest::WithCrlf(plain), ""},
        {"codes right-aligned, values padded",
         EachLine(plain, [](const std::string& s, size_t i) { return i % 2 ? s + "   " : std::string(3 - s.size(), ' ') + s; }),
         ""},
        {"comments between groups",
         EachLine(plain, [](const std::string& s, size_t i) { return i % 4 == 3 ? s + "\n999\nmade by hand" : s; }), ""},
        {"a header without $ACADVER", "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n" + plain, ""},
        {"no EOF", cut, cut + ours},
        {"no EOF, no last line end", cut.substr(0, cut.size() - 1), cut + ours},
        {"junk after EOF", plain + "\x1a\x01 saved by a script\n", ""},
    };
    for (const Case& c : cases) {
        Loaded l = Load(c.text);
        ASSERT_TRUE(l.ok) << c.name << ": " << vekhost::ErrorText(l.error);
        ASSERT_EQ(l.figures.size(), 2u) << c.name;
        EXPECT_TRUE(l.figures[0].closed && l.figures[1].closed) << c.name;
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[0].seg), 60.0, 1e-12) << c.name;
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[1].seg), 4 * kPi, 1e-12) << c.name;
        int32_t layer = -1;
        std::string why;
        EXPECT_TRUE(vekhost::LayerOfName("CUT", &layer, &why) && l.figures[0].layer == layer) << c.name << ": " << why;
        EXPECT_EQ(l.report.version, "AC1009") << c.name;
        EXPECT_EQ(Written(l), c.writtenBack.empty() ? c.text : c.writtenBack) << c.name;
    }
}

// Points along an element: its ends and three between, an arc's along its turn.
std::vector<Point2> PointsAlong(const ElementRecord& r) {
    std::vector<Point2> out;
    for (int k = 0; k <= 4; ++k) {
        double t = k / 4.0;
        if (r.kind == kKindLine) {
            Point2 a = LineStart(r), b = LineEnd(r);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            continue;
        }
        Point2 c = r.kind == kKindCircle ? CircleCentre(r) : ArcCentre(r);
        double radius = r.kind == kKindCircle ? CircleRadius(r) : ArcRadius(r);
        double a0 = 0, sweep = 2 * kPi;
        if (r.kind != kKindCircle) {
            Point2 s = ArcStart(r), e = ArcEnd(r);
            a0 = std::atan2(s.y - c.y, s.x - c.x);
            sweep = std::atan2(e.y - c.y, e.x - c.x) - a0;
            if (ArcIsClockwise(r)) {
                while (sweep >= 0) sweep -= 2 * kPi;
            } else {
                while (sweep <= 0) sweep += 2 * kPi;
            }
        }
        out.push_back({c.x + radius * std::cos(a0 + t * sweep), c.y + radius * std::sin(a0 + t * sweep)});
    }
    return out;
}

// A block B (base point (1, 2)) of one shape inserted at (10, 5), turned 30 degrees, with unequal scales
// (and mirrored where the insert is seen from below): its arcs become arcs of ellipses, fitted with arcs
// within the fitting tolerance. Every point of the figure, carried back into the block by the inverse of
// the insert's placement worked out here, lies on the block's circle, and the area is the block's area
// times |sx sy|.
TEST(DxfField, ArcsOfInsertsScaledUnequallyBecomeTheirEllipses) {
    struct Shape {
        const char* name;
        Groups block;
        double area;  // in the block
    };
    Groups circle, half, bulged;
    circle.Circle("0", 1, 2, 1);
    half.Arc("0", 1, 2, 1, 0, 180).Line("0", 0, 2, 2, 2);
    bulged.G(0, "LWPOLYLINE").G(8, "0").G(90, 2).G(70, 1).P(10, 0, 2).G(42, 1.0).P(10, 2, 2);
    const Shape shapes[] = {{"circle", circle, kPi}, {"arc and line", half, kPi / 2}, {"bulge", bulged, kPi / 2}};
    struct Placement {
        double sx, sy;
        bool fromBelow;
    } placements[] = {{3, 1, false}, {1, -2, false}, {-1.5, 0.5, false}, {2, 0.25, true}};
    for (const Shape& shape : shapes) {
        for (const Placement& at : placements) {
            Groups blocks, g;
            blocks.G(0, "BLOCK").G(2, "B").G(70, 0).P(10, 1, 2).Add(shape.block).G(0, "ENDBLK");
            g.G(0, "INSERT").G(8, "CUT").G(2, "B").P(10, 10, 5).G(41, at.sx).G(42, at.sy).G(50, 30.0);
            if (at.fromBelow) g.G(210, 0.0).G(220, 0.0).G(230, -1.0);
            Loaded l = Load(dxftest::File("AC1015", g, Groups(), blocks));
            std::string name = std::string(shape.name) + " scaled " + std::to_string(at.sx) + ", " +
                               std::to_string(at.sy) + (at.fromBelow ? " from below" : "");
            ASSERT_TRUE(l.ok) << name << ": " << vekhost::ErrorText(l.error);
            ASSERT_EQ(l.figures.size(), 1u) << name;
            EXPECT_TRUE(l.figures[0].closed) << name;
            EXPECT_TRUE(l.report.skipped.empty()) << name;
            EXPECT_GE(l.report.scaledArcs, 1u) << name;
            EXPECT_NEAR(dxftest::OutlineArea(l.figures[0].seg), shape.area * std::fabs(at.sx * at.sy), 2e-3) << name;
            // World to block: undo the mirror, the move, the turn, the scale; then the base point.
            double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
            double worst = 0;
            for (const ElementRecord& r : l.figures[0].elems)
                for (Point2 p : PointsAlong(r)) {
                    double x = (at.fromBelow ? -p.x : p.x) - 10, y = p.y - 5;
                    double bx = (c * x + s * y) / at.sx + 1, by = (-s * x + c * y) / at.sy + 2;
                    bool onLine = std::fabs(by - 2) < 1e-9 && bx >= -1e-9 && bx <= 2 + 1e-9;
                    if (!onLine) worst = std::max(worst, std::fabs(std::hypot(bx - 1, by - 2) - 1));
                }
            double smallest = std::min(std::fabs(at.sx), std::fabs(at.sy));
            EXPECT_LE(worst * smallest, 1.01e-3) << name;
            EXPECT_GT(worst, 0.0) << name << ": not one point off the circle: not an ellipse";
        }
    }
}

// A POLYLINE of the 10 x 5 rectangle's corners: its flags (1 closed, 8 3-D), each vertex at height z
// (the second one at z2), seen from below when asked.
Groups Polyline(int flags, double z, double z2, bool fromBelow) {
    Groups g;
    g.G(0, "POLYLINE").G(8, "CUT").G(66, 1).P(10, 0, 0).G(30, z).G(70, flags);
    if (fromBelow) g.G(210, 0.0).G(220, 0.0).G(230, -1.0);
    const double corners[4][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (int i = 0; i < 4; ++i)
        g.G(0, "VERTEX").G(8, "CUT").P(10, corners[i][0], corners[i][1]).G(30, i == 1 ? z2 : z).G(70, flags & 8 ? 32 : 0);
    return g.G(0, "SEQEND");
}

// Polylines as programs write them. A 2-D polyline's vertices lie in its own plane (seen from below, x
// runs along -X); a 3-D polyline's are world points, a plane figure where they lie level and left out
// (counted) where they do not; widths are how a polyline is drawn, not where it runs.
TEST(DxfField, PolylinesOfEveryFormAreTheirOutline) {
    Groups widths, perVertex, lwBelow;
    widths.G(0, "LWPOLYLINE").G(8, "CUT").G(90, 4).G(70, 1).G(43, 0.5);
    perVertex.G(0, "LWPOLYLINE").G(8, "CUT").G(90, 4).G(70, 1);
    lwBelow.G(0, "LWPOLYLINE").G(8, "CUT").G(90, 4).G(70, 1).G(38, 2.0);
    for (auto c : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}) {
        widths.P(10, c.first, c.second);
        perVertex.P(10, c.first, c.second).G(40, 0.2).G(41, 0.8);
        lwBelow.P(10, c.first, c.second);
    }
    lwBelow.G(210, 0.0).G(220, 0.0).G(230, -1.0);
    struct Case {
        const char* name;
        const char* version;
        Groups entity;
        double x0;          // the figure's least x: 0, or -10 when mirrored; NAN: no figure
        const char* left;   // what the report counts as left out, "" for nothing
    } cases[] = {
        {"2-D, closed by its flag", "AC1009", Polyline(1, 0, 0, false), 0, ""},
        {"2-D, from below", "AC1009", Polyline(1, 4, 4, true), -10, ""},
        {"3-D, level at z 3", "AC1009", Polyline(9, 3, 3, false), 0, ""},
        {"3-D, level, its extrusion -Z", "AC1015", Polyline(9, 3, 3, true), 0, ""},
        {"3-D, not level", "AC1009", Polyline(9, 0, 1, false), NAN, "3-D polylines out of the drawing plane"},
        {"constant width", "AC1015", widths, 0, ""},
        {"widths at each vertex", "AC1015", perVertex, 0, ""},
        {"lightweight, from below at elevation 2", "AC1015", lwBelow, -10, ""},
    };
    for (const Case& c : cases) {
        Loaded l = Load(dxftest::File(c.version, c.entity));
        ASSERT_TRUE(l.ok) << c.name << ": " << vekhost::ErrorText(l.error);
        std::map<std::string, int> left;
        if (*c.left) left[c.left] = 1;
        EXPECT_EQ(l.report.skipped, left) << c.name;
        if (std::isnan(c.x0)) {
            EXPECT_TRUE(l.figures.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(l.figures.size(), 1u) << c.name;
        EXPECT_TRUE(l.figures[0].closed) << c.name;
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[0].seg), 50.0, 1e-12) << c.name;
        double least = 1e9, most = -1e9;
        for (const ElementRecord& r : l.figures[0].elems) {
            least = std::min({least, LineStart(r).x, LineEnd(r).x});
            most = std::max({most, LineStart(r).x, LineEnd(r).x});
        }
        EXPECT_EQ(least, c.x0) << c.name;
        EXPECT_EQ(most, c.x0 + 10) << c.name;
    }
}

// A layer's name in each file's own encoding: UTF-8 from R2007 on, the code page $DWGCODEPAGE names
// before (here CP949, the Korean one), or escapes for characters outside the code page. Each is read as
// the same name with the same layer number; a figure the command adds on that layer is written with the
// name in the file's encoding, so the file names one layer, not two.
TEST(DxfField, LayerNamesInEveryEncodingAreOneName) {
    const std::string utf8 = "\xEC\xA0\x88\xEB\x8B\xA8 \xEC\x9C\xA4\xEA\xB3\xBD";  // "cutting outline"
    const std::string cp949 = "\xC0\xFD\xB4\xDC \xC0\xB1\xB0\xFB";
    const std::string escaped = "\\U+C808\\U+B2E8 \\u+c724\\U+ACFD";
    struct Case {
        const char* version;
        const char* codePage;  // "" for none in the header
        std::string inFile;    // the name as the file writes it
    } cases[] = {{"AC1021", "", utf8},          {"AC1032", "ANSI_949", utf8}, {"AC1015", "ANSI_949", cp949},
                 {"AC1009", "ANSI_949", cp949}, {"AC1015", "ANSI_1252", escaped}, {"AC1018", "", utf8}};
    const int32_t number = vekhost::NamedLayerNumber(utf8);
    for (const Case& c : cases) {
        std::string what = std::string(c.version) + " " + c.codePage;
        Groups header, tables, entities;
        header.G(0, "SECTION").G(2, "HEADER").G(9, "$ACADVER").G(1, c.version);
        if (*c.codePage) header.G(9, "$DWGCODEPAGE").G(3, c.codePage);
        tables.G(0, "SECTION").G(2, "TABLES").Add(dxftest::LayerTable({{c.inFile, 3}})).G(0, "ENDSEC");
        entities.G(0, "SECTION").G(2, "ENTITIES");
        entities.LwPolyline(c.inFile.c_str(), {{0, 0}, {10, 0}, {10, 5}, {0, 5}}).G(0, "ENDSEC").G(0, "EOF");
        Loaded l = Load(header.G(0, "ENDSEC").text + tables.text + entities.text);
        ASSERT_TRUE(l.ok) << what << ": " << vekhost::ErrorText(l.error);
        int32_t layer = -1;
        std::string why;
        EXPECT_TRUE(vekhost::LayerOfName(utf8, &layer, &why)) << what << ": " << why;
        EXPECT_EQ(layer, number) << what;
        EXPECT_EQ(l.figures.at(0).layer, number) << what;
        vekbuild::Rectangle(number, 20, 0, 30, 5);
        std::string text = Written(l);
        size_t added = text.rfind("  8\n");
        ASSERT_NE(added, std::string::npos) << what;
        std::string expected = std::string(c.version) >= "AC1021" || !*c.codePage ? utf8 : c.inFile;
        if (std::string(c.codePage) == "ANSI_1252") expected = "\\U+C808\\U+B2E8 \\U+C724\\U+ACFD";
        EXPECT_EQ(text.substr(added + 4, expected.size() + 1), expected + "\n") << what;
        Loaded again = Load(text);
        ASSERT_TRUE(again.ok) << what << ": " << vekhost::ErrorText(again.error);
        ASSERT_EQ(again.figures.size(), 2u) << what;
        EXPECT_EQ(again.figures[1].layer, number) << what;
    }
}

// A slot (two lines, two half circles of radius 1/3 about centres 10/3 apart) far from the origin and a
// rectangle 7 x 3 turned 33.3 degrees, as a writer that keeps `format`'s digits writes them: ends that
// met within 1e-9 when drawn lie up to half a unit of the last digit kept apart. They are joined within
// what those digits leave (both ends' slack together), and no further: a gap the writer drew (here
// 0.002, beyond any written slack) stays open.
TEST(DxfField, EndsMeetWithinTheDigitsTheFileIsWrittenWith) {
    auto number = [](const char* format, double v) {
        char text[40];
        std::snprintf(text, sizeof text, format, v);
        return std::string(text);
    };
    struct Case {
        const char* format;
        size_t withinDigits;  // gaps the digits account for
    } cases[] = {{"%.6g", 4}, {"%.10g", 0}, {"%.17g", 0}, {"%.6f", 0}};
    const double r = 1.0 / 3, length = 10.0 / 3, slotArea = length * 2 * r + kPi * r * r;
    for (const Case& c : cases) {
        Groups g;
        auto line = [&](const char* layer, Point2 a, Point2 b) {
            g.G(0, "LINE").G(8, layer).G(10, number(c.format, a.x)).G(20, number(c.format, a.y));
            g.G(11, number(c.format, b.x)).G(21, number(c.format, b.y));
        };
        auto arc = [&](Point2 centre, double from, double to) {
            g.G(0, "ARC").G(8, "SLOT").G(10, number(c.format, centre.x)).G(20, number(c.format, centre.y));
            g.G(40, number(c.format, r)).G(50, number(c.format, from)).G(51, number(c.format, to));
        };
        const double x = 123.456789, y = 98.7654321;
        line("SLOT", {x, y - r}, {x + length, y - r});
        arc({x + length, y}, -90, 90);
        line("SLOT", {x + length, y + r}, {x, y + r});
        arc({x, y}, 90, 270);
        const double t = 33.3 * kPi / 180;
        Point2 q[4];
        const double corners[4][2] = {{0, 0}, {7, 0}, {7, 3}, {0, 3}};
        for (int i = 0; i < 4; ++i)
            q[i] = {200 + corners[i][0] * std::cos(t) - corners[i][1] * std::sin(t),
                    50 + corners[i][0] * std::sin(t) + corners[i][1] * std::cos(t)};
        for (int i = 0; i < 4; ++i) line("TURNED", q[i], q[(i + 1) % 4]);
        line("GAP", {300, 0}, {310, 0});
        line("GAP", {310.002, 0}, {310, 5});
        Groups f;
        f.G(0, "SECTION").G(2, "ENTITIES").Add(g).G(0, "ENDSEC").G(0, "EOF");
        Loaded l = Load(f.text);
        ASSERT_TRUE(l.ok) << c.format << ": " << vekhost::ErrorText(l.error);
        ASSERT_EQ(l.figures.size(), 4u) << c.format;
        EXPECT_TRUE(l.figures[0].closed && l.figures[1].closed) << c.format;
        EXPECT_FALSE(l.figures[2].closed || l.figures[3].closed) << c.format << ": the drawn gap stays open";
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[0].seg), slotArea, 1e-4 * slotArea) << c.format;
        EXPECT_NEAR(dxftest::OutlineArea(l.figures[1].seg), 21.0, 1e-4 * 21) << c.format;
        EXPECT_EQ(l.report.digitJoins, c.withinDigits) << c.format;
        // The joints meet exactly, an arc's ends on its circle.
        for (const Figure& fig : l.figures)
            for (size_t i = 0; i + 1 < fig.elems.size(); ++i) {
                const ElementRecord &a = fig.elems[i], &b = fig.elems[i + 1];
                Point2 end = a.kind == kKindLine ? LineEnd(a) : ArcEnd(a);
                Point2 start = b.kind == kKindLine ? LineStart(b) : ArcStart(b);
                EXPECT_TRUE(end.x == start.x && end.y == start.y) << c.format;
                double off = a.kind == kKindArc ? std::hypot(end.x - ArcCentre(a).x, end.y - ArcCentre(a).y) - ArcRadius(a) : 0;
                EXPECT_NEAR(off, 0.0, 1e-9) << c.format;
            }
    }
}

}  // namespace
