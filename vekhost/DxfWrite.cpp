// The R2000 DXF writer.
#include "vekhost/DxfWrite.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "vekhost/FileOut.h"
#include "vekhost/HostStyles.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"
#include "veklib/Geom.h"

namespace vekhost {

namespace {


struct Writer {
    std::string out;
    uint64_t nextHandle = 0x10;
    WriteReport* report = nullptr;
    std::map<int32_t, std::string> layerNames;  // host layer -> its name in the file
    std::set<std::string> lineTypeNames;        // upper-case names the LTYPE table holds
};

std::string Hex(uint64_t h) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, r.ptr);
    for (char& c : s) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    return s;
}

uint64_t NewHandle(Writer& w) { return w.nextHandle++; }

void Group(Writer& w, int code, const std::string& value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d\n", code);
    w.out += buf;
    w.out += value;
    w.out += '\n';
}
void Group(Writer& w, int code, const char* value) { Group(w, code, std::string(value)); }
void Group(Writer& w, int code, int value) { Group(w, code, std::to_string(value)); }
// Shortest text that reads back as the same double: coordinates survive a round trip exactly.
void Group(Writer& w, int code, double value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    Group(w, code, std::string(buf, r.ptr));
}
void HandleGroup(Writer& w, int code, uint64_t handle) { Group(w, code, Hex(handle)); }
void PointGroups(Writer& w, int code, Point2 p) {
    Group(w, code, p.x);
    Group(w, code + 10, p.y);
    Group(w, code + 20, 0.0);
}

// ---- Names --------------------------------------------------------------------------------------

// A name as the format allows it in a table: none of < > / \ " : ; ? * | = ` and no leading space.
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

// Unnamed layers by their number; named ones by their name, unless it is taken (then by number).
void NameLayers(Writer& w, const std::vector<int32_t>& layers) {
    std::set<std::string> taken;
    for (int32_t layer : layers) taken.insert(std::to_string(layer));
    taken.insert("0");
    for (int32_t layer : layers) {
        std::string name = TableName(VekLyrGetName(layer));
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

// ---- Sections -----------------------------------------------------------------------------------

void ColourGroups(Writer& w, int32_t colour, bool hidden) {
    Group(w, 62, hidden ? -AciOf(colour) : AciOf(colour));
    int32_t rgb = SwatchOf(colour);
    if (rgb >= 0) Group(w, 420, rgb);
}

struct Tables {
    uint64_t modelSpace = 0, paperSpace = 0;  // block records
    std::map<int32_t, uint64_t> partRecords;  // by part id
    std::map<int32_t, std::string> partBlocks;
};

void TableStart(Writer& w, const char* name, uint64_t* handle, int count) {
    Group(w, 0, "TABLE");
    Group(w, 2, name);
    *handle = NewHandle(w);
    HandleGroup(w, 5, *handle);
    Group(w, 330, "0");
    Group(w, 100, "AcDbSymbolTable");
    Group(w, 70, count);
}

void EntryStart(Writer& w, const char* type, uint64_t table, const char* subclass) {
    Group(w, 0, type);
    HandleGroup(w, 5, NewHandle(w));
    HandleGroup(w, 330, table);
    Group(w, 100, "AcDbSymbolTableRecord");
    Group(w, 100, subclass);
}

// A sample line of the pattern for the line type's description: dashes as underscores, gaps as spaces.
std::string PatternPicture(const std::vector<int>& runs) {
    std::string s;
    for (size_t i = 0; i < runs.size(); ++i)
        s += std::string(static_cast<size_t>(std::max(1, (runs[i] + 2) / 3)), i % 2 ? ' ' : '_');
    return s;
}

void LineTypeEntry(Writer& w, uint64_t table, const std::string& name, const std::string& description,
                   const std::vector<double>& pattern) {
    EntryStart(w, "LTYPE", table, "AcDbLinetypeTableRecord");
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
        Group(w, 74, 0);
    }
    w.lineTypeNames.insert(UpperName(name));
}

// The host's line types with the dashes of their images (a run list of odd length is written as it
// is: its last dash runs on into the first, as in the image), then the file's own simple ones.
void LineTypeTable(Writer& w, const DrawingExtras& extras) {
    std::vector<std::pair<std::string, std::vector<double>>> ours;
    for (int32_t lt : HostLineTypes()) {
        std::vector<int> runs = LineTypeRunsOf(lt);
        if (runs.empty()) continue;
        std::vector<double> pattern;
        for (size_t i = 0; i < runs.size(); ++i) pattern.push_back((i % 2 ? -1.0 : 1.0) * runs[i] * kDashUnitsPerPixel);
        ours.push_back({LineTypeFileName(lt), pattern});
    }
    std::vector<const DxfLineType*> theirs;
    std::set<std::string> names{"BYBLOCK", "BYLAYER", "CONTINUOUS"};
    for (const auto& o : ours) names.insert(UpperName(o.first));
    // Under the name the file can hold; one that comes out empty or taken is left out.
    for (const DxfLineType& lt : extras.lineTypes) {
        std::string name = TableName(lt.name);
        if (!name.empty() && names.insert(UpperName(name)).second) theirs.push_back(&lt);
    }
    uint64_t table = 0;
    TableStart(w, "LTYPE", &table, static_cast<int>(3 + ours.size() + theirs.size()));
    LineTypeEntry(w, table, "ByBlock", "", {});
    LineTypeEntry(w, table, "ByLayer", "", {});
    LineTypeEntry(w, table, "Continuous", "Solid line", {});
    for (const auto& o : ours) {
        std::vector<int> runs;
        for (double d : o.second) runs.push_back(static_cast<int>(std::lround(std::fabs(d) / kDashUnitsPerPixel)));
        LineTypeEntry(w, table, o.first, PatternPicture(runs), o.second);
    }
    for (const DxfLineType* lt : theirs) LineTypeEntry(w, table, TableName(lt->name), lt->description, lt->pattern);
    Group(w, 0, "ENDTAB");
}

void LayerTable(Writer& w, const std::vector<int32_t>& layers) {
    bool haveZero = std::find(layers.begin(), layers.end(), 0) != layers.end();
    uint64_t table = 0;
    TableStart(w, "LAYER", &table, static_cast<int>(layers.size() + (haveZero ? 0 : 1)));
    auto entry = [&](const std::string& name, int32_t colour, bool hidden) {
        EntryStart(w, "LAYER", table, "AcDbLayerTableRecord");
        Group(w, 2, name);
        Group(w, 70, 0);
        ColourGroups(w, colour, hidden);
        Group(w, 6, "Continuous");
    };
    if (!haveZero) entry("0", 0, false);
    for (int32_t layer : layers) {
        std::string name = LayerName(w, layer);
        int32_t colour = VekLyrGetColor(layer);
        entry(name, colour < 0 ? 0 : colour, !VekLyrGetVisibility(layer));
        if (name != std::to_string(layer)) {
            // A named layer keeps its host number through our mark.
            Group(w, 1001, kOurApplication);
            Group(w, 1000, "LAYER");
            Group(w, 1071, layer);
        }
    }
    Group(w, 0, "ENDTAB");
}

void SimpleTable(Writer& w, const char* name) {
    uint64_t table = 0;
    TableStart(w, name, &table, 0);
    Group(w, 0, "ENDTAB");
}

void StyleTable(Writer& w) {
    uint64_t table = 0;
    TableStart(w, "STYLE", &table, 1);
    EntryStart(w, "STYLE", table, "AcDbTextStyleTableRecord");
    Group(w, 2, "Standard");
    Group(w, 70, 0);
    Group(w, 40, 0.0);
    Group(w, 41, 1.0);
    Group(w, 50, 0.0);
    Group(w, 71, 0);
    Group(w, 42, 2.5);
    Group(w, 3, "txt");
    Group(w, 4, "");
    Group(w, 0, "ENDTAB");
}

void AppIdTable(Writer& w) {
    uint64_t table = 0;
    TableStart(w, "APPID", &table, 2);
    for (const char* app : {"ACAD", kOurApplication}) {
        EntryStart(w, "APPID", table, "AcDbRegAppTableRecord");
        Group(w, 2, app);
        Group(w, 70, 0);
    }
    Group(w, 0, "ENDTAB");
}

void DimStyleTable(Writer& w) {
    uint64_t table = 0;
    TableStart(w, "DIMSTYLE", &table, 1);
    Group(w, 100, "AcDbDimStyleTable");
    Group(w, 0, "DIMSTYLE");
    HandleGroup(w, 105, NewHandle(w));
    HandleGroup(w, 330, table);
    Group(w, 100, "AcDbSymbolTableRecord");
    Group(w, 100, "AcDbDimStyleTableRecord");
    Group(w, 2, "Standard");
    Group(w, 70, 0);
    Group(w, 0, "ENDTAB");
}

void BlockRecordTable(Writer& w, Tables* t, const std::vector<int32_t>& parts) {
    uint64_t table = 0;
    TableStart(w, "BLOCK_RECORD", &table, static_cast<int>(2 + parts.size()));
    auto entry = [&](const std::string& name) {
        uint64_t h = NewHandle(w);
        Group(w, 0, "BLOCK_RECORD");
        HandleGroup(w, 5, h);
        HandleGroup(w, 330, table);
        Group(w, 100, "AcDbSymbolTableRecord");
        Group(w, 100, "AcDbBlockTableRecord");
        Group(w, 2, name);
        return h;
    };
    t->modelSpace = entry("*Model_Space");
    t->paperSpace = entry("*Paper_Space");
    for (int32_t part : parts) t->partRecords[part] = entry(t->partBlocks[part]);
    Group(w, 0, "ENDTAB");
}

// ---- Figures ------------------------------------------------------------------------------------

struct OutlinePiece {
    ElementRecord rec;  // resolved: lines and arcs
    int32_t kind;       // the element's own kind: 1, 3, 7 or 8
    LineAttr attr;
    Point2 vertex;  // corners and chamfers: the sharp vertex their neighbours reach
};

void EntityStart(Writer& w, const char* type, uint64_t owner, int32_t layer, const LineAttr& attr) {
    Group(w, 0, type);
    HandleGroup(w, 5, NewHandle(w));
    HandleGroup(w, 330, owner);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, LayerName(w, layer));
    Group(w, 6, LineTypeFileName(attr.lineType));
    ColourGroups(w, attr.colour, false);
}

void WriteCircle(Writer& w, uint64_t owner, int32_t layer, const LineAttr& attr, Point2 centre, double radius) {
    EntityStart(w, "CIRCLE", owner, layer, attr);
    Group(w, 100, "AcDbCircle");
    PointGroups(w, 10, centre);
    Group(w, 40, radius);
    ++w.report->entities;
}

void WritePoint(Writer& w, uint64_t owner, int32_t layer, const LineAttr& attr, Point2 at) {
    EntityStart(w, "POINT", owner, layer, attr);
    Group(w, 100, "AcDbPoint");
    PointGroups(w, 10, at);
    ++w.report->entities;
}

Point2 PieceStart(const ElementRecord& r) { return r.kind == kKindLine ? LineStart(r) : ArcStart(r); }
Point2 PieceEnd(const ElementRecord& r) { return r.kind == kKindLine ? LineEnd(r) : ArcEnd(r); }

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
        bool inRange = std::fabs(p.vertex.x) <= kMaxCoordinate && std::fabs(p.vertex.y) <= kMaxCoordinate;
        if (n >= 3 && inner && apart && inRange && arc == (p.kind == kKindCorner)) marked[i] = true;
        else ++w.report->changed["corners and chamfers written as the arcs and lines they resolve to"];
    }
    return marked;
}

// One connected run of a figure as a polyline with bulges, carrying our marks: FIGURE (one figure as
// written), the closed flag where the geometry does not say it, corners and chamfers with their
// vertices, and the pieces whose colour or line type differ from the polyline's.
void WritePolyline(Writer& w, uint64_t owner, int32_t layer, const std::vector<OutlinePiece>& run, bool closedFlag) {
    bool meet = run.size() > 1 && vek::Near(PieceStart(run.front().rec), PieceEnd(run.back().rec), vek::kTolerance);
    bool closedShape = closedFlag && meet;
    const LineAttr& attr = run.front().attr;
    EntityStart(w, "LWPOLYLINE", owner, layer, attr);
    Group(w, 100, "AcDbPolyline");
    size_t vertices = run.size() + (closedShape ? 0 : 1);
    Group(w, 90, static_cast<int>(vertices));
    Group(w, 70, closedShape ? 1 : 0);
    Group(w, 43, 0.0);
    for (const OutlinePiece& p : run) {
        Point2 at = PieceStart(p.rec);
        Group(w, 10, at.x);  // a polyline's vertices are plane points: no z
        Group(w, 20, at.y);
        double bulge = BulgeOf(p.rec);
        if (bulge != 0.0) Group(w, 42, bulge);
    }
    if (!closedShape) {
        Point2 end = PieceEnd(run.back().rec);
        Group(w, 10, end.x);
        Group(w, 20, end.y);
    }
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

void WriteFigure(Writer& w, int32_t seg, uint64_t owner) {
    int32_t layer = VekSgmGetLayer(seg);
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
        if (r.kind == kKindPoint) WritePoint(w, owner, layer, attr, PointPosition(r));
        if (r.kind == kKindCircle) WriteCircle(w, owner, layer, attr, CircleCentre(r), CircleRadius(r));
        if (r.kind == kKindFurther) ++w.report->changed["elements of kind 5, which DXF cannot hold"];
    }
    std::vector<OutlinePiece> outline;
    for (OutlinePiece& p : OutlineOf(seg)) {
        if (p.rec.kind == kKindCircle) continue;
        if (p.rec.kind == kKindArc && vek::IsFullTurn(p.rec)) {
            WriteCircle(w, owner, layer, p.attr, ArcCentre(p.rec), ArcRadius(p.rec));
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
            WritePolyline(w, owner, layer, run, closed && i == outline.size() && runs == 0);
            run.clear();
            ++runs;
        }
        if (i < outline.size()) run.push_back(outline[i]);
    }
    if (runs > 1) w.report->changed["figures with gaps written as several polylines"] += 1;
}

// ---- The file -----------------------------------------------------------------------------------

std::string BlockNameFor(const std::string& partName, const std::string& number, std::set<std::string>* taken) {
    std::string base = TableName(partName);
    if (base.empty() || base[0] == '*') base = "PART_" + TableName(number);
    std::string name = base;
    for (int k = 2; !taken->insert(UpperName(name)).second; ++k) name = base + "_" + std::to_string(k);
    return name;
}

void WriteKept(Writer& w, const KeptEntity& k, uint64_t owner) {
    Group(w, 0, k.type);
    HandleGroup(w, 5, NewHandle(w));
    HandleGroup(w, 330, owner);
    for (const DxfRawGroup& g : k.groups) {
        if (g.code == 6 && !w.lineTypeNames.count(UpperName(g.value))) {
            ++w.report->changed["kept entities whose line type is not kept (drawn by layer)"];
            continue;
        }
        Group(w, g.code, g.value);
        if (g.code == 100 && g.value == "AcDbEntity") Group(w, 8, LayerName(w, k.layer));
    }
    ++w.report->kept;
    ++w.report->entities;
}

// The drawing's parts that hold figures, in the order of their first figure, each with its block.
struct Parts {
    std::vector<int32_t> order;
    std::map<int32_t, std::vector<int32_t>> figures;
    std::map<int32_t, std::pair<std::string, std::string>> texts;  // number, name
};

Parts CollectParts(const std::vector<int32_t>& segs, Tables* t) {
    Parts p;
    for (int32_t seg : segs) {
        int32_t part = VekSgmGetParts(seg);
        if (part == -1) continue;
        if (p.figures[part].empty()) p.order.push_back(part);
        p.figures[part].push_back(seg);
    }
    std::set<std::string> blockNames{"*MODEL_SPACE", "*PAPER_SPACE"};
    for (int32_t part : p.order) {
        std::string number = VekPtsGetNumber(part);
        std::string name = VekPtsGetPartsName(number.c_str());
        p.texts[part] = {number, name};
        t->partBlocks[part] = BlockNameFor(name, number, &blockNames);
    }
    return p;
}

void SectionStart(Writer& w, const char* name) {
    Group(w, 0, "SECTION");
    Group(w, 2, name);
}

void TablesSection(Writer& w, const DrawingExtras& extras, const std::vector<int32_t>& layers, Tables* t,
                   const Parts& parts) {
    SectionStart(w, "TABLES");
    SimpleTable(w, "VPORT");
    LineTypeTable(w, extras);
    LayerTable(w, layers);
    StyleTable(w);
    SimpleTable(w, "VIEW");
    SimpleTable(w, "UCS");
    AppIdTable(w);
    DimStyleTable(w);
    BlockRecordTable(w, t, parts.order);
    Group(w, 0, "ENDSEC");
}

void Block(Writer& w, const std::string& name, uint64_t record, const std::vector<int32_t>& members) {
    Group(w, 0, "BLOCK");
    HandleGroup(w, 5, NewHandle(w));
    HandleGroup(w, 330, record);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, "0");
    Group(w, 100, "AcDbBlockBegin");
    Group(w, 2, name);
    Group(w, 70, 0);
    PointGroups(w, 10, Point2{0, 0});
    Group(w, 3, name);
    Group(w, 1, "");
    for (int32_t seg : members) WriteFigure(w, seg, record);
    Group(w, 0, "ENDBLK");
    HandleGroup(w, 5, NewHandle(w));
    HandleGroup(w, 330, record);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, "0");
    Group(w, 100, "AcDbBlockEnd");
}

void BlocksSection(Writer& w, const Tables& t, const Parts& parts) {
    SectionStart(w, "BLOCKS");
    Block(w, "*Model_Space", t.modelSpace, {});
    Block(w, "*Paper_Space", t.paperSpace, {});
    for (int32_t part : parts.order) Block(w, t.partBlocks.at(part), t.partRecords.at(part), parts.figures.at(part));
    Group(w, 0, "ENDSEC");
}

// A part is its block inserted in place, carrying the part's number and name.
void PartInsert(Writer& w, const Tables& t, const Parts& parts, int32_t part) {
    Group(w, 0, "INSERT");
    HandleGroup(w, 5, NewHandle(w));
    HandleGroup(w, 330, t.modelSpace);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, "0");
    Group(w, 100, "AcDbBlockReference");
    Group(w, 2, t.partBlocks.at(part));
    PointGroups(w, 10, Point2{0, 0});
    Group(w, 1001, kOurApplication);
    Group(w, 1000, "PART");
    Group(w, 1000, parts.texts.at(part).first);
    Group(w, 1000, parts.texts.at(part).second);
    ++w.report->parts;
    ++w.report->entities;
}

void EntitiesSection(Writer& w, const DrawingExtras& extras, const std::vector<int32_t>& segs, const Tables& t,
                     const Parts& parts) {
    SectionStart(w, "ENTITIES");
    // A part's insert stands where its first figure does, so the figures read back in their order.
    for (int32_t seg : segs) {
        int32_t part = VekSgmGetParts(seg);
        if (part == -1)
            WriteFigure(w, seg, t.modelSpace);
        else if (parts.figures.at(part).front() == seg)
            PartInsert(w, t, parts, part);
    }
    for (const KeptEntity& k : extras.kept) WriteKept(w, k, t.modelSpace);
    Group(w, 0, "ENDSEC");
}

// The root dictionary with its group dictionary: what an R2000 file's objects must hold at the least.
void ObjectsSection(Writer& w) {
    SectionStart(w, "OBJECTS");
    uint64_t root = NewHandle(w), groups = NewHandle(w);
    Group(w, 0, "DICTIONARY");
    HandleGroup(w, 5, root);
    Group(w, 330, "0");
    Group(w, 100, "AcDbDictionary");
    Group(w, 281, 1);
    Group(w, 3, "ACAD_GROUP");
    HandleGroup(w, 350, groups);
    Group(w, 0, "DICTIONARY");
    HandleGroup(w, 5, groups);
    HandleGroup(w, 330, root);
    Group(w, 100, "AcDbDictionary");
    Group(w, 281, 1);
    Group(w, 0, "ENDSEC");
}

void Body(Writer& w, const DrawingExtras& extras) {
    std::vector<int32_t> layers = HostLayers();
    NameLayers(w, layers);
    std::vector<int32_t> segs = vekbuild::AllSegments();
    Tables t;
    Parts parts = CollectParts(segs, &t);
    SectionStart(w, "CLASSES");
    Group(w, 0, "ENDSEC");
    TablesSection(w, extras, layers, &t, parts);
    BlocksSection(w, t, parts);
    EntitiesSection(w, extras, segs, t, parts);
    ObjectsSection(w);
    Group(w, 0, "EOF");
}

}  // namespace

std::string DxfText(const DrawingExtras& extras, WriteReport* report) {
    *report = WriteReport{};
    Writer body;
    body.report = report;
    Body(body, extras);
    // The header comes last to know the next free handle.
    Writer head;
    SectionStart(head, "HEADER");
    Group(head, 9, "$ACADVER");
    Group(head, 1, "AC1015");
    Group(head, 9, "$DWGCODEPAGE");
    Group(head, 3, "ANSI_949");
    Group(head, 9, "$INSUNITS");
    Group(head, 70, 4);
    Group(head, 9, "$MEASUREMENT");
    Group(head, 70, 1);
    Group(head, 9, "$HANDSEED");
    Group(head, 5, Hex(body.nextHandle));
    Group(head, 0, "ENDSEC");
    return head.out + body.out;
}

bool WriteDxfFile(const std::string& path, const DrawingExtras& extras, WriteReport* report, std::string* error) {
    return WriteFileAtomically(path, DxfText(extras, report), error);
}

}  // namespace vekhost
