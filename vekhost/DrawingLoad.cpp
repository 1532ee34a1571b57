// Loading a read DXF file into the drawing: inserts expanded into parts, elements chained into figures,
// tangent fillets taken as corners, our own marks applied.
#include "vekhost/DrawingLoad.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "vekhost/HostStyles.h"
#include "veklib/Geom.h"
#include "veklib/VekHost.h"

namespace vekhost {

namespace {


// x' = a x + b y + e, y' = c x + d y + f
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Point2 Apply(const Affine& m, Point2 p) { return Point2{m.a * p.x + m.b * p.y + m.e, m.c * p.x + m.d * p.y + m.f}; }

// m then n: the transform that applies n first, then m.
Affine Compose(const Affine& m, const Affine& n) {
    Affine r;
    r.a = m.a * n.a + m.b * n.c;
    r.b = m.a * n.b + m.b * n.d;
    r.c = m.c * n.a + m.d * n.c;
    r.d = m.c * n.b + m.d * n.d;
    r.e = m.a * n.e + m.b * n.f + m.e;
    r.f = m.c * n.e + m.d * n.f + m.f;
    return r;
}

Affine Translation(double x, double y) {
    Affine m;
    m.e = x;
    m.f = y;
    return m;
}
Affine Rotation(double degrees) {
    double t = degrees * vek::kPi / 180.0;
    Affine m;
    m.a = std::cos(t), m.b = -std::sin(t), m.c = std::sin(t), m.d = std::cos(t);
    return m;
}
Affine Scaling(double sx, double sy) {
    Affine m;
    m.a = sx, m.d = sy;
    return m;
}
// The object coordinate system of a plane entity: its x axis runs along -X when its extrusion is -Z.
Affine Ocs(const DxfEntity& e) { return e.mirrored ? Scaling(-1, 1) : Affine{}; }

double Det(const Affine& m) { return m.a * m.d - m.b * m.c; }

// True when the transform keeps circles circles (rotation, uniform scale, reflection); *scale its factor.
bool Conformal(const Affine& m, double* scale) {
    double s1 = std::hypot(m.a, m.c), s2 = std::hypot(m.b, m.d);
    double dot = m.a * m.b + m.c * m.d;
    *scale = std::sqrt(std::fabs(Det(m)));
    return std::fabs(s1 - s2) <= 1e-9 * std::max(s1, s2) && std::fabs(dot) <= 1e-9 * s1 * s2;
}

bool SamePoint(Point2 p, Point2 q) { return vek::Near(p, q, vek::kTolerance); }

Point2 StartOf(const ElementRecord& r) {
    return r.kind == kKindLine || r.kind == kKindChamfer ? LineStart(r) : ArcStart(r);
}
Point2 EndOf(const ElementRecord& r) { return r.kind == kKindLine || r.kind == kKindChamfer ? LineEnd(r) : ArcEnd(r); }
void SetStart(ElementRecord* r, Point2 p) {
    if (r->kind == kKindLine || r->kind == kKindChamfer)
        SetLineStart(r, p);
    else
        SetArcStart(r, p);
}
void SetEnd(ElementRecord* r, Point2 p) {
    if (r->kind == kKindLine || r->kind == kKindChamfer)
        SetLineEnd(r, p);
    else
        SetArcEnd(r, p);
}

ElementRecord Reversed(ElementRecord r) {
    Point2 s = StartOf(r), e = EndOf(r);
    SetStart(&r, e);
    SetEnd(&r, s);
    if (r.kind == kKindArc || r.kind == kKindCorner)
        SetArcDirection(&r, ArcIsClockwise(r) ? kArcCounterClockwise : kArcClockwise);
    return r;
}

// A run of connected elements from one entity (or one whole figure).
struct Piece {
    int32_t layer = 0;
    int32_t part = -1;
    int line = 0;
    size_t order = 0;  // when it was met, expanding the file from its start
    std::vector<ElementRecord> elems;
    std::vector<LineAttr> attrs;
    bool closed = false;
    bool sealed = false;      // one figure of our own, as written
    bool standalone = false;  // a circle or a point: a figure of its own
    bool foreign = true;      // no marks: fillets are found by tangency
    const DxfFigureMark* mark = nullptr;
};

// What an insert hands down to the entities of its block: its layer for theirs on layer 0, its colour
// and line type for theirs given by block.
struct Inherit {
    std::string layer;
    int aci = 7;
    int32_t trueColour = -1;
    std::string lineType = "CONTINUOUS";
};

struct Loader {
    const DxfFile* file = nullptr;
    DrawingExtras* extras = nullptr;
    LoadReport* report = nullptr;
    DxfError* error = nullptr;
    Progress* progress = nullptr;
    std::unordered_map<std::string, const DxfLayer*> layerDefs;  // by upper-case name
    std::unordered_map<std::string, int32_t> layerNumbers;       // by upper-case name
    std::set<int32_t> usedLayers;
    int32_t nextNamedLayer = kFirstNamedLayer;
    std::unordered_map<std::string, const DxfBlock*> blocks;
    std::set<std::string> partNumbers;    // given to parts so far
    std::set<std::string> markedNumbers;  // named by our own files' marks, kept clear for them
    int nextPartNumber = 1;
    std::vector<Piece> pieces;
    size_t elementCount = 0;
    size_t copies = 0;  // block copies expanded, empty ones included
    std::vector<std::string> insertStack;
};

bool Fail(Loader& l, int line, const std::string& message) {
    l.error->file = l.file->name;
    l.error->line = line;
    l.error->message = message;
    return false;
}

// "0" to "999999" without leading zeros: the host layer of that number.
bool NumericLayerName(const std::string& name, int32_t* number) {
    if (name.empty() || name.size() > 6 || (name.size() > 1 && name[0] == '0')) return false;
    int32_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    *number = n;
    return true;
}

int32_t FreeLayerNumber(Loader& l) {
    while (l.usedLayers.count(l.nextNamedLayer)) ++l.nextNamedLayer;
    return l.nextNamedLayer++;
}

void CreateHostLayer(Loader& l, const std::string& name, int32_t number, bool named) {
    l.usedLayers.insert(number);
    l.layerNumbers[UpperName(name)] = number;
    VekLyrCreateLayer(number);
    if (named) VekLyrSetName(number, name.c_str());
    auto def = l.layerDefs.find(UpperName(name));
    if (def == l.layerDefs.end()) return;
    VekLyrSetColor(number, HostColourOf(def->second->colour, def->second->trueColour));
    VekLyrSetVisibility(number, !(def->second->off || def->second->frozen));
}

// The table's layers: numbers first (a numeric name, or the number our own file gives), then the named
// ones take free numbers, in table order.
void AssignTableLayers(Loader& l) {
    for (const DxfLayer& layer : l.file->layers) l.layerDefs[UpperName(layer.name)] = &layer;
    std::vector<const DxfLayer*> named;
    for (const DxfLayer& layer : l.file->layers) {
        int32_t n = -1;
        bool numeric = NumericLayerName(layer.name, &n);
        if (!numeric && layer.number >= 0 && layer.number <= 999999) n = layer.number;
        if (n >= 0 && !l.usedLayers.count(n))
            CreateHostLayer(l, layer.name, n, !numeric);
        else
            named.push_back(&layer);
    }
    for (const DxfLayer* layer : named) CreateHostLayer(l, layer->name, FreeLayerNumber(l), true);
}

// The host layer of a layer name; a name the table does not define gets its layer now.
int32_t LayerOf(Loader& l, const std::string& name) {
    auto it = l.layerNumbers.find(UpperName(name));
    if (it != l.layerNumbers.end()) return it->second;
    int32_t n = -1;
    bool numeric = NumericLayerName(name, &n) && !l.usedLayers.count(n);
    CreateHostLayer(l, name, numeric ? n : FreeLayerNumber(l), !numeric);
    return l.layerNumbers[UpperName(name)];
}

// The effective layer name, colour and line type of an entity under what its insert hands down.
struct Style {
    std::string layer;
    int aci = 7;
    int32_t trueColour = -1;
    std::string lineType;
};

Style StyleOf(Loader& l, const DxfEntity& e, const Inherit& in) {
    Style s;
    s.layer = (e.layer == "0" && !in.layer.empty()) ? in.layer : e.layer;
    auto def = l.layerDefs.find(UpperName(s.layer));
    const DxfLayer* layer = def == l.layerDefs.end() ? nullptr : def->second;
    s.aci = e.colour;
    s.trueColour = e.trueColour;
    if (e.colour == 256 && e.trueColour < 0) {
        s.aci = layer ? layer->colour : 7;
        s.trueColour = layer ? layer->trueColour : -1;
    } else if (e.colour == 0 && e.trueColour < 0) {
        s.aci = in.aci;
        s.trueColour = in.trueColour;
    }
    std::string lt = UpperName(e.lineType);
    if (lt == "BYLAYER")
        lt = layer ? UpperName(layer->lineType) : "CONTINUOUS";
    else if (lt == "BYBLOCK")
        lt = in.lineType;
    s.lineType = lt;
    return s;
}

LineAttr AttrOf(Loader& l, const Style& s) {
    bool known = true;
    LineAttr attr{HostColourOf(s.aci, s.trueColour), HostLineTypeOf(s.lineType, &known), 0};
    if (!known) l.report->unknownLineTypes.insert(s.lineType);
    return attr;
}

bool CountElements(Loader& l, size_t n, int line) {
    l.elementCount += n;
    if (l.elementCount <= kMaxDrawingElements) return true;
    return Fail(l, line,
                "the drawing expands to more than " + std::to_string(kMaxDrawingElements) +
                    " elements (inserts nested too often?)");
}

void Skip(Loader& l, const std::string& why) { ++l.report->skipped[why]; }

// Every number of the record's kind within the drawing's range.
bool InRange(const ElementRecord& r) {
    size_t fields = r.kind == kKindLine ? 4 : r.kind == kKindCircle ? 3 : r.kind == kKindArc ? 7 : 2;
    for (size_t i = 0; i < fields; ++i)
        if (!(std::fabs(RecordDouble(r, 8 + 8 * i)) <= kMaxCoordinate)) return false;
    return true;
}

bool AddPiece(Loader& l, Piece piece) {
    if (piece.elems.empty()) return true;
    for (const ElementRecord& r : piece.elems)
        if (!InRange(r))
            return Fail(l, piece.line, "the entity reaches beyond the drawing's range (an insert's placement or a "
                                       "bulge carries it past " + std::to_string(static_cast<long long>(kMaxCoordinate)) + ")");
    if (!CountElements(l, piece.elems.size(), piece.line)) return false;
    piece.order = l.pieces.size();
    l.pieces.push_back(std::move(piece));
    return true;
}

Piece NewPiece(Loader& l, const DxfEntity& e, const Style& s, int32_t part) {
    Piece p;
    p.layer = LayerOf(l, s.layer);
    p.part = part;
    p.line = e.line;
    return p;
}

// An arc of the entity's own plane, counter-clockwise from start to end, carried into the drawing.
ElementRecord TransformedArc(const Affine& m, double scale, Point2 centre, Point2 start, Point2 end, double radius) {
    return MakeArcRecord(Apply(m, centre), Apply(m, start), Apply(m, end), radius * scale,
                         Det(m) > 0 ? kArcCounterClockwise : kArcClockwise);
}

bool LoadLine(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part) {
    Point2 a = Apply(m, e.a), b = Apply(m, e.b);
    if (SamePoint(a, b)) return Skip(l, "zero-length elements"), true;
    Piece p = NewPiece(l, e, s, part);
    p.elems.push_back(MakeLineRecord(a, b));
    p.attrs.push_back(AttrOf(l, s));
    return AddPiece(l, std::move(p));
}

bool LoadPoint(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part) {
    Piece p = NewPiece(l, e, s, part);
    p.standalone = true;
    p.elems.push_back(MakePointRecord(Apply(m, e.a)));
    p.attrs.push_back(AttrOf(l, s));
    return AddPiece(l, std::move(p));
}

bool LoadCircle(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part, Point2 centre) {
    double scale = 1;
    if (!Conformal(m, &scale)) return Skip(l, "circles and arcs in blocks scaled unequally"), true;
    Piece p = NewPiece(l, e, s, part);
    p.standalone = true;
    p.closed = true;
    p.elems.push_back(MakeCircleRecord(Apply(m, centre), e.radius * scale));
    p.attrs.push_back(AttrOf(l, s));
    return AddPiece(l, std::move(p));
}

bool LoadArc(Loader& l, const DxfEntity& e, const Affine& parent, const Style& s, int32_t part) {
    Affine m = Compose(parent, Ocs(e));
    double sweep = std::fmod(e.endDegrees - e.startDegrees, 360.0);
    if (sweep < 0) sweep += 360.0;
    if (sweep == 0.0) return LoadCircle(l, e, m, s, part, e.a);
    double scale = 1;
    if (!Conformal(m, &scale)) return Skip(l, "circles and arcs in blocks scaled unequally"), true;
    double a0 = e.startDegrees * vek::kPi / 180.0, a1 = e.endDegrees * vek::kPi / 180.0;
    Point2 c = e.a;
    Point2 start{c.x + e.radius * std::cos(a0), c.y + e.radius * std::sin(a0)};
    Point2 end{c.x + e.radius * std::cos(a1), c.y + e.radius * std::sin(a1)};
    ElementRecord arc = TransformedArc(m, scale, c, start, end, e.radius);
    if (SamePoint(ArcStart(arc), ArcEnd(arc))) {
        // Ends that the host cannot tell apart: all but a full turn reads as one, a sliver as nothing.
        if (sweep > 180.0) return LoadCircle(l, e, m, s, part, e.a);
        return Skip(l, "zero-length elements"), true;
    }
    Piece p = NewPiece(l, e, s, part);
    p.elems.push_back(arc);
    p.attrs.push_back(AttrOf(l, s));
    return AddPiece(l, std::move(p));
}

// A polyline's pieces: one run of elements, or several where arcs are left out under unequal scaling.
bool LoadPolyline(Loader& l, const DxfEntity& e, const Affine& parent, const Style& s, int32_t part) {
    Affine m = Compose(parent, Ocs(e));
    double scale = 1;
    bool conformal = Conformal(m, &scale);
    bool reflect = Det(m) < 0;
    const size_t n = e.vertices.size();
    size_t segments = e.closed ? n : (n > 0 ? n - 1 : 0);
    LineAttr attr = AttrOf(l, s);
    Piece run = NewPiece(l, e, s, part);
    run.sealed = e.figure.present;
    run.foreign = !e.figure.present;
    run.mark = e.figure.present ? &e.figure : nullptr;
    std::vector<Piece> runs;
    for (size_t i = 0; i < segments; ++i) {
        const DxfVertex& v = e.vertices[i];
        Point2 p = Apply(m, v.p), q = Apply(m, e.vertices[(i + 1) % n].p);
        if (SamePoint(p, q)) {
            if (!e.figure.present) continue;  // repeated vertices of other writers' files say nothing
            return Fail(l, e.line, "our polyline has two vertices in one place (piece " + std::to_string(i) + ")");
        }
        bool arc = std::fabs(v.bulge) >= 1e-12;
        if (arc && !conformal) {
            Skip(l, "circles and arcs in blocks scaled unequally");
            if (!run.elems.empty()) runs.push_back(run), run.elems.clear(), run.attrs.clear();
            continue;
        }
        run.elems.push_back(ElementFromBulge(p, q, reflect ? -v.bulge : v.bulge));
        run.attrs.push_back(attr);
    }
    bool whole = runs.empty();
    if (!run.elems.empty()) runs.push_back(run);
    if (!whole)
        for (Piece& p : runs) p.mark = nullptr, p.sealed = false;  // the marks count the whole figure's pieces
    if (whole && !runs.empty()) {
        Piece& only = runs.front();
        bool endsMeet = only.elems.size() > 1 && SamePoint(StartOf(only.elems.front()), EndOf(only.elems.back()));
        only.closed = e.closed || (e.figure.present ? e.figure.closed : endsMeet);
    }
    if (n < 2) Skip(l, "polylines of fewer than two vertices");
    for (Piece& p : runs)
        if (!AddPiece(l, std::move(p))) return false;
    return true;
}

bool LoadEntity(Loader& l, const DxfEntity& e, const Affine& m, const Inherit& in, int32_t part, int depth);

std::string NewPartNumber(Loader& l) {
    std::string number;
    do number = std::to_string(l.nextPartNumber++);
    while (l.partNumbers.count(number) || l.markedNumbers.count(number));
    l.partNumbers.insert(number);
    return number;
}

// An insert: its block's entities under its placement (each copy of an array); the top insert is a
// part of the drawing, named after its block (an anonymous block gives a part without a name).
bool LoadInsert(Loader& l, const DxfEntity& e, const Affine& parent, const Inherit& in, int32_t part, int depth) {
    auto found = l.blocks.find(UpperName(e.block));
    if (found == l.blocks.end()) return Fail(l, e.line, "INSERT of block " + e.block + ", which is not defined");
    const DxfBlock& block = *found->second;
    if ((block.flags & 4) != 0) return Skip(l, "inserts of external references"), true;
    for (const std::string& name : l.insertStack)
        if (name == UpperName(block.name)) return Fail(l, e.line, "block " + block.name + " inserts itself");
    if (depth + 1 > kMaxInsertDepth)
        return Fail(l, e.line, "inserts nested deeper than " + std::to_string(kMaxInsertDepth));
    if (!e.planar) return Skip(l, "inserts out of the drawing plane"), true;
    if (part < 0) {
        std::string number = e.hasPartMark && !e.partNumber.empty() && !l.partNumbers.count(e.partNumber)
                                 ? e.partNumber
                                 : NewPartNumber(l);
        l.partNumbers.insert(number);
        std::string name = e.hasPartMark ? e.partName : (block.name[0] == '*' ? std::string() : block.name);
        part = VekHstCreatePart(number.c_str(), name.c_str());
        ++l.report->parts;
    }
    Style own = StyleOf(l, e, in);
    Inherit down{own.layer, own.aci, own.trueColour, own.lineType};
    l.insertStack.push_back(UpperName(block.name));
    Affine placed = Compose(Compose(parent, Ocs(e)), Compose(Translation(e.a.x, e.a.y), Rotation(e.rotationDegrees)));
    for (int row = 0; row < e.rows; ++row) {
        for (int col = 0; col < e.columns; ++col) {
            Affine m = Compose(placed, Translation(col * e.columnSpacing, row * e.rowSpacing));
            m = Compose(Compose(m, Scaling(e.scaleX, e.scaleY)), Translation(-block.base.x, -block.base.y));
            if (++l.copies > kMaxDrawingElements)
                return Fail(
                    l, e.line,
                    "the inserts expand to more than " + std::to_string(kMaxDrawingElements) + " copies of blocks");
            for (const DxfEntity& child : block.entities)
                if (!LoadEntity(l, child, m, down, part, depth + 1)) return false;
        }
    }
    l.insertStack.pop_back();
    return true;
}

bool LoadEntity(Loader& l, const DxfEntity& e, const Affine& m, const Inherit& in, int32_t part, int depth) {
    if (!e.skipped.empty()) {
        Skip(l, depth > 0 && e.kind == DxfKind::kOther ? e.skipped + " in blocks" : e.skipped);
        return true;
    }
    if (e.kind == DxfKind::kOther) {
        if (depth > 0 || !e.keepable) return Skip(l, e.type + (depth > 0 ? " in blocks" : "")), true;
        KeptEntity kept{e.type, LayerOf(l, e.layer), {}};
        for (const DxfRawGroup& g : e.groups)
            if (g.code != 8) kept.groups.push_back(g);
        l.extras->kept.push_back(std::move(kept));
        ++l.report->kept[e.type];
        return true;
    }
    if (e.kind == DxfKind::kInsert) return LoadInsert(l, e, m, in, part, depth);
    bool ocs = e.kind != DxfKind::kLine && e.kind != DxfKind::kPoint;
    if (ocs && !e.planar) return Skip(l, "entities out of the drawing plane"), true;
    Style s = StyleOf(l, e, in);
    switch (e.kind) {
        case DxfKind::kLine:
            return LoadLine(l, e, m, s, part);
        case DxfKind::kPoint:
            return LoadPoint(l, e, m, s, part);
        case DxfKind::kCircle:
            return LoadCircle(l, e, Compose(m, Ocs(e)), s, part, e.a);
        case DxfKind::kArc:
            return LoadArc(l, e, m, s, part);
        case DxfKind::kPolyline:
            return LoadPolyline(l, e, m, s, part);
        default:
            return true;
    }
}

// ---- Chaining -------------------------------------------------------------------------------------

struct UnionFind {
    std::vector<size_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    size_t Find(size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    void Join(size_t a, size_t b) {
        a = Find(a), b = Find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

// A cell of the grid the ends are sorted into, one host tolerance wide: any two ends in one cell are
// within the tolerance of each other, so a cell's ends are one node and only its extremes (and a few of
// its ends, for the cells diagonally beside) are needed to tell whether an end nearby joins it.
struct Cell {
    size_t first = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<size_t> sample;  // the first ends, for the diagonal test
};
constexpr size_t kCellSample = 64;

struct CellHash {
    size_t operator()(const std::pair<int64_t, int64_t>& c) const {
        return std::hash<int64_t>()(c.first) * 0x9E3779B97F4A7C15ull ^ std::hash<int64_t>()(c.second);
    }
};

// Whether end p, lying in the cell (dx, dy) away from `cell`, is within the tolerance of an end in it.
// Beside it in a row or a column one coordinate says it; diagonally both must hold for one end, looked
// for among the cell's first ends (a cell of more distinct ends than that meets far more than two ends,
// where no chain runs through anyway).
bool NearCell(const Cell& cell, Point2 p, int dx, int dy, const std::vector<Point2>& ends) {
    bool xNear = dx == 0 || (dx < 0 ? cell.x1 > p.x - vek::kTolerance : cell.x0 < p.x + vek::kTolerance);
    bool yNear = dy == 0 || (dy < 0 ? cell.y1 > p.y - vek::kTolerance : cell.y0 < p.y + vek::kTolerance);
    if (!xNear || !yNear) return false;
    if (dx == 0 || dy == 0) return true;
    for (size_t j : cell.sample)
        if (SamePoint(p, ends[j])) return true;
    return false;
}

// The ends of the open pieces (2 i the start of piece i, 2 i + 1 its end) grouped into nodes: ends
// within the host's tolerance of each other are one node (and so on: nearness joins transitively).
std::vector<size_t> EndNodes(const std::vector<Piece*>& open) {
    const size_t n = open.size() * 2;
    std::vector<Point2> ends(n);
    for (size_t i = 0; i < open.size(); ++i) {
        ends[2 * i] = StartOf(open[i]->elems.front());
        ends[2 * i + 1] = EndOf(open[i]->elems.back());
    }
    UnionFind uf(n);
    std::unordered_map<std::pair<int64_t, int64_t>, Cell, CellHash> grid;
    for (size_t k = 0; k < n; ++k) {
        Point2 p = ends[k];
        int64_t ix = static_cast<int64_t>(std::floor(p.x / vek::kTolerance));
        int64_t iy = static_cast<int64_t>(std::floor(p.y / vek::kTolerance));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                auto it = grid.find({ix + dx, iy + dy});
                if (it != grid.end() && NearCell(it->second, p, dx, dy, ends)) uf.Join(k, it->second.first);
            }
        auto found = grid.find({ix, iy});
        if (found == grid.end()) {
            grid[{ix, iy}] = Cell{k, p.x, p.x, p.y, p.y, {k}};
            continue;
        }
        Cell& c = found->second;
        uf.Join(k, c.first);
        c.x0 = std::min(c.x0, p.x), c.x1 = std::max(c.x1, p.x), c.y0 = std::min(c.y0, p.y), c.y1 = std::max(c.y1, p.y);
        if (c.sample.size() < kCellSample) c.sample.push_back(k);
    }
    std::vector<size_t> node(n);
    for (size_t k = 0; k < n; ++k) node[k] = uf.Find(k);
    return node;
}

struct Step {
    Piece* piece;
    bool reversed;
};

// Joins the open pieces of one layer and part into chains, through the nodes where exactly two ends
// meet; a node of three or more ends is where figures branch, and every chain stops there. Each chain
// starts from its earliest piece in the file and runs that piece's way; a chain that comes back to
// where it began is closed.
void ChainPieces(const std::vector<Piece*>& open, std::vector<Piece>* chains) {
    std::vector<size_t> node = EndNodes(open);
    std::unordered_map<size_t, std::vector<size_t>> atNode;
    for (size_t k = 0; k < node.size(); ++k) atNode[node[k]].push_back(k);
    std::vector<bool> used(open.size(), false);
    // The other end at the node of end k, when exactly two ends meet there.
    auto other = [&](size_t k, size_t* o) {
        const std::vector<size_t>& ends = atNode[node[k]];
        if (ends.size() != 2) return false;
        *o = ends[0] == k ? ends[1] : ends[0];
        return true;
    };
    for (size_t first = 0; first < open.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        std::vector<Step> forward{{open[first], false}}, backward;
        bool closed = false;
        size_t end = 2 * first + 1, o = 0;
        while (other(end, &o)) {
            if (o / 2 == first) {
                closed = true;
                break;
            }
            if (used[o / 2]) break;
            used[o / 2] = true;
            bool reversed = (o % 2) == 1;  // met at its end: it runs backwards in the chain
            forward.push_back({open[o / 2], reversed});
            end = reversed ? o - 1 : o + 1;
        }
        size_t start = 2 * first;
        while (!closed && other(start, &o)) {
            if (used[o / 2]) break;
            used[o / 2] = true;
            bool reversed = (o % 2) == 0;  // met at its start: it runs backwards in the chain
            backward.push_back({open[o / 2], reversed});
            start = reversed ? o + 1 : o - 1;
        }
        Piece chain = *open[first];
        chain.elems.clear();
        chain.attrs.clear();
        chain.closed = closed;
        std::reverse(backward.begin(), backward.end());
        backward.insert(backward.end(), forward.begin(), forward.end());
        for (const Step& s : backward) {
            const Piece& p = *s.piece;
            for (size_t i = 0; i < p.elems.size(); ++i) {
                size_t j = s.reversed ? p.elems.size() - 1 - i : i;
                ElementRecord r = s.reversed ? Reversed(p.elems[j]) : p.elems[j];
                if (!chain.elems.empty()) {
                    // The joint takes the point where the earlier end lies, so that ends meet exactly.
                    SetStart(&r, EndOf(chain.elems.back()));
                }
                chain.elems.push_back(r);
                chain.attrs.push_back(p.attrs[j]);
            }
        }
        if (closed) SetEnd(&chain.elems.back(), StartOf(chain.elems.front()));
        chains->push_back(std::move(chain));
    }
}

// ---- Corners --------------------------------------------------------------------------------------

// Signed distance of p from the line through a and b, positive on its left.
double SideDistance(Point2 a, Point2 b, Point2 p) {
    double len = vek::Dist(a, b);
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

// Where the lines through two line records meet; false when they are parallel.
bool LinesMeet(const ElementRecord& l1, const ElementRecord& l2, Point2* at) {
    Point2 p = LineStart(l1), r{LineEnd(l1).x - p.x, LineEnd(l1).y - p.y};
    Point2 q = LineStart(l2), s{LineEnd(l2).x - q.x, LineEnd(l2).y - q.y};
    double cross = r.x * s.y - r.y * s.x;
    double lens = std::hypot(r.x, r.y) * std::hypot(s.x, s.y);
    if (std::fabs(cross) <= 1e-9 * lens) return false;
    double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / cross;
    *at = Point2{p.x + t * r.x, p.y + t * r.y};
    return true;
}

// An arc between two lines that touch it at its ends, turning the way the arc turns and through less
// than half a turn, is a rounded corner: the host keeps it as kind 7 with the lines reaching the sharp
// vertex where they meet. Tangency is the host's: the centre lies the radius from each line within
// 1e-6. Nothing else is taken for a corner; a chamfer never is.
void FindCorners(Piece* chain, LoadReport* report) {
    std::vector<ElementRecord>& e = chain->elems;
    const size_t n = e.size();
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i) {
        if (e[i].kind != kKindArc) continue;
        if (!chain->closed && (i == 0 || i + 1 == n)) continue;
        ElementRecord& prev = e[(i + n - 1) % n];
        ElementRecord& next = e[(i + 1) % n];
        if (prev.kind != kKindLine || next.kind != kKindLine) continue;
        const ElementRecord& arc = e[i];
        double r = ArcRadius(arc);
        double side = ArcIsClockwise(arc) ? -1.0 : 1.0;  // the centre lies on the side the arc turns to
        double d1 = side * SideDistance(LineStart(prev), LineEnd(prev), ArcCentre(arc));
        double d2 = side * SideDistance(LineStart(next), LineEnd(next), ArcCentre(arc));
        if (std::fabs(d1 - r) >= vek::kTolerance || std::fabs(d2 - r) >= vek::kTolerance) continue;
        if (vek::ArcSweep(arc) >= vek::kPi - 1e-9) continue;
        Point2 vertex;
        if (!LinesMeet(prev, next, &vertex)) continue;
        if (std::fabs(vertex.x) > kMaxCoordinate || std::fabs(vertex.y) > kMaxCoordinate) continue;
        e[i].kind = kKindCorner;
        SetLineEnd(&prev, vertex);
        SetLineStart(&next, vertex);
        ++report->corners;
    }
}

// Our own marks: the pieces they name become corners or chamfers, their neighbours reach the vertex
// the mark gives; the attributes of single pieces are set.
bool ApplyMarks(Loader& l, Piece* chain) {
    const DxfFigureMark& mark = *chain->mark;
    std::vector<ElementRecord>& e = chain->elems;
    const int32_t n = static_cast<int32_t>(e.size());
    for (const DxfCornerMark& c : mark.corners) {
        if (c.piece < 0 || c.piece >= n)
            return Fail(l, chain->line,
                        "a corner mark on piece " + std::to_string(c.piece) + " of " + std::to_string(n));
        bool inner = chain->closed || (c.piece > 0 && c.piece + 1 < n);
        int32_t before = (c.piece + n - 1) % n, after = (c.piece + 1) % n;
        bool arcPiece = e[c.piece].kind == kKindArc;
        if (!inner || n < 3 || arcPiece != (c.kind == kKindCorner) || e[before].kind > kKindArc ||
            e[after].kind > kKindArc)
            return Fail(l, chain->line, "a corner mark on piece " + std::to_string(c.piece) + " that cannot hold one");
        e[c.piece].kind = c.kind;
        SetEnd(&e[before], c.vertex);
        SetStart(&e[after], c.vertex);
        ++(c.kind == kKindCorner ? l.report->corners : l.report->chamfers);
    }
    for (const DxfAttrMark& a : mark.attrs) {
        if (a.piece < 0 || a.piece >= n)
            return Fail(l, chain->line,
                        "an attribute mark on piece " + std::to_string(a.piece) + " of " + std::to_string(n));
        chain->attrs[a.piece] = LineAttr{a.colour, a.lineType, 0};
    }
    return true;
}

// ---- Into the drawing -----------------------------------------------------------------------------

bool CreateFigure(Loader& l, const Piece& p) {
    if (p.elems.size() > kMaxFigureElements)
        return Fail(l, p.line,
                    "a figure of " + std::to_string(p.elems.size()) + " elements (at most " +
                        std::to_string(kMaxFigureElements) + ")");
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg == -1 || VekSgmChangeLayer(seg, p.layer) != 0) return Fail(l, p.line, "the host refused a new figure");
    std::vector<int32_t> ids;
    for (const ElementRecord& rec : p.elems) {
        ids.push_back(VekFigCreateFigure(seg, &rec));
        if (ids.back() == -1) return Fail(l, p.line, "the host refused an element of this entity");
    }
    // The attributes once the chain is whole: the host finds a chain's elements by a table it renews
    // when the chain has changed, once for all of them.
    for (size_t i = 0; i < ids.size(); ++i) VekFigSetLineType(ids[i], &p.attrs[i]);
    // The flag is ours to say: a figure of our own may be open with meeting ends.
    VekFigSetClosed(seg, p.closed ? 1 : 0);
    if (p.part != -1) VekHstSetSegmentPart(seg, p.part);
    ++l.report->figures;
    if (p.closed) ++l.report->closedFigures;
    l.report->elements += p.elems.size();
    return true;
}

bool BuildFigures(Loader& l) {
    // Open pieces are chained within their layer and part; the rest are figures as they are.
    std::map<std::pair<int32_t, int32_t>, std::vector<Piece*>> groups;
    for (Piece& p : l.pieces)
        if (!p.closed && !p.sealed && !p.standalone) groups[{p.layer, p.part}].push_back(&p);
    std::vector<Piece> figures;
    for (auto& g : groups) ChainPieces(g.second, &figures);
    for (Piece& p : l.pieces)
        if (p.closed || p.sealed || p.standalone) figures.push_back(std::move(p));
    // Figures in the order their first piece was met in the file.
    std::stable_sort(figures.begin(), figures.end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
    for (size_t i = 0; i < figures.size(); ++i) {
        Piece& f = figures[i];
        if (f.mark && !ApplyMarks(l, &f)) return false;
        if (f.foreign && !f.standalone) FindCorners(&f, l.report);
        if (!CreateFigure(l, f)) return false;
        f = Piece{};  // what the drawing now holds need not be held twice
        ShowProgress(l.progress, "building figures", i + 1, figures.size());
    }
    EndProgress(l.progress);
    return true;
}

}  // namespace

ElementRecord ElementFromBulge(Point2 p, Point2 q, double bulge) {
    if (std::fabs(bulge) < 1e-12) return MakeLineRecord(p, q);
    double c = vek::Dist(p, q);
    Point2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    Point2 n{-(q.y - p.y) / c, (q.x - p.x) / c};  // left of p -> q
    // The centre lies off the chord's middle by c (1 - b^2) / (4 b) to the left (a negative bulge turns
    // clockwise and the same formula puts the centre to the right).
    double off = c * (1.0 - bulge * bulge) / (4.0 * bulge);
    Point2 centre{mid.x + n.x * off, mid.y + n.y * off};
    double radius = c * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    return MakeArcRecord(centre, p, q, radius, bulge > 0 ? kArcCounterClockwise : kArcClockwise);
}

double BulgeOf(const ElementRecord& rec) {
    if (rec.kind != kKindArc && rec.kind != kKindCorner) return 0.0;
    Point2 p = ArcStart(rec), q = ArcEnd(rec);
    double c = vek::Dist(p, q);
    if (!(c > 0.0)) return 0.0;
    // h: the centre's distance left of the chord, seen in the arc's own turning sense, so that the
    // bulge b > 0 solves c b^2 + 4 h b - c = 0; the form is chosen to avoid cancellation.
    double side = ArcIsClockwise(rec) ? -1.0 : 1.0;
    double h = side * SideDistance(p, q, ArcCentre(rec));
    double root = std::sqrt(4.0 * h * h + c * c);
    double b = h >= 0 ? c / (2.0 * h + root) : (root - 2.0 * h) / c;
    return side * b;
}

bool LoadDrawing(const DxfFile& file, DrawingExtras* extras, LoadReport* report, DxfError* error, Progress* progress) {
    *extras = DrawingExtras{};
    *report = LoadReport{};
    Loader l;
    l.file = &file;
    l.extras = extras;
    l.report = report;
    l.error = error;
    l.progress = progress;
    for (const DxfBlock& b : file.blocks) l.blocks[UpperName(b.name)] = &b;
    for (const auto& s : file.skipped) report->skipped[s.first] += s.second;
    for (const DxfLineType& lt : file.lineTypes)
        if (lt.simple) extras->lineTypes.push_back(lt);
    for (const DxfEntity& e : file.entities)
        if (e.kind == DxfKind::kInsert && e.hasPartMark && !e.partNumber.empty()) l.markedNumbers.insert(e.partNumber);
    AssignTableLayers(l);
    Inherit top;
    bool ok = true;
    for (size_t i = 0; ok && i < file.entities.size(); ++i) {
        ok = LoadEntity(l, file.entities[i], Affine{}, top, -1, 0);
        ShowProgress(progress, "reading entities", i + 1, file.entities.size());
    }
    EndProgress(progress);
    if (ok) ok = BuildFigures(l);
    if (!ok) VekHstReset();
    return ok;
}

bool LoadDrawingFile(const std::string& path, DrawingExtras* extras, LoadReport* report, DxfError* error,
                     Progress* progress) {
    DxfFile file;
    if (!ReadDxfFile(path, &file, error)) return false;
    return LoadDrawing(file, extras, report, error, progress);
}

}  // namespace vekhost
