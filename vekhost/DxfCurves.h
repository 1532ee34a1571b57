// Splines and ellipses as the host holds curves: chains of arcs (and lines where they run straight)
// fitted in pairs of tangent arcs (biarcs) within a tolerance.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hostapi/Records.h"
#include "vekhost/DxfRead.h"

namespace vekhost {

// What a fit made: its elements from the curve's start to its end, each tangent to the next where the
// curve is smooth, and the largest distance measured from the curve to them.
struct CurveFit {
    std::vector<ElementRecord> elements;
    double deviation = 0.0;
    bool closed = false;  // the curve ends where it starts
};

// The point of a spline at parameter t within its knots' span (de Boor's evaluation, rational when the
// spline has weights).
Point2 SplinePoint(const DxfSplineCurve& spline, double t);
// The point of an ellipse at parameter t.
Point2 EllipsePoint(const DxfEllipseCurve& ellipse, double t);

// Fits the curve with arcs no farther than `tolerance` from it at any point measured (every piece is
// checked at points between its ends), with at most `maxElements` elements; pieces in a row that the host
// takes for one (arcs of one circle within its 1e-6) are joined, which may add up to some 2e-6. False, with *why, when
// that cannot be done within the bound; the fit is then empty.
bool FitSpline(const DxfSplineCurve& spline, double tolerance, size_t maxElements, CurveFit* fit, std::string* why);
bool FitEllipse(const DxfEllipseCurve& ellipse, double tolerance, size_t maxElements, CurveFit* fit, std::string* why);

}  // namespace vekhost
