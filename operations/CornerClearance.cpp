// Corner and chamfer clearance: the row's figure, the corner sizes kept across the offset, the planned corner edits.
#include "operations/CornerClearance.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Primitives.h"
#include "hostapi/VekLib.h"

namespace {

// The kind argument of VekFigAddCorner.
constexpr int32_t kAddRoundedCorner = 0;
constexpr int32_t kAddChamfer = 1;

bool ReadRecord(FigureRef element, ElementRecord* rec) { return VekFigGetFigure(&element, rec) != -1; }

Point2 Midpoint(Point2 a, Point2 b) { return Point2{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// The direction from the middle of a chamfer's line to its sharp vertex; false when there is no vertex.
bool ChamferDirection(FigureRef chamfer, const ElementRecord& rec, double* angle) {
    Point2 vertex;
    if (!ChamferVertex(chamfer, &vertex)) return false;
    *angle = DirectionAngle(Midpoint(LineStart(rec), LineEnd(rec)), vertex);
    return true;
}

// ---- Corner sizes kept across the offset ---------------------------------------------------------

// The memos in the order of the figure's chain. A figure's corners are as many as it has: the table grows.
using CornerMemoTable = std::vector<CornerMemo>;

bool IsCornerKind(int32_t kind) { return kind == kKindCorner || kind == kKindChamfer; }

// Remembers every corner and measurable chamfer of a figure, and counts its other elements; false on a
// failed read.
bool RememberCorners(FigureRef figure, CornerMemoTable* memos, int32_t* others) {
    *others = 0;
    for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e)) {
        FigureRef ref = RefWithId(figure, e);
        ElementRecord rec;
        if (!ReadRecord(ref, &rec)) return false;
        if (!IsCornerKind(rec.kind)) ++*others;
        CornerMemo memo{rec.kind, 0.0, Point2{0.0, 0.0}, 0.0, *others};
        if (rec.kind == kKindCorner) {
            memo.size = ArcRadius(rec);
            memo.centre = ArcCentre(rec);
        } else if (rec.kind == kKindChamfer) {
            // An unequal chamfer, or one without a vertex, has no size or direction to keep.
            if (!ChamferLeg(ref, &memo.size) || !ChamferDirection(ref, rec, &memo.angle)) continue;
        } else {
            continue;
        }
        memos->push_back(memo);
    }
    return true;
}

// The drawn size of an offset corner: the first corner memo at its centre whose radius the offset
// turned into exactly this one (a clockwise corner grows by the distance, a counter-clockwise one
// shrinks). A memo at the centre whose size does not match is passed over.
int FindCornerMemo(const CornerMemoTable& memos, const ElementRecord& rec, double distance) {
    Point2 c = ArcCentre(rec);
    double r = ArcRadius(rec);
    for (size_t i = 0; i < memos.size(); ++i) {
        const CornerMemo& m = memos[i];
        if (m.kind != kKindCorner) continue;
        if (!(std::fabs(m.centre.x - c.x) < geometry::kEpsilon && std::fabs(m.centre.y - c.y) < geometry::kEpsilon))
            continue;
        if (r == m.size + distance || r == m.size - distance) return static_cast<int>(i);
    }
    return -1;
}

// Two directions in [0, 2pi) within 1e-6 of each other around the circle. A chamfer pointing along the
// positive x axis reads 0 on one side of the offset and, rounded, just below 2pi on the other: compared
// as plain numbers it would never find its memo and keep the offset's leg instead of the drawn one.
bool SameDirection(double a, double b) {
    double apart = std::fabs(a - b);
    return apart < geometry::kEpsilon || 2.0 * geometry::kPi - apart < geometry::kEpsilon;
}

// The drawn leg of an offset chamfer: the index of the first chamfer memo with its direction to the
// vertex, -1 for none.
int FindChamferMemo(const CornerMemoTable& memos, double angle) {
    for (size_t i = 0; i < memos.size(); ++i)
        if (memos[i].kind == kKindChamfer && SameDirection(angle, memos[i].angle)) return static_cast<int>(i);
    return -1;
}

// Puts every corner element of the offset figure back to its remembered size, marking the memos used;
// false on a failed read. Amending keeps element ids, so the walk goes on along the figure as it changes.
bool RestoreCorners(FigureRef made, const CornerMemoTable& memos, double distance, std::vector<bool>* used) {
    for (int32_t e = VekSgmGetHeadElementId(made.id); e != -1; e = VekElmGetNextElementId(e)) {
        FigureRef ref = RefWithId(made, e);
        ElementRecord rec;
        if (!ReadRecord(ref, &rec)) return false;
        int found = -1;
        if (rec.kind == kKindCorner) {
            found = FindCornerMemo(memos, rec, distance);
        } else if (rec.kind == kKindChamfer) {
            // An unequal chamfer stays as the offset made it, even where its direction matches a memo.
            double leg = 0.0, angle = 0.0;
            if (ChamferLeg(ref, &leg) && ChamferDirection(ref, rec, &angle)) found = FindChamferMemo(memos, angle);
        }
        if (found == -1) continue;
        (*used)[static_cast<size_t>(found)] = true;
        VekFigAmendCorner(e, memos[static_cast<size_t>(found)].size);
    }
    return true;
}

// The offset figure's elements other than corners and chamfers, in chain order, each with whether a
// corner or chamfer follows it; false on a failed read.
bool ReadNeighbours(FigureRef made, std::vector<int32_t>* others, std::vector<bool>* cornered) {
    bool atHead = false;  // a corner at the head follows the chain's last element
    for (int32_t e = VekSgmGetHeadElementId(made.id); e != -1; e = VekElmGetNextElementId(e)) {
        ElementRecord rec;
        if (!ReadRecord(RefWithId(made, e), &rec)) return false;
        if (!IsCornerKind(rec.kind)) {
            others->push_back(e);
            cornered->push_back(false);
        } else if (cornered->empty()) {
            atHead = true;
        } else {
            cornered->back() = true;
        }
    }
    if (atHead && !cornered->empty()) cornered->back() = true;
    return true;
}

// Adds every remembered corner and chamfer that the offset left no room for, at its drawn size, where its
// two neighbours now meet. Only where the offset kept every other element do their orders match.
void AddVanishedCorners(FigureRef made, const CornerMemoTable& memos, const std::vector<bool>& used, int32_t others) {
    std::vector<int32_t> now;
    std::vector<bool> cornered;
    if (!ReadNeighbours(made, &now, &cornered) || static_cast<int32_t>(now.size()) != others || others < 2) return;
    for (size_t i = 0; i < memos.size(); ++i) {
        if (used[i]) continue;
        // The memo follows the other element numbered `after` (from 1), or at the head the last one.
        size_t prev = static_cast<size_t>((memos[i].after + others - 1) % others);
        if (cornered[prev]) continue;
        int32_t added = VekFigAddCorner(now[prev], now[(prev + 1) % now.size()],
                                        memos[i].kind == kKindChamfer ? kAddChamfer : kAddRoundedCorner, memos[i].size);
        if (added != -1) cornered[prev] = true;
    }
}

// ---- The planned corner edits --------------------------------------------------------------------

// The plan in the order of the new figure's chain; it grows with the figure's corners.
using CornerEditTable = std::vector<CornerEdit>;

// The edit a corner element takes under the row: with the conversion on, the other kind at the old
// size plus this kind's amount; otherwise a resize when the amount is not 0. False when it keeps as it is.
bool PlanOne(double size, double amount, bool conversion, CornerEdit* edit) {
    if (!conversion && amount == 0.0) return false;
    edit->convert = conversion ? 1 : 0;
    edit->size = size + amount;
    return true;
}

// Plans the edits of the new figure's corner elements, head to tail, before any is made, so that every
// id in the plan is one of the unchanged figure. False on a failed read: then no edit is made at all,
// rather than changing some corners and not others.
bool PlanCornerEdits(FigureRef made, const CornerRow& row, CornerEditTable* plan) {
    for (int32_t e = VekSgmGetHeadElementId(made.id); e != -1; e = VekElmGetNextElementId(e)) {
        FigureRef ref = RefWithId(made, e);
        ElementRecord rec;
        if (!ReadRecord(ref, &rec)) return false;
        CornerEdit edit{ref, rec.kind, 0, 0.0};
        bool planned = false;
        if (rec.kind == kKindCorner) {
            planned = PlanOne(ArcRadius(rec), row.cornerAmount, row.cornerConversion, &edit);
        } else if (rec.kind == kKindChamfer) {
            double leg = 0.0;
            planned = ChamferLeg(ref, &leg) && PlanOne(leg, row.chamferAmount, row.chamferConversion, &edit);
        }
        if (planned) plan->push_back(edit);
    }
    return true;
}

// Turns a corner into a chamfer or a chamfer into a corner of the planned size between the same two
// neighbours. A corner element without both neighbours is left as it is.
void ConvertCorner(int32_t segment, const CornerEdit& edit) {
    int32_t prev = -1, next = -1;
    if (!PrevElementWrapped(edit.element.id, segment, &prev) || !NextElementWrapped(edit.element.id, segment, &next))
        return;
    VekFigRemoveCorner(edit.element.id);
    VekFigAddCorner(prev, next, edit.kind == kKindChamfer ? kAddRoundedCorner : kAddChamfer, edit.size);
}

void CarryOutEdits(int32_t segment, const CornerEditTable& plan) {
    for (const CornerEdit& edit : plan) {
        if (edit.convert)
            ConvertCorner(segment, edit);
        else
            VekFigAmendCorner(edit.element.id, edit.size);
    }
}

// ---- The row's figure ----------------------------------------------------------------------------

// A plain copy for an offset of exactly 0; otherwise the offset with the drawn corner sizes kept, its
// distance negated for a counter-clockwise figure so that a positive offset always enlarges it.
int32_t MakeRowFigure(FigureRef figure, double offset) {
    if (offset == 0.0) {
        const Point2 origin{0.0, 0.0};
        return VekSgmEditSegment(figure.id, &origin, &origin, 0.0, 1.0, 0);
    }
    int32_t sense = VekFigGetDirection(figure.id);
    if (sense == -1) return -1;
    return OffsetKeepCorners(figure, sense == 2 ? -offset : offset);
}

bool HaveLayer(int32_t layer) { return VekLyrHasLayer(layer) || VekLyrCreateLayer(layer) != -1; }

bool SetAttributes(int32_t segment, const LineAttr& attr) {
    for (int32_t e = VekSgmGetHeadElementId(segment); e != -1; e = VekElmGetNextElementId(e))
        if (VekFigSetLineType(e, &attr) == -1) return false;
    return true;
}

// Everything after the row's figure is made, in an order that takes it off the picked layer first: the
// layer move, the corner edits, the attributes. False at the first failure.
bool FinishRowFigure(FigureRef figure, int32_t made, const CornerRow& row) {
    if (VekSgmChangeLayer(made, row.layer) == -1) return false;
    CornerEditTable plan;
    if (!PlanCornerEdits(RefWithId(figure, made), row, &plan)) return false;
    CarryOutEdits(made, plan);
    return SetAttributes(made, LineAttr{row.colour, row.lineType, 0});
}

}  // namespace

int32_t OffsetKeepCorners(FigureRef figure, double distance) {
    CornerMemoTable memos;
    int32_t others = 0;
    if (!RememberCorners(figure, &memos, &others)) return -1;
    int32_t made = VekFigOffset2(&figure, distance);
    if (made == -1) return -1;
    std::vector<bool> used(memos.size(), false);
    if (RestoreCorners(RefWithId(figure, made), memos, distance, &used)) {
        AddVanishedCorners(RefWithId(figure, made), memos, used, others);
        return made;
    }
    VekSgmDeleteSegment(made);  // half restored, it is no figure of the user's sizes
    return -1;
}

bool MakeCornerClearance(const CornerRow& row, FigureRef figure) {
    // A row whose layer can be neither found nor created makes nothing at all.
    if (!HaveLayer(row.layer)) return false;
    int32_t made = MakeRowFigure(figure, row.offset);
    if (made == -1) return false;
    if (FinishRowFigure(figure, made, row)) return true;
    // A failed row leaves nothing of its own: a half-made copy stacked on the picked figure would be
    // picked again by the next run. Should the host refuse the delete, the figure at least no longer sits
    // on the picked layer, unless the move was what failed.
    VekSgmDeleteSegment(made);
    return false;
}
