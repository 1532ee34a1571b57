// Loading the plug-in module and driving its command as a CAD host does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vekhost {

struct LoadedModule {
    void* handle = nullptr;
    int32_t startupResult = -1;
};

// Loads the module from its path and calls its Startup export. False with a message when the module
// cannot be loaded or has no Startup; a Startup that refuses is reported in startupResult (-1).
bool LoadPlugin(const std::string& path, LoadedModule* module, std::string* error);
void UnloadPlugin(LoadedModule* module);

// The module file next to the host program: Trelmor.dll, or libTrelmor.so.
std::string DefaultPluginPath();

// What the user picks, beyond the host's own rule: only figures lying wholly inside a window (corners in
// any order), only figures on given layers.
struct PickFilter {
    bool window = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<int32_t> layers;  // empty: any layer
};

// The segments a user would pick: every closed figure on a layer that is shown and has detection on
// (a hidden layer's figures cannot be picked), in drawing order, narrowed by the filter.
std::vector<int32_t> DetectableClosedFigures(const PickFilter& filter = PickFilter());

// The extents of a segment's resolved outline; false for a segment with no outline.
bool FigureExtents(int32_t segment, double* x0, double* y0, double* x1, double* y1);

struct CommandRun {
    int32_t startResult = -1;
    int32_t executeResult = -1;
    std::vector<int32_t> before;  // the segments before the start callback
    std::vector<int32_t> picked;
    std::vector<int32_t> made;  // segments that exist after the command and did not before
};

// One run of the command: the start callback, the selection (chosen after the start callback, as the
// layers' detection is the plug-in's to set), the execute callback with event 0, the end callback.
// False when no plug-in is registered.
bool RunCommand(CommandRun* run, std::string* error, const PickFilter& filter = PickFilter());
// RunCommand in its two steps, for a caller that works between the start callback (where the plug-in
// loads its settings) and the rest: StartCommand is false when no plug-in is registered, and then
// FinishCommand is not to be called.
bool StartCommand(CommandRun* run, std::string* error);
void FinishCommand(CommandRun* run, const PickFilter& filter = PickFilter());

// The settings event: the start callback (which installs the execute callback), the execute callback
// with event 7, the end callback. Answers the execute callback's result; false when nothing is registered.
bool RunSettingsEvent(int32_t* result, std::string* error);

}  // namespace vekhost
