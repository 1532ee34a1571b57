// Contour clearance: the closed outline at a distance around one figure, corners at least a minimum radius.
#include "operations/Contour.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hostapi/VekLib.h"
#include "geometry/Merge.h"
#include "geometry/OuterOutline.h"
#include "geometry/Primitives.h"
#include "operations/ContourConvex.h"
#include "operations/ContourCurve.h"
#include "operations/ContourGeometry.h"
#include "operations/ContourPiece.h"
#include "operations/ContourUnion.h"
#include "settings/Settings.h"

namespace {

using namespace contour;

using geometry::kEpsilon;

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

// The pieces of the element's band of width x: a stadium along a line, one or two bands along an arc;
// none for an outward arc that its circle of the minimum radius covers (the circle holds it), nor for an
// element of another kind. Answers their number.
int BandPieces(const ContourWork& work, const ElementRecord& own, ContourPiece (&bands)[2]) {
    ContourPiece circle;
    if (own.kind == kKindArc && MinimumRadiusCircle(own, work.x, work.R, &circle)) return 0;
    if (own.kind == kKindLine) {
        bands[0] = StadiumPiece(LineStart(own), LineEnd(own), work.x);
        return 1;
    }
    return own.kind == kKindArc ? ArcBandPieces(own, work.x, bands) : 0;
}

bool MergeBand(ContourWork* work, const ElementRecord& own) {
    ContourPiece bands[2];
    for (int i = 0, n = BandPieces(*work, own, bands); i < n; ++i)
        if (!MergePiece(work, bands[i])) return false;
    return true;
}

bool MergeCircles(ContourWork* work, const ElementRecord& own, const ElementRecord& next) {
    ElementCircles c = CirclesOf(own, next, work->x, work->R);
    if (c.hasOwn && !MergePiece(work, c.own)) return false;
    return !c.hasCorner || MergePiece(work, c.corner);
}

// The gate: the element, its wrapped neighbours and their list records must all be readable.
bool ReadNeighbourhood(FigureRef figure, const FigureListBuffer& list, int32_t element, ElementRecord* own,
                       ElementRecord* next) {
    if (VekSgmGetElementCount(figure.id) < 2) return false;
    int32_t nextId = -1, prevId = -1;
    if (!NextElementWrapped(element, figure.id, &nextId) || !PrevElementWrapped(element, figure.id, &prevId))
        return false;
    ElementRecord scratch;
    if (!ReadRecord(figure, element, &scratch) || !ReadRecord(figure, nextId, &scratch) ||
        !ReadRecord(figure, prevId, &scratch))
        return false;
    return GetListRecords(list, RefWithId(figure, element), nullptr, own, next);
}

// Every element's band first, then the circles of the minimum radius. Where a circle runs within the
// tolerance of a band's arc of radius x (a corner that turns a little, R a little above x) the merge keeps
// the piece united last, and that must be the circle, or the arc below R would stay.
bool WalkFigure(ContourWork* work, FigureRef figure) {
    for (bool circles : {false, true}) {
        if (circles && !(work->R > work->x)) break;
        for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e)) {
            ElementRecord own, next;
            if (!ReadNeighbourhood(figure, *work->figure, e, &own, &next)) continue;
            if (!(circles ? MergeCircles(work, own, next) : MergeBand(work, own))) return false;
            // A host that refuses the clean-up's edits has left the outline as it was; going on would
            // work on an outline the next merge cannot rely on.
            if (!NormalizeFigure(work->contour)) {
                ShowJoinFailure(work->pieces);
                return false;
            }
        }
    }
    return true;
}

// The pieces of every element for the tree of merges: in `chain`, in the figure's order, each element's
// band or the circle that stands in for it; in `corners` the circles at outward corners. False where an
// element or its neighbours cannot be read: the chain would have a gap there, and neighbouring pieces of
// the tree must overlap.
bool CollectPieces(const ContourWork& work, FigureRef figure, std::vector<PlacedPiece>* chain,
                   std::vector<PlacedPiece>* corners) {
    int32_t index = 0;
    for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e), ++index) {
        ElementRecord own, next;
        if (!ReadNeighbourhood(figure, *work.figure, e, &own, &next)) return false;
        ContourPiece bands[2];
        for (int i = 0, n = BandPieces(work, own, bands); i < n; ++i) chain->push_back(PlacedPiece{bands[i], index});
        if (!(work.R > work.x)) continue;
        ElementCircles c = CirclesOf(own, next, work.x, work.R);
        if (c.hasOwn) chain->push_back(PlacedPiece{c.own, index});
        if (c.hasCorner) corners->push_back(PlacedPiece{c.corner, index});
    }
    return true;
}

// With fewer pieces than this the tree saves nothing: every merge is of small outlines either way.
constexpr size_t kFewestPiecesForTree = 8;

// The contour as the union of the figure's copy with the union of all pieces, made in a tree of merges.
// False where the tree is not worth it or could not be made, or the last merge or its normalising pass
// failed: the contour is then the figure's copy as it was, or it no longer exists (has no elements).
bool UniteByTree(ContourWork* work, FigureRef figure) {
    std::vector<PlacedPiece> chain, corners;
    if (!CollectPieces(*work, figure, &chain, &corners) || chain.size() < kFewestPiecesForTree) return false;
    int32_t pieces = UnitePieces(figure.tag, chain, corners, work->layer);
    if (pieces == -1) return false;
    // The copy lies within the union's outer outline, which the merge keeps in its place.
    bool merged = MergeOutlineQuietly(&work->contour, pieces, work->layer);
    VekSgmDeleteSegment(pieces);
    if (merged && NormalizeFigure(work->contour)) return true;
    if (merged) VekSgmDeleteSegment(work->contour.id);  // the union, not the copy: the walk starts afresh
    return false;
}

// A convex figure with R <= x grows straight into its contour, which then replaces the figure's copy.
// False where it is not convex or the host refuses the grown outline: the copy stays for the merges.
bool GrownDirectly(ContourWork* work, const FigureListBuffer& list) {
    if (work->R > work->x || !IsConvexFigure(list.records(), list.count, work->x)) return false;
    int32_t grown = GrowConvexFigure(list.records(), list.count, work->x, work->layer);
    if (grown == -1) return false;
    VekSgmDeleteSegment(work->contour.id);
    work->contour = RefWithId(work->contour, grown);
    return true;
}

// The contour as the outer face of the arrangement of the figure's offset curve and the circles of R
// (ContourCurves), which replaces the figure's copy. False where the curves bound no single outline or
// the host refuses them or its clean-up: the copy stays for the merges.
bool TracedDirectly(ContourWork* work, const FigureListBuffer& list) {
    std::vector<ElementRecord> curves, outline;
    if (!ContourCurves(list.records(), list.count, work->x, work->R, &curves) || !TraceOuterOutline(curves, &outline) ||
        outline.empty())
        return false;
    int32_t traced = CreateClosedChain(outline.data(), static_cast<int>(outline.size()), work->layer);
    if (traced == -1) return false;
    FigureRef ref = RefWithId(work->contour, traced);
    if (!NormalizeFigure(ref)) {
        VekSgmDeleteSegment(traced);
        return false;
    }
    VekSgmDeleteSegment(work->contour.id);
    work->contour = ref;
    return true;
}

// A segment the row makes goes to the row's layer before anything else can fail; where the host refuses
// the move it is deleted, so that nothing of a failed row stays on the picked figure's layer (where the
// next pick would find it).
bool MovedToRowLayer(int32_t segment, int32_t layer) {
    if (VekSgmChangeLayer(segment, layer) != -1) return true;
    VekSgmDeleteSegment(segment);
    return false;
}

// Sense 1, corners released, normalised: these changes stay on the picked figure.
bool PrepareFigure(FigureRef figure) {
    int32_t sense = VekFigGetDirection(figure.id);
    if (sense == -1) return false;
    if (sense == 2 && VekFigReverse(figure.id) == -1) return false;
    ReleaseCorners(figure);
    return NormalizeFigure(figure);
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
    if (!MovedToRowLayer(seg, layer)) return false;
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
    return MakeContourClearance(row, figure, result, x, R, ContourUnion::kTraced);
}

bool MakeContourClearance(const ContourRow& row, FigureRef figure, FigureRef* result, double x, double R,
                          ContourUnion way) {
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
    if (start == -1 || !MovedToRowLayer(start, layer)) return false;
    FigureListBuffer figureList;
    ContourWork work{RefWithId(figure, start), layer, &figureList, 0, x, R};
    if (x >= kEpsilon) {
        if (!ReadFigureList(figure, kFigureListCapacity, &figureList) || figureList.count < 1) {
            VekSgmDeleteSegment(start);
            return false;
        }
        const bool traced =
            way == ContourUnion::kTraced && (GrownDirectly(&work, figureList) || TracedDirectly(&work, figureList));
        if (traced) {
            // the contour is made
        } else if (way == ContourUnion::kOneAtATime || !UniteByTree(&work, figure)) {
            // One piece at a time, as the tree could not: that way names the piece a merge fails on, and
            // leaves the contour as far as it had grown.
            if (!(VekSgmGetElementCount(work.contour.id) > 0)) {
                start = StartingOutline(figure, x);
                if (start == -1 || !MovedToRowLayer(start, layer)) return false;
                work.contour = RefWithId(figure, start);
            }
            if (!WalkFigure(&work, figure)) return false;
        }
    }
    return Finish(work.contour, layer, attr, result);
}
