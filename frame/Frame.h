// The plug-in's contact with the host: the export, the callbacks, the command's set-up and restore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/VekLib.h"

#if defined(_WIN32)
#define TRELMOR_EXPORT __declspec(dllexport)
#else
#define TRELMOR_EXPORT __attribute__((visibility("default")))
#endif

// The module's only export: registers the three callbacks; 0 when the host accepted them, else -1.
extern "C" TRELMOR_EXPORT int32_t Startup(void);

// The callbacks the host calls. Each entry point, Startup included, runs under GuardEntry: an exception
// ends the call after a message, with -1 from Startup and StartFunc and 0 from ExecuteFunc (its answer
// to events 0 and 7 whatever happened), and never reaches the host.
int32_t StartFunc(void);
int32_t SecondFunc(void);
void EndFunc(void);
int32_t ExecuteFunc(int32_t event, intptr_t arg2, intptr_t arg3, intptr_t arg4);

// One layer's state as the command found it.
struct LayerState {
    int32_t id = 0;
    uint8_t visibility = 0;
    uint8_t detection = 0;
    int32_t colour = 0;
    std::string name;  // an owned copy of the host's text
};

// The states of all layers when the command was set up, in slots numbered from 1 (slot 0 stays empty).
// Drawings often hold more layers than a fixed table would: the table grows, so every layer the set-up
// switches off is restored at the end.
struct LayerStateTable {
    int32_t count = 0;
    std::vector<LayerState> slots{1};
};

extern LayerStateTable gLayerStates;
extern bool gLayersAdjusted;

// Copies of part segments made during the command, deleted by EndFunc: slots from 1. The list is kept
// across the selection events of one command, so the copies of every event are deleted at its end; at
// most kTempSegmentsPerEvent copies are made in one event.
struct TempSegmentList {
    int32_t count = 0;
    std::vector<FigureRef> slots{1};
};
extern TempSegmentList gTempSegments;
constexpr int32_t kTempSegmentsPerEvent = 99;

int32_t SetupCommand(void);
bool SaveLayerStates(LayerStateTable* table);
void DetectTargetLayers(void);
// Appends the non-empty pieces of `text` between occurrences of `delimiter` to `out` (emptied first),
// untrimmed; answers how many it appended.
int32_t SplitString(const std::string& delimiter, const std::string& text, std::vector<std::string>* out);
