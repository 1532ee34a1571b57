// The drawing store: ids, segments and their chains, layers, the resolved outline, the message log.
#include "veklib/Store.h"

#include <algorithm>
#include <cmath>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace vek {

// Every pointer or reference into the old drawing dies here, segments, elements and handed-out
// text alike. Replacing the whole object takes the index, the last-found pointer and the spare
// entries along with the segments, so none of them is left pointing at a segment that is gone.
void ResetDrawing() {
    Drawing& d = TheDrawing();
    int32_t keep = d.nextId;  // ids are never reused, not even across a reset
    d = Drawing();
    d.nextId = keep;
}

int32_t NewId() {
    Drawing& d = TheDrawing();
    return d.nextId++;
}

// The initial pair of id -1 and a null pointer makes a search for -1 miss without touching the
// table. A failed search leaves the remembered pair as it was.
Segment* FindSegment(int32_t id) {
    Drawing& d = TheDrawing();
    if (id == d.lastFoundId) return d.lastFound;
    Segment** seg = d.segmentIndex.Find(id);
    if (!seg) return nullptr;
    d.lastFoundId = id;
    d.lastFound = *seg;
    return d.lastFound;
}

// Goes from the element id to its segment id, then to the segment, then to the hinted position.
// The owner and index outputs are written only on success.
Element* FindElement(int32_t id, Segment** owner, size_t* index) {
    Drawing& d = TheDrawing();
    ElementPlace* place = d.elementSegment.Find(id);
    if (!place) return nullptr;
    Segment* seg = FindSegment(place->segment);
    if (!seg) return nullptr;
    size_t i = place->hint;
    // The id stored at the hinted place decides. After an insert at the head, an element hinted at
    // 3 sits at 4, slot 3 holds another id, and the pass below renews the hints.
    if (i >= seg->elements.size() || seg->elements[i].id != id) {
        // The chain changed since the hints were taken: one pass renews them all, so a walk along
        // the chain costs one pass, not one per element.
        bool found = false;
        for (size_t j = 0; j < seg->elements.size(); ++j) {
            int32_t other = seg->elements[j].id;
            if (ElementPlace* p = d.elementSegment.Find(other)) p->hint = j;
            if (other == id) {
                i = j;
                found = true;
            }
        }
        if (!found) return nullptr;
    }
    if (owner) *owner = seg;
    if (index) *index = i;
    return &seg->elements[i];
}

void PlaceElement(int32_t element, int32_t segment, size_t index) {
    // Insert answers the existing entry for a listed id, so the same call registers a new element
    // or moves a known one to another segment.
    ElementPlace& place = TheDrawing().elementSegment.Insert(element);
    place.segment = segment;
    place.hint = index;
}

bool IsValidLayerNumber(int32_t id) { return id >= 0 && id <= kLargestLayerNumber; }

// A missing layer is created with the default settings. The number is not checked here;
// IsValidLayerNumber is a separate question for the caller.
Layer& EnsureLayer(int32_t id) {
    auto& layers = TheDrawing().layers;
    auto it = layers.find(id);
    if (it != layers.end()) return it->second;
    Layer& layer = layers[id];
    layer.id = id;
    return layer;
}

// A new segment's entry: a spare one, emptied, where there is one.
Segment& NewSegmentEntry(int32_t id) {
    Drawing& d = TheDrawing();
    if (d.spareSegments.empty()) return d.segments[id];
    auto entry = std::move(d.spareSegments.back());
    d.spareSegments.pop_back();
    // The chain is taken out before the entry is reset, because assigning a fresh Segment would
    // discard the storage that the reuse is meant to keep.
    std::deque<Element> room = std::move(entry.mapped().elements);
    room.clear();
    // A map key may be changed only while its node is outside the map. The id comes fresh from
    // NewId, so the insert below finds no equal key and gives back this very node.
    entry.key() = id;
    entry.mapped() = Segment{};
    entry.mapped().elements = std::move(room);
    return d.segments.insert(std::move(entry)).position->second;
}

Segment& CreateSegment(int32_t layer) {
    int32_t id = NewId();
    Segment& seg = NewSegmentEntry(id);
    // The index holds a bare pointer into the map, so the two must change together: entered here,
    // removed in EraseSegment.
    TheDrawing().segmentIndex.Insert(id) = &seg;
    seg.id = id;
    seg.layer = layer;
    EnsureLayer(layer);
    return seg;
}

// Entries of deleted segments kept for reuse, at most.
constexpr size_t kSpareSegments = 16;

void EraseSegment(int32_t id) {
    Drawing& d = TheDrawing();
    auto it = d.segments.find(id);
    if (it == d.segments.end()) return;
    // The element ids are read from the chain, so they are unlisted while the chain still exists.
    for (const Element& e : it->second.elements) d.elementSegment.Erase(e.id);
    d.segmentIndex.Erase(id);
    // The entry may soon serve another segment. A remembered pointer left here would answer the
    // old id with that new segment.
    if (d.lastFoundId == id) {
        d.lastFoundId = -1;
        d.lastFound = nullptr;
    }
    // Extracting keeps the node alive outside the map. With 16 spares already held, it is freed
    // when this function returns.
    auto entry = d.segments.extract(it);
    if (d.spareSegments.size() < kSpareSegments) d.spareSegments.push_back(std::move(entry));
}

// An index past the end appends. The hints of the elements behind the new one go stale, which
// FindElement repairs, but element pointers taken earlier may not survive an insert in the middle.
int32_t InsertElement(Segment& seg, size_t index, const ElementRecord& rec, const LineAttr& attr) {
    Element e;
    e.id = NewId();
    e.rec = rec;
    e.rec.reserved = 0;
    e.attr = attr;
    if (index > seg.elements.size()) index = seg.elements.size();
    seg.elements.insert(seg.elements.begin() + static_cast<std::ptrdiff_t>(index), e);
    PlaceElement(e.id, seg.id, index);
    return e.id;
}

// An index past the end is ignored. The table entry goes first, since the id is read from the
// element about to be removed.
void EraseElementAt(Segment& seg, size_t index) {
    if (index >= seg.elements.size()) return;
    TheDrawing().elementSegment.Erase(seg.elements[index].id);
    seg.elements.erase(seg.elements.begin() + static_cast<std::ptrdiff_t>(index));
}

Segment& CopySegment(const Segment& source) {
    // The segments' map never moves its entries, so `source` stays valid while the copy is added.
    Segment& seg = CreateSegment(source.layer);
    int32_t id = seg.id;
    // This overwrites the new id with the source's, hence the copy saved above and restored below.
    seg = source;
    seg.id = id;
    seg.part = -1;
    // The copied elements still carry the source's ids, which the element table assigns to the
    // source. Each gets its own id and place, so that looking one up leads to the copy.
    for (size_t i = 0; i < seg.elements.size(); ++i) {
        Element& e = seg.elements[i];
        e.id = NewId();
        PlaceElement(e.id, id, i);
    }
    return seg;
}

// Circles, points and the further kind have no ends: the answer is false and the output stays
// untouched.
bool ElementStartPoint(const ElementRecord& rec, Point2* p) {
    switch (rec.kind) {
        case kKindLine:
        case kKindChamfer: *p = LineStart(rec); return true;
        case kKindArc:
        case kKindCorner: *p = ArcStart(rec); return true;
        default: return false;
    }
}

bool ElementEndPoint(const ElementRecord& rec, Point2* p) {
    switch (rec.kind) {
        case kKindLine:
        case kKindChamfer: *p = LineEnd(rec); return true;
        case kKindArc:
        case kKindCorner: *p = ArcEnd(rec); return true;
        default: return false;
    }
}

// Each axis is compared on its own and strictly, so a difference of exactly the tolerance does not
// match, nor does a NaN coordinate.
static bool SamePoint(Point2 a, Point2 b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}

static bool IsCornerKind(int32_t kind) { return kind == kKindCorner || kind == kKindChamfer; }

// Corners are passed over: their neighbours reach the sharp vertex, so a closed chain whose corner sits
// at the wrap still has its sharp ends meeting there. The first and the last non-corner are sought from
// their own ends, as a create or insert asks this after every element it adds.
bool ChainEndsMeet(const Segment& seg) {
    const Element* head = nullptr;
    const Element* tail = nullptr;
    for (const Element& e : seg.elements)
        if (!IsCornerKind(e.rec.kind)) {
            head = &e;
            break;
        }
    for (auto it = seg.elements.rbegin(); it != seg.elements.rend(); ++it)
        if (!IsCornerKind(it->rec.kind)) {
            tail = &*it;
            break;
        }
    // With one non-corner element or none there are no two ends to compare. ChainFormsClosed
    // handles the lone element itself.
    if (!head || head == tail) return false;
    Point2 start, end;
    if (!ElementStartPoint(head->rec, &start) || !ElementEndPoint(tail->rec, &end)) return false;
    return SamePoint(start, end);
}

// For longer chains only the outer ends are compared; gaps between inner elements do not show
// here. An empty chain is not closed.
bool ChainFormsClosed(const Segment& seg) {
    if (seg.elements.size() == 1) {
        const ElementRecord& r = seg.elements.front().rec;
        if (r.kind == kKindCircle) return true;
        // A lone arc whose ends coincide is a full turn.
        return r.kind == kKindArc && SamePoint(ArcStart(r), ArcEnd(r));
    }
    return seg.elements.size() >= 2 && ChainEndsMeet(seg);
}

static bool Finite(double v) { return std::isfinite(v); }

// Only finiteness and a positive radius are asked. A line of zero length passes, and an arc's ends
// are not compared with its radius.
bool IsValidRecord(const ElementRecord& rec) {
    switch (rec.kind) {
        case kKindLine:
        case kKindChamfer:
            return Finite(LineStart(rec).x) && Finite(LineStart(rec).y) && Finite(LineEnd(rec).x) &&
                   Finite(LineEnd(rec).y);
        case kKindCircle:
            return Finite(CircleCentre(rec).x) && Finite(CircleCentre(rec).y) && Finite(CircleRadius(rec)) &&
                   CircleRadius(rec) > 0.0;
        case kKindArc:
        case kKindCorner:
            return Finite(ArcCentre(rec).x) && Finite(ArcCentre(rec).y) && Finite(ArcStart(rec).x) &&
                   Finite(ArcStart(rec).y) && Finite(ArcEnd(rec).x) && Finite(ArcEnd(rec).y) &&
                   Finite(ArcRadius(rec)) && ArcRadius(rec) > 0.0;
        case kKindPoint: return Finite(PointPosition(rec).x) && Finite(PointPosition(rec).y);
        case kKindFurther: {
            for (int i = 0; i < 8; ++i)
                if (!Finite(FurtherValue(rec, i))) return false;
            return true;
        }
        default: return false;
    }
}

// Trims an element's start or end to a point: lines move the end point, arcs keep centre and radius.
static void MoveStart(ElementRecord* r, Point2 p) {
    // A circle matches neither branch and stays whole.
    if (r->kind == kKindLine) SetLineStart(r, p);
    else if (r->kind == kKindArc) SetArcStart(r, p);
}
static void MoveEnd(ElementRecord* r, Point2 p) {
    if (r->kind == kKindLine) SetLineEnd(r, p);
    else if (r->kind == kKindArc) SetArcEnd(r, p);
}

bool ResolvedRecord(const Segment& seg, size_t i, ElementRecord* rec) {
    const size_t n = seg.elements.size();
    const Element& e = seg.elements[i];
    *rec = e.rec;
    // Changing the kind is enough: a corner keeps its numbers in the same fields as an arc, a
    // chamfer in those of a line.
    if (e.rec.kind == kKindCorner) rec->kind = kKindArc;
    if (e.rec.kind == kKindChamfer) rec->kind = kKindLine;
    if (rec->kind != kKindLine && rec->kind != kKindArc && rec->kind != kKindCircle) return false;
    // The stored kind is tested, as the output's kind has just been rewritten. A corner keeps its
    // own ends; only its neighbours are trimmed.
    if (!IsCornerKind(e.rec.kind) && n > 1) {
        // The chain wraps only on a closed figure; an open chain's ends keep their own points.
        bool hasPrev = i > 0 || seg.closed;
        bool hasNext = i + 1 < n || seg.closed;
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n =
        // 4 and i = 0 this gives 3.
        const Element& prev = seg.elements[(i + n - 1) % n];
        const Element& next = seg.elements[(i + 1) % n];
        if (hasPrev && IsCornerKind(prev.rec.kind)) {
            Point2 p;
            if (ElementEndPoint(prev.rec, &p)) MoveStart(rec, p);
        }
        // For example, a line from (0,0) to (10,0) followed by a corner starting at (8,0) comes
        // out as (0,0) to (8,0).
        if (hasNext && IsCornerKind(next.rec.kind)) {
            Point2 p;
            if (ElementStartPoint(next.rec, &p)) MoveEnd(rec, p);
        }
    }
    return true;
}

const ElementRecord* ResolvedView(const Segment& seg, size_t i, ElementRecord* scratch) {
    const size_t n = seg.elements.size();
    const Element& e = seg.elements[i];
    const int32_t kind = e.rec.kind;
    // This test must stay in step with ResolvedRecord: wherever that would alter the record,
    // asStored has to be false, or callers would see untrimmed geometry.
    bool asStored = kind == kKindLine || kind == kKindArc || kind == kKindCircle;
    if (asStored && n > 1) {
        bool hasPrev = i > 0 || seg.closed, hasNext = i + 1 < n || seg.closed;
        asStored = !(hasPrev && IsCornerKind(seg.elements[(i + n - 1) % n].rec.kind)) &&
                   !(hasNext && IsCornerKind(seg.elements[(i + 1) % n].rec.kind));
    }
    if (asStored) return &e.rec;
    return ResolvedRecord(seg, i, scratch) ? scratch : nullptr;
}

std::vector<OutlineItem> ResolvedOutline(const Segment& seg) {
    std::vector<OutlineItem> out;
    const size_t n = seg.elements.size();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        OutlineItem item{ElementRecord{}, seg.elements[i].id};
        // Elements that draw nothing are left out, so a position in the outline need not equal the
        // position in the chain; the element id leads back.
        if (ResolvedRecord(seg, i, &item.rec)) out.push_back(item);
    }
    return out;
}

std::string Cp949ToUtf8(const char* text) {
    if (!text) return std::string();
    std::string in(text);
    if (in.empty()) return in;
#if defined(_WIN32)
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // in the result.
    int wide = MultiByteToWideChar(949, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    if (wide <= 0) return in;
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(949, 0, in.data(), static_cast<int>(in.size()), &w[0], wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return in;
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &out[0], bytes, nullptr, nullptr);
    return out;
#else
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    // A CP949 character takes one or two bytes and at most three in UTF-8, so three per input byte
    // always suffice.
    std::string out(in.size() * 3 + 4, '\0');
    char* src = &in[0];
    size_t srcLeft = in.size();
    char* dst = &out[0];
    size_t dstLeft = out.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return in;  // not CP949 after all: keep the bytes
    // Cuts the unused tail: two Hangul syllables are 4 bytes in, the buffer is 16, 6 get written,
    // 10 are left, and the size becomes 6.
    out.resize(out.size() - dstLeft);
    return out;
#endif
}

void LogMessage(int32_t kind, const char* cp949) {
    Message m;
    m.kind = kind;
    m.utf8 = Cp949ToUtf8(cp949);
    TheDrawing().messages.push_back(m);
}

const char* HandOut(const std::string& text) {
    std::string& buffer = TheDrawing().handedOutText;
    buffer = text;
    return buffer.c_str();
}

bool FaultNow(const char* function) {
    Drawing& d = TheDrawing();
    // Spares every call the string construction and map search while no fault is armed.
    if (!d.anyFault) return false;
    auto it = d.faults.find(function);
    if (it == d.faults.end()) return false;
    Fault& f = it->second;
    // Each call uses up one step, so a host function must ask once per call. With skip 2 and count
    // 1 the answers run false, false, true, then false from there on.
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    if (f.count <= 0) return false;
    --f.count;
    return true;
}

}  // namespace vek
