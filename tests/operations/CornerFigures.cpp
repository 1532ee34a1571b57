// Figures with corners and chamfers at any vertex, and measurements of outlines made in the test itself.
#include "tests/operations/CornerFigures.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "veklib/Build.h"

namespace cornertest {
namespace {

const double kTwoPi = 8.0 * std::atan(1.0);

Point2 Plus(Point2 a, Point2 b) { return Point2{a.x + b.x, a.y + b.y}; }
Point2 Minus(Point2 a, Point2 b) { return Point2{a.x - b.x, a.y - b.y}; }
Point2 Times(Point2 a, double k) { return Point2{a.x * k, a.y * k}; }
double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
Point2 Unit(Point2 a) { return Times(a, 1.0 / std::hypot(a.x, a.y)); }

// The corner element at b, between the sides a-b and b-c.
ElementRecord CornerAt(Point2 a, Point2 b, Point2 c, double size) {
    Point2 u1 = Unit(Minus(a, b)), u2 = Unit(Minus(c, b));
    if (size < 0.0) return MakeChamferRecord(Plus(b, Times(u1, -size)), Plus(b, Times(u2, -size)));
    double half = std::acos(std::clamp(Dot(u1, u2), -1.0, 1.0)) / 2.0;
    double tangent = size / std::tan(half);
    Point2 centre = Plus(b, Times(Unit(Plus(u1, u2)), size / std::sin(half)));
    int32_t direction = Cross(Minus(b, a), Minus(c, b)) < 0.0 ? kArcClockwise : kArcCounterClockwise;
    return MakeCornerRecord(centre, Plus(b, Times(u1, tangent)), Plus(b, Times(u2, tangent)), size, direction);
}

// The angle of p about c in [0, 2pi).
double AngleAbout(Point2 c, Point2 p) {
    double a = std::atan2(p.y - c.y, p.x - c.x);
    return a < 0.0 ? a + kTwoPi : a;
}
double Wrap(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

// The signed sweep of an arc from its start: negative clockwise; a start equal to the end is a full turn.
double SignedSweep(const ElementRecord& arc) {
    Point2 c = ArcCentre(arc);
    double s = AngleAbout(c, ArcStart(arc)), e = AngleAbout(c, ArcEnd(arc));
    bool clockwise = ArcIsClockwise(arc);
    double sweep = Wrap(clockwise ? s - e : e - s);
    if (Distance(ArcStart(arc), ArcEnd(arc)) < 1e-9) sweep = kTwoPi;
    return clockwise ? -sweep : sweep;
}

double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
    Point2 ab = Minus(b, a);
    double len2 = Dot(ab, ab);
    double t = len2 > 0.0 ? std::clamp(Dot(Minus(p, a), ab) / len2, 0.0, 1.0) : 0.0;
    return Distance(p, Plus(a, Times(ab, t)));
}

double DistanceToArc(Point2 p, const ElementRecord& arc) {
    Point2 c = ArcCentre(arc);
    double sweep = SignedSweep(arc);
    double from = AngleAbout(c, ArcStart(arc));
    double along = sweep < 0.0 ? Wrap(from - AngleAbout(c, p)) : Wrap(AngleAbout(c, p) - from);
    if (along <= std::fabs(sweep)) return std::fabs(Distance(p, c) - ArcRadius(arc));
    return std::min(Distance(p, ArcStart(arc)), Distance(p, ArcEnd(arc)));
}

}  // namespace

double Distance(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToLine(Point2 p, Point2 a, Point2 b) {
    return std::fabs(Cross(Minus(b, a), Minus(p, a))) / Distance(a, b);
}

int32_t CorneredPolygon(int32_t layer, const std::vector<CornerVertex>& vertices) {
    int32_t seg = vekbuild::NewSegment(layer);
    size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const CornerVertex& a = vertices[i];
        const CornerVertex& b = vertices[(i + 1) % n];
        const CornerVertex& c = vertices[(i + 2) % n];
        vekbuild::AddLine(seg, a.at, b.at);
        if (b.size != 0.0) vekbuild::AddRecord(seg, CornerAt(a.at, b.at, c.at, b.size));
    }
    VekFigSetClosed(seg, 1);
    return seg;
}

std::vector<CornerVertex> Reversed(std::vector<CornerVertex> vertices) {
    std::reverse(vertices.begin(), vertices.end());
    return vertices;
}

std::vector<CornerVertex> GrownVertices(const std::vector<CornerVertex>& vertices, double distance) {
    std::vector<CornerVertex> grown = vertices;
    size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        Point2 a = vertices[(i + n - 1) % n].at, b = vertices[i].at, c = vertices[(i + 1) % n].at;
        // Clockwise: the outside lies to the left of travel.
        Point2 u1 = Unit(Minus(b, a)), u2 = Unit(Minus(c, b));
        Point2 n1{-u1.y, u1.x}, n2{-u2.y, u2.x};
        grown[i].at = Plus(b, Times(Plus(n1, n2), distance / (1.0 + Dot(n1, n2))));
    }
    return grown;
}

std::vector<CornerVertex> Enlarged(std::vector<CornerVertex> vertices, double amount) {
    for (CornerVertex& v : vertices) {
        if (v.size > 0.0)
            v.size += amount;
        else if (v.size < 0.0)
            v.size -= amount;
    }
    return vertices;
}

std::vector<CornerVertex> RegularPolygon(int n, double radius, double size) {
    std::vector<CornerVertex> v;
    for (int k = 0; k < n; ++k) {
        double a = kTwoPi / 4.0 - kTwoPi * k / n;
        v.push_back(CornerVertex{Point2{radius * std::cos(a), radius * std::sin(a)}, size});
    }
    return v;
}

std::vector<ElementRecord> Outline(int32_t segment) {
    int32_t n = VekHstGetOutline(segment, nullptr, nullptr, 0);
    std::vector<ElementRecord> records(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) VekHstGetOutline(segment, records.data(), nullptr, n);
    return records;
}

std::vector<ElementRecord> SidePieces(int32_t segment) {
    int32_t n = VekHstGetOutline(segment, nullptr, nullptr, 0);
    std::vector<ElementRecord> records(static_cast<size_t>(std::max(n, 0))), sides;
    std::vector<int32_t> ids(records.size());
    if (n > 0) VekHstGetOutline(segment, records.data(), ids.data(), n);
    for (size_t i = 0; i < records.size(); ++i) {
        FigureRef ref{0, ids[i]};
        ElementRecord own{};
        if (VekFigGetFigure(&ref, &own) != -1 && own.kind == kKindLine) sides.push_back(records[i]);
    }
    return sides;
}

std::vector<ElementRecord> ElementRecords(int32_t segment) {
    std::vector<ElementRecord> records;
    for (int32_t e : vekbuild::ElementIds(segment)) {
        FigureRef ref{0, e};
        ElementRecord rec{};
        VekFigGetFigure(&ref, &rec);
        records.push_back(rec);
    }
    return records;
}

std::vector<ElementRecord> RecordsOfKind(int32_t segment, int32_t kind) {
    std::vector<ElementRecord> all = ElementRecords(segment), some;
    for (const ElementRecord& r : all)
        if (r.kind == kind) some.push_back(r);
    return some;
}

double DistanceToRecord(Point2 p, const ElementRecord& rec) {
    if (rec.kind == kKindArc || rec.kind == kKindCorner) return DistanceToArc(p, rec);
    return DistanceToSegment(p, LineStart(rec), LineEnd(rec));
}

double DistanceToOutline(Point2 p, const std::vector<ElementRecord>& outline) {
    double best = INFINITY;
    for (const ElementRecord& r : outline) best = std::min(best, DistanceToRecord(p, r));
    return best;
}

std::vector<Point2> SamplePoints(const ElementRecord& rec, int count) {
    std::vector<Point2> pts;
    for (int k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / (count - 1);
        if (rec.kind == kKindArc || rec.kind == kKindCorner) {
            Point2 c = ArcCentre(rec);
            double a = AngleAbout(c, ArcStart(rec)) + SignedSweep(rec) * t;
            pts.push_back(Point2{c.x + ArcRadius(rec) * std::cos(a), c.y + ArcRadius(rec) * std::sin(a)});
        } else {
            pts.push_back(Plus(LineStart(rec), Times(Minus(LineEnd(rec), LineStart(rec)), t)));
        }
    }
    return pts;
}

double LargestDistance(const std::vector<ElementRecord>& from, const std::vector<ElementRecord>& to) {
    double worst = 0.0;
    for (const ElementRecord& r : from)
        for (Point2 p : SamplePoints(r, 9)) worst = std::max(worst, DistanceToOutline(p, to));
    return worst;
}

// The sum of (x dy - y dx) / 2 along the outline; an arc's share in closed form.
double EnclosedArea(const std::vector<ElementRecord>& outline) {
    double sum = 0.0;
    for (const ElementRecord& r : outline) {
        if (r.kind == kKindArc || r.kind == kKindCorner) {
            Point2 c = ArcCentre(r);
            double rad = ArcRadius(r), t0 = AngleAbout(c, ArcStart(r)), t1 = t0 + SignedSweep(r);
            sum += 0.5 * (rad * rad * (t1 - t0) + c.x * rad * (std::sin(t1) - std::sin(t0)) -
                          c.y * rad * (std::cos(t1) - std::cos(t0)));
        } else {
            sum += 0.5 * Cross(LineStart(r), LineEnd(r));
        }
    }
    return std::fabs(sum);
}

std::string Describe(const std::vector<ElementRecord>& records) {
    std::ostringstream out;
    out.precision(10);
    for (const ElementRecord& r : records) {
        out << "kind " << r.kind << ": ";
        if (r.kind == kKindArc || r.kind == kKindCorner)
            out << "centre (" << ArcCentre(r).x << ", " << ArcCentre(r).y << ") r " << ArcRadius(r) << " from ("
                << ArcStart(r).x << ", " << ArcStart(r).y << ") to (" << ArcEnd(r).x << ", " << ArcEnd(r).y << ") dir "
                << ArcDirection(r);
        else
            out << "(" << LineStart(r).x << ", " << LineStart(r).y << ") to (" << LineEnd(r).x << ", " << LineEnd(r).y
                << ")";
        out << "\n";
    }
    return out.str();
}

}  // namespace cornertest
