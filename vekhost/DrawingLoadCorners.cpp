// The loader's corners: tangent fillets between lines taken as the host's rounded corners, and the
// corners and chamfers our own files mark.
#include <cmath>

#include "vekhost/DrawingLoadParts.h"
#include "vekhost/DxfBulge.h"

namespace vekhost {
namespace drawingload {

namespace {

// Where the lines through two line records meet; false when they are parallel.
bool LinesMeet(const ElementRecord& l1, const ElementRecord& l2, Point2* at) {
    Point2 p = LineStart(l1), r{LineEnd(l1).x - p.x, LineEnd(l1).y - p.y};
    Point2 q = LineStart(l2), s{LineEnd(l2).x - q.x, LineEnd(l2).y - q.y};
    double cross = r.x * s.y - r.y * s.x;
    double lens = std::hypot(r.x, r.y) * std::hypot(s.x, s.y);
    if (std::fabs(cross) <= 1e-9 * lens) return false;
    double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / cross;
    *at = Point2{p.x + t * r.x, p.y + t * r.y};
    return true;
}

void SetStartPoint(ElementRecord* r, Point2 p) { IsStraight(*r) ? SetLineStart(r, p) : SetArcStart(r, p); }
void SetEndPoint(ElementRecord* r, Point2 p) { IsStraight(*r) ? SetLineEnd(r, p) : SetArcEnd(r, p); }

}  // namespace

// An arc between two lines that touch it at its ends, turning the way the arc turns and through less
// than half a turn, is a rounded corner: the host keeps it as kind 7 with the lines reaching the sharp
// vertex where they meet. Tangency is the host's: the centre lies the radius from each line within
// 1e-6. Nothing else is taken for a corner; a chamfer never is.
void FindCorners(Piece* chain, LoadReport* report) {
    std::vector<ElementRecord>& e = chain->elems;
    const size_t n = e.size();
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i) {
        if (e[i].kind != kKindArc) continue;
        if (!chain->closed && (i == 0 || i + 1 == n)) continue;
        ElementRecord& prev = e[(i + n - 1) % n];
        ElementRecord& next = e[(i + 1) % n];
        if (prev.kind != kKindLine || next.kind != kKindLine) continue;
        const ElementRecord& arc = e[i];
        double r = ArcRadius(arc);
        double side = ArcIsClockwise(arc) ? -1.0 : 1.0;  // the centre lies on the side the arc turns to
        double d1 = side * SideDistance(LineStart(prev), LineEnd(prev), ArcCentre(arc));
        double d2 = side * SideDistance(LineStart(next), LineEnd(next), ArcCentre(arc));
        if (std::fabs(d1 - r) >= vek::kTolerance || std::fabs(d2 - r) >= vek::kTolerance) continue;
        if (vek::ArcSweep(arc) >= vek::kPi - 1e-9) continue;
        Point2 vertex;
        if (!LinesMeet(prev, next, &vertex)) continue;
        if (std::fabs(vertex.x) > kMaxCoordinate || std::fabs(vertex.y) > kMaxCoordinate) continue;
        e[i].kind = kKindCorner;
        SetLineEnd(&prev, vertex);
        SetLineStart(&next, vertex);
        ++report->corners;
    }
}

// Our own marks: the pieces they name become corners or chamfers, their neighbours reach the vertex
// the mark gives; the attributes of single pieces are set.
bool ApplyMarks(Loader& l, Piece* chain) {
    const DxfFigureMark& mark = *chain->mark;
    std::vector<ElementRecord>& e = chain->elems;
    const int32_t n = static_cast<int32_t>(e.size());
    for (const DxfCornerMark& c : mark.corners) {
        if (c.piece < 0 || c.piece >= n)
            return Fail(l, chain->line,
                        "a corner mark on piece " + std::to_string(c.piece) + " of " + std::to_string(n));
        bool inner = chain->closed || (c.piece > 0 && c.piece + 1 < n);
        int32_t before = (c.piece + n - 1) % n, after = (c.piece + 1) % n;
        bool arcPiece = e[c.piece].kind == kKindArc;
        if (!inner || n < 3 || arcPiece != (c.kind == kKindCorner) || e[before].kind > kKindArc ||
            e[after].kind > kKindArc)
            return Fail(l, chain->line, "a corner mark on piece " + std::to_string(c.piece) + " that cannot hold one");
        e[c.piece].kind = c.kind;
        SetEndPoint(&e[before], c.vertex);
        SetStartPoint(&e[after], c.vertex);
        ++(c.kind == kKindCorner ? l.report->corners : l.report->chamfers);
    }
    for (const DxfAttrMark& a : mark.attrs) {
        if (a.piece < 0 || a.piece >= n)
            return Fail(l, chain->line,
                        "an attribute mark on piece " + std::to_string(a.piece) + " of " + std::to_string(n));
        chain->attrs[a.piece] = LineAttr{a.colour, a.lineType, 0};
    }
    return true;
}

}  // namespace drawingload
}  // namespace vekhost
