// The reader's entities: each kind that becomes figures read group by group, and checked.
#include <cmath>
#include <set>

#include "vekhost/DxfReadParts.h"

namespace vekhost {
namespace dxfread {

namespace {

// Bounds arc and insert angles in degrees, and an ellipse's parameters in radians as well. An
// angle within it is kept as written, not brought into one turn.
constexpr double kMaxAngleDegrees = 1e9;
// The highest spline degree read: beyond it a spline is no drawing's curve, and its evaluation grows
// with the degree's square.
constexpr int64_t kMaxSplineDegree = 25;

// The groups of our own application's extended data, [begin, end) of g; empty when there is none.
void OurXdata(const std::vector<DxfPair>& g, size_t* begin, size_t* end) {
    *begin = *end = g.size();
    // An entity without our section leaves begin and end both at g.size(), so a caller's loop from
    // begin to end simply does not run.
    for (size_t i = XdataStart(g); i < g.size(); ++i) {
        // The name is compared in upper case, so our section is found however its 1001 group is
        // written.
        if (g[i].code != 1001 || UpperName(Str(g[i])) != kOurApplication) continue;
        *begin = i + 1;
        // The section runs up to the next 1001 group or the end of the entity: with our 1001 at
        // index 12 and another application's at 16, the range is [13, 16).
        size_t j = i + 1;
        while (j < g.size() && g[j].code != 1001) ++j;
        *end = j;
        // The first section under our name is the one read; a second would be passed over.
        return;
    }
}

}  // namespace

// Does two jobs: it raises the file's digit count from the text of the value, then refuses a value
// beyond the range. The limit itself passes. A NaN would fail the comparison and be refused too.
// Radii, insert spacings and spline knots come through here as well as points; bulges and angles
// have checks of their own, which leave the digit count alone.
bool CheckCoordinate(Reader& r, const DxfPair& p) {
    r.file->digits = std::max(r.file->digits, SignificantDigits(p.text));
    if (std::fabs(p.number) <= kMaxCoordinate) return true;
    return Fail(r, p.line,
                "the value " + Str(p) + " of group " + std::to_string(p.code) + " is beyond the drawing's range (" +
                    std::to_string(static_cast<long long>(kMaxCoordinate)) + ")");
}

// A point whose x is group g[*i]: its y must follow at once (code + 10), a z may.
bool ReadPoint(Reader& r, const std::vector<DxfPair>& g, size_t* i, Point2* point, double* z) {
    // On success *i is left on the last group taken, not the one after it, because the callers'
    // loops step on with ++i. With 10, 20, 30 at indexes 4, 5, 6 it returns with *i at 6; without
    // the 30, at 5. The codes are relative to x, so the same function reads 10/20/30, 11/21/31 and
    // 1010/1020/1030.
    const DxfPair& x = g[*i];
    if (*i + 1 >= g.size() || g[*i + 1].code != x.code + 10)
        return Fail(
            r, x.line,
            "group " + std::to_string(x.code) + " is not followed by its y (" + std::to_string(x.code + 10) + ")");
    const DxfPair& y = g[*i + 1];
    // Both values are checked before anything is stored, so a refused point leaves *point and *i
    // as they were.
    if (!CheckCoordinate(r, x) || !CheckCoordinate(r, y)) return false;
    *point = Point2{x.number, y.number};
    *i += 1;
    // Set first, so that a point without a z group counts as lying at height 0.
    if (z) *z = 0.0;
    if (*i + 1 < g.size() && g[*i + 1].code == x.code + 20) {
        *i += 1;
        // Callers that pass no z still have the group stepped over, so their loops never meet it.
        if (z) *z = g[*i].number;
    }
    return true;
}

namespace {

// The codes met so far in one entity. The set serves twice: Once refuses a repeat through it, and
// the parsers ask it at the end whether a required group came. CommonGroup and the parser of the
// kind share one set over two passes of the same groups, so a code must be claimed by one of them
// alone: were CommonGroup to claim 70, every LWPOLYLINE with flags would be refused as giving it
// twice.
struct Fields {
    std::set<int> seen;
};

// A single-valued group given twice is refused: the file would mean two things at once.
bool Once(Reader& r, Fields* f, const DxfPair& p) {
    // insert().second is false when the code was already in the set.
    if (f->seen.insert(p.code).second) return true;
    return Fail(r, p.line, "group " + std::to_string(p.code) + " is given twice");
}

// The groups every entity may carry: layer, colour, line type, visibility, space, extrusion.
bool CommonGroup(Reader& r, Fields* f, const DxfPair& p, DxfEntity* e, double extrusion[3]) {
    switch (p.code) {
        case 8:
            if (!Once(r, f, p)) return false;
            if (p.text.empty()) return Fail(r, p.line, "an empty layer name");
            e->layer = Name(r, p);
            return true;
        case 6:
            if (!Once(r, f, p)) return false;
            e->lineType = Name(r, p);
            return true;
        case 62:
            if (!Once(r, f, p)) return false;
            // Tested on the wide integer, before the narrowing to int below. 0 and 256 are let in
            // because they mean by block and by layer.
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
            // Sets a reason for leaving the entity out but does not stop the reading: its groups
            // are still checked and can still refuse the file. If both 60 and 67 are 1, the later
            // one in the file gives the reason.
            if (p.integer == 1) e->skipped = "invisible entities";
            return true;
        case 67:
            if (p.integer == 1) e->skipped = "entities in paper space";
            return true;
        case 210:
        case 220:
        case 230:
            if (!Once(r, f, p)) return false;
            // 210, 220 and 230 become indexes 0, 1 and 2. A component not given keeps the caller's
            // default of (0, 0, 1), so a lone 230 of -1 gives (0, 0, -1).
            extrusion[(p.code - 210) / 10] = p.number;
            return true;
        default:
            // Groups not known here are no error: the parser of the kind goes over the same groups
            // afterwards.
            return true;
    }
}

// Has to run after the whole pass over the common groups, since the three components arrive
// singly. The direction is brought to unit length first: (0, 0, -2) gives z = -1, planar and
// mirrored, while (0, 1, 0) gives z = 0 and is neither. The tolerance of 1e-12 on z allows a tilt
// of about 1.4e-6 radians, because z falls off with half the square of the angle.
bool FinishExtrusion(Reader& r, int line, const double extrusion[3], DxfEntity* e) {
    double len = std::sqrt(extrusion[0] * extrusion[0] + extrusion[1] * extrusion[1] + extrusion[2] * extrusion[2]);
    // Written as !(len > 0) so that a NaN is refused along with zero; the finite test catches
    // components whose squares overflow.
    if (!(len > 0.0) || !std::isfinite(len)) return Fail(r, line, "an extrusion direction of no length");
    double z = extrusion[2] / len;
    e->planar = std::fabs(std::fabs(z) - 1.0) < 1e-12;
    e->mirrored = e->planar && z < 0.0;
    return true;
}

// Reads our section as a row of marks, each a word in a 1000 group followed by the groups that
// word calls for. Each branch moves i to the last group of its mark, and the loop steps to the
// next word. An entity without our section passes with its marks unset.
bool ParseOurFigureMarks(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e) {
    size_t i, end;
    OurXdata(g, &i, &end);
    for (; i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code != 1000)
            return Fail(r, p.line, "unexpected group " + std::to_string(p.code) + " in our extended data");
        std::string word = Str(p);
        // Measured against the end of our section, not of the entity, so a mark cut short is not
        // completed with the next application's groups.
        auto need = [&](size_t n) { return i + n < end; };
        if (word == "FIGURE") {
            e->figure.present = true;
        } else if (word == "CLOSED" || word == "OPEN") {
            (word == "CLOSED" ? e->figure.closed : e->figure.open) = true;
        } else if (word == "CORNER") {
            // Five groups must follow the word: piece, kind, and the vertex's x, y and z (1010,
            // 1020, 1030).
            if (!need(5) || g[i + 1].code != 1071 || g[i + 2].code != 1070 || g[i + 3].code != 1010)
                return Fail(r, p.line, "a CORNER mark needs a piece (1071), a kind (1070) and a vertex (1010)");
            DxfCornerMark m;
            m.piece = static_cast<int32_t>(g[i + 1].integer);
            m.kind = static_cast<int32_t>(g[i + 2].integer);
            if (m.kind != kKindCorner && m.kind != kKindChamfer)
                return Fail(r, g[i + 2].line, "a CORNER mark of kind " + Str(g[i + 2]) + " (7 or 8 expected)");
            // Puts i on the vertex's x, where ReadPoint expects it. With the word at index 20, i
            // becomes 23, ReadPoint leaves it at 25, and the loop goes on at 26.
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
            e->partNumber = Name(r, g[i + 1]);
            e->partName = Name(r, g[i + 2]);
            i += 2;
        } else {
            // An unknown word refuses the file, because the number of groups belonging to it is
            // not known and the reading could not find the next mark. A new mark therefore needs
            // its branch here before files carrying it can be read.
            return Fail(r, p.line, "'" + word + "' is not one of our marks");
        }
    }
    return true;
}

// The end points may come in either order. Their heights are dropped, since ReadPoint is given
// nowhere to put them. Extended data is kept out by ending the loop at XdataStart.
bool ParseLine(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        int c = g[i].code;
        if (c == 10 || c == 11) {
            if (!Once(r, f, g[i])) return false;
            if (!ReadPoint(r, g, &i, c == 10 ? &e->a : &e->b)) return false;
        } else if (c == 20 || c == 21) {
            // ReadPoint takes the y along with its x, so a y met by the loop itself has no x
            // directly before it. The other parsers rely on the same thing for their group 20.
            return Fail(r, g[i].line, "group " + std::to_string(c) + " without its x");
        }
    }
    // A missing group has no line of its own, so the message names the line where the entity
    // starts.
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

// For angles in degrees; like the coordinate check it is written so that a NaN is refused.
bool CheckAngle(Reader& r, const DxfPair& p) {
    if (std::fabs(p.number) <= kMaxAngleDegrees) return true;
    return Fail(r, p.line, "the angle " + Str(p) + " is out of range");
}

bool ParseCircleOrArc(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    // InterpretEntity must have set the kind before the call. In a CIRCLE, groups 50 and 51 are
    // passed over rather than refused.
    bool arc = e->kind == DxfKind::kArc;
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 10) {
            if (!Once(r, f, p) || !ReadPoint(r, g, &i, &e->a)) return false;
        } else if (p.code == 20) {
            return Fail(r, p.line, "group 20 without its x");
        } else if (p.code == 40) {
            if (!Once(r, f, p)) return false;
            // Zero and negative radii are refused here; CheckCoordinate below then sets the upper
            // bound.
            if (!(p.number > 0.0)) return Fail(r, p.line, "a radius of " + Str(p) + " (it must be positive)");
            if (!CheckCoordinate(r, p)) return false;
            e->radius = p.number;
        } else if (arc && (p.code == 50 || p.code == 51)) {
            // The two angles are stored as written and not put in order: an arc from 350 to 10
            // keeps a start greater than its end.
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

// Gathers vertices as they come and compares their number with the declared one at the end, so the
// count group may stand anywhere among them.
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
            // Bit 1 of the flags means closed; the other bits are not looked at.
            e->closed = (p.integer & 1) != 0;
        } else if (p.code == 10) {
            // Group 10 opens a new vertex, so it repeats and must not go through Once.
            DxfVertex v;
            if (!ReadPoint(r, g, &i, &v.p)) return false;
            e->vertices.push_back(v);
        } else if (p.code == 20) {
            return Fail(r, p.line, "group 20 without its x");
        } else if (p.code == 42) {
            if (e->vertices.empty()) return Fail(r, p.line, "a bulge before the first vertex");
            if (!CheckBulge(r, p)) return false;
            // A bulge belongs to the vertex opened last: 10, 20, 42, 10, 20 gives a bulge to the
            // first vertex and leaves the second at 0, a straight piece.
            e->vertices.back().bulge = p.number;
        }
    }
    // -1 still standing means that group 90 never came. A declared 0 with no vertices passes, so a
    // polyline may leave here empty.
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
                e->block = Name(r, p);
                break;
            case 10:
                // The insertion point is in the insert's own coordinates; planar and mirrored, set
                // earlier from the extrusion, say how those lie in the drawing.
                if (!Once(r, f, p) || !ReadPoint(r, g, &i, &e->a)) return false;
                break;
            case 20:
                return Fail(r, p.line, "group 20 without its x");
            case 41:
            case 42:
            case 43:
                if (!Once(r, f, p)) return false;
                if (p.code == 43) break;  // the z scale does not touch a plane drawing
                // The bounds are on the size, not the sign: a scale of -1, which mirrors the
                // block, passes, while 0 and anything smaller than 1e-6 are refused because the
                // copy would collapse.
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
                // Negative counts are refused, but a count of 0 is read as 1, so an insert has at
                // least one column and one row.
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
    // An INSERT without its point is placed at the origin, where a POINT without one is refused.
    if (!f->seen.count(10)) e->a = Point2{0.0, 0.0};
    return true;
}

// A count group of a SPLINE: no larger than the entity's groups could hold.
bool ReadCount(Reader& r, Fields* f, const DxfPair& p, size_t room, int64_t* count) {
    // The bound is tested before *count is written, so a refused count leaves the caller's -1 in
    // place.
    if (!Once(r, f, p)) return false;
    if (p.integer < 0 || static_cast<uint64_t>(p.integer) > room)
        return Fail(r, p.line,
                    "a count of " + Str(p) + " where the entity has room for at most " + std::to_string(room));
    *count = p.integer;
    return true;
}

// The groups of a SPLINE: its degree, knots, weights and control points (fit points are what another
// program fitted the curve to: the control points are the curve). Its control points are world points; a
// spline whose points do not all lie at one height is not a plane figure.
bool ReadSplineGroups(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f, int64_t declared[3],
                      bool* level) {
    DxfSplineCurve& s = e->spline;
    double height = 0.0;
    *level = true;
    // Knots (40), weights (41) and control points (10) repeat and are gathered in file order, so
    // they do not go through Once; the flags, degree and counts do. Whether the lists fit together
    // is left to ParseSpline, because the counts and the degree need not come first.
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 70) {
            if (!Once(r, f, p)) return false;
            s.closed = (p.integer & 1) != 0;
        } else if (p.code == 71) {
            if (!Once(r, f, p)) return false;
            if (p.integer < 1 || p.integer > kMaxSplineDegree)
                return Fail(r, p.line,
                            "a spline degree of " + Str(p) + " (1 to " + std::to_string(kMaxSplineDegree) + ")");
            s.degree = static_cast<int>(p.integer);
        } else if (p.code >= 72 && p.code <= 74) {
            // Codes 72, 73 and 74 fill declared[0], [1] and [2]: knots, control points and fit
            // points.
            if (!ReadCount(r, f, p, g.size(), &declared[p.code - 72])) return false;
        } else if (p.code == 40) {
            if (!CheckCoordinate(r, p)) return false;
            // Equal knots are allowed, as in 0, 0, 0, 1, 1, 1; only a step down is refused.
            if (!s.knots.empty() && p.number < s.knots.back())
                return Fail(r, p.line, "a knot of " + Str(p) + " below the one before it");
            s.knots.push_back(p.number);
        } else if (p.code == 41) {
            // Weights must be positive: the curve is divided by their blended sum, which a zero or
            // negative weight could bring to nothing.
            if (!(p.number > 1e-9 && p.number < 1e9)) return Fail(r, p.line, "a spline weight of " + Str(p));
            s.weights.push_back(p.number);
        } else if (p.code == 10) {
            Point2 q;
            double z = 0.0;
            if (!ReadPoint(r, g, &i, &q, &z)) return false;
            // The first control point sets the height that the others are held to. The tolerance
            // is 1e-9 drawing units up to a height of 1 and grows with it beyond: at a height of
            // 5000 it is 5e-6.
            if (s.control.empty()) height = z;
            *level = *level && std::fabs(z - height) <= 1e-9 * std::max(1.0, std::fabs(height));
            s.control.push_back(q);
        } else if (p.code == 20) {
            return Fail(r, p.line, "group 20 without its x");
        }
    }
    return true;
}

// Checks that the gathered lists make up one curve. The order matters: the sizes are settled
// before knots are looked up by index. A spline that is left out may return with its curve
// incomplete, so a caller has to look at `skipped` before using it.
bool ParseSpline(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f) {
    int64_t declared[3] = {-1, -1, -1};  // knots, control points, fit points
    bool level = true;
    if (!ReadSplineGroups(r, g, e, f, declared, &level)) return false;
    const DxfSplineCurve& s = e->spline;
    // A count left at -1 was not given and is not held against the list. The fit point count is
    // not compared, since those points are not kept.
    if (declared[1] >= 0 && static_cast<size_t>(declared[1]) != s.control.size())
        return Fail(r, e->line,
                    "SPLINE declares " + std::to_string(declared[1]) + " control points and has " +
                        std::to_string(s.control.size()));
    if (declared[0] >= 0 && static_cast<size_t>(declared[0]) != s.knots.size())
        return Fail(
            r, e->line,
            "SPLINE declares " + std::to_string(declared[0]) + " knots and has " + std::to_string(s.knots.size()));
    // Comes before the degree and knot checks, which a spline given by fit points alone need not
    // meet. A reason set earlier, such as paper space, is kept.
    if (s.control.empty()) {
        if (e->skipped.empty()) e->skipped = "splines given by fit points alone";
        return true;
    }
    if (s.degree < 1) return Fail(r, e->line, "SPLINE without its degree (71)");
    size_t n = s.control.size(), p = static_cast<size_t>(s.degree);
    if (n < p + 1)
        return Fail(r, e->line,
                    "SPLINE of degree " + std::to_string(p) + " with " + std::to_string(n) + " control points");
    // A B-spline has one knot for each control point plus its degree plus one: a cubic with 4
    // control points needs 4 + 3 + 1 = 8.
    if (s.knots.size() != n + p + 1)
        return Fail(r, e->line,
                    "SPLINE of " + std::to_string(n) + " control points and degree " + std::to_string(p) + " has " +
                        std::to_string(s.knots.size()) + " knots (" + std::to_string(n + p + 1) + " expected)");
    if (!s.weights.empty() && s.weights.size() != n)
        return Fail(
            r, e->line,
            "SPLINE has " + std::to_string(s.weights.size()) + " weights for " + std::to_string(n) + " control points");
    // The curve is defined from knots[p] to knots[n]. For a cubic with 4 control points and knots
    // 0, 0, 0, 0, 1, 1, 1, 1 that is knots[3] = 0 to knots[4] = 1. Both indexes are in range only
    // because the knot count was checked above.
    if (!(s.knots[p] < s.knots[n])) return Fail(r, e->line, "SPLINE whose knots leave no span to draw");
    // Comes last, so a malformed spline is refused even when it would have been left out for its
    // height.
    if (!level && e->skipped.empty()) e->skipped = "splines out of the drawing plane";
    return true;
}

// An ELLIPSE: centre (10), the end of its major axis from the centre (11), the minor axis's ratio to it
// (40), start and end parameters in radians (41, 42). Its points are world points in the plane its
// extrusion names: seen from below (-Z), the minor axis points the other way.
bool ParseEllipse(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, Fields* f, double extrusionZ) {
    DxfEllipseCurve& c = e->ellipse;
    double ratio = 0.0, majorZ = 0.0;
    // Groups 41 and 42 may be missing: the ellipse is then whole, from 0 to a full turn.
    c.start = 0.0;
    c.end = 2 * 3.14159265358979323846;
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 10 || p.code == 11) {
            if (!Once(r, f, p) ||
                !ReadPoint(r, g, &i, p.code == 10 ? &c.centre : &c.major, p.code == 11 ? &majorZ : nullptr))
                return false;
        } else if (p.code == 20 || p.code == 21) {
            return Fail(r, p.line, "group " + std::to_string(p.code) + " without its x");
        } else if (p.code == 40) {
            if (!Once(r, f, p)) return false;
            // A ratio a hair above 1 is taken for rounding and brought back to 1 below:
            // 1.0000000005 becomes 1, while 1.1 is refused.
            if (!(p.number > 0.0 && p.number <= 1.0 + 1e-9))
                return Fail(r, p.line, "an axis ratio of " + Str(p) + " (above 0, at most 1)");
            ratio = std::min(p.number, 1.0);
        } else if (p.code == 41 || p.code == 42) {
            if (!Once(r, f, p)) return false;
            if (!(std::fabs(p.number) <= kMaxAngleDegrees))
                return Fail(r, p.line, "the parameter " + Str(p) + " is out of range");
            (p.code == 41 ? c.start : c.end) = p.number;
        }
    }
    if (!f->seen.count(10) || !f->seen.count(11) || !f->seen.count(40))
        return Fail(r, e->line, "ELLIPSE without its centre, major axis and ratio");
    // Measured in the drawing plane alone, so a major axis standing straight up has no length here
    // and is refused.
    double major = std::hypot(c.major.x, c.major.y);
    if (!(major > 0.0)) return Fail(r, e->line, "ELLIPSE with a major axis of no length");
    // The axis may rise by a billionth of its length before the ellipse counts as tilted. The
    // centre's height is not asked for, as it does not tilt anything.
    if (std::fabs(majorZ) > 1e-9 * major && e->skipped.empty()) e->skipped = "ellipses out of the drawing plane";
    double side = extrusionZ < 0 ? -1.0 : 1.0;
    // The major axis turned a quarter turn and scaled by the ratio: major (4, 0) and ratio 0.5
    // give minor (0, 2) seen from above and (0, -2) from below. The sign of the extrusion is thus
    // already worked into the curve.
    c.minor = Point2{-side * ratio * c.major.y, side * ratio * c.major.x};
    return true;
}

}  // namespace

// Reads the entity's groups into *e; for POLYLINE, *polyFlags receives its flags. *follows tells
// whether member entities (vertices, attributes) follow up to a SEQEND. Kinds that do not become
// figures are not read at all: they are carried through.
bool InterpretEntity(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, int* polyFlags, bool* follows) {
    // The caller must have set e->type and e->line, and given *polyFlags and *follows starting
    // values: each is written only when its group is present.
    const std::string& t = e->type;
    static const char* const kFigureKinds[] = {"LINE",   "POINT",    "CIRCLE", "ARC",    "LWPOLYLINE",
                                               "INSERT", "POLYLINE", "SPLINE", "ELLIPSE"};
    bool figureKind = false;
    for (const char* k : kFigureKinds) figureKind = figureKind || t == k;
    size_t xdata = XdataStart(g);
    // This first pass serves kinds that are not read as well: their handle, layer, space and
    // whether members follow are still needed. It runs before CheckRead, so it tests `valid`
    // itself and passes over a bad group instead of refusing it.
    for (size_t i = 0; i < xdata; ++i) {
        if (g[i].code == 5 && g[i].valid) e->handle = Str(g[i]);
        if (g[i].code == 8 && !g[i].text.empty()) e->layer = Name(r, g[i]);
        if (g[i].code == 67 && g[i].valid && g[i].integer == 1) e->paperSpace = true;
        if (g[i].code == 66 && g[i].valid) *follows = g[i].integer != 0;
    }
    if (!figureKind) {
        // Leaves before CheckRead, so a malformed group in a kind that is not drawn does not
        // refuse the file here.
        Tolerate(r, g, t + " entities");
        e->kind = DxfKind::kOther;
        return true;
    }
    // Has to stay ahead of the parsers below, which use a group's number or integer without
    // testing `valid` themselves.
    if (!CheckRead(r, g, "handles and pointers of entities")) return false;
    Fields f;
    double extrusion[3] = {0.0, 0.0, 1.0};
    // The common groups go through completely before the parser of the kind starts, so the reasons
    // for leaving out and the extrusion are known to it.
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
    if (t == "SPLINE") {
        e->kind = DxfKind::kSpline;
        e->planar = true;  // its points are world points: its height says whether it is plane
        return ParseSpline(r, g, e, &f);
    }
    if (t == "ELLIPSE") {
        e->kind = DxfKind::kEllipse;
        // Kept aside because the next line overwrites it. The ellipse is still parsed after a
        // reason is set, so a malformed one is refused all the same.
        bool planar = e->planar;
        e->planar = true;
        if (!planar && e->skipped.empty()) e->skipped = "ellipses out of the drawing plane";
        return ParseEllipse(r, g, e, &f, extrusion[2]);
    }
    // What is left is POLYLINE. A name added to kFigureKinds without a branch above would fall
    // through to here and be read as one.
    e->kind = DxfKind::kPolyline;
    for (size_t i = 0; i < xdata; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 70) *polyFlags = static_cast<int>(p.integer);
    }
    // Of the flags, bit 1 is closed, 8 a 3-D polyline, and 16 and 64 the two kinds of mesh.
    e->closed = (*polyFlags & 1) != 0;
    // A 3-D polyline's vertices are world points, whatever its extrusion: many programs write flat
    // outlines so, and one whose vertices all lie at one height is a plane figure (ParseVertex tells).
    if (*polyFlags & 8) e->planar = true, e->mirrored = false, e->worldVertices = true;
    // Meshes and polyface meshes are not figures.
    if (*polyFlags & (16 | 64)) e->skipped = "polygon and polyface meshes";
    // The polyline leaves here without vertices: they are entities of their own, added one at a
    // time by ParseVertex, which needs worldVertices to be set by then.
    return true;
}

// Adds one VERTEX to its polyline. Calls must follow the file's order, since the vertices are
// appended and the first one kept sets the height for the rest.
bool ParseVertex(Reader& r, const std::vector<DxfPair>& g, int line, DxfEntity* poly) {
    if (!CheckRead(r, g, "handles and pointers of entities")) return false;
    // A fresh set for each vertex, as each has its own 10 and 42.
    Fields f;
    DxfVertex v;
    bool havePoint = false;
    int flags = 0;
    double z = 0.0;
    for (size_t i = 0, end = XdataStart(g); i < end; ++i) {
        const DxfPair& p = g[i];
        if (p.code == 10) {
            if (!Once(r, &f, p) || !ReadPoint(r, g, &i, &v.p, &z)) return false;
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
    // Tested before the flags, so even a frame control point that is then dropped must have its
    // position.
    if (!havePoint) return Fail(r, line, "VERTEX without its position");
    // A spline's frame control points are not on the curve the polyline shows.
    if (flags & 16) return true;
    // Frame points have already returned, so the height comes from the first vertex that is kept.
    // In a 3-D polyline with heights 2.5, 2.5 and 2.6, the third has it left out of the drawing.
    // Other polylines keep an elevation of 0, and their vertices' heights change nothing.
    if (poly->worldVertices && poly->vertices.empty()) poly->elevation = z;
    bool level = std::fabs(z - poly->elevation) <= 1e-9 * std::max(1.0, std::fabs(poly->elevation));
    if (poly->worldVertices && !level && poly->skipped.empty()) poly->skipped = "3-D polylines out of the drawing plane";
    // Added even when the polyline is to be left out, so its list of vertices stays complete.
    poly->vertices.push_back(v);
    return true;
}

}  // namespace dxfread
}  // namespace vekhost
