// Corner and chamfer clearance: the row's figure, the corner sizes kept across the offset, the planned corner edits.
#include "operations/CornerClearance.h"

#include <cmath>
#include <string>

#include "hostapi/VekLib.h"
#include "geometry/Primitives.h"

namespace {

// The kind argument of VekFigAddCorner.
constexpr int32_t kAddRoundedCorner = 0;
constexpr int32_t kAddChamfer = 1;

// A fixed table whose entries live in slots 1..Capacity; slot 0 stays empty. Add refuses a slot past
// the last one.
template <class T, int Capacity>
struct SlotTable {
    T entries[Capacity + 1];
    int count = 0;
    bool Add(const T& entry) {
        if (count == Capacity) return false;
        entries[++count] = entry;
        return true;
    }
};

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

using CornerMemoTable = SlotTable<CornerMemo, kCornerMemoCapacity>;

// Remembers every corner and measurable chamfer of a figure; false on a failed read or a 100th memo.
bool RememberCorners(FigureRef figure, CornerMemoTable* memos) {
    for (int32_t e = VekSgmGetHeadElementId(figure.id); e != -1; e = VekElmGetNextElementId(e)) {
        FigureRef ref = RefWithId(figure, e);
        ElementRecord rec;
        if (!ReadRecord(ref, &rec)) return false;
        CornerMemo memo{rec.kind, 0.0, Point2{0.0, 0.0}, 0.0};
        if (rec.kind == kKindCorner) {
            memo.size = ArcRadius(rec);
            memo.centre = ArcCentre(rec);
        } else if (rec.kind == kKindChamfer) {
            // An unequal chamfer, or one without a vertex, has no size or direction to keep.
            if (!ChamferLeg(ref, &memo.size) || !ChamferDirection(ref, rec, &memo.angle)) continue;
        } else {
            continue;
        }
        if (!memos->Add(memo)) return false;
    }
    return true;
}

// The drawn size of an offset corner: the first corner memo at its centre whose radius the offset
// turned into exactly this one (a clockwise corner grows by the distance, a counter-clockwise one
// shrinks). A memo at the centre whose size does not match is passed over.
bool FindCornerMemo(const CornerMemoTable& memos, const ElementRecord& rec, double distance, double* size) {
    Point2 c = ArcCentre(rec);
    double r = ArcRadius(rec);
    for (int i = 1; i <= memos.count; ++i) {
        const CornerMemo& m = memos.entries[i];
        if (m.kind != kKindCorner) continue;
        if (!(std::fabs(m.centre.x - c.x) < geometry::kEpsilon && std::fabs(m.centre.y - c.y) < geometry::kEpsilon))
            continue;
        if (r == m.size + distance || r == m.size - distance) {
            *size = m.size;
            return true;
        }
    }
    return false;
}

// Two directions in [0, 2pi) within 1e-6 of each other around the circle. A chamfer pointing along the
// positive x axis reads 0 on one side of the offset and, rounded, just below 2pi on the other: compared
// as plain numbers it would never find its memo and keep the offset's leg instead of the drawn one.
bool SameDirection(double a, double b) {
    double apart = std::fabs(a - b);
    return apart < geometry::kEpsilon || 2.0 * geometry::kPi - apart < geometry::kEpsilon;
}

// The drawn leg of an offset chamfer: the first chamfer memo with its direction to the vertex.
bool FindChamferMemo(const CornerMemoTable& memos, double angle, double* size) {
    for (int i = 1; i <= memos.count; ++i) {
        const CornerMemo& m = memos.entries[i];
        if (m.kind == kKindChamfer && SameDirection(angle, m.angle)) {
            *size = m.size;
            return true;
        }
    }
    return false;
}

// Puts every corner element of the offset figure back to its remembered size; false on a failed read.
// Amending keeps element ids, so the walk goes on along the figure as it changes.
bool RestoreCorners(FigureRef made, const CornerMemoTable& memos, double distance) {
    for (int32_t e = VekSgmGetHeadElementId(made.id); e != -1; e = VekElmGetNextElementId(e)) {
        FigureRef ref = RefWithId(made, e);
        ElementRecord rec;
        if (!ReadRecord(ref, &rec)) return false;
        double size = 0.0;
        bool found = false;
        if (rec.kind == kKindCorner) {
            found = FindCornerMemo(memos, rec, distance, &size);
        } else if (rec.kind == kKindChamfer) {
            // An unequal chamfer stays as the offset made it, even where its direction matches a memo.
            double leg = 0.0, angle = 0.0;
            found = ChamferLeg(ref, &leg) && ChamferDirection(ref, rec, &angle) && FindChamferMemo(memos, angle, &size);
        }
        if (found) VekFigAmendCorner(e, size);
    }
    return true;
}

// ---- The planned corner edits --------------------------------------------------------------------

using CornerEditTable = SlotTable<CornerEdit, kCornerEditCapacity>;

// The edit a corner element takes under the row: with the conversion on, the other kind at the old
// size plus this kind's amount; otherwise a resize when the amount is not 0. False when it keeps as it is.
bool PlanOne(double size, double amount, bool conversion, CornerEdit* edit) {
    if (!conversion && amount == 0.0) return false;
    edit->convert = conversion ? 1 : 0;
    edit->size = size + amount;
    return true;
}

// Plans the edits of the new figure's corner elements, head to tail, before any is made, so that every
// id in the plan is one of the unchanged figure. False on a failed read or when the plan would need a
// slot past the table: then no edit is made at all, rather than changing some corners and not others.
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
        if (planned && !plan->Add(edit)) return false;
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
    for (int i = 1; i <= plan.count; ++i) {
        const CornerEdit& edit = plan.entries[i];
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

bool MoveToLayer(int32_t segment, int32_t layer) {
    if (!VekLyrHasLayer(layer) && VekLyrCreateLayer(layer) == -1) return false;
    return VekSgmChangeLayer(segment, layer) != -1;
}

bool SetAttributes(int32_t segment, const LineAttr& attr) {
    for (int32_t e = VekSgmGetHeadElementId(segment); e != -1; e = VekElmGetNextElementId(e))
        if (VekFigSetLineType(e, &attr) == -1) return false;
    return true;
}

}  // namespace

int32_t OffsetKeepCorners(FigureRef figure, double distance) {
    CornerMemoTable memos;
    if (!RememberCorners(figure, &memos)) return -1;
    int32_t made = VekFigOffset2(&figure, distance);
    if (made == -1) return -1;
    if (!RestoreCorners(RefWithId(figure, made), memos, distance)) return -1;
    return made;
}

bool MakeCornerClearance(const CornerRow& row, FigureRef figure) {
    int32_t made = MakeRowFigure(figure, row.offset);
    if (made == -1) return false;
    CornerEditTable plan;
    if (!PlanCornerEdits(RefWithId(figure, made), row, &plan)) return false;
    CarryOutEdits(made, plan);
    if (!MoveToLayer(made, row.layer)) return false;
    return SetAttributes(made, LineAttr{row.colour, row.lineType, 0});
}
