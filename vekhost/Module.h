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

// The segments a user would pick: every closed figure on a layer whose detection is on, in drawing order.
std::vector<int32_t> DetectableClosedFigures();

struct CommandRun {
    int32_t startResult = -1;
    int32_t executeResult = -1;
    std::vector<int32_t> picked;
    std::vector<int32_t> made;  // segments that exist after the command and did not before
};

// One run of the command: the start callback, the selection (chosen after the start callback, as the
// layers' detection is the plug-in's to set), the execute callback with event 0, the end callback.
// False when no plug-in is registered.
bool RunCommand(CommandRun* run, std::string* error);

}  // namespace vekhost
