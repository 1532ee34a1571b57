// The writer's groups and names, and the host's figures as entities of the version written: polylines
// with bulges (LWPOLYLINE from R13 on, POLYLINE with vertices in R12), circles and points, each checked
// against what the reader admits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "vekhost/DxfBulge.h"
#include "vekhost/DxfWriteParts.h"
#include "vekhost/HostStyles.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"
#include "veklib/Geom.h"

namespace vekhost {
namespace dxfwrite {

std::string Hex(uint64_t h) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, r.ptr);
    for (char& c : s) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    return s;
}

std::string NewHandle(Writer& w) { return Hex(w.nextHandle++); }

void Group(Writer& w, int code, const std::string& value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d\n", code);
    w.out += buf;
    w.out += value;
    w.out += '\n';
}
void Group(Writer& w, int code, const char* value) { Group(w, code, std::string(value)); }
void Group(Writer& w, int code, int value) { Group(w, code, std::to_string(value)); }
void Group(Writer& w, int code, double value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    Group(w, code, std::string(buf, r.ptr));
}
void PointGroups(Writer& w, int code, Point2 p) {
    Group(w, code, p.x);
    Group(w, code + 10, p.y);
    Group(w, code + 20, 0.0);
}

std::string TableName(const std::string& name) {
    std::string s;
    for (char c : name) s += std::string("<>/\\\":;?*|=`").find(c) == std::string::npos ? c : '_';
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

std::vector<int32_t> HostLayers() {
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < n; ++i) layers.push_back(ids[i]);
    VekMemFree(ids);
    return layers;
}

void NameLayers(Writer& w, const std::vector<int32_t>& layers) {
    std::set<std::string> taken;
    for (int32_t layer : layers) taken.insert(std::to_string(layer));
    taken.insert("0");
    for (int32_t layer : layers) {
        std::string name = Utf8ToText(TableName(VekLyrGetName(layer)), w.encoding);
        // A name of digits would read back as that layer number.
        bool digits = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
        if (name.empty() || digits || !taken.insert(UpperName(name)).second) name = std::to_string(layer);
        w.layerNames[layer] = name;
    }
}

std::string LayerName(Writer& w, int32_t layer) {
    auto it = w.layerNames.find(layer);
    return it == w.layerNames.end() ? std::to_string(layer) : it->second;
}

void ColourGroups(Writer& w, int32_t colour, bool hidden) {
    if (SwatchOf(colour) < 0) ++w.report->changed["colours the host's table does not hold, written white"];
    Group(w, 62, hidden ? -AciOf(colour) : AciOf(colour));
    int32_t rgb = SwatchOf(colour);
    if (w.trueColours && rgb >= 0) Group(w, 420, rgb);
}

std::vector<double> LineTypePattern(int32_t lineType) {
    std::vector<int> runs = LineTypeRunsOf(lineType);
    std::vector<double> pattern;
    // A run list of odd length is written as it is: its last dash runs on into the first, as in the image.
    for (size_t i = 0; i < runs.size(); ++i) pattern.push_back((i % 2 ? -1.0 : 1.0) * runs[i] * kDashUnitsPerPixel);
    return pattern;
}

std::string LineTypeDescription(const std::vector<double>& pattern) {
    std::string s;
    for (size_t i = 0; i < pattern.size(); ++i) {
        int run = static_cast<int>(std::lround(std::fabs(pattern[i]) / kDashUnitsPerPixel));
        s += std::string(static_cast<size_t>(std::max(1, (run + 2) / 3)), i % 2 ? ' ' : '_');
    }
    return s;
}

void LineTypeEntry(Writer& w, const std::string& table, const std::string& name, const std::string& description,
                   const std::vector<double>& pattern) {
    Group(w, 0, "LTYPE");
    if (w.handles) Group(w, 5, NewHandle(w));
    if (w.subclasses) {
        if (!table.empty()) Group(w, 330, table);
        Group(w, 100, "AcDbSymbolTableRecord");
        Group(w, 100, "AcDbLinetypeTableRecord");
    }
    Group(w, 2, name);
    Group(w, 70, 0);
    Group(w, 3, description);
    Group(w, 72, 65);
    Group(w, 73, static_cast<int>(pattern.size()));
    double total = 0;
    for (double d : pattern) total += std::fabs(d);
    Group(w, 40, total);
    for (double d : pattern) {
        Group(w, 49, d);
        if (w.subclasses) Group(w, 74, 0);
    }
}

namespace {

struct OutlinePiece {
    ElementRecord rec;  // resolved: lines and arcs
    int32_t kind;       // the element's own kind: 1, 3, 7 or 8
    LineAttr attr;
    Point2 vertex;  // corners and chamfers: the sharp vertex their neighbours reach
};

Point2 PieceStart(const ElementRecord& r) { return r.kind == kKindLine ? LineStart(r) : ArcStart(r); }
Point2 PieceEnd(const ElementRecord& r) { return r.kind == kKindLine ? LineEnd(r) : ArcEnd(r); }

bool InRange(Point2 p) { return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate; }

// What the reader would refuse, said once for the whole file.
void Refuse(Writer& w, int32_t seg, const std::string& why) {
    if (!w.fault.empty()) return;
    w.fault = "the figure " + std::to_string(seg) + " on layer " + std::to_string(VekSgmGetLayer(seg)) + " " + why;
}

std::string Coordinates(Point2 p) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", p.x, p.y);
    return text;
}

bool CheckPoint(Writer& w, int32_t seg, Point2 p) {
    if (InRange(p)) return true;
    Refuse(w, seg,
           "reaches " + Coordinates(p) + ", beyond the drawing's range (" +
               std::to_string(static_cast<long long>(kMaxCoordinate)) + ")");
    return false;
}

void EntityStart(Writer& w, const char* type, const std::string& owner, int32_t layer, const LineAttr& attr) {
    Group(w, 0, type);
    if (!w.reuseHandle.empty()) {
        Group(w, 5, w.reuseHandle);
        w.reuseHandle.clear();
    } else if (w.handles) {
        Group(w, 5, NewHandle(w));
    }
    if (w.subclasses) {
        if (!owner.empty()) Group(w, 330, owner);
        Group(w, 100, "AcDbEntity");
    }
    Group(w, 8, LayerName(w, layer));
    Group(w, 6, LineTypeFileName(attr.lineType));
    ColourGroups(w, attr.colour, false);
    w.layersUsed.insert(layer);
    w.lineTypesUsed.insert(attr.lineType);
}

void WriteCircle(Writer& w, int32_t seg, const std::string& owner, const LineAttr& attr, Point2 centre, double radius) {
    if (!CheckPoint(w, seg, centre)) return;
    if (!(radius > 0.0 && radius <= kMaxCoordinate)) {
        Refuse(w, seg, "holds a circle of radius " + std::to_string(radius) + ", beyond the drawing's range");
        return;
    }
    EntityStart(w, "CIRCLE", owner, VekSgmGetLayer(seg), attr);
    if (w.subclasses) Group(w, 100, "AcDbCircle");
    PointGroups(w, 10, centre);
    Group(w, 40, radius);
    ++w.report->entities;
}

void WritePoint(Writer& w, int32_t seg, const std::string& owner, const LineAttr& attr, Point2 at) {
    if (!CheckPoint(w, seg, at)) return;
    EntityStart(w, "POINT", owner, VekSgmGetLayer(seg), attr);
    if (w.subclasses) Group(w, 100, "AcDbPoint");
    PointGroups(w, 10, at);
    ++w.report->entities;
}

// The corners and chamfers of a run that a mark can carry so that it reads back: a corner on an arc and a
// chamfer on a line, each between two pieces of the run, never two side by side, the vertex within the
// drawing's range. What the drawing holds otherwise (left by an operation, or degenerate) is written as
// the plain arc or line it resolves to, and counted.
std::vector<bool> CornerMarks(Writer& w, const std::vector<OutlinePiece>& run, bool closed) {
    const size_t n = run.size();
    std::vector<bool> marked(n, false);
    for (size_t i = 0; i < n; ++i) {
        const OutlinePiece& p = run[i];
        if (p.kind != kKindCorner && p.kind != kKindChamfer) continue;
        bool arc = std::fabs(BulgeOf(p.rec)) >= 1e-12;  // as the reader tells an arc from a line
        bool inner = closed || (i > 0 && i + 1 < n);
        bool apart = !(i > 0 && marked[i - 1]) && !(closed && i + 1 == n && marked[0]);
        if (n >= 3 && inner && apart && InRange(p.vertex) && arc == (p.kind == kKindCorner))
            marked[i] = true;
        else
            ++w.report->changed["corners and chamfers written as the arcs and lines they resolve to"];
    }
    return marked;
}

// The bulge written for a piece, checked as the reader will read it: an arc the reader would refuse
// (beyond the drawing's range, or nearer a full turn than kMaxBulge says) refuses the file. Such a bulge
// is not rounded to the bound: near a full turn the bulge is a quarter of the radius over the chord, so
// every digit of it is the arc's size.
bool PieceBulge(Writer& w, int32_t seg, const OutlinePiece& p, double* bulge) {
    Point2 a = PieceStart(p.rec), b = PieceEnd(p.rec);
    if (!CheckPoint(w, seg, a) || !CheckPoint(w, seg, b)) return false;
    *bulge = BulgeOf(p.rec);
    ElementRecord back{};
    bool flattened = false;
    std::string why;
    if (!ElementFromBulge(a, b, *bulge, &back, &flattened, &why)) {
        Refuse(w, seg, "has " + why);
        return false;
    }
    if (flattened) ++w.report->changed["arcs too flat for the drawing's range, to be read as lines"];
    return true;
}

void PolylineMarks(Writer& w, const std::vector<OutlinePiece>& run, bool closedFlag, bool meet, bool closedShape) {
    const LineAttr& attr = run.front().attr;
    w.marksUsed = true;
    Group(w, 1001, kOurApplication);
    Group(w, 1000, "FIGURE");
    if (closedFlag && !meet) Group(w, 1000, "CLOSED");
    if (!closedFlag && meet) Group(w, 1000, "OPEN");
    std::vector<bool> marked = CornerMarks(w, run, closedShape);
    for (size_t i = 0; i < run.size(); ++i) {
        const OutlinePiece& p = run[i];
        if (marked[i]) {
            Group(w, 1000, "CORNER");
            Group(w, 1071, static_cast<int>(i));
            Group(w, 1070, p.kind);
            PointGroups(w, 1010, p.vertex);
        }
        if (p.attr.colour != attr.colour || p.attr.lineType != attr.lineType) {
            Group(w, 1000, "ATTR");
            Group(w, 1071, static_cast<int>(i));
            Group(w, 1071, p.attr.colour);
            Group(w, 1071, p.attr.lineType);
        }
    }
}

// One R12 vertex of a polyline.
void Vertex(Writer& w, int32_t layer, Point2 at, double bulge) {
    Group(w, 0, "VERTEX");
    if (w.handles) Group(w, 5, NewHandle(w));
    Group(w, 8, LayerName(w, layer));
    PointGroups(w, 10, at);
    if (bulge != 0.0) Group(w, 42, bulge);
    Group(w, 70, 0);
}

// One connected run of a figure as a polyline with bulges, carrying our marks: FIGURE (one figure as
// written), the closed flag where the geometry does not say it, corners and chamfers with their
// vertices, and the pieces whose colour or line type differ from the polyline's.
void WritePolyline(Writer& w, int32_t seg, const std::string& owner, const std::vector<OutlinePiece>& run,
                   bool closedFlag) {
    std::vector<double> bulges(run.size());
    for (size_t i = 0; i < run.size(); ++i)
        if (!PieceBulge(w, seg, run[i], &bulges[i])) return;
    int32_t layer = VekSgmGetLayer(seg);
    bool meet = run.size() > 1 && vek::Near(PieceStart(run.front().rec), PieceEnd(run.back().rec), vek::kTolerance);
    bool closedShape = closedFlag && meet;
    size_t vertices = run.size() + (closedShape ? 0 : 1);
    EntityStart(w, w.subclasses ? "LWPOLYLINE" : "POLYLINE", owner, layer, run.front().attr);
    if (w.subclasses) {
        Group(w, 100, "AcDbPolyline");
        Group(w, 90, static_cast<int>(vertices));
        Group(w, 70, closedShape ? 1 : 0);
        Group(w, 43, 0.0);
        for (size_t i = 0; i <= run.size(); ++i) {
            if (i == run.size() && closedShape) break;
            Point2 at = i < run.size() ? PieceStart(run[i].rec) : PieceEnd(run.back().rec);
            Group(w, 10, at.x);  // a polyline's vertices are plane points: no z
            Group(w, 20, at.y);
            if (i < run.size() && bulges[i] != 0.0) Group(w, 42, bulges[i]);
        }
        PolylineMarks(w, run, closedFlag, meet, closedShape);
    } else {
        Group(w, 66, 1);
        PointGroups(w, 10, Point2{0, 0});
        Group(w, 70, closedShape ? 1 : 0);
        PolylineMarks(w, run, closedFlag, meet, closedShape);
        for (size_t i = 0; i < run.size(); ++i) Vertex(w, layer, PieceStart(run[i].rec), bulges[i]);
        if (!closedShape) Vertex(w, layer, PieceEnd(run.back().rec), 0.0);
        Group(w, 0, "SEQEND");
        if (w.handles) Group(w, 5, NewHandle(w));
        Group(w, 8, LayerName(w, layer));
    }
    ++w.report->entities;
}

// The segment's resolved outline, each piece with its element's kind, attributes and, for corners and
// chamfers, the vertex their neighbours reach as stored.
std::vector<OutlinePiece> OutlineOf(int32_t seg) {
    std::vector<int32_t> ids;
    std::vector<ElementRecord> recs = OutlineRecords(seg, &ids);
    std::vector<int32_t> chain = vekbuild::ElementIds(seg);
    std::vector<OutlinePiece> pieces;
    for (size_t i = 0; i < recs.size(); ++i) {
        OutlinePiece p{recs[i], recs[i].kind, LineAttr{}, Point2{}};
        VekHstGetLineAttr(ids[i], &p.attr);
        ElementRecord own{};
        FigureRef ref{0, ids[i]};
        VekFigGetFigure(&ref, &own);
        p.kind = own.kind;
        if (own.kind == kKindCorner || own.kind == kKindChamfer) {
            size_t at = static_cast<size_t>(std::find(chain.begin(), chain.end(), ids[i]) - chain.begin());
            ElementRecord before{};
            FigureRef prev{0, chain[(at + chain.size() - 1) % chain.size()]};
            VekFigGetFigure(&prev, &before);
            p.vertex = before.kind == kKindLine || before.kind == kKindChamfer ? LineEnd(before) : ArcEnd(before);
        }
        pieces.push_back(p);
    }
    return pieces;
}

}  // namespace

void WriteFigure(Writer& w, int32_t seg, const std::string& owner) {
    bool closed = VekFigIsClosed(seg) != 0;
    std::vector<int32_t> ids = vekbuild::ElementIds(seg);
    if (ids.empty()) return;
    ++w.report->figures;
    // Points and circles are entities of their own.
    for (int32_t id : ids) {
        ElementRecord r{};
        FigureRef ref{0, id};
        VekFigGetFigure(&ref, &r);
        LineAttr attr{};
        VekHstGetLineAttr(id, &attr);
        if (r.kind == kKindPoint) WritePoint(w, seg, owner, attr, PointPosition(r));
        if (r.kind == kKindCircle) WriteCircle(w, seg, owner, attr, CircleCentre(r), CircleRadius(r));
        if (r.kind == kKindFurther) ++w.report->changed["elements of kind 5, which DXF cannot hold"];
    }
    std::vector<OutlinePiece> outline;
    for (OutlinePiece& p : OutlineOf(seg)) {
        if (p.rec.kind == kKindCircle) continue;
        if (p.rec.kind == kKindArc && vek::IsFullTurn(p.rec)) {
            WriteCircle(w, seg, owner, p.attr, ArcCentre(p.rec), ArcRadius(p.rec));
            ++w.report->changed["full-turn arcs written as circles"];
            continue;
        }
        if (p.rec.kind == kKindLine && vek::Near(LineStart(p.rec), LineEnd(p.rec), vek::kTolerance)) {
            ++w.report->changed["zero-length elements left out"];
            continue;
        }
        outline.push_back(p);
    }
    // A chain broken by a gap is written as runs, each a polyline of its own.
    std::vector<OutlinePiece> run;
    size_t runs = 0;
    for (size_t i = 0; i <= outline.size(); ++i) {
        bool gap = i == outline.size() ||
                   (!run.empty() && !vek::Near(PieceEnd(run.back().rec), PieceStart(outline[i].rec), vek::kTolerance));
        if (gap && !run.empty()) {
            WritePolyline(w, seg, owner, run, closed && i == outline.size() && runs == 0);
            run.clear();
            ++runs;
        }
        if (i < outline.size()) run.push_back(outline[i]);
    }
    if (runs > 1) w.report->changed["figures with gaps written as several polylines"] += 1;
}

}  // namespace dxfwrite
}  // namespace vekhost
