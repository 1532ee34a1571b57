// The curves whose arrangement's outer face is a figure's contour: the outline moved out, and the circles of R.
#include "operations/ContourCurve.h"

#include <cmath>

#include "operations/ContourGeometry.h"
#include "operations/ContourPiece.h"

namespace {

using namespace contour;

using geometry::kEpsilon;
using geometry::kPi;

// An element of the figure moved x out: a line, an arc grown to r + x (outward) or shrunk to r - x
// (hollow), from its moved start to its moved end; a hollow arc of radius r <= x is the two lines from its
// moved start through its centre to its moved end.
struct Moved {
    ElementRecord rec;
    bool throughCentre = false;
    Point2 from, to;
};

Moved MoveOut(const ElementRecord& e, double x) {
    Moved m;
    m.from = MovedOut(e, false, x);
    m.to = MovedOut(e, true, x);
    const double r = e.kind == kKindArc ? ArcRadius(e) : 0.0;
    if (e.kind == kKindLine)
        m.rec = MakeLineRecord(m.from, m.to);
    else if (ArcIsClockwise(e))
        m.rec = MakeArcRecord(ArcCentre(e), m.from, m.to, r + x, kArcClockwise);
    else if (r - x >= kEpsilon)
        m.rec = MakeArcRecord(ArcCentre(e), m.from, m.to, r - x, kArcCounterClockwise);
    else
        m.throughCentre = true, m.rec = e;
    return m;
}

// How far along the moved element a point of it lies from the moved start: a length on a line, an angle
// times the radius on an arc (in the arc's direction, a full turn at the most).
double Along(const Moved& m, Point2 p) {
    if (m.rec.kind == kKindLine) return Dot(Minus(p, m.from), UnitFrom(m.from, m.to));
    Point2 c = ArcCentre(m.rec);
    double turned = DirectionAngle(c, p) - DirectionAngle(c, m.from);
    if (ArcIsClockwise(m.rec)) turned = -turned;
    if (turned < 0.0) turned += 2.0 * kPi;
    return turned * ArcRadius(m.rec);
}

// Where the moved elements of an inward join cross: of their meeting points as drawn, the one nearest
// the two moved ends at the join. False where they do not meet (short elements, or a hollow arc passed
// through its centre).
bool InwardCrossing(const Moved& own, const Moved& next, Point2* at) {
    if (own.throughCentre || next.throughCentre) return false;
    CrossPoint points[kMaxElementCrossings];
    int32_t n = MeetElements(1, own.rec, next.rec, points);
    const Point2 joint = Middle(own.to, next.from);
    bool found = false;
    for (int32_t k = 0; k < n; ++k) {
        Point2 p{points[k].x, points[k].y};
        if (!found || Length(p, joint) < Length(*at, joint)) *at = p;
        found = true;
    }
    return found;
}

void AddLine(Point2 from, Point2 to, std::vector<ElementRecord>* curves) {
    if (!SamePoint(from, to)) curves->push_back(MakeLineRecord(from, to));
}

// The moved element from `from` to `to` as it runs.
void AddMoved(const Moved& m, Point2 from, Point2 to, std::vector<ElementRecord>* curves) {
    if (m.throughCentre) {
        AddLine(from, ArcCentre(m.rec), curves);
        AddLine(ArcCentre(m.rec), to, curves);
    } else if (m.rec.kind == kKindLine) {
        AddLine(from, to, curves);
    } else if (!SamePoint(from, to)) {
        ElementRecord arc = m.rec;
        SetArcStart(&arc, from);
        SetArcEnd(&arc, to);
        curves->push_back(arc);
    }
}

// How each join is closed: an arc of radius x about it where the outline turns outward; the crossing of
// the two moved elements where it turns inward and they cross (both end there), else the chord between
// their moved ends; nothing where it runs on.
enum class Join { kRunsOn, kArc, kCrossing, kChord };

}  // namespace

bool ContourCurves(const ElementRecord* records, int32_t count, double x, double R,
                   std::vector<ElementRecord>* curves) {
    if (!records || count < 2) return false;
    for (int32_t i = 0; i < count; ++i)
        if (records[i].kind != kKindLine && records[i].kind != kKindArc) return false;
    const size_t n = static_cast<size_t>(count);
    std::vector<Moved> moved(n);
    for (size_t i = 0; i < n; ++i) moved[i] = MoveOut(records[i], x);
    // Join i lies between element i and element i + 1.
    std::vector<Join> joins(n);
    std::vector<Point2> crossing(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        const double turn = OutwardTurn(Heading(records[i], true), Heading(records[next], false));
        if (std::fabs(x * turn) < kEpsilon)
            joins[i] = Join::kRunsOn;
        else if (turn > 0.0)
            joins[i] = Join::kArc;
        else
            joins[i] = InwardCrossing(moved[i], moved[next], &crossing[i]) ? Join::kCrossing : Join::kChord;
    }
    // A crossing shortens both elements; where an element's two crossings would leave it running backward
    // (a short element between two inward joins), both of its joins are closed by chords instead.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            const size_t prev = (i + n - 1) % n;
            Point2 from = joins[prev] == Join::kCrossing ? crossing[prev] : moved[i].from;
            Point2 to = joins[i] == Join::kCrossing ? crossing[i] : moved[i].to;
            if (moved[i].throughCentre || Along(moved[i], to) - Along(moved[i], from) >= kEpsilon) continue;
            if (joins[prev] == Join::kCrossing) joins[prev] = Join::kChord, changed = true;
            if (joins[i] == Join::kCrossing) joins[i] = Join::kChord, changed = true;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        AddMoved(moved[i], joins[prev] == Join::kCrossing ? crossing[prev] : moved[i].from,
                 joins[i] == Join::kCrossing ? crossing[i] : moved[i].to, curves);
        if (joins[i] == Join::kArc)
            curves->push_back(MakeArcRecord(EndPoint(records[i]), moved[i].to, moved[next].from, x, kArcClockwise));
        else if (joins[i] != Join::kCrossing)
            AddLine(moved[i].to, moved[next].from, curves);
        if (!(R > x)) continue;
        ElementCircles c = CirclesOf(records[i], records[next], x, R);
        if (c.hasOwn) curves->push_back(c.own.elements[0]);
        if (c.hasCorner) curves->push_back(c.corner.elements[0]);
    }
    return true;
}
