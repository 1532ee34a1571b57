// What a run made, row by row, and the drawing's figures, as text for people and JSON for programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"

namespace vekhost {

// One figure of the drawing: its layer (number and name), part, closed flag, its elements as the host
// stores them and its resolved outline (corners as arcs, chamfers as lines, neighbours trimmed).
nlohmann::json FigureJson(int32_t segment);
// The host's layers with their names, colours, visibility and how many figures each holds.
nlohmann::json LayersJson();
nlohmann::json LoadJson(const LoadReport& report);
nlohmann::json WriteJson(const WriteReport& report);
// The message log, in order: {"kind": "prompt" | "message box", "text": UTF-8}.
nlohmann::json MessagesJson();

// Reads one of the plug-in's stored settings by its value name; false when it is not there.
using SettingReader = std::function<bool(const std::string& name, std::string* text)>;

// One row of the plug-in's settings and what the run made for it. A row makes one figure per picked
// figure, or one in all when it is merged (contour and hole rows); the new figures are given to rows by
// their layer, and among rows that share a layer by colour and line type, in row order. A merged row
// whose layer received more than one figure made no merged figure: what lies there are the per-figure
// contours a failed merge leaves as the row's result (`left`).
struct RowSummary {
    int row = 0;
    bool known = false;  // its settings could be read
    bool enabled = false;
    bool merged = false;
    int32_t layer = 0;
    int32_t colour = 0;
    int32_t lineType = 0;
    size_t expected = 0;
    size_t made = 0;
    std::string problem;  // the setting that keeps an enabled row from being made, and why; else empty
    size_t left = 0;    // a merged row that failed: the per-figure figures left on its layer
    size_t failed = 0;  // how many of the expected figures were not made
};

struct RunSummary {
    size_t picked = 0;
    std::vector<RowSummary> rows;
    std::vector<std::pair<int32_t, size_t>> otherLayers;  // new figures no row claims, per layer
};

// Every row of the row table, from the settings `read` gives (no rows when `read` is empty).
RunSummary SummariseRun(const SettingReader& read, size_t picked, const std::vector<int32_t>& made);
nlohmann::json RunSummaryJson(const RunSummary& summary);
// True when an enabled row did not make every figure it should have, or could not be made at all for a
// setting it cannot use: the run's exit status says so.
bool AnyRowFailed(const RunSummary& summary);
// The summary as lines of text: one per row that is enabled or made something, then the new figures on
// other layers.
void PrintRunSummary(const RunSummary& summary, std::FILE* out);
void PrintMessages(std::FILE* out);

}  // namespace vekhost
