// Reading an ASCII DXF file of any version from R12 to R2018 into a plain model of its layers, line
// types, blocks and entities, and of where each part stands in the file's bytes, so that the file can be
// written back as it was; nothing reaches the drawing until the whole file has been read and checked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/Records.h"
#include "vekhost/DxfGroups.h"

namespace vekhost {

// Coordinates, radii and distances beyond this are refused: no drawing of the host is a thousand
// kilometres wide, and the bound keeps every later computation finite.
constexpr double kMaxCoordinate = 1e9;
// A polyline bulge (the tangent of a quarter of the arc's sweep) beyond this is refused: at 1e8 the
// arc leaves a gap of 4e-8 of its turn, far below anything a drawing shows.
constexpr double kMaxBulge = 1e8;

// Drawing units within which a curve is taken for its approximation: the default tolerance of the arcs
// fitted to splines and ellipses, the widest gap between loose ends that the report counts as nearly
// joined, and the largest sagitta of an arc, too flat for the drawing's range, that is read as a line.
constexpr double kCurveTolerance = 1e-3;

// Our application name in extended data, marking what only our own files say (chamfers, the sharp
// vertices behind corners, parts, layer numbers).
constexpr const char* kOurApplication = "TRELMOR";

// The versions read, by $ACADVER, with the release names people know them by.
struct DxfVersion {
    const char* code;
    const char* release;
};
constexpr DxfVersion kDxfVersions[] = {{"AC1009", "R12"},   {"AC1012", "R13"},   {"AC1014", "R14"},
                                       {"AC1015", "R2000"}, {"AC1018", "R2004"}, {"AC1021", "R2007"},
                                       {"AC1024", "R2010"}, {"AC1027", "R2013"}, {"AC1032", "R2018"}};
// "R2018" for "AC1032"; the code itself for one not in the table.
std::string ReleaseName(const std::string& version);
// Versions R13 and later: entities carry subclass markers, handles and owners.
bool HasSubclasses(const std::string& version);
// Versions R2004 and later: colours may be true colours (group 420).
bool HasTrueColours(const std::string& version);

// A corner or chamfer that our own file marks on a piece of a polyline: the piece's index (from 0), its
// kind (7 corner, 8 chamfer) and the sharp vertex its neighbours reach.
struct DxfCornerMark {
    int32_t piece = 0;
    int32_t kind = 0;
    Point2 vertex{};
};
// A piece whose colour or line type differ from its polyline's.
struct DxfAttrMark {
    int32_t piece = 0;
    int32_t colour = 0;
    int32_t lineType = 0;
};
// Our own marks on a figure entity; `present` when the entity carries them: such an entity is one
// figure exactly as written, never joined with others and never guessed at.
struct DxfFigureMark {
    bool present = false;
    bool closed = false;  // closed although its ends do not meet (the host's closed flag)
    bool open = false;    // not closed although its ends meet
    std::vector<DxfCornerMark> corners;
    std::vector<DxfAttrMark> attrs;
};

struct DxfVertex {
    Point2 p{};
    double bulge = 0.0;
};

// One stored group, as text.
struct DxfRawGroup {
    int code = 0;
    std::string value;
};

// Bytes [begin, end) of the file.
struct DxfSpan {
    size_t begin = 0, end = 0;
    bool Empty() const { return end <= begin; }
};

enum class DxfKind { kLine, kArc, kCircle, kPolyline, kPoint, kInsert, kSpline, kEllipse, kOther };

// A SPLINE's curve: a B-spline of its degree over its knots, rational when it has weights; its control
// points in the drawing plane.
struct DxfSplineCurve {
    int degree = 0;
    std::vector<double> knots;
    std::vector<Point2> control;
    std::vector<double> weights;  // empty: all 1
    bool closed = false;
};

// An ELLIPSE: centre + cos t major + sin t minor for t from start to end (radians, increasing).
struct DxfEllipseCurve {
    Point2 centre{}, major{}, minor{};
    double start = 0.0, end = 0.0;
};

struct DxfEntity {
    DxfKind kind = DxfKind::kOther;
    std::string type;  // as named in the file: LINE, LWPOLYLINE, TEXT ...
    int line = 0;      // the line of its "0" group
    DxfSpan span;      // its bytes, with its vertices or attributes up to their SEQEND
    std::string handle;
    std::string layer = "0";
    int colour = 256;         // ACI; 256 by layer, 0 by block
    int32_t trueColour = -1;  // 0xRRGGBB, or -1
    std::string lineType = "BYLAYER";
    bool planar = true;     // in the drawing plane (extrusion along +Z or -Z)
    bool mirrored = false;  // extrusion along -Z: the object's x axis runs along -X
    bool paperSpace = false;
    // LINE: a to b. ARC, CIRCLE: centre a, radius, angles in degrees. POINT: a. INSERT: a.
    Point2 a{}, b{};
    double radius = 0.0, startDegrees = 0.0, endDegrees = 0.0;
    std::vector<DxfVertex> vertices;  // polylines
    bool closed = false;
    bool worldVertices = false;  // a 3-D polyline: its vertices are world points, read where they lie level
    double elevation = 0.0;      // a 3-D polyline's first vertex's height
    DxfSplineCurve spline;
    DxfEllipseCurve ellipse;
    // INSERT
    std::string block;
    double scaleX = 1.0, scaleY = 1.0, rotationDegrees = 0.0;
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    bool hasPartMark = false;
    std::string partNumber, partName;
    DxfFigureMark figure;
    // Why it is left out of the drawing, when it is: a short description for the report. Every entity
    // is written back as it was unless the command changed what it became.
    std::string skipped;
};

struct DxfBlock {
    std::string name;
    int line = 0;
    int flags = 0;
    Point2 base{};
    std::vector<DxfEntity> entities;
};

struct DxfLayer {
    std::string name;
    int line = 0;
    int colour = 7;  // ACI, positive
    bool off = false;
    bool frozen = false;
    int32_t trueColour = -1;
    std::string lineType = "CONTINUOUS";
    int32_t number = -1;  // the host layer our own file names for it
};

struct DxfLineType {
    std::string name;
    std::string description;
    std::vector<double> pattern;  // dashes positive, gaps negative, dots 0
    bool simple = true;           // no shapes or texts in the pattern
};

// A table of the TABLES section as it stands in the file, for entries to be added to it.
struct DxfTable {
    std::string name;    // upper case: LAYER, LTYPE, APPID ...
    std::string handle;  // of the table itself, empty in files without handles
    DxfSpan count;       // the value of its entry count (group 70), empty without one
    int64_t countValue = 0;
    size_t endTab = 0;                    // where its ENDTAB group begins
    std::vector<std::string> entries;     // entry names, upper case, in order
    std::vector<std::string> handles;     // their handles, "" where none
    std::vector<DxfRawGroup> firstEntry;  // the groups of its first entry after the "0" (for LAYER: layer 0)
};

// The drawing's units: $INSUNITS (-1 when the header does not say) and $MEASUREMENT (0 imperial, 1 metric,
// -1 not said).
struct DxfUnits {
    int insUnits = -1;
    int measurement = -1;
};

// Where the parts of the file stand, for writing it back with additions. Offsets are of the first byte
// of the group named; npos where the file has no such part.
struct DxfLayout {
    static constexpr size_t npos = static_cast<size_t>(-1);
    std::string lineEnd = "\n";  // the file's own: "\n" or "\r\n"
    size_t headerEnd = npos;     // the HEADER's ENDSEC
    DxfSpan handSeed;            // the value of $HANDSEED
    size_t tablesEnd = npos;     // the TABLES' ENDSEC
    size_t bodyStart = npos;     // the first BLOCKS or ENTITIES section, or EOF: where a missing TABLES goes
    size_t entitiesEnd = npos;   // the ENTITIES' ENDSEC
    size_t eof = npos;           // the EOF group (the end of the bytes when it is missing)
    bool eofMissing = false;     // the file ends after its ENTITIES without EOF: written back with one
    std::vector<DxfTable> tables;
    std::string modelSpace;   // the handle of the *Model_Space block record, when there is one
    uint64_t nextHandle = 1;  // above every handle of the file and its $HANDSEED
    bool handles = false;     // the file's objects carry handles
};

struct DxfFile {
    std::string name;
    std::string bytes;               // the file as read, written back around what changes
    std::string version = "AC1009";  // $ACADVER; files without a header are read as R12
    std::string codePage;
    DxfUnits units;
    std::vector<DxfLayer> layers;
    std::vector<DxfLineType> lineTypes;
    std::vector<DxfBlock> blocks;
    std::vector<DxfEntity> entities;
    DxfLayout layout;
    // The most significant digits any coordinate of a figure is written with: a writer that keeps 6 knows
    // each value to 5e-6 of itself, and its ends meet only that closely.
    int digits = 0;
    std::map<std::string, int> skipped;    // left out of the drawing while reading, by description
    std::map<std::string, int> unread;     // carried through unread: entity kinds, objects, classes ...
    std::map<std::string, int> tolerated;  // malformed groups in what is not read, by where they are
};

// Reads the file at `path`: a directory, a missing file, a binary DXF or any malformed group in what is
// read is refused with the file's name and the line.
bool ReadDxfFile(const std::string& path, DxfFile* file, DxfError* error);
// The same on bytes in memory, named `name` in messages.
bool ParseDxf(std::string_view bytes, const std::string& name, DxfFile* file, DxfError* error);

// Names of tables and blocks compare without regard to case, as the format has it.
std::string UpperName(const std::string& name);

}  // namespace vekhost
