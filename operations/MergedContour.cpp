// Merged contour clearance: the contours of all picked figures fused into one closed outline.
#include "operations/MergedContour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "hostapi/VekLib.h"
#include "geometry/Merge.h"
#include "geometry/Primitives.h"
#include "operations/Contour.h"
#include "operations/ContourGeometry.h"
#include "operations/ContourPiece.h"

namespace {

using namespace contour;

using geometry::kPi;
// The join steps are numbered from here in the messages.
constexpr int32_t kFirstJoinNumber = 2000;

void ShowNumbered(const char* format, int32_t number) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<int>(number));
    VekDlgMessageBox(text);
}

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

// The records a bridge may start or end on for one element of a contour. A circle counts as its two
// half circles, split across the direction `across` (the line between the two contours' centres), so
// that each half faces one side of that line and the two common tangents are found, one from each pair
// of halves; a lone circle element would pair with nothing.
int BridgeRecords(const ElementRecord& rec, double across, ElementRecord out[2]) {
    if (rec.kind != kKindCircle) {
        out[0] = rec;
        return 1;
    }
    Point2 c = CircleCentre(rec);
    double r = CircleRadius(rec);
    Point2 ahead = Plus(c, Times(UnitAt(across), r)), behind = Plus(c, Times(UnitAt(across + kPi), r));
    out[0] = MakeArcRecord(c, ahead, behind, r, kArcClockwise);
    out[1] = MakeArcRecord(c, behind, ahead, r, kArcClockwise);
    return 2;
}

// The list records of the figure's elements, in chain order, from its list read already; elements
// without one are left out.
void ChainRecords(FigureRef F, const FigureListBuffer& list, std::vector<ElementRecord>* records) {
    records->clear();
    for (int32_t e = VekSgmGetHeadElementId(F.id); e != -1; e = VekElmGetNextElementId(e)) {
        ElementRecord rec;
        if (GetListRecords(list, RefWithId(F, e), nullptr, &rec, nullptr)) records->push_back(rec);
    }
}

// A figure's list and the list records of its elements in chain order (elements without one left out),
// read once for the many bridge lines tried against it while it does not change.
struct ListedFigure {
    FigureListBuffer list;
    std::vector<ElementRecord> records;
};

// False when the list cannot be read or is empty.
bool ListFigure(FigureRef F, ListedFigure* out) {
    if (!ReadFigureList(F, kFigureListCapacity, &out->list) || out->list.count < 1) return false;
    ChainRecords(F, out->list, &out->records);
    return true;
}

// True when the line from `from` towards `to` lies inside the listed figure just past `from`; false
// when the two points are one.
bool RunsInside(const FigureListBuffer& list, Point2 from, Point2 to) {
    if (SamePoint(from, to)) return false;
    Point2 past = Plus(from, Times(UnitAt(DirectionAngle(from, to)), 0.01));
    return VekAriIochkPnt(list.records(), list.count, &past) == 0;
}

bool SameLine(const ElementRecord& a, const ElementRecord& b) {
    Point2 as = LineStart(a), ae = LineEnd(a), bs = LineStart(b), be = LineEnd(b);
    return (SamePoint(as, bs) && SamePoint(ae, be)) || (SamePoint(as, be) && SamePoint(ae, bs));
}

bool BridgeLineWith(const ListedFigure* C, const ListedFigure* N, const ElementRecord& e1, const ElementRecord& e2,
                    ElementRecord* line);

// Every clean bridge line between an element of C and an element of N, without repeats (the same two
// end points in either order). The list grows as needed: a candidate lost for want of room could make
// a wrong bridge count look right.
std::vector<ElementRecord> BridgeCandidates(FigureRef C, FigureRef N, double across) {
    std::vector<ElementRecord> candidates;
    // Neither outline changes while the candidates are sought: their lists, and the records of their
    // elements, are read once for every pair and every line tried.
    ListedFigure listedC, listedN;
    if (!ReadFigureList(C, kFigureListCapacity, &listedC.list) || !ReadFigureList(N, kFigureListCapacity, &listedN.list))
        return candidates;
    ChainRecords(C, listedC.list, &listedC.records);
    ChainRecords(N, listedN.list, &listedN.records);
    // Clearance is judged against a figure whose list holds a record (BridgeClear).
    const ListedFigure* clearC = listedC.list.count >= 1 ? &listedC : nullptr;
    const ListedFigure* clearN = listedN.list.count >= 1 ? &listedN : nullptr;
    for (const ElementRecord& ownC : listedC.records) {
        ElementRecord fromC[2];
        int countC = BridgeRecords(ownC, across, fromC);
        for (const ElementRecord& ownN : listedN.records) {
            ElementRecord fromN[2];
            int countN = BridgeRecords(ownN, across, fromN);
            for (int i = 0; i < countC; ++i) {
                for (int j = 0; j < countN; ++j) {
                    ElementRecord line;
                    if (!BridgeLineWith(clearC, clearN, fromC[i], fromN[j], &line)) continue;
                    bool known = std::any_of(candidates.begin(), candidates.end(),
                                             [&](const ElementRecord& k) { return SameLine(k, line); });
                    if (!known) candidates.push_back(line);
                }
            }
        }
    }
    return candidates;
}

// The four sides of the bridge between K1 (a1 -> b1) and K2 (a2 -> b2), in chain order: the sides after
// the first, then the first. When b1 -> b2 and a2 -> a1 cross, the pairs are matched the other way.
ContourPiece BridgePiece(const ElementRecord& k1, const ElementRecord& k2) {
    Point2 a1 = LineStart(k1), b1 = LineEnd(k1), a2 = LineStart(k2), b2 = LineEnd(k2);
    ElementRecord first = MakeLineRecord(b1, b2), second = MakeLineRecord(a2, a1);
    CrossPoint points[kMaxElementCrossings];
    bool crossed = VekAriItsLinLin(3, &first, &second, points) >= 1;
    ContourPiece piece;
    piece.count = 4;
    piece.elements[3] = MakeLineRecord(a1, b1);
    if (!crossed) {
        piece.elements[0] = MakeLineRecord(b1, b2);
        piece.elements[1] = MakeLineRecord(b2, a2);
        piece.elements[2] = MakeLineRecord(a2, a1);
    } else {
        piece.elements[0] = MakeLineRecord(b1, a2);
        piece.elements[1] = MakeLineRecord(a2, b2);
        piece.elements[2] = MakeLineRecord(b2, a1);
    }
    return piece;
}

// Ties C and N together with the bridge and fuses both into C; *join counts the steps.
bool BridgeAndMerge(FigureRef* C, FigureRef N, const ElementRecord& k1, const ElementRecord& k2, int32_t layer,
                    const LineAttr& attr, int32_t* join) {
    int32_t bridge = CreatePiece(BridgePiece(k1, k2), layer);
    if (bridge == -1) return false;
    if (!SetFigureLineAttr(bridge, attr)) {
        VekSgmDeleteSegment(bridge);
        return false;
    }
    bool merged = MergeOutline(C, bridge, layer);
    // The merge may keep a copy of the bridge instead of uniting with it; the bridge itself is ours.
    VekSgmDeleteSegment(bridge);
    if (!merged) {
        ShowNumbered("형상을 Join 할 수 없습니다.(%d)", *join + 1);
        return false;
    }
    *join += 2;
    if (!MergeOutline(C, N.id, layer)) {
        VekSgmDeleteSegment(N.id);
        ShowNumbered("형상을 Join 할 수 없습니다.(%d)", *join);
        return false;
    }
    NormalizeFigure(*C);
    return true;
}

// One step: N joins the outline C, by crossing, by a bridge, or by the larger of the two surviving.
bool JoinNext(FigureRef* C, FigureRef N, int32_t layer, const LineAttr& attr, int32_t* join) {
    ReleaseCorners(*C);
    ReleaseCorners(N);
    Point2 crossings[100];
    if (CountCrossings(*C, N.id, crossings) >= 1) {
        *join += 1;
        if (!MergeOutline(C, N.id, layer)) {
            VekDlgMessageBox("겹쳐진 형상을 합칠수 없습니다.");
            return false;
        }
        NormalizeFigure(*C);
        return true;
    }
    Point2 centreC{0.0, 0.0}, centreN{0.0, 0.0};
    VekAriClcCenter(C, &centreC);
    VekAriClcCenter(&N, &centreN);
    std::vector<ElementRecord> candidates = BridgeCandidates(*C, N, DirectionAngle(centreC, centreN));
    // Bridges that do not cross the line between the two centres.
    ElementRecord centreLine = MakeLineRecord(centreC, centreN);
    std::vector<ElementRecord> kept;
    for (const ElementRecord& line : candidates) {
        CrossPoint points[kMaxElementCrossings];
        if (VekAriItsLinLin(2, &line, &centreLine, points) == 0) kept.push_back(line);
    }
    if (kept.empty()) {
        // Neither crossing nor bridgeable (one inside the other): the larger survives.
        if (VekAriClcArea(C) > VekAriClcArea(&N)) {
            VekSgmDeleteSegment(N.id);
        } else {
            VekSgmDeleteSegment(C->id);
            Point2 origin{0.0, 0.0};
            C->id = VekSgmEditSegment(N.id, &origin, &origin, 0.0, 1.0, 0);
        }
        return true;
    }
    if (kept.size() == 2) return BridgeAndMerge(C, N, kept[0], kept[1], layer, attr, join);
    ShowNumbered("두개의 형상의 외곽선을 추출할 수 없습니다.[%d]", static_cast<int32_t>(kept.size()));
    return false;
}

}  // namespace

namespace {

// BridgeClear against a figure listed already; a figure that could not be listed (nullptr) is never clear.
bool ClearOf(const ListedFigure* F, const ElementRecord& L) {
    if (!F) return false;
    const FigureListBuffer& list = F->list;
    std::vector<Point2> points;
    for (const ElementRecord& rec : F->records)
        if (!ElementMeetings(rec, L, &points)) return false;
    Point2 start = LineStart(L);
    std::stable_sort(points.begin(), points.end(),
                     [&](Point2 a, Point2 b) { return Length(start, a) > Length(start, b); });
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (VekAriOnchkLine(&L, &points[i]) == 2) return false;
        if (RunsInside(list, points[i], points[i + 1])) return false;
    }
    // The stretches beyond the farthest point and before the nearest have no meeting point at their other
    // side: unless L ends at those points, L runs on there and must not be inside F either. Without this a
    // line from a contour lying inside F out to F's outline, wholly inside F, would pass.
    if (points.empty()) return true;
    return !RunsInside(list, points.front(), LineEnd(L)) && !RunsInside(list, points.back(), start);
}

// BridgeLine against figures listed already (nullptr: one that could not be listed).
bool BridgeLineWith(const ListedFigure* C, const ListedFigure* N, const ElementRecord& e1, const ElementRecord& e2,
                    ElementRecord* line) {
    if (e1.kind == kKindLine && e2.kind == kKindLine) {
        const Point2 from[4] = {LineStart(e1), LineStart(e1), LineEnd(e1), LineEnd(e1)};
        const Point2 to[4] = {LineStart(e2), LineEnd(e2), LineStart(e2), LineEnd(e2)};
        for (int i = 0; i < 4; ++i) {
            ElementRecord tryLine = MakeLineRecord(from[i], to[i]);
            if (ClearOf(C, tryLine) && ClearOf(N, tryLine)) {
                *line = tryLine;
                return true;
            }
        }
        return false;
    }
    if (e1.kind != kKindArc || e2.kind != kKindArc) return false;
    Point2 m1 = ArcMidPoint(e1), m2 = ArcMidPoint(e2);
    ElementRecord tangent;
    if (VekAriTanLin2Arcs(&e1, &e2, &m1, &m2, &tangent) < 1) return false;
    Point2 s = LineStart(tangent), e = LineEnd(tangent);
    if (VekAriOnchkArc(&e1, &s) != 2 || VekAriOnchkArc(&e2, &e) != 2) return false;
    ElementRecord tryLine = MakeLineRecord(s, e);
    if (!ClearOf(C, tryLine) || !ClearOf(N, tryLine)) return false;
    *line = tryLine;
    return true;
}

}  // namespace

bool BridgeClear(FigureRef F, const ElementRecord& L) {
    ListedFigure listed;
    return ListFigure(F, &listed) && ClearOf(&listed, L);
}

bool BridgeLine(FigureRef C, FigureRef N, const ElementRecord& e1, const ElementRecord& e2, ElementRecord* line) {
    ListedFigure listedC, listedN;
    bool okC = ListFigure(C, &listedC), okN = ListFigure(N, &listedN);
    return BridgeLineWith(okC ? &listedC : nullptr, okN ? &listedN : nullptr, e1, e2, line);
}

bool MakeMergedContour(const ContourRow& row, int32_t count, const FigureRef* inputs, FigureRef* result) {
    if (count < 1 || !inputs || !result) return false;
    const int32_t layer = row.layer;
    const LineAttr attr{row.colour, row.lineType, 0};
    Point2 origin{0.0, 0.0};
    FigureRef C = RefWithId(inputs[1], VekSgmEditSegment(inputs[1].id, &origin, &origin, 0.0, 1.0, 0));
    if (C.id == -1) return false;
    VekSgmChangeLayer(C.id, VekSgmGetLayer(inputs[1].id));
    int32_t join = kFirstJoinNumber;
    for (int32_t k = 2; k <= count; ++k)
        if (!JoinNext(&C, inputs[k], layer, attr, &join)) return false;
    ArcsToCorners(C);
    for (int32_t k = 1; k <= count; ++k) VekSgmDeleteSegment(inputs[k].id);
    *result = C;
    return true;
}
