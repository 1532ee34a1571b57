// A drawing read from a file is written back as that file: what the command did not touch byte for byte,
// what it changed in place of its entities, what it made added with the table entries it needs, in the
// file's own version; and nothing the reader would refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/vekhost/DxfFixtures.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfBulge.h"
#include "vekhost/DxfWrite.h"
#include "vekhost/HostStyles.h"

namespace {

using dxftest::Groups;

// A file of the version with handles and the tables an R13 or later file has: a closed polyline (2A),
// a rectangle of loose lines (30 to 33), a text (40) and a line in paper space (41).
std::string HandledFile(const char* version) {
    bool r12 = std::string(version) == "AC1009";
    auto entity = [&](Groups& g, const char* type, const char* handle, const char* layer) -> Groups& {
        g.G(0, type).G(5, handle);
        if (!r12) g.G(330, "1F").G(100, "AcDbEntity");
        return g.G(8, layer);
    };
    Groups f;
    f.G(0, "SECTION").G(2, "HEADER").G(9, "$ACADVER").G(1, version).G(9, "$HANDSEED").G(5, "50");
    f.G(9, "$INSUNITS").G(70, 1).G(0, "ENDSEC");
    f.G(0, "SECTION").G(2, "TABLES");
    f.G(0, "TABLE").G(2, "LTYPE").G(5, "5").G(70, 1);
    f.G(0, "LTYPE").G(5, "14").G(2, "CONTINUOUS").G(70, 0).G(3, "Solid line").G(72, 65).G(73, 0).G(40, 0.0);
    f.G(0, "ENDTAB");
    f.G(0, "TABLE").G(2, "LAYER").G(5, "2").G(70, 2);
    f.G(0, "LAYER").G(5, "10").G(2, "0").G(70, 0).G(62, 7).G(6, "CONTINUOUS");
    f.G(0, "LAYER").G(5, "11").G(2, "6").G(70, 0).G(62, 2).G(6, "CONTINUOUS");
    f.G(0, "ENDTAB");
    f.G(0, "TABLE").G(2, "APPID").G(5, "9").G(70, 1).G(0, "APPID").G(5, "12").G(2, "ACAD").G(70, 0).G(0, "ENDTAB");
    if (!r12)
        f.G(0, "TABLE")
            .G(2, "BLOCK_RECORD")
            .G(5, "1")
            .G(70, 1)
            .G(0, "BLOCK_RECORD")
            .G(5, "1F")
            .G(2, "*Model_Space")
            .G(0, "ENDTAB");
    f.G(0, "ENDSEC").G(0, "SECTION").G(2, "ENTITIES");
    if (r12) {
        entity(f, "POLYLINE", "2A", "6").G(66, 1).P(10, 0, 0).G(70, 1);
        const char* vertexHandles[4] = {"2B", "2C", "2D", "2E"};
        const Point2 corners[4] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
        for (int i = 0; i < 4; ++i) entity(f, "VERTEX", vertexHandles[i], "6").P(10, corners[i].x, corners[i].y);
        entity(f, "SEQEND", "2F", "6");
    } else {
        entity(f, "LWPOLYLINE", "2A", "6").G(100, "AcDbPolyline").G(90, 4).G(70, 1);
        f.P(10, 0, 0).P(10, 40, 0).P(10, 40, 20).P(10, 0, 20);
    }
    const double x0 = 50, x1 = 60, y0 = 0, y1 = 8;
    const char* handles[4] = {"30", "31", "32", "33"};
    const Point2 ends[4][2] = {{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}};
    for (int i = 0; i < 4; ++i) {
        entity(f, "LINE", handles[i], "6");
        if (!r12) f.G(100, "AcDbLine");
        f.P(10, ends[i][0].x, ends[i][0].y).P(11, ends[i][1].x, ends[i][1].y);
    }
    entity(f, "TEXT", "40", "NOTES");
    if (!r12) f.G(100, "AcDbText");
    f.P(10, 1, 30).G(40, 2.5).G(1, "KEEP ME").G(7, "ROMANS");
    entity(f, "LINE", "41", "0").G(67, 1);
    if (!r12) f.G(100, "AcDbLine");
    f.P(10, 0, 0).P(11, 100, 100);
    f.G(0, "ENDSEC").G(0, "EOF");
    return f.text;
}

struct Loaded {
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
};

Loaded Load(const std::string& text) {
    VekHstReset();
    Loaded l;
    vekhost::DxfFile file;
    vekhost::DxfError error;
    EXPECT_TRUE(vekhost::ParseDxf(text, "in.dxf", &file, &error) &&
                vekhost::LoadDrawing(std::move(file), &l.extras, &l.report, &error))
        << vekhost::ErrorText(error);
    return l;
}

std::string Written(const Loaded& l, vekhost::WriteReport* report = nullptr,
                    const vekhost::WriteOptions& options = vekhost::WriteOptions()) {
    vekhost::WriteReport own;
    std::string text, why;
    EXPECT_TRUE(vekhost::DxfText(l.extras, &text, report ? report : &own, &why, options)) << why;
    return text;
}

// The bytes of the file's entity with this handle.
std::string EntityText(const Loaded& l, const std::string& handle) {
    for (const vekhost::DxfEntity& e : l.extras.file.entities)
        if (e.handle == handle) return l.extras.file.bytes.substr(e.span.begin, e.span.end - e.span.begin);
    return "";
}

// The segment a figure of the file became, by the handle of its first entity.
int32_t SegmentOf(const Loaded& l, const std::string& handle) {
    for (const vekhost::LoadedFigure& f : l.extras.figures)
        if (l.extras.file.entities[f.sources.front()].handle == handle) return f.segment;
    return -1;
}

int32_t AddSquare(int32_t layer, double x, double y, LineAttr attr) {
    int32_t seg = vekbuild::Rectangle(layer, x, y, x + 1, y + 1);
    for (int32_t id : vekbuild::ElementIds(seg)) VekFigSetLineType(id, &attr);
    return seg;
}

TEST(DxfWriteBack, AnUnchangedDrawingIsWrittenBackByteForByte) {
    for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
        Loaded l = Load(dxftest::WithCrlf(HandledFile(version)));
        vekhost::WriteReport report;
        EXPECT_EQ(Written(l, &report), l.extras.file.bytes) << version;
        EXPECT_EQ(report.keptEntities, l.extras.file.entities.size());
        EXPECT_EQ(report.added + report.rewritten, 0u);
    }
}

// A figure whose colour the command changed is written in place of the polyline it came from, under its
// handle; a figure it deleted takes its four lines with it; everything else stays as it was, byte for byte.
TEST(DxfWriteBack, WhatTheCommandChangedReplacesItsEntitiesAndNothingElseMoves) {
    for (const char* version : {"AC1009", "AC1015", "AC1018"}) {
        Loaded l = Load(HandledFile(version));
        std::string polyline = EntityText(l, "2A"), text = EntityText(l, "40"), paper = EntityText(l, "41");
        ASSERT_FALSE(polyline.empty() || text.empty() || paper.empty());
        int32_t plate = SegmentOf(l, "2A"), rectangle = SegmentOf(l, "30");
        ASSERT_NE(plate, -1);
        ASSERT_NE(rectangle, -1);
        LineAttr red{5, 0, 0};
        for (int32_t id : vekbuild::ElementIds(plate)) VekFigSetLineType(id, &red);
        VekSgmDeleteSegment(rectangle);
        vekhost::WriteReport report;
        std::string out = Written(l, &report);
        EXPECT_EQ(report.rewritten, 1u) << version;
        EXPECT_EQ(out.find(polyline), std::string::npos) << version;
        EXPECT_EQ(out.find(EntityText(l, "31")), std::string::npos) << version;
        EXPECT_NE(out.find(text), std::string::npos) << version;
        EXPECT_NE(out.find(paper), std::string::npos) << version;
        Loaded back = Load(out);
        std::vector<dxftest::Figure> figures = dxftest::Figures();
        ASSERT_EQ(figures.size(), 1u) << version;
        EXPECT_EQ(figures[0].attrs[0].colour, 5);
        EXPECT_EQ(back.extras.file.entities[back.extras.figures[0].sources.front()].handle, "2A");
        EXPECT_NEAR(dxftest::OutlineArea(figures[0].seg), 800.0, 1e-9);
    }
}

// The plug-in turns the figures it picks clockwise and resolves their rounded corners to arcs: the
// outline a file holds is the same, and so are the file's bytes.
TEST(DxfWriteBack, TurningAFigureOrResolvingItsCornersChangesNothingInTheFile) {
    Groups g;
    const double b = std::tan(3.14159265358979323846 / 8);
    g.LwPolyline("6", {{3, 0, 0}, {37, 0, b}, {40, 3, 0}, {40, 17, b}, {37, 20, 0}, {3, 20, b}, {0, 17, 0}, {0, 3, b}});
    g.G(0, "ELLIPSE").G(8, "6").P(10, 60, 10).P(11, 8, 0).G(40, 0.5);
    Loaded l = Load(dxftest::File("AC1015", g));
    ASSERT_EQ(l.report.corners, 4u);
    for (int32_t seg : vekbuild::AllSegments()) {
        VekFigReverse(seg);
        for (int32_t id : vekbuild::ElementIds(seg)) {
            ElementRecord r{};
            FigureRef ref{0, id};
            VekFigGetFigure(&ref, &r);
            if (r.kind == kKindCorner) VekFigChangeCorner(id);
        }
    }
    std::vector<dxftest::Figure> figures = dxftest::Figures();
    for (const ElementRecord& e : figures[0].elems) ASSERT_NE(e.kind, kKindCorner) << "the corners are arcs now";
    EXPECT_EQ(Written(l), l.extras.file.bytes);
}

// New figures go to the end of the entities as the version writes polylines (R12 POLYLINE with its
// vertices, LWPOLYLINE later; a true colour from R2004 on), and the tables get what they lack: the
// layer, the line type and our application, with handles above the file's, its counts and $HANDSEED raised.
TEST(DxfWriteBack, NewFiguresBringTheTableEntriesTheyNeedInTheFilesVersion) {
    struct Case {
        const char* version;
        const char* polyline;
        bool trueColour;
    } cases[] = {{"AC1009", "POLYLINE", false}, {"AC1015", "LWPOLYLINE", false}, {"AC1032", "LWPOLYLINE", true}};
    bool known = false;
    const int32_t dashed = vekhost::HostLineTypeOf("LINETYPE03", &known);
    ASSERT_TRUE(known);
    for (const Case& c : cases) {
        Loaded l = Load(HandledFile(c.version));
        AddSquare(100, 70, 0, LineAttr{5, dashed, 0});
        vekhost::WriteReport report;
        std::string out = Written(l, &report);
        EXPECT_EQ(report.added, 1u);
        Loaded back = Load(out);
        const vekhost::DxfFile& f = back.extras.file;
        auto table = [&](const char* name) {
            for (const vekhost::DxfTable& t : f.layout.tables)
                if (t.name == name) return t;
            return vekhost::DxfTable{};
        };
        for (const char* name : {"LAYER", "LTYPE", "APPID"})
            EXPECT_EQ(static_cast<size_t>(table(name).countValue), table(name).entries.size())
                << c.version << " " << name;
        EXPECT_EQ(table("LAYER").entries.back(), "100");
        EXPECT_EQ(table("LTYPE").entries.back(), "LINETYPE03");
        EXPECT_EQ(table("APPID").entries.back(), "TRELMOR");
        for (const std::string& h : table("LAYER").handles) EXPECT_FALSE(h.empty()) << c.version;
        const vekhost::DxfEntity& added = f.entities.back();
        EXPECT_EQ(added.type, c.polyline);
        EXPECT_EQ(added.colour, 1) << "the host's red is colour index 1";
        EXPECT_EQ(added.trueColour, c.trueColour ? 0xFF0000 : -1);
        // Every handle handed out lies at or above the file's seed, and the seed written lies above them all.
        uint64_t seed = std::stoull(
            out.substr(f.layout.handSeed.begin, f.layout.handSeed.end - f.layout.handSeed.begin), nullptr, 16);
        std::vector<std::string> handles{added.handle};
        for (const char* name : {"LAYER", "LTYPE", "APPID"}) handles.push_back(table(name).handles.back());
        for (const std::string& h : handles) {
            EXPECT_GE(std::stoull(h, nullptr, 16), 0x50u) << c.version;
            EXPECT_LT(std::stoull(h, nullptr, 16), seed) << c.version;
        }
        std::vector<dxftest::Figure> figures = dxftest::Figures();
        ASSERT_EQ(figures.size(), 3u);
        EXPECT_EQ(figures.back().layer, 100);
        EXPECT_EQ(figures.back().attrs[0].colour, 5);
        EXPECT_EQ(figures.back().attrs[0].lineType, dashed);
        EXPECT_EQ(back.report.units.insUnits, 1) << "the units are never rewritten";
    }
}

// A file without tables (or without a header) gets the tables its new figures need, where they belong.
TEST(DxfWriteBack, AFileWithoutTablesGetsThem) {
    Groups g;
    g.Line("6", 0, 0, 10, 0);
    for (const char* version : {"AC1009", "AC1015"}) {
        Loaded l = Load(dxftest::File(version, g));
        AddSquare(9, 0, 5, LineAttr{2, 0, 0});
        std::string out = Written(l);
        Loaded back = Load(out);
        EXPECT_LT(out.find("TABLES"), out.find("ENTITIES")) << version;
        EXPECT_EQ(back.report.figures, 2u) << version;
        EXPECT_EQ(back.extras.file.layers.size(), 1u);
    }
}

// Only the new figures: the file's model-space entities are left out, its header, tables and paper space
// stay, so the result lies over the original in its units.
TEST(DxfWriteBack, NewOnlyWritesJustTheNewFigures) {
    Loaded l = Load(HandledFile("AC1015"));
    AddSquare(100, 70, 0, LineAttr{5, 0, 0});
    vekhost::WriteOptions options;
    options.newOnly = true;
    std::string out = Written(l, nullptr, options);
    EXPECT_EQ(out.find("KEEP ME"), std::string::npos);
    EXPECT_NE(out.find(EntityText(l, "41")), std::string::npos);
    Loaded back = Load(out);
    std::vector<dxftest::Figure> figures = dxftest::Figures();
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].layer, 100);
    EXPECT_EQ(back.report.units.insUnits, 1);
}

// Nothing is written that the reader would refuse: a figure grown past the coordinate bound, a circle of
// radius 2e300, an arc nearer a full turn than the bulge bound; the reason names the figure. An arc read
// from a bulge of exactly the bound and copied is written and read back.
TEST(DxfWriteBack, NothingIsWrittenThatTheReaderWouldRefuse) {
    Groups g;
    g.LwPolyline("6", {{0, 0, 1e8}, {1, 0}});
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"past the bound", [] { vekbuild::Rectangle(100, 1e9 - 0.8, 0, 1e9 + 0.2, 1); }, "beyond the drawing's range"},
        {"a huge circle",
         [] {
             vekbuild::Circle(100, Point2{0, 0}, 2e300);
         },
         "a circle of radius"},
        {"a full turn",
         [] {
             int32_t seg = vekbuild::NewSegment(100);
             // A gap of 1e-8 of a turn of radius 1000: a chord of 1e-5, a bulge of 4e8.
             vekbuild::AddArc(seg, Point2{0, 0}, Point2{1000, 0}, Point2{1000 * std::cos(1e-8), -1000 * std::sin(1e-8)},
                              kArcCounterClockwise);
         },
         "a bulge of"}};
    for (const Case& c : cases) {
        Loaded l = Load(dxftest::File("AC1015", g));
        c.make();
        std::string text, why;
        vekhost::WriteReport report;
        EXPECT_FALSE(vekhost::DxfText(l.extras, &text, &report, &why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find("on layer 100"), std::string::npos) << why;
        EXPECT_TRUE(text.empty());
    }
    Loaded l = Load(dxftest::File("AC1015", g));
    const Point2 origin{0, 0};
    VekSgmEditSegment(vekbuild::AllSegments().front(), &origin, &origin, 0.0, 1.0, 0);
    Load(Written(l));
    std::vector<dxftest::Figure> figures = dxftest::Figures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(vekhost::BulgeOf(figures[1].elems[0]), 1e8);
}

// Our text goes into a file of CRLF line ends with CRLF line ends.
TEST(DxfWriteBack, TheFilesLineEndsAreKept) {
    Loaded l = Load(dxftest::WithCrlf(HandledFile("AC1015")));
    AddSquare(100, 70, 0, LineAttr{5, 0, 0});
    std::string out = Written(l);
    size_t bare = 0;
    for (size_t i = 0; i < out.size(); ++i) bare += out[i] == '\n' && (i == 0 || out[i - 1] != '\r');
    EXPECT_EQ(bare, 0u);
    Load(out);
    EXPECT_EQ(dxftest::Figures().size(), 3u);
}

}  // namespace
