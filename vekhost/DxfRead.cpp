// The DXF reader: sections, tables, blocks and entities, every group checked on the way.
#include "vekhost/DxfRead.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vekhost {

namespace {

// Limits that bound what a file can make us hold, whatever it says.
constexpr size_t kMaxEntities = 500000;
constexpr size_t kMaxGroupsPerEntity = 200000;
constexpr double kMaxAngleDegrees = 1e9;
constexpr double kMaxBulge = 1e8;

// The versions read: R12 (AC1009) up to R2000 (AC1015); R13 and R14 share R2000's entities.
const char* const kVersions[] = {"AC1009", "AC1012", "AC1014", "AC1015"};

// Kinds we do not model but can write back unchanged: they refer to nothing but their layer, line type
// and (texts) the standard text style.
const char* const kKeepableKinds[] = {"TEXT", "MTEXT", "ELLIPSE", "SPLINE", "SOLID", "TRACE", "3DFACE", "XLINE", "RAY"};

struct Reader {
    DxfCursor cursor;
    DxfFile* file = nullptr;
    DxfError* error = nullptr;
    size_t entityCount = 0;
};

bool Fail(Reader& r, int line, const std::string& message) {
    r.error->file = r.file->name;
    r.error->line = line;
    r.error->message = message;
    return false;
}

// The next group, where the file must go on: its end here means the file was cut short.
bool Next(Reader& r, DxfPair* p, const char* where) {
    if (NextGroup(&r.cursor, p, r.error)) return true;
    if (!r.error->message.empty()) return false;
    return Fail(r, r.cursor.line, std::string("the file ends inside ") + where + ": it is cut short");
}

std::string Str(const DxfPair& p) { return std::string(p.text); }

// The groups that follow a "0" group, up to the next "0" group. The end of the file ends the list too; whoever reads on
// finds the file cut short.
bool CollectGroups(Reader& r, std::vector<DxfPair>* groups) {
    groups->clear();
    for (;;) {
        DxfPair p;
        if (!PeekGroup(&r.cursor, &p, r.error)) return r.error->message.empty();
        if (p.code == 0) return true;
        NextGroup(&r.cursor, &p, r.error);
        if (groups->size() >= kMaxGroupsPerEntity)
            return Fail(r, p.line, "more than " + std::to_string(kMaxGroupsPerEntity) + " groups in one object");
        groups->push_back(p);
    }
}

// Extended data begins at the first 1001 group.
size_t XdataStart(const std::vector<DxfPair>& g) {
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i].code == 1001) return i;
    return g.size();
}

// The groups of our own application's extended data, [begin, end) of g; empty when there is none.
void OurXdata(const std::vector<DxfPair>& g, size_t* begin, size_t* end) {
    *begin = *end = g.size();
    for (size_t i = XdataStart(g); i < g.size(); ++i) {
        if (g[i].code != 1001 || UpperName(Str(g[i])) != kOurApplication) continue;
        *begin = i + 1;
        size_t j = i + 1;
        while (j < g.size() && g[j].code != 1001) ++j;
        *end = j;
        return;
    }
}

bool CheckCoordinate(Reader& r, const DxfPair& p) {
    if (std::fabs(p.number) <= kMaxCoordinate) return true;
    return Fail(r, p.line,
                "the value " + Str(p) + " of group " + std::to_string(p.code) + " is beyond the drawing's range (" +
                    std::to_string(static_cast<long long>(kMaxCoordinate)) + ")");
}

// A point whose x is group g[i] (10..18 or 1010..1013): its y must follow at once (code + 10), a z may.
bool ReadPoint(Reader& r, const std::vector<DxfPair>& g, size_t* i, Point2* point) {
    const DxfPair& x = g[*i];
    if (*i + 1 >= g.size() || g[*i + 1].code != x.code + 10)
        return Fail(
            r, x.line,
            "group " + std::to_string(x.code) + " is not followed by its y (" + std::to_string(x.code + 10) + ")");
    const DxfPair& y = g[*i + 1];
    if (!CheckCoordinate(r, x) || !CheckCoordinate(r, y)) return false;
    *point = Point2{x.number, y.number};
    *i += 1;
    if (*i + 1 < g.size() && g[*i + 1].code == x.code + 20) *i += 1;
    return true;
}

struct Fields {
    std::set<int> seen;
    bool strict = true;  // false for kinds we do not model, whose groups we do not interpret
};

// A single-valued group given twice is refused: the file would mean two things at once.
bool Once(Reader& r, Fields* f, const DxfPair& p) {
    if (f->seen.insert(p.code).second || !f->strict) return true;
    return Fail(r, p.line, "group " + std::to_string(p.code) + " is given twice");
}

// The groups every entity may carry: layer, colour, line type, visibility, space, extrusion.
bool CommonGroup(Reader& r, Fields* f, const DxfPair& p, DxfEntity* e, double extrusion[3]) {
    switch (p.code) {
        case 8:
            if (!Once(r, f, p)) return false;
            if (p.text.empty()) return Fail(r, p.line, "an empty layer name");
            e->layer = Str(p);
            return true;
        case 6:
            if (!Once(r, f, p)) return false;
            e->lineType = Str(p);
            return true;
        case 62:
            if (!Once(r, f, p)) return false;
            if (p.integer < 0 || p.integer > 256)
                return Fail(r, p.line, "colour " + Str(p) + " is not a colour number (0 to 256)");
            e->colour = static_cast<int>(p.integer);
            return true;
        case 420:
            if (!Once(r, f, p)) return false;
            if (p.integer < 0 || p.integer > 0xFFFFFF)
                return Fail(r, p.line, "true colour " + Str(p) + " is out of range");
            e->trueColour = static_cast<int32_t>(p.integer);
            return true;
        case 60:
            if (p.integer == 1) e->skipped = "invisible entities";
            return true;
        case 67:
            if (p.integer == 1) e->skipped = "entities in paper space";
            return true;
        case 210:
        case 220:
        case 230:
            if (!Once(r, f, p)) return false;
            extrusion[(p.code - 210) / 10] = p.number;
            return true;
        default:
            return true;
    }
}

bool FinishExtrusion(Reader& r, int line, const double extrusion[3], DxfEntity* e) {
    double len = std::sqrt(extrusion[0] * extrusion[0] + extrusion[1] * extrusion[1] + extrusion[2] * extrusion[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return Fail(r, line, "an extrusion direction of no length");
    double z = extrusion[2] / len;
    e->planar = std::fabs(std::fabs(z) - 1.0) < 1e-12;
    e->mirrored = e->planar && z < 0.0;
    return true;
}

bool ParseOurFigureMarks(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e) {
    size_t i, end;
    OurXdata(g, &i, &end);
    for (; i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code != 1000)
            return Fail(r, p.line, "unexpected group " + std::to_string(p.code) + " in our extended data");
        std::string word = Str(p);
        auto need = [&](size_t n) { return i + n < end; };
        if (word == "FIGURE") {
            e->figure.present = true;
        } else if (word == "CLOSED" || word == "OPEN") {
            (word == "CLOSED" ? e->figure.closed : e->figure.open) = true;
        } else if (word == "CORNER") {
            if (!need(5) || g[i + 1].code != 1071 || g[i + 2].code != 1070 || g[i + 3].code != 1010)
                return Fail(r, p.line, "a CORNER mark needs a piece (1071), a kind (1070) and a vertex (1010)");
            DxfCornerMark m;
            m.piece = static_cast<int32_t>(g[i + 1].integer);
            m.kind = static_cast<int32_t>(g[i + 2].integer);
            if (m.kind != kKindCorner && m.kind != kKindChamfer)
                return Fail(r, g[i + 2].line, "a CORNER mark of kind " + Str(g[i + 2]) + " (7 or 8 expected)");
            i += 3;
            if (!ReadPoint(r, g, &i, &m.vertex)) return false;
            e->figure.corners.push_back(m);
        } else if (word == "ATTR") {
            if (!need(3) || g[i + 1].code != 1071 || g[i + 2].code != 1071 || g[i + 3].code != 1071)
                return Fail(r, p.line, "an ATTR mark needs a piece, a colour and a line type (1071 each)");
            e->figure.attrs.push_back(DxfAttrMark{static_cast<int32_t>(g[i + 1].integer),
                                                  static_cast<int32_t>(g[i + 2].integer),
                                                  static_cast<int32_t>(g[i + 3].integer)});
            i += 3;
        } else if (word == "PART") {
            if (!need(2) || g[i + 1].code != 1000 || g[i + 2].code != 1000)
                return Fail(r, p.line, "a PART mark needs a number and a name (1000 each)");
            e->hasPartMark = true;
            e->partNumber = Str(g[i + 1]);
            e->partName = Str(g[i + 2]);
            i += 2;
        } else {
            return Fail(r, p.line, "'" + word + "' is not one of our marks");
        }
    }
    return true;
}

bool IsKeepable(const std::string& type) {
    for (const char* k : kKeepableKinds)
        if (type == k) return true;
    return false;
}

// An entity we do not model: kept for writing back when its kind refers to nothing we do not write
// (no pointers to other objects, the standard text style), else only counted.
void KeepOrCount(const std::vector<DxfPair>& g, DxfEntity* e) {
    e->kind = DxfKind::kOther;
    if (!e->skipped.empty()) return;
    e->skipped = e->type;
    bool subclassed = false;
    size_t xdata = XdataStart(g);
    for (size_t i = 0; i < xdata; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 100 && p.text == "AcDbEntity") subclassed = true;
        bool pointer =
            (p.code >= 331 && p.code <= 369) || (p.code >= 390 && p.code <= 399) || p.code == 480 || p.code == 481;
        if (pointer) return;
        if (p.code == 7 && UpperName(Str(p)) != "STANDARD") return;
    }
    // R12 entities carry no subclass markers, and an R2000 file cannot hold them so.
    if (!subclassed || !IsKeepable(e->type)) return;
    e->keepable = true;
    e->skipped.clear();
    for (size_t i = 0; i < xdata; ++i) {
        const DxfPair& p = g[i];
        // Its handle, owner and the reactor and dictionary groups are the old file's; the writer gives
        // new ones. Control groups run from "{NAME" to "}".
        if (p.code == 5 || p.code == 330) continue;
        if (p.code == 102) {
            while (i < xdata && !(g[i].code == 102 && g[i].text == "}")) ++i;
            continue;
        }
        e->groups.push_back(DxfRawGroup{p.code, Str(p)});
    }
}

bool ParseLine(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        int c = g[i].code;
        if (c == 10 || c == 11) {
            if (!Once(r, f, g[i])) return false;
            if (!ReadPoint(r, g, &i, c == 10 ? &e->a : &e->b)) return false;
        } else if (c == 20 || c == 21) {
            return Fail(r, g[i].line, "group " + std::to_string(c) + " without its x");
        }
    }
    if (!f->seen.count(10) || !f->seen.count(11)) return Fail(r, e->line, e->type + " without both of its end points");
    return true;
}

bool ParsePointEntity(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        if (g[i].code == 10) {
            if (!Once(r, f, g[i]) || !ReadPoint(r, g, &i, &e->a)) return false;
        } else if (g[i].code == 20) {
            return Fail(r, g[i].line, "group 20 without its x");
        }
    }
    if (!f->seen.count(10)) return Fail(r, e->line, "POINT without its position");
    return true;
}

bool CheckAngle(Reader& r, const DxfPair& p) {
    if (std::fabs(p.number) <= kMaxAngleDegrees) return true;
    return Fail(r, p.line, "the angle " + Str(p) + " is out of range");
}

bool ParseCircleOrArc(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    bool arc = e->kind == DxfKind::kArc;
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 10) {
            if (!Once(r, f, p) || !ReadPoint(r, g, &i, &e->a)) return false;
        } else if (p.code == 20) {
            return Fail(r, p.line, "group 20 without its x");
        } else if (p.code == 40) {
            if (!Once(r, f, p)) return false;
            if (!(p.number > 0.0)) return Fail(r, p.line, "a radius of " + Str(p) + " (it must be positive)");
            if (!CheckCoordinate(r, p)) return false;
            e->radius = p.number;
        } else if (arc && (p.code == 50 || p.code == 51)) {
            if (!Once(r, f, p) || !CheckAngle(r, p)) return false;
            (p.code == 50 ? e->startDegrees : e->endDegrees) = p.number;
        }
    }
    if (!f->seen.count(10) || !f->seen.count(40)) return Fail(r, e->line, e->type + " without its centre and radius");
    if (arc && (!f->seen.count(50) || !f->seen.count(51)))
        return Fail(r, e->line, "ARC without its start and end angles");
    return true;
}

bool CheckBulge(Reader& r, const DxfPair& p) {
    if (std::fabs(p.number) <= kMaxBulge) return true;
    return Fail(r, p.line, "a bulge of " + Str(p) + " is out of range");
}

bool ParseLwPolyline(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    int64_t declared = -1;
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 90) {
            if (!Once(r, f, p)) return false;
            // Each vertex takes at least two groups of this entity.
            if (p.integer < 0 || static_cast<uint64_t>(p.integer) > g.size() / 2)
                return Fail(r, p.line,
                            "a vertex count of " + Str(p) + " where the entity has room for at most " +
                                std::to_string(g.size() / 2));
            declared = p.integer;
        } else if (p.code == 70) {
            if (!Once(r, f, p)) return false;
            e->closed = (p.integer & 1) != 0;
        } else if (p.code == 10) {
            DxfVertex v;
            if (!ReadPoint(r, g, &i, &v.p)) return false;
            e->vertices.push_back(v);
        } else if (p.code == 20) {
            return Fail(r, p.line, "group 20 without its x");
        } else if (p.code == 42) {
            if (e->vertices.empty()) return Fail(r, p.line, "a bulge before the first vertex");
            if (!CheckBulge(r, p)) return false;
            e->vertices.back().bulge = p.number;
        }
    }
    if (declared < 0) return Fail(r, e->line, "LWPOLYLINE without its vertex count (90)");
    if (static_cast<size_t>(declared) != e->vertices.size())
        return Fail(r, e->line,
                    "LWPOLYLINE declares " + std::to_string(declared) + " vertices and has " +
                        std::to_string(e->vertices.size()));
    return true;
}

bool ParseInsert(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f, bool* attribsFollow) {
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        switch (p.code) {
            case 2:
                if (!Once(r, f, p)) return false;
                e->block = Str(p);
                break;
            case 10:
                if (!Once(r, f, p) || !ReadPoint(r, g, &i, &e->a)) return false;
                break;
            case 20:
                return Fail(r, p.line, "group 20 without its x");
            case 41:
            case 42:
            case 43:
                if (!Once(r, f, p)) return false;
                if (p.code == 43) break;  // the z scale does not touch a plane drawing
                if (p.number == 0.0 || std::fabs(p.number) > 1e6 || std::fabs(p.number) < 1e-6)
                    return Fail(r, p.line, "an insert scale of " + Str(p));
                (p.code == 41 ? e->scaleX : e->scaleY) = p.number;
                break;
            case 50:
                if (!Once(r, f, p) || !CheckAngle(r, p)) return false;
                e->rotationDegrees = p.number;
                break;
            case 70:
            case 71:
                if (!Once(r, f, p)) return false;
                if (p.integer < 0) return Fail(r, p.line, "a negative count of copies");
                (p.code == 70 ? e->columns : e->rows) = std::max<int>(1, static_cast<int>(p.integer));
                break;
            case 44:
            case 45:
                if (!Once(r, f, p) || !CheckCoordinate(r, p)) return false;
                (p.code == 44 ? e->columnSpacing : e->rowSpacing) = p.number;
                break;
            case 66:
                *attribsFollow = p.integer != 0;
                break;
            default:
                break;
        }
    }
    if (e->block.empty()) return Fail(r, e->line, "INSERT without a block name");
    if (!f->seen.count(10)) e->a = Point2{0.0, 0.0};
    return true;
}

// Reads the entity's groups into *e; for POLYLINE, *polyFlags receives its flags. *follows tells
// whether member entities (vertices, attributes) follow up to a SEQEND.
bool InterpretEntity(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, int* polyFlags, bool* follows) {
    Fields f;
    const std::string& t = e->type;
    f.strict = t == "LINE" || t == "POINT" || t == "CIRCLE" || t == "ARC" || t == "LWPOLYLINE" || t == "INSERT" ||
               t == "POLYLINE";
    double extrusion[3] = {0.0, 0.0, 1.0};
    size_t xdata = XdataStart(g);
    for (size_t i = 0; i < xdata; ++i)
        if (!CommonGroup(r, &f, g[i], e, extrusion)) return false;
    if (!FinishExtrusion(r, e->line, extrusion, e)) return false;
    if (!ParseOurFigureMarks(r, g, e)) return false;
    if (t == "LINE") {
        e->kind = DxfKind::kLine;
        return ParseLine(r, g, e, &f);
    }
    if (t == "POINT") {
        e->kind = DxfKind::kPoint;
        return ParsePointEntity(r, g, e, &f);
    }
    if (t == "CIRCLE" || t == "ARC") {
        e->kind = t == "ARC" ? DxfKind::kArc : DxfKind::kCircle;
        return ParseCircleOrArc(r, g, e, &f);
    }
    if (t == "LWPOLYLINE") {
        e->kind = DxfKind::kPolyline;
        return ParseLwPolyline(r, g, e, &f);
    }
    if (t == "INSERT") {
        e->kind = DxfKind::kInsert;
        return ParseInsert(r, g, e, &f, follows);
    }
    if (t == "POLYLINE") {
        e->kind = DxfKind::kPolyline;
        for (size_t i = 0; i < xdata; ++i) {
            const DxfPair& p = g[i];
            if (p.code == 70) *polyFlags = static_cast<int>(p.integer);
            if (p.code == 66) *follows = p.integer != 0;
        }
        e->closed = (*polyFlags & 1) != 0;
        // 3-D polylines, meshes and polyface meshes are not plane figures.
        if (*polyFlags & 8) e->skipped = "3-D polylines";
        if (*polyFlags & (16 | 64)) e->skipped = "polygon and polyface meshes";
        return true;
    }
    KeepOrCount(g, e);
    return true;
}

bool ParseVertex(Reader& r, const std::vector<DxfPair>& g, int line, DxfEntity* poly) {
    Fields f;
    DxfVertex v;
    bool havePoint = false;
    int flags = 0;
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 10) {
            if (!Once(r, &f, p) || !ReadPoint(r, g, &i, &v.p)) return false;
            havePoint = true;
        } else if (p.code == 20) {
            return Fail(r, p.line, "group 20 without its x");
        } else if (p.code == 42) {
            if (!Once(r, &f, p) || !CheckBulge(r, p)) return false;
            v.bulge = p.number;
        } else if (p.code == 70) {
            flags = static_cast<int>(p.integer);
        }
    }
    if (!havePoint) return Fail(r, line, "VERTEX without its position");
    // A spline's frame control points are not on the curve the polyline shows.
    if (!(flags & 16)) poly->vertices.push_back(v);
    return true;
}

// After POLYLINE (or an INSERT with attributes): the VERTEX (or ATTRIB) entities up to SEQEND.
bool ParseSequence(Reader& r, const char* member, DxfEntity* owner) {
    std::vector<DxfPair> g;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, member)) return false;
        if (p.code != 0) return Fail(r, p.line, "expected an entity (group 0), found group " + std::to_string(p.code));
        if (!CollectGroups(r, &g)) return false;
        if (p.text == "SEQEND") return true;
        if (p.text != member) return Fail(r, p.line, owner->type + " ends without SEQEND (found " + Str(p) + ")");
        if (owner->kind == DxfKind::kPolyline) {
            if (!ParseVertex(r, g, p.line, owner)) return false;
        } else {
            ++r.file->skipped["attributes of inserts"];
        }
    }
}

// The entities up to `endMarker` (ENDSEC of the ENTITIES section, ENDBLK of a block).
bool ParseEntityList(Reader& r, std::vector<DxfEntity>* out, const char* endMarker, const char* where) {
    std::vector<DxfPair> g;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, where)) return false;
        if (p.code != 0) return Fail(r, p.line, "expected an entity (group 0), found group " + std::to_string(p.code));
        std::string type = Str(p);
        if (!CollectGroups(r, &g)) return false;
        if (type == endMarker) return true;
        if (type == "ENDSEC" || type == "ENDBLK" || type == "EOF" || type == "SECTION")
            return Fail(r, p.line, std::string("found ") + type + " where " + endMarker + " was expected");
        if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB")
            return Fail(r, p.line, type + " outside of the entity it belongs to");
        if (++r.entityCount > kMaxEntities)
            return Fail(r, p.line, "more than " + std::to_string(kMaxEntities) + " entities");
        DxfEntity e;
        e.type = type;
        e.line = p.line;
        int polyFlags = 0;
        bool follows = false;
        if (!InterpretEntity(r, g, &e, &polyFlags, &follows)) return false;
        if (type == "POLYLINE" && !ParseSequence(r, "VERTEX", &e)) return false;
        if (type == "INSERT" && follows && !ParseSequence(r, "ATTRIB", &e)) return false;
        out->push_back(std::move(e));
    }
}

bool ParseHeader(Reader& r) {
    std::string variable;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, "the HEADER section")) return false;
        if (p.code == 0) {
            if (p.text == "ENDSEC") return true;
            return Fail(r, p.line, "found " + Str(p) + " inside the HEADER section");
        }
        if (p.code == 9) {
            variable = Str(p);
            continue;
        }
        if (variable == "$ACADVER" && p.code == 1) {
            r.file->version = Str(p);
            bool known = false;
            for (const char* v : kVersions) known = known || r.file->version == v;
            if (!known)
                return Fail(r, p.line,
                            "DXF version " + r.file->version +
                                " is not read: save the drawing as R2000 (AC1015) or R12 (AC1009) DXF");
        } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
            r.file->codePage = Str(p);
        }
    }
}

bool SkipSection(Reader& r, const std::string& name) {
    for (;;) {
        DxfPair p;
        std::string where = "the " + name + " section";
        if (!Next(r, &p, where.c_str())) return false;
        if (p.code == 0 && p.text == "ENDSEC") return true;
        if (p.code == 0 && (p.text == "SECTION" || p.text == "EOF"))
            return Fail(r, p.line, "found " + Str(p) + " inside " + where);
    }
}

bool ParseLayerEntry(Reader& r, const std::vector<DxfPair>& g, int line) {
    DxfLayer layer;
    layer.line = line;
    Fields f;
    size_t xdata = XdataStart(g);
    for (size_t i = 0; i < xdata; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 2) {
            if (!Once(r, &f, p)) return false;
            layer.name = Str(p);
        } else if (p.code == 70) {
            layer.frozen = (p.integer & 1) != 0;
        } else if (p.code == 62) {
            if (!Once(r, &f, p)) return false;
            if (p.integer == 0 || p.integer > 256 || p.integer < -256)
                return Fail(r, p.line, "layer colour " + Str(p) + " is not a colour number");
            layer.off = p.integer < 0;
            layer.colour = static_cast<int>(std::abs(p.integer));
        } else if (p.code == 420) {
            if (p.integer < 0 || p.integer > 0xFFFFFF)
                return Fail(r, p.line, "true colour " + Str(p) + " is out of range");
            layer.trueColour = static_cast<int32_t>(p.integer);
        } else if (p.code == 6) {
            layer.lineType = Str(p);
        }
    }
    if (layer.name.empty()) return Fail(r, line, "a layer without a name");
    size_t i, end;
    OurXdata(g, &i, &end);
    if (i < end) {
        if (end - i != 2 || g[i].code != 1000 || g[i].text != "LAYER" || g[i + 1].code != 1071)
            return Fail(r, g[i].line, "our layer mark is LAYER and a layer number (1071)");
        layer.number = static_cast<int32_t>(g[i + 1].integer);
    }
    for (const DxfLayer& other : r.file->layers)
        if (UpperName(other.name) == UpperName(layer.name))
            return Fail(r, line, "layer " + layer.name + " is defined twice");
    r.file->layers.push_back(layer);
    return true;
}

bool ParseLineTypeEntry(Reader& r, const std::vector<DxfPair>& g, int line) {
    DxfLineType lt;
    int64_t declared = 0;
    for (const DxfPair& p : g) {
        if (p.code == 1001) break;
        if (p.code == 2) lt.name = Str(p);
        if (p.code == 3) lt.description = Str(p);
        if (p.code == 73) {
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
    if (static_cast<size_t>(declared) != lt.pattern.size())
        return Fail(r, line,
                    "line type " + lt.name + " declares " + std::to_string(declared) + " dashes and has " +
                        std::to_string(lt.pattern.size()));
    r.file->lineTypes.push_back(lt);
    return true;
}

bool ParseTables(Reader& r) {
    std::vector<DxfPair> g;
    for (;;) {
        DxfPair p;
        if (!Next(r, &p, "the TABLES section")) return false;
        if (p.code != 0) return Fail(r, p.line, "expected TABLE, found group " + std::to_string(p.code));
        if (p.text == "ENDSEC") return true;
        if (p.text != "TABLE") return Fail(r, p.line, "expected TABLE, found " + Str(p));
        if (!CollectGroups(r, &g)) return false;
        std::string table;
        for (const DxfPair& q : g)
            if (q.code == 2) table = Str(q);
        if (table.empty()) return Fail(r, p.line, "a table without a name");
        for (;;) {
            DxfPair e;
            if (!Next(r, &e, "a table")) return false;
            if (e.code != 0) return Fail(r, e.line, "expected a table entry, found group " + std::to_string(e.code));
            if (!CollectGroups(r, &g)) return false;
            if (e.text == "ENDTAB") break;
            if (Str(e) != table) return Fail(r, e.line, "a " + Str(e) + " entry in the " + table + " table");
            if (table == "LAYER" && !ParseLayerEntry(r, g, e.line)) return false;
            if (table == "LTYPE" && !ParseLineTypeEntry(r, g, e.line)) return false;
        }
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
        DxfBlock block;
        block.line = p.line;
        for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
            if (g[i].code == 2) block.name = Str(g[i]);
            if (g[i].code == 70) block.flags = static_cast<int>(g[i].integer);
            if (g[i].code == 10 && !ReadPoint(r, g, &i, &block.base)) return false;
        }
        if (block.name.empty()) return Fail(r, p.line, "a block without a name");
        if (!names.insert(UpperName(block.name)).second)
            return Fail(r, p.line, "block " + block.name + " is defined twice");
        if (!ParseEntityList(r, &block.entities, "ENDBLK", "a block")) return false;
        r.file->blocks.push_back(std::move(block));
    }
}

bool ParseSections(Reader& r) {
    std::set<std::string> seen;
    for (;;) {
        DxfPair p;
        if (!NextGroup(&r.cursor, &p, r.error)) {
            if (!r.error->message.empty()) return false;
            return Fail(r, r.cursor.line, "the file ends without EOF: it is cut short");
        }
        if (p.code != 0) return Fail(r, p.line, "expected SECTION, found group " + std::to_string(p.code));
        if (p.text == "EOF") return true;
        if (p.text != "SECTION") return Fail(r, p.line, "expected SECTION or EOF, found " + Str(p));
        DxfPair name;
        if (!Next(r, &name, "a section")) return false;
        if (name.code != 2) return Fail(r, name.line, "a section without its name (group 2)");
        std::string section = Str(name);
        if (!seen.insert(section).second) return Fail(r, name.line, "a second " + section + " section");
        bool ok = true;
        if (section == "HEADER")
            ok = ParseHeader(r);
        else if (section == "TABLES")
            ok = ParseTables(r);
        else if (section == "BLOCKS")
            ok = ParseBlocks(r);
        else if (section == "ENTITIES")
            ok = ParseEntityList(r, &r.file->entities, "ENDSEC", "the ENTITIES section");
        else
            ok = SkipSection(r, section);
        if (!ok) return false;
    }
}

}  // namespace

std::string UpperName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool ParseDxf(std::string_view bytes, const std::string& name, DxfFile* file, DxfError* error) {
    *file = DxfFile{};
    file->name = name;
    Reader r;
    r.file = file;
    r.error = error;
    if (!OpenDxfCursor(bytes, name, &r.cursor, error)) return false;
    return ParseSections(r);
}

bool ReadDxfFile(const std::string& path, DxfFile* file, DxfError* error) {
    namespace fs = std::filesystem;
    *error = DxfError{path, 0, ""};
    std::error_code ec;
    fs::file_status st = fs::status(fs::u8path(path), ec);
    if (ec || !fs::exists(st)) return error->message = "no such file", false;
    if (fs::is_directory(st)) return error->message = "a directory, not a drawing file", false;
    if (!fs::is_regular_file(st)) return error->message = "not a regular file", false;
    uintmax_t size = fs::file_size(fs::u8path(path), ec);
    if (ec) return error->message = "cannot be read: " + ec.message(), false;
    if (size > kMaxDxfFileBytes)
        return error->message = "the file is larger than " + std::to_string(kMaxDxfFileBytes >> 20) + " MB", false;
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) return error->message = "cannot be opened", false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(size));
    if (static_cast<uintmax_t>(in.gcount()) != size) return error->message = "cannot be read to its end", false;
    return ParseDxf(bytes, path, file, error);
}

}  // namespace vekhost
