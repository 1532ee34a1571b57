// The closed pieces a contour is united from: stadiums, bands, circles and corner fills.
#include "operations/ContourPiece.h"

#include <cmath>

#include "hostapi/VekLib.h"
#include "geometry/Primitives.h"
#include "operations/ContourGeometry.h"

namespace {

using namespace contour;

using geometry::kEpsilon;
using geometry::kPi;

double RoundTo(double v, double scale) {
    return v > 0.0 ? std::trunc(v * scale + 0.5) / scale : std::trunc(v * scale - 0.5) / scale;
}

void Append(ContourPiece* piece, const ElementRecord& rec) {
    if (piece->count < kContourPieceRoom) piece->elements[piece->count++] = rec;
}

// An arc of the piece about `centre`; clockwise unless told.
ElementRecord PieceArc(Point2 centre, Point2 from, Point2 to, double radius, int32_t direction = kArcClockwise) {
    return MakeArcRecord(centre, from, to, radius, direction);
}

}  // namespace

double round3(double v) { return RoundTo(v, 1000.0); }
double round6(double v) { return RoundTo(v, 1000000.0); }

ContourPiece CirclePiece(Point2 centre, double radius) {
    ContourPiece piece;
    Append(&piece, MakeCircleRecord(centre, radius));
    return piece;
}

ContourPiece StadiumPiece(Point2 S, Point2 E, double x, double R) {
    double along = DirectionAngle(S, E);
    Point2 t = UnitAt(along), n = UnitAt(along + kPi / 2.0);
    Point2 A = S, B = E;
    double rho = x;
    if (x < R) {
        double d = R - x;
        A = Plus(S, Times(Minus(t, n), d));
        B = Minus(E, Times(Plus(t, n), d));
        if (Length(A, B) > Length(S, E)) {
            A = Minus(S, Times(n, d));
            B = Minus(E, Times(n, d));
        }
        rho = R;
    }
    if (SamePoint(A, B)) return CirclePiece(A, rho);
    Point2 m = UnitAt(DirectionAngle(A, B) + kPi / 2.0);
    Point2 q1 = Plus(A, Times(m, rho)), q2 = Plus(B, Times(m, rho));
    Point2 q3 = Minus(A, Times(m, rho)), q4 = Minus(B, Times(m, rho));
    ContourPiece piece;
    Append(&piece, PieceArc(B, q2, q4, rho));
    Append(&piece, MakeLineRecord(q4, q3));
    Append(&piece, PieceArc(A, q3, q1, rho));
    Append(&piece, MakeLineRecord(q1, q2));
    return piece;
}

ContourPiece BandPiece(Point2 S, Point2 E, double x) {
    Point2 n = UnitAt(DirectionAngle(S, E) + kPi / 2.0);
    Point2 q1 = Plus(S, Times(n, x)), q2 = Plus(E, Times(n, x));
    Point2 q3 = Minus(S, Times(n, x)), q4 = Minus(E, Times(n, x));
    ContourPiece piece;
    Append(&piece, MakeLineRecord(q2, q4));
    Append(&piece, MakeLineRecord(q4, q3));
    Append(&piece, MakeLineRecord(q3, q1));
    Append(&piece, MakeLineRecord(q1, q2));
    return piece;
}

Point2 CornerCircleCentre(const ElementRecord& own, const ElementRecord& next, double x, double R) {
    Point2 E = LineEnd(own);
    Point2 u1 = Plus(E, UnitFrom(LineStart(own), E));
    Point2 u2 = Plus(LineStart(next), UnitFrom(LineEnd(next), LineStart(next)));
    Point2 B = Middle(u1, u2);
    Point2 P = Plus(E, Times(UnitFrom(E, B), x));  // the apex of the distance-x rounding
    return Plus(P, Times(UnitFrom(B, E), R));
}

ContourPiece ConvexArcPiece(const ElementRecord& arc, double x, double R) {
    Point2 c = ArcCentre(arc), s = ArcStart(arc), e = ArcEnd(arc);
    double r = ArcRadius(arc);
    Point2 um = UnitAt(ArcMidDirection(arc));
    if (R >= round6(r) + x) {
        // The rounded contour there would be no larger than the minimum radius.
        Point2 M = Plus(c, Times(um, r));
        Point2 P = Plus(M, Times(UnitFrom(c, M), x));
        return CirclePiece(Plus(P, Times(UnitFrom(M, c), R)), R);
    }
    Point2 us = UnitFrom(c, s), ue = UnitFrom(c, e);
    Point2 outerS = Plus(s, Times(us, x)), outerE = Plus(e, Times(ue, x));
    Point2 cs = s, ce = e;
    double rho = x, ri = r - x;
    if (x < R) {
        cs = Plus(s, Times(UnitFrom(s, c), R - x));
        ce = Plus(e, Times(UnitFrom(e, c), R - x));
        rho = R;
        ri = r - (Length(s, cs) + R);
    }
    ElementRecord inner;
    if (round3(ri) > 0.0) {
        inner = PieceArc(c, Plus(c, Times(ue, ri)), Plus(c, Times(us, ri)), ri, kArcCounterClockwise);
    } else {
        // The band would close up past the centre: an arc of radius r, tangent to both end circles from
        // outside, bridges them on the far side from the arc's middle. Only the circles of these two
        // helper arcs matter.
        if (SamePoint(cs, ce)) return CirclePiece(c, r + x);
        double reach = rho + r;
        ElementRecord aroundS = PieceArc(cs, Plus(cs, Point2{reach, 0.0}), Minus(cs, Point2{reach, 0.0}), reach);
        ElementRecord aroundE = PieceArc(ce, Plus(ce, Point2{reach, 0.0}), Minus(ce, Point2{reach, 0.0}), reach);
        CrossPoint points[kMaxElementCrossings];
        if (VekAriItsArcArc(0, &aroundS, &aroundE, points) < 2) return CirclePiece(c, r + x);
        Point2 mid = ArcMidPoint(arc);
        Point2 p0{points[0].x, points[0].y}, p1{points[1].x, points[1].y};
        Point2 X = Length(p0, mid) > Length(p1, mid) ? p0 : p1;
        inner = PieceArc(X, Plus(X, Times(UnitFrom(X, ce), r)), Plus(X, Times(UnitFrom(X, cs), r)), r,
                         kArcCounterClockwise);
    }
    ContourPiece piece;
    Append(&piece, PieceArc(ce, outerE, ArcStart(inner), rho));
    Append(&piece, inner);
    Append(&piece, PieceArc(cs, ArcEnd(inner), outerS, rho));
    Append(&piece, PieceArc(c, outerS, outerE, r + x));
    return piece;
}

ContourPiece HollowArcPiece(const ElementRecord& arc, double x) {
    Point2 c = ArcCentre(arc), s = ArcStart(arc), e = ArcEnd(arc);
    double r = ArcRadius(arc);
    Point2 us = UnitFrom(c, s), ue = UnitFrom(c, e);
    Point2 sPlus = Plus(s, Times(us, x)), sMinus = Minus(s, Times(us, x));
    Point2 ePlus = Plus(e, Times(ue, x)), eMinus = Minus(e, Times(ue, x));
    ContourPiece piece;
    Append(&piece, PieceArc(c, sMinus, eMinus, r - x, kArcCounterClockwise));
    Append(&piece, PieceArc(e, eMinus, ePlus, x));
    Append(&piece, PieceArc(c, ePlus, sPlus, r + x));
    Append(&piece, PieceArc(s, sPlus, sMinus, x));
    return piece;
}

bool CornerFillPiece(const ElementRecord& prev, const ElementRecord& arc, const ElementRecord& next, double x, double R,
                     ContourPiece* piece) {
    Point2 ps = LineStart(prev), pe = LineEnd(prev), ns = LineStart(next), ne = LineEnd(next);
    Point2 np = UnitAt(DirectionAngle(ps, pe) + kPi / 2.0), nn = UnitAt(DirectionAngle(ns, ne) + kPi / 2.0);
    Point2 p1 = Plus(ps, Times(np, x)), p2 = Plus(pe, Times(np, x));
    Point2 p3 = Minus(p1, Times(np, R)), p4 = Minus(p2, Times(np, R));
    Point2 n1 = Plus(ns, Times(nn, x)), n2 = Plus(ne, Times(nn, x));
    Point2 n3 = Minus(n1, Times(nn, R)), n4 = Minus(n2, Times(nn, R));
    Point2 mp12 = Middle(p1, p2), mp34 = Middle(p3, p4), mn12 = Middle(n1, n2), mn34 = Middle(n3, n4);
    ElementRecord offsetPrev = MakeLineRecord(p1, p2), offsetNext = MakeLineRecord(n1, n2);
    CrossPoint points[kMaxElementCrossings];
    if (VekAriItsLinLin(0, &offsetPrev, &offsetNext, points) != 1) return false;
    Point2 X{points[0].x, points[0].y};
    // X must lie beyond the middle of prev's offset line and before the middle of next's.
    if (!(round6(Length(mp12, X)) > 0.0) || !(round6(Length(X, mn12)) > 0.0)) return false;
    if (!(std::fabs(DirectionAngle(mp12, X) - DirectionAngle(p1, p2)) < kEpsilon)) return false;
    if (!(std::fabs(DirectionAngle(X, mn12) - DirectionAngle(n1, n2)) < kEpsilon)) return false;
    Point2 c = ArcCentre(arc);
    double radiusN = Length(c, n3), radiusP = Length(c, p4);
    ElementRecord inner =
        std::fabs(radiusN - radiusP) < kEpsilon ? PieceArc(c, n3, p4, radiusN) : MakeLineRecord(n3, p4);
    piece->count = 0;
    Append(piece, MakeLineRecord(X, mn12));
    Append(piece, MakeLineRecord(mn12, mn34));
    Append(piece, MakeLineRecord(mn34, n3));
    Append(piece, inner);
    Append(piece, MakeLineRecord(p4, mp34));
    Append(piece, MakeLineRecord(mp34, mp12));
    Append(piece, MakeLineRecord(mp12, X));
    return true;
}

int32_t CreatePiece(const ContourPiece& piece, int32_t layer) {
    if (piece.count < 1) return -1;
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg == -1) return -1;
    int32_t element = VekFigCreateFigure(seg, &piece.elements[piece.count - 1]);
    for (int i = piece.count - 2; i >= 0 && element != -1; --i)
        element = VekFigInsertFigure(element, &piece.elements[i]);
    if (element == -1) {
        VekSgmDeleteSegment(seg);
        return -1;
    }
    // Marked closed whatever the host decided when the chain's ends met.
    VekFigSetClosed(seg, 1);
    VekSgmChangeLayer(seg, layer);
    return seg;
}
