// Merged contour clearance: the contours of all picked figures fused into one closed outline.
#include "operations/MergedContour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "geometry/Merge.h"
#include "geometry/Primitives.h"
#include "hostapi/VekLib.h"
#include "operations/Contour.h"
#include "operations/ContourGeometry.h"
#include "operations/ContourPiece.h"
#include "operations/MergedContourBridge.h"

namespace {

using namespace contour;

// The join steps are numbered from here in the messages.
constexpr int32_t kFirstJoinNumber = 2000;
// A bridge narrower than this at either contour would pinch the outline there: such pairs of lines are
// passed over when the smallest bridge is sought.
constexpr double kNarrowestBridge = 1e-3;

const char kCannotCombine[] = "겹쳐진 형상을 합칠수 없습니다.";
const char kCannotJoin[] = "형상을 Join 할 수 없습니다.(%d)";
const char kNoBridge[] = "두개의 형상의 외곽선을 추출할 수 없습니다.[%d]";
const char kLeftPerFigure[] = "합친 윤곽선을 만들 수 없어 형상별 윤곽선 %d개를 남깁니다.";

int32_t PlainCopy(int32_t segment) {
    const Point2 origin{0.0, 0.0};
    return VekSgmEditSegment(segment, &origin, &origin, 0.0, 1.0, 0);
}

// ---- Clean lines --------------------------------------------------------------------------------------

// The meeting points of a line with one element of F, as BridgeClear counts them. False when the line
// shares a stretch longer than the tolerance with a line of F.
bool ElementMeetings(const ElementRecord& element, const ElementRecord& L, std::vector<Point2>* found) {
    CrossPoint points[kMaxElementCrossings];
    int32_t k = 0;
    if (element.kind == kKindLine) {
        k = VekAriItsLinLin(1, &element, &L, points);
        if (k >= 2 && !SamePoint(Point2{points[0].x, points[0].y}, Point2{points[1].x, points[1].y})) return false;
        if (k != 1) k = 0;
    } else if (element.kind == kKindArc) {
        k = VekAriItsLinArc(2, &L, &element, points);
    } else if (element.kind == kKindCircle) {
        Point2 c = CircleCentre(element);
        double r = CircleRadius(element);
        ElementRecord asArc = MakeArcRecord(c, Point2{c.x + r, c.y}, Point2{c.x, c.y + r}, r, kArcClockwise);
        k = VekAriItsLinArc(0, &L, &asArc, points);
    }
    for (int32_t i = 0; i < std::min<int32_t>(k, kMaxElementCrossings); ++i) {
        Point2 p{points[i].x, points[i].y};
        bool known = std::any_of(found->begin(), found->end(), [&](Point2 q) { return SamePoint(p, q); });
        if (!known) found->push_back(p);
    }
    return true;
}

// A figure's list and the list records of its elements in chain order (elements without one left out),
// read once for the many lines tried against it while it does not change.
struct ListedFigure {
    FigureListBuffer list;
    std::vector<ElementRecord> records;
};

// False when the list cannot be read or is empty.
bool ListFigure(FigureRef F, ListedFigure* out) {
    if (!ReadFigureList(F, kFigureListCapacity, &out->list) || out->list.count < 1) return false;
    out->records.clear();
    for (int32_t e = VekSgmGetHeadElementId(F.id); e != -1; e = VekElmGetNextElementId(e)) {
        ElementRecord rec;
        if (GetListRecords(out->list, RefWithId(F, e), nullptr, &rec, nullptr)) out->records.push_back(rec);
    }
    return true;
}

// Where the listed figure lies just past `from` on the way to `to`: 0 inside, 1 outside, 2 on its outline;
// -1 when the two points are one.
int32_t SideJustPast(const FigureListBuffer& list, Point2 from, Point2 to) {
    if (SamePoint(from, to)) return -1;
    Point2 past = Plus(from, Times(UnitAt(DirectionAngle(from, to)), 0.01));
    return VekAriIochkPnt(list.records(), list.count, &past);
}

// BridgeClear against a figure listed already.
bool ClearOf(const ListedFigure& F, const ElementRecord& L) {
    std::vector<Point2> points;
    for (const ElementRecord& rec : F.records)
        if (!ElementMeetings(rec, L, &points)) return false;
    Point2 start = LineStart(L);
    std::stable_sort(points.begin(), points.end(),
                     [&](Point2 a, Point2 b) { return Length(start, a) > Length(start, b); });
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (VekAriOnchkLine(&L, &points[i]) == 2) return false;
        if (SideJustPast(F.list, points[i], points[i + 1]) == 0) return false;
    }
    // The stretches beyond the farthest point and before the nearest have no meeting point at their other
    // side: unless L ends at those points, L runs on there and must not be inside F either. Without this a
    // line from a contour lying inside F out to F's outline, wholly inside F, would pass.
    if (points.empty()) return true;
    return SideJustPast(F.list, points.front(), LineEnd(L)) != 0 && SideJustPast(F.list, points.back(), start) != 0;
}

// True when no part of the segment from -> to lies outside F: between each two of its meeting points with
// F, and at its middle where it meets F nowhere between its ends.
bool WithinOf(const ListedFigure& F, Point2 from, Point2 to) {
    ElementRecord L = MakeLineRecord(from, to);
    std::vector<Point2> points{from, to};
    for (const ElementRecord& rec : F.records) ElementMeetings(rec, L, &points);
    std::sort(points.begin(), points.end(), [&](Point2 a, Point2 b) { return Length(from, a) < Length(from, b); });
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (SamePoint(points[i], points[i + 1])) continue;
        Point2 mid = Middle(points[i], points[i + 1]);
        if (VekAriIochkPnt(F.list.records(), F.list.count, &mid) == 1) return false;
    }
    return true;
}

// ---- One merge's state ---------------------------------------------------------------------------------

// An input contour while the merge runs: its working copy (corners released into arcs; consumed when it
// is merged) and its shape.
struct Input {
    FigureRef source{0, -1};
    int32_t copy = -1;
    bridge::Shape shape;
};

struct MergeRun {
    int32_t layer = 0;
    LineAttr attr{};
    int32_t join = kFirstJoinNumber;
    FigureRef outline{0, -1};  // C: the outline merged so far
    std::vector<Input> inputs;
    std::vector<int32_t> working;  // every segment the merge made; what is left of them goes at the end
    std::string message;           // what went wrong, for the failure's message
    void Note(const char* format, int32_t number) {
        char text[128];
        std::snprintf(text, sizeof text, format, static_cast<int>(number));
        message = text;
    }
    int32_t Copy(int32_t segment) {
        int32_t copy = PlainCopy(segment);
        if (copy != -1) working.push_back(copy);
        return copy;
    }
};

// A working copy of every input with its corners released, and the shape it has.
bool PrepareInputs(int32_t count, const FigureRef* inputs, MergeRun* run) {
    run->inputs.resize(static_cast<size_t>(count));
    for (int32_t k = 1; k <= count; ++k) {
        Input& in = run->inputs[static_cast<size_t>(k - 1)];
        in.source = inputs[k];
        in.copy = run->Copy(inputs[k].id);
        if (in.copy == -1) return false;
        FigureRef ref = RefWithId(in.source, in.copy);
        ReleaseCorners(ref);
        FigureListBuffer list;
        if (!ReadFigureList(ref, kFigureListCapacity, &list) || list.count < 1) return false;
        if (!bridge::ShapeFromRecords(list.records(), list.count, &in.shape)) return false;
    }
    return true;
}

// Points along each piece of the shape, a quarter, a half and three quarters along it: a single point where
// the shape touches another (a circle's middle may be just that point) leaves the others to judge by.
std::vector<Point2> PiecePoints(const bridge::Shape& s) {
    std::vector<Point2> points;
    for (const bridge::Piece& p : s.pieces)
        for (double f : {0.25, 0.5, 0.75}) {
            if (!p.isArc) {
                points.push_back(Plus(p.from, Times(Minus(p.to, p.from), f)));
                continue;
            }
            double a = p.startAngle + p.sweep * f;
            points.push_back(Point2{p.centre.x + p.radius * std::cos(a), p.centre.y + p.radius * std::sin(a)});
        }
    return points;
}

// Where the shape lies against the listed figure: 0 inside, 1 outside, judged at the first of its pieces'
// points that is not on the figure's outline; 2 when all of them are.
int32_t ShapeSide(const bridge::Shape& s, const FigureListBuffer& list) {
    for (Point2 p : PiecePoints(s)) {
        int32_t where = VekAriIochkPnt(list.records(), list.count, &p);
        if (where != 2) return where;
    }
    return 2;
}

// ---- Bridges ------------------------------------------------------------------------------------------------

// The smallest bridge of clean lines between P and N that crosses neither: both its lines pass both
// contours cleanly and its two other sides run within P and within N. For contours that lie apart inside
// each other's hull, where no outer tangents exist: it fills the narrowest gap between them.
bool SmallestCleanBridge(const ListedFigure& P, const ListedFigure& N, const bridge::Shape& shapeP,
                         const bridge::Shape& shapeN, bridge::Bridge* out, int32_t* cleanCount) {
    std::vector<bridge::Bridge> clean;
    for (const bridge::Bridge& l : bridge::TouchingLines(shapeP, shapeN)) {
        ElementRecord line = MakeLineRecord(l.a1, l.b1);
        if (ClearOf(P, line) && ClearOf(N, line)) clean.push_back(l);
    }
    *cleanCount = static_cast<int32_t>(clean.size());
    struct Pair {
        bridge::Bridge bridge;
        double area;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < clean.size(); ++i)
        for (size_t j = i + 1; j < clean.size(); ++j) {
            bridge::Bridge b{clean[i].a1, clean[i].b1, clean[j].a1, clean[j].b1};
            if (Length(b.a1, b.a2) < kNarrowestBridge || Length(b.b1, b.b2) < kNarrowestBridge) continue;
            if (bridge::SegmentsMeet(b.a1, b.b1, b.a2, b.b2) || bridge::SegmentsMeet(b.b1, b.b2, b.a2, b.a1)) continue;
            pairs.push_back(Pair{b, bridge::PolygonArea(bridge::BridgeCorners(b))});
        }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.area < y.area; });
    for (const Pair& p : pairs) {
        if (!WithinOf(P, p.bridge.a2, p.bridge.a1) || !WithinOf(N, p.bridge.b1, p.bridge.b2)) continue;
        *out = p.bridge;
        return true;
    }
    return false;
}

// The region tying N to P: between their two outer tangents where they have exactly two, else the smallest
// clean bridge. The clean lines are judged against fresh copies of the two inputs (P's working copy may be
// merged into C already); `cleanCount` tells how many there were when none made a bridge.
bool FindBridge(MergeRun* run, const Input& P, const Input& N, std::vector<Point2>* corners, int32_t* cleanCount) {
    bridge::Bridge b;
    *cleanCount = 2;
    if (bridge::OuterTangents(P.shape, N.shape, &b)) {
        *corners = bridge::BridgeCorners(b);
        if (!corners->empty() && bridge::PolygonArea(*corners) > kNarrowestBridge * kNarrowestBridge) return true;
    }
    ListedFigure listedP, listedN;
    int32_t copyP = run->Copy(P.source.id);
    bool listed = copyP != -1;
    if (listed) {
        FigureRef refP = RefWithId(P.source, copyP);
        ReleaseCorners(refP);
        listed = ListFigure(refP, &listedP) && ListFigure(RefWithId(N.source, N.copy), &listedN);
    }
    bool found = listed && SmallestCleanBridge(listedP, listedN, P.shape, N.shape, &b, cleanCount);
    if (copyP != -1) VekSgmDeleteSegment(copyP);
    if (!found) return false;
    *corners = bridge::BridgeCorners(b);
    return !corners->empty();
}

int32_t CreateBridge(const std::vector<Point2>& corners, int32_t layer) {
    ContourPiece piece;
    piece.count = static_cast<int>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        piece.elements[i] = MakeLineRecord(corners[i], corners[(i + 1) % corners.size()]);
    return CreatePiece(piece, layer);
}

// Ties N to the outline through the bridge and fuses both into it.
bool BridgeAndMerge(MergeRun* run, const Input& N, const std::vector<Point2>& corners) {
    int32_t bridgeSegment = CreateBridge(corners, run->layer);
    if (bridgeSegment == -1) return false;
    run->working.push_back(bridgeSegment);
    if (!SetFigureLineAttr(bridgeSegment, run->attr)) return false;
    bool merged = MergeOutline(&run->outline, bridgeSegment, run->layer);
    // The merge may keep a copy of the bridge instead of uniting with it; the bridge itself is ours.
    VekSgmDeleteSegment(bridgeSegment);
    if (!merged) {
        run->Note(kCannotJoin, run->join + 1);
        return false;
    }
    run->join += 2;
    if (!MergeOutline(&run->outline, N.copy, run->layer)) {
        run->Note(kCannotJoin, run->join);
        return false;
    }
    return true;
}

// ---- The steps ------------------------------------------------------------------------------------------------

// N joins the outline: by the outline merge where their outlines cross or share stretches, by nothing
// where one holds the other, otherwise by a bridge to P, the input nearest N of those merged already.
// Outlines that meet at a single point lie apart as far as the merge goes: uniting them would pinch the
// outline there, so they are bridged too.
bool JoinNext(MergeRun* run, const Input& N, const Input& P) {
    FigureRef copyN = RefWithId(run->outline, N.copy);
    Point2 crossings[kCrossingSlots];
    int32_t met = CountCrossings(run->outline, N.copy, crossings);
    if (met < 0) return false;
    if (met >= 2) {
        run->join += 1;
        if (!MergeOutline(&run->outline, N.copy, run->layer)) {
            run->message = kCannotCombine;
            return false;
        }
        return NormalizeFigure(run->outline);
    }
    FigureListBuffer listC, listN;
    if (!ReadFigureList(run->outline, kFigureListCapacity, &listC) ||
        !ReadFigureList(copyN, kFigureListCapacity, &listN))
        return false;
    if (ShapeSide(N.shape, listC) != 1) return VekSgmDeleteSegment(N.copy), true;  // N lies within C
    // C holds the first input's contour: only an N whose bounds hold that contour's can hold C.
    const bridge::Shape& first = run->inputs[0].shape;
    bool mayHoldC = N.shape.xMin <= first.xMin && N.shape.yMin <= first.yMin && N.shape.xMax >= first.xMax &&
                    N.shape.yMax >= first.yMax;
    bridge::Shape shapeC;
    if (mayHoldC && bridge::ShapeFromRecords(listC.records(), listC.count, &shapeC) && ShapeSide(shapeC, listN) == 0) {
        VekSgmDeleteSegment(run->outline.id);  // C lies within N, which takes its place
        run->outline.id = N.copy;
        return true;
    }
    std::vector<Point2> corners;
    int32_t clean = 0;
    if (!FindBridge(run, P, N, &corners, &clean)) {
        run->Note(kNoBridge, clean);
        return false;
    }
    if (!BridgeAndMerge(run, N, corners)) return false;
    return NormalizeFigure(run->outline);
}

// The inputs in the order of a minimum spanning tree of their gaps, from input 1: each next one is the
// input nearest to any merged already (the first in input order of equals), and it is bridged to the one
// it is nearest to (the first merged of equals). Gaps are measured only where they can decide: an input's
// gaps to the inputs merged since it was last measured wait until it may be next, and are then measured
// nearest bounds first, as long as the bounds lie nearer than the nearest gap found. The order and the
// pairs are those of measuring every gap.
struct SpanningOrder {
    explicit SpanningOrder(const std::vector<Input>& in)
        : inputs(in),
          merged(in.size(), false),
          gap(in.size(), kNoGap),
          floor(in.size(), kNoGap),
          parent(in.size(), 0),
          rank(in.size(), 0),
          waiting(in.size()) {}
    static constexpr double kNoGap = std::numeric_limits<double>::infinity();

    const std::vector<Input>& inputs;
    std::vector<bool> merged;
    std::vector<double> gap;     // the nearest gap measured to a merged input
    std::vector<double> floor;   // what the gaps waiting to be measured are at least
    std::vector<size_t> parent;  // the merged input of that nearest gap
    std::vector<size_t> rank;    // when each input was merged: 1 for the first
    // Per input, the merged inputs it waits to be measured against, with what their gaps are at least.
    std::vector<std::vector<std::pair<double, size_t>>> waiting;
    size_t mergedCount = 0;
};

// Below the bounds' gap by more than a shape's polygon can stray outside its bounds (an arc whose ends lie
// within the tolerance of its circle), so that no gap that could decide is passed over.
constexpr double kBoundsGapMargin = 1e-3;

// Measures the gaps the input waits for, nearest bounds first while they may be no larger than the nearest
// gap found. A gap equal to the nearest found takes its place where it is to an input merged earlier, as
// it would when every gap is measured in the order of merging; so equal gaps are measured exactly too.
void MeasureGaps(SpanningOrder* tree, size_t i) {
    std::vector<std::pair<double, size_t>>& waiting = tree->waiting[i];
    std::sort(waiting.begin(), waiting.end());
    for (const auto& [floor, j] : waiting) {
        double& nearest = tree->gap[i];
        if (floor >= nearest) break;
        // Just above the nearest so far, so that a gap equal to it is measured exactly.
        double atLeast = nearest == SpanningOrder::kNoGap ? nearest : std::max(nearest * (1.0 + 1e-12), 1e-150);
        double g = bridge::Gap(tree->inputs[j].shape, tree->inputs[i].shape, atLeast);
        if (g < nearest || (g == nearest && tree->rank[j] < tree->rank[tree->parent[i]]))
            nearest = g, tree->parent[i] = j;
    }
    waiting.clear();
    tree->floor[i] = SpanningOrder::kNoGap;
}

void MarkMerged(SpanningOrder* tree, size_t j) {
    tree->merged[j] = true;
    tree->rank[j] = ++tree->mergedCount;
    for (size_t i = 0; i < tree->inputs.size(); ++i) {
        if (tree->merged[i]) continue;
        double floor = bridge::BoundsGap(tree->inputs[j].shape, tree->inputs[i].shape) - kBoundsGapMargin;
        tree->waiting[i].emplace_back(floor, j);
        tree->floor[i] = std::min(tree->floor[i], floor);
    }
}

// The next input and the merged one it is bridged to (the first input: itself); false when all are merged.
// The input whose gap is least at least is measured until one whose gap is known is least of all.
bool NextInTree(SpanningOrder* tree, size_t* next, size_t* parent) {
    const size_t none = tree->inputs.size();
    auto least = [&](size_t i) { return std::min(tree->gap[i], tree->floor[i]); };
    for (;;) {
        size_t best = none;
        for (size_t i = 0; i < none; ++i)
            if (!tree->merged[i] && (best == none || least(i) < least(best))) best = i;
        if (best == none) return false;
        if (tree->floor[best] < tree->gap[best]) {
            MeasureGaps(tree, best);
            continue;
        }
        MarkMerged(tree, best);
        *next = best;
        *parent = tree->mergedCount == 1 ? best : tree->parent[best];
        return true;
    }
}

bool MergeAll(MergeRun* run) {
    run->outline = RefWithId(run->inputs[0].source, run->inputs[0].copy);
    SpanningOrder tree(run->inputs);
    size_t next = 0, parent = 0;
    NextInTree(&tree, &next, &parent);  // input 1 starts the outline
    while (NextInTree(&tree, &next, &parent))
        if (!JoinNext(run, run->inputs[next], run->inputs[parent])) return false;
    return true;
}

// What every merged outline must hold: every input, the points along its pieces inside it or on its outline.
// Those are three points for every element of every input, each judged against the whole outline: asked of
// the host one at a time, that grows as the square of the elements (seconds for ten gears of 2000 teeth'
// sides), so the points are located against the outline's pieces at their own height.
bool HoldsEveryInput(const MergeRun& run) {
    FigureListBuffer list;
    bridge::Shape outline;
    if (!ReadFigureList(run.outline, kFigureListCapacity, &list) || list.count < 1 ||
        !bridge::ShapeFromRecords(list.records(), list.count, &outline))
        return false;
    bridge::Locator locator;
    bridge::BuildLocator(outline, &locator);
    for (const Input& in : run.inputs)
        for (Point2 p : PiecePoints(in.shape))
            if (bridge::Locate(locator, p) == 1) return false;
    return true;
}

// Nothing of a failed merge stays: its outline, copies and bridges go, and the inputs, the contours of the
// figures, are left on the row's layer as the row's result. The message tells the user so.
bool Fail(MergeRun* run, int32_t count) {
    VekSgmDeleteSegment(run->outline.id);
    for (int32_t segment : run->working) VekSgmDeleteSegment(segment);
    char left[128];
    std::snprintf(left, sizeof left, kLeftPerFigure, static_cast<int>(count));
    std::string text = run->message.empty() ? std::string(left) : run->message + " " + left;
    VekDlgMessageBox(text.c_str());
    return false;
}

}  // namespace

bool BridgeClear(FigureRef F, const ElementRecord& L) {
    ListedFigure listed;
    return ListFigure(F, &listed) && ClearOf(listed, L);
}

bool MakeMergedContour(const ContourRow& row, int32_t count, const FigureRef* inputs, FigureRef* result) {
    if (count < 1 || !inputs || !result) return false;
    MergeRun run;
    run.layer = row.layer;
    run.attr = LineAttr{row.colour, row.lineType, 0};
    if (!PrepareInputs(count, inputs, &run) || !MergeAll(&run) || !HoldsEveryInput(run)) return Fail(&run, count);
    ArcsToCorners(run.outline);
    VekSgmChangeLayer(run.outline.id, VekSgmGetLayer(inputs[1].id));
    for (int32_t segment : run.working)
        if (segment != run.outline.id) VekSgmDeleteSegment(segment);
    for (int32_t k = 1; k <= count; ++k) VekSgmDeleteSegment(inputs[k].id);
    *result = run.outline;
    return true;
}
