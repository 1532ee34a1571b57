// The table of the real operations that the execute callback runs.
#include "frame/Operations.h"
#include "operations/Contour.h"
#include "operations/CornerClearance.h"
#include "operations/HoleClearance.h"
#include "operations/MergedContour.h"

int32_t ShowSettingsDialog();

FrameOperations ProductionOperations() {
    return FrameOperations{MakeCornerClearance, MakeContourClearance, MakeMergedContour,
                           MakeFigureHoles,     MakeMergedHoles,      ShowSettingsDialog};
}
