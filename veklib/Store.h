// The stand-in host's drawing store: layers, parts, segments with their element chains, and host state.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/Records.h"
#include "veklib/Geom.h"
#include "veklib/VekApi.h"

namespace vek {

struct Element {
    int32_t id = -1;
    // As stored: a corner's neighbours keep their sharp geometry (they reach the vertex), the corner
    // (kind 7) or chamfer (kind 8) keeps its own geometry.
    ElementRecord rec{};
    LineAttr attr{};
};

struct Segment {
    int32_t id = -1;
    int32_t layer = 0;
    int32_t projection = 0;
    int32_t type = 0;
    uint32_t attributes = 0;
    bool closed = false;
    int32_t part = -1;
    int32_t holeCode = 0;  // machining code of a hole made by VekHolCreateHole, 0 otherwise
    // Chain order. A deque: figures are built by inserting each element before the one made just before
    // it, at the chain's head, which a vector would pay for with a move of the whole chain each time.
    std::deque<Element> elements;
};

// Where an element lives: its segment, and where it sat in that segment's chain when last looked up.
// The position is a hint only: every lookup checks it against the chain and renews the hints of the
// whole chain when the chain has changed, so nothing has to keep it current.
struct ElementPlace {
    int32_t segment = -1;
    size_t hint = 0;
};

// Values by id (ids are positive; 0 marks a free slot): an open-addressed table (linear probing, at most
// half full, ids spread by Fibonacci hashing), so that the lookup every host call starts with neither
// divides nor allocates.
template <class Value>
class IdTable {
public:
    Value* Find(int32_t id) {
        if (id <= 0 || slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = Home(id);; i = (i + 1) & mask) {
            if (slots_[i].id == id) return &slots_[i].value;
            if (slots_[i].id == 0) return nullptr;
        }
    }
    // The id's value, a new default one when the id is not yet listed.
    Value& Insert(int32_t id) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        size_t i = Home(id);
        for (; slots_[i].id != 0; i = (i + 1) & mask)
            if (slots_[i].id == id) return slots_[i].value;
        slots_[i].id = id;
        slots_[i].value = Value{};
        ++used_;
        return slots_[i].value;
    }
    // Backward-shift deletion: the entries after the freed slot that would no longer be found from
    // their home slot move up into it, so that no marker of a deleted entry is ever needed.
    void Erase(int32_t id) {
        if (id <= 0 || slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        size_t i = Home(id);
        for (; slots_[i].id != id; i = (i + 1) & mask)
            if (slots_[i].id == 0) return;
        for (size_t j = (i + 1) & mask; slots_[j].id != 0; j = (j + 1) & mask) {
            size_t home = Home(slots_[j].id);
            // Slot j's entry may fill the hole at i when its home does not lie cyclically in (i, j].
            bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (homeBetween) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = Slot{};
        --used_;
    }
    size_t Size() const { return used_; }

private:
    struct Slot {
        int32_t id = 0;
        Value value{};
    };
    size_t Home(int32_t id) const { return (static_cast<uint32_t>(id) * 2654435769u) >> shift_; }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, Slot{});
        shift_ = 32;
        for (size_t n = size; n > 1; n >>= 1) --shift_;
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.id != 0) Insert(slot.id) = slot.value;
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
    unsigned shift_ = 32;
};

// The places of the drawing's elements by id.
using ElementIndex = IdTable<ElementPlace>;

struct Layer {
    int32_t id = 0;
    bool visible = true;
    bool detect = true;
    int32_t colour = 0;
    std::string name;
};

struct Part {
    int32_t id = -1;
    std::string number;
    std::string name;
};

struct Message {
    int32_t kind = 0;   // kVekMessagePrompt or kVekMessageBox
    std::string utf8;   // the CP949 text the plug-in gave, kept as UTF-8 for people
};

struct HoleRequestCopy {
    int32_t mode = 0;
    Point2 centre{};
    HoleRequest request{};
    std::vector<HoleRecord> holes;
};

struct Fault {
    int32_t skip = 0;
    int32_t count = 0;
};

struct Drawing {
    std::map<int32_t, Segment> segments;  // by id, which is creation order
    // Entries of deleted segments, kept with their chains' room for the next segments made: a merge
    // makes and deletes a dozen helper segments, each otherwise a node and a chain allocated and freed.
    std::vector<std::map<int32_t, Segment>::node_type> spareSegments;
    // The same segments found by id in one probe; the map never moves its entries. The segment found
    // last is looked for again by most calls that follow, and is asked for first.
    IdTable<Segment*> segmentIndex;
    int32_t lastFoundId = -1;
    Segment* lastFound = nullptr;
    ElementIndex elementSegment;
    std::map<int32_t, Layer> layers;
    std::map<int32_t, Part> parts;
    // Segments, elements and parts draw their ids from one counter: ids are positive, handed out once,
    // never reused, and an id of one kind is never valid as another.
    int32_t nextId = 1;

    VekStartCallback start = nullptr;
    VekSecondCallback second = nullptr;
    VekEndCallback end = nullptr;
    VekExecuteCallback execute = nullptr;
    bool refuseRegistration = false;
    int32_t eventMask = 0;
    EventObject eventObject{};

    std::vector<SelectionRecord> selection;
    std::vector<Message> messages;
    bool interactive = false;
    int32_t redrawCount = 0;
    std::vector<HoleRequestCopy> holeRequests;
    std::map<std::string, Fault> faults;
    bool anyFault = false;

    // Text handed out by the host stays valid until the next call that hands out text.
    std::string handedOutText;
};

// The one drawing; inline, since nearly every host call starts here.
inline Drawing& TheDrawing() {
    static Drawing drawing;
    return drawing;
}
void ResetDrawing();

int32_t NewId();
Segment* FindSegment(int32_t id);
// The element and, when asked, its segment and its index in the chain; nullptr for an unknown id.
Element* FindElement(int32_t id, Segment** owner = nullptr, size_t* index = nullptr);
// Records that the element now belongs to the segment, at `index` of its chain where the caller knows
// it (a hint like any other: checked at the next lookup).
void PlaceElement(int32_t element, int32_t segment, size_t index = 0);
Layer& EnsureLayer(int32_t id);
bool IsValidLayerNumber(int32_t id);

Segment& CreateSegment(int32_t layer);
void EraseSegment(int32_t id);
// Inserts an element at `index` of the chain (index == size appends) and returns its new id.
int32_t InsertElement(Segment& seg, size_t index, const ElementRecord& rec, const LineAttr& attr);
void EraseElementAt(Segment& seg, size_t index);
// Copies a segment (geometry, attributes, layer, type, projection, closed flag); the copy belongs to no part.
Segment& CopySegment(const Segment& source);

// The chain's end points: the head element's start and the tail element's end.
bool ElementStartPoint(const ElementRecord& rec, Point2* p);
bool ElementEndPoint(const ElementRecord& rec, Point2* p);
bool ChainEndsMeet(const Segment& seg);
// A single circle or full-turn arc is closed; a longer chain is closed when its ends meet.
bool ChainFormsClosed(const Segment& seg);

// Validity of a record the plug-in hands in: a known kind and finite numbers in its fields.
bool IsValidRecord(const ElementRecord& rec);

// One element of the resolved outline: corners become arcs, chamfers lines, and their neighbours are
// trimmed to the corner's ends. Records are of kinds 1, 2 and 3 only; `elementId` names the element
// the piece came from.
struct OutlineItem {
    ElementRecord rec;
    int32_t elementId;
};
std::vector<OutlineItem> ResolvedOutline(const Segment& seg);
// The outline's record of the element at `index` of the chain, as ResolvedOutline has it; false when
// that element adds none (a kind other than a line, arc, circle, corner or chamfer). For walking the
// outline without building it.
bool ResolvedRecord(const Segment& seg, size_t index, ElementRecord* rec);
// The same record without copying where the outline holds the element as stored (a line, arc or
// circle with no corner beside it): a pointer to the stored record, else to *scratch filled in; nullptr
// where the element adds none. Valid while the chain is unchanged.
const ElementRecord* ResolvedView(const Segment& seg, size_t index, ElementRecord* scratch);

// Hands a text out: the host keeps it in one buffer, replaced by the next call that hands out text.
const char* HandOut(const std::string& text);

// Messages: CP949 in, UTF-8 kept.
std::string Cp949ToUtf8(const char* text);
void LogMessage(int32_t kind, const char* cp949);

// The test switch: true when the named function's call must fail now.
bool FaultNow(const char* function);

// Host memory handed out and not yet given back.
int32_t OutstandingArrayCount();
int32_t OutstandingHoleDataCount();

}  // namespace vek
