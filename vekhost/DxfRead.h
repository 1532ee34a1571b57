// Reading an ASCII DXF file (R12 or R2000) into a plain model of its layers, line types, blocks and
// entities; nothing reaches the drawing until the whole file has been read and checked.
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

// Our application name in extended data, marking what only our own files say (chamfers, the sharp
// vertices behind corners, parts, layer numbers).
constexpr const char* kOurApplication = "TRELMOR";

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

// One stored group of an entity kept as it was.
struct DxfRawGroup {
    int code = 0;
    std::string value;
};

enum class DxfKind { kLine, kArc, kCircle, kPolyline, kPoint, kInsert, kOther };

struct DxfEntity {
    DxfKind kind = DxfKind::kOther;
    std::string type;  // as named in the file: LINE, LWPOLYLINE, TEXT ...
    int line = 0;      // the line of its "0" group
    std::string layer = "0";
    int colour = 256;         // ACI; 256 by layer, 0 by block
    int32_t trueColour = -1;  // 0xRRGGBB, or -1
    std::string lineType = "BYLAYER";
    bool planar = true;     // in the drawing plane (extrusion along +Z or -Z)
    bool mirrored = false;  // extrusion along -Z: the object's x axis runs along -X
    // LINE: a to b. ARC, CIRCLE: centre a, radius, angles in degrees. POINT: a. INSERT: a.
    Point2 a{}, b{};
    double radius = 0.0, startDegrees = 0.0, endDegrees = 0.0;
    std::vector<DxfVertex> vertices;  // polylines
    bool closed = false;
    // INSERT
    std::string block;
    double scaleX = 1.0, scaleY = 1.0, rotationDegrees = 0.0;
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    bool hasPartMark = false;
    std::string partNumber, partName;
    DxfFigureMark figure;
    // Kinds not modelled: the groups to write back (only for entities that can be kept).
    bool keepable = false;
    std::vector<DxfRawGroup> groups;
    // Why it is left out of the drawing, when it is: a short description for the report.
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

struct DxfFile {
    std::string name;
    std::string version = "AC1009";  // $ACADVER; files without a header are read as R12
    std::string codePage;
    std::vector<DxfLayer> layers;
    std::vector<DxfLineType> lineTypes;
    std::vector<DxfBlock> blocks;
    std::vector<DxfEntity> entities;
    std::map<std::string, int> skipped;  // what is left out while reading, by description
};

// Reads the file at `path`: a directory, a missing file, a binary DXF or any malformed group is refused
// with the file's name and the line.
bool ReadDxfFile(const std::string& path, DxfFile* file, DxfError* error);
// The same on bytes in memory, named `name` in messages.
bool ParseDxf(std::string_view bytes, const std::string& name, DxfFile* file, DxfError* error);

// Names of tables and blocks compare without regard to case, as the format has it.
std::string UpperName(const std::string& name);

}  // namespace vekhost
