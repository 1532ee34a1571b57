// Reports of a run and of the drawing.
#include "vekhost/Report.h"

#include <map>

#include "settings/RowRecords.h"
#include "settings/Tables.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"

namespace vekhost {

namespace {

using nlohmann::json;

// A point becomes a two-number array, so (3, 4.5) is written as [3.0, 4.5] and x always comes
// first.
json PointJson(Point2 p) { return json::array({p.x, p.y}); }

// A kind without a case here still gets a name, "other"; RecordJson then adds no geometry, so a
// reader sees the element but no coordinates for it.
const char* KindName(int32_t kind) {
    switch (kind) {
        case kKindLine:
            return "line";
        case kKindCircle:
            return "circle";
        case kKindArc:
            return "arc";
        case kKindCorner:
            return "corner";
        case kKindChamfer:
            return "chamfer";
        case kKindPoint:
            return "point";
        default:
            return "other";
    }
}

// The kind decides which keys follow. Chamfers are read through the line accessors and corners
// through the arc accessors, so a new kind needs a case both here and in KindName.
json RecordJson(const ElementRecord& r) {
    json j{{"kind", KindName(r.kind)}};
    switch (r.kind) {
        case kKindLine:
        case kKindChamfer:
            j["start"] = PointJson(LineStart(r));
            j["end"] = PointJson(LineEnd(r));
            break;
        case kKindCircle:
            j["centre"] = PointJson(CircleCentre(r));
            j["radius"] = CircleRadius(r);
            break;
        case kKindArc:
        case kKindCorner:
            j["centre"] = PointJson(ArcCentre(r));
            j["radius"] = ArcRadius(r);
            j["start"] = PointJson(ArcStart(r));
            j["end"] = PointJson(ArcEnd(r));
            // Centre, radius and two end points fit two complementary arcs; the direction tells
            // which of them is meant.
            j["clockwise"] = ArcIsClockwise(r);
            break;
        case kKindPoint:
            j["at"] = PointJson(PointPosition(r));
            break;
        default:
            break;
    }
    return j;
}

}  // namespace

// Gives the geometry twice: "elements" from the stored records, each with its own colour and line
// type, and "outline" from the resolved records, which carry geometry only.
json FigureJson(int32_t seg) {
    json f;
    f["layer"] = VekSgmGetLayer(seg);
    f["layerName"] = std::string(VekLyrGetName(VekSgmGetLayer(seg)));
    f["closed"] = VekFigIsClosed(seg) != 0;
    int32_t part = VekSgmGetParts(seg);
    // A part of -1 means the figure belongs to none, and the "part" key is then absent rather than
    // null.
    if (part != -1) {
        std::string number = VekPtsGetNumber(part);
        f["part"] = json{{"number", number}, {"name", std::string(VekPtsGetPartsName(number.c_str()))}};
    }
    // Started as an explicit array because a default json value is null: a figure without elements
    // gives [] and not null. The other lists in this file start the same way for the same reason.
    json elements = json::array();
    for (int32_t id : vekbuild::ElementIds(seg)) {
        ElementRecord r{};
        FigureRef ref{0, id};
        VekFigGetFigure(&ref, &r);
        LineAttr attr{};
        VekHstGetLineAttr(id, &attr);
        json e = RecordJson(r);
        e["colour"] = attr.colour;
        e["lineType"] = attr.lineType;
        elements.push_back(e);
    }
    f["elements"] = elements;
    json outline = json::array();
    for (const ElementRecord& r : OutlineRecords(seg)) outline.push_back(RecordJson(r));
    f["outline"] = outline;
    return f;
}

json LayersJson() {
    // Counted in one pass over the segments before the layers are listed, so the segments are not
    // walked again for each layer. A layer that no segment uses is missing from the map, and the
    // lookup below then yields 0.
    std::map<int32_t, size_t> figures;
    for (int32_t seg : vekbuild::AllSegments()) ++figures[VekSgmGetLayer(seg)];
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    json layers = json::array();
    for (int32_t i = 0; i < n; ++i) {
        int32_t layer = ids[i];
        layers.push_back(json{{"layer", layer},
                              {"name", std::string(VekLyrGetName(layer))},
                              {"colour", VekLyrGetColor(layer)},
                              {"visible", VekLyrGetVisibility(layer) != 0},
                              {"figures", figures[layer]}});
    }
    // The layer list comes back through a pointer that this function has to release, so it is
    // freed only after the last ids[i] has been read.
    VekMemFree(ids);
    return layers;
}

// Plain counts stay at the top level, while values that only make sense together are nested: the
// join and fit tolerances sit beside the counts of what they led to.
json LoadJson(const LoadReport& r) {
    return json{{"figures", r.figures},
                {"closedFigures", r.closedFigures},
                {"elements", r.elements},
                {"corners", r.corners},
                {"chamfers", r.chamfers},
                {"parts", r.parts},
                {"skipped", r.skipped},
                {"kept", r.kept},
                {"tolerated", r.tolerated},
                {"eofMissing", r.eofMissing},
                {"version", json{{"code", r.version}, {"release", ReleaseName(r.version)}}},
                {"units", json{{"insunits", r.units.insUnits},
                               {"measurement", r.units.measurement},
                               {"name", UnitsName(r.units)},
                               {"symbol", UnitsSymbol(r.units)}}},
                {"join", json{{"tolerance", r.joinTolerance},
                              {"joined", r.joinedGaps},
                              {"withinDigits", r.digitJoins},
                              {"digits", r.digits},
                              {"leftOpen", r.gapsLeftOpen}}},
                {"fit", json{{"tolerance", r.fitTolerance},
                             {"curves", r.fittedCurves},
                             {"scaledArcs", r.scaledArcs},
                             {"elements", r.fittedElements},
                             {"deviation", r.fitDeviation}}},
                {"flattenedArcs", r.flattenedArcs},
                {"unknownLineTypes", std::vector<std::string>(r.unknownLineTypes.begin(), r.unknownLineTypes.end())}};
}

json WriteJson(const WriteReport& r) {
    return json{{"version", r.version},   {"figures", r.figures},     {"entities", r.entities}, {"parts", r.parts},
                {"kept", r.keptEntities}, {"rewritten", r.rewritten}, {"added", r.added},       {"changed", r.changed}};
}

// Reads the log by index and leaves it as it is, so PrintMessages can show the same messages.
// Every kind other than a message box is reported as a prompt.
json MessagesJson() {
    json messages = json::array();
    for (int32_t i = 0; i < VekHstMessageCount(); ++i)
        messages.push_back(json{{"kind", VekHstMessageKind(i) == kVekMessageBox ? "message box" : "prompt"},
                                {"text", std::string(VekHstMessageText(i))}});
    return messages;
}

namespace {

// The return value says whether the setting is stored, not whether it is on. Only the exact text
// "1" turns the flag on; "0", "2" or an empty text all give false in *flag with a true return.
bool ReadFlag(const SettingReader& read, const std::string& name, bool* flag) {
    std::string text;
    if (!read(name, &text)) return false;
    *flag = text == "1";
    return true;
}

// False covers two cases: the row has no such column, or it has one whose setting is not stored.
bool ReadColumn(const SettingReader& read, int32_t row, Column column, std::string* text) {
    const SettingValue* value = RowValue(row, column);
    return value && read(value->name, text);
}

// The first of the row's settings that the plug-in cannot use, as "mOffset11 'nan' is not a decimal
// number"; empty when every one can be used.
std::string RowProblem(const SettingReader& read, const RowEntry& entry) {
    // The family lists the columns this row has, so RowValue is used without a null check in the
    // loop. Its column order also decides which problem is reported when there are several.
    const FamilyEntry& family = FamilyOf(entry.family);
    for (int i = 0; i < family.columnCount; ++i) {
        const SettingValue* value = RowValue(entry.row, family.columns[i]);
        std::string text;
        // A setting that is not stored is no problem here; ReadRow has already turned away rows
        // lacking the ones it needs.
        if (!read(value->name, &text)) continue;
        SettingFault fault = CheckSettingText(*value, text);
        // Colour and line-type names the plug-in does not know fall back to the first of their table.
        if (fault == SettingFault::kNone || value->form == SettingForm::kColour ||
            value->form == SettingForm::kLineType)
            continue;
        return std::string(value->name) + " '" + text + "' " + SettingFaultText(fault);
    }
    return std::string();
}

// Builds the row's side of the comparison: what is stored for it and how many figures it should
// make. The made, left and failed counts stay 0 until SummariseRun fills them in.
RowSummary ReadRow(const SettingReader& read, const RowEntry& entry, size_t picked) {
    RowSummary s;
    s.row = entry.row;
    std::string layer, colour, lineType;
    s.known = ReadFlag(read, RowValue(entry.row, Column::kIsCheck)->name, &s.enabled) &&
              ReadColumn(read, entry.row, Column::kLayer, &layer) &&
              ReadColumn(read, entry.row, Column::kColor, &colour) &&
              ReadColumn(read, entry.row, Column::kLType, &lineType);
    // Only some rows have a merge flag. A row without one stays known and unmerged; a row that has
    // one but no stored value for it becomes unknown.
    if (const SettingValue* join = RowValue(entry.row, Column::kIsCheckJoin))
        s.known = s.known && ReadFlag(read, join->name, &s.merged);
    // Drops whatever was read before the missing setting, so an unknown row carries its number and
    // nothing half filled. The values are positional and must follow the field order of
    // RowSummary.
    if (!s.known) return RowSummary{entry.row, false, false, false, 0, 0, 0, 0, 0, {}};
    s.layer = SettingInt(layer);
    // The settings hold colour and line type as names, while a figure's attributes hold numbers;
    // the tables translate them so that SummariseRun can compare the two.
    ColorTable colours = BuildColorTable();
    LineTypeTable lineTypes = BuildLineTypeTable();
    s.colour = colours.entries[FindColor(colours, colour)].number;
    s.lineType = lineTypes.entries[FindLineType(lineTypes, lineType)].number;
    // A check box stored as neither 0 nor 1 is not taken as off in silence: the plug-in names it too.
    std::string check;
    bool checkReadable = ReadColumn(read, entry.row, Column::kIsCheck, &check) && (check == "0" || check == "1");
    // A row plainly switched off with "0" is not checked, so a bad number left in it does not make
    // the run count as failed.
    if (s.enabled || !checkReadable) s.problem = RowProblem(read, entry);
    // With 5 figures picked, a plain row expects 5 and a merged one 1; with none picked both
    // expect 0. A row with a problem also expects 0, so it shows up through its problem text and
    // not as failed figures.
    if (s.enabled && s.problem.empty()) s.expected = s.merged ? (picked > 0 ? 1 : 0) : picked;
    return s;
}

}  // namespace

// Works in three steps that must keep their order: read all rows, hand each new figure to one row
// or to otherLayers, then work out the failures from the final counts.
RunSummary SummariseRun(const SettingReader& read, size_t picked, const std::vector<int32_t>& made) {
    RunSummary summary;
    summary.picked = picked;
    if (read)
        for (const RowEntry& entry : kRowEntries) summary.rows.push_back(ReadRow(read, entry, picked));
    std::map<int32_t, size_t> other;
    for (int32_t seg : made) {
        int32_t layer = VekSgmGetLayer(seg);
        LineAttr attr{};
        // The head element's colour and line type stand for the whole figure when it is matched to
        // a row.
        VekHstGetLineAttr(VekSgmGetHeadElementId(seg), &attr);
        RowSummary* best = nullptr;
        // Starts below the lowest score of 0, so an enabled row on the figure's layer can claim it
        // even when it is full and its colour differs.
        int bestScore = -1;
        // A colour and line-type match (2) outweighs free room (1), and the strict comparison
        // keeps the earlier row on a tie. Take two matching rows on one layer expecting 5 each,
        // with 10 figures: both score 3 at first, so the first row takes five; it then drops to 2
        // and the second row takes the rest. The pointer to the best row stays valid because no
        // row is added during this loop.
        for (RowSummary& r : summary.rows) {
            if (!r.known || !r.enabled || r.layer != layer) continue;
            // Rows sharing a layer: the one whose colour and line type match and which is not yet full.
            int score =
                (r.colour == attr.colour && r.lineType == attr.lineType ? 2 : 0) + (r.made < r.expected ? 1 : 0);
            if (score > bestScore) best = &r, bestScore = score;
        }
        if (best)
            ++best->made;
        else
            ++other[layer];
    }
    for (auto& kv : other) summary.otherLayers.push_back(kv);
    for (RowSummary& r : summary.rows) {
        // Must come before the failed count. A merged row expecting 1 that received 4 figures ends
        // with left 4, made 0 and failed 1.
        if (r.merged && r.made > 1) r.left = r.made, r.made = 0;
        // The counts are unsigned, so a row given more figures than it expected would wrap to a
        // huge number if subtracted without this test.
        r.failed = r.expected > r.made ? r.expected - r.made : 0;
    }
    return summary;
}

json RunSummaryJson(const RunSummary& s) {
    json rows = json::array();
    for (const RowSummary& r : s.rows) {
        // An unknown row is written with these two keys only, so its default zeros cannot be taken
        // for stored settings.
        json j{{"row", r.row}, {"known", r.known}};
        if (r.known) {
            j.update(json{{"enabled", r.enabled},
                          {"merged", r.merged},
                          {"layer", r.layer},
                          {"colour", r.colour},
                          {"lineType", r.lineType},
                          {"expected", r.expected},
                          {"made", r.made},
                          {"failed", r.failed}});
            // "left" appears only for merged rows and "unusable" only when there is a problem, so
            // readers must allow for either key being absent.
            if (r.merged) j["left"] = r.left;
            if (!r.problem.empty()) j["unusable"] = r.problem;
        }
        rows.push_back(j);
    }
    json other = json::array();
    for (const auto& kv : s.otherLayers) other.push_back(json{{"layer", kv.first}, {"made", kv.second}});
    return json{{"picked", s.picked}, {"rows", rows}, {"otherLayers", other}};
}

void PrintRunSummary(const RunSummary& s, std::FILE* out) {
    std::fprintf(out, "picked %zu closed figure%s\n", s.picked, s.picked == 1 ? "" : "s");
    // Unknown rows are gathered into one line. Each number brings its own leading space, so rows 3
    // and 7 print as "stored: 3 7".
    std::string unknown;
    for (const RowSummary& r : s.rows)
        if (!r.known) unknown += " " + std::to_string(r.row);
    if (!unknown.empty()) std::fprintf(out, "  rows whose settings are not stored:%s\n", unknown.c_str());
    for (const RowSummary& r : s.rows) {
        if (!r.known || (!r.enabled && r.made == 0 && r.problem.empty())) continue;
        // The reason replaces the counts, which would read "made 0 of 0" for a row that expects
        // nothing because of its problem.
        if (!r.problem.empty()) {
            std::fprintf(out, "  row %2d not made: %s\n", r.row, r.problem.c_str());
            continue;
        }
        std::fprintf(out, "  row %2d%s on layer %d: ", r.row, r.merged ? " (merged)" : "", r.layer);
        // Tested before the failed count, because a merged row that left figures also has failed
        // set to 1 and would otherwise print only "made 0 of 1".
        if (r.left > 0)
            std::fprintf(out, "failed, %zu per-figure figure%s left\n", r.left, r.left == 1 ? "" : "s");
        else if (r.failed > 0)
            std::fprintf(out, "made %zu of %zu, %zu failed\n", r.made, r.expected, r.failed);
        else
            std::fprintf(out, "made %zu of %zu\n", r.made, r.expected);
    }
    for (const auto& kv : s.otherLayers)
        std::fprintf(out, "  layer %d: %zu new figure%s\n", kv.first, kv.second, kv.second == 1 ? "" : "s");
}

// The problem text is tested as well as the count, since a row with an unusable setting expects 0
// figures and so has no failed ones. Unknown rows and figures on other layers do not count as
// failures.
bool AnyRowFailed(const RunSummary& s) {
    for (const RowSummary& r : s.rows)
        if (r.known && (r.failed > 0 || !r.problem.empty())) return true;
    return false;
}

// A prompt asks the user to pick, which the host program does in the user's place: it is quoted as what
// the host's message line showed, not printed as a question left waiting for an answer.
void PrintMessages(std::FILE* out) {
    for (int32_t i = 0; i < VekHstMessageCount(); ++i) {
        if (VekHstMessageKind(i) == kVekMessageBox)
            std::fprintf(out, "[message box] %s\n", VekHstMessageText(i));
        else
            std::fprintf(out, "message line: \"%s\"\n", VekHstMessageText(i));
    }
}

}  // namespace vekhost
