// Putting a read DXF file into the stand-in's drawing: layers, parts from inserts, and the elements
// chained into figures as a CAD host presents them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vekhost/DxfRead.h"
#include "vekhost/Progress.h"

namespace vekhost {

// Bounds on what a file may expand to: inserts nest at most this deep, the whole drawing holds at most
// this many elements, one figure at most this many (the plug-in works on figures of up to 1000).
constexpr int kMaxInsertDepth = 16;
constexpr size_t kMaxDrawingElements = 200000;
constexpr size_t kMaxFigureElements = 10000;

// Layers named by anything but a layer number get numbers from here up, clear of the plug-in's own
// result layers (5, 100 to 303).
constexpr int32_t kFirstNamedLayer = 1000;

// An entity we do not model, kept to be written back: its kind, its host layer and its groups without
// the handle, the owner and the layer, which the writer gives anew.
struct KeptEntity {
    std::string type;
    int32_t layer = 0;
    std::vector<DxfRawGroup> groups;
};

// What a drawing file brings that the host's drawing does not hold.
struct DrawingExtras {
    std::vector<KeptEntity> kept;
    std::vector<DxfLineType> lineTypes;  // the file's own simple line types, for the kept entities
};

struct LoadReport {
    size_t figures = 0;
    size_t closedFigures = 0;
    size_t elements = 0;
    size_t corners = 0;   // arcs loaded as corners (kind 7)
    size_t chamfers = 0;  // chamfers our own files mark (kind 8)
    size_t parts = 0;
    std::map<std::string, int> skipped;      // left out, by description
    std::map<std::string, int> kept;         // kept for writing back, by kind
    std::set<std::string> unknownLineTypes;  // drawn solid
};

// Loads a read file into the (empty) drawing. Refuses, with the line, an insert of a block that is not
// defined, inserts nested deeper than kMaxInsertDepth or inserting themselves, and a drawing that
// expands past the element bounds; nothing is left half loaded then (the drawing is reset).
bool LoadDrawing(const DxfFile& file, DrawingExtras* extras, LoadReport* report, DxfError* error,
                 Progress* progress = nullptr);

// Reads and loads a file: ReadDxfFile, then LoadDrawing.
bool LoadDrawingFile(const std::string& path, DrawingExtras* extras, LoadReport* report, DxfError* error,
                     Progress* progress = nullptr);

// The arc from p to q with a polyline bulge (the tangent of a quarter of its sweep, positive counter-
// clockwise); a bulge below 1e-12 in size gives the line p-q.
ElementRecord ElementFromBulge(Point2 p, Point2 q, double bulge);
// The bulge of an arc or corner record between its own start and end (0 for a line); a full turn has
// no bulge and answers 0.
double BulgeOf(const ElementRecord& rec);

}  // namespace vekhost
