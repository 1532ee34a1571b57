// What the loader's files share: the pieces entities become, the loader's state, and the steps that
// turn pieces into figures (layers, chains, corners, the drawing's figures).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "vekhost/DrawingLoad.h"
#include "veklib/Geom.h"
#include "veklib/VekHost.h"

namespace vekhost {
namespace drawingload {

// A run of connected elements from one entity (or one whole figure).
struct Piece {
    int32_t layer = 0;
    int32_t part = -1;
    int line = 0;
    size_t order = 0;             // when it was met, expanding the file from its start
    std::vector<size_t> sources;  // the top-level entities it came from
    std::vector<ElementRecord> elems;
    std::vector<LineAttr> attrs;
    bool closed = false;
    bool sealed = false;      // one figure of our own, as written
    bool standalone = false;  // a circle or a point: a figure of its own
    bool foreign = true;      // no marks: fillets are found by tangency
    double slack = 0.0;       // how far its ends may lie from where they were drawn, by the digits written
    const DxfFigureMark* mark = nullptr;
};

struct Loader {
    const DxfFile* file = nullptr;
    DrawingExtras* extras = nullptr;
    LoadReport* report = nullptr;
    DxfError* error = nullptr;
    Progress* progress = nullptr;
    LoadOptions options;
    size_t source = 0;                                           // the top-level entity being loaded
    std::unordered_map<std::string, const DxfLayer*> layerDefs;  // by upper-case name
    std::unordered_map<std::string, int32_t> layerNumbers;       // by upper-case name
    std::unordered_map<std::string, const DxfBlock*> blocks;
    std::set<std::string> partNumbers;    // given to parts so far
    std::set<std::string> markedNumbers;  // named by our own files' marks, kept clear for them
    int nextPartNumber = 1;
    std::vector<Piece> pieces;
    size_t elementCount = 0;
    size_t copies = 0;  // block copies expanded, empty ones included
    std::vector<std::string> insertStack;
};

bool Fail(Loader& l, int line, const std::string& message);

inline bool SamePoint(Point2 p, Point2 q) { return vek::Near(p, q, vek::kTolerance); }
inline bool IsStraight(const ElementRecord& r) { return r.kind == kKindLine || r.kind == kKindChamfer; }
inline Point2 StartOf(const ElementRecord& r) { return IsStraight(r) ? LineStart(r) : ArcStart(r); }
inline Point2 EndOf(const ElementRecord& r) { return IsStraight(r) ? LineEnd(r) : ArcEnd(r); }
// The element run the other way: its ends swapped, an arc's direction turned.
ElementRecord Reversed(ElementRecord r);
// Moves one end of an element (its start, or its end) to p, an arc's other end kept on its circle.
void MoveEnd(ElementRecord* r, Point2 p, bool start);

// ---- Layers and styles (DrawingLoadLayers.cpp) -------------------------------------------------------

// Every layer the file names, in its table or on its entities (blocks' included), gets its host layer.
void AssignLayers(Loader& l);
// The host layer of a layer name (assigned by AssignLayers).
int32_t LayerOf(Loader& l, const std::string& name);

// What an insert hands down to the entities of its block: its layer for theirs on layer 0, its colour
// and line type for theirs given by block.
struct Inherit {
    std::string layer;
    int aci = 7;
    int32_t trueColour = -1;
    std::string lineType = "CONTINUOUS";
};
// The effective layer name, colour and line type of an entity under what its insert hands down.
struct Style {
    std::string layer;
    int aci = 7;
    int32_t trueColour = -1;
    std::string lineType;
};
Style StyleOf(Loader& l, const DxfEntity& e, const Inherit& in);
LineAttr AttrOf(Loader& l, const Style& s);

// ---- Chains (DrawingLoadChain.cpp) -------------------------------------------------------------------

// Joins the open pieces of one layer and part into chains through the points where exactly two of their
// ends meet within the join tolerance; counts the gaps joined wider than the host's tolerance and those
// left open up to kCurveTolerance.
void ChainPieces(const std::vector<Piece*>& open, double joinTolerance, std::vector<Piece>* chains, LoadReport* report);

// ---- Corners (DrawingLoadCorners.cpp) ----------------------------------------------------------------

// Tangent fillets between lines of a chain from another program become corners.
void FindCorners(Piece* chain, LoadReport* report);
// Our own marks: corners, chamfers and attributes of single pieces.
bool ApplyMarks(Loader& l, Piece* chain);

// ---- Into the drawing (DrawingLoadBuild.cpp) ---------------------------------------------------------

// The pieces chained and made into the drawing's figures, in the order the file holds them.
bool BuildFigures(Loader& l);

}  // namespace drawingload
}  // namespace vekhost
