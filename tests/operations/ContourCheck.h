// Independent geometry for checking contours: distances to a figure's own elements, exact areas of
// outlines of lines and arcs, inside tests, sampling, and a picture of both outlines on failure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/RowRecords.h"
#include "veklib/Build.h"

namespace contourcheck {

// Row 11 as the contour tests run it: layer 7, colour 3, line type 2 (its distance and radius are given
// to each call).
inline const ContourRow kRow11{11, false, 7, 5.0, 3.0, 3, 2};

class RowDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        VekHstClearFaults();
    }
    void TearDown() override { VekHstClearFaults(); }
};

// An outline as the test knows it: lines, arcs and circles in chain order.
using Shape = std::vector<ElementRecord>;

const double kPi = 4.0 * std::atan(1.0);

inline double Len(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
inline double Angle(Point2 c, Point2 p) { return std::atan2(p.y - c.y, p.x - c.x); }
inline double Wrap(double a) {
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// The signed angle an arc sweeps from its start to its end: negative clockwise; a full turn when its
// ends meet. Circles sweep a whole counter-clockwise turn from angle 0.
inline double Sweep(const ElementRecord& e) {
    if (e.kind == kKindCircle) return 2.0 * kPi;
    double a1 = Angle(ArcCentre(e), ArcStart(e)), a2 = Angle(ArcCentre(e), ArcEnd(e));
    double span = ArcIsClockwise(e) ? Wrap(a1 - a2) : Wrap(a2 - a1);
    if (Len(ArcStart(e), ArcEnd(e)) < 1e-9) span = 2.0 * kPi;
    return ArcIsClockwise(e) ? -span : span;
}
inline Point2 Centre(const ElementRecord& e) { return e.kind == kKindCircle ? CircleCentre(e) : ArcCentre(e); }
inline double Radius(const ElementRecord& e) { return e.kind == kKindCircle ? CircleRadius(e) : ArcRadius(e); }
inline double StartAngle(const ElementRecord& e) {
    return e.kind == kKindCircle ? 0.0 : Angle(ArcCentre(e), ArcStart(e));
}

// The point at fraction f (0 start, 1 end) along an element.
inline Point2 PointAt(const ElementRecord& e, double f) {
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        return Point2{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    }
    double a = StartAngle(e) + f * Sweep(e);
    Point2 c = Centre(e);
    return Point2{c.x + Radius(e) * std::cos(a), c.y + Radius(e) * std::sin(a)};
}
inline Point2 StartOf(const ElementRecord& e) { return PointAt(e, 0.0); }
inline Point2 EndOf(const ElementRecord& e) { return PointAt(e, 1.0); }

inline double DistanceToElement(Point2 p, const ElementRecord& e) {
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return Len(p, Point2{a.x + t * dx, a.y + t * dy});
    }
    Point2 c = Centre(e);
    double sweep = Sweep(e);
    double along = sweep < 0.0 ? Wrap(StartAngle(e) - Angle(c, p)) : Wrap(Angle(c, p) - StartAngle(e));
    // Within the sweep up to a length of 1e-12 along the arc, however large its radius.
    if (along <= std::fabs(sweep) + 1e-12 / std::max(1.0, Radius(e))) return std::fabs(Len(c, p) - Radius(e));
    return std::min(Len(p, StartOf(e)), Len(p, EndOf(e)));
}

inline double DistanceToShape(Point2 p, const Shape& shape) {
    double d = 1e300;
    for (const ElementRecord& e : shape) d = std::min(d, DistanceToElement(p, e));
    return d;
}

// Green's theorem over lines and arcs: positive counter-clockwise, negative clockwise. Summed about the
// outline's first point: far from the origin, an arc's end read from its angle and its neighbour's stored
// end (within 1e-6 of each other) would otherwise weigh in by their coordinates, 1e5 times that gap.
inline double SignedArea(const Shape& outline) {
    double twice = 0.0;
    const Point2 o = outline.empty() ? Point2{0.0, 0.0} : PointAt(outline.front(), 0.0);
    for (const ElementRecord& e : outline) {
        if (e.kind == kKindLine) {
            Point2 a = LineStart(e), b = LineEnd(e);
            twice += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
            continue;
        }
        Point2 c{Centre(e).x - o.x, Centre(e).y - o.y};
        double r = Radius(e), a1 = StartAngle(e), a2 = a1 + Sweep(e);
        twice += r * r * (a2 - a1) + c.x * r * (std::sin(a2) - std::sin(a1)) - c.y * r * (std::cos(a2) - std::cos(a1));
    }
    return twice / 2.0;
}

// Points along every element at the interior fractions (k + 0.5) / perElement.
inline std::vector<Point2> Samples(const Shape& outline, int perElement) {
    std::vector<Point2> pts;
    for (const ElementRecord& e : outline)
        for (int k = 0; k < perElement; ++k) pts.push_back(PointAt(e, (k + 0.5) / perElement));
    return pts;
}

// The outward normal at fraction f of an element of an outline with the given sense.
inline Point2 OutwardNormal(const ElementRecord& e, double f, bool clockwise) {
    Point2 left;
    if (e.kind == kKindLine) {
        Point2 a = LineStart(e), b = LineEnd(e);
        double l = Len(a, b);
        left = Point2{-(b.y - a.y) / l, (b.x - a.x) / l};
    } else {
        Point2 c = Centre(e), p = PointAt(e, f);
        double r = Len(c, p), s = Sweep(e) < 0.0 ? 1.0 : -1.0;  // clockwise travel has the centre on the right
        left = Point2{s * (p.x - c.x) / r, s * (p.y - c.y) / r};
    }
    return clockwise ? left : Point2{-left.x, -left.y};
}

// A fine polygon of the outline, for inside tests away from the outline.
inline std::vector<Point2> Polygon(const Shape& outline) {
    std::vector<Point2> pts;
    for (const ElementRecord& e : outline) {
        int steps = e.kind == kKindLine ? 1 : std::max(8, static_cast<int>(std::fabs(Sweep(e)) / (2.0 * kPi) * 720));
        for (int k = 0; k < steps; ++k) pts.push_back(PointAt(e, static_cast<double>(k) / steps));
    }
    return pts;
}
inline bool Inside(const std::vector<Point2>& poly, Point2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// The resolved outline of a segment as the host draws it (corners as arcs, neighbours trimmed).
inline Shape Outline(int32_t seg) {
    int32_t n = VekHstGetOutline(seg, nullptr, nullptr, 0);
    Shape shape(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) VekHstGetOutline(seg, shape.data(), nullptr, n);
    return shape;
}

// The stored kinds of a segment's elements, in chain order.
inline std::vector<int32_t> StoredKinds(int32_t seg) {
    std::vector<int32_t> kinds;
    for (int32_t e : vekbuild::ElementIds(seg)) {
        ElementRecord r{};
        FigureRef ref{0, e};
        VekFigGetFigure(&ref, &r);
        kinds.push_back(r.kind);
    }
    return kinds;
}

// Builds the shape in the drawing as one closed segment, in the order given.
inline int32_t Draw(const Shape& shape, int32_t layer) {
    int32_t seg = vekbuild::NewSegment(layer);
    for (const ElementRecord& e : shape) vekbuild::AddRecord(seg, e);
    VekFigSetClosed(seg, 1);
    return seg;
}

// The same outline travelled the other way.
inline Shape Reversed(const Shape& shape) {
    Shape out;
    for (auto it = shape.rbegin(); it != shape.rend(); ++it) {
        ElementRecord e = *it;
        if (e.kind == kKindLine) e = MakeLineRecord(LineEnd(*it), LineStart(*it));
        if (e.kind == kKindArc)
            e = MakeArcRecord(ArcCentre(*it), ArcEnd(*it), ArcStart(*it), ArcRadius(*it),
                              ArcIsClockwise(*it) ? kArcCounterClockwise : kArcClockwise);
        out.push_back(e);
    }
    return out;
}

// Shape builders.
inline ElementRecord Line(Point2 a, Point2 b) { return MakeLineRecord(a, b); }
inline ElementRecord Arc(Point2 c, Point2 s, Point2 e, int32_t direction) {
    return MakeArcRecord(c, s, e, Len(c, s), direction);
}
inline Shape PolygonShape(const std::vector<Point2>& pts) {
    Shape s;
    for (size_t i = 0; i < pts.size(); ++i) s.push_back(Line(pts[i], pts[(i + 1) % pts.size()]));
    return s;
}

// An SVG of the figure and the result in the build folder, for looking at a failure.
inline void WritePicture(const std::string& name, const Shape& figure, const Shape& result) {
    std::string path = std::string(TRELMOR_BUILD_DIR) + "/" + name + ".svg";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    std::vector<Point2> a = Polygon(figure), b = Polygon(result);
    for (const auto* poly : {&a, &b})
        for (Point2 p : *poly)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    std::fprintf(f, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='%g %g %g %g'>\n", x0 - 1, -y1 - 1, x1 - x0 + 2,
                 y1 - y0 + 2);
    const char* colours[2] = {"blue", "red"};
    int i = 0;
    for (const auto* poly : {&a, &b}) {
        std::fprintf(f, "<polygon fill='none' stroke='%s' stroke-width='0.1' points='", colours[i++]);
        for (Point2 p : *poly) std::fprintf(f, "%g,%g ", p.x, -p.y);
        std::fprintf(f, "'/>\n");
    }
    std::fprintf(f, "</svg>\n");
    std::fclose(f);
}

// ---- Exact tests on outlines of lines and arcs ----------------------------------------------------------

inline Point2 Sub(Point2 a, Point2 b) { return Point2{a.x - b.x, a.y - b.y}; }
inline double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
inline Point2 Along(Point2 p, Point2 v, double k) { return Point2{p.x + k * v.x, p.y + k * v.y}; }
inline Point2 UnitOf(Point2 v) {
    double l = std::hypot(v.x, v.y);
    return Point2{v.x / l, v.y / l};
}

// How near a computed point must lie to an element to be on it: far below the host's 1e-6, far above
// the rounding of coordinates 1e5 from the origin or of arcs whose centres lie millions away.
constexpr double kOnElement = 1e-8;

inline bool OnElement(const ElementRecord& e, Point2 p) { return DistanceToElement(p, e) < kOnElement; }

// The stored end points of a line or an arc; a circle has none.
inline std::vector<Point2> EndPoints(const ElementRecord& e) {
    if (e.kind == kKindLine) return {LineStart(e), LineEnd(e)};
    if (e.kind == kKindArc) return {ArcStart(e), ArcEnd(e)};
    return {};
}

// Where the carrier of a line (taken infinite) meets the carrier circle of an arc, and the foot of the
// perpendicular from the centre, where a tangency would touch.
inline void LineCircleCandidates(const ElementRecord& line, const ElementRecord& arc, std::vector<Point2>* out) {
    Point2 a = LineStart(line), d = Sub(LineEnd(line), a);
    if (std::hypot(d.x, d.y) < 1e-12) return;
    Point2 u = UnitOf(d), c = Centre(arc);
    Point2 foot = Along(a, u, Dot(Sub(c, a), u));
    double h = Len(foot, c), r = Radius(arc);
    out->push_back(foot);
    if (h > r) return;
    double w = std::sqrt((r - h) * (r + h));
    out->push_back(Along(foot, u, w));
    out->push_back(Along(foot, u, -w));
}

// Where two carrier circles meet, and the point between them on the line of centres.
inline void CircleCircleCandidates(const ElementRecord& a, const ElementRecord& b, std::vector<Point2>* out) {
    Point2 c1 = Centre(a), v = Sub(Centre(b), c1);
    double d = std::hypot(v.x, v.y), r1 = Radius(a), r2 = Radius(b);
    if (d < 1e-12) return;  // one centre: only the ends can be shared
    Point2 u{v.x / d, v.y / d}, n{-u.y, u.x};
    double m = (d + (r1 - r2) * (r1 + r2) / d) / 2.0, h2 = (r1 - m) * (r1 + m);
    Point2 base = Along(c1, u, m);
    out->push_back(base);
    if (h2 <= 0.0) return;
    out->push_back(Along(base, n, std::sqrt(h2)));
    out->push_back(Along(base, n, -std::sqrt(h2)));
}

// The points where two elements as drawn meet: crossings, touching points, and the ends of a stretch
// they share (every end of one lying on the other).
inline std::vector<Point2> Meet(const ElementRecord& a, const ElementRecord& b) {
    std::vector<Point2> candidates = EndPoints(a), endsB = EndPoints(b);
    candidates.insert(candidates.end(), endsB.begin(), endsB.end());
    bool lineA = a.kind == kKindLine, lineB = b.kind == kKindLine;
    if (lineA && lineB) {
        Point2 p = LineStart(a), d = Sub(LineEnd(a), p), q = LineStart(b), e = Sub(LineEnd(b), q);
        double den = Cross(d, e);
        if (std::fabs(den) > 1e-14 * std::hypot(d.x, d.y) * std::hypot(e.x, e.y))
            candidates.push_back(Along(p, d, Cross(Sub(q, p), e) / den));
    } else if (lineA || lineB) {
        LineCircleCandidates(lineA ? a : b, lineA ? b : a, &candidates);
    } else {
        CircleCircleCandidates(a, b, &candidates);
    }
    std::vector<Point2> out;
    for (Point2 p : candidates)
        if (OnElement(a, p) && OnElement(b, p)) out.push_back(p);
    return out;
}

// The points of a where its distance to b can be least: its ends, and where a normal of a is a normal
// of b too (on the line of centres of two arcs; across a line from an arc's centre).
inline std::vector<Point2> NearestCandidates(const ElementRecord& a, const ElementRecord& b) {
    std::vector<Point2> pts = EndPoints(a);
    if (a.kind == kKindLine) {
        if (b.kind == kKindLine) return pts;
        Point2 s = LineStart(a), d = Sub(LineEnd(a), s);
        double l2 = Dot(d, d);
        if (l2 > 0.0) pts.push_back(Along(s, d, std::clamp(Dot(Sub(Centre(b), s), d) / l2, 0.0, 1.0)));
        return pts;
    }
    Point2 c = Centre(a), w;
    if (b.kind == kKindLine) {
        Point2 t = UnitOf(Sub(LineEnd(b), LineStart(b)));
        w = Point2{-t.y, t.x};
    } else {
        Point2 v = Sub(Centre(b), c);
        if (std::hypot(v.x, v.y) < 1e-12) {
            // One centre: the nearest points lie in the directions of b's ends, or anywhere where both
            // are whole circles.
            std::vector<Point2> dirs = EndPoints(b);
            if (dirs.empty()) dirs.push_back(Along(c, Point2{1.0, 0.0}, 1.0));
            for (Point2 d : dirs) {
                Point2 p = Along(c, UnitOf(Sub(d, c)), Radius(a));
                if (OnElement(a, p)) pts.push_back(p);
            }
            return pts;
        }
        w = UnitOf(v);
    }
    for (double side : {1.0, -1.0}) {
        Point2 p = Along(c, w, side * Radius(a));
        if (OnElement(a, p)) pts.push_back(p);
    }
    return pts;
}

// The least distance between two elements as drawn: 0 where they meet.
inline double ElementGap(const ElementRecord& a, const ElementRecord& b) {
    if (!Meet(a, b).empty()) return 0.0;
    double d = 1e300;
    for (Point2 p : NearestCandidates(a, b)) d = std::min(d, DistanceToElement(p, b));
    for (Point2 p : NearestCandidates(b, a)) d = std::min(d, DistanceToElement(p, a));
    return d;
}

// How many times the outline winds round p, counter-clockwise positive: the angles its elements
// subtend at p summed. An arc is taken in parts of at most a quarter turn; each part subtends the angle
// of its chord, and a further full turn in its own sense when p lies between the chord and the part.
inline long WindingAround(const Shape& outline, Point2 p) {
    auto chordAngle = [p](Point2 a, Point2 b) {
        return std::atan2(Cross(Sub(a, p), Sub(b, p)), Dot(Sub(a, p), Sub(b, p)));
    };
    double total = 0.0;
    for (const ElementRecord& e : outline) {
        if (e.kind == kKindLine) {
            total += chordAngle(LineStart(e), LineEnd(e));
            continue;
        }
        double sweep = Sweep(e);
        int parts = static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2.0)));
        for (int k = 0; k < parts; ++k) {
            Point2 a = PointAt(e, static_cast<double>(k) / parts), b = PointAt(e, (k + 1.0) / parts);
            Point2 mid = PointAt(e, (k + 0.5) / parts);
            double angle = chordAngle(a, b);
            bool sameSide = (Cross(Sub(b, a), Sub(p, a)) > 0.0) == (Cross(Sub(b, a), Sub(mid, a)) > 0.0);
            if (Len(p, Centre(e)) < Radius(e) && sameSide) angle += sweep < 0.0 ? -2.0 * kPi : 2.0 * kPi;
            total += angle;
        }
    }
    return std::lround(total / (2.0 * kPi));
}
inline bool Encloses(const Shape& outline, Point2 p) { return WindingAround(outline, p) != 0; }

// The direction of travel at fraction f of an element.
inline Point2 TangentAt(const ElementRecord& e, double f) {
    if (e.kind == kKindLine) return UnitOf(Sub(LineEnd(e), LineStart(e)));
    double a = StartAngle(e) + f * Sweep(e), s = Sweep(e) < 0.0 ? -1.0 : 1.0;
    return Point2{-s * std::sin(a), s * std::cos(a)};
}

// The outline's elements in a form that can be pasted back into a test.
inline std::string Describe(const Shape& shape) {
    std::string text;
    char line[256];
    for (const ElementRecord& e : shape) {
        if (e.kind == kKindLine) {
            std::snprintf(line, sizeof line, "  Line({%.17g, %.17g}, {%.17g, %.17g}),\n", LineStart(e).x,
                          LineStart(e).y, LineEnd(e).x, LineEnd(e).y);
        } else if (e.kind == kKindArc) {
            std::snprintf(line, sizeof line,
                          "  MakeArcRecord({%.17g, %.17g}, {%.17g, %.17g}, {%.17g, %.17g}, %.17g, %d),\n",
                          ArcCentre(e).x, ArcCentre(e).y, ArcStart(e).x, ArcStart(e).y, ArcEnd(e).x, ArcEnd(e).y,
                          ArcRadius(e), ArcDirection(e));
        } else {
            std::snprintf(line, sizeof line, "  MakeCircleRecord({%.17g, %.17g}, %.17g),\n", CircleCentre(e).x,
                          CircleCentre(e).y, CircleRadius(e));
        }
        text += line;
    }
    return text;
}

// The points where an outline meets itself other than at the vertices its neighbouring elements share.
inline std::vector<Point2> SelfMeetings(const Shape& outline) {
    std::vector<Point2> found;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            for (Point2 p : Meet(outline[i], outline[j])) {
                bool atShared = ((i + 1) % n == j && Len(p, EndOf(outline[i])) < 1e-6) ||
                                ((j + 1) % n == i && Len(p, EndOf(outline[j])) < 1e-6);
                if (!atShared) found.push_back(p);
            }
    return found;
}

// A turn of theta at a vertex that a rounding of radius rho would move by less than 1e-6 (the corner point
// lies rho (1 / cos(theta / 2) - 1) from the arc) is, at the drawing's tolerance, no corner: such turns
// are what lines meeting at a shallow angle near the tolerance leave.
inline bool RoundsWithinTolerance(double theta, double rho) { return rho * (1.0 / std::cos(theta / 2.0) - 1.0) < 1e-6; }

// An arc of radius r below R that lies within 1e-6 of some arc of radius R is, at the drawing's tolerance,
// such an arc: either the arc of radius R through its ends (it bows out from the chord by less than the
// arc's own sagitta) or the one touching it from outside at its middle (it stands off the arc's ends by
// R - |p - C| there, C lying R - r behind the arc's centre) comes that near. Short arcs and radii a
// hair below R are of this kind.
inline bool WithinToleranceOfRadius(const ElementRecord& arc, double R) {
    const double r = Radius(arc), half = Len(StartOf(arc), EndOf(arc)) / 2.0, theta = std::fabs(Sweep(arc));
    const double touching = R - std::sqrt(r * r + (R - r) * (R - r) + 2.0 * r * (R - r) * std::cos(theta / 2.0));
    if (touching < 1e-6) return true;
    if (theta > kPi || half > r) return false;
    double sagitta = r - std::sqrt((r - half) * (r + half)), sagittaR = R - std::sqrt((R - half) * (R + half));
    return sagitta - sagittaR < 1e-6;
}

// What a contour at distance x with minimum radius R owes whatever the figure, as a list of the
// faults found (empty when it holds):
// - it is one closed chain that meets itself nowhere but at its own vertices (simple);
// - it meets the figure nowhere and comes no nearer to it than x (less 1e-6), measured element against
//   element; the figure lies inside it. Together these give that it holds every point within x of the
//   figure: a point within x lying outside would put the outline between it and the figure, nearer
//   than x;
// - R <= x (and `exact`): it reaches x, every point of it lies at x (within 1e-6), and points just
//   outside it are no nearer than x: it is the outer boundary of the figure grown by x;
// - it has no outward corner, and for R > x every arc that turns with it has a radius of at least
//   R - 1e-6 (or lies within 1e-6 of an arc that has).
inline std::string CheckContour(const Shape& figure, const Shape& contour, double x, double R, bool exact = true) {
    std::string faults;
    char text[256];
    int count = 0;
    auto fault = [&](const char* what, Point2 at, double value = 0.0) {
        if (++count > 6) return;
        std::snprintf(text, sizeof text, "%s at (%.9g, %.9g): %.6g\n", what, at.x, at.y, value);
        faults += text;
    };
    if (contour.empty()) return "no outline\n";
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i)
        if (Len(EndOf(contour[i]), StartOf(contour[(i + 1) % n])) >= 1e-6) fault("a gap", EndOf(contour[i]));
    for (Point2 p : SelfMeetings(contour)) fault("the outline meets itself", p);
    double nearest = 1e300;
    Point2 nearestAt{};
    for (const ElementRecord& c : contour)
        for (const ElementRecord& f : figure) {
            double gap = ElementGap(c, f);
            if (gap < nearest) nearest = gap, nearestAt = PointAt(c, 0.5);
        }
    if (nearest < x - 1e-6) fault("nearer than x to the figure", nearestAt, nearest);
    exact = exact && R <= x;
    if (exact && nearest > x + 1e-6) fault("nowhere as near as x to the figure", nearestAt, nearest);
    for (Point2 p : Samples(figure, 4))
        if (!Encloses(contour, p)) fault("a point of the figure outside", p);
    const bool clockwise = SignedArea(contour) < 0.0;
    if (exact) {
        for (const ElementRecord& e : contour)
            for (int k = 0; k < 16; ++k) {
                double f = (k + 0.5) / 16;
                Point2 p = PointAt(e, f);
                if (std::fabs(DistanceToShape(p, figure) - x) >= 1e-6)
                    fault("a point not at x", p, DistanceToShape(p, figure));
                Point2 out = Along(p, OutwardNormal(e, f, clockwise), 1e-3);
                if (!Encloses(contour, out) && DistanceToShape(out, figure) < x - 1e-6)
                    fault("a point just outside within x", out, DistanceToShape(out, figure));
            }
    }
    for (size_t i = 0; i < n && n > 1; ++i) {
        Point2 in = TangentAt(contour[i], 1.0), on = TangentAt(contour[(i + 1) % n], 0.0);
        double turn = std::atan2(Cross(in, on), Dot(in, on));
        double outward = clockwise ? -turn : turn;
        if (outward > 0.0 && !RoundsWithinTolerance(outward, std::max(x, R)))
            fault("an outward corner", EndOf(contour[i]), outward);
    }
    if (R > x && n > 1)
        for (const ElementRecord& e : contour)
            if (e.kind != kKindLine && (Sweep(e) < 0.0) == clockwise && Radius(e) < R - 1e-6 &&
                !WithinToleranceOfRadius(e, R))
                fault("an outward arc below R", PointAt(e, 0.5), Radius(e));
    return faults;
}

// What a contour must satisfy whatever the figure: distance x, minimum radius R. Where R <= x it is the
// exact outline of the figure grown by x unless `exact` is false, when it need only keep at least x.
struct Expect {
    double x = 0.0;
    double R = 0.0;
    bool exact = true;
};

// Runs CheckContour on the segment's outline; on failure prints the figure and writes a picture of both
// outlines into the build folder.
inline void ExpectContour(const std::string& name, const Shape& figure, int32_t resultSeg, const Expect& want) {
    Shape result = Outline(resultSeg);
    EXPECT_TRUE(VekFigIsClosed(resultSeg)) << name;
    std::string faults = CheckContour(figure, result, want.x, want.R, want.exact);
    if (faults.empty()) return;
    WritePicture(name, figure, result);
    ADD_FAILURE() << name << " (x " << want.x << ", R " << want.R << "):\n"
                  << faults << "figure:\n"
                  << Describe(figure) << "picture: " << TRELMOR_BUILD_DIR << "/" << name << ".svg";
}

}  // namespace contourcheck
