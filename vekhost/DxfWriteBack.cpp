// Writing a drawing back as the file it was read from: the file's own bytes, with the entities whose
// figures the command changed replaced by those figures, the command's new figures added at the end
// of the entities, the layers, line types and our application added to the tables they need, and the
// EOF a file without one lacked (other readers refuse a file without it).
#include <algorithm>
#include <set>

#include "vekhost/DxfWriteParts.h"
#include "vekhost/HostStyles.h"
#include "veklib/Build.h"

namespace vekhost {
namespace dxfwrite {

namespace {

// Bytes [at, end) of the file replaced by text (end == at: an insertion).
struct Edit {
    size_t at = 0, end = 0;
    std::string text;
};

// What the command changed: the file's entities that are not written back (their figures changed or
// are gone), the figures written in their place, the figures it made.
struct Plan {
    std::vector<bool> dropped;  // by top-level entity
    std::vector<const LoadedFigure*> rewritten;
    std::vector<int32_t> added;
};

bool AnyDropped(const Plan& p, const LoadedFigure& f) {
    for (size_t s : f.sources)
        if (p.dropped[s]) return true;
    return false;
}

// A figure that changed takes the entities it came from with it; every other figure of those entities
// (the figures of one insert) is then written anew too, and so on.
Plan MakePlan(const DrawingExtras& x, bool newOnly) {
    Plan p;
    const std::vector<DxfEntity>& entities = x.file.entities;
    p.dropped.assign(entities.size(), false);
    std::vector<int32_t> segs = vekbuild::AllSegments();
    std::set<int32_t> now(segs.begin(), segs.end()), loaded;
    for (const LoadedFigure& f : x.figures) loaded.insert(f.segment);
    for (int32_t seg : segs)
        if (!loaded.count(seg)) p.added.push_back(seg);
    if (newOnly) {
        for (size_t i = 0; i < entities.size(); ++i) p.dropped[i] = !entities[i].paperSpace;
        return p;
    }
    for (const LoadedFigure& f : x.figures)
        if (!now.count(f.segment) || !SameFigure(CaptureFigure(f.segment), f.state, f.marked))
            for (size_t s : f.sources) p.dropped[s] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (const LoadedFigure& f : x.figures) {
            if (!AnyDropped(p, f)) continue;
            for (size_t s : f.sources) grew = grew || !p.dropped[s], p.dropped[s] = true;
        }
    }
    for (const LoadedFigure& f : x.figures)
        if (AnyDropped(p, f) && now.count(f.segment)) p.rewritten.push_back(&f);
    return p;
}

const DxfTable* FindTable(const DxfFile& f, const char* name) {
    for (const DxfTable& t : f.layout.tables)
        if (t.name == name) return &t;
    return nullptr;
}

bool HasEntry(const DxfTable* t, const std::string& name) {
    return t && std::find(t->entries.begin(), t->entries.end(), UpperName(name)) != t->entries.end();
}

// The writer for the file's version; the file's own layer names for the host layers it made.
Writer WriterFor(const DxfFile& f, WriteReport* report) {
    Writer w;
    w.report = report;
    w.version = f.version;
    w.subclasses = HasSubclasses(f.version);
    w.trueColours = HasTrueColours(f.version);
    w.encoding = EncodingOf(f.version, f.codePage);
    w.handles = f.layout.handles || w.subclasses;
    w.nextHandle = std::max<uint64_t>(f.layout.nextHandle, 1);
    std::vector<int32_t> layers = HostLayers();
    NameLayers(w, layers);
    const DxfTable* table = FindTable(f, "LAYER");
    for (int32_t layer : layers) {
        std::string name = Utf8ToText(VekLyrGetName(layer), w.encoding);
        if (!name.empty() && HasEntry(table, name)) w.layerNames[layer] = name;
    }
    return w;
}

// The figures of the plan as entity text: each changed figure where its first entity stood (with that
// entity's handle, when it is its only one, so that what refers to it still does), the new ones at
// the end of the entities.
void FigureEdits(Writer& w, const DxfFile& f, const Plan& plan, std::vector<Edit>* edits) {
    std::map<size_t, std::string> at;  // by entity
    for (const LoadedFigure* fig : plan.rewritten) {
        size_t first = fig->sources.front();
        const DxfEntity& e = f.entities[first];
        if (fig->sources.size() == 1 && e.kind != DxfKind::kInsert) w.reuseHandle = e.handle;
        if (e.kind == DxfKind::kInsert)
            ++w.report->changed["figures of inserts the command changed, written out of their block"];
        w.out.clear();
        WriteFigure(w, fig->segment, f.layout.modelSpace);
        w.reuseHandle.clear();
        at[first] += w.out;
        ++w.report->rewritten;
    }
    for (size_t i = 0; i < f.entities.size(); ++i) {
        if (!plan.dropped[i]) {
            ++w.report->keptEntities;
            continue;
        }
        auto it = at.find(i);
        edits->push_back(Edit{f.entities[i].span.begin, f.entities[i].span.end, it == at.end() ? "" : it->second});
    }
    w.out.clear();
    for (int32_t seg : plan.added) WriteFigure(w, seg, f.layout.modelSpace);
    w.report->added = plan.added.size();
    std::string added = w.out;
    if (f.layout.entitiesEnd != DxfLayout::npos) {
        edits->push_back(Edit{f.layout.entitiesEnd, f.layout.entitiesEnd, added});
    } else if (!added.empty()) {
        w.out = "  0\nSECTION\n  2\nENTITIES\n" + added + "  0\nENDSEC\n";
        edits->push_back(Edit{f.layout.eof, f.layout.eof, w.out});
    }
}

// A table entry's first groups: its handle and owner, and its subclass markers from R13 on.
void EntryHead(Writer& w, const char* type, const std::string& table, const char* subclass) {
    Group(w, 0, type);
    if (w.handles) Group(w, 5, NewHandle(w));
    if (!w.subclasses) return;
    if (!table.empty()) Group(w, 330, table);
    Group(w, 100, "AcDbSymbolTableRecord");
    Group(w, 100, subclass);
}

// A layer entry for a host layer. From R13 on it follows the file's first layer (layer 0) group by
// group, so that it points where the file's own layers point (plot style, material), with the name,
// colour and line type of its own.
void LayerEntry(Writer& w, const DxfTable* table, const std::string& tableHandle, int32_t layer) {
    int32_t colour = VekLyrGetColor(layer);
    bool hidden = !VekLyrGetVisibility(layer);
    if (!w.subclasses || !table || table->firstEntry.empty()) {
        EntryHead(w, "LAYER", tableHandle, "AcDbLayerTableRecord");
        Group(w, 2, LayerName(w, layer));
        Group(w, 70, 0);
        ColourGroups(w, colour < 0 ? 0 : colour, hidden);
        Group(w, 6, "Continuous");
        return;
    }
    Group(w, 0, "LAYER");
    bool inControl = false;
    for (const DxfRawGroup& g : table->firstEntry) {
        if (g.code >= 1000) break;  // its extended data is its own
        if (g.code == 102) inControl = !g.value.empty() && g.value[0] == '{';
        if (g.code == 102 || inControl || g.code == 360 || g.code == 420 || g.code == 430 || g.code == 440) continue;
        if (g.code == 5)
            Group(w, 5, NewHandle(w));
        else if (g.code == 2)
            Group(w, 2, LayerName(w, layer));
        else if (g.code == 70)
            Group(w, 70, 0);
        else if (g.code == 62)
            ColourGroups(w, colour < 0 ? 0 : colour, hidden);
        else if (g.code == 6)
            Group(w, 6, "Continuous");
        else
            Group(w, g.code, g.value);
    }
}

// The entries the written figures need and a table of the file lacks, each table's text and count.
struct TableAdditions {
    std::string name;
    const DxfTable* table = nullptr;
    std::string entries;
    int count = 0;
};

TableAdditions LayerAdditions(Writer& w, const DxfFile& f) {
    TableAdditions a{"LAYER", FindTable(f, "LAYER"), "", 0};
    std::string handle = a.table ? a.table->handle : "";
    w.out.clear();
    for (int32_t layer : w.layersUsed) {
        if (HasEntry(a.table, LayerName(w, layer))) continue;
        LayerEntry(w, a.table, handle, layer);
        ++a.count;
    }
    a.entries = w.out;
    return a;
}

TableAdditions LineTypeAdditions(Writer& w, const DxfFile& f) {
    TableAdditions a{"LTYPE", FindTable(f, "LTYPE"), "", 0};
    std::string handle = a.table ? a.table->handle : "";
    w.out.clear();
    std::set<std::string> names;
    for (int32_t lt : w.lineTypesUsed) names.insert(LineTypeFileName(lt));
    for (const std::string& name : names) {
        if (HasEntry(a.table, name)) continue;
        int32_t number = 0;
        for (int32_t lt : w.lineTypesUsed)
            if (LineTypeFileName(lt) == name) number = lt;
        std::vector<double> pattern = LineTypePattern(number);
        LineTypeEntry(w, handle, name, pattern.empty() ? "Solid line" : LineTypeDescription(pattern), pattern);
        ++a.count;
    }
    a.entries = w.out;
    return a;
}

TableAdditions AppIdAdditions(Writer& w, const DxfFile& f) {
    TableAdditions a{"APPID", FindTable(f, "APPID"), "", 0};
    w.out.clear();
    if (w.marksUsed && !HasEntry(a.table, kOurApplication)) {
        EntryHead(w, "APPID", a.table ? a.table->handle : "", "AcDbRegAppTableRecord");
        Group(w, 2, kOurApplication);
        Group(w, 70, 0);
        a.count = 1;
    }
    a.entries = w.out;
    return a;
}

// Entries for a table of the file: before its ENDTAB, its count raised. A table the file lacks is made
// whole; those that a file without a TABLES section lacks go into one made before its blocks.
void TableEdits(Writer& w, const DxfFile& f, std::vector<Edit>* edits) {
    TableAdditions all[] = {LineTypeAdditions(w, f), LayerAdditions(w, f), AppIdAdditions(w, f)};
    std::string missing;
    for (const TableAdditions& a : all) {
        if (a.count == 0) continue;
        if (a.table) {
            edits->push_back(Edit{a.table->endTab, a.table->endTab, a.entries});
            if (!a.table->count.Empty())
                edits->push_back(
                    Edit{a.table->count.begin, a.table->count.end, std::to_string(a.table->countValue + a.count)});
            continue;
        }
        w.out.clear();
        Group(w, 0, "TABLE");
        Group(w, 2, a.name);
        if (w.handles) Group(w, 5, NewHandle(w));
        if (w.subclasses) {
            Group(w, 330, "0");
            Group(w, 100, "AcDbSymbolTable");
        }
        Group(w, 70, a.count);
        missing += w.out + a.entries + "  0\nENDTAB\n";
    }
    if (missing.empty()) return;
    if (f.layout.tablesEnd != DxfLayout::npos)
        edits->push_back(Edit{f.layout.tablesEnd, f.layout.tablesEnd, missing});
    else
        edits->push_back(
            Edit{f.layout.bodyStart, f.layout.bodyStart, "  0\nSECTION\n  2\nTABLES\n" + missing + "  0\nENDSEC\n"});
}

// The next free handle in the header, where handles were handed out.
void HandSeedEdit(Writer& w, const DxfFile& f, uint64_t before, std::vector<Edit>* edits) {
    if (w.nextHandle == before) return;
    std::string seed = Hex(w.nextHandle);
    if (!f.layout.handSeed.Empty())
        edits->push_back(Edit{f.layout.handSeed.begin, f.layout.handSeed.end, seed});
    else if (f.layout.headerEnd != DxfLayout::npos)
        edits->push_back(Edit{f.layout.headerEnd, f.layout.headerEnd, "  9\n$HANDSEED\n  5\n" + seed + "\n"});
}

// Our text in the file's own line ends.
std::string InLineEnds(const std::string& text, const std::string& lineEnd) {
    if (lineEnd == "\n") return text;
    std::string out;
    for (char c : text) c == '\n' ? out += lineEnd : out += c;
    return out;
}

std::string Apply(const DxfFile& f, std::vector<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    std::string out;
    out.reserve(f.bytes.size() + 4096);
    size_t from = 0;
    for (const Edit& e : edits) {
        if (e.at > from) out.append(f.bytes, from, e.at - from);
        out += InLineEnds(e.text, f.layout.lineEnd);
        from = std::max(from, e.end);
    }
    out.append(f.bytes, from, std::string::npos);
    if (f.layout.eofMissing) {
        if (!out.empty() && out.back() != '\n') out += f.layout.lineEnd;
        out += InLineEnds("  0\nEOF\n", f.layout.lineEnd);
    }
    return out;
}

}  // namespace

bool WriteBack(const DrawingExtras& extras, const WriteOptions& options, std::string* text, WriteReport* report,
               std::string* error) {
    const DxfFile& f = extras.file;
    report->version = f.version;
    Writer w = WriterFor(f, report);
    uint64_t before = w.nextHandle;
    Plan plan = MakePlan(extras, options.newOnly);
    std::vector<Edit> edits;
    FigureEdits(w, f, plan, &edits);
    if (!w.fault.empty()) return *error = w.fault + ": the reader would refuse it", false;
    TableEdits(w, f, &edits);
    HandSeedEdit(w, f, before, &edits);
    *text = Apply(f, std::move(edits));
    return true;
}

}  // namespace dxfwrite
}  // namespace vekhost
