// What the writer's files share: the writer's state, its groups, names and table entries, and the
// figures as entities of the version written.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vekhost/DxfCodePage.h"
#include "vekhost/DxfWrite.h"

namespace vekhost {
namespace dxfwrite {

struct Writer {
    std::string out;
    std::string version = "AC1015";
    bool handles = true;       // objects carry handles
    bool subclasses = true;    // R13 and later: subclass markers, owners, LWPOLYLINE
    bool trueColours = false;  // R2004 and later: group 420
    DxfEncoding encoding;      // how the file writes names (the host's names are UTF-8)
    uint64_t nextHandle = 0x10;
    WriteReport* report = nullptr;
    std::map<int32_t, std::string> layerNames;  // host layer -> its name in the file
    std::set<int32_t> layersUsed;               // by the figures written
    std::set<int32_t> lineTypesUsed;
    bool marksUsed = false;   // our extended data is written: the APPID table must name us
    std::string reuseHandle;  // the handle for the next entity started (then cleared), "" for a new one
    std::string fault;        // what the reader would refuse: the file is then not written
};

std::string Hex(uint64_t h);
std::string NewHandle(Writer& w);
void Group(Writer& w, int code, const std::string& value);
void Group(Writer& w, int code, const char* value);
void Group(Writer& w, int code, int value);
// Shortest text that reads back as the same double: coordinates survive a round trip exactly.
void Group(Writer& w, int code, double value);
void PointGroups(Writer& w, int code, Point2 p);

// A name as the format allows it in a table: none of < > / \ " : ; ? * | = ` and no leading space.
std::string TableName(const std::string& name);
// The host's layers, in its order.
std::vector<int32_t> HostLayers();
// Unnamed layers by their number; named ones by their name (in the file's encoding), unless it is taken
// (then by number).
void NameLayers(Writer& w, const std::vector<int32_t>& layers);
std::string LayerName(Writer& w, int32_t layer);

// Colour groups of a host colour: its colour index (negative for a hidden layer) and, where the version
// has them, its swatch as a true colour.
void ColourGroups(Writer& w, int32_t colour, bool hidden);

// The dash pattern of a host line type in drawing units (dashes positive, gaps negative), empty for solid.
std::vector<double> LineTypePattern(int32_t lineType);
// A LTYPE table entry of the table `table` (its handle).
void LineTypeEntry(Writer& w, const std::string& table, const std::string& name, const std::string& description,
                   const std::vector<double>& pattern);
// The description of a host line type: its dashes as underscores, its gaps as spaces.
std::string LineTypeDescription(const std::vector<double>& pattern);

// A segment's entities (polylines, circles, points) owned by `owner` (a handle, "" without); sets
// w.fault when it holds what the reader would refuse.
void WriteFigure(Writer& w, int32_t segment, const std::string& owner);

}  // namespace dxfwrite
}  // namespace vekhost
