// The records exchanged with the host library: points, figure references, element records and the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Every record here is a wire format shared with the host library; the layouts are fixed byte for byte
// and checked below. All numbers are little-endian, doubles IEEE 754, pointers 64-bit.
static_assert(sizeof(void*) == 8, "the host boundary is 64-bit");
static_assert(sizeof(double) == 8, "the host boundary uses IEEE 754 doubles");

struct Point2 {
    double x;
    double y;
};
static_assert(sizeof(Point2) == 16, "Point2 is 16 bytes");
static_assert(offsetof(Point2, x) == 0 && offsetof(Point2, y) == 8, "Point2 layout");

// Names a segment or an element for the host. `tag` comes from the selection record and is carried
// unchanged into every reference derived from it; the plug-in never interprets it.
struct FigureRef {
    int32_t tag;
    int32_t id;
};
static_assert(sizeof(FigureRef) == 8, "FigureRef is 8 bytes");
static_assert(offsetof(FigureRef, tag) == 0 && offsetof(FigureRef, id) == 4, "FigureRef layout");

// The 64-bit word form: `tag` low, `id` high.
inline uint64_t FigureRefToWord(FigureRef ref) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ref.id)) << 32) | static_cast<uint32_t>(ref.tag);
}
inline FigureRef FigureRefFromWord(uint64_t word) {
    FigureRef ref;
    ref.tag = static_cast<int32_t>(static_cast<uint32_t>(word & 0xFFFFFFFFu));
    ref.id = static_cast<int32_t>(static_cast<uint32_t>(word >> 32));
    return ref;
}
// A reference to an element (or a derived figure) keeps the source's tag.
inline FigureRef RefWithId(FigureRef source, int32_t id) {
    FigureRef ref;
    ref.tag = source.tag;
    ref.id = id;
    return ref;
}

enum ElementKind : int32_t {
    kKindLine = 1,
    kKindCircle = 2,
    kKindArc = 3,
    kKindFurther = 5,
    kKindCorner = 7,
    kKindChamfer = 8,
    kKindPoint = 9,
};

// Arc direction word: 1 clockwise (angles decrease from start to end); any other value counter-clockwise.
constexpr int32_t kArcClockwise = 1;
constexpr int32_t kArcCounterClockwise = 2;

// One element's geometry: kind at 0, ten doubles of geometry from offset 8, laid out by kind.
// Bytes a kind does not use may hold anything; readers ignore them.
struct ElementRecord {
    int32_t kind;
    int32_t reserved;
    unsigned char geometry[80];
};
static_assert(sizeof(ElementRecord) == 88, "ElementRecord is 88 bytes");
static_assert(offsetof(ElementRecord, kind) == 0, "kind at 0");
static_assert(offsetof(ElementRecord, geometry) == 8, "geometry from 8");

// Field offsets from the start of the record, per kind.
namespace record_offset {
constexpr size_t kLineStartX = 8, kLineStartY = 16, kLineEndX = 24, kLineEndY = 32;
constexpr size_t kCircleCentreX = 8, kCircleCentreY = 16, kCircleRadius = 24;
constexpr size_t kCircleFlagByte = 32, kCircleInt = 36, kCircleDouble = 40;
constexpr size_t kArcCentreX = 8, kArcCentreY = 16, kArcStartX = 24, kArcStartY = 32;
constexpr size_t kArcEndX = 40, kArcEndY = 48, kArcRadius = 56, kArcDirection = 64;
constexpr size_t kFurtherFirst = 8, kFurtherCount = 8;
constexpr size_t kPointX = 8, kPointY = 16;
}  // namespace record_offset
static_assert(record_offset::kArcDirection + 4 <= sizeof(ElementRecord), "arc direction inside the record");
static_assert(record_offset::kCircleDouble + 8 <= sizeof(ElementRecord), "circle fields inside the record");
static_assert(record_offset::kFurtherFirst + 8 * (record_offset::kFurtherCount - 1) == 64, "kind 5 doubles at 8 to 64");

inline double RecordDouble(const ElementRecord& rec, size_t offset) {
    double v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&rec) + offset, sizeof v);
    return v;
}
inline void SetRecordDouble(ElementRecord* rec, size_t offset, double v) {
    std::memcpy(reinterpret_cast<unsigned char*>(rec) + offset, &v, sizeof v);
}
inline int32_t RecordInt(const ElementRecord& rec, size_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&rec) + offset, sizeof v);
    return v;
}
inline void SetRecordInt(ElementRecord* rec, size_t offset, int32_t v) {
    std::memcpy(reinterpret_cast<unsigned char*>(rec) + offset, &v, sizeof v);
}
inline Point2 RecordPoint(const ElementRecord& rec, size_t offsetX) {
    return Point2{RecordDouble(rec, offsetX), RecordDouble(rec, offsetX + 8)};
}
inline void SetRecordPoint(ElementRecord* rec, size_t offsetX, Point2 p) {
    SetRecordDouble(rec, offsetX, p.x);
    SetRecordDouble(rec, offsetX + 8, p.y);
}

// Lines (kind 1) and chamfers (kind 8) share the line layout.
inline Point2 LineStart(const ElementRecord& r) { return RecordPoint(r, record_offset::kLineStartX); }
inline Point2 LineEnd(const ElementRecord& r) { return RecordPoint(r, record_offset::kLineEndX); }
inline void SetLineStart(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kLineStartX, p); }
inline void SetLineEnd(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kLineEndX, p); }

inline Point2 CircleCentre(const ElementRecord& r) { return RecordPoint(r, record_offset::kCircleCentreX); }
inline double CircleRadius(const ElementRecord& r) { return RecordDouble(r, record_offset::kCircleRadius); }
inline void SetCircleCentre(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kCircleCentreX, p); }
inline void SetCircleRadius(ElementRecord* r, double v) { SetRecordDouble(r, record_offset::kCircleRadius, v); }

// Arcs (kind 3) and corners (kind 7) share the arc layout.
inline Point2 ArcCentre(const ElementRecord& r) { return RecordPoint(r, record_offset::kArcCentreX); }
inline Point2 ArcStart(const ElementRecord& r) { return RecordPoint(r, record_offset::kArcStartX); }
inline Point2 ArcEnd(const ElementRecord& r) { return RecordPoint(r, record_offset::kArcEndX); }
inline double ArcRadius(const ElementRecord& r) { return RecordDouble(r, record_offset::kArcRadius); }
inline int32_t ArcDirection(const ElementRecord& r) { return RecordInt(r, record_offset::kArcDirection); }
inline bool ArcIsClockwise(const ElementRecord& r) { return ArcDirection(r) == kArcClockwise; }
inline void SetArcCentre(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kArcCentreX, p); }
inline void SetArcStart(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kArcStartX, p); }
inline void SetArcEnd(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kArcEndX, p); }
inline void SetArcRadius(ElementRecord* r, double v) { SetRecordDouble(r, record_offset::kArcRadius, v); }
inline void SetArcDirection(ElementRecord* r, int32_t d) { SetRecordInt(r, record_offset::kArcDirection, d); }

inline Point2 PointPosition(const ElementRecord& r) { return RecordPoint(r, record_offset::kPointX); }
inline void SetPointPosition(ElementRecord* r, Point2 p) { SetRecordPoint(r, record_offset::kPointX, p); }

inline double FurtherValue(const ElementRecord& r, int i) {
    return RecordDouble(r, record_offset::kFurtherFirst + 8 * static_cast<size_t>(i));
}

// Builders set the kind and that kind's fields; everything else is zeroed.
inline ElementRecord MakeLineRecord(Point2 start, Point2 end) {
    ElementRecord r{};
    r.kind = kKindLine;
    SetLineStart(&r, start);
    SetLineEnd(&r, end);
    return r;
}
inline ElementRecord MakeChamferRecord(Point2 start, Point2 end) {
    ElementRecord r = MakeLineRecord(start, end);
    r.kind = kKindChamfer;
    return r;
}
// A circle the plug-in makes carries byte 0 at 32, int32 0 at 36 and 0.0 at 40: zeroing gives all three.
inline ElementRecord MakeCircleRecord(Point2 centre, double radius) {
    ElementRecord r{};
    r.kind = kKindCircle;
    SetCircleCentre(&r, centre);
    SetCircleRadius(&r, radius);
    return r;
}
inline ElementRecord MakeArcRecord(Point2 centre, Point2 start, Point2 end, double radius, int32_t direction) {
    ElementRecord r{};
    r.kind = kKindArc;
    SetArcCentre(&r, centre);
    SetArcStart(&r, start);
    SetArcEnd(&r, end);
    SetArcRadius(&r, radius);
    SetArcDirection(&r, direction);
    return r;
}
inline ElementRecord MakeCornerRecord(Point2 centre, Point2 start, Point2 end, double radius, int32_t direction) {
    ElementRecord r = MakeArcRecord(centre, start, end, radius, direction);
    r.kind = kKindCorner;
    return r;
}
inline ElementRecord MakePointRecord(Point2 p) {
    ElementRecord r{};
    r.kind = kKindPoint;
    SetPointPosition(&r, p);
    return r;
}

// The host's layer numbers run from 0 to this.
constexpr int32_t kLargestLayerNumber = 999999;

// The attributes given to each element of a new figure.
struct LineAttr {
    int32_t colour;
    int32_t lineType;
    int32_t reserved;  // always 0
};
static_assert(sizeof(LineAttr) == 12, "LineAttr is 12 bytes");
static_assert(offsetof(LineAttr, colour) == 0 && offsetof(LineAttr, lineType) == 4 &&
                  offsetof(LineAttr, reserved) == 8,
              "LineAttr layout");

// One intersection point written by the host's intersection routines.
struct CrossPoint {
    double x;
    double y;
    unsigned char reserved[8];
};
static_assert(sizeof(CrossPoint) == 24, "CrossPoint is 24 bytes");
static_assert(offsetof(CrossPoint, x) == 0 && offsetof(CrossPoint, y) == 8 && offsetof(CrossPoint, reserved) == 16,
              "CrossPoint layout");

// The element-pair intersection routines never write more than this many points: two arcs of one
// circle can share at most two separate stretches, each answered by its two ends.
constexpr int kMaxElementCrossings = 4;

// A figure list is an array of ElementRecord, one after the other (VekFigGetFigure2 fills it up to the
// capacity it is given). The plug-in starts a list with room for this many records and gives it more
// where the figure needs it: a start, never a limit on a figure.
constexpr int32_t kFigureListCapacity = 1000;
static_assert(sizeof(ElementRecord[kFigureListCapacity]) == 88 * 1000, "a figure list has a stride of 88 bytes");

// What the host fills per picked item: the segment id first, then a word passed on as the tag.
struct SelectionRecord {
    int32_t id;
    int32_t tag;
};
static_assert(sizeof(SelectionRecord) == 8 && offsetof(SelectionRecord, tag) == 4, "SelectionRecord layout");

// The event object record: four 32-bit integers.
struct EventObject {
    int32_t values[4];
};
static_assert(sizeof(EventObject) == 16, "EventObject is 16 bytes");

// One machining hole, 208 bytes; every byte not named is zero.
struct HoleRecord {
    int32_t code;              // 0: machining code
    int32_t layer;             // 4
    double diameter;           // 8
    unsigned char flag;        // 16: always 1
    unsigned char gap17[151];  // 17..167
    int32_t colour;            // 168
    int32_t lineType;          // 172
    int32_t gap176;            // 176
    int32_t codeField180;      // 180: 2 for codes 401..499, else 0
    unsigned char gap184[8];   // 184..191
    int32_t codeField192;      // 192: 3 for codes 401..499, else 0
    unsigned char gap196[12];  // 196..207
};
static_assert(sizeof(HoleRecord) == 208, "HoleRecord is 208 bytes");
static_assert(offsetof(HoleRecord, code) == 0 && offsetof(HoleRecord, layer) == 4 &&
                  offsetof(HoleRecord, diameter) == 8 && offsetof(HoleRecord, flag) == 16 &&
                  offsetof(HoleRecord, colour) == 168 && offsetof(HoleRecord, lineType) == 172 &&
                  offsetof(HoleRecord, codeField180) == 180 && offsetof(HoleRecord, codeField192) == 192,
              "HoleRecord layout");

// The request passed to the host's hole function, 96 bytes; every field not named is zero.
struct HoleRequest {
    uint64_t word0;             // 0
    uint64_t word8;             // 8
    double value16;             // 16: 0.0
    int64_t kind24;             // 24: 701
    int32_t one32;              // 32: 1
    int32_t gap36;              // 36
    const char* text40;         // 40: an empty text
    const char* text48;         // 48: the same empty text
    uint64_t word56;            // 56
    unsigned char block64[16];  // 64..79
    int32_t int80;              // 80
    int32_t holeCount;          // 84: records that follow (0..3)
    HoleRecord* holes;          // 88: the first record; the others follow it
};
static_assert(sizeof(HoleRequest) == 96, "HoleRequest is 96 bytes");
static_assert(offsetof(HoleRequest, value16) == 16 && offsetof(HoleRequest, kind24) == 24 &&
                  offsetof(HoleRequest, one32) == 32 && offsetof(HoleRequest, text40) == 40 &&
                  offsetof(HoleRequest, text48) == 48 && offsetof(HoleRequest, word56) == 56 &&
                  offsetof(HoleRequest, block64) == 64 && offsetof(HoleRequest, int80) == 80 &&
                  offsetof(HoleRequest, holeCount) == 84 && offsetof(HoleRequest, holes) == 88,
              "HoleRequest layout");
constexpr int kMaxHoleRecords = 3;
