// The operations the execute callback runs, as a table the tests can replace.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// The production table calls the clearance operations and the settings dialog; a test puts its own
// recorders in, so the callback's choice of operation, row, figure, distance and radius can be checked.
// Each operation gets its row's checked record from the callback.
struct FrameOperations {
    bool (*cornerClearance)(const CornerRow& row, FigureRef figure);
    bool (*contourClearance)(const ContourRow& row, FigureRef figure, FigureRef* result, double distance,
                             double radius);
    // Inputs in slots 1..count of `inputs`.
    bool (*mergedContour)(const ContourRow& row, int32_t count, const FigureRef* inputs, FigureRef* result);
    // The hole rows rows[0..rowCount-1], all in one request.
    bool (*figureHoles)(const HoleRow* rows, int32_t rowCount, FigureRef figure);
    // Figures in slots 1..count of `figures`.
    bool (*mergedHoles)(const HoleRow* rows, int32_t rowCount, int32_t count, const FigureRef* figures);
    // Shows the settings dialog modally; on OK saves it to the registry. Answers the modal result
    // (1 for OK).
    int32_t (*settingsDialog)();
};

extern FrameOperations gOperations;
// The table that calls the real operations.
FrameOperations ProductionOperations();
