// Figures with corners and chamfers at any vertex for the corner tests, measured with the kernel tests' own checks.
#include "tests/operations/CornerFigures.h"

#include <algorithm>
#include <cmath>

namespace cornertest {
namespace {

Point2 Plus(Point2 a, Point2 b) { return Point2{a.x + b.x, a.y + b.y}; }
Point2 Minus(Point2 a, Point2 b) { return Point2{a.x - b.x, a.y - b.y}; }
Point2 Times(Point2 a, double k) { return Point2{a.x * k, a.y * k}; }
double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
// The length must not be zero, so neighbouring vertices may not coincide.
Point2 Unit(Point2 a) { return Times(a, 1.0 / std::hypot(a.x, a.y)); }

// The corner element at b, between the sides a-b and b-c.
ElementRecord CornerAt(Point2 a, Point2 b, Point2 c, double size) {
    Point2 u1 = Unit(Minus(a, b)), u2 = Unit(Minus(c, b));
    if (size < 0.0) return MakeChamferRecord(Plus(b, Times(u1, -size)), Plus(b, Times(u2, -size)));
    // Half the angle between the sides. Rounding can push the dot product of two unit vectors just
    // past 1, where acos gives NaN, hence the clamp.
    double half = std::acos(std::clamp(Dot(u1, u2), -1.0, 1.0)) / 2.0;
    double tangent = size / std::tan(half);
    // The centre lies on the bisector, so the sides must not be in line: there u1 + u2 is zero. At
    // a right angle with size 2, the tangent points lie 2 from b and the centre 2.83.
    Point2 centre = Plus(b, Times(Unit(Plus(u1, u2)), size / std::sin(half)));
    // Up and then right gives a cross product of 0*0 - 1*1 = -1, a right turn.
    int32_t direction = Cross(Minus(b, a), Minus(c, b)) < 0.0 ? kArcClockwise : kArcCounterClockwise;
    return MakeCornerRecord(centre, Plus(b, Times(u1, tangent)), Plus(b, Times(u2, tangent)), size, direction);
}

}  // namespace

int32_t CorneredPolygon(int32_t layer, const std::vector<CornerVertex>& vertices) {
    int32_t seg = vekbuild::NewSegment(layer);
    size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        // Step i adds the side from vertex i, then the element at vertex i + 1; the modulo makes
        // the last step end at vertex 0.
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
        // Adding n first keeps the unsigned index from wrapping at i = 0. The positions come from
        // the input, not from neighbours already moved.
        Point2 a = vertices[(i + n - 1) % n].at, b = vertices[i].at, c = vertices[(i + 1) % n].at;
        // Clockwise: the outside lies to the left of travel.
        Point2 u1 = Unit(Minus(b, a)), u2 = Unit(Minus(c, b));
        Point2 n1{-u1.y, u1.x}, n2{-u2.y, u2.x};
        // The shift measures `distance` along both normals: n1 = (-1, 0) and n2 = (0, 1) give
        // (-distance, distance). A side that doubles straight back would make the divisor zero.
        grown[i].at = Plus(b, Times(Plus(n1, n2), distance / (1.0 + Dot(n1, n2))));
    }
    return grown;
}

std::vector<CornerVertex> Enlarged(std::vector<CornerVertex> vertices, double amount) {
    for (CornerVertex& v : vertices) {
        // The sign marks the kind, so a chamfer of -2 grows by 1 to -3; a sharp vertex matches
        // neither branch.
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
        // The first vertex is at the top and the angle falls with k: n = 4 gives 90, 0, -90 and
        // -180 degrees.
        double a = kcheck::kPi / 2.0 - 2.0 * kcheck::kPi * k / n;
        v.push_back(CornerVertex{kcheck::Polar(Point2{0.0, 0.0}, radius, a), size});
    }
    return v;
}

std::vector<ElementRecord> SidePieces(int32_t segment) {
    // The first call has no buffers and asks for the count; a negative result is treated as an
    // empty outline.
    int32_t n = VekHstGetOutline(segment, nullptr, nullptr, 0);
    std::vector<ElementRecord> records(static_cast<size_t>(std::max(n, 0))), sides;
    std::vector<int32_t> ids(records.size());
    if (n > 0) VekHstGetOutline(segment, records.data(), ids.data(), n);
    // Records and ids run in parallel. The kind tested is that of the source element, not of the
    // resolved piece.
    for (size_t i = 0; i < records.size(); ++i)
        if (edittest::Get(ids[i]).kind == kKindLine) sides.push_back(records[i]);
    return sides;
}

std::vector<ElementRecord> RecordsOfKind(int32_t segment, int32_t kind) {
    std::vector<ElementRecord> some;
    for (const ElementRecord& r : edittest::Records(segment))
        if (r.kind == kind) some.push_back(r);
    return some;
}

double LargestDistance(const std::vector<ElementRecord>& from, const std::vector<ElementRecord>& to) {
    // The measure is one-sided: a part of `to` far from `from` goes unnoticed, and an empty `from`
    // gives 0.
    double worst = 0.0;
    for (const ElementRecord& r : from)
        for (Point2 p : edittest::Sample(r, 8)) worst = std::max(worst, edittest::DistanceTo(p, to));
    return worst;
}

std::string Describe(const std::vector<ElementRecord>& records) {
    std::string text;
    for (const ElementRecord& r : records) text += kcheck::Describe(r) + "\n";
    return text;
}

}  // namespace cornertest
