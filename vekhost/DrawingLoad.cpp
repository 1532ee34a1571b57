// Loading a read DXF file into the drawing: its entities into pieces (inserts expanded into parts,
// curves fitted with arcs), then the pieces chained into figures.
#include "vekhost/DrawingLoad.h"

#include <algorithm>
#include <cmath>

#include "vekhost/DrawingLoadParts.h"
#include "vekhost/DxfBulge.h"
#include "vekhost/DxfCurves.h"

namespace vekhost {

namespace drawingload {

namespace {

// x' = a x + b y + e, y' = c x + d y + f
struct Affine {
    // The defaults are the identity, so the makers below set just the numbers that differ, and
    // Affine{} serves as the placement of entities outside blocks.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Point2 Apply(const Affine& m, Point2 p) { return Point2{m.a * p.x + m.b * p.y + m.e, m.c * p.x + m.d * p.y + m.f}; }
// The map of a vector: its linear part alone.
Point2 Linear(const Affine& m, Point2 v) { return Point2{m.a * v.x + m.b * v.y, m.c * v.x + m.d * v.y}; }

// m then n: the transform that applies n first, then m.
Affine Compose(const Affine& m, const Affine& n) {
    Affine r;
    r.a = m.a * n.a + m.b * n.c;
    r.b = m.a * n.b + m.b * n.d;
    r.c = m.c * n.a + m.d * n.c;
    r.d = m.c * n.b + m.d * n.d;
    // The offset of n goes through m's linear part before m's own offset is added. With m scaling
    // by 2 and n moving by (3, 0), e is 6: the point (1, 0) goes to (4, 0) and then (8, 0), which
    // is 2 * 1 + 6.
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
    // Positive angles turn counter-clockwise: 90 degrees carries (1, 0) to (0, 1).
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

// Negative when the map mirrors, which reverses the direction of arcs and the sign of bulges.
double Det(const Affine& m) { return m.a * m.d - m.b * m.c; }

// True when the transform keeps circles circles (rotation, uniform scale, reflection); *scale its factor.
bool Conformal(const Affine& m, double* scale) {
    // s1 and s2 are the lengths to which the unit x and y vectors are carried, and dot shows
    // whether their images stay perpendicular. Scaling by (2, 2) passes with factor 2 and (-1, 1)
    // with factor 1, while (2, 1) fails. The tolerances are relative, so the test works alike for
    // tiny and huge scales.
    double s1 = std::hypot(m.a, m.c), s2 = std::hypot(m.b, m.d);
    double dot = m.a * m.b + m.c * m.d;
    *scale = std::sqrt(std::fabs(Det(m)));
    return std::fabs(s1 - s2) <= 1e-9 * std::max(s1, s2) && std::fabs(dot) <= 1e-9 * s1 * s2;
}

// The count runs over the whole drawing, expanded copies included, and passing the limit ends the
// load.
bool CountElements(Loader& l, size_t n, int line) {
    l.elementCount += n;
    if (l.elementCount <= kMaxDrawingElements) return true;
    return Fail(l, line,
                "the drawing expands to more than " + std::to_string(kMaxDrawingElements) +
                    " elements (inserts nested too often?)");
}

// Counts one thing left out under its reason. Leaving something out is no failure, which is why
// callers write "return Skip(...), true".
void Skip(Loader& l, const std::string& why) { ++l.report->skipped[why]; }

// Every number of the record's kind within the drawing's range.
bool InRange(const ElementRecord& r) {
    // The numbers checked are doubles that start at byte 8 of the record: four for a line, three
    // for a circle, seven for an arc and two for a point.
    size_t fields = r.kind == kKindLine ? 4 : r.kind == kKindCircle ? 3 : r.kind == kKindArc ? 7 : 2;
    for (size_t i = 0; i < fields; ++i)
        if (!(std::fabs(RecordDouble(r, 8 + 8 * i)) <= kMaxCoordinate)) return false;
    return true;
}

// Half a unit of the last digit a writer of `digits` significant digits keeps of v: how far the value
// written may lie from the value drawn.
double WrittenSlack(double v, int digits) {
    if (digits <= 0 || v == 0.0) return 0.0;
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - digits + 1);
}

// How far the entity's ends may lie from where its writer drew them, for the digits the file keeps: a
// point's coordinates; an arc's ends, computed from its centre, radius and angles, move with all three.
double EntitySlack(const Loader& l, const DxfEntity& e, const Affine& m) {
    int digits = l.file->digits;
    auto point = [&](Point2 p) { return std::max(WrittenSlack(p.x, digits), WrittenSlack(p.y, digits)); };
    double slack = 0.0;
    if (e.kind == DxfKind::kLine) slack = std::max(point(e.a), point(e.b));
    if (e.kind == DxfKind::kArc) {
        double degrees = std::max(std::fabs(e.startDegrees), std::fabs(e.endDegrees));
        slack = point(e.a) + WrittenSlack(e.radius, digits) + e.radius * WrittenSlack(degrees, digits) * vek::kPi / 180;
    }
    if (e.kind == DxfKind::kPolyline)
        for (const DxfVertex& v : e.vertices) slack = std::max(slack, point(v.p));
    return slack * std::max(std::hypot(m.a, m.c), std::hypot(m.b, m.d));
}

bool AddPiece(Loader& l, Piece piece) {
    if (piece.elems.empty()) return true;
    for (const ElementRecord& r : piece.elems)
        if (!InRange(r))
            return Fail(l, piece.line,
                        "the entity reaches beyond the drawing's range (an insert's placement or a "
                        "bulge carries it past " +
                            std::to_string(static_cast<long long>(kMaxCoordinate)) + ")");
    if (!CountElements(l, piece.elems.size(), piece.line)) return false;
    // The order equals the piece's index, so it records the sequence in which pieces were read. It
    // must be taken before push_back.
    piece.order = l.pieces.size();
    l.pieces.push_back(std::move(piece));
    return true;
}

Piece NewPiece(Loader& l, const DxfEntity& e, const Style& s, int32_t part) {
    Piece p;
    p.layer = LayerOf(l, s.layer);
    p.part = part;
    p.line = e.line;
    // The source is the index of the top-level entity being loaded, so pieces that come out of a
    // block point back to the outermost insert.
    p.sources.push_back(l.source);
    return p;
}

// A piece of an entity that other pieces may join, with the slack its written digits leave its ends.
Piece NewJoinablePiece(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part) {
    Piece p = NewPiece(l, e, s, part);
    p.slack = EntitySlack(l, e, m);
    return p;
}

// An arc of the entity's own plane, counter-clockwise from start to end, carried into the drawing.
ElementRecord TransformedArc(const Affine& m, double scale, Point2 centre, Point2 start, Point2 end, double radius) {
    // Start and end keep their roles under a mirroring map, so the direction has to flip instead;
    // otherwise the arc would run round the other side of its circle.
    return MakeArcRecord(Apply(m, centre), Apply(m, start), Apply(m, end), radius * scale,
                         Det(m) > 0 ? kArcCounterClockwise : kArcClockwise);
}

bool LoadLine(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part) {
    Point2 a = Apply(m, e.a), b = Apply(m, e.b);
    if (SamePoint(a, b)) return Skip(l, "zero-length elements"), true;
    Piece p = NewJoinablePiece(l, e, m, s, part);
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

// The arc of radius r about c from the angle `from` turning by `sweep` (radians, negative clockwise), in
// the entity's own plane, as the drawing sees it under m: an ellipse's arc wherever m scales unequally.
// Clockwise arcs run their parameter the other way (t = -angle), so that it increases as the curve
// needs.
DxfEllipseCurve ArcUnder(const Affine& m, Point2 c, double r, double from, double sweep) {
    DxfEllipseCurve curve;
    double side = sweep < 0 ? -1.0 : 1.0;
    curve.centre = Apply(m, c);
    curve.major = Linear(m, Point2{r, 0.0});
    curve.minor = Linear(m, Point2{0.0, side * r});
    curve.start = side * from;
    curve.end = curve.start + std::fabs(sweep);
    return curve;
}

// An ellipse's arcs fitted within the fitting tolerance, counted for the report; false, with *why, when
// the fit would take more elements than a figure holds.
bool FitEllipseArcs(Loader& l, const DxfEllipseCurve& curve, CurveFit* fit, std::string* why) {
    if (!FitEllipse(curve, l.options.fitTolerance, kMaxFigureElements, fit, why)) return false;
    l.report->fittedElements += fit->elements.size();
    l.report->fitDeviation = std::max(l.report->fitDeviation, fit->deviation);
    return true;
}

// A circle or an arc of a block that its insert scales unequally: the ellipse (or its arc) it becomes,
// fitted with arcs like any other ellipse.
bool LoadScaledArc(Loader& l, const DxfEntity& e, const DxfEllipseCurve& curve, const Style& s, int32_t part) {
    CurveFit fit;
    std::string why;
    if (!FitEllipseArcs(l, curve, &fit, &why)) return Skip(l, "arcs of inserts scaled unequally not fitted: " + why), true;
    ++l.report->scaledArcs;
    Piece p = NewPiece(l, e, s, part);
    p.closed = fit.closed;
    p.elems = fit.elements;
    p.attrs.assign(p.elems.size(), AttrOf(l, s));
    return AddPiece(l, std::move(p));
}

bool LoadCircle(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part, Point2 centre) {
    double scale = 1;
    if (!Conformal(m, &scale)) return LoadScaledArc(l, e, ArcUnder(m, centre, e.radius, 0.0, 2 * vek::kPi), s, part);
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
    double a0 = e.startDegrees * vek::kPi / 180.0, a1 = e.endDegrees * vek::kPi / 180.0;
    if (!Conformal(m, &scale)) return LoadScaledArc(l, e, ArcUnder(m, e.a, e.radius, a0, sweep * vek::kPi / 180.0), s, part);
    Point2 c = e.a;
    Point2 start{c.x + e.radius * std::cos(a0), c.y + e.radius * std::sin(a0)};
    Point2 end{c.x + e.radius * std::cos(a1), c.y + e.radius * std::sin(a1)};
    ElementRecord arc = TransformedArc(m, scale, c, start, end, e.radius);
    if (SamePoint(ArcStart(arc), ArcEnd(arc))) {
        // Ends that the host cannot tell apart: all but a full turn reads as one, a sliver as nothing.
        if (sweep > 180.0) return LoadCircle(l, e, m, s, part, e.a);
        return Skip(l, "zero-length elements"), true;
    }
    Piece p = NewJoinablePiece(l, e, m, s, part);
    p.elems.push_back(arc);
    p.attrs.push_back(AttrOf(l, s));
    return AddPiece(l, std::move(p));
}

// A polyline's arc from p to q (its bulge b, in the polyline's own plane) under a map m that scales
// unequally: the ellipse's arc it becomes, fitted, its ends put exactly on the mapped vertices so that
// the polyline stays connected. False with *why empty when the fit takes too many elements, with *why
// set for a bulge the reader refuses.
bool ScaledBulge(Loader& l, const Affine& m, Point2 p, Point2 q, double bulge, std::vector<ElementRecord>* out,
                 std::string* why) {
    ElementRecord own{};
    bool flattened = false;
    if (!ElementFromBulge(p, q, bulge, &own, &flattened, why)) return false;
    Point2 from = Apply(m, p), to = Apply(m, q);
    if (own.kind != kKindArc) {
        if (flattened) ++l.report->flattenedArcs;
        out->assign(1, MakeLineRecord(from, to));
        return true;
    }
    Point2 c = ArcCentre(own);
    double start = std::atan2(p.y - c.y, p.x - c.x);
    CurveFit fit;
    std::string unfit;
    if (!FitEllipseArcs(l, ArcUnder(m, c, ArcRadius(own), start, 4 * std::atan(bulge)), &fit, &unfit)) return false;
    ++l.report->scaledArcs;
    *out = fit.elements;
    MoveEnd(&out->front(), from, true);
    MoveEnd(&out->back(), to, false);
    return true;
}

// A polyline's pieces: one run of elements, or several where arcs under unequal scaling cannot be fitted.
bool LoadPolyline(Loader& l, const DxfEntity& e, const Affine& parent, const Style& s, int32_t part) {
    Affine m = Compose(parent, Ocs(e));
    double scale = 1;
    bool conformal = Conformal(m, &scale);
    bool reflect = Det(m) < 0;
    const size_t n = e.vertices.size();
    size_t segments = e.closed ? n : (n > 0 ? n - 1 : 0);
    LineAttr attr = AttrOf(l, s);
    Piece run = NewJoinablePiece(l, e, m, s, part);
    run.sealed = e.figure.present;
    run.foreign = !e.figure.present;
    run.mark = e.figure.present ? &e.figure : nullptr;
    std::vector<Piece> runs;
    bool refitted = false;  // pieces became several: our marks, by piece, no longer fit
    for (size_t i = 0; i < segments; ++i) {
        const DxfVertex& v = e.vertices[i];
        Point2 p = Apply(m, v.p), q = Apply(m, e.vertices[(i + 1) % n].p);
        if (SamePoint(p, q)) {
            if (!e.figure.present) continue;  // repeated vertices of other writers' files say nothing
            return Fail(l, e.line, "our polyline has two vertices in one place (piece " + std::to_string(i) + ")");
        }
        bool arc = std::fabs(v.bulge) >= 1e-12;
        if (arc && !conformal) {
            std::vector<ElementRecord> fitted;
            std::string why;
            if (!ScaledBulge(l, m, v.p, e.vertices[(i + 1) % n].p, v.bulge, &fitted, &why)) {
                if (!why.empty()) return Fail(l, e.line, why);
                Skip(l, "arcs of inserts scaled unequally not fitted: more elements than a figure holds");
                if (!run.elems.empty()) runs.push_back(run), run.elems.clear(), run.attrs.clear();
                continue;
            }
            run.elems.insert(run.elems.end(), fitted.begin(), fitted.end());
            run.attrs.insert(run.attrs.end(), fitted.size(), attr);
            refitted = true;
            continue;
        }
        ElementRecord element{};
        bool flattened = false;
        std::string why;
        if (!ElementFromBulge(p, q, reflect ? -v.bulge : v.bulge, &element, &flattened, &why))
            return Fail(l, e.line, why);
        if (flattened) ++l.report->flattenedArcs;
        run.elems.push_back(element);
        run.attrs.push_back(attr);
    }
    bool whole = runs.empty();
    if (!run.elems.empty()) runs.push_back(run);
    if (!whole || refitted)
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

// A spline or an ellipse: the curve carried into the drawing (an affine map keeps a spline a spline of
// its mapped control points, and an ellipse one of its mapped axes), then fitted with arcs there.
bool LoadCurve(Loader& l, const DxfEntity& e, const Affine& m, const Style& s, int32_t part) {
    CurveFit fit;
    std::string why;
    bool spline = e.kind == DxfKind::kSpline;
    bool fitted = false;
    if (spline) {
        // A copy is mapped because the entity may sit in a block that is inserted again under
        // another placement. Fitting after the mapping makes the tolerance hold in drawing units,
        // whatever the block's scale.
        DxfSplineCurve curve = e.spline;
        for (Point2& p : curve.control) p = Apply(m, p);
        fitted = FitSpline(curve, l.options.fitTolerance, kMaxFigureElements, &fit, &why);
    } else {
        DxfEllipseCurve curve = e.ellipse;
        curve.centre = Apply(m, curve.centre);
        // The axes are directions from the centre, so they take the linear part alone; adding the
        // offset would distort the ellipse.
        curve.major = Linear(m, curve.major);
        curve.minor = Linear(m, curve.minor);
        fitted = FitEllipse(curve, l.options.fitTolerance, kMaxFigureElements, &fit, &why);
    }
    // A curve that cannot be fitted is reported with the reason, and the load goes on without it.
    if (!fitted) return Skip(l, std::string(spline ? "splines" : "ellipses") + " not fitted: " + why), true;
    Piece p = NewPiece(l, e, s, part);
    p.closed = fit.closed;
    p.elems = fit.elements;
    p.attrs.assign(p.elems.size(), AttrOf(l, s));
    ++l.report->fittedCurves;
    l.report->fittedElements += p.elems.size();
    // The report keeps the largest deviation of the fitted curves, not their sum.
    l.report->fitDeviation = std::max(l.report->fitDeviation, fit.deviation);
    return AddPiece(l, std::move(p));
}

bool LoadEntity(Loader& l, const DxfEntity& e, const Affine& m, const Inherit& in, int32_t part, int depth);

std::string NewPartNumber(Loader& l) {
    std::string number;
    // Passes over numbers already handed out and those marked on top-level inserts, including
    // inserts still to come. If the counter stands at 1 and "1" is marked, the answer is "2".
    do number = std::to_string(l.nextPartNumber++);
    while (l.partNumbers.count(number) || l.markedNumbers.count(number));
    l.partNumbers.insert(number);
    return number;
}

// An insert: its block's entities under its placement (each copy of an array); the top insert is a
// part of the drawing, named after its block (an anonymous block gives a part without a name).
bool LoadInsert(Loader& l, const DxfEntity& e, const Affine& parent, const Inherit& in, int32_t part, int depth) {
    // Block names are matched without regard to case, as the table's keys went through UpperName
    // too.
    auto found = l.blocks.find(UpperName(e.block));
    if (found == l.blocks.end()) return Fail(l, e.line, "INSERT of block " + e.block + ", which is not defined");
    const DxfBlock& block = *found->second;
    if ((block.flags & 4) != 0) return Skip(l, "inserts of external references"), true;
    // The stack holds the blocks being expanded at this moment, so a loop through several blocks,
    // A in B in A, is found as well. Using one block twice side by side is fine, because its name
    // is taken off after each insert.
    for (const std::string& name : l.insertStack)
        if (name == UpperName(block.name)) return Fail(l, e.line, "block " + block.name + " inserts itself");
    if (depth + 1 > kMaxInsertDepth)
        return Fail(l, e.line, "inserts nested deeper than " + std::to_string(kMaxInsertDepth));
    if (!e.planar) return Skip(l, "inserts out of the drawing plane"), true;
    // A negative part means the insert is not inside another one. Nested inserts arrive with their
    // parent's part and add their pieces to it.
    if (part < 0) {
        // A marked number is kept if it is still free. When two inserts carry the same one, the
        // first keeps it and the second gets a new number.
        std::string number = e.hasPartMark && !e.partNumber.empty() && !l.partNumbers.count(e.partNumber)
                                 ? e.partNumber
                                 : NewPartNumber(l);
        l.partNumbers.insert(number);
        std::string name = e.hasPartMark ? e.partName : (block.name[0] == '*' ? std::string() : block.name);
        part = VekHstCreatePart(number.c_str(), name.c_str());
        ++l.report->parts;
    }
    Style own = StyleOf(l, e, in);
    // The children inherit the insert's style as resolved here, not the one the insert itself was
    // given, so inheritance works level by level.
    Inherit down{own.layer, own.aci, own.trueColour, own.lineType};
    l.insertStack.push_back(UpperName(block.name));
    // Composed maps act from right to left: a point is rotated, moved to the insertion point,
    // taken out of the insert's own plane and then placed by the parent.
    Affine placed = Compose(Compose(parent, Ocs(e)), Compose(Translation(e.a.x, e.a.y), Rotation(e.rotationDegrees)));
    for (int row = 0; row < e.rows; ++row) {
        for (int col = 0; col < e.columns; ++col) {
            // The array step lies outside the scaling but inside the rotation, so spacings are not
            // scaled yet turn with the insert. With base (10, 0), scale 2, insertion point (100,
            // 50), no rotation and column spacing 30, the block's point (11, 0) goes in column 1
            // to (1, 0), (2, 0), (32, 0) and finally (132, 50).
            Affine m = Compose(placed, Translation(col * e.columnSpacing, row * e.rowSpacing));
            m = Compose(Compose(m, Scaling(e.scaleX, e.scaleY)), Translation(-block.base.x, -block.base.y));
            // Copies are counted apart from elements, because nested arrays of empty blocks would
            // add no element and still take nearly endless time.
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

// False means a failure that ends the whole load; an entity left out answers true after being
// counted. LoadInsert calls back into this function for the contents of blocks, with depth one
// higher.
bool LoadEntity(Loader& l, const DxfEntity& e, const Affine& m, const Inherit& in, int32_t part, int depth) {
    if (e.kind == DxfKind::kOther) return true;  // carried through, written back as it is
    if (!e.skipped.empty()) return Skip(l, e.skipped), true;
    if (e.paperSpace) return Skip(l, "entities in paper space"), true;
    if (e.kind == DxfKind::kInsert) return LoadInsert(l, e, m, in, part, depth);
    // Lines and points are stored in world coordinates in DXF, so they need no test of their plane
    // and no Ocs map.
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
        case DxfKind::kSpline:
        case DxfKind::kEllipse:
            return LoadCurve(l, e, m, s, part);
        default:
            return true;
    }
}

}  // namespace

}  // namespace drawingload

bool CheckTolerance(const char* what, double value, double narrowest, double widest, std::string* why) {
    // Both bounds are allowed values, and a NaN or an infinity is refused.
    if (std::isfinite(value) && value >= narrowest && value <= widest) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%s of %g: it must lie between %g and %g drawing units", what, value, narrowest,
                  widest);
    *why = text;
    return false;
}

bool LoadDrawing(DxfFile file, DrawingExtras* extras, LoadReport* report, DxfError* error, Progress* progress,
                 const LoadOptions& options) {
    using namespace drawingload;
    *extras = DrawingExtras{};
    *report = LoadReport{};
    extras->file = std::move(file);
    const DxfFile& f = extras->file;
    report->version = f.version;
    report->units = f.units;
    report->joinTolerance = options.joinTolerance;
    report->fitTolerance = options.fitTolerance;
    report->skipped = f.skipped;
    report->kept = f.unread;
    report->tolerated = f.tolerated;
    report->eofMissing = f.layout.eofMissing;
    report->digits = f.digits;
    Loader l;
    l.file = &f;
    l.extras = extras;
    l.report = report;
    l.error = error;
    l.progress = progress;
    l.options = options;
    for (const DxfBlock& b : f.blocks) l.blocks[UpperName(b.name)] = &b;
    for (const DxfEntity& e : f.entities)
        if (e.kind == DxfKind::kInsert && e.hasPartMark && !e.partNumber.empty()) l.markedNumbers.insert(e.partNumber);
    AssignLayers(l);
    Inherit top;
    bool ok = true;
    for (size_t i = 0; ok && i < f.entities.size(); ++i) {
        l.source = i;
        ok = LoadEntity(l, f.entities[i], Affine{}, top, -1, 0);
        ShowProgress(progress, "reading entities", i + 1, f.entities.size());
    }
    EndProgress(progress);
    if (ok) ok = BuildFigures(l);
    if (!ok) {
        VekHstReset();
        extras->figures.clear();
    }
    return ok;
}

bool LoadDrawingFile(const std::string& path, DrawingExtras* extras, LoadReport* report, DxfError* error,
                     Progress* progress, const LoadOptions& options) {
    DxfFile file;
    // When reading fails, extras and report keep what they held before, as LoadDrawing is what
    // clears them.
    if (!ReadDxfFile(path, &file, error)) return false;
    return LoadDrawing(std::move(file), extras, report, error, progress, options);
}

}  // namespace vekhost
