// The host functions that keep the drawing: registration, selection, messages, layers, segments, elements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "veklib/ApiGuard.h"
#include "veklib/Geom.h"
#include "veklib/VekHost.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace vek;

namespace {

// Handed-out texts live in one buffer, replaced by the next call that hands out text.
const char* HandOut(const std::string& text) {
    std::string& buffer = TheDrawing().handedOutText;
    buffer = text;
    return buffer.c_str();
}

std::set<void*>& OutstandingArrays() {
    static std::set<void*> arrays;
    return arrays;
}

// Blocks the host attached to hole requests; only these are ever released.
std::set<uint64_t>& AttachedHoleData() {
    static std::set<uint64_t> blocks;
    return blocks;
}

struct SelectionCursor {
    size_t next = 0;
};
std::set<SelectionCursor*>& OpenCursors() {
    static std::set<SelectionCursor*> cursors;
    return cursors;
}

bool ReadSelection(void* handle, SelectionRecord* record, bool head) {
    auto* cursor = static_cast<SelectionCursor*>(handle);
    if (!record || OpenCursors().count(cursor) == 0) return false;
    if (head) cursor->next = 0;
    const auto& sel = TheDrawing().selection;
    if (cursor->next >= sel.size()) return false;
    *record = sel[cursor->next++];
    return true;
}

Layer* FindLayer(int32_t id) {
    auto& layers = TheDrawing().layers;
    auto it = layers.find(id);
    return it == layers.end() ? nullptr : &it->second;
}

Point2 Transform(Point2 p, Point2 from, Point2 to, double c, double s, double scale) {
    double x = (p.x - from.x) * scale;
    double y = (p.y - from.y) * scale;
    return Point2{to.x + c * x - s * y, to.y + s * x + c * y};
}

// Moves by from -> to, rotates by `angle` (radians, counter-clockwise) and scales by `scale` about `to`.
void TransformRecord(ElementRecord* r, Point2 from, Point2 to, double angle, double scale) {
    double c = std::cos(angle), s = std::sin(angle);
    switch (r->kind) {
        case kKindLine:
        case kKindChamfer:
            SetLineStart(r, Transform(LineStart(*r), from, to, c, s, scale));
            SetLineEnd(r, Transform(LineEnd(*r), from, to, c, s, scale));
            break;
        case kKindCircle:
            SetCircleCentre(r, Transform(CircleCentre(*r), from, to, c, s, scale));
            SetCircleRadius(r, CircleRadius(*r) * scale);
            break;
        case kKindArc:
        case kKindCorner:
            SetArcCentre(r, Transform(ArcCentre(*r), from, to, c, s, scale));
            SetArcStart(r, Transform(ArcStart(*r), from, to, c, s, scale));
            SetArcEnd(r, Transform(ArcEnd(*r), from, to, c, s, scale));
            SetArcRadius(r, ArcRadius(*r) * scale);
            break;
        case kKindPoint: SetPointPosition(r, Transform(PointPosition(*r), from, to, c, s, scale)); break;
        default: break;
    }
}

// Reverses one element's direction of travel. A circle keeps its sense in the byte at offset 32
// (0 clockwise, 1 counter-clockwise): that byte is the host's, and the plug-in writes 0.
void ReverseRecord(ElementRecord* r) {
    switch (r->kind) {
        case kKindLine:
        case kKindChamfer: {
            Point2 a = LineStart(*r);
            SetLineStart(r, LineEnd(*r));
            SetLineEnd(r, a);
            break;
        }
        case kKindArc:
        case kKindCorner: {
            Point2 a = ArcStart(*r);
            SetArcStart(r, ArcEnd(*r));
            SetArcEnd(r, a);
            SetArcDirection(r, ArcIsClockwise(*r) ? kArcCounterClockwise : kArcClockwise);
            break;
        }
        case kKindCircle: {
            unsigned char* flag = reinterpret_cast<unsigned char*>(r) + record_offset::kCircleFlagByte;
            *flag = *flag ? 0 : 1;
            break;
        }
        default: break;
    }
}

// After a create or insert: the chain is marked closed when its two ends meet. Nothing else sets the
// flag but VekFigSetClosed.
void MarkClosedIfMet(Segment& seg) {
    if (ChainFormsClosed(seg)) seg.closed = true;
}

}  // namespace

extern "C" {

// ---- Registration and events -------------------------------------------------------------------

// Accepted (1) unless a callback is missing or the test switch refuses registration (0).
VEKAPI int32_t VekCtlRegisterVekLib2(VekStartCallback start, VekSecondCallback second, VekEndCallback end) {
    VEK_FAULT_POINT(0);
    return Guarded<int32_t>(0, [&] {
        Drawing& d = TheDrawing();
        if (!start || !second || !end || d.refuseRegistration) return 0;
        d.start = start;
        d.second = second;
        d.end = end;
        return 1;
    });
}

VEKAPI int32_t VekCtlSetExecuteFunc(VekExecuteCallback execute, const char* name) {
    (void)name;
    return Guarded<int32_t>(-1, [&] {
        TheDrawing().execute = execute;
        return 0;
    });
}

VEKAPI int32_t VekEvtSetEventMask(int32_t mask) {
    TheDrawing().eventMask = mask;
    return 0;
}

VEKAPI int32_t VekEvtSetObject(const EventObject* object) {
    if (!object) return -1;
    TheDrawing().eventObject = *object;
    return 0;
}

// ---- Selection and parts -----------------------------------------------------------------------

VEKAPI int32_t VekIddClearSysIdData(void) {
    TheDrawing().selection.clear();
    return 0;
}

// The further words are what the execute callback was given; this host needs none of them.
VEKAPI void* VekIddOpenSelIdData(int32_t mode, intptr_t arg2, intptr_t arg3, intptr_t arg4) {
    (void)mode;
    (void)arg2;
    (void)arg3;
    (void)arg4;
    return Guarded<void*>(nullptr, [&]() -> void* {
        auto* cursor = new SelectionCursor;
        OpenCursors().insert(cursor);
        return cursor;
    });
}

VEKAPI int32_t VekIddGetHeadSelIdData(void* handle, SelectionRecord* record) {
    return Guarded<int32_t>(-1, [&] { return ReadSelection(handle, record, true) ? 0 : -1; });
}

VEKAPI int32_t VekIddGetNextSelIdData(void* handle, SelectionRecord* record) {
    return Guarded<int32_t>(-1, [&] { return ReadSelection(handle, record, false) ? 0 : -1; });
}

VEKAPI int32_t VekIddCloseSelIdData(void* handle) {
    return Guarded<int32_t>(-1, [&] {
        auto* cursor = static_cast<SelectionCursor*>(handle);
        if (OpenCursors().erase(cursor) == 0) return -1;
        delete cursor;
        return 0;
    });
}

VEKAPI int32_t VekSgmGetParts(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->part : -1;
}

// An unknown part hands out an empty number.
VEKAPI const char* VekPtsGetNumber(int32_t part) {
    return Guarded<const char*>("", [&] {
        auto& parts = TheDrawing().parts;
        auto it = parts.find(part);
        return HandOut(it == parts.end() ? std::string() : it->second.number);
    });
}

// The name of the first part with that number; an unknown number gives an empty name. The argument may
// be the very text the host handed out last, so it is copied before the buffer is replaced.
VEKAPI const char* VekPtsGetPartsName(const char* number) {
    return Guarded<const char*>("", [&] {
        std::string key = number ? number : "";
        for (const auto& kv : TheDrawing().parts)
            if (kv.second.number == key) return HandOut(kv.second.name);
        return HandOut(std::string());
    });
}

// ---- Messages ----------------------------------------------------------------------------------

VEKAPI int32_t VekMsgPutMessage(const char* text) {
    if (!text) return -1;
    return Guarded<int32_t>(-1, [&] {
        LogMessage(kVekMessagePrompt, text);
        return 0;
    });
}

// Logged always; shown in a real message box only when the host program runs interactively.
VEKAPI int32_t VekDlgMessageBox(const char* text) {
    if (!text) return -1;
    return Guarded<int32_t>(-1, [&] {
        LogMessage(kVekMessageBox, text);
#if defined(_WIN32)
        if (TheDrawing().interactive) {
            std::string utf8 = TheDrawing().messages.back().utf8;
            int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
            std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &w[0], n);
            MessageBoxW(nullptr, w.c_str(), L"VekHost", MB_OK);
        }
#endif
        return 1;
    });
}

// ---- Layers and display ------------------------------------------------------------------------

// A host-allocated array of the layer ids in ascending order; 0 layers hands out nothing.
VEKAPI int32_t VekLyrGetAllLayer(int32_t** layers) {
    if (!layers) return -1;
    return Guarded<int32_t>(-1, [&] {
        *layers = nullptr;
        const auto& all = TheDrawing().layers;
        if (all.empty()) return 0;
        auto* array = static_cast<int32_t*>(std::malloc(all.size() * sizeof(int32_t)));
        if (!array) return -1;
        size_t i = 0;
        for (const auto& kv : all) array[i++] = kv.first;
        OutstandingArrays().insert(array);
        *layers = array;
        return static_cast<int32_t>(all.size());
    });
}

// Frees only what the host handed out; any other pointer is left alone.
VEKAPI void VekMemFree(void* memory) {
    GuardedVoid([&] {
        if (OutstandingArrays().erase(memory)) std::free(memory);
    });
}

VEKAPI uint8_t VekLyrHasLayer(int32_t layer) { return FindLayer(layer) ? 1 : 0; }

// Creating a layer that exists already answers its number.
VEKAPI int32_t VekLyrCreateLayer(int32_t layer) {
    VEK_FAULT_POINT(-1);
    if (!IsValidLayerNumber(layer)) return -1;
    return Guarded<int32_t>(-1, [&] {
        EnsureLayer(layer);
        return layer;
    });
}

VEKAPI uint8_t VekLyrGetVisibility(int32_t layer) {
    Layer* l = FindLayer(layer);
    return l && l->visible ? 1 : 0;
}

VEKAPI int32_t VekLyrSetVisibility(int32_t layer, uint8_t visible) {
    Layer* l = FindLayer(layer);
    if (!l) return -1;
    l->visible = visible != 0;
    return 0;
}

VEKAPI uint8_t VekLyrGetDetection(int32_t layer) {
    Layer* l = FindLayer(layer);
    return l && l->detect ? 1 : 0;
}

// A layer that does not exist is refused (-1), not created.
VEKAPI int32_t VekLyrSetDetection(int32_t layer, uint8_t detect) {
    Layer* l = FindLayer(layer);
    if (!l) return -1;
    l->detect = detect != 0;
    return 0;
}

VEKAPI int32_t VekLyrGetColor(int32_t layer) {
    Layer* l = FindLayer(layer);
    return l ? l->colour : -1;
}

VEKAPI int32_t VekLyrSetColor(int32_t layer, int32_t colour) {
    Layer* l = FindLayer(layer);
    if (!l) return -1;
    l->colour = colour;
    return 0;
}

// An unknown layer hands out an empty name.
VEKAPI const char* VekLyrGetName(int32_t layer) {
    return Guarded<const char*>("", [&] {
        Layer* l = FindLayer(layer);
        return HandOut(l ? l->name : std::string());
    });
}

VEKAPI int32_t VekLyrSetName(int32_t layer, const char* name) {
    if (!name) return -1;
    return Guarded<int32_t>(-1, [&] {
        Layer* l = FindLayer(layer);
        if (!l) return -1;
        l->name = name;
        return 0;
    });
}

VEKAPI int32_t VekFilRedraw(void) {
    ++TheDrawing().redrawCount;
    return 0;
}

// ---- Segments ----------------------------------------------------------------------------------

// A new empty segment on layer 0 (created when missing), projection 0, type 0, no attributes.
VEKAPI int32_t VekSgmCreateSegment(int32_t arg1, int32_t arg2) {
    (void)arg1;
    (void)arg2;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] { return CreateSegment(0).id; });
}

// Moves from `from` to `to`, rotates by `angle` (radians, counter-clockwise) and scales by `scale`
// about `to`. With `flag` 0 the result is a new segment (a copy: same layer, attributes, type, closed
// flag and projection, in no part); otherwise the segment itself is transformed and keeps its id.
// No move, angle 0 and scale 1 with flag 0 is the plain copy. A scale that is not positive is refused.
VEKAPI int32_t VekSgmEditSegment(int32_t segment, const Point2* from, const Point2* to, double angle, double scale,
                                 uint8_t flag) {
    VEK_FAULT_POINT(-1);
    if (!from || !to || !std::isfinite(angle) || !std::isfinite(scale) || !(scale > 0.0)) return -1;
    if (!std::isfinite(from->x) || !std::isfinite(from->y) || !std::isfinite(to->x) || !std::isfinite(to->y))
        return -1;
    return Guarded<int32_t>(-1, [&] {
        Segment* source = FindSegment(segment);
        if (!source) return -1;
        Segment* target = flag ? source : &CopySegment(*source);
        bool identity = from->x == to->x && from->y == to->y && angle == 0.0 && scale == 1.0;
        if (!identity)
            for (Element& e : target->elements) TransformRecord(&e.rec, *from, *to, angle, scale);
        return target->id;
    });
}

VEKAPI int32_t VekSgmDeleteSegment(int32_t segment) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        if (!FindSegment(segment)) return -1;
        EraseSegment(segment);
        return 0;
    });
}

// Moving to a layer that does not exist creates it.
VEKAPI int32_t VekSgmChangeLayer(int32_t segment, int32_t layer) {
    VEK_FAULT_POINT(-1);
    if (!IsValidLayerNumber(layer)) return -1;
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = FindSegment(segment);
        if (!seg) return -1;
        EnsureLayer(layer);
        seg->layer = layer;
        return 0;
    });
}

VEKAPI int32_t VekSgmGetLayer(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->layer : -1;
}

VEKAPI int32_t VekSgmGetProjection(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->projection : -1;
}

// The segment changes projection in place and keeps its id (0 to 99).
VEKAPI int32_t VekSgmChangeProjection(int32_t segment, int32_t projection) {
    VEK_FAULT_POINT(-1);
    if (projection < 0 || projection > 99) return -1;
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    seg->projection = projection;
    return seg->id;
}

VEKAPI int32_t VekSgmGetType(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->type : -1;
}

// Attribute n is bit n of the segment's attribute word (0 to 31).
VEKAPI uint8_t VekSgmHasAttribute(int32_t segment, int32_t attribute) {
    Segment* seg = FindSegment(segment);
    if (!seg || attribute < 0 || attribute > 31) return 0;
    return (seg->attributes >> attribute) & 1u ? 1 : 0;
}

VEKAPI int32_t VekSgmGetElementCount(int32_t segment) {
    VEK_FAULT_POINT(-1);
    Segment* seg = FindSegment(segment);
    return seg ? static_cast<int32_t>(seg->elements.size()) : -1;
}

VEKAPI int32_t VekSgmGetHeadElementId(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg && !seg->elements.empty() ? seg->elements.front().id : -1;
}

VEKAPI int32_t VekSgmGetTailElementId(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg && !seg->elements.empty() ? seg->elements.back().id : -1;
}

// ---- Elements ----------------------------------------------------------------------------------

// Next and previous do not wrap: the tail has no next, the head no previous, closed or not.
VEKAPI int32_t VekElmGetNextElementId(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    if (!FindElement(element, &seg, &i) || i + 1 >= seg->elements.size()) return -1;
    return seg->elements[i + 1].id;
}

VEKAPI int32_t VekElmGetPrevElementId(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    if (!FindElement(element, &seg, &i) || i == 0) return -1;
    return seg->elements[i - 1].id;
}

VEKAPI int32_t VekElmGetSegment(int32_t element) {
    Segment* seg = nullptr;
    return FindElement(element, &seg) ? seg->id : -1;
}

// Position in the chain, counted from 1.
VEKAPI int32_t VekElmGetElementOrder(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    return FindElement(element, &seg, &i) ? static_cast<int32_t>(i + 1) : -1;
}

// The segment stays, possibly empty. A closed chain whose ends no longer meet loses its closed flag.
VEKAPI int32_t VekElmDeleteElement(int32_t element) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = nullptr;
        size_t i = 0;
        if (!FindElement(element, &seg, &i)) return -1;
        EraseElementAt(*seg, i);
        if (seg->closed && !ChainFormsClosed(*seg)) seg->closed = false;
        return 0;
    });
}

// ---- Figures -----------------------------------------------------------------------------------

VEKAPI int32_t VekFigGetFigure(const FigureRef* element, ElementRecord* record) {
    if (!element || !record) return -1;
    VEK_FAULT_POINT(-1);
    const Element* e = FindElement(element->id);
    if (!e) return -1;
    *record = e->rec;
    return 0;
}

// One record per element, in chain order, as stored (a corner's neighbours reach the sharp vertex).
// Writes at most `capacity` records and answers how many it wrote.
VEKAPI int32_t VekFigGetFigure2(const FigureRef* segment, ElementRecord* list, int32_t capacity) {
    if (!segment || !list || capacity <= 0) return -1;
    VEK_FAULT_POINT(-1);
    const Segment* seg = FindSegment(segment->id);
    if (!seg) return -1;
    int32_t n = 0;
    for (const Element& e : seg->elements) {
        if (n >= capacity) break;
        list[n++] = e.rec;
    }
    return n;
}

// Appends after the tail (on an empty segment: the first element) and answers the new id.
VEKAPI int32_t VekFigCreateFigure(int32_t segment, const ElementRecord* record) {
    if (!record || !IsValidRecord(*record)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = FindSegment(segment);
        if (!seg) return -1;
        int32_t id = InsertElement(*seg, seg->elements.size(), *record, LineAttr{});
        MarkClosedIfMet(*seg);
        return id;
    });
}

// Inserts immediately before the given element and answers the new id.
VEKAPI int32_t VekFigInsertFigure(int32_t element, const ElementRecord* record) {
    if (!record || !IsValidRecord(*record)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = nullptr;
        size_t i = 0;
        if (!FindElement(element, &seg, &i)) return -1;
        int32_t id = InsertElement(*seg, i, *record, LineAttr{});
        MarkClosedIfMet(*seg);
        return id;
    });
}

// The element takes the record's geometry (and kind); its id, attributes and the closed flag stay.
VEKAPI int32_t VekFigAmendFigure(const FigureRef* element, const ElementRecord* record) {
    if (!element || !record || !IsValidRecord(*record)) return -1;
    VEK_FAULT_POINT(-1);
    Element* e = FindElement(element->id);
    if (!e) return -1;
    e->rec = *record;
    e->rec.reserved = 0;
    return 0;
}

VEKAPI uint8_t VekFigIsClosed(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg && seg->closed ? 1 : 0;
}

VEKAPI int32_t VekFigSetClosed(int32_t segment, int32_t closed) {
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    seg->closed = closed != 0;
    return 0;
}

// Head and tail swap; every element runs the other way (arcs and corners change direction). The
// closed flag stays.
VEKAPI int32_t VekFigReverse(int32_t segment) {
    VEK_FAULT_POINT(-1);
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    std::reverse(seg->elements.begin(), seg->elements.end());
    for (Element& e : seg->elements) ReverseRecord(&e.rec);
    return seg->id;
}

VEKAPI int32_t VekFigSetLineType(int32_t element, const LineAttr* attr) {
    if (!attr) return -1;
    VEK_FAULT_POINT(-1);
    Element* e = FindElement(element);
    if (!e) return -1;
    e->attr = *attr;
    e->attr.reserved = 0;
    return 0;
}

// ---- Geometric arithmetic without figures ------------------------------------------------------

VEKAPI double VekAriLen2Pnts(const Point2* p, const Point2* q) {
    if (!p || !q) return -1.0;
    return Dist(*p, *q);
}

// In [0, 2pi); 0 for coincident points.
VEKAPI double VekAriAngRad2Pnts(const Point2* p, const Point2* q) {
    if (!p || !q) return 0.0;
    return AngleOf(*p, *q);
}

// 2: on the line strictly between its ends (farther than 1e-6 from both); 1: at an end; 0: off the
// bounded line; -1: bad input.
VEKAPI int32_t VekAriOnchkLine(const ElementRecord* line, const Point2* point) {
    if (!line || !point || (line->kind != kKindLine && line->kind != kKindChamfer)) return -1;
    Point2 a = LineStart(*line), b = LineEnd(*line);
    if (Dist(*point, a) < kTolerance || Dist(*point, b) < kTolerance) return 1;
    return PointOnLine(*line, *point, kTolerance) ? 2 : 0;
}

// 2: on the arc, ends included (a full turn when start and end coincide; a circle record is a full
// turn); 1: on its circle but off the arc; 0: off the circle; -1: bad input.
VEKAPI int32_t VekAriOnchkArc(const ElementRecord* arc, const Point2* point) {
    if (!arc || !point) return -1;
    if (arc->kind != kKindArc && arc->kind != kKindCorner && arc->kind != kKindCircle) return -1;
    return ArcPlace(*arc, *point, kTolerance);
}

// ---- Machining holes ---------------------------------------------------------------------------

// One circle segment per hole record, on the record's layer (created when missing), with its colour
// and line type, remembering its machining code. The host attaches a block of its own to every request
// it accepts for reading (the word at offset 56), also when it then refuses the holes, so the caller
// must release it with VekHolFreeHoleData after every call. A request with a bad count or a missing
// record array is refused before anything is attached; one with a diameter that is not positive and
// finite, or a bad layer, is refused whole after attaching: -1, nothing made. Answers the number of
// holes made.
VEKAPI int32_t VekHolCreateHole(int32_t mode, const Point2* centre, HoleRequest* request) {
    if (!centre || !request || !std::isfinite(centre->x) || !std::isfinite(centre->y)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Drawing& d = TheDrawing();
        HoleRequestCopy copy;
        copy.mode = mode;
        copy.centre = *centre;
        copy.request = *request;
        int32_t n = request->holeCount;
        if (n < 0 || n > kMaxHoleRecords || (n > 0 && !request->holes)) return -1;
        for (int32_t i = 0; i < n; ++i) copy.holes.push_back(request->holes[i]);
        d.holeRequests.push_back(copy);
        if (request->word56 == 0) {
            request->word56 = reinterpret_cast<uint64_t>(std::malloc(16));
            if (request->word56) AttachedHoleData().insert(request->word56);
        }
        for (const HoleRecord& h : copy.holes)
            if (!std::isfinite(h.diameter) || !(h.diameter > 0.0) || !IsValidLayerNumber(h.layer)) return -1;
        for (const HoleRecord& h : copy.holes) {
            Segment& seg = CreateSegment(h.layer);
            seg.holeCode = h.code;
            LineAttr attr{h.colour, h.lineType, 0};
            InsertElement(seg, 0, MakeCircleRecord(*centre, h.diameter / 2.0), attr);
            seg.closed = true;
        }
        return n;
    });
}

VEKAPI int32_t VekHolFreeHoleData(HoleRequest* request) {
    if (!request) return -1;
    return Guarded<int32_t>(-1, [&] {
        if (AttachedHoleData().erase(request->word56)) {
            std::free(reinterpret_cast<void*>(request->word56));
            request->word56 = 0;
        }
        return 0;
    });
}

}  // extern "C"

namespace vek {
int32_t OutstandingArrayCount() { return static_cast<int32_t>(OutstandingArrays().size()); }
int32_t OutstandingHoleDataCount() { return static_cast<int32_t>(AttachedHoleData().size()); }
}  // namespace vek
