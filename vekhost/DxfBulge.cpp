// Polyline bulges and their arcs.
#include "vekhost/DxfBulge.h"

#include <cmath>
#include <cstdio>

#include "vekhost/DxfRead.h"
#include "veklib/Geom.h"

namespace vekhost {

double SideDistance(Point2 a, Point2 b, Point2 p) {
    double len = vek::Dist(a, b);
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

namespace {

bool InRange(Point2 p) { return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate; }

}  // namespace

bool ElementFromBulge(Point2 p, Point2 q, double bulge, ElementRecord* element, bool* flattened, std::string* why) {
    *flattened = false;
    double b = std::fabs(bulge);
    if (!(b <= kMaxBulge)) {
        char text[120];
        std::snprintf(text, sizeof text, "a bulge of %.17g, beyond the %g a drawing file is read with", bulge,
                      kMaxBulge);
        *why = text;
        return false;
    }
    if (b < 1e-12) {
        *element = MakeLineRecord(p, q);
        return true;
    }
    double c = vek::Dist(p, q);
    double s = b * c / 2;
    // r = (c^2 / 4 + s^2) / (2 s), and the centre lies r - s = c (1 - b)(1 + b) / (4 b) to the left of the
    // chord for a counter-clockwise arc (to its right past a half turn; mirrored for a clockwise one).
    double radius = c * (1.0 + b * b) / (4.0 * b);
    double off = (bulge > 0 ? 1.0 : -1.0) * c * (1.0 - b) * (1.0 + b) / (4.0 * b);
    Point2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    Point2 centre{mid.x - (q.y - p.y) / c * off, mid.y + (q.x - p.x) / c * off};
    if (!(radius <= kMaxCoordinate) || !InRange(centre)) {
        if (s <= kCurveTolerance) {
            *element = MakeLineRecord(p, q);
            *flattened = true;
            return true;
        }
        char text[160];
        std::snprintf(text, sizeof text, "an arc of radius %.17g (bulge %.17g) reaching beyond the drawing's range",
                      radius, bulge);
        *why = text;
        return false;
    }
    *element = MakeArcRecord(centre, p, q, radius, bulge > 0 ? kArcCounterClockwise : kArcClockwise);
    return true;
}

double BulgeOf(const ElementRecord& rec) {
    if (rec.kind != kKindArc && rec.kind != kKindCorner) return 0.0;
    Point2 p = ArcStart(rec), q = ArcEnd(rec);
    double c = vek::Dist(p, q);
    if (!(c > 0.0)) return 0.0;
    // h: the centre's distance left of the chord, seen in the arc's own turning sense, so that the
    // bulge b > 0 solves c b^2 + 4 h b - c = 0; the form is chosen to avoid cancellation.
    double side = ArcIsClockwise(rec) ? -1.0 : 1.0;
    double h = side * SideDistance(p, q, ArcCentre(rec));
    double root = std::sqrt(4.0 * h * h + c * c);
    double b = h >= 0 ? c / (2.0 * h + root) : (root - 2.0 * h) / c;
    return side * b;
}

}  // namespace vekhost
