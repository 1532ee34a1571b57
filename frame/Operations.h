// The operations the execute callback runs, as a table the tests can replace.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"

// The production table calls the clearance operations and the settings dialog; a test puts its own
// recorders in, so the callback's choice of operation, figure, distance and radius can be checked.
struct FrameOperations {
    bool (*cornerClearance)(int row, FigureRef figure);
    bool (*contourClearance)(int32_t row, FigureRef figure, FigureRef* result, double distance, double radius);
    // Inputs in slots 1..count of `inputs`.
    bool (*mergedContour)(int32_t row, int32_t count, const FigureRef* inputs, FigureRef* result);
    bool (*figureHoles)(FigureRef figure);
    // Figures in slots 1..count of `figures`.
    bool (*mergedHoles)(int32_t count, const FigureRef* figures);
    // Shows the settings dialog modally; on OK saves it to the registry. Answers the modal result
    // (1 for OK).
    int32_t (*settingsDialog)();
};

extern FrameOperations gOperations;
// The table that calls the real operations.
FrameOperations ProductionOperations();
