// How far a figure reaches: its axis-aligned bounds, its enclosing radius, its farthest distance from a point.
#include "geometry/Extents.h"

#include <algorithm>

#include "hostapi/VekLib.h"
#include "geometry/Primitives.h"

namespace {

// A segment attribute that keeps a figure out of every extent.
constexpr int32_t kAttributeNoExtent = 5;

// Each coordinate is compared on its own.
void Widen(Bounds* b, Point2 p) {
    if (p.x < b->xMin) b->xMin = p.x;
    if (p.y < b->yMin) b->yMin = p.y;
    if (p.x > b->xMax) b->xMax = p.x;
    if (p.y > b->yMax) b->yMax = p.y;
}

void WidenByArc(Bounds* b, const ElementRecord& arc) {
    Widen(b, ArcStart(arc));
    Widen(b, ArcEnd(arc));
    Point2 c = ArcCentre(arc);
    double r = ArcRadius(arc);
    const Point2 axisPoints[4] = {{c.x - r, c.y}, {c.x + r, c.y}, {c.x, c.y - r}, {c.x, c.y + r}};
    for (const Point2& q : axisPoints) {
        // A point the bounds hold already would widen nothing, on the arc or not: the host is not asked.
        bool held = q.x >= b->xMin && q.x <= b->xMax && q.y >= b->yMin && q.y <= b->yMax;
        if (!held && VekAriOnchkArc(&arc, &q) == 2) Widen(b, q);
    }
}

void WidenByRecord(Bounds* b, const ElementRecord& rec) {
    switch (rec.kind) {
        case kKindLine:
            Widen(b, LineStart(rec));
            Widen(b, LineEnd(rec));
            break;
        case kKindCircle: {
            Point2 c = CircleCentre(rec);
            double r = CircleRadius(rec);
            Widen(b, Point2{c.x - r, c.y - r});
            Widen(b, Point2{c.x + r, c.y + r});
            break;
        }
        case kKindArc:
            WidenByArc(b, rec);
            break;
        case kKindPoint:
            Widen(b, PointPosition(rec));
            break;
        default:
            break;
    }
}

// The lines once more, element by element along the whole chain. A record the host cannot fill stays
// of kind 0 and adds nothing.
void WidenByChainLines(FigureRef figure, Bounds* b) {
    for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e)) {
        ElementRecord rec{};
        FigureRef ref = RefWithId(figure, e);
        VekFigGetFigure(&ref, &rec);
        if (rec.kind == kKindLine) WidenByRecord(b, rec);
    }
}

double Distance(Point2 p, Point2 q) { return VekAriLen2Pnts(&p, &q); }

double RecordFarthestDistance(const ElementRecord& rec, Point2 p) {
    switch (rec.kind) {
        case kKindLine:
            return std::max(Distance(p, LineStart(rec)), Distance(p, LineEnd(rec)));
        case kKindCircle:
            return Distance(p, CircleCentre(rec)) + CircleRadius(rec);
        case kKindArc:
            return ArcFarthestDistance(rec, p);
        default:
            return 0.0;
    }
}

}  // namespace

void FigureBounds(FigureRef figure, Bounds* bounds, bool linesAgain) {
    if (VekSgmGetType(figure.id) != 0) return;
    if (VekSgmHasAttribute(figure.id, kAttributeNoExtent)) return;
    FigureListBuffer buf;
    if (ReadFigureList(figure, kFigureListCapacity, &buf))
        for (int32_t i = 0; i < buf.count; ++i) WidenByRecord(bounds, buf.records()[i]);
    if (!linesAgain) WidenByChainLines(figure, bounds);
}

void ListBounds(FigureRef figure, const FigureListBuffer& list, Bounds* bounds) {
    if (VekSgmGetType(figure.id) != 0) return;
    if (VekSgmHasAttribute(figure.id, kAttributeNoExtent)) return;
    for (int32_t i = 0; i < list.count; ++i) WidenByRecord(bounds, list.records()[i]);
}

double EnclosingRadius(FigureRef figure) {
    Bounds b = kEmptyBounds;
    FigureBounds(figure, &b, false);
    return FarthestDistance(figure, BoundsCentre(b));
}

double FarthestDistance(FigureRef figure, Point2 p) {
    double d = 0.0;
    FigureListBuffer buf;
    if (!ReadFigureList(figure, kFigureListCapacity, &buf)) return d;
    for (int32_t i = 0; i < buf.count; ++i) d = std::max(d, RecordFarthestDistance(buf.records()[i], p));
    return d;
}

double ArcFarthestDistance(const ElementRecord& arc, Point2 p) {
    Point2 c = ArcCentre(arc), s = ArcStart(arc), e = ArcEnd(arc);
    double r = ArcRadius(arc);
    // The circle's point farthest from p lies beyond the centre, seen from p (p at the centre: angle 0).
    double toward = DirectionAngle(p, c);
    Point2 f{c.x + r * std::cos(toward), c.y + r * std::sin(toward)};
    if (VekAriOnchkArc(&arc, &f) == 2) return Distance(p, c) + r;
    return std::max(Distance(p, s), Distance(p, e));
}
