// The load report for people, and the names of the drawing's units.
#include <cstdio>

#include "vekhost/DrawingLoad.h"

namespace vekhost {

namespace {

// Turns a finished LoadReport into readable text on a stream the caller supplies, and gives a
// drawing's unit code a name and a symbol. Both unit lookups index one table by the code, behind a
// shared range check that keeps them inside it. The report is only read: a line of totals is
// written every time, then an indented line for each kind of event that has something to tell, so
// an uneventful load prints a single line.
struct UnitName {
    const char* name;
    // Not unique: feet and US survey feet share "ft", so a symbol cannot be turned back into a
    // unit code.
    const char* symbol;
};

// $INSUNITS 0 to 24.
const UnitName kUnits[] = {{"unitless", "units"},
                           {"inches", "in"},
                           {"feet", "ft"},
                           {"miles", "mi"},
                           {"millimetres", "mm"},
                           {"centimetres", "cm"},
                           {"metres", "m"},
                           {"kilometres", "km"},
                           {"microinches", "uin"},
                           {"mils", "mil"},
                           {"yards", "yd"},
                           {"angstroms", "A"},
                           {"nanometres", "nm"},
                           {"microns", "um"},
                           {"decimetres", "dm"},
                           {"decametres", "dam"},
                           {"hectometres", "hm"},
                           {"gigametres", "Gm"},
                           {"astronomical units", "au"},
                           {"light years", "ly"},
                           {"parsecs", "pc"},
                           {"US survey feet", "ft"},
                           {"US survey inches", "in"},
                           {"US survey yards", "yd"},
                           {"US survey miles", "mi"}};

// Code 0 is refused although the table has a row for it, which sends a unitless drawing to the
// callers' own fallbacks. The upper bound follows the table's 25 rows: 24 passes, 25 does not.
bool Named(const DxfUnits& u) {
    return u.insUnits > 0 && u.insUnits < static_cast<int>(sizeof kUnits / sizeof kUnits[0]);
}

std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "3 TEXT, 2 DIMENSION, 40 objects"
std::string CountList(const std::map<std::string, int>& counts) {
    std::string text;
    // A std::map runs in key order, not by count: TEXT 3 and DIMENSION 2 give "2 DIMENSION, 3
    // TEXT". An empty map gives an empty string.
    for (const auto& kv : counts) text += (text.empty() ? "" : ", ") + std::to_string(kv.second) + " " + kv.first;
    return text;
}

}  // namespace

std::string UnitsName(const DxfUnits& units) {
    // A named unit wins whatever the measurement says; code 4 is "millimetres" even when
    // measurement is 0. The measurement only qualifies the unitless answer.
    if (Named(units)) return kUnits[units.insUnits].name;
    if (units.measurement == 1) return "unitless (a metric drawing)";
    if (units.measurement == 0) return "unitless (an imperial drawing)";
    return "unitless";
}

std::string UnitsSymbol(const DxfUnits& units) { return Named(units) ? kUnits[units.insUnits].symbol : "units"; }

void PrintLoadReport(const std::string& drawing, const LoadReport& r, std::FILE* out) {
    // The strings behind these c_str() calls are temporaries that live until the whole call ends;
    // a pointer stored beforehand would dangle.
    std::fprintf(out, "%s: %s (%s), %s; %s (%zu closed), %s", drawing.c_str(), ReleaseName(r.version).c_str(),
                 r.version.c_str(), UnitsName(r.units).c_str(), Plural(r.figures, "figure", "figures").c_str(),
                 r.closedFigures, Plural(r.elements, "element", "elements").c_str());
    if (r.parts) std::fprintf(out, ", %zu parts", r.parts);
    if (r.corners) std::fprintf(out, ", %zu rounded corners", r.corners);
    if (r.chamfers) std::fprintf(out, ", %zu chamfers", r.chamfers);
    // Ends the line of totals, so a further total has to be printed before this.
    std::fprintf(out, "\n");
    if (!r.kept.empty()) std::fprintf(out, "  carried through unread: %s\n", CountList(r.kept).c_str());
    for (const auto& kv : r.tolerated)
        std::fprintf(out, "  tolerated: %s in %s\n",
                     Plural(static_cast<size_t>(kv.second), "malformed group", "malformed groups").c_str(),
                     kv.first.c_str());
    if (r.eofMissing) std::fprintf(out, "  tolerated: no EOF after the ENTITIES (one is written back)\n");
    for (const auto& kv : r.skipped) std::fprintf(out, "  left out: %d %s\n", kv.second, kv.first.c_str());
    // Fitted curves and unequally scaled arcs share one sentence: 2 and 1 give "2 splines and
    // ellipses, 1 arc of an insert scaled unequally", and the element count and deviation after it
    // cover both.
    std::string curves = r.fittedCurves ? Plural(r.fittedCurves, "spline or ellipse", "splines and ellipses") : "";
    if (r.scaledArcs)
        curves += (curves.empty() ? "" : ", ") +
                  Plural(r.scaledArcs, "arc of an insert scaled unequally", "arcs of inserts scaled unequally");
    if (!curves.empty())
        std::fprintf(out, "  %s fitted with %s within %g (the largest distance measured: %.3g)\n", curves.c_str(),
                     Plural(r.fittedElements, "arc", "arcs and lines").c_str(), r.fitTolerance, r.fitDeviation);
    if (r.joinedGaps)
        std::fprintf(out, "  %s between loose ends joined (join tolerance %g)\n",
                     Plural(r.joinedGaps, "gap", "gaps").c_str(), r.joinTolerance);
    // "Of them" refers to the joined gaps, so this has to stay directly after their line.
    if (r.digitJoins)
        std::fprintf(out, "  of them %zu within the %d significant digits the file's coordinates are written with\n",
                     r.digitJoins, r.digits);
    if (r.gapsLeftOpen)
        std::fprintf(out, "  %s between loose ends wider than the join tolerance (%g) and at most %g left open\n",
                     Plural(r.gapsLeftOpen, "gap", "gaps").c_str(), r.joinTolerance, kCurveTolerance);
    if (r.flattenedArcs)
        std::fprintf(out, "  %s too flat for the drawing's range read as lines\n",
                     Plural(r.flattenedArcs, "arc", "arcs").c_str());
    // AttrOf collects these after StyleOf has resolved the style, so a name may come from a layer
    // or an insert rather than from the entity itself.
    for (const std::string& name : r.unknownLineTypes)
        std::fprintf(out, "  line type %s is not one of the host's: drawn solid\n", name.c_str());
}

}  // namespace vekhost
