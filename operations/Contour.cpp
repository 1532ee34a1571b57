// Contour clearance: the closed outline at a distance around one figure, corners at least a minimum radius.
#include "operations/Contour.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "hostapi/VekLib.h"
#include "geometry/Merge.h"
#include "geometry/Primitives.h"
#include "operations/ContourGeometry.h"
#include "operations/ContourPiece.h"
#include "settings/Settings.h"

namespace {

using namespace contour;

using geometry::kEpsilon;

// How far past a line's end the figure's turn there is probed, and how far outside an arc's middle
// its bulge is probed, in drawing units: far enough from the outline to be clear of the inside test's
// tolerance, near enough not to reach another part of the figure on ordinary drawings.
constexpr double kTurnProbeStep = 0.1;
constexpr double kBulgeProbeStep = 0.001;


// One call's working state.
struct ContourWork {
    FigureRef contour;  // the result as it grows; the merge may replace its segment id
    int32_t layer;
    const FigureListBuffer* figure;  // the figure's records, read once: the walk changes only the contour
    int32_t pieces;                  // k: raised before each merge, numbers the pieces in the message
    double x;
    double R;
};

bool ReadRecord(FigureRef owner, int32_t element, ElementRecord* rec) {
    FigureRef ref = RefWithId(owner, element);
    return element != -1 && VekFigGetFigure(&ref, rec) != -1;
}

// Walks the figure's elements and hands those of the wanted kinds to VekFigChangeCorner.
template <class Wanted>
void ChangeCornersWhere(FigureRef figure, Wanted wanted) {
    for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e)) {
        ElementRecord rec;
        if (!ReadRecord(figure, e, &rec) || !wanted(rec.kind)) continue;
        int32_t changed = VekFigChangeCorner(e);
        if (changed != -1) e = changed;
    }
}

void ShowJoinFailure(int32_t number) {
    char text[64];
    std::snprintf(text, sizeof text, "형상을 Join 할 수 없습니다.(%d)", static_cast<int>(number));
    VekDlgMessageBox(text);
}

// Makes the piece, unites it with the contour and deletes it. A piece the host refuses to hold counts as
// a failed merge: the contour would miss what it covers.
bool MergePiece(ContourWork* work, const ContourPiece& piece) {
    ++work->pieces;
    int32_t seg = CreatePiece(piece, work->layer);
    bool merged = seg != -1 && MergeOutline(&work->contour, seg, work->layer);
    if (seg != -1) VekSgmDeleteSegment(seg);
    if (!merged) ShowJoinFailure(work->pieces);
    return merged;
}

bool ApplyLineRules(ContourWork* work, const ElementRecord& own, const ElementRecord& next) {
    Point2 S = LineStart(own), E = LineEnd(own);
    Point2 t = UnitAt(DirectionAngle(S, E));
    // Just past E along the line: outside when the figure turns outward at E.
    Point2 beyond = Plus(E, Times(t, kTurnProbeStep));
    if (VekAriIochkPnt2(work->figure->records(), work->figure->count, &beyond) == 1 && next.kind == kKindLine &&
        work->R > work->x) {
        if (!MergePiece(work, CirclePiece(CornerCircleCentre(own, next, work->x, work->R), work->R))) return false;
    }
    if (!MergePiece(work, StadiumPiece(S, E, work->x, work->R))) return false;
    // With R > x the stadium's ends are rounded with R about centres R - x inside the line and R - x
    // short of its ends, so near each end its outline curves in below x, and neither the corner circle
    // nor an arc's band covers all of that (at a nearly straight corner, a smooth join with an arc, a
    // concave corner the contour would come nearer than x). The band of the whole line to x covers it;
    // it adds nothing where the contour already reaches x.
    if (work->x < work->R) return MergePiece(work, BandPiece(S, E, work->x));
    return true;
}

bool ApplyArcRules(ContourWork* work, const ElementRecord& prev, const ElementRecord& own, const ElementRecord& next) {
    Point2 c = ArcCentre(own);
    double r = ArcRadius(own);
    // Just outside the middle of the arc, seen from its centre: outside the figure when it bulges outward.
    Point2 probe = Plus(c, Times(UnitAt(ArcMidDirection(own)), r + kBulgeProbeStep));
    if (VekAriIochkPnt(work->figure->records(), work->figure->count, &probe) == 1)
        return MergePiece(work, ConvexArcPiece(own, work->x, work->R));
    if (r - work->x > 0.0) return MergePiece(work, HollowArcPiece(own, work->x));
    // The contour closes over the hollow; with R > x the stadiums of two neighbouring lines end short of
    // the corner between them, which is filled.
    ContourPiece fill;
    if (work->R > work->x && prev.kind == kKindLine && next.kind == kKindLine &&
        CornerFillPiece(prev, own, next, work->x, work->R, &fill))
        return MergePiece(work, fill);
    return true;
}

// The gate: the element, its wrapped neighbours and their list records must all be readable.
bool ReadNeighbourhood(FigureRef figure, const FigureListBuffer& list, int32_t element, ElementRecord* prev,
                       ElementRecord* own, ElementRecord* next) {
    if (VekSgmGetElementCount(figure.id) < 2) return false;
    int32_t nextId = -1, prevId = -1;
    if (!NextElementWrapped(element, figure.id, &nextId) || !PrevElementWrapped(element, figure.id, &prevId))
        return false;
    ElementRecord scratch;
    if (!ReadRecord(figure, element, &scratch) || !ReadRecord(figure, nextId, &scratch) ||
        !ReadRecord(figure, prevId, &scratch))
        return false;
    return GetListRecords(list, RefWithId(figure, element), prev, own, next);
}

bool WalkFigure(ContourWork* work, FigureRef figure) {
    for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e)) {
        ElementRecord prev, own, next;
        if (!ReadNeighbourhood(figure, *work->figure, e, &prev, &own, &next)) continue;
        bool ok = true;
        if (own.kind == kKindLine)
            ok = ApplyLineRules(work, own, next);
        else if (own.kind == kKindArc)
            ok = ApplyArcRules(work, prev, own, next);
        if (!ok) return false;
        NormalizeFigure(work->contour);
    }
    return true;
}

// Sense 1, corners released, normalised: these changes stay on the picked figure.
bool PrepareFigure(FigureRef figure) {
    int32_t sense = VekFigGetDirection(figure.id);
    if (sense == -1) return false;
    if (sense == 2 && VekFigReverse(figure.id) == -1) return false;
    ReleaseCorners(figure);
    NormalizeFigure(figure);
    return true;
}

// A circle, or a closed figure of one arc of a full turn, grows into the circle of radius r + x; no
// minimum radius applies. A radius that would not stay positive (an inward derived row) gives nothing.
bool MakeCircleContour(FigureRef figure, Point2 centre, double r, double x, int32_t layer, const LineAttr& attr,
                       FigureRef* result) {
    if (!(r + x > 0.0)) return false;
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg == -1) return false;
    ElementRecord circle = MakeCircleRecord(centre, r + x);
    int32_t element = VekFigCreateFigure(seg, &circle);
    if (element == -1) {
        VekSgmDeleteSegment(seg);
        return false;
    }
    VekFigSetLineType(element, &attr);
    VekSgmChangeLayer(seg, layer);
    *result = RefWithId(figure, seg);
    return true;
}

// The figure the contour grows from: a plain copy, or for an inward derived row the inward offset.
int32_t StartingOutline(FigureRef figure, double x) {
    if (x <= -kEpsilon) return VekFigOffset2(&figure, x);
    Point2 origin{0.0, 0.0};
    return VekSgmEditSegment(figure.id, &origin, &origin, 0.0, 1.0, 0);
}

bool Finish(FigureRef contour, int32_t layer, const LineAttr& attr, FigureRef* result) {
    ArcsToCorners(contour);
    if (!SetFigureLineAttr(contour.id, attr)) return false;
    VekSgmChangeLayer(contour.id, layer);
    *result = contour;
    return true;
}

}  // namespace

void ReleaseCorners(FigureRef figure) {
    ChangeCornersWhere(figure, [](int32_t kind) { return kind == kKindCorner || kind == kKindChamfer; });
}

void ArcsToCorners(FigureRef figure) {
    ChangeCornersWhere(figure, [](int32_t kind) { return kind == kKindArc; });
}

bool SetFigureLineAttr(int32_t segment, const LineAttr& attr) {
    for (int32_t e = VekSgmGetHeadElementId(segment); e != -1; e = VekElmGetNextElementId(e))
        if (VekFigSetLineType(e, &attr) == -1) return false;
    return true;
}

bool MakeContourClearance(const ContourRow& row, FigureRef figure, FigureRef* result, double x, double R) {
    if (!result) return false;
    if (!VekFigIsClosed(figure.id)) {
        VekDlgMessageBox("형상이 결합이 되어있어야 합니다.");
        return false;
    }
    const int32_t layer = row.layer;
    const LineAttr attr{row.colour, row.lineType, 0};
    ElementRecord head;
    if (!ReadRecord(figure, VekSgmGetHeadElementId(figure.id), &head)) return false;
    if (head.kind == kKindCircle)
        return MakeCircleContour(figure, CircleCentre(head), CircleRadius(head), x, layer, attr, result);
    if (head.kind == kKindArc && VekSgmGetElementCount(figure.id) == 1)
        return MakeCircleContour(figure, ArcCentre(head), ArcRadius(head), x, layer, attr, result);
    if (!PrepareFigure(figure)) return false;

    int32_t start = StartingOutline(figure, x);
    if (start == -1) return false;
    VekSgmChangeLayer(start, layer);
    FigureListBuffer figureList;
    ContourWork work{RefWithId(figure, start), layer, &figureList, 0, x, R};
    if (x >= kEpsilon) {
        if (!ReadFigureList(figure, kFigureListCapacity, &figureList) || figureList.count < 1) {
            VekSgmDeleteSegment(start);
            return false;
        }
        if (!WalkFigure(&work, figure)) return false;
    }
    return Finish(work.contour, layer, attr, result);
}
