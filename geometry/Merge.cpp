// The union of two closed outlines, built from the host's primitives: cut at the crossings, keep what
// lies outside, walk round from the outside, weld.
#include "geometry/Merge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hostapi/VekLib.h"
#include "geometry/Extents.h"
#include "geometry/Primitives.h"

namespace {

// Crossing points, duplicate pieces, the closing of the walk and the ends of inner pieces are matched
// within the plug-in's equality (geometry::kEpsilon); the ends of outer pieces and of chains to weld: the host's pieces may end a little apart there.
constexpr double kEndTolerance = 1e-5;

const char kNoOuterPiece[] = "최대외곽과 겹치는 형상이 없습니다.";
const char kWalkNotClosed[] = "결합조건을 만족할 수 없습니다.";
const char kCannotWeld[] = "겹합을 시킬 수 없습니다.";

using IdList = std::vector<int32_t>;

// The host's inside test answers (VekAriIochkPnt).
constexpr int32_t kInside = 0, kOutside = 1, kOnOutline = 2;

// A piece's head and tail elements' list records, as GetOwnRecord answers them (false where it fails).
struct PieceEnds {
    bool hasHead = false, hasTail = false;
    ElementRecord head{}, tail{};
};

// The larger of the coordinate differences: two points are within a tolerance when this is below it.
double Gap(Point2 a, Point2 b) { return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)); }

bool Near(Point2 a, Point2 b, double tol) { return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol; }

void DeleteSegments(const IdList& ids) {
    for (int32_t id : ids) VekSgmDeleteSegment(id);
}

void EraseId(IdList* ids, int32_t id) { ids->erase(std::remove(ids->begin(), ids->end(), id), ids->end()); }

int32_t PlainCopy(int32_t segment) {
    const Point2 origin{0.0, 0.0};
    return VekSgmEditSegment(segment, &origin, &origin, 0.0, 1.0, 0);
}

// The lists of a merge, with the room they have grown to.
struct MergeLists {
    IdList piecesA, piecesB, outer, inner, chain;
    std::vector<std::pair<int32_t, PieceEnds>> ends;
    void Swap(MergeLists* other) {
        piecesA.swap(other->piecesA);
        piecesB.swap(other->piecesB);
        outer.swap(other->outer);
        inner.swap(other->inner);
        chain.swap(other->chain);
        ends.swap(other->ends);
    }
};

// The lists' room kept from one merge to the next, rather than allocated and freed by every merge (the
// plug-in runs on the host's thread only). A merge inside another would merely start without room.
MergeLists& KeptMergeLists() {
    static MergeLists lists;
    return lists;
}

// Every segment the merge makes or cuts, by the stage it has reached. On a failure, or should the host
// run out of memory under a list, everything still listed here is deleted.
struct MergeWork : MergeLists {
    // The lists are taken from the kept ones, and given back emptied.
    MergeWork() { Swap(&KeptMergeLists()); }
    ~MergeWork() {
        for (IdList* list : {&piecesA, &piecesB, &outer, &inner, &chain}) list->clear();
        ends.clear();
        Swap(&KeptMergeLists());
    }
    MergeWork(const MergeWork&) = delete;
    MergeWork& operator=(const MergeWork&) = delete;

    int32_t tag = 0;
    int32_t copyA = -1, copyB = -1, rectangle = -1;
    // The working copies' records, for the inside tests: two 88 KB lists, kept on the heap (as every
    // figure list here) while the record routines the merge calls read lists of their own.
    FigureListBuffer listA, listB;
    // `ends` holds what each piece's list says of its ends, read once per piece: from the sorting of the
    // pieces to the end of the walk nothing changes a piece but its reversal, which drops what was read
    // of it. A merge makes a handful of pieces: a short list searched in order serves.
    void ForgetEnds(int32_t piece) {
        for (size_t i = 0; i < ends.size(); ++i)
            if (ends[i].first == piece) {
                ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    FigureRef Ref(int32_t id) const { return FigureRef{tag, id}; }
    void DeleteHelpers() {
        for (int32_t* id : {&copyA, &copyB, &rectangle}) {
            if (*id != -1) VekSgmDeleteSegment(*id);
            *id = -1;
        }
    }
    void DeleteAll() {
        DeleteHelpers();
        for (IdList* list : {&piecesA, &piecesB, &outer, &inner, &chain}) {
            DeleteSegments(*list);
            list->clear();
        }
    }
    bool quiet = false;  // the caller tells the user itself, if it must
    bool Fail(const char* message) {
        if (message && !quiet) VekDlgMessageBox(message);
        DeleteAll();
        return false;
    }
};

int32_t CountCrossingsWith(FigureRef a, int32_t b, const FigureListBuffer& listB, Point2 (&list)[kCrossingSlots]);

// ---- Reading pieces --------------------------------------------------------------------------------

bool HeadRecord(int32_t segment, int32_t tag, ElementRecord* rec) {
    int32_t head = VekSgmGetHeadElementId(segment);
    return head != -1 && GetOwnRecord(FigureRef{tag, head}, rec);
}

// The middle of an element: of a line, halfway; of an arc, halfway along it. Other kinds have none.
bool ElementMidpoint(const ElementRecord& rec, Point2* mid) {
    if (rec.kind == kKindLine) {
        Point2 s = LineStart(rec), e = LineEnd(rec);
        *mid = Point2{(s.x + e.x) / 2.0, (s.y + e.y) / 2.0};
        return true;
    }
    if (rec.kind == kKindArc) {
        *mid = ArcMidPoint(rec);
        return true;
    }
    return false;
}

// The first point of a head record and the last of a tail record (SegmentHeadPoint, SegmentTailPoint).
Point2 FirstPoint(const ElementRecord& rec) {
    if (rec.kind == kKindLine) return LineStart(rec);
    if (rec.kind == kKindArc) return ArcStart(rec);
    if (rec.kind == kKindCircle) return CircleCentre(rec);
    return Point2{0.0, 0.0};
}
Point2 LastPoint(const ElementRecord& rec) {
    if (rec.kind == kKindLine) return LineEnd(rec);
    if (rec.kind == kKindArc) return ArcEnd(rec);
    if (rec.kind == kKindCircle) return CircleCentre(rec);
    return Point2{0.0, 0.0};
}

// The head and tail records of a piece from one read of its list, as GetOwnRecord answers them. The
// head and tail are the piece's own first and last elements (orders 1 and n): where the list holds one
// record per element, GetListRecords takes them by order, so they are its first and last records, found
// without asking the host where each element sits.
PieceEnds ReadPieceEnds(int32_t piece, int32_t tag) {
    PieceEnds ends;
    const int32_t head = VekSgmGetHeadElementId(piece), tail = VekSgmGetTailElementId(piece);
    if (head == -1) return ends;  // an empty piece: no tail either
    FigureListBuffer list;
    if (!ReadFigureList(FigureRef{tag, piece}, kFigureListCapacity, &list) || list.count <= 0) return ends;
    if (list.count == VekSgmGetElementCount(piece)) {
        ends.head = list.records()[0];
        ends.tail = list.records()[list.count - 1];
        ends.hasHead = ends.hasTail = true;
        return ends;
    }
    ends.hasHead = GetListRecords(list, FigureRef{tag, head}, nullptr, &ends.head, nullptr);
    ends.hasTail = GetListRecords(list, FigureRef{tag, tail}, nullptr, &ends.tail, nullptr);
    return ends;
}

// What was read of the piece, reading it on first asking; the reference lasts until the next asking.
const PieceEnds& EndsOf(MergeWork* w, int32_t piece) {
    for (const auto& entry : w->ends)
        if (entry.first == piece) return entry.second;
    w->ends.emplace_back(piece, ReadPieceEnds(piece, w->tag));
    return w->ends.back().second;
}

Point2 HeadPoint(MergeWork* w, int32_t piece) {
    const PieceEnds& e = EndsOf(w, piece);
    return e.hasHead ? FirstPoint(e.head) : Point2{0.0, 0.0};
}
Point2 TailPoint(MergeWork* w, int32_t piece) {
    const PieceEnds& e = EndsOf(w, piece);
    return e.hasTail ? LastPoint(e.tail) : Point2{0.0, 0.0};
}

bool PieceMidpoint(MergeWork* w, int32_t piece, Point2* mid) {
    const PieceEnds& e = EndsOf(w, piece);
    return e.hasHead && ElementMidpoint(e.head, mid);
}

// ---- Phase 1: figures that do not cross ------------------------------------------------------------

// The larger by area survives, ties going to B. A copy of B is made before A goes, so that a refused
// copy leaves A as it was.
bool KeepLarger(FigureRef* a, int32_t b) {
    FigureRef refB = RefWithId(*a, b);
    if (VekAriClcArea(&refB) >= VekAriClcArea(a)) {
        int32_t copy = PlainCopy(b);
        if (copy == -1) return false;
        VekSgmDeleteSegment(a->id);
        a->id = copy;
    } else {
        VekSgmDeleteSegment(b);
    }
    return true;
}

// ---- Phases 2 to 4: copies, cutting, keeping what lies outside --------------------------------------

// The working copies stand in for A and B in the inside tests and the bounds, since A and B themselves
// are cut up next.
bool MakeWorkingCopies(FigureRef a, int32_t b, int32_t layer, MergeWork* w) {
    w->copyA = PlainCopy(a.id);
    w->copyB = PlainCopy(b);
    if (w->copyA == -1 || w->copyB == -1) return false;
    VekSgmChangeLayer(w->copyA, layer);
    return ReadFigureList(w->Ref(w->copyA), kFigureListCapacity, &w->listA) &&
           ReadFigureList(w->Ref(w->copyB), kFigureListCapacity, &w->listB);
}

// Every piece, those split off included, is cut at every crossing point; the part after the point is
// a new piece.
void CutAtCrossings(const MergeWork& w, const Point2 (&points)[kCrossingSlots], int32_t n, IdList* pieces) {
    for (int32_t i = 1; i <= n; ++i) {
        for (size_t j = 0; j < pieces->size(); ++j) {
            FigureRef ref = w.Ref((*pieces)[j]);
            int32_t ids[2] = {-1, -1};
            if (VekFigDivide(&ref, &points[i], ids) == -1) continue;
            if (ids[0] != -1) (*pieces)[j] = ids[0];
            if (ids[1] != -1 && ids[1] != ids[0]) pieces->push_back(ids[1]);
        }
    }
}

// True when p lies on the element (a line's ends included, an arc's too).
bool OnRecord(const ElementRecord& rec, Point2 p) {
    if (rec.kind == kKindLine) return VekAriOnchkLine(&rec, &p) >= 1;
    return rec.kind == kKindArc && VekAriOnchkArc(&rec, &p) == 2;
}

// Where a piece that ends at p runs through p again further along: the vertex to cut it at first, so that
// p is no longer its end (the end of its first element not at p from its head, the start of its last such
// element from its tail), found before the element that runs through p. False when it does not.
bool PassesAgain(const FigureListBuffer& list, Point2 p, bool atHead, Point2* vertex) {
    const int32_t n = list.count;
    const ElementRecord* r = list.records();
    int32_t v = -1;
    for (int32_t i = 0; i < n && v == -1; ++i) {
        const ElementRecord& rec = r[atHead ? i : n - 1 - i];
        if (!Near(atHead ? LastPoint(rec) : FirstPoint(rec), p, geometry::kEpsilon)) v = i;
    }
    for (int32_t i = v + 1; v != -1 && i < n; ++i)
        if (OnRecord(r[atHead ? i : n - 1 - i], p)) {
            *vertex = atHead ? LastPoint(r[v]) : FirstPoint(r[n - 1 - v]);
            return true;
        }
    return false;
}

// Cuts the piece where it runs through one of the points again after ending at it: first at a vertex, so
// that the point is no longer its end, then at the point. The new pieces are appended. False when it does
// not run through any of them again, or the host refuses a cut.
bool CutOnceMore(const MergeWork& w, const Point2 (&points)[kCrossingSlots], int32_t n, int32_t piece, IdList* pieces) {
    FigureListBuffer list;
    if (!ReadFigureList(w.Ref(piece), kFigureListCapacity, &list) || list.count < 2) return false;
    const Point2 ends[2] = {FirstPoint(list.records()[0]), LastPoint(list.records()[list.count - 1])};
    for (int32_t i = 1; i <= n; ++i)
        for (bool atHead : {true, false}) {
            Point2 vertex{};
            if (!Near(ends[atHead ? 0 : 1], points[i], geometry::kEpsilon) ||
                !PassesAgain(list, points[i], atHead, &vertex))
                continue;
            FigureRef ref = w.Ref(piece);
            int32_t ids[2] = {-1, -1};
            if (VekFigDivide(&ref, &vertex, ids) == -1 || ids[1] == -1 || ids[1] == ids[0]) return false;
            pieces->push_back(ids[1]);
            FigureRef rest = w.Ref(atHead ? ids[1] : ids[0]);
            int32_t more[2] = {-1, -1};
            if (VekFigDivide(&rest, &points[i], more) != -1 && more[1] != -1 && more[1] != more[0])
                pieces->push_back(more[1]);
            return true;
        }
    return false;
}

// A piece that ends at a crossing point and runs through it again further along is cut there too. The host
// cuts a chain where it first finds the point, and at the chain's end it finds nothing to cut; yet where
// two contours touched along a stretch, the outline has a notch narrower than the tolerance at the
// stretch's end, and a crossing there lies on both of the notch's sides. Left whole, the piece would run
// from inside the other figure (the notch's tip) to far outside it, and its side would be read from the
// tip: a bridge ending by such a notch lost the rest of the outline. A piece that was cut is looked at
// again, as are the pieces cut from it.
void CutWherePassingAgain(const MergeWork& w, const Point2 (&points)[kCrossingSlots], int32_t n, IdList* pieces) {
    for (size_t j = 0; j < pieces->size();)
        if (!CutOnceMore(w, points, n, (*pieces)[j], pieces)) ++j;
}

// The points of an element the side of a piece is read from: its middle, then its quarter points (the
// middles of its halves). An element too short for its halves' ends to lie clearly apart has only its
// middle: a half of an arc whose ends met within the tolerance would read as a full turn.
int32_t ProbePoints(const ElementRecord& rec, Point2 (&points)[3]) {
    if (!ElementMidpoint(rec, &points[0])) return 0;
    const bool line = rec.kind == kKindLine;
    const Point2 start = line ? LineStart(rec) : ArcStart(rec), end = line ? LineEnd(rec) : ArcEnd(rec);
    if (Gap(start, points[0]) < kEndTolerance || Gap(points[0], end) < kEndTolerance) return 1;
    ElementRecord first = rec, second = rec;
    if (line) {
        SetLineEnd(&first, points[0]);
        SetLineStart(&second, points[0]);
    } else {
        SetArcEnd(&first, points[0]);
        SetArcStart(&second, points[0]);
    }
    ElementMidpoint(first, &points[1]);
    ElementMidpoint(second, &points[2]);
    return 3;
}

// Where a piece lies against the other figure: 0 inside, 1 outside, 2 on its outline, -1 when its first
// element has no middle. The piece is cut at every point where the outlines meet, so all of it lies on
// one side, and one point clearly off the outline tells which. The first element's middle decides unless
// it lies on the outline within the tolerance; a piece that only grazes the outline there (an arc next to
// the circle it touches from inside stays within 1e-6 of it for some way; so does a short element near a
// touching point) is read further on, at the quarter points of each element and the middles of the rest,
// and is on the outline only when all of them are.
int32_t PieceSide(MergeWork* w, int32_t piece, const FigureListBuffer& other) {
    Point2 mid{};
    if (!PieceMidpoint(w, piece, &mid)) return -1;
    int32_t where = VekAriIochkPnt(other.records(), other.count, &mid);
    if (where != kOnOutline) return where;
    FigureListBuffer list;
    if (!ReadFigureList(w->Ref(piece), kFigureListCapacity, &list)) return where;
    for (int32_t i = 0; i < list.count; ++i) {
        Point2 probes[3];
        for (int32_t k = i == 0 ? 1 : 0, n = ProbePoints(list.records()[i], probes); k < n; ++k) {
            int32_t side = VekAriIochkPnt(other.records(), other.count, &probes[k]);
            if (side != kOnOutline) return side;
        }
    }
    return kOnOutline;
}

// The sides of a list of pieces against the other figure, in the list's order.
std::vector<int32_t> PieceSides(MergeWork* w, const IdList& pieces, const FigureListBuffer& other) {
    std::vector<int32_t> sides;
    sides.reserve(pieces.size());
    for (int32_t piece : pieces) sides.push_back(PieceSide(w, piece, other));
    return sides;
}

// The side of the piece of `pieces` that runs between the same two points as `piece` (in either
// direction): 2 when one of them lies on the outline, the side they agree on where all lie clearly on
// one side, and -1 when there is none or they disagree (outlines that meet in two points only are each
// cut into two pieces between the same two points, and which one runs beside `piece` is not known).
int32_t PartnerSide(MergeWork* w, int32_t piece, const IdList& pieces, const std::vector<int32_t>& sides) {
    const Point2 head = HeadPoint(w, piece), tail = TailPoint(w, piece);
    int32_t agreed = -2;
    for (size_t j = 0; j < pieces.size(); ++j) {
        const Point2 h = HeadPoint(w, pieces[j]), t = TailPoint(w, pieces[j]);
        const double e = geometry::kEpsilon;
        if (!((Near(h, head, e) && Near(t, tail, e)) || (Near(h, tail, e) && Near(t, head, e)))) continue;
        if (sides[j] == kOnOutline) return kOnOutline;
        agreed = agreed == -2 || agreed == sides[j] ? sides[j] : -1;
    }
    return agreed == -2 ? -1 : agreed;
}

// True when B's piece, lying on A's outline, runs along a piece of A that lies on B's outline the other
// way round than two outlines of one sense run where they overlap: the two insides lie on either side of
// the stretch (a figure set against the other's side, from without or from within its notch), so the
// stretch lies inside the union. A piece whose ends meet tells no way round.
bool RunsAgainst(MergeWork* w, int32_t pieceB, const IdList& piecesA, const std::vector<int32_t>& sidesA,
                 bool sameSense) {
    const Point2 head = HeadPoint(w, pieceB), tail = TailPoint(w, pieceB);
    const double e = geometry::kEpsilon;
    if (Near(head, tail, e)) return false;
    for (size_t i = 0; i < piecesA.size(); ++i) {
        if (sidesA[i] != kOnOutline) continue;
        const Point2 h = HeadPoint(w, piecesA[i]), t = TailPoint(w, piecesA[i]);
        const bool along = Near(h, head, e) && Near(t, tail, e), against = Near(h, tail, e) && Near(t, head, e);
        if (along || against) return against == sameSense;
    }
    return false;
}

void DeletePieces(const std::vector<bool>& drop, IdList* pieces) {
    for (size_t j = pieces->size(); j-- > 0;) {
        if (!drop[j]) continue;
        VekSgmDeleteSegment((*pieces)[j]);
        pieces->erase(pieces->begin() + static_cast<std::ptrdiff_t>(j));
    }
}

// Deletes A's pieces that lie inside B or on its outline and B's pieces that lie inside A, so that
// where the outlines run together B's piece survives and A's goes. Pieces whose first element has no
// middle stay. A piece on the other's outline within the tolerance everywhere it was read is either a
// stretch the two share or one that only grazes the other outline (an arc next to the circle it touches
// from inside, within 1e-6 of it for some way): there the other outline's piece between the same two
// points decides. Where that one lies clearly inside, the piece on the outline is the boundary and stays;
// where it lies clearly outside, the piece on the outline is covered and goes; where it too lies on the
// outline, the rule for shared stretches holds. Without that, a grazing piece of A and B's piece inside
// it would both go and leave the walk a gap. A stretch where the two outlines run against each other has
// their insides on either side: it lies within the union, and B's piece goes too. Kept, it would offer
// the walk a way across the union (a triangle set on the floor of a U's notch, both pieces ending where
// the triangle's sides begin, and the walk taking the stretch lost the triangle).
void DropCovered(MergeWork* w) {
    const std::vector<int32_t> sidesA = PieceSides(w, w->piecesA, w->listB),
                               sidesB = PieceSides(w, w->piecesB, w->listA);
    const int32_t senseA = VekFigGetDirection(w->copyA), senseB = VekFigGetDirection(w->copyB);
    const bool sensesKnown = senseA != -1 && senseB != -1;
    std::vector<bool> dropA(sidesA.size()), dropB(sidesB.size());
    for (size_t j = 0; j < sidesA.size(); ++j)
        dropA[j] = sidesA[j] == kInside ||
                   (sidesA[j] == kOnOutline && PartnerSide(w, w->piecesA[j], w->piecesB, sidesB) != kInside);
    for (size_t j = 0; j < sidesB.size(); ++j) {
        if (sidesB[j] != kOnOutline) {
            dropB[j] = sidesB[j] == kInside;
            continue;
        }
        int32_t partner = PartnerSide(w, w->piecesB[j], w->piecesA, sidesA);
        dropB[j] = partner == kOutside || (partner == kOnOutline && sensesKnown &&
                                           RunsAgainst(w, w->piecesB[j], w->piecesA, sidesA, senseA == senseB));
    }
    DeletePieces(dropA, &w->piecesA);
    DeletePieces(dropB, &w->piecesB);
}

// One element each, running over the same stretch: lines with the same ends in either order; arcs of
// the same circle with the same ends in the same direction, or exchanged ends in the other direction.
// An arc with exchanged ends in the same direction is the rest of the circle, not the same stretch.
bool SameStretch(const ElementRecord& a, const ElementRecord& b) {
    const double t = geometry::kEpsilon;
    if (a.kind == kKindLine && b.kind == kKindLine) {
        Point2 as = LineStart(a), ae = LineEnd(a), bs = LineStart(b), be = LineEnd(b);
        return (Near(as, bs, t) && Near(ae, be, t)) || (Near(as, be, t) && Near(ae, bs, t));
    }
    if (a.kind != kKindArc || b.kind != kKindArc) return false;
    if (!Near(ArcCentre(a), ArcCentre(b), t) || std::fabs(ArcRadius(a) - ArcRadius(b)) >= t) return false;
    bool sameWay = ArcIsClockwise(a) == ArcIsClockwise(b);
    Point2 as = ArcStart(a), ae = ArcEnd(a), bs = ArcStart(b), be = ArcEnd(b);
    if (sameWay) return Near(as, bs, t) && Near(ae, be, t);
    return Near(as, be, t) && Near(ae, bs, t);
}

bool SingleRecord(MergeWork* w, int32_t piece, ElementRecord* rec) {
    if (VekSgmGetElementCount(piece) != 1) return false;
    const PieceEnds& e = EndsOf(w, piece);
    if (e.hasHead) *rec = e.head;
    return e.hasHead;
}

// Where the outlines run together and both pieces survived, B's copy of the stretch goes.
void DropDuplicates(MergeWork* w, const IdList& piecesA, IdList* piecesB) {
    for (size_t i = piecesA.size(); i-- > 0;) {
        ElementRecord a{};
        if (!SingleRecord(w, piecesA[i], &a)) continue;
        for (size_t j = piecesB->size(); j-- > 0;) {
            ElementRecord b{};
            if (!SingleRecord(w, (*piecesB)[j], &b) || !SameStretch(a, b)) continue;
            VekSgmDeleteSegment((*piecesB)[j]);
            piecesB->erase(piecesB->begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

// ---- Phase 5: the bounding rectangle ----------------------------------------------------------------

// A rectangle on the bounds, built last element first, each inserted before the previous, so that it
// runs clockwise from the top-left corner.
int32_t BuildRectangle(const Bounds& b) {
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg == -1) return -1;
    const Point2 topLeft{b.xMin, b.yMax}, topRight{b.xMax, b.yMax};
    const Point2 bottomRight{b.xMax, b.yMin}, bottomLeft{b.xMin, b.yMin};
    ElementRecord left = MakeLineRecord(bottomLeft, topLeft);
    int32_t element = VekFigCreateFigure(seg, &left);
    const ElementRecord before[3] = {MakeLineRecord(bottomRight, bottomLeft), MakeLineRecord(topRight, bottomRight),
                                     MakeLineRecord(topLeft, topRight)};
    for (const ElementRecord& rec : before)
        if (element != -1) element = VekFigInsertFigure(element, &rec);
    if (element == -1) {
        VekSgmDeleteSegment(seg);
        return -1;
    }
    return seg;
}

// Sorts the pieces into those touching the rectangle (outer) and the rest (inner); the first piece
// with the most touching points starts the walk. False when none touches.
bool SortPieces(MergeWork* w) {
    Point2 points[kCrossingSlots];
    int32_t best = 0, start = -1;
    // The rectangle does not change while the pieces are counted against it: its list is read once.
    FigureListBuffer rectangle;
    bool read = ReadFigureList(w->Ref(w->rectangle), kFigureListCapacity, &rectangle);
    for (const IdList* pieces : {&w->piecesA, &w->piecesB})  // A's pieces, then B's
        for (int32_t piece : *pieces) {
            int32_t c = read ? CountCrossingsWith(w->Ref(piece), w->rectangle, rectangle, points) : -1;
            (c >= 1 ? w->outer : w->inner).push_back(piece);
            if (c > best) {  // strictly more: the first of equal counts keeps the start
                best = c;
                start = piece;
            }
        }
    // Listed twice for a moment is harmless: deleting a segment that is gone already does nothing.
    w->piecesA.clear();
    w->piecesB.clear();
    if (start == -1) return false;
    w->chain.push_back(start);
    EraseId(&w->outer, start);
    return true;
}

// ---- Phase 6: the walk --------------------------------------------------------------------------------

// The piece the walk takes next, as the pools are searched.
struct NextPiece {
    IdList* pool = nullptr;
    int32_t piece = -1;
    int rank = 0;  // higher wins: see TakeNext
    double farthest = -2.0;
};

// Offers the pieces of `pool` that go on from `end`: those whose head or, once reversed, whose tail
// meets it within `tol`, ranked `exactRank` where they meet it within the plug-in's equality and
// `looseRank` where only within `tol`. Among pieces of one rank the one whose first element's middle
// lies farthest from the bounds' centre z; a piece without a middle ranks after every piece with one.
// Ties go to the first found, searching from the pool's end. A piece met at its tail is reversed even
// if another is taken.
void OfferPieces(MergeWork* w, IdList* pool, Point2 end, double tol, int exactRank, int looseRank, Point2 z,
                 NextPiece* next) {
    for (size_t j = pool->size(); j-- > 0;) {
        int32_t piece = (*pool)[j];
        double gap = Gap(HeadPoint(w, piece), end);
        if (!(gap < tol)) {
            gap = Gap(TailPoint(w, piece), end);
            if (!(gap < tol)) continue;
            VekFigReverse(piece);
            w->ForgetEnds(piece);  // read again: reversed, its list is another
        }
        const int rank = gap < geometry::kEpsilon ? exactRank : looseRank;
        Point2 mid{};
        double d = PieceMidpoint(w, piece, &mid) ? VekAriLen2Pnts(&mid, &z) : -1.0;
        if (rank > next->rank || (rank == next->rank && d > next->farthest)) *next = NextPiece{pool, piece, rank, d};
    }
}

// Appends to the chain the piece that goes on from its end: an outer piece meeting the end within the
// plug-in's equality, else an inner one meeting it so, else an outer one within the looser 1e-5. The cuts
// put every piece's ends exactly on the crossing points, so a piece that merely lies near the end starts
// at a neighbouring crossing: where nearly collinear elements touch, crossings lie some 1e-6 apart, and
// taking such a piece skips the one between (whose ends then cannot be welded).
bool TakeNext(MergeWork* w, Point2 z) {
    const Point2 end = TailPoint(w, w->chain.back());
    NextPiece next;
    OfferPieces(w, &w->outer, end, kEndTolerance, 3, 1, z, &next);
    OfferPieces(w, &w->inner, end, geometry::kEpsilon, 2, 2, z, &next);
    if (next.piece == -1) return false;
    w->chain.push_back(next.piece);
    EraseId(next.pool, next.piece);
    return true;
}

// Walks from the start piece until a piece ends where the start began. False when the walk stops
// unclosed.
bool Walk(MergeWork* w, Point2 z) {
    const Point2 start = HeadPoint(w, w->chain.front());
    for (;;) {
        if (!TakeNext(w, z)) return false;
        if (Near(TailPoint(w, w->chain.back()), start, geometry::kEpsilon)) return true;
    }
}

// ---- Phase 7: welding -----------------------------------------------------------------------------------

bool Weld(MergeWork* w) {
    for (size_t l = 1; l < w->chain.size(); ++l) {
        int32_t r = VekFigConcat(w->chain[0], w->chain[l]);
        if (r == -1) r = JoinChains(w->Ref(w->chain[0]), w->Ref(w->chain[l]));
        if (r == -1) return false;
        w->chain[0] = r;
    }
    return true;
}

bool MergeCrossing(FigureRef* a, int32_t b, int32_t layer, const Point2 (&points)[kCrossingSlots], int32_t n,
                   MergeWork* w) {
    if (!MakeWorkingCopies(*a, b, layer, w)) return w->Fail(nullptr);  // nothing cut yet: A and B stay
    // Room for the usual handful of pieces at once, rather than growing one piece at a time.
    for (IdList* list : {&w->piecesA, &w->piecesB, &w->outer, &w->inner, &w->chain}) list->reserve(8);
    w->ends.reserve(16);
    w->piecesA.push_back(a->id);
    w->piecesB.push_back(b);
    CutAtCrossings(*w, points, n, &w->piecesA);
    CutAtCrossings(*w, points, n, &w->piecesB);
    CutWherePassingAgain(*w, points, n, &w->piecesA);
    CutWherePassingAgain(*w, points, n, &w->piecesB);

    DropCovered(w);
    DropDuplicates(w, w->piecesA, &w->piecesB);

    // The working copies have not changed since their lists were read.
    Bounds bounds = kEmptyBounds;
    ListBounds(w->Ref(w->copyA), w->listA, &bounds);
    ListBounds(w->Ref(w->copyB), w->listB, &bounds);
    const Point2 z = BoundsCentre(bounds);
    w->rectangle = BuildRectangle(bounds);
    if (w->rectangle == -1 || !SortPieces(w)) return w->Fail(kNoOuterPiece);
    w->DeleteHelpers();

    bool closed = Walk(w, z);
    DeleteSegments(w->outer);
    DeleteSegments(w->inner);
    w->outer.clear();
    w->inner.clear();
    if (!closed) return w->Fail(kWalkNotClosed);
    if (!Weld(w)) return w->Fail(kCannotWeld);

    VekFigSetClosed(w->chain[0], 1);
    a->id = w->chain[0];
    w->chain.clear();
    return true;
}

// ---- JoinChains ---------------------------------------------------------------------------------------

struct ChainEnd {
    bool head;
    Point2 point;
};

// The touching element's record, at the chain's head or tail.
bool EndRecord(FigureRef chain, bool head, int32_t* element, ElementRecord* rec) {
    *element = head ? VekSgmGetHeadElementId(chain.id) : VekSgmGetTailElementId(chain.id);
    return *element != -1 && GetOwnRecord(RefWithId(chain, *element), rec);
}

// Where the two touching elements meet, lines infinite and arcs whole circles; -1 for other kinds.
int32_t IntersectWhole(const ElementRecord& a, const ElementRecord& b, CrossPoint (&pts)[kMaxElementCrossings]) {
    auto ordinary = [](const ElementRecord& e) { return e.kind == kKindLine || e.kind == kKindArc; };
    return ordinary(a) && ordinary(b) ? MeetElements(0, a, b, pts) : -1;
}


// The crossings of A with B, whose list listB holds.
int32_t CollectCrossings(FigureRef a, int32_t b, const FigureListBuffer& listB, Point2 (&list)[kCrossingSlots]) {
    FigureRef refB = RefWithId(a, b);
    CrossPoint* answered = nullptr;
    int32_t k = VekAriItsSgmSgm(1, &a, &refB, &answered);
    if (k < 0 || (k > 0 && !answered)) return -1;
    // The host's array lasts only until its next call: take the points first (the usual few on the stack).
    Point2 few[32];
    std::vector<Point2> many;
    if (k > 32) many.resize(static_cast<size_t>(k));
    Point2* found = k > 32 ? many.data() : few;
    for (int32_t i = 0; i < k; ++i) found[i] = Point2{answered[i].x, answered[i].y};
    int32_t kept = 0;
    for (int32_t i = 0; i < k; ++i) {
        const Point2& p = found[i];
        if (VekAriIochkPnt3(listB.records(), listB.count, &p, geometry::kEpsilon) != 2) continue;
        bool known = false;
        for (int32_t s = 1; s <= kept && !known; ++s) known = Near(list[s], p, geometry::kEpsilon);
        if (known) continue;
        if (kept == kCrossingRoom) return kCrossingSlots;  // more than the list holds
        list[++kept] = p;
    }
    return kept;
}

// CountCrossings with B's list read already.
int32_t CountCrossingsWith(FigureRef a, int32_t b, const FigureListBuffer& listB, Point2 (&list)[kCrossingSlots]) {
    try {
        return CollectCrossings(a, b, listB, list);
    } catch (...) {
        return -1;  // no memory to hold the host's points
    }
}

}  // namespace

int32_t CountCrossings(FigureRef a, int32_t b, Point2 (&list)[kCrossingSlots]) {
    try {
        // B is read whole (up to 1000 records, not 100): a crossing on an element past the hundredth is
        // as much a crossing as any other, and a merged contour easily has more than a hundred elements.
        FigureListBuffer listB;
        if (!ReadFigureList(RefWithId(a, b), kFigureListCapacity, &listB)) return -1;
        return CollectCrossings(a, b, listB, list);
    } catch (...) {
        return -1;  // no memory to hold the host's points
    }
}

namespace {

bool Merge(FigureRef* a, int32_t b, int32_t layer, bool quiet) {
    if (!a) return false;
    Point2 points[kCrossingSlots];
    int32_t n = CountCrossings(*a, b, points);
    if (n < 0) return false;
    if (n <= 1) return KeepLarger(a, b);
    if (n > kCrossingRoom) {
        // Cut at only some of the crossings, the pieces would straddle the other figure: refuse before
        // cutting anything.
        if (!quiet) VekDlgMessageBox(kWalkNotClosed);
        return false;
    }
    MergeWork w;
    w.tag = a->tag;
    w.quiet = quiet;
    try {
        return MergeCrossing(a, b, layer, points, n, &w);
    } catch (...) {
        w.DeleteAll();  // no memory for a list: nothing the merge made may stay behind
        return false;
    }
}

}  // namespace

bool MergeOutline(FigureRef* a, int32_t b, int32_t layer) { return Merge(a, b, layer, false); }

bool MergeOutlineQuietly(FigureRef* a, int32_t b, int32_t layer) { return Merge(a, b, layer, true); }

int32_t JoinChains(FigureRef a, FigureRef b) {
    int32_t r = VekFigConcat(a.id, b.id);
    if (r != -1) return r;
    const ChainEnd endsA[2] = {{true, SegmentHeadPoint(a.id, a.tag)}, {false, SegmentTailPoint(a.id, a.tag)}};
    const ChainEnd endsB[2] = {{true, SegmentHeadPoint(b.id, b.tag)}, {false, SegmentTailPoint(b.id, b.tag)}};
    const ChainEnd *matchA = nullptr, *matchB = nullptr;
    for (const ChainEnd& ea : endsA)
        for (const ChainEnd& eb : endsB)
            if (!matchA && Near(ea.point, eb.point, kEndTolerance)) {
                matchA = &ea;
                matchB = &eb;
            }
    if (!matchA) return -1;

    int32_t elementA = -1, elementB = -1;
    ElementRecord recA{}, recB{};
    if (!EndRecord(a, matchA->head, &elementA, &recA) || !EndRecord(b, matchB->head, &elementB, &recB)) return -1;
    CrossPoint pts[kMaxElementCrossings];
    int32_t k = std::min(IntersectWhole(recA, recB, pts), static_cast<int32_t>(kMaxElementCrossings));
    if (k <= 0) return -1;  // no point to move the ends to

    Point2 meet{};
    double nearest = 1e9;
    for (int32_t i = 0; i < k; ++i) {
        Point2 p{pts[i].x, pts[i].y};
        double d = VekAriLen2Pnts(&p, &matchA->point);
        if (d < nearest) {
            nearest = d;
            meet = p;
        }
    }
    MoveElementEnd(&recA, matchA->head, meet);
    MoveElementEnd(&recB, matchB->head, meet);
    FigureRef refA = RefWithId(a, elementA), refB = RefWithId(b, elementB);
    VekFigAmendFigure(&refA, &recA);
    VekFigAmendFigure(&refB, &recB);
    return VekFigConcat(a.id, b.id);
}

Point2 SegmentHeadPoint(int32_t segment, int32_t tag) {
    ElementRecord rec{};
    if (!HeadRecord(segment, tag, &rec)) return Point2{0.0, 0.0};
    if (rec.kind == kKindLine) return LineStart(rec);
    if (rec.kind == kKindArc) return ArcStart(rec);
    if (rec.kind == kKindCircle) return CircleCentre(rec);
    return Point2{0.0, 0.0};
}

Point2 SegmentTailPoint(int32_t segment, int32_t tag) {
    ElementRecord rec{};
    int32_t tail = VekSgmGetTailElementId(segment);
    if (tail == -1 || !GetOwnRecord(FigureRef{tag, tail}, &rec)) return Point2{0.0, 0.0};
    if (rec.kind == kKindLine) return LineEnd(rec);
    if (rec.kind == kKindArc) return ArcEnd(rec);
    if (rec.kind == kKindCircle) return CircleCentre(rec);
    return Point2{0.0, 0.0};
}
