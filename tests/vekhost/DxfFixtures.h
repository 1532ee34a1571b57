// Small DXF files written group by group for the tests, and the drawing read back as plain figures.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/Records.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfRead.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"
#include "veklib/VekHost.h"

namespace dxftest {

// Groups appended as "code\nvalue\n".
struct Groups {
    std::string text;
    Groups& G(int code, const std::string& value) {
        text += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    Groups& G(int code, const char* value) { return G(code, std::string(value)); }
    Groups& G(int code, double value) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return G(code, std::string(buf));
    }
    Groups& G(int code, int value) { return G(code, std::to_string(value)); }
    Groups& P(int code, double x, double y) { return G(code, x).G(code + 10, y); }
    Groups& Line(const char* layer, double x0, double y0, double x1, double y1) {
        return G(0, "LINE").G(8, layer).P(10, x0, y0).P(11, x1, y1);
    }
    Groups& Arc(const char* layer, double cx, double cy, double r, double a0, double a1) {
        return G(0, "ARC").G(8, layer).P(10, cx, cy).G(40, r).G(50, a0).G(51, a1);
    }
    Groups& Circle(const char* layer, double cx, double cy, double r) {
        return G(0, "CIRCLE").G(8, layer).P(10, cx, cy).G(40, r);
    }
    // A closed LWPOLYLINE through (x, y, bulge) vertices.
    Groups& LwPolyline(const char* layer, const std::vector<std::vector<double>>& v, bool closed = true) {
        G(0, "LWPOLYLINE").G(8, layer).G(90, static_cast<int>(v.size())).G(70, closed ? 1 : 0);
        for (const auto& p : v) {
            P(10, p[0], p[1]);
            if (p.size() > 2 && p[2] != 0.0) G(42, p[2]);
        }
        return *this;
    }
    Groups& Add(const Groups& more) {
        text += more.text;
        return *this;
    }
};

// A whole file: a header naming the version (R12 "AC1009" or R2000 "AC1015"), the tables, the blocks and
// the entities given.
inline std::string File(const char* version, const Groups& entities, const Groups& tables = Groups(),
                        const Groups& blocks = Groups()) {
    Groups f;
    f.G(0, "SECTION").G(2, "HEADER").G(9, "$ACADVER").G(1, version).G(0, "ENDSEC");
    if (!tables.text.empty()) f.G(0, "SECTION").G(2, "TABLES").Add(tables).G(0, "ENDSEC");
    if (!blocks.text.empty()) f.G(0, "SECTION").G(2, "BLOCKS").Add(blocks).G(0, "ENDSEC");
    f.G(0, "SECTION").G(2, "ENTITIES").Add(entities).G(0, "ENDSEC").G(0, "EOF");
    return f.text;
}

// A LAYER table of (name, colour) entries; a negative colour is a layer switched off.
inline Groups LayerTable(const std::vector<std::pair<std::string, int>>& layers) {
    Groups t;
    t.G(0, "TABLE").G(2, "LAYER").G(70, static_cast<int>(layers.size()));
    for (const auto& l : layers) t.G(0, "LAYER").G(2, l.first).G(70, 0).G(62, l.second).G(6, "CONTINUOUS");
    return t.G(0, "ENDTAB");
}

inline std::string WithCrlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A figure as the tests look at it: the elements as stored, with their attributes.
struct Figure {
    int32_t seg = -1;
    int32_t layer = 0;
    bool closed = false;
    int32_t part = -1;
    std::vector<ElementRecord> elems;
    std::vector<LineAttr> attrs;
};

inline std::vector<Figure> Figures() {
    std::vector<Figure> out;
    for (int32_t seg : vekbuild::AllSegments()) {
        vekhost::FigureState state = vekhost::CaptureFigure(seg);
        out.push_back(Figure{seg, state.layer, state.closed, state.part, state.elements, state.attrs});
    }
    return out;
}

// A drawing read from DXF text into a fresh drawing, with what the reader said of it.
struct Loaded {
    bool ok = false;
    vekhost::DxfError error;
    vekhost::LoadReport report;
    vekhost::DrawingExtras extras;
    std::vector<Figure> figures;
};

inline Loaded Load(const std::string& text, const vekhost::LoadOptions& options = vekhost::LoadOptions()) {
    VekHstReset();
    Loaded l;
    vekhost::DxfFile file;
    l.ok = vekhost::ParseDxf(text, "test.dxf", &file, &l.error) &&
           vekhost::LoadDrawing(std::move(file), &l.extras, &l.report, &l.error, nullptr, options);
    l.figures = Figures();
    return l;
}

// The area inside a closed figure's resolved outline, from its vertices (shoelace) and the circular
// segment each arc adds or takes away; positive whatever the sense.
inline double OutlineArea(int32_t seg) {
    double twice = 0;
    for (const ElementRecord& r : vekhost::OutlineRecords(seg)) {
        if (r.kind == kKindCircle) return 3.14159265358979323846 * CircleRadius(r) * CircleRadius(r);
        Point2 a = r.kind == kKindLine ? LineStart(r) : ArcStart(r);
        Point2 b = r.kind == kKindLine ? LineEnd(r) : ArcEnd(r);
        twice += a.x * b.y - b.x * a.y;
        if (r.kind == kKindArc) {
            double rad = ArcRadius(r), chord = std::hypot(b.x - a.x, b.y - a.y);
            double half = std::asin(std::min(1.0, chord / (2 * rad)));
            // The side of the chord the centre lies on says whether the arc is the short or the long way.
            Point2 c = ArcCentre(r);
            double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            bool ccw = !ArcIsClockwise(r);
            bool longWay = ccw ? cross < 0 : cross > 0;
            double sweep = longWay ? 2 * 3.14159265358979323846 - 2 * half : 2 * half;
            double segment = rad * rad * (sweep - std::sin(sweep)) / 2;
            twice += (ccw ? 2 : -2) * segment;
        }
    }
    return std::fabs(twice / 2);
}

}  // namespace dxftest
