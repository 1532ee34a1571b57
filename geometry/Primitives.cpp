// Geometric primitives over the host's records and the walks along a figure's elements.
#include "geometry/Primitives.h"

#include <algorithm>
#include <climits>

#include "hostapi/VekLib.h"

using geometry::kEpsilon;
using geometry::kPi;

namespace {

bool Near(double a, double b) { return std::fabs(a - b) < kEpsilon; }
bool SamePoint(Point2 a, Point2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

Point2 OnCircle(Point2 centre, double radius, double angle) {
    return Point2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

double IntoFullTurn(double angle) {
    if (angle < 0.0) return angle + 2.0 * kPi;
    if (angle > 2.0 * kPi) return angle - 2.0 * kPi;
    return angle;
}

// The host keeps an arc whose ends coincide as a full turn, never as an empty arc.
bool IsFullTurn(const ElementRecord& arc) { return SamePoint(ArcStart(arc), ArcEnd(arc)); }

// The angle of an arc's middle, not reduced into [0, 2pi). The two branches per direction split on
// whether the sweep crosses the angle 0.
double ArcMidAngle(const ElementRecord& arc) {
    Point2 centre = ArcCentre(arc), start = ArcStart(arc), end = ArcEnd(arc);
    double s = VekAriAngRad2Pnts(&centre, &start);
    double e = VekAriAngRad2Pnts(&centre, &end);
    if (IsFullTurn(arc)) return s + kPi;
    if (ArcIsClockwise(arc)) return s > e ? e + (s - e) / 2.0 : e + (2.0 * kPi - (e - s)) / 2.0;
    return s > e ? s + (2.0 * kPi - (s - e)) / 2.0 : s + (e - s) / 2.0;
}

// One step along the chain; on a closed figure, stepping off an end lands on the other end.
bool StepWrapped(int32_t element, int32_t segment, int32_t (*step)(int32_t), int32_t (*otherEnd)(int32_t),
                 int32_t* out) {
    if (VekSgmGetElementCount(segment) < 2) return false;
    int32_t n = step(element);
    if (n == -1 && VekFigIsClosed(segment)) n = otherEnd(segment);
    if (n == -1) return false;
    *out = n;
    return true;
}

bool ReadElement(FigureRef element, ElementRecord* record) { return VekFigGetFigure(&element, record) != -1; }

// The end point of the element before a chamfer and the start point of the one after it: the ends that
// reach the sharp vertex. Lines and arcs only.
bool NeighbourEnd(const ElementRecord& r, Point2* p) {
    if (r.kind == kKindLine)
        *p = LineEnd(r);
    else if (r.kind == kKindArc)
        *p = ArcEnd(r);
    else
        return false;
    return true;
}
bool NeighbourStart(const ElementRecord& r, Point2* p) {
    if (r.kind == kKindLine)
        *p = LineStart(r);
    else if (r.kind == kKindArc)
        *p = ArcStart(r);
    else
        return false;
    return true;
}

// A chamfer's own record and the two points where its neighbours meet the sharp vertex.
struct ChamferContext {
    ElementRecord chamfer;
    Point2 prevEnd;
    Point2 nextStart;
};

bool ReadChamferContext(FigureRef ref, ChamferContext* ctx) {
    if (!ReadElement(ref, &ctx->chamfer) || ctx->chamfer.kind != kKindChamfer) return false;
    int32_t seg = VekElmGetSegment(ref.id);
    if (seg == -1) return false;
    int32_t prev = -1, next = -1;
    ElementRecord rec{};
    if (!PrevElementWrapped(ref.id, seg, &prev)) return false;
    if (!ReadElement(RefWithId(ref, prev), &rec) || !NeighbourEnd(rec, &ctx->prevEnd)) return false;
    if (!NextElementWrapped(ref.id, seg, &next)) return false;
    return ReadElement(RefWithId(ref, next), &rec) && NeighbourStart(rec, &ctx->nextStart);
}

// True where a list line plainly cannot match the key (LineMatches false): one of the two directions
// it compares differs by more than 1e-5 (a cross product beyond that share of the sizes, or a turn of a
// quarter or more), far beyond the 1e-6 the angles are compared to and their rounding. Directions from
// a point to itself (angle 0 by DirectionAngle) are left to LineMatches.
bool DirectionsPlainlyApart(Point2 from, Point2 to1, Point2 to2) {
    Point2 u{to1.x - from.x, to1.y - from.y}, v{to2.x - from.x, to2.y - from.y};
    if ((u.x == 0.0 && u.y == 0.0) || (v.x == 0.0 && v.y == 0.0)) return false;
    double dot = u.x * v.x + u.y * v.y, cross = u.x * v.y - u.y * v.x;
    double scale = (std::fabs(u.x) + std::fabs(u.y)) * (std::fabs(v.x) + std::fabs(v.y));
    return dot <= 0.0 || std::fabs(cross) > 1e-5 * scale;
}
bool ClearlyNoLineMatch(const ElementRecord& a, const ElementRecord& k) {
    Point2 as = LineStart(a), ae = LineEnd(a);
    return DirectionsPlainlyApart(as, ae, LineEnd(k)) || DirectionsPlainlyApart(ae, as, LineStart(k));
}

bool LineMatches(const ElementRecord& a, const ElementRecord& k) {
    if (k.kind != kKindLine && k.kind != kKindChamfer) return false;
    Point2 as = LineStart(a), ae = LineEnd(a);
    return Near(DirectionAngle(as, ae), DirectionAngle(as, LineEnd(k))) &&
           Near(DirectionAngle(ae, as), DirectionAngle(ae, LineStart(k)));
}

bool ArcMatches(const ElementRecord& a, const ElementRecord& k) {
    if (k.kind != kKindArc && k.kind != kKindCorner) return false;
    return SamePoint(ArcCentre(a), ArcCentre(k)) && SamePoint(ArcStart(a), ArcStart(k)) &&
           SamePoint(ArcEnd(a), ArcEnd(k)) && Near(ArcRadius(a), ArcRadius(k));
}

bool FurtherMatches(const ElementRecord& a, const ElementRecord& k) {
    if (k.kind != kKindFurther) return false;
    for (int i = 0; i < static_cast<int>(record_offset::kFurtherCount); ++i)
        if (!Near(FurtherValue(a, i), FurtherValue(k, i))) return false;
    return true;
}

// What a walk along a figure knows of it, read once where nothing changes the figure meanwhile.
struct ChainView {
    int32_t id = -1;
    int32_t count = -1;  // VekSgmGetElementCount
    bool closed = false;
    int32_t head = -1, tail = -1;
    // The list's records indexed for lookups by geometry, built at the first one (a list that holds
    // fewer records than the figure has elements maps every element so).
    RecordIndex* index = nullptr;
    bool indexed = false;
};

// The index of an element's record in its figure's list: by order when the list holds one record per
// element, by geometry otherwise; -1 for none. With a view, the element count of the viewed figure is
// taken from it.
int32_t OwnIndex(const FigureListBuffer& list, FigureRef element, ChainView* view = nullptr) {
    int32_t seg = VekElmGetSegment(element.id);
    if (seg == -1 || list.count <= 0) return -1;
    int32_t n = list.count, own = -1;
    if (n == (view && seg == view->id ? view->count : VekSgmGetElementCount(seg))) {
        own = VekElmGetElementOrder(element.id) - 1;
    } else {
        ElementRecord key{};
        if (!ReadElement(element, &key)) return -1;
        if (view && view->index) {
            if (!view->indexed) BuildRecordIndex(list.records(), n, view->index);
            view->indexed = true;
            own = FindIndexedRecord(list.records(), *view->index, key);
        } else {
            own = FindRecordIndex(list.records(), n, key);
        }
    }
    return own < 0 || own >= n ? -1 : own;
}

enum class Neighbour { kOwn, kPrev, kNext };

// The record of an element, or of its neighbour in the list taken as a cycle.
bool GetListRecord(FigureRef element, Neighbour which, ElementRecord* record) {
    int32_t seg = VekElmGetSegment(element.id);
    if (seg == -1) return false;
    FigureListBuffer buf;
    if (!ReadFigureList(RefWithId(element, seg), kFigureListCapacity, &buf) || buf.count <= 0) return false;
    return GetListRecords(buf, element, which == Neighbour::kPrev ? record : nullptr,
                          which == Neighbour::kOwn ? record : nullptr, which == Neighbour::kNext ? record : nullptr);
}

// One element's view for a cleaning pass: its wrapped neighbours and the three list records.
struct Neighbourhood {
    int32_t next = -1;
    int32_t prev = -1;  // -1 on an open figure's head: no spike can be cut there
    ElementRecord own{}, nextRec{}, prevRec{};
};

// The wrapped step of NextElementWrapped and PrevElementWrapped, from the chain's own step `n` (-1 off
// an end) and what the view holds of the figure.
bool WrappedStep(const ChainView& view, int32_t n, int32_t otherEnd, int32_t* out) {
    if (view.count < 2) return false;
    if (n == -1 && view.closed) n = otherEnd;
    if (n == -1) return false;
    *out = n;
    return true;
}

// The walk from the head knows the element's place in the chain: `chainPrev` and `chainNext` are its
// previous and next in the chain (-1 off an end; VekElmGetPrevElementId and VekElmGetNextElementId), and
// `order` its position counted from 1 (VekElmGetElementOrder), by which OwnIndex takes the record when
// the list holds one record per element.
bool ReadNeighbourhood(FigureRef figure, ChainView& view, const FigureListBuffer& list, int32_t element,
                       int32_t chainPrev, int32_t chainNext, int32_t order, Neighbourhood* h) {
    // An open figure's tail has nothing after it to join with: skip it rather than join the head.
    if (!WrappedStep(view, chainNext, view.head, &h->next)) return false;
    if (!WrappedStep(view, chainPrev, view.tail, &h->prev)) h->prev = -1;
    int32_t i = list.count == view.count ? order - 1 : OwnIndex(list, RefWithId(figure, element), &view);
    if (i < 0) return false;
    const int32_t n = list.count;
    h->own = list.records()[i];
    h->prevRec = list.records()[i == 0 ? n - 1 : i - 1];
    h->nextRec = list.records()[i == n - 1 ? 0 : i + 1];
    return true;
}

// What a cleaning step did: nothing, a change (the ids and orders are then stale), or an edit the host
// refused, after which the figure is as it was before the step wherever the host allowed putting back.
enum class Step { kNone, kChanged, kRefused };

// Lengthens the element to end where its next ended, drops the next and closes the figure again. The
// element is amended first and put back when the host will not delete the next one, so that a refusal
// never leaves a gap in the outline.
Step AbsorbNext(FigureRef figure, int32_t element, const Neighbourhood& h, ElementRecord merged) {
    FigureRef ref = RefWithId(figure, element);
    if (VekFigAmendFigure(&ref, &merged) == -1) return Step::kRefused;
    if (VekElmDeleteElement(h.next) == -1) {
        VekFigAmendFigure(&ref, &h.own);
        return Step::kRefused;
    }
    return VekFigSetClosed(figure.id, 1) == -1 ? Step::kRefused : Step::kChanged;
}

// The distance from p to the infinite line through a and b (a and b apart).
double DistanceToLine(Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

Step JoinLines(FigureRef figure, int32_t element, const Neighbourhood& h) {
    const ElementRecord &own = h.own, &next = h.nextRec;
    if (own.kind != kKindLine || next.kind != kKindLine) return Step::kNone;
    // The angles are compared as numbers: 1e-7 and 2pi - 1e-7 are not one direction here.
    if (!Near(DirectionAngle(LineStart(own), LineEnd(own)), DirectionAngle(LineStart(next), LineEnd(next))))
        return Step::kNone;
    // Directions within 1e-6 put the vertex up to 1e-6 times the lines' length off the joined line: it is
    // dropped only where it lies within the tolerance of that line, so the figure keeps its place.
    if (!(DistanceToLine(LineEnd(own), LineStart(own), LineEnd(next)) < kEpsilon)) return Step::kNone;
    ElementRecord merged = own;
    SetLineEnd(&merged, LineEnd(next));
    return AbsorbNext(figure, element, h, merged);
}

Step JoinArcs(FigureRef figure, int32_t element, const Neighbourhood& h) {
    const ElementRecord &own = h.own, &next = h.nextRec;
    if (own.kind != kKindArc || next.kind != kKindArc) return Step::kNone;
    if (!SamePoint(ArcCentre(own), ArcCentre(next)) || !Near(ArcRadius(own), ArcRadius(next))) return Step::kNone;
    // Joined, an arc ending where the first one starts would read as a full turn: a circle drawn as two
    // arcs stays two arcs.
    if (SamePoint(ArcStart(own), ArcEnd(next))) return Step::kNone;
    ElementRecord merged = own;
    SetArcEnd(&merged, ArcEnd(next));
    return AbsorbNext(figure, element, h, merged);
}

bool IsSpike(const Neighbourhood& h) {
    const ElementRecord &p = h.prevRec, &o = h.own, &n = h.nextRec;
    if (p.kind == kKindLine && o.kind == kKindLine && n.kind == kKindLine)
        return SamePoint(LineStart(p), LineStart(n)) && SamePoint(LineEnd(p), LineEnd(n));
    if (p.kind == kKindArc && o.kind == kKindArc && n.kind == kKindArc)
        return SamePoint(ArcCentre(p), ArcCentre(n)) && SamePoint(ArcStart(p), ArcStart(n)) &&
               SamePoint(ArcEnd(p), ArcEnd(n));
    return false;
}

// The element and its next run back over the previous one: both go and the chain runs on from the
// previous. With two elements the previous and the next are one element, and nothing is cut. When the
// host deletes the element but not its next, the element is put back before the next: alone, the next
// would run from the previous one's start, not from its end.
Step CutSpike(FigureRef figure, int32_t element, const Neighbourhood& h) {
    if (h.prev == -1 || h.prev == h.next || !IsSpike(h)) return Step::kNone;
    if (VekElmDeleteElement(element) == -1) return Step::kRefused;
    if (VekElmDeleteElement(h.next) == -1) {
        VekFigInsertFigure(h.next, &h.own);
        VekFigSetClosed(figure.id, 1);
        return Step::kRefused;
    }
    return VekFigSetClosed(figure.id, 1) == -1 ? Step::kRefused : Step::kChanged;
}

// One pass from the head, up to its first change or refusal.
Step NormalizePass(FigureRef figure) {
    // Nothing changes the figure before the pass ends at its first change: its list, element count,
    // closed flag and ends are read once, and each element's next serves the walk and the neighbourhood,
    // as the element before it in the walk and the walk's count serve for its previous and its order.
    FigureListBuffer list;
    if (!ReadFigureList(figure, kFigureListCapacity, &list) || list.count <= 0) return Step::kNone;
    ChainView view;
    RecordIndex index;
    view.index = &index;
    view.id = figure.id;
    view.count = VekSgmGetElementCount(figure.id);
    view.closed = VekFigIsClosed(figure.id) != 0;
    view.head = VekSgmGetHeadElementId(figure.id);
    view.tail = VekSgmGetTailElementId(figure.id);
    int32_t order = 0;
    for (int32_t e = view.head, prev = -1, next = -1; e != -1; prev = e, e = next) {
        next = VekElmGetNextElementId(e);
        ++order;
        Neighbourhood h;
        if (!ReadNeighbourhood(figure, view, list, e, prev, next, order, &h)) continue;
        for (Step (*step)(FigureRef, int32_t, const Neighbourhood&) : {JoinLines, JoinArcs, CutSpike}) {
            Step done = step(figure, e, h);
            if (done != Step::kNone) return done;
        }
    }
    return Step::kNone;
}

}  // namespace

namespace {

// Blocks given back, for the next buffers. The plug-in runs on the host's thread only (like the settings
// it reads), so one plain table serves; it keeps a few blocks of up to kKeptRecords records' room and
// frees the rest. The blocks kept go with the module: a host that unloads the plug-in gets their memory
// back (no buffer outlives a call).
struct SpareLists {
    static constexpr int kKept = 8;
    static constexpr size_t kKeptRecords = 16384;
    ListBlock* blocks[kKept] = {};
    int count = 0;
    ~SpareLists() {
        while (count > 0) delete blocks[--count];
    }
};
SpareLists& Spares() {
    static SpareLists spares;
    return spares;
}

ListBlock* TakeListBlock() {
    SpareLists& s = Spares();
    if (s.count > 0) return s.blocks[--s.count];
    return new ListBlock;
}

// The room the first read of a figure is given: the room asked for, and one record more than the figure
// has elements, since the host lists one record per element or fewer.
size_t FirstRoom(FigureRef segment, int32_t room) {
    int64_t elements = VekSgmGetElementCount(segment.id);
    return static_cast<size_t>(std::max<int64_t>({room, elements + 1, 1}));
}

}  // namespace

void FigureListRelease::operator()(ListBlock* block) const {
    SpareLists& s = Spares();
    if (s.count < SpareLists::kKept && block->records.capacity() <= SpareLists::kKeptRecords)
        s.blocks[s.count++] = block;
    else
        delete block;
}

bool ReadFigureList(FigureRef segment, int32_t room, FigureListBuffer* out) {
    out->count = -1;
    if (!out->block) out->block.reset(TakeListBlock());
    std::vector<ElementRecord>& records = out->block->records;
    for (size_t want = FirstRoom(segment, room);;) {
        if (want > static_cast<size_t>(kMaxFigureListRecords)) return false;
        if (records.size() < want) records.resize(want);
        const int32_t given = static_cast<int32_t>(records.size());
        int32_t n = VekFigGetFigure2(&segment, records.data(), given);
        if (n < 0) return false;
        if (n < given) {
            out->count = n;
            return true;
        }
        want = 2 * records.size();  // filled to the last record: perhaps cut short
    }
}

double DirectionAngle(Point2 p, Point2 q) {
    if (p.x == q.x) {
        if (p.y == q.y) return 0.0;
        return p.y > q.y ? 3.0 * kPi / 2.0 : kPi / 2.0;
    }
    double a = std::atan((q.y - p.y) / (q.x - p.x));
    if (p.x > q.x)
        a += kPi;
    else if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

Point2 ArcMidPoint(const ElementRecord& arc) { return OnCircle(ArcCentre(arc), ArcRadius(arc), ArcMidAngle(arc)); }

double ArcMidDirection(const ElementRecord& arc) {
    Point2 centre = ArcCentre(arc), start = ArcStart(arc), end = ArcEnd(arc);
    double r = ArcRadius(arc);
    if (IsFullTurn(arc)) return IntoFullTurn(ArcMidAngle(arc));
    Point2 m{(start.x + end.x) / 2.0, (start.y + end.y) / 2.0};
    if (SamePoint(m, centre)) {
        // A half circle: the chord is a diameter, the middle lies a quarter turn either way from the start.
        double d = DirectionAngle(centre, start);
        Point2 p1 = OnCircle(centre, r, d + kPi / 2.0), p2 = OnCircle(centre, r, d - kPi / 2.0);
        return VekAriOnchkArc(&arc, &p1) == 2 ? DirectionAngle(centre, p1) : DirectionAngle(centre, p2);
    }
    double d = DirectionAngle(centre, m);
    Point2 p1 = OnCircle(centre, r, d), p2 = OnCircle(centre, r, d + kPi);
    if (VekAriOnchkArc(&arc, &p1) == 2) return DirectionAngle(centre, p1);
    if (VekAriOnchkArc(&arc, &p2) == 2) return DirectionAngle(centre, p2);
    return IntoFullTurn(ArcMidAngle(arc));
}

bool ChamferLeg(FigureRef chamfer, double* leg) {
    ChamferContext ctx;
    if (!ReadChamferContext(chamfer, &ctx)) return false;
    Point2 s = LineStart(ctx.chamfer), e = LineEnd(ctx.chamfer);
    double d1 = VekAriLen2Pnts(&ctx.prevEnd, &s);
    double d2 = VekAriLen2Pnts(&ctx.nextStart, &e);
    if (!Near(d1, d2)) return false;  // an unequal chamfer has no single size
    *leg = d1;
    return true;
}

bool ChamferVertex(FigureRef chamfer, Point2* vertex) {
    ChamferContext ctx;
    if (!ReadChamferContext(chamfer, &ctx) || !SamePoint(ctx.prevEnd, ctx.nextStart)) return false;
    *vertex = ctx.prevEnd;
    return true;
}

bool NextElementWrapped(int32_t element, int32_t segment, int32_t* next) {
    return StepWrapped(element, segment, VekElmGetNextElementId, VekSgmGetHeadElementId, next);
}

bool PrevElementWrapped(int32_t element, int32_t segment, int32_t* prev) {
    return StepWrapped(element, segment, VekElmGetPrevElementId, VekSgmGetTailElementId, prev);
}

namespace {

constexpr int64_t kNoCell = INT64_MIN;
constexpr double kCellWidth = 2e-6;

// The cell of a centre's x: monotone in x, so that an x between two values lies in a cell between
// theirs. Far out (coordinates beyond some 1e13) the cells are clamped and merely grow crowded.
int64_t CellOf(double x) {
    double c = std::floor(x / kCellWidth);
    if (c > 9e18) return static_cast<int64_t>(9e18);
    if (c < -9e18) return static_cast<int64_t>(-9e18);
    return static_cast<int64_t>(c);
}

size_t CellSlot(const RecordIndex& index, int64_t cell) {
    const size_t mask = index.cellKeys.size() - 1;
    size_t i = static_cast<size_t>((static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (index.cellKeys[i] != kNoCell && index.cellKeys[i] != cell) i = (i + 1) & mask;
    return i;
}

}  // namespace

void BuildRecordIndex(const ElementRecord* list, int32_t count, RecordIndex* index) {
    index->lines.clear();
    index->further.clear();
    size_t arcs = 0;
    for (int32_t i = 0; i < count; ++i) arcs += list[i].kind == kKindArc;
    size_t slots = 16;
    while (slots < 2 * arcs) slots *= 2;
    index->cellKeys.assign(slots, kNoCell);
    index->cellFirst.assign(slots, -1);
    index->nextInCell.assign(static_cast<size_t>(count > 0 ? count : 0), -1);
    for (int32_t i = 0; i < count; ++i) {
        const ElementRecord& a = list[i];
        // An arc whose centre is not a number matches nothing.
        if (a.kind == kKindArc && !std::isnan(ArcCentre(a).x)) {
            const int64_t cell = CellOf(ArcCentre(a).x);
            size_t slot = CellSlot(*index, cell);
            index->cellKeys[slot] = cell;
            index->nextInCell[static_cast<size_t>(i)] = index->cellFirst[slot];
            index->cellFirst[slot] = i;
        }
        if (a.kind == kKindLine) index->lines.push_back(i);
        if (a.kind == kKindFurther) index->further.push_back(i);
    }
}

int32_t FindIndexedRecord(const ElementRecord* list, const RecordIndex& index, const ElementRecord& key) {
    // A key matches list lines only when it is a line or chamfer, list arcs only when it is an arc or
    // corner, kind-5 records only when it is one (LineMatches, ArcMatches, FurtherMatches).
    if (key.kind == kKindLine || key.kind == kKindChamfer) {
        for (int32_t i : index.lines)
            if (!ClearlyNoLineMatch(list[i], key) && LineMatches(list[i], key)) return i;
        return -1;
    }
    if (key.kind == kKindFurther) {
        for (int32_t i : index.further)
            if (FurtherMatches(list[i], key)) return i;
        return -1;
    }
    if (key.kind != kKindArc && key.kind != kKindCorner) return -1;
    const double x = ArcCentre(key).x;
    if (std::isnan(x) || index.cellKeys.empty()) return -1;
    // An x less than 1e-6 from the key's lies between the key's x less and plus 2e-6 as rounded, and so
    // in a cell between theirs. The first record is the least index among those that match.
    int32_t first = -1;
    for (int64_t cell = CellOf(x - 2e-6), last = CellOf(x + 2e-6); cell <= last; ++cell) {
        size_t slot = CellSlot(index, cell);
        if (index.cellKeys[slot] == kNoCell) continue;
        for (int32_t i = index.cellFirst[slot]; i != -1; i = index.nextInCell[static_cast<size_t>(i)])
            if ((first == -1 || i < first) && ArcMatches(list[i], key)) first = i;
    }
    return first;
}

int32_t FindRecordIndex(const ElementRecord* list, int32_t count, const ElementRecord& key) {
    for (int32_t i = 0; i < count; ++i) {
        const ElementRecord& a = list[i];
        if (a.kind == kKindLine && LineMatches(a, key)) return i;
        if (a.kind == kKindArc && ArcMatches(a, key)) return i;
        if (a.kind == kKindFurther && FurtherMatches(a, key)) return i;
    }
    return -1;
}

bool GetListRecords(const FigureListBuffer& list, FigureRef element, ElementRecord* prev, ElementRecord* own,
                    ElementRecord* next) {
    int32_t i = OwnIndex(list, element);
    if (i < 0) return false;
    int32_t n = list.count;
    if (own) *own = list.records()[i];
    if (prev) *prev = list.records()[i == 0 ? n - 1 : i - 1];
    if (next) *next = list.records()[i == n - 1 ? 0 : i + 1];
    return true;
}

bool GetOwnRecord(FigureRef element, ElementRecord* record) { return GetListRecord(element, Neighbour::kOwn, record); }
bool GetPrevRecord(FigureRef element, ElementRecord* record) {
    return GetListRecord(element, Neighbour::kPrev, record);
}
bool GetNextRecord(FigureRef element, ElementRecord* record) {
    return GetListRecord(element, Neighbour::kNext, record);
}

// Every change removes at least one element, so the passes end; a pass after which the figure holds
// no fewer elements than before (a host that answers an edit it did not make) ends them too, as a
// refusal does.
bool NormalizeFigure(FigureRef figure) {
    for (int32_t before = VekSgmGetElementCount(figure.id);;) {
        Step done = NormalizePass(figure);
        if (done == Step::kNone) return true;
        int32_t after = VekSgmGetElementCount(figure.id);
        if (done == Step::kRefused || after < 0 || after >= before) return false;
        before = after;
    }
}

void MoveElementEnd(ElementRecord* rec, bool start, Point2 p) {
    if (rec->kind == kKindLine)
        start ? SetLineStart(rec, p) : SetLineEnd(rec, p);
    else
        start ? SetArcStart(rec, p) : SetArcEnd(rec, p);
}

int32_t MeetElements(int32_t mode, const ElementRecord& a, const ElementRecord& b,
                     CrossPoint (&points)[kMaxElementCrossings]) {
    auto straight = [](const ElementRecord& e) { return e.kind == kKindLine || e.kind == kKindChamfer; };
    auto round = [](const ElementRecord& e) {
        return e.kind == kKindArc || e.kind == kKindCorner || e.kind == kKindCircle;
    };
    if (straight(a) && straight(b)) return VekAriItsLinLin(mode, &a, &b, points);
    if (straight(a) && round(b)) return VekAriItsLinArc(mode, &a, &b, points);
    if (round(a) && straight(b)) return VekAriItsLinArc(mode, &b, &a, points);
    if (round(a) && round(b)) return VekAriItsArcArc(mode, &a, &b, points);
    return -1;
}
