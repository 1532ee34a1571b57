// The DXF reader: the file, its sections, the header, the tables and the blocks; every group of what is
// read checked on the way, and where each part stands noted for writing the file back.
#include "vekhost/DxfRead.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "vekhost/DxfCodePage.h"
#include "vekhost/DxfReadParts.h"

namespace vekhost {

namespace dxfread {

namespace {

// Limits that bound what a file can make us hold, whatever it says.
constexpr size_t kMaxEntities = 500000;
// CollectGroups applies this to each record it gathers: table heads, table entries and block heads
// as well as entities.
constexpr size_t kMaxGroupsPerEntity = 200000;

// Handles and pointers to other objects: 5 and 105 an object's own, 320-369, 390-399 and 480-481
// references. Nothing of them is read but the handles, to hand out new ones above them.
bool IsHandleCode(int code) {
    return code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 ||
           code == 481;
}

// A handle's value; false for a text that is no handle (an R12 dimension style names its arrow block in
// group 5).
bool HandleValue(std::string_view text, uint64_t* value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Sixteen digits just fill 64 bits, so the value built below cannot overflow.
    if (text.empty() || text.size() > 16) return false;
    *value = 0;
    for (char c : text) {
        // Setting bit 0x20 turns an upper case letter into its lower case one, so one range test
        // serves both. "1F" gives 1 * 16 + 15 = 31.
        bool digit = c >= '0' && c <= '9', letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'f';
        if (!digit && !letter) return false;
        *value = *value * 16 + static_cast<uint64_t>(digit ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return true;
}

// The groups CheckRead lets pass although they are not valid: handles and pointers, the insides of
// control groups and the extended data of other applications.
std::vector<bool> Unread(const std::vector<DxfPair>& g) {
    std::vector<bool> unread(g.size(), false);
    // Both states run on from group to group: a control group lasts until the next 102 that does
    // not open one, extended data of an application until the next 1001.
    bool inControl = false, foreignXdata = false;
    for (size_t i = 0; i < g.size(); ++i) {
        const DxfPair& p = g[i];
        // The 1001 group names the application that owns the groups after it. Ours are not exempt,
        // so a damaged layer mark is refused by CheckRead.
        if (p.code == 1001) foreignXdata = UpperName(Str(p)) != kOurApplication;
        if (p.code == 102) {
            // A 102 text beginning with a brace opens a control group ("{ACAD_REACTORS"); any
            // other, such as "}", closes it.
            inControl = !p.text.empty() && p.text.front() == '{';
            unread[i] = true;
            continue;
        }
        unread[i] = inControl || (foreignXdata && p.code != 1001) || IsHandleCode(p.code);
    }
    return unread;
}

}  // namespace

// Fills the reader's error and returns false, so parsers can pass a failure straight up. It
// replaces whatever message was there.
bool Fail(Reader& r, int line, const std::string& message) {
    r.error->file = r.file->name;
    r.error->line = line;
    r.error->message = message;
    return false;
}

// The bytes as the file has them, without conversion; Name is the one that converts to UTF-8.
std::string Str(const DxfPair& p) { return std::string(p.text); }

std::string Name(Reader& r, const DxfPair& p) {
    // The encoding depends on the version and code page taken from the header, so names read
    // before a HEADER section are converted with the defaults of those two fields.
    return TextToUtf8(p.text, EncodingOf(r.file->version, r.file->codePage));
}

// Groups are consumed through here, also by Next, CollectGroups and SkipSection. That is why
// handles in sections nobody interprets still push nextHandle up. Taking groups from the cursor
// directly would miss them.
bool Take(Reader& r, DxfPair* p) {
    if (!NextGroup(&r.cursor, p, r.error)) return false;
    // Where the last consumed group ends; ParseEntityList uses it as the end of an entity's span.
    r.lastEnd = p->end;
    uint64_t h = 0;
    if ((p->code == 5 || p->code == 105) && HandleValue(p->text, &h)) {
        r.file->layout.handles = true;
        // Handle 2F moves nextHandle to 0x30 unless it is higher already. The largest 64-bit value
        // is left out because adding one would wrap to 0.
        if (h >= r.file->layout.nextHandle && h < UINT64_MAX) r.file->layout.nextHandle = h + 1;
    }
    return true;
}

bool Next(Reader& r, DxfPair* p, const char* where) {
    if (Take(r, p)) return true;
    // A message means that a group was bad, and it is kept. Without one the bytes ended, which is
    // an error here because the caller is still inside something.
    if (!r.error->message.empty()) return false;
    return Fail(r, r.cursor.line, std::string("the file ends inside ") + where + ": it is cut short");
}

// Gathers the groups after a group 0 up to the next one, which stays in the cursor for the caller.
// lastEnd therefore remains at the end of this record.
bool CollectGroups(Reader& r, std::vector<DxfPair>* groups) {
    groups->clear();
    for (;;) {
        DxfPair p;
        // The end of the bytes counts as success here; the caller's following Next reports that
        // the file is cut short.
        if (!PeekGroup(&r.cursor, &p, r.error)) return r.error->message.empty();
        if (p.code == 0) return true;
        Take(r, &p);
        if (groups->size() >= kMaxGroupsPerEntity)
            return Fail(r, p.line, "more than " + std::to_string(kMaxGroupsPerEntity) + " groups in one object");
        groups->push_back(p);
    }
}

size_t XdataStart(const std::vector<DxfPair>& g) {
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i].code == 1001) return i;
    // Without extended data this is the size, so loops that run up to it cover all groups.
    return g.size();
}

bool CheckRead(Reader& r, const std::vector<DxfPair>& g, const std::string& where) {
    std::vector<bool> unread;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i].valid) continue;
        // Worked out at the first invalid group, so a record whose groups are all valid costs one
        // pass and no extra memory.
        if (unread.empty()) unread = Unread(g);
        if (unread[i]) {
            ++r.file->tolerated[where];
            // Passed over but counted under `where`, so the result tells what was let through.
            continue;
        }
        int line = 0;
        std::string why = FaultText(g[i], &line);
        return Fail(r, line, why);
    }
    return true;
}

void Tolerate(Reader& r, const std::vector<DxfPair>& g, const std::string& where) {
    // For records whose values are not interpreted: no invalid group is an error, each is only
    // counted.
    for (const DxfPair& p : g)
        if (!p.valid) ++r.file->tolerated[where];
}

namespace {

// One group that must be valid to be read.
bool Valid(Reader& r, const DxfPair& p) {
    if (p.valid) return true;
    int line = 0;
    std::string why = FaultText(p, &line);
    return Fail(r, line, why);
}

// After POLYLINE (or an INSERT with attributes): the VERTEX (or ATTRIB) entities up to SEQEND.
bool ParseSequence(Reader& r, const char* member, DxfEntity* owner) {
    std::vector<DxfPair> g;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, member)) return false;
        if (p.code != 0) return Fail(r, p.line, "expected an entity (group 0), found group " + std::to_string(p.code));
        // Gathered before the type is looked at, so that the groups of SEQEND itself, such as its
        // handle, are consumed as well.
        if (!CollectGroups(r, &g)) return false;
        if (p.text == "SEQEND") return true;
        if (p.text != member) return Fail(r, p.line, owner->type + " ends without SEQEND (found " + Str(p) + ")");
        // Vertices become part of the polyline. Attributes are only counted as unread.
        if (owner->kind == DxfKind::kPolyline) {
            if (!ParseVertex(r, g, p.line, owner)) return false;
        } else {
            Tolerate(r, g, "attributes of inserts");
            ++r.file->unread["attributes of inserts"];
        }
    }
}

// The entities up to `endMarker` (ENDSEC of the ENTITIES section, ENDBLK of a block); *end receives
// where the end marker begins.
bool ParseEntityList(Reader& r, std::vector<DxfEntity>* out, const char* endMarker, const char* where, size_t* end) {
    std::vector<DxfPair> g;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, where)) return false;
        if (p.code != 0) return Fail(r, p.line, "expected an entity (group 0), found group " + std::to_string(p.code));
        std::string type = Str(p);
        // Also takes the groups that follow the end marker: ENDBLK can carry a handle and a layer,
        // which would otherwise be met where the next block is expected.
        if (!CollectGroups(r, &g)) return false;
        if (type == endMarker) {
            // Only the ENTITIES section asks for this position; blocks pass null.
            if (end) *end = p.begin;
            return true;
        }
        // Another section's or block's marker means that the expected one is missing. Without this
        // test it would go on to InterpretEntity as if it were an entity.
        if (type == "ENDSEC" || type == "ENDBLK" || type == "EOF" || type == "SECTION")
            return Fail(r, p.line, std::string("found ") + type + " where " + endMarker + " was expected");
        if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB")
            return Fail(r, p.line, type + " outside of the entity it belongs to");
        // The count lives in the reader and is not reset between lists, so the limit covers all
        // blocks and the ENTITIES section together.
        if (++r.entityCount > kMaxEntities)
            return Fail(r, p.line, "more than " + std::to_string(kMaxEntities) + " entities");
        DxfEntity e;
        e.type = type;
        e.line = p.line;
        e.span.begin = p.begin;
        int polyFlags = 0;
        bool follows = false;
        // Runs before the sequences are read, since it decides whether attributes follow an
        // INSERT. A POLYLINE has its vertices read whatever `follows` says.
        if (!InterpretEntity(r, g, &e, &polyFlags, &follows)) return false;
        if (type == "POLYLINE" && !ParseSequence(r, "VERTEX", &e)) return false;
        if (type == "INSERT" && follows && !ParseSequence(r, "ATTRIB", &e)) return false;
        // Set after the sequence, so the span of a POLYLINE reaches through its vertices and
        // SEQEND.
        e.span.end = r.lastEnd;
        out->push_back(std::move(e));
    }
}

bool KnownVersion(const std::string& version) {
    for (const DxfVersion& v : kDxfVersions)
        if (version == v.code) return true;
    return false;
}

// A header variable that is read: its value group, checked.
bool HeaderValue(Reader& r, const std::string& variable, const DxfPair& p) {
    DxfFile& f = *r.file;
    if (variable == "$ACADVER" && p.code == 1) {
        f.version = Str(p);
        if (KnownVersion(f.version)) return true;
        std::string known;
        // Lists the release names with a comma before each but the first.
        for (const DxfVersion& v : kDxfVersions) known += std::string(known.empty() ? "" : ", ") + v.release;
        return Fail(r, p.line, "DXF version " + f.version + " is not read (the versions read are " + known + ")");
    }
    if (variable == "$DWGCODEPAGE" && p.code == 3) f.codePage = Str(p);
    if (variable == "$INSUNITS" && p.code == 70) {
        if (!Valid(r, p)) return false;
        f.units.insUnits = static_cast<int>(p.integer);
    }
    if (variable == "$MEASUREMENT" && p.code == 70) {
        if (!Valid(r, p)) return false;
        f.units.measurement = static_cast<int>(p.integer);
    }
    if (variable == "$HANDSEED" && p.code == 5) {
        if (!Valid(r, p)) return false;
        // Notes where the seed's text stands, not its value. Being a group 5, the seed has also
        // passed through Take: a seed of 2A has moved nextHandle to at least 0x2B.
        f.layout.handSeed = DxfSpan{p.valueBegin, p.valueEnd};
    }
    // Reached by variables that are not read, and by read ones with an unexpected code; a bad
    // value there is counted and does not stop the reading.
    if (!p.valid) ++f.tolerated["the header"];
    return true;
}

bool ParseHeader(Reader& r) {
    // The name from the last group 9. It holds for all groups up to the next 9, as a point
    // variable has one group for each coordinate.
    std::string variable;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, "the HEADER section")) return false;
        if (p.code == 0) {
            if (p.text != "ENDSEC") return Fail(r, p.line, "found " + Str(p) + " inside the HEADER section");
            r.file->layout.headerEnd = p.begin;
            return true;
        }
        if (p.code == 9) {
            variable = Str(p);
            continue;
        }
        if (!HeaderValue(r, variable, p)) return false;
    }
}

// A section that is not read, carried through: its objects counted (classes and objects by name).
bool SkipSection(Reader& r, const std::string& name) {
    std::string where = "the " + name + " section";
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, where.c_str())) return false;
        // Group by group instead of through CollectGroups, so nothing is stored and the limit on
        // groups per object does not apply.
        if (!p.valid) ++r.file->tolerated[where];
        if (p.code != 0) continue;
        if (p.text == "ENDSEC") return true;
        if (p.text == "SECTION" || p.text == "EOF") return Fail(r, p.line, "found " + Str(p) + " inside " + where);
        if (name == "OBJECTS") ++r.file->unread["objects"];
        if (name == "CLASSES") ++r.file->unread["classes"];
    }
}

bool ParseLayerEntry(Reader& r, const std::vector<DxfPair>& g, int line) {
    if (!CheckRead(r, g, "handles and pointers of layers")) return false;
    DxfLayer layer;
    layer.line = line;
    // Codes met so far, kept for 2 and 62, whose repetition is refused. For the other codes the
    // last one wins.
    std::set<int> seen;
    size_t xdata = XdataStart(g);
    for (size_t i = 0; i < xdata; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 2) {
            if (!seen.insert(2).second) return Fail(r, p.line, "group 2 is given twice");
            layer.name = Name(r, p);
        } else if (p.code == 70) {
            // Bit 1 is the frozen flag; other bits may be set beside it, so 5 means frozen too.
            layer.frozen = (p.integer & 1) != 0;
        } else if (p.code == 62) {
            if (!seen.insert(62).second) return Fail(r, p.line, "group 62 is given twice");
            if (p.integer == 0 || p.integer > 256 || p.integer < -256)
                return Fail(r, p.line, "layer colour " + Str(p) + " is not a colour number");
            // A negative colour marks a layer that is switched off, with its size still the
            // colour: -3 gives off and colour 3.
            layer.off = p.integer < 0;
            layer.colour = static_cast<int>(std::abs(p.integer));
        } else if (p.code == 420) {
            if (p.integer < 0 || p.integer > 0xFFFFFF)
                return Fail(r, p.line, "true colour " + Str(p) + " is out of range");
            layer.trueColour = static_cast<int32_t>(p.integer);
        } else if (p.code == 6) {
            layer.lineType = Name(r, p);
        }
    }
    if (layer.name.empty()) return Fail(r, line, "a layer without a name");
    // Looks for our own mark in the extended data. When there is none, i ends at g.size() and the
    // layer keeps its default number.
    size_t i = xdata, end = g.size();
    for (; i < g.size(); ++i)
        if (g[i].code == 1001 && UpperName(Str(g[i])) == kOurApplication) break;
    if (i < g.size()) {
        size_t j = ++i;
        while (j < g.size() && g[j].code != 1001) ++j;
        end = j;
        // The count is tested first, which keeps g[i] and g[i + 1] within the vector when the mark
        // is cut short.
        if (end - i != 2 || g[i].code != 1000 || g[i].text != "LAYER" || g[i + 1].code != 1071)
            return Fail(r, g[i - 1].line, "our layer mark is LAYER and a layer number (1071)");
        layer.number = static_cast<int32_t>(g[i + 1].integer);
    }
    for (const DxfLayer& other : r.file->layers)
        if (UpperName(other.name) == UpperName(layer.name))
            return Fail(r, line, "layer " + layer.name + " is defined twice");
    r.file->layers.push_back(layer);
    return true;
}

bool ParseLineTypeEntry(Reader& r, const std::vector<DxfPair>& g, int line) {
    if (!CheckRead(r, g, "handles and pointers of line types")) return false;
    DxfLineType lt;
    int64_t declared = 0;
    for (const DxfPair& p : g) {
        if (p.code == 1001) break;
        if (p.code == 2) lt.name = Name(r, p);
        if (p.code == 3) lt.description = Str(p);
        if (p.code == 73) {
            // Each dash needs a group of its own, so a count above the number of groups cannot be
            // true.
            if (p.integer < 0 || static_cast<uint64_t>(p.integer) > g.size())
                return Fail(
                    r, p.line,
                    "a dash count of " + Str(p) + " where the entry has room for at most " + std::to_string(g.size()));
            declared = p.integer;
        }
        if (p.code == 49) {
            if (std::fabs(p.number) > kMaxCoordinate) return Fail(r, p.line, "a dash length out of range");
            lt.pattern.push_back(p.number);
        }
        if (p.code == 74 && p.integer != 0) lt.simple = false;
    }
    if (lt.name.empty()) return Fail(r, line, "a line type without a name");
    // Without a group 73 the declared count is 0, so an entry with dashes but no count is refused,
    // as is one that declares 4 and has 3.
    if (static_cast<size_t>(declared) != lt.pattern.size())
        return Fail(r, line,
                    "line type " + lt.name + " declares " + std::to_string(declared) + " dashes and has " +
                        std::to_string(lt.pattern.size()));
    r.file->lineTypes.push_back(lt);
    return true;
}

// The tables read are the layers and the line types; every other table is carried through.
bool ReadTable(Reader& r, const std::vector<DxfPair>& head, int line, DxfTable* table) {
    bool read = false;
    // The name has to be known before the groups are checked, since it decides between refusing
    // invalid ones and counting them.
    for (const DxfPair& q : head)
        if (q.code == 2 && q.valid) table->name = UpperName(Str(q));
    read = table->name == "LAYER" || table->name == "LTYPE";
    if (read) {
        if (!CheckRead(r, head, "handles and pointers of tables")) return false;
    } else {
        Tolerate(r, head, "the " + table->name + " table");
    }
    if (table->name.empty()) return Fail(r, line, "a table without a name");
    for (const DxfPair& q : head) {
        if (q.code == 5 && q.valid) table->handle = Str(q);
        // An empty span means that no count was noted yet, so the first valid 70 is kept and later
        // ones are passed over.
        if (q.code == 70 && q.valid && table->count.Empty()) {
            table->count = DxfSpan{q.valueBegin, q.valueEnd};
            table->countValue = q.integer;
        }
    }
    return true;
}

// One entry of a table: read when it is a layer or a line type, noted by its name and handle.
bool TableEntry(Reader& r, DxfTable* table, const std::vector<DxfPair>& g, int line) {
    if (table->name == "LAYER" && !ParseLayerEntry(r, g, line)) return false;
    if (table->name == "LTYPE" && !ParseLineTypeEntry(r, g, line)) return false;
    if (table->name != "LAYER" && table->name != "LTYPE") Tolerate(r, g, "the " + table->name + " table");
    std::string name, handle;
    for (const DxfPair& q : g) {
        if (q.code == 1001) break;
        // The first group 2 is taken, in the file's own bytes and upper case, unlike the layer's
        // name, which is converted to UTF-8.
        if (q.code == 2 && name.empty()) name = UpperName(Str(q));
        if ((q.code == 5 || q.code == 105) && q.valid) handle = Str(q);
    }
    // The first entry is kept whole, extended data included, with its texts copied.
    if (table->entries.empty())
        for (const DxfPair& q : g) table->firstEntry.push_back(DxfRawGroup{q.code, Str(q)});
    // Names and handles are pushed together, so the same index in both means the same entry; a
    // missing one is an empty string.
    table->entries.push_back(name);
    table->handles.push_back(handle);
    if (table->name == "BLOCK_RECORD" && name == "*MODEL_SPACE") r.file->layout.modelSpace = handle;
    return true;
}

bool ParseTables(Reader& r) {
    std::vector<DxfPair> g;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, "the TABLES section")) return false;
        if (p.code != 0) return Fail(r, p.line, "expected TABLE, found group " + std::to_string(p.code));
        if (p.text == "ENDSEC") {
            r.file->layout.tablesEnd = p.begin;
            return true;
        }
        if (p.text != "TABLE") return Fail(r, p.line, "expected TABLE, found " + Str(p));
        if (!CollectGroups(r, &g)) return false;
        DxfTable table;
        // Must be done with the head before the loop below, which gathers each entry into the same
        // vector.
        if (!ReadTable(r, g, p.line, &table)) return false;
        for (;;) {
            DxfPair e;
            if (!Next(r, &e, "a table")) return false;
            if (e.code != 0) return Fail(r, e.line, "expected a table entry, found group " + std::to_string(e.code));
            if (!CollectGroups(r, &g)) return false;
            if (e.text == "ENDTAB") {
                table.endTab = e.begin;
                break;
            }
            // Entries carry the type of their table. Another type here usually means a lost
            // ENDTAB, and it is refused instead of being filed under the wrong table.
            if (UpperName(Str(e)) != table.name)
                return Fail(r, e.line, "a " + Str(e) + " entry in the " + table.name + " table");
            if (!TableEntry(r, &table, g, e.line)) return false;
        }
        r.file->layout.tables.push_back(std::move(table));
    }
}

bool ParseBlocks(Reader& r) {
    std::vector<DxfPair> g;
    std::set<std::string> names;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, "the BLOCKS section")) return false;
        if (p.code != 0) return Fail(r, p.line, "expected BLOCK, found group " + std::to_string(p.code));
        if (p.text == "ENDSEC") return true;
        if (p.text != "BLOCK") return Fail(r, p.line, "expected BLOCK, found " + Str(p));
        if (!CollectGroups(r, &g)) return false;
        if (!CheckRead(r, g, "handles and pointers of blocks")) return false;
        DxfBlock block;
        block.line = p.line;
        // Stops at the extended data, so that its groups are not taken for the block's own.
        for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
            if (g[i].code == 2) block.name = Name(r, g[i]);
            if (g[i].code == 70) block.flags = static_cast<int>(g[i].integer);
            if (g[i].code == 10 && !ReadPoint(r, g, &i, &block.base)) return false;
        }
        if (block.name.empty()) return Fail(r, p.line, "a block without a name");
        if (!names.insert(UpperName(block.name)).second)
            return Fail(r, p.line, "block " + block.name + " is defined twice");
        // Reads through ENDBLK. The block is stored only after its entities were all read.
        if (!ParseEntityList(r, &block.entities, "ENDBLK", "a block", nullptr)) return false;
        r.file->blocks.push_back(std::move(block));
    }
}

bool ParseSection(Reader& r, const std::string& section) {
    if (section == "HEADER") return ParseHeader(r);
    if (section == "TABLES") return ParseTables(r);
    if (section == "BLOCKS") return ParseBlocks(r);
    // Any other section, such as CLASSES or OBJECTS, is walked to its ENDSEC without being
    // interpreted.
    if (section != "ENTITIES") return SkipSection(r, section);
    if (!ParseEntityList(r, &r.file->entities, "ENDSEC", "the ENTITIES section", &r.file->layout.entitiesEnd))
        return false;
    // Counts by type the entities of kind kOther in this section; those inside blocks are not
    // counted here.
    for (const DxfEntity& e : r.file->entities)
        if (e.kind == DxfKind::kOther) ++r.file->unread[e.type];
    return true;
}

// The end of the bytes where EOF should stand. Small writers that make only an ENTITIES section often
// stop after its ENDSEC: nothing is lost then, and the file is read to its end (and written back with
// its EOF). Anywhere else the file was cut short, and what is lost cannot be told.
bool EndWithoutEof(Reader& r, const std::string& lastSection) {
    // A message means that the last group was broken, which no leniency about a missing EOF
    // covers.
    if (!r.error->message.empty()) return false;
    if (lastSection != "ENTITIES") return Fail(r, r.cursor.line, "the file ends without EOF: it is cut short");
    DxfLayout& layout = r.file->layout;
    layout.eof = r.cursor.bytes.size();
    layout.eofMissing = true;
    // With no EOF group to point at, both positions fall back to the end of the bytes.
    if (layout.bodyStart == DxfLayout::npos) layout.bodyStart = layout.eof;
    return true;
}

bool ParseSections(Reader& r) {
    std::set<std::string> seen;
    std::string last;
    DxfLayout& layout = r.file->layout;
    for (;;) {
        DxfPair p;
        if (!Take(r, &p)) return EndWithoutEof(r, last);
        if (p.code != 0) return Fail(r, p.line, "expected SECTION, found group " + std::to_string(p.code));
        if (p.text == "EOF") {
            layout.eof = p.begin;
            if (layout.bodyStart == DxfLayout::npos) layout.bodyStart = p.begin;
            return true;
        }
        if (p.text != "SECTION") return Fail(r, p.line, "expected SECTION or EOF, found " + Str(p));
        DxfPair name;
        if (!Next(r, &name, "a section")) return false;
        if (name.code != 2) return Fail(r, name.line, "a section without its name (group 2)");
        std::string section = Str(name);
        // The layout has one place for each of the section positions, and a second section of the
        // same name would overwrite the first's.
        if (!seen.insert(section).second) return Fail(r, name.line, "a second " + section + " section");
        // The body starts at whichever of the two sections comes first, at its SECTION group. A
        // file with neither gets the position of EOF.
        if ((section == "BLOCKS" || section == "ENTITIES") && layout.bodyStart == DxfLayout::npos)
            layout.bodyStart = p.begin;
        if (!ParseSection(r, section)) return false;
        // Set once the section has been read completely; EndWithoutEof judges by it whether a
        // missing EOF can be accepted.
        last = section;
    }
}

}  // namespace

}  // namespace dxfread

std::string ReleaseName(const std::string& version) {
    for (const DxfVersion& v : kDxfVersions)
        if (version == v.code) return v.release;
    // A version that is not in the table is shown by its own code.
    return version;
}

// Compares as text, which gives the order of releases because the codes have the same length and
// differ in their digits: "AC1015" is above "AC1009".
bool HasSubclasses(const std::string& version) { return version > "AC1009"; }
bool HasTrueColours(const std::string& version) { return version >= "AC1018"; }

std::string UpperName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

namespace {

// Parses the bytes the file holds already.
bool ParseBytes(DxfFile* file, DxfError* error) {
    // The first line decides the line end kept for the whole file; without a carriage return
    // there, the layout's default stands.
    size_t firstEnd = file->bytes.find('\n');
    if (firstEnd != std::string::npos && firstEnd > 0 && file->bytes[firstEnd - 1] == '\r')
        file->layout.lineEnd = "\r\n";
    dxfread::Reader r;
    r.file = file;
    r.error = error;
    // The cursor and the texts of its groups are views into file->bytes, which must therefore not
    // change until parsing is over.
    if (!OpenDxfCursor(file->bytes, file->name, &r.cursor, error)) return false;
    return dxfread::ParseSections(r);
}

}  // namespace

bool ParseDxf(std::string_view bytes, const std::string& name, DxfFile* file, DxfError* error) {
    *file = DxfFile{};
    // The file was just reset, so `bytes` and `name` must not refer to the contents of *file. The
    // bytes are then copied, and the caller's buffer is not needed afterwards.
    file->name = name;
    file->bytes.assign(bytes.data(), bytes.size());
    return ParseBytes(file, error);
}

bool ReadDxfFile(const std::string& path, DxfFile* file, DxfError* error) {
    namespace fs = std::filesystem;
    *error = DxfError{path, 0, ""};
    std::error_code ec;
    fs::file_status st = fs::status(fs::u8path(path), ec);
    // A status that cannot be determined is reported the same way as a missing file.
    if (ec || !fs::exists(st)) return error->message = "no such file", false;
    if (fs::is_directory(st)) return error->message = "a directory, not a drawing file", false;
    if (!fs::is_regular_file(st)) return error->message = "not a regular file", false;
    uintmax_t size = fs::file_size(fs::u8path(path), ec);
    if (ec) return error->message = "cannot be read: " + ec.message(), false;
    // Checked before the buffer is allocated. Up to the point where the file is open, a failure
    // leaves *file as the caller passed it.
    if (size > kMaxDxfFileBytes)
        return error->message = "the file is larger than " + std::to_string(kMaxDxfFileBytes >> 20) + " MB", false;
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) return error->message = "cannot be opened", false;
    *file = DxfFile{};
    file->name = path;
    file->bytes.assign(static_cast<size_t>(size), '\0');
    in.read(&file->bytes[0], static_cast<std::streamsize>(size));
    // Fewer bytes than the size found earlier means a failed read or a file that shrank meanwhile;
    // parsing would otherwise meet the zero bytes the buffer was filled with.
    if (static_cast<uintmax_t>(in.gcount()) != size) return error->message = "cannot be read to its end", false;
    return ParseBytes(file, error);
}

}  // namespace vekhost
