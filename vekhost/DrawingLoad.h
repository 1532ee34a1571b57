// Putting a read DXF file into the stand-in's drawing: layers, parts from inserts, the elements chained
// into figures as a CAD host presents them, curves fitted with arcs; and what is needed to write the
// file back around what a command changes.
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

// Loose ends this close are joined unless asked otherwise: the host's own tolerance.
constexpr double kDefaultJoinTolerance = 1e-6;

struct LoadOptions {
    double joinTolerance = kDefaultJoinTolerance;  // loose ends closer than this are one point
    double fitTolerance = kCurveTolerance;         // arcs fitted to splines and ellipses stay this close
};
// A tolerance the options accept: finite and between `narrowest` and `widest`; false with *why.
bool CheckTolerance(const char* what, double value, double narrowest, double widest, std::string* why);

// A figure as the host holds it: its layer, part, closed flag, its elements as stored with their
// attributes, and its resolved outline (corners as arcs, chamfers as lines, neighbours trimmed: what a
// drawing file says of it) with each piece's attributes and the kind of the element it came from.
struct FigureState {
    int32_t layer = 0;
    int32_t part = -1;
    bool closed = false;
    std::vector<ElementRecord> elements;
    std::vector<LineAttr> attrs;
    std::vector<ElementRecord> outline;
    std::vector<LineAttr> outlineAttrs;
    std::vector<int32_t> outlineKinds;
};
FigureState CaptureFigure(int32_t segment);
// Whether two states are one figure in a drawing file: the same layer, part and flag, the same points,
// and the same resolved outline to the bit, drawn either way round and (closed) from any of its pieces;
// the kinds of the elements behind it count where `kinds` says (our own marks carry them).
bool SameFigure(const FigureState& a, const FigureState& b, bool kinds);

// A figure made from the file: its segment, the top-level entities it came from (indices into the
// file's entities: an insert for the figures of its block) and what it was when loaded.
struct LoadedFigure {
    int32_t segment = -1;
    std::vector<size_t> sources;
    FigureState state;
    bool marked = false;  // read from our own marks, which name its corners and chamfers
};

// What a drawing file brings that the host's drawing does not hold: the file itself, and which figure
// came from which of its entities. Without a file (a drawing built in the host) `file.name` is empty.
struct DrawingExtras {
    DxfFile file;
    std::vector<LoadedFigure> figures;
};

struct LoadReport {
    std::string version;  // $ACADVER
    DxfUnits units;
    size_t figures = 0;
    size_t closedFigures = 0;
    size_t elements = 0;
    size_t corners = 0;   // arcs loaded as corners (kind 7)
    size_t chamfers = 0;  // chamfers our own files mark (kind 8)
    size_t parts = 0;
    double joinTolerance = kDefaultJoinTolerance;
    size_t joinedGaps = 0;     // joints whose ends lay apart by the host's tolerance or more
    size_t gapsLeftOpen = 0;   // pairs of loose ends farther apart than the join tolerance, within kCurveTolerance
    int digits = 0;            // the most significant digits the file's coordinates are written with
    size_t digitJoins = 0;     // of the gaps joined, those wider than the join tolerance but within those digits
    size_t flattenedArcs = 0;  // bulges too flat for the drawing's range, read as lines
    double fitTolerance = kCurveTolerance;
    size_t fittedCurves = 0;                 // splines and ellipses made into figures
    size_t scaledArcs = 0;                   // arcs and circles of inserts scaled unequally: ellipses fitted
    size_t fittedElements = 0;               // the arcs and lines they all became
    double fitDeviation = 0.0;               // the largest distance measured between a curve and its arcs
    std::map<std::string, int> skipped;      // left out of the drawing, by description
    std::map<std::string, int> kept;         // carried through unread, written back as they are
    std::map<std::string, int> tolerated;    // malformed groups in what is not read, by where
    std::set<std::string> unknownLineTypes;  // drawn solid
    bool eofMissing = false;                 // the file ends after its ENTITIES without EOF
};

// Loads a read file into the (empty) drawing. Refuses, with the line, an insert of a block that is not
// defined, inserts nested deeper than kMaxInsertDepth or inserting themselves, and a drawing that
// expands past the element bounds; nothing is left half loaded then (the drawing is reset). The file
// moves into extras.
bool LoadDrawing(DxfFile file, DrawingExtras* extras, LoadReport* report, DxfError* error, Progress* progress = nullptr,
                 const LoadOptions& options = LoadOptions());

// Reads and loads a file: ReadDxfFile, then LoadDrawing.
bool LoadDrawingFile(const std::string& path, DrawingExtras* extras, LoadReport* report, DxfError* error,
                     Progress* progress = nullptr, const LoadOptions& options = LoadOptions());

// The host layer a layer name of the file stands for: a name made of digits (without a leading zero)
// is that layer number; any other name gets its number from the name alone (kFirstNamedLayer and up), so
// that it is the same in every run and every drawing, whatever the order of the file's layer table,
// unless another name of the drawing took that number first (then the next free one, names taken in
// their alphabetical order).
int32_t NamedLayerNumber(const std::string& upperName);

// A layer the user names on the command line, as the loaded drawing knows it: a layer's name (case
// does not matter), else a layer number. False, with *why, for a name the drawing has no layer of.
bool LayerOfName(const std::string& text, int32_t* layer, std::string* why);
// The same for a list in the plug-in's form ("CUT|6"): the numbers in that form.
bool LayerListOfNames(const std::string& text, std::string* numbers, std::string* why);

// The plug-in's target layers (the setting mLayer) in a word of --set ("mLayer=CUT|6") may name layers
// too. ResolveTargetLayers gives such a word the numbers of the loaded drawing's layers (false, with
// *why, for a name it has no layer of); before a drawing is read, WithLayerNamesAsNumbers gives the
// words the numbers such names get where no other name takes them first, so that every other fault of
// the texts is found at once.
bool ResolveTargetLayers(std::string* word, std::string* why);
std::vector<std::string> WithLayerNamesAsNumbers(const std::vector<std::string>& words);

// What the units of the drawing are called: "millimetres", "inches" ...; for a drawing that does not
// say, "unitless" and what $MEASUREMENT suggests. Short names for the scale bar: "mm", "in", "units".
std::string UnitsName(const DxfUnits& units);
std::string UnitsSymbol(const DxfUnits& units);

// The load report as lines for people: what was read, carried through, left out, fitted and joined.
void PrintLoadReport(const std::string& drawing, const LoadReport& report, std::FILE* out);

}  // namespace vekhost
