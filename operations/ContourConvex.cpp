// The contour of a convex figure grown directly, without uniting pieces.
#include "operations/ContourConvex.h"

#include <cmath>
#include <vector>

#include "geometry/Primitives.h"
#include "operations/ContourCurve.h"
#include "operations/ContourGeometry.h"
#include "operations/ContourPiece.h"

namespace {

using namespace contour;

using geometry::kEpsilon;

bool Ordinary(const ElementRecord& e) { return e.kind == kKindLine || e.kind == kKindArc; }

// The clockwise sweep of a clockwise arc in (0, 2pi]; ends that meet are a whole turn.
double ClockwiseSweep(const ElementRecord& arc) {
    if (SamePoint(ArcStart(arc), ArcEnd(arc))) return 2.0 * geometry::kPi;
    double sweep = DirectionAngle(ArcCentre(arc), ArcStart(arc)) - DirectionAngle(ArcCentre(arc), ArcEnd(arc));
    return sweep > 0.0 ? sweep : sweep + 2.0 * geometry::kPi;
}

// The turn at the join where `own` ends and `next` starts, 0 where it is too small to make an arc of
// radius x.
double JoinTurn(const ElementRecord& own, const ElementRecord& next, double x) {
    double turn = OutwardTurn(Heading(own, true), Heading(next, false));
    return x * std::fabs(turn) < kEpsilon ? 0.0 : turn;
}

}  // namespace

bool IsConvexFigure(const ElementRecord* records, int32_t count, double x) {
    if (!records || count < 2) return false;
    double total = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const ElementRecord& own = records[i];
        const ElementRecord& next = records[(i + 1) % count];
        if (!Ordinary(own) || (own.kind == kKindArc && !ArcIsClockwise(own))) return false;
        if (own.kind == kKindArc) total += ClockwiseSweep(own);
        double turn = JoinTurn(own, next, x);
        if (turn < 0.0) return false;
        total += turn;
    }
    return std::fabs(total - 2.0 * geometry::kPi) < 1e-6;
}

int32_t GrowConvexFigure(const ElementRecord* records, int32_t count, double x, int32_t layer) {
    // A convex figure's offset curve meets itself nowhere: in chain order it is the grown outline.
    std::vector<ElementRecord> grown;
    if (!ContourCurves(records, count, x, 0.0, &grown) || grown.empty()) return -1;
    // Where a join runs on, the two moved ends lie within 1e-6 of each other; one point keeps the chain
    // closed exactly.
    for (size_t i = 0; i < grown.size(); ++i)
        MoveElementEnd(&grown[(i + 1) % grown.size()], true, EndPoint(grown[i]));
    return CreateClosedChain(grown.data(), static_cast<int>(grown.size()), layer);
}
