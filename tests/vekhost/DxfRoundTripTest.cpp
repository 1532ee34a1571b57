// A drawing built in the host, written as a file of its own and read back, is the same drawing: figures,
// kinds, corners' vertices, closed flags, attributes, parts and layers, coordinates to 1e-12.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/vekhost/DxfFixtures.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"

namespace {

struct LayerState {
    std::string name;
    int32_t colour;
    bool visible;
};

struct Snapshot {
    std::map<int32_t, LayerState> layers;
    std::vector<dxftest::Figure> figures;
    std::vector<std::pair<std::string, std::string>> parts;  // per figure: number, name ("" for none)
};

Snapshot Take() {
    Snapshot s;
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    for (int32_t i = 0; i < n; ++i)
        s.layers[ids[i]] = LayerState{VekLyrGetName(ids[i]), VekLyrGetColor(ids[i]), VekLyrGetVisibility(ids[i]) != 0};
    VekMemFree(ids);
    s.figures = dxftest::Figures();
    for (const dxftest::Figure& f : s.figures) {
        if (f.part == -1) {
            s.parts.push_back({"", ""});
            continue;
        }
        std::string number = VekPtsGetNumber(f.part);
        s.parts.push_back({number, VekPtsGetPartsName(number.c_str())});
    }
    return s;
}

// The geometry fields each kind uses, compared to a tolerance; other bytes of a record are not looked at.
void ExpectSameRecord(const ElementRecord& a, const ElementRecord& b, double tol, const std::string& where) {
    ASSERT_EQ(a.kind, b.kind) << where;
    std::vector<size_t> offsets;
    switch (a.kind) {
        case kKindLine:
        case kKindChamfer:
            offsets = {8, 16, 24, 32};
            break;
        case kKindCircle:
            offsets = {8, 16, 24};
            break;
        case kKindArc:
        case kKindCorner:
            offsets = {8, 16, 24, 32, 40, 48, 56};
            EXPECT_EQ(ArcIsClockwise(a), ArcIsClockwise(b)) << where;
            break;
        case kKindPoint:
            offsets = {8, 16};
            break;
        default:
            break;
    }
    for (size_t off : offsets)
        EXPECT_NEAR(RecordDouble(a, off), RecordDouble(b, off), tol) << where << " field at " << off;
}

void ExpectSame(const Snapshot& a, const Snapshot& b, double tol) {
    for (const auto& kv : a.layers) {
        auto it = b.layers.find(kv.first);
        ASSERT_NE(it, b.layers.end()) << "layer " << kv.first;
        EXPECT_EQ(it->second.name, kv.second.name) << "layer " << kv.first;
        EXPECT_EQ(it->second.colour, kv.second.colour) << "layer " << kv.first;
        EXPECT_EQ(it->second.visible, kv.second.visible) << "layer " << kv.first;
    }
    ASSERT_EQ(a.figures.size(), b.figures.size());
    for (size_t i = 0; i < a.figures.size(); ++i) {
        const dxftest::Figure &fa = a.figures[i], &fb = b.figures[i];
        std::string where = "figure " + std::to_string(i);
        EXPECT_EQ(fa.layer, fb.layer) << where;
        EXPECT_EQ(fa.closed, fb.closed) << where;
        EXPECT_EQ(a.parts[i], b.parts[i]) << where;
        ASSERT_EQ(fa.elems.size(), fb.elems.size()) << where;
        for (size_t k = 0; k < fa.elems.size(); ++k) {
            std::string at = where + " element " + std::to_string(k);
            ExpectSameRecord(fa.elems[k], fb.elems[k], tol, at);
            EXPECT_EQ(fa.attrs[k].colour, fb.attrs[k].colour) << at;
            EXPECT_EQ(fa.attrs[k].lineType, fb.attrs[k].lineType) << at;
        }
    }
}

// Writes the drawing as a file of its own, reads the text back into a fresh drawing and answers the text.
std::string WriteAndReread() {
    vekhost::WriteReport written;
    std::string text, why;
    EXPECT_TRUE(vekhost::DxfText(vekhost::DrawingExtras{}, &text, &written, &why)) << why;
    VekHstReset();
    vekhost::DxfFile file;
    vekhost::DxfError error;
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    EXPECT_TRUE(vekhost::ParseDxf(text, "written.dxf", &file, &error) &&
                vekhost::LoadDrawing(std::move(file), &extras, &report, &error))
        << vekhost::ErrorText(error);
    return text;
}

void SetAttr(int32_t seg, int32_t colour, int32_t lineType) {
    LineAttr a{colour, lineType, 0};
    for (int32_t id : vekbuild::ElementIds(seg)) VekFigSetLineType(id, &a);
}

// What the host's drawing can hold that plain DXF cannot say on its own: corners and chamfers with their
// sharp vertices, a closed flag the geometry does not show (and the other way), elements of one figure
// in several colours, parts with numbers and names, named and hidden layers.
void BuildDrawing() {
    VekHstReset();
    const double corners[4] = {3.0, -2.0, 0.0, 4.0};
    int32_t plate = vekbuild::CorneredRectangle(6, 0, 0, 40, 20, corners);
    SetAttr(plate, 1, 3);
    int32_t slot = vekbuild::Slot(6, Point2{60, 10}, Point2{90.5, 17.25}, 5.125);
    SetAttr(slot, 2, 4);
    int32_t circle = vekbuild::Circle(7, Point2{100.1, -0.3}, 4.2);
    SetAttr(circle, 5, 8);
    int32_t open = vekbuild::NewSegment(8);
    vekbuild::AddLine(open, Point2{0, 40}, Point2{10, 40});
    vekbuild::AddArc(open, Point2{10, 45}, Point2{10, 40}, Point2{15, 45}, kArcCounterClockwise);
    vekbuild::AddLine(open, Point2{15, 45}, Point2{15, 60});
    std::vector<int32_t> ids = vekbuild::ElementIds(open);
    LineAttr red{5, 0, 0}, blue{11, 6, 0};
    VekFigSetLineType(ids[0], &red);
    VekFigSetLineType(ids[1], &blue);
    VekFigSetLineType(ids[2], &red);
    int32_t flaggedClosed = vekbuild::NewSegment(8);
    vekbuild::AddLine(flaggedClosed, Point2{30, 40}, Point2{40, 40});
    vekbuild::AddLine(flaggedClosed, Point2{40, 40}, Point2{40, 50});
    VekFigSetClosed(flaggedClosed, 1);
    int32_t notClosed = vekbuild::Rectangle(8, 50, 40, 60, 50);
    VekFigSetClosed(notClosed, 0);
    int32_t point = vekbuild::NewSegment(9);
    vekbuild::AddRecord(point, MakePointRecord(Point2{1.0 / 3.0, 2.0 / 3.0}));
    VekLyrCreateLayer(1200);
    VekLyrSetName(1200, "OUTLINE");
    VekLyrSetColor(1200, 3);
    VekLyrSetVisibility(1200, 0);
    int32_t outline = vekbuild::Rectangle(1200, -10, -10, 130, 70);
    (void)outline;
    int32_t part = VekHstCreatePart("12", "DIE-SET");
    const double round[4] = {1.5, 1.5, 1.5, 1.5};
    VekHstSetSegmentPart(vekbuild::CorneredRectangle(6, 110, 30, 125, 45, round), part);
    VekHstSetSegmentPart(vekbuild::Circle(6, Point2{117.5, 37.5}, 2), part);
    int32_t unnamed = VekHstCreatePart("13", "");
    VekHstSetSegmentPart(vekbuild::Circle(6, Point2{117.5, 55}, 2), unnamed);
}

TEST(DxfRoundTrip, TheHostsDrawingComesBackAsItWas) {
    BuildDrawing();
    Snapshot before = Take();
    WriteAndReread();
    Snapshot after = Take();
    ExpectSame(before, after, 1e-12);
    // The chamfer and the corners of the plate survive as kinds 7 and 8.
    ASSERT_FALSE(after.figures.empty());
    int corners = 0, chamfers = 0;
    for (const ElementRecord& e : after.figures[0].elems)
        corners += e.kind == kKindCorner, chamfers += e.kind == kKindChamfer;
    EXPECT_EQ(corners, 2);
    EXPECT_EQ(chamfers, 1);
    // A second round stays as close: nothing gathers from one round to the next.
    WriteAndReread();
    ExpectSame(before, Take(), 1e-12);
}

TEST(DxfRoundTrip, TheExampleComesBackAsItWasRead) {
    VekHstReset();
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    vekhost::DxfError error;
    ASSERT_TRUE(
        vekhost::LoadDrawingFile(std::string(TRELMOR_SOURCE_DIR) + "/examples/dieplate.dxf", &extras, &report, &error))
        << vekhost::ErrorText(error);
    Snapshot before = Take();
    WriteAndReread();
    ExpectSame(before, Take(), 1e-12);
}

}  // namespace
