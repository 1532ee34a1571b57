// The writer's two roads: a drawing read from a file is written back as that file; a drawing built in
// the host becomes an R2000 file of its own, written here.
#include "vekhost/DxfWrite.h"

#include <algorithm>

#include "vekhost/DxfWriteParts.h"
#include "platform/FileOut.h"
#include "vekhost/HostStyles.h"
#include "veklib/Build.h"

namespace vekhost {

namespace dxfwrite {
// Defined in DxfWriteBack.cpp. A change to its parameters must be made there and here alike, or
// the call in DxfText finds no definition at link time.
bool WriteBack(const DrawingExtras& extras, const WriteOptions& options, std::string* text, WriteReport* report,
               std::string* error);
}  // namespace dxfwrite

namespace {

// The code page of a drawing the host writes as a file of its own: the host's (its texts are CP949).
constexpr const char* kFreshCodePage = "ANSI_949";


using namespace dxfwrite;

// Filled in two steps: CollectParts sets partBlocks, then BlockRecordTable sets the record
// handles. Blocks, inserts and loose figures name those handles as their owner, so both steps must
// come before the BLOCKS section.
struct Tables {
    std::string modelSpace, paperSpace;          // block records
    std::map<int32_t, std::string> partRecords;  // by part id
    std::map<int32_t, std::string> partBlocks;
};

// Opens a table and returns its handle, which the entries name as their owner in group 330. The
// count stands ahead of the entries, so the caller must know it before writing them, and must
// close the table with ENDTAB itself.
std::string TableStart(Writer& w, const char* name, int count) {
    Group(w, 0, "TABLE");
    Group(w, 2, name);
    std::string handle = NewHandle(w);
    Group(w, 5, handle);
    Group(w, 330, "0");
    Group(w, 100, "AcDbSymbolTable");
    Group(w, 70, count);
    return handle;
}

// For entries whose handle goes in group 5 and is not needed afterwards. DIMSTYLE and BLOCK_RECORD
// write their own heads, the first for its different handle group, the second because its handle
// must be kept.
void EntryStart(Writer& w, const char* type, const std::string& table, const char* subclass) {
    Group(w, 0, type);
    Group(w, 5, NewHandle(w));
    Group(w, 330, table);
    Group(w, 100, "AcDbSymbolTableRecord");
    Group(w, 100, subclass);
}

// ByBlock, ByLayer, Continuous and the host's line types with the dashes of their images.
void LineTypeTable(Writer& w) {
    std::vector<int32_t> ours;
    // Host line types without a pattern get no entry and must not be counted either: four types of
    // which one has no dashes give 3 + 3 = 6.
    for (int32_t lt : HostLineTypes())
        if (!LineTypePattern(lt).empty()) ours.push_back(lt);
    std::string table = TableStart(w, "LTYPE", static_cast<int>(3 + ours.size()));
    LineTypeEntry(w, table, "ByBlock", "", {});
    LineTypeEntry(w, table, "ByLayer", "", {});
    LineTypeEntry(w, table, "Continuous", "Solid line", {});
    for (int32_t lt : ours)
        LineTypeEntry(w, table, LineTypeFileName(lt), LineTypeDescription(LineTypePattern(lt)), LineTypePattern(lt));
    Group(w, 0, "ENDTAB");
}

void LayerTable(Writer& w, const std::vector<int32_t>& layers) {
    // Blocks and inserts are put on layer "0", so an entry is made for it when the host has no
    // layer 0, and the count follows: layers {1, 2} give 3, layers {0, 1} give 2.
    bool haveZero = std::find(layers.begin(), layers.end(), 0) != layers.end();
    std::string table = TableStart(w, "LAYER", static_cast<int>(layers.size() + (haveZero ? 0 : 1)));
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
        // A negative colour from the host is written as 0; visibility is handed on separately as
        // the hidden flag.
        entry(name, colour < 0 ? 0 : colour, !VekLyrGetVisibility(layer));
        // Layer 3 written as "3" says its number by its name; layer 3 written as "WALL" needs the
        // 1071 group with 3. The mark is extended data, so it has to follow the entry's ordinary
        // groups and come before the next entry.
        if (name != std::to_string(layer)) {
            // A named layer keeps its host number through our mark.
            Group(w, 1001, kOurApplication);
            Group(w, 1000, "LAYER");
            Group(w, 1071, layer);
        }
    }
    Group(w, 0, "ENDTAB");
}

// A table with no entries, so its handle is not needed by anyone and is dropped.
void SimpleTable(Writer& w, const char* name) {
    TableStart(w, name, 0);
    Group(w, 0, "ENDTAB");
}

void StyleTable(Writer& w) {
    std::string table = TableStart(w, "STYLE", 1);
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

// Extended data may name only applications registered here. The layer marks and the part inserts
// both use kOurApplication in their 1001 groups.
void AppIdTable(Writer& w) {
    std::string table = TableStart(w, "APPID", 2);
    for (const char* app : {"ACAD", kOurApplication}) {
        EntryStart(w, "APPID", table, "AcDbRegAppTableRecord");
        Group(w, 2, app);
        Group(w, 70, 0);
    }
    Group(w, 0, "ENDTAB");
}

void DimStyleTable(Writer& w) {
    std::string table = TableStart(w, "DIMSTYLE", 1);
    Group(w, 100, "AcDbDimStyleTable");
    Group(w, 0, "DIMSTYLE");
    // DXF gives a DIMSTYLE entry its handle in group 105 instead of 5, which is why EntryStart
    // does not serve here.
    Group(w, 105, NewHandle(w));
    Group(w, 330, table);
    Group(w, 100, "AcDbSymbolTableRecord");
    Group(w, 100, "AcDbDimStyleTableRecord");
    Group(w, 2, "Standard");
    Group(w, 70, 0);
    Group(w, 0, "ENDTAB");
}

// Needs the names CollectParts put in t->partBlocks, and leaves in t the handles that later
// sections look up. The lookup below uses [], which would quietly make an empty name for a part
// that was not collected.
void BlockRecordTable(Writer& w, Tables* t, const std::vector<int32_t>& parts) {
    std::string table = TableStart(w, "BLOCK_RECORD", static_cast<int>(2 + parts.size()));
    auto entry = [&](const std::string& name) {
        std::string h = NewHandle(w);
        Group(w, 0, "BLOCK_RECORD");
        Group(w, 5, h);
        Group(w, 330, table);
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

// Gives a block name not yet in *taken and claims it. If TableName leaves "A" as it is, three
// parts of that name become "A", "A_2" and "A_3". An empty name, or one starting with '*' as the
// layout blocks' names do, is replaced by one made from the part number.
std::string BlockNameFor(const std::string& partName, const std::string& number, std::set<std::string>* taken) {
    std::string base = TableName(partName);
    if (base.empty() || base[0] == '*') base = "PART_" + TableName(number);
    std::string name = base;
    for (int k = 2; !taken->insert(UpperName(name)).second; ++k) name = base + "_" + std::to_string(k);
    return name;
}

// The drawing's parts that hold figures, in the order of their first figure, each with its block.
struct Parts {
    std::vector<int32_t> order;
    std::map<int32_t, std::vector<int32_t>> figures;
    std::map<int32_t, std::pair<std::string, std::string>> texts;  // number, name
};

Parts CollectParts(const Writer& w, const std::vector<int32_t>& segs, Tables* t) {
    Parts p;
    for (int32_t seg : segs) {
        int32_t part = VekSgmGetParts(seg);
        if (part == -1) continue;
        // Tested before the figure is pushed: an empty list means this is the part's first figure,
        // so each part enters the order once.
        if (p.figures[part].empty()) p.order.push_back(part);
        p.figures[part].push_back(seg);
    }
    std::set<std::string> blockNames{"*MODEL_SPACE", "*PAPER_SPACE"};
    for (int32_t part : p.order) {
        std::string number = VekPtsGetNumber(part);
        std::string name = VekPtsGetPartsName(number.c_str());
        p.texts[part] = {number, name};
        // Converted to the file's encoding once, so that the block record, the BLOCK and the
        // INSERT carry the same name. The number and name in texts stay in UTF-8 until PartInsert
        // writes them.
        t->partBlocks[part] = Utf8ToText(BlockNameFor(name, number, &blockNames), w.encoding);
    }
    return p;
}

void SectionStart(Writer& w, const char* name) {
    Group(w, 0, "SECTION");
    Group(w, 2, name);
}

void TablesSection(Writer& w, const std::vector<int32_t>& layers, Tables* t, const Parts& parts) {
    SectionStart(w, "TABLES");
    SimpleTable(w, "VPORT");
    LineTypeTable(w);
    LayerTable(w, layers);
    StyleTable(w);
    SimpleTable(w, "VIEW");
    SimpleTable(w, "UCS");
    AppIdTable(w);
    DimStyleTable(w);
    BlockRecordTable(w, t, parts.order);
    Group(w, 0, "ENDSEC");
}

void Block(Writer& w, const std::string& name, const std::string& record, const std::vector<int32_t>& members) {
    Group(w, 0, "BLOCK");
    Group(w, 5, NewHandle(w));
    Group(w, 330, record);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, "0");
    Group(w, 100, "AcDbBlockBegin");
    Group(w, 2, name);
    Group(w, 70, 0);
    // The base point and the insertion point in PartInsert are both the origin, and no scale or
    // rotation is written, so a figure at (120, 45) in the block shows at (120, 45) in the
    // drawing.
    PointGroups(w, 10, Point2{0, 0});
    Group(w, 3, name);
    Group(w, 1, "");
    for (int32_t seg : members) WriteFigure(w, seg, record);
    Group(w, 0, "ENDBLK");
    Group(w, 5, NewHandle(w));
    Group(w, 330, record);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, "0");
    Group(w, 100, "AcDbBlockEnd");
}

void BlocksSection(Writer& w, const Tables& t, const Parts& parts) {
    SectionStart(w, "BLOCKS");
    // The model space block stays empty because its contents go into the ENTITIES section.
    Block(w, "*Model_Space", t.modelSpace, {});
    Block(w, "*Paper_Space", t.paperSpace, {});
    for (int32_t part : parts.order) Block(w, t.partBlocks.at(part), t.partRecords.at(part), parts.figures.at(part));
    Group(w, 0, "ENDSEC");
}

// A part is its block inserted in place, carrying the part's number and name.
void PartInsert(Writer& w, const Tables& t, const Parts& parts, int32_t part) {
    Group(w, 0, "INSERT");
    Group(w, 5, NewHandle(w));
    Group(w, 330, t.modelSpace);
    Group(w, 100, "AcDbEntity");
    Group(w, 8, "0");
    Group(w, 100, "AcDbBlockReference");
    Group(w, 2, t.partBlocks.at(part));
    PointGroups(w, 10, Point2{0, 0});
    Group(w, 1001, kOurApplication);
    Group(w, 1000, "PART");
    Group(w, 1000, Utf8ToText(parts.texts.at(part).first, w.encoding));
    Group(w, 1000, Utf8ToText(parts.texts.at(part).second, w.encoding));
    ++w.report->parts;
    ++w.report->entities;
}

void EntitiesSection(Writer& w, const std::vector<int32_t>& segs, const Tables& t, const Parts& parts) {
    SectionStart(w, "ENTITIES");
    // A part's insert stands where its first figure does, so the figures read back in their order.
    for (int32_t seg : segs) {
        int32_t part = VekSgmGetParts(seg);
        // With figures 1 (no part), 2 (part 7), 3 (no part) and 4 (part 7), this writes figure 1,
        // the insert of part 7, then figure 3. Figure 4 is passed over, being already in the
        // block.
        if (part == -1)
            WriteFigure(w, seg, t.modelSpace);
        else if (parts.figures.at(part).front() == seg)
            PartInsert(w, t, parts, part);
    }
    Group(w, 0, "ENDSEC");
}

// The root dictionary with its group dictionary: what an R2000 file's objects must hold at the least.
void ObjectsSection(Writer& w) {
    SectionStart(w, "OBJECTS");
    // Both handles are taken first because the root dictionary points to the group dictionary
    // before that one is written.
    std::string root = NewHandle(w), groups = NewHandle(w);
    Group(w, 0, "DICTIONARY");
    Group(w, 5, root);
    Group(w, 330, "0");
    Group(w, 100, "AcDbDictionary");
    Group(w, 281, 1);
    Group(w, 3, "ACAD_GROUP");
    Group(w, 350, groups);
    Group(w, 0, "DICTIONARY");
    Group(w, 5, groups);
    Group(w, 330, root);
    Group(w, 100, "AcDbDictionary");
    Group(w, 281, 1);
    Group(w, 0, "ENDSEC");
}

void Body(Writer& w) {
    std::vector<int32_t> layers = HostLayers();
    // Must precede the tables and the figures, since layer names are asked for through LayerName
    // from there on.
    NameLayers(w, layers);
    // The same list serves CollectParts and EntitiesSection; the insert's place depends on both
    // seeing the figures in one order.
    std::vector<int32_t> segs = vekbuild::AllSegments();
    Tables t;
    Parts parts = CollectParts(w, segs, &t);
    SectionStart(w, "CLASSES");
    Group(w, 0, "ENDSEC");
    TablesSection(w, layers, &t, parts);
    BlocksSection(w, t, parts);
    EntitiesSection(w, segs, t, parts);
    ObjectsSection(w);
    Group(w, 0, "EOF");
}

// A drawing without a file of its own: every figure written, as R2000.
bool FreshText(std::string* text, WriteReport* report, std::string* error) {
    Writer body;
    body.report = report;
    body.encoding = EncodingOf(body.version, kFreshCodePage);
    report->version = body.version;
    Body(body);
    // A fault met while writing does not stop Body; it is looked at once here, and *text is still
    // empty when the drawing is refused.
    if (!body.fault.empty()) return *error = body.fault + ": the reader would refuse it", false;
    // With no file behind the drawing, all figures written count as made by the command.
    report->added = report->figures;
    // The header comes last to know the next free handle.
    Writer head;
    // Nothing in the header takes a handle, so the separate writer's own counter never clashes
    // with the body's.
    SectionStart(head, "HEADER");
    Group(head, 9, "$ACADVER");
    Group(head, 1, body.version);
    Group(head, 9, "$DWGCODEPAGE");
    Group(head, 3, kFreshCodePage);
    Group(head, 9, "$HANDSEED");
    Group(head, 5, Hex(body.nextHandle));
    Group(head, 0, "ENDSEC");
    *text = head.out + body.out;
    return true;
}

}  // namespace

bool DxfText(const DrawingExtras& extras, std::string* text, WriteReport* report, std::string* error,
             const WriteOptions& options) {
    *report = WriteReport{};
    // Cleared up front so that a failure on either road leaves no text: both assign it only once
    // their checks have passed.
    text->clear();
    // The file's bytes decide the road. options matters only for writing back; a fresh drawing is
    // written whole whatever newOnly says.
    if (!extras.file.bytes.empty()) return WriteBack(extras, options, text, report, error);
    return FreshText(text, report, error);
}

bool WriteDxfFile(const std::string& path, const DrawingExtras& extras, WriteReport* report, std::string* error,
                  const WriteOptions& options) {
    std::string text;
    // On refusal nothing at `path` is touched, and the path is put in front of the message. Errors
    // from the file write below are passed on without that prefix.
    if (!DxfText(extras, &text, report, error, options)) {
        *error = path + ": not written: " + *error;
        return false;
    }
    return platform::WriteFileAtomically(path, text, error);
}

}  // namespace vekhost
