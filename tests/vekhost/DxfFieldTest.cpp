// Drawings as other programs write them: the layouts of small writers, mirrored planes, blocks scaled
// unequally, 3-D polylines lying flat, names in code pages, numbers written with few digits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/vekhost/DxfFixtures.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "veklib/VekHost.h"

namespace {

using dxftest::Figure;
using dxftest::Groups;

constexpr double kPi = 3.14159265358979323846;

struct Loaded {
    bool ok = false;
    vekhost::DxfError error;
    vekhost::LoadReport report;
    vekhost::DrawingExtras extras;
    std::vector<Figure> figures;
};

Loaded Load(const std::string& text, const vekhost::LoadOptions& options = vekhost::LoadOptions()) {
    VekHstReset();
    Loaded l;
    vekhost::DxfFile file;
    l.ok = vekhost::ParseDxf(text, "field.dxf", &file, &l.error) &&
           vekhost::LoadDrawing(std::move(file), &l.extras, &l.report, &l.error, nullptr, options);
    l.figures = dxftest::Figures();
    return l;
}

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

}  // namespace
