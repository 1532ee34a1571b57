// The closed pieces a contour is united from: bands of width x, and circles of the minimum radius.
#include "operations/ContourPiece.h"

#include <cmath>

#include "hostapi/VekLib.h"
#include "geometry/Primitives.h"
#include "operations/ContourGeometry.h"

namespace {

using namespace contour;

using geometry::kEpsilon;

// A band's inner arc whose ends would lie closer than this in both coordinates is left out: an arc whose
// ends lie within 1e-6 reads as a full turn, and the end circles, which then cross just behind it, close
// the band by themselves within the arc's chord.
constexpr double kShortestInnerChord = 1e-5;

void Append(ContourPiece* piece, const ElementRecord& rec) {
    if (piece->count < kContourPieceRoom) piece->elements[piece->count++] = rec;
}

// An arc of the piece about `centre`; clockwise unless told.
ElementRecord PieceArc(Point2 centre, Point2 from, Point2 to, double radius, int32_t direction = kArcClockwise) {
    return MakeArcRecord(centre, from, to, radius, direction);
}

bool FarApart(Point2 a, Point2 b, double d) { return std::fabs(a.x - b.x) >= d || std::fabs(a.y - b.y) >= d; }

// The same points travelled clockwise: a counter-clockwise arc from s to e is the clockwise one from e
// to s. A band does not depend on the way its arc runs.
ElementRecord Clockwise(const ElementRecord& arc) {
    if (ArcIsClockwise(arc)) return arc;
    return MakeArcRecord(ArcCentre(arc), ArcEnd(arc), ArcStart(arc), ArcRadius(arc), kArcClockwise);
}

// More than half a turn: the arc's middle and its chord's middle lie on opposite sides of the centre.
bool MoreThanHalfTurn(const ElementRecord& arc) {
    Point2 c = ArcCentre(arc);
    return Dot(Minus(ArcMidPoint(arc), c), Minus(Middle(ArcStart(arc), ArcEnd(arc)), c)) < 0.0;
}

// Where the circles of radius x about a clockwise arc's ends cross on the far side from its middle: on
// the chord's perpendicular bisector, h behind the chord's middle, where h^2 + (chord / 2)^2 = x^2. Circles
// that do not reach each other (an arc of radius a little over x and about half a turn) are joined
// halfway between the inner ends of their half circles.
Point2 EndCirclesMeet(const ElementRecord& arc, double x) {
    Point2 c = ArcCentre(arc), s = ArcStart(arc), e = ArcEnd(arc);
    double half = Length(s, e) / 2.0;
    if (half > x) return Middle(Minus(s, Times(UnitFrom(c, s), x)), Minus(e, Times(UnitFrom(c, e), x)));
    double h = std::sqrt((x - half) * (x + half));
    return Minus(Middle(s, e), Times(UnitAt(ArcMidDirection(arc)), h));
}

// The band of a clockwise arc that is not a full turn, as ArcBandPieces describes it.
ContourPiece BandOf(const ElementRecord& arc, double x) {
    Point2 c = ArcCentre(arc), s = ArcStart(arc), e = ArcEnd(arc);
    double r = ArcRadius(arc), ri = r - x;
    Point2 us = UnitFrom(c, s), ue = UnitFrom(c, e);
    Point2 outerS = Plus(s, Times(us, x)), outerE = Plus(e, Times(ue, x));
    Point2 innerE = Plus(c, Times(ue, ri)), innerS = Plus(c, Times(us, ri));
    ContourPiece piece;
    if (ri > 0.0 && FarApart(innerS, innerE, kShortestInnerChord)) {
        Append(&piece, PieceArc(e, outerE, innerE, x));
        Append(&piece, PieceArc(c, innerE, innerS, ri, kArcCounterClockwise));
        Append(&piece, PieceArc(s, innerS, outerS, x));
    } else {
        Point2 meet = EndCirclesMeet(arc, x);
        Append(&piece, PieceArc(e, outerE, meet, x));
        Append(&piece, PieceArc(s, meet, outerS, x));
    }
    Append(&piece, PieceArc(c, outerS, outerE, r + x));
    return piece;
}

double RoundTo(double v, double scale) {
    return v > 0.0 ? std::trunc(v * scale + 0.5) / scale : std::trunc(v * scale - 0.5) / scale;
}

}  // namespace

double round6(double v) { return RoundTo(v, 1000000.0); }

ContourPiece CirclePiece(Point2 centre, double radius) {
    ContourPiece piece;
    Append(&piece, MakeCircleRecord(centre, radius));
    return piece;
}

ContourPiece StadiumPiece(Point2 S, Point2 E, double x) {
    if (SamePoint(S, E)) return CirclePiece(S, x);
    Point2 m = LeftOf(UnitFrom(S, E));
    Point2 q1 = Plus(S, Times(m, x)), q2 = Plus(E, Times(m, x));
    Point2 q3 = Minus(S, Times(m, x)), q4 = Minus(E, Times(m, x));
    ContourPiece piece;
    Append(&piece, PieceArc(E, q2, q4, x));
    Append(&piece, MakeLineRecord(q4, q3));
    Append(&piece, PieceArc(S, q3, q1, x));
    Append(&piece, MakeLineRecord(q1, q2));
    return piece;
}

int ArcBandPieces(const ElementRecord& arc, double x, ContourPiece (&pieces)[2]) {
    const double r = ArcRadius(arc);
    if (!(r >= kEpsilon)) {
        pieces[0] = CirclePiece(ArcStart(arc), x);
        return 1;
    }
    if (SamePoint(ArcStart(arc), ArcEnd(arc))) {
        pieces[0] = CirclePiece(ArcCentre(arc), r + x);
        return 1;
    }
    const ElementRecord cw = Clockwise(arc);
    if (r > x && Length(ArcStart(arc), ArcEnd(arc)) < 2.0 * x && MoreThanHalfTurn(cw)) {
        Point2 middle = ArcMidPoint(cw);
        ElementRecord first = cw, second = cw;
        SetArcEnd(&first, middle);
        SetArcStart(&second, middle);
        pieces[0] = BandOf(first, x);
        pieces[1] = BandOf(second, x);
        return 2;
    }
    pieces[0] = BandOf(cw, x);
    return 1;
}

bool MinimumRadiusCircle(const ElementRecord& arc, double x, double R, ContourPiece* piece) {
    if (!(R > x) || !ArcIsClockwise(arc) || !(R >= round6(ArcRadius(arc)) + x)) return false;
    Point2 um = UnitAt(ArcMidDirection(arc));
    *piece = CirclePiece(Plus(ArcCentre(arc), Times(um, ArcRadius(arc) + x - R)), R);
    return true;
}

bool CornerCircle(const ElementRecord& own, const ElementRecord& next, double x, double R, ContourPiece* piece) {
    const bool ordinary =
        (own.kind == kKindLine || own.kind == kKindArc) && (next.kind == kKindLine || next.kind == kKindArc);
    if (!(R > x) || !ordinary) return false;
    Point2 in = Heading(own, true), out = Heading(next, false);
    double turn = OutwardTurn(in, out);
    if (!(turn > 0.0) || x * turn < kEpsilon) return false;
    Point2 sum = Plus(LeftOf(in), LeftOf(out));
    Point2 bisector = std::hypot(sum.x, sum.y) < 1e-9 ? in : Times(sum, 1.0 / std::hypot(sum.x, sum.y));
    Point2 corner = own.kind == kKindLine ? LineEnd(own) : ArcEnd(own);
    *piece = CirclePiece(Plus(corner, Times(bisector, x - R)), R);
    return true;
}

ElementCircles CirclesOf(const ElementRecord& own, const ElementRecord& next, double x, double R) {
    ElementCircles c;
    ContourPiece scratch;
    c.hasOwn = own.kind == kKindArc && MinimumRadiusCircle(own, x, R, &c.own);
    const bool nextCircle = next.kind == kKindArc && MinimumRadiusCircle(next, x, R, &scratch);
    c.hasCorner = !c.hasOwn && !nextCircle && CornerCircle(own, next, x, R, &c.corner);
    return c;
}

int32_t CreateClosedChain(const ElementRecord* elements, int count, int32_t layer) {
    if (!elements || count < 1) return -1;
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg == -1) return -1;
    int32_t element = VekFigCreateFigure(seg, &elements[count - 1]);
    for (int i = count - 2; i >= 0 && element != -1; --i) element = VekFigInsertFigure(element, &elements[i]);
    if (element == -1) {
        VekSgmDeleteSegment(seg);
        return -1;
    }
    // Marked closed whatever the host decided when the chain's ends met.
    VekFigSetClosed(seg, 1);
    VekSgmChangeLayer(seg, layer);
    return seg;
}

int32_t CreatePiece(const ContourPiece& piece, int32_t layer) {
    return CreateClosedChain(piece.elements, piece.count, layer);
}
