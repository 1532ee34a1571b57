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

// The curve's points between the breakpoints of its parameter, where its direction may turn at once.
struct Curve {
    std::function<Point2(double)> point;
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

// The direction of travel at t, from inside [a, b]: a one-sided difference of second order taken
// towards the other end, so that a break in direction at an end does not blur it.
Point2 Direction(const Curve& c, double t, double toward) {
    double h = (toward - t) / 64.0;
    Point2 p0 = c.point(t), p1 = c.point(t + h), p2 = c.point(t + 2 * h);
    Point2 d{-3 * p0.x + 4 * p1.x - p2.x, -3 * p0.y + 4 * p1.y - p2.y};
    return Unit(h > 0 ? d : Point2{-d.x, -d.y});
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

// How far the elements stray from the curve's points: each sample's distance to the elements, and each
// element's middle's distance to the polyline through the samples (which lies no nearer the curve than
// the curve itself, so the measure errs on the safe side).
double Deviation(const std::vector<ElementRecord>& elements, const std::vector<Point2>& samples) {
    double worst = 0.0;
    for (Point2 s : samples) {
        double best = 1e300;
        for (const ElementRecord& e : elements) best = std::min(best, DistanceTo(e, s));
        worst = std::max(worst, best);
    }
    for (const ElementRecord& e : elements) {
        Point2 mid = e.kind == kKindLine ? vek::vec::Mid(LineStart(e), LineEnd(e)) : vek::ArcPointAt(e, 0.5);
        double best = 1e300;
        for (size_t i = 0; i + 1 < samples.size(); ++i)
            best = std::min(best, vek::DistanceToLineSegment(mid, samples[i], samples[i + 1]));
        worst = std::max(worst, best);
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
    for (int k = 1; k < kSamples; ++k) samples.push_back(c.point(a + (b - a) * k / kSamples));
    samples.push_back(pb);
    std::vector<ElementRecord> arcs;
    if (Biarc(pa, Direction(c, a, b), pb, Direction(c, b, a), &arcs)) {
        double deviation = Deviation(arcs, samples);
        if (deviation <= f.tolerance) {
            f.fit->deviation = std::max(f.fit->deviation, deviation);
            f.fit->elements.insert(f.fit->elements.end(), arcs.begin(), arcs.end());
            if (f.fit->elements.size() > f.maxElements)
                return Refuse(f, "it takes more than " + std::to_string(f.maxElements) + " arcs at the fitting tolerance");
            return true;
        }
    }
    if (depth >= 48) return Refuse(f, "it cannot be fitted: it turns too sharply within too short a span");
    double m = (a + b) / 2;
    Point2 pm = c.point(m);
    return FitSpan(f, a, m, pa, pm, depth + 1) && FitSpan(f, m, b, pm, pb, depth + 1);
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
    return true;
}

// The span of knots k with knots[k] <= t < knots[k + 1] among those of the spline's domain, the last one
// of positive length for t at the domain's end.
size_t KnotSpan(const DxfSplineCurve& s, double t) {
    size_t p = static_cast<size_t>(s.degree), n = s.control.size();
    auto it = std::upper_bound(s.knots.begin() + static_cast<long>(p) + 1, s.knots.begin() + static_cast<long>(n) + 1, t);
    size_t k = static_cast<size_t>(it - s.knots.begin()) - 1;
    k = std::min(std::max(k, p), n - 1);
    while (k > p && !(s.knots[k] < s.knots[k + 1])) --k;
    return k;
}

}  // namespace

Point2 SplinePoint(const DxfSplineCurve& s, double t) {
    size_t p = static_cast<size_t>(s.degree), n = s.control.size();
    t = std::min(std::max(t, s.knots[p]), s.knots[n]);
    size_t k = KnotSpan(s, t);
    struct Weighted {
        double x, y, w;
    };
    std::vector<Weighted> d(p + 1);
    for (size_t j = 0; j <= p; ++j) {
        size_t i = k - p + j;
        double w = s.weights.empty() ? 1.0 : s.weights[i];
        d[j] = Weighted{w * s.control[i].x, w * s.control[i].y, w};
    }
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            size_t i = k - p + j;
            double span = s.knots[i + p - r + 1] - s.knots[i];
            double alpha = span > 0 ? (t - s.knots[i]) / span : 0.0;
            d[j] = Weighted{(1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y,
                            (1 - alpha) * d[j - 1].w + alpha * d[j].w};
        }
    return Point2{d[p].x / d[p].w, d[p].y / d[p].w};
}

Point2 EllipsePoint(const DxfEllipseCurve& e, double t) {
    double c = std::cos(t), s = std::sin(t);
    return Point2{e.centre.x + c * e.major.x + s * e.minor.x, e.centre.y + c * e.major.y + s * e.minor.y};
}

bool FitSpline(const DxfSplineCurve& spline, double tolerance, size_t maxElements, CurveFit* fit, std::string* why) {
    Curve c;
    c.point = [&spline](double t) { return SplinePoint(spline, t); };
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
