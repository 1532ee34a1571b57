// The stand-in host's own interface for the host program and the tests.
#include <algorithm>

#include "veklib/ApiGuard.h"
#include "veklib/VekHost.h"

using namespace vek;

extern "C" {

// Runs through GuardedVoid, as this has no return value to carry a failure code: an exception from
// the reset stops here instead of crossing the C boundary.
VEKAPI void VekHstReset(void) { GuardedVoid([] { ResetDrawing(); }); }

// Answers the full number of segments, not the number written, so a caller can pass null with
// capacity 0 to learn the size and then call again with a large enough array.
VEKAPI int32_t VekHstListSegments(int32_t* ids, int32_t capacity) {
    if (capacity < 0 || (capacity > 0 && !ids)) return -1;
    const auto& segs = TheDrawing().segments;
    int32_t n = 0;
    for (const auto& kv : segs) {
        // Counting goes on past the capacity: with 5 segments and room for 3, three ids are
        // written and 5 comes back.
        if (n < capacity) ids[n] = kv.first;
        ++n;
    }
    return n;
}

// Fills two parallel arrays, where `elementIds[i]` names the element behind `records[i]`.
// `elementIds` may be null; otherwise it needs room for `capacity` entries too. Size both by this
// function's answer, since it counts the resolved outline and not the segment's stored elements.
VEKAPI int32_t VekHstGetOutline(int32_t segment, ElementRecord* records, int32_t* elementIds, int32_t capacity) {
    if (capacity < 0 || (capacity > 0 && !records)) return -1;
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = FindSegment(segment);
        if (!seg) return -1;
        std::vector<OutlineItem> outline = ResolvedOutline(*seg);
        int32_t n = static_cast<int32_t>(outline.size());
        for (int32_t i = 0; i < std::min(n, capacity); ++i) {
            records[i] = outline[static_cast<size_t>(i)].rec;
            if (elementIds) elementIds[i] = outline[static_cast<size_t>(i)].elementId;
        }
        return n;
    });
}

VEKAPI int32_t VekHstGetLineAttr(int32_t element, LineAttr* attr) {
    Element* e = FindElement(element);
    if (!e || !attr) return -1;
    *attr = e->attr;
    return 0;
}

VEKAPI int32_t VekHstSetSegmentType(int32_t segment, int32_t type) {
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    seg->type = type;
    return 0;
}

// Replaces the whole attribute word rather than adding to it: 5 (binary 101) turns on attributes 0
// and 2 for VekSgmHasAttribute and turns off the other thirty.
VEKAPI int32_t VekHstSetSegmentAttributes(int32_t segment, uint32_t bits) {
    Segment* seg = FindSegment(segment);
    if (!seg) return -1;
    seg->attributes = bits;
    return 0;
}

// Takes the same range as VekSgmChangeProjection but answers 0 instead of the segment's id.
VEKAPI int32_t VekHstSetProjection(int32_t segment, int32_t projection) {
    Segment* seg = FindSegment(segment);
    if (!seg || projection < 0 || projection > 99) return -1;
    seg->projection = projection;
    return 0;
}

VEKAPI int32_t VekHstGetHoleCode(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->holeCode : -1;
}

// Segments on a deleted layer stay where they are; the layer number simply no longer exists.
VEKAPI int32_t VekHstDeleteLayer(int32_t layer) { return TheDrawing().layers.erase(layer) ? 0 : -1; }

// Part numbers are not checked for duplicates; with two alike, VekPtsGetPartsName answers the name
// of whichever it meets first.
VEKAPI int32_t VekHstCreatePart(const char* number, const char* name) {
    if (!number || !name) return -1;
    return Guarded<int32_t>(-1, [&] {
        int32_t id = NewId();
        Part& part = TheDrawing().parts[id];
        part.id = id;
        part.number = number;
        part.name = name;
        return id;
    });
}

VEKAPI int32_t VekHstSetSegmentPart(int32_t segment, int32_t part) {
    Segment* seg = FindSegment(segment);
    // -1 takes the segment out of its part, so it skips the lookup. `count` is used because
    // indexing the map would create the missing part.
    if (!seg || (part != -1 && TheDrawing().parts.count(part) == 0)) return -1;
    seg->part = part;
    return 0;
}

// Cursors from VekIddOpenSelIdData stay open, but their next read fails because no records are
// left.
VEKAPI void VekHstClearSelection(void) { TheDrawing().selection.clear(); }

// Answers the new size of the selection. The segment id is not looked up and repeats are kept as
// separate records. Open cursors read this same list, so they can still reach a record added here.
VEKAPI int32_t VekHstAddSelection(int32_t segment, int32_t tag) {
    return Guarded<int32_t>(-1, [&] {
        TheDrawing().selection.push_back(SelectionRecord{segment, tag});
        return static_cast<int32_t>(TheDrawing().selection.size());
    });
}

VEKAPI int32_t VekHstSelectionCount(void) { return static_cast<int32_t>(TheDrawing().selection.size()); }

VEKAPI void VekHstSetRegistrationRefused(uint8_t refused) { TheDrawing().refuseRegistration = refused != 0; }

VEKAPI uint8_t VekHstIsRegistered(void) { return TheDrawing().start ? 1 : 0; }

// The callbacks are the plug-in's; an exception from them is not expected, but never crosses back.
VEKAPI int32_t VekHstRunStart(void) {
    VekStartCallback f = TheDrawing().start;
    // -1 stands for a missing callback and for an exception alike, and a callback that itself
    // returns -1 looks the same to the caller.
    return f ? Guarded<int32_t>(-1, [&] { return f(); }) : -1;
}

VEKAPI int32_t VekHstRunSecond(void) {
    VekSecondCallback f = TheDrawing().second;
    return f ? Guarded<int32_t>(-1, [&] { return f(); }) : -1;
}

VEKAPI int32_t VekHstRunEnd(void) {
    VekEndCallback f = TheDrawing().end;
    if (!f) return -1;
    return Guarded<int32_t>(-1, [&] {
        f();
        return 0;
    });
}

// Passes the event and its three words on unchanged, without consulting the event mask.
VEKAPI int32_t VekHstExecute(int32_t event, intptr_t arg2, intptr_t arg3, intptr_t arg4) {
    VekExecuteCallback f = TheDrawing().execute;
    return f ? Guarded<int32_t>(-1, [&] { return f(event, arg2, arg3, arg4); }) : -1;
}

VEKAPI uint8_t VekHstHasExecute(void) { return TheDrawing().execute ? 1 : 0; }

VEKAPI int32_t VekHstEventMask(void) { return TheDrawing().eventMask; }

VEKAPI int32_t VekHstEventObject(EventObject* object) {
    if (!object) return -1;
    *object = TheDrawing().eventObject;
    return 0;
}

VEKAPI int32_t VekHstRedrawCount(void) { return TheDrawing().redrawCount; }

VEKAPI int32_t VekHstMessageCount(void) { return static_cast<int32_t>(TheDrawing().messages.size()); }

VEKAPI int32_t VekHstMessageKind(int32_t index) {
    const auto& m = TheDrawing().messages;
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < m.size() ? m[static_cast<size_t>(index)].kind : -1;
}

// The pointer leads into the log entry itself, so copy the text before the log is cleared or
// grows.
VEKAPI const char* VekHstMessageText(int32_t index) {
    const auto& m = TheDrawing().messages;
    return index >= 0 && static_cast<size_t>(index) < m.size() ? m[static_cast<size_t>(index)].utf8.c_str() : "";
}

VEKAPI void VekHstClearMessages(void) { TheDrawing().messages.clear(); }

VEKAPI void VekHstSetInteractive(uint8_t interactive) { TheDrawing().interactive = interactive != 0; }

// Counts the arrays from VekLyrGetAllLayer not yet given to VekMemFree; an empty layer list adds
// none.
VEKAPI int32_t VekHstOutstandingArrays(void) { return OutstandingArrayCount(); }

VEKAPI int32_t VekHstOutstandingHoleData(void) { return OutstandingHoleDataCount(); }

VEKAPI int32_t VekHstHoleRequestCount(void) { return static_cast<int32_t>(TheDrawing().holeRequests.size()); }

// `mode`, `centre` and `request` may each be null when not wanted. The answer is the request's
// full hole count: with 6 holes and capacity 4, four are copied and 6 is returned.
VEKAPI int32_t VekHstGetHoleRequest(int32_t index, int32_t* mode, Point2* centre, HoleRequest* request,
                                    HoleRecord* holes, int32_t capacity) {
    const auto& all = TheDrawing().holeRequests;
    if (index < 0 || static_cast<size_t>(index) >= all.size() || capacity < 0 || (capacity > 0 && !holes))
        return -1;
    const HoleRequestCopy& r = all[static_cast<size_t>(index)];
    if (mode) *mode = r.mode;
    if (centre) *centre = r.centre;
    if (request) *request = r.request;
    int32_t n = static_cast<int32_t>(r.holes.size());
    for (int32_t i = 0; i < std::min(n, capacity); ++i) holes[i] = r.holes[static_cast<size_t>(i)];
    return n;
}

VEKAPI int32_t VekHstFailCalls(const char* function, int32_t skip, int32_t count) {
    if (!function || skip < 0 || count < 0) return -1;
    return Guarded<int32_t>(-1, [&] {
        Drawing& d = TheDrawing();
        // A second call for the same function replaces its earlier skip and count. The name is
        // stored as given, without a check that such a function exists.
        d.faults[function] = Fault{skip, count};
        d.anyFault = true;
        return 0;
    });
}

VEKAPI void VekHstClearFaults(void) {
    Drawing& d = TheDrawing();
    // The table and its flag are reset together, so the flag does not stay raised over an empty
    // table.
    d.faults.clear();
    d.anyFault = false;
}

}  // extern "C"
