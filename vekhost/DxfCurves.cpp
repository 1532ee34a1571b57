// Splines and ellipses fitted with biarcs.
#include "vekhost/DxfCurves.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "vekhost/DxfBulge.h"
#include "veklib/Geom.h"

namespace vekhost {

namespace {

using vek::vec::Add;
using vek::vec::Cross;
using vek::vec::Dot;
using vek::vec::Sub;
using vek::vec::Unit;

// The curve's points and directions of travel (`left`: the one arriving at t, else the one leaving it)
// between the breakpoints of its parameter, where its direction may turn at once.
struct Curve {
    std::function<Point2(double)> point;
    std::function<Point2(double, bool)> direction;
    std::vector<double> breaks;
    bool closed = false;
};

// Curve points a piece is measured at: its ends and this many between them, evenly in the parameter.
constexpr int kSamples = 16;

struct Fitter {
    const Curve* curve = nullptr;
    double tolerance = 0.0;
    size_t maxElements = 0;
    size_t attempts = 0;
    CurveFit* fit = nullptr;
    std::string* why = nullptr;
};

// The direction of travel at t, seen from inside [a, b] towards `toward`: where the curve's own
// direction is of no length there (control points repeated), the chord to a point a little way in.
Point2 Direction(const Curve& c, double t, double toward) {
    Point2 d = Unit(c.direction(t, toward < t));
    if (d.x != 0.0 || d.y != 0.0) return d;
    Point2 chord = Sub(c.point(t + (toward - t) / 1024), c.point(t));
    return Unit(toward > t ? chord : Point2{-chord.x, -chord.y});
}

// The arc from p to q that leaves p along the unit direction t: its tangent-chord angle is half its
// sweep, so its bulge is the tangent of half that angle. False for an arc of more than a half turn, which
// a piece this short does not need, and for one the drawing's range cannot hold.
bool ArcLeaving(Point2 p, Point2 t, Point2 q, ElementRecord* out) {
    Point2 w = Sub(q, p);
    double angle = std::atan2(Cross(t, w), Dot(t, w));
    if (std::fabs(angle) > vek::kPi / 2) return false;
    bool flattened = false;
    std::string why;
    return ElementFromBulge(p, q, std::tan(angle / 2), out, &flattened, &why);
}

// The biarc from p0 (leaving along t0) to p1 (arriving along t1) whose two arcs meet, tangent to each
// other, at the middle of the two points d along the end directions, d chosen equal at both ends:
// |(p1 - d t1) - (p0 + d t0)| = 2 d. One element where the ends' directions run along the chord.
bool Biarc(Point2 p0, Point2 t0, Point2 p1, Point2 t1, std::vector<ElementRecord>* out) {
    out->clear();
    Point2 v = Sub(p1, p0);
    double chord = std::hypot(v.x, v.y);
    if (!(chord > 0.0)) return false;
    if (std::fabs(Cross(t0, v)) <= 1e-12 * chord && std::fabs(Cross(t1, v)) <= 1e-12 * chord && Dot(t0, v) > 0 &&
        Dot(t1, v) > 0) {
        out->push_back(MakeLineRecord(p0, p1));
        return true;
    }
    Point2 t{t0.x + t1.x, t0.y + t1.y};
    double denom = 2.0 * (1.0 - Dot(t0, t1)), vt = Dot(v, t), d = 0.0;
    if (denom < 1e-12) {
        if (!(Dot(v, t1) > 0)) return false;
        d = Dot(v, v) / (4.0 * Dot(v, t1));
    } else {
        d = (-vt + std::sqrt(vt * vt + denom * Dot(v, v))) / denom;
    }
    if (!(d > 0.0)) return false;
    Point2 q0 = Add(p0, t0, d), q1 = Add(p1, t1, -d);
    Point2 joint{(q0.x + q1.x) / 2, (q0.y + q1.y) / 2};
    ElementRecord a{}, b{};
    if (!ArcLeaving(p0, t0, joint, &a) || !ArcLeaving(joint, Unit(Sub(q1, q0)), p1, &b)) return false;
    out->push_back(a);
    out->push_back(b);
    return true;
}

double DistanceTo(const ElementRecord& e, Point2 p) {
    if (e.kind == kKindLine) return vek::DistanceToLineSegment(p, LineStart(e), LineEnd(e));
    Point2 c = ArcCentre(e);
    if (vek::AngleOnArc(e, vek::AngleOf(c, p))) return std::fabs(vek::Dist(c, p) - ArcRadius(e));
    return std::min(vek::Dist(p, ArcStart(e)), vek::Dist(p, ArcEnd(e)));
}

// The distance from p to the curve near the sample i of the parameters ts: the least over the span
// between the samples beside it, found by golden-section search (the distance has one least value there
// on a curve sampled this finely).
double DistanceToCurve(const Curve& c, const std::vector<double>& ts, size_t i, Point2 p) {
    double lo = ts[i > 0 ? i - 1 : 0], hi = ts[std::min(i + 1, ts.size() - 1)];
    const double g = 0.6180339887498949;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = vek::Dist(c.point(x1), p), f2 = vek::Dist(c.point(x2), p);
    for (int k = 0; k < 40; ++k) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = vek::Dist(c.point(x1), p);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = vek::Dist(c.point(x2), p);
        }
    }
    return std::min(f1, f2);
}

// How far the elements stray from the curve: each sample's distance to the elements, and the distance
// of each element's middle, and of the points a quarter along it, to the curve.
double Deviation(const Curve& c, const std::vector<ElementRecord>& elements, const std::vector<double>& ts,
                 const std::vector<Point2>& samples) {
    double worst = 0.0;
    for (Point2 s : samples) {
        double best = 1e300;
        for (const ElementRecord& e : elements) best = std::min(best, DistanceTo(e, s));
        worst = std::max(worst, best);
    }
    for (const ElementRecord& e : elements)
        for (double at : {0.25, 0.5, 0.75}) {
            Point2 p = e.kind == kKindLine ? vek::vec::Add(LineStart(e), Sub(LineEnd(e), LineStart(e)), at)
                                           : vek::ArcPointAt(e, at);
            size_t near = 0;
            for (size_t i = 1; i < samples.size(); ++i)
                if (vek::Dist(samples[i], p) < vek::Dist(samples[near], p)) near = i;
            worst = std::max(worst, DistanceToCurve(c, ts, near, p));
        }
    return worst;
}

bool Refuse(Fitter& f, const std::string& why) {
    *f.why = why;
    return false;
}

// Fits [a, b] (points pa and pb) with one biarc, or halves it until each half fits.
bool FitSpan(Fitter& f, double a, double b, Point2 pa, Point2 pb, int depth) {
    const Curve& c = *f.curve;
    if (++f.attempts > 8 * f.maxElements)
        return Refuse(f, "it takes more than " + std::to_string(f.maxElements) + " arcs at the fitting tolerance");
    if (vek::Dist(pa, pb) <= 1e-12 * (1.0 + std::fabs(pa.x) + std::fabs(pa.y)) && depth > 0) return true;
    std::vector<Point2> samples{pa};
    std::vector<double> ts{a};
    for (int k = 1; k < kSamples; ++k) {
        ts.push_back(a + (b - a) * k / kSamples);
        samples.push_back(c.point(ts.back()));
    }
    samples.push_back(pb);
    ts.push_back(b);
    std::vector<ElementRecord> arcs;
    if (Biarc(pa, Direction(c, a, b), pb, Direction(c, b, a), &arcs)) {
        double deviation = Deviation(c, arcs, ts, samples);
        if (deviation <= f.tolerance) {
            f.fit->deviation = std::max(f.fit->deviation, deviation);
            f.fit->elements.insert(f.fit->elements.end(), arcs.begin(), arcs.end());
            if (f.fit->elements.size() > f.maxElements)
                return Refuse(f,
                              "it takes more than " + std::to_string(f.maxElements) + " arcs at the fitting tolerance");
            return true;
        }
    }
    if (depth >= 48) return Refuse(f, "it cannot be fitted: it turns too sharply within too short a span");
    double m = (a + b) / 2;
    Point2 pm = c.point(m);
    return FitSpan(f, a, m, pa, pm, depth + 1) && FitSpan(f, m, b, pm, pb, depth + 1);
}

// Two pieces in a row that are one: lines running one way, or arcs of one circle (centres and radii
// within the host's tolerance, as the host joins them) that do not close into a full turn.
bool OnePiece(const ElementRecord& a, const ElementRecord& b) {
    if (a.kind == kKindLine && b.kind == kKindLine)
        return std::fabs(vek::AngleOf(LineStart(a), LineEnd(a)) - vek::AngleOf(LineStart(b), LineEnd(b))) <
               vek::kTolerance;
    if (a.kind != kKindArc || b.kind != kKindArc) return false;
    return vek::Near(ArcCentre(a), ArcCentre(b), vek::kTolerance) &&
           std::fabs(ArcRadius(a) - ArcRadius(b)) < vek::kTolerance && ArcIsClockwise(a) == ArcIsClockwise(b) &&
           !vek::Near(ArcStart(a), ArcEnd(b), vek::kTolerance);
}

// The piece from a's start to b's end: a line, or the arc whose sweep is both sweeps (bulges b1, b2 give
// tan(atan b1 + atan b2)).
bool Joined(const ElementRecord& a, const ElementRecord& b, ElementRecord* out) {
    if (a.kind == kKindLine) return *out = MakeLineRecord(LineStart(a), LineEnd(b)), true;
    double b1 = BulgeOf(a), b2 = BulgeOf(b);
    bool flattened = false;
    std::string why;
    return ElementFromBulge(ArcStart(a), ArcEnd(b), (b1 + b2) / (1 - b1 * b2), out, &flattened, &why) && !flattened;
}

// A curve's pieces as the host holds a figure: where two pieces in a row are one piece (the arcs each side
// of an ellipse's vertex are arcs of one circle), they are joined, round the end of a closed curve too;
// the host would join them on its first edit, and the figure would then no longer be what was read.
void JoinLikeTheHost(CurveFit* fit) {
    std::vector<ElementRecord> joined;
    for (const ElementRecord& e : fit->elements) {
        ElementRecord one{};
        if (!joined.empty() && OnePiece(joined.back(), e) && Joined(joined.back(), e, &one))
            joined.back() = one;
        else
            joined.push_back(e);
    }
    // Round the end: the last piece and the first become one, and the chain starts where the last did.
    ElementRecord one{};
    while (fit->closed && joined.size() > 2 && OnePiece(joined.back(), joined.front()) &&
           Joined(joined.back(), joined.front(), &one)) {
        joined.front() = one;
        joined.pop_back();
    }
    fit->elements = joined;
}

bool FitCurve(const Curve& c, double tolerance, size_t maxElements, CurveFit* fit, std::string* why) {
    *fit = CurveFit{};
    Fitter f;
    f.curve = &c;
    f.tolerance = std::max(tolerance, 1e-9);
    f.maxElements = maxElements;
    f.fit = fit;
    f.why = why;
    std::vector<Point2> at;
    for (double t : c.breaks) at.push_back(c.point(t));
    Point2 first = at.front(), last = at.back();
    double scale = 1.0 + std::fabs(first.x) + std::fabs(first.y);
    fit->closed = c.closed || vek::Dist(first, last) <= 1e-12 * scale;
    if (fit->closed) at.back() = first;  // the curve's end is its start, exactly
    for (size_t i = 0; i + 1 < c.breaks.size(); ++i)
        if (!FitSpan(f, c.breaks[i], c.breaks[i + 1], at[i], at[i + 1], 0)) return fit->elements.clear(), false;
    if (fit->elements.empty()) return Refuse(f, "it has no length");
    JoinLikeTheHost(fit);
    return true;
}

// A point of the plane in homogeneous form (x w, y w, w): rational splines are plain splines of these.
struct Homog {
    double x, y, w;
};

// The knot span k (degree <= k < count, knots[k] < knots[k + 1]) that holds t: the last one starting at or
// before t, or for the left limit at a knot the first one ending at or after it.
size_t KnotSpan(const std::vector<double>& u, size_t degree, size_t count, double t, bool left) {
    size_t k = degree;
    for (size_t i = degree; i < count; ++i) {
        if (!(u[i] < u[i + 1])) continue;
        if (left ? t <= u[i + 1] : u[i] <= t) k = i;
        if (left && t <= u[i + 1]) break;
    }
    return k;
}

// de Boor's evaluation at t of the spline of the homogeneous points h, in knot span k.
Homog DeBoor(const std::vector<Homog>& h, const std::vector<double>& u, size_t degree, double t, size_t k) {
    std::vector<Homog> d(degree + 1);
    for (size_t j = 0; j <= degree; ++j) d[j] = h[k - degree + j];
    for (size_t r = 1; r <= degree; ++r)
        for (size_t j = degree; j >= r; --j) {
            size_t i = k - degree + j;
            double span = u[i + degree - r + 1] - u[i];
            double a = span > 0 ? (t - u[i]) / span : 0.0;
            d[j] = Homog{(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                         (1 - a) * d[j - 1].w + a * d[j].w};
        }
    return d[degree];
}

// A spline and its derivative, a spline of one degree less over the inner knots: its control points
// are degree (h[i + 1] - h[i]) / (u[i + degree + 1] - u[i + 1]).
struct SplineForm {
    size_t degree = 0, count = 0;
    std::vector<double> u, du;
    std::vector<Homog> h, dh;
};

SplineForm FormOf(const DxfSplineCurve& s) {
    SplineForm f;
    f.degree = static_cast<size_t>(s.degree);
    f.count = s.control.size();
    f.u = s.knots;
    for (size_t i = 0; i < f.count; ++i) {
        double w = s.weights.empty() ? 1.0 : s.weights[i];
        f.h.push_back(Homog{w * s.control[i].x, w * s.control[i].y, w});
    }
    f.du.assign(f.u.begin() + 1, f.u.end() - 1);
    for (size_t i = 0; i + 1 < f.count; ++i) {
        double span = f.u[i + f.degree + 1] - f.u[i + 1];
        double k = span > 0 ? static_cast<double>(f.degree) / span : 0.0;
        f.dh.push_back(
            Homog{k * (f.h[i + 1].x - f.h[i].x), k * (f.h[i + 1].y - f.h[i].y), k * (f.h[i + 1].w - f.h[i].w)});
    }
    return f;
}

double Clamp(const SplineForm& f, double t) { return std::min(std::max(t, f.u[f.degree]), f.u[f.count]); }

Point2 FormPoint(const SplineForm& f, double t) {
    t = Clamp(f, t);
    Homog p = DeBoor(f.h, f.u, f.degree, t, KnotSpan(f.u, f.degree, f.count, t, false));
    return Point2{p.x / p.w, p.y / p.w};
}

// The direction of a rational curve C = A / w: C' = (A' - w' C) / w, with w > 0.
Point2 FormDirection(const SplineForm& f, double t, bool left) {
    t = Clamp(f, t);
    Homog p = DeBoor(f.h, f.u, f.degree, t, KnotSpan(f.u, f.degree, f.count, t, left));
    Homog d = DeBoor(f.dh, f.du, f.degree - 1, t, KnotSpan(f.du, f.degree - 1, f.count - 1, t, left));
    Point2 c{p.x / p.w, p.y / p.w};
    return Point2{(d.x - d.w * c.x) / p.w, (d.y - d.w * c.y) / p.w};
}

}  // namespace

Point2 SplinePoint(const DxfSplineCurve& s, double t) { return FormPoint(FormOf(s), t); }

Point2 EllipsePoint(const DxfEllipseCurve& e, double t) {
    double c = std::cos(t), s = std::sin(t);
    return Point2{e.centre.x + c * e.major.x + s * e.minor.x, e.centre.y + c * e.major.y + s * e.minor.y};
}

bool FitSpline(const DxfSplineCurve& spline, double tolerance, size_t maxElements, CurveFit* fit, std::string* why) {
    Curve c;
    SplineForm form = FormOf(spline);
    c.point = [&form](double t) { return FormPoint(form, t); };
    c.direction = [&form](double t, bool left) { return FormDirection(form, t, left); };
    size_t p = static_cast<size_t>(spline.degree), n = spline.control.size();
    // Between knots a spline is one polynomial piece; at a knot its direction may turn.
    for (size_t k = p; k <= n; ++k)
        if (c.breaks.empty() || spline.knots[k] > c.breaks.back()) c.breaks.push_back(spline.knots[k]);
    c.closed = spline.closed && vek::Dist(c.point(c.breaks.front()), c.point(c.breaks.back())) <= vek::kTolerance;
    return FitCurve(c, tolerance, maxElements, fit, why);
}

bool FitEllipse(const DxfEllipseCurve& ellipse, double tolerance, size_t maxElements, CurveFit* fit, std::string* why) {
    Curve c;
    c.point = [&ellipse](double t) { return EllipsePoint(ellipse, t); };
    c.direction = [&ellipse](double t, bool) {
        double cs = std::cos(t), sn = std::sin(t);
        return Point2{-sn * ellipse.major.x + cs * ellipse.minor.x, -sn * ellipse.major.y + cs * ellipse.minor.y};
    };
    double sweep = ellipse.end - ellipse.start;
    sweep = std::fmod(sweep, vek::kTwoPi);
    if (sweep <= 1e-12) sweep += vek::kTwoPi;
    c.closed = sweep >= vek::kTwoPi - 1e-12;
    // Quarter turns at the most: a biarc holds a quarter of an ellipse's turn well.
    int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (vek::kPi / 2) - 1e-9)));
    for (int i = 0; i <= pieces; ++i) c.breaks.push_back(ellipse.start + sweep * i / pieces);
    return FitCurve(c, tolerance, maxElements, fit, why);
}

}  // namespace vekhost
