// Loading the plug-in module and driving its command.
#include "vekhost/Module.h"

#include <algorithm>
#include <set>

#include "platform/Platform.h"
#include "veklib/Build.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vekhost {

namespace {
typedef int32_t (*StartupFunc)(void);

std::string ExeFolder() {
    std::string exe = platform::ExecutablePath();
    size_t at = exe.rfind(platform::kPathSeparator);
    return at == std::string::npos ? std::string(".") : exe.substr(0, at);
}
}  // namespace

std::string DefaultPluginPath() {
#if defined(_WIN32)
    return ExeFolder() + "\\Trelmor.dll";
#else
    return ExeFolder() + "/libTrelmor.so";
#endif
}

bool LoadPlugin(const std::string& path, LoadedModule* module, std::string* error) {
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (!h) {
        *error = path + ": cannot load the module (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    auto startup = reinterpret_cast<StartupFunc>(reinterpret_cast<void*>(GetProcAddress(h, "Startup")));
#else
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        *error = path + ": cannot load the module: " + (why ? why : "unknown reason");
        return false;
    }
    auto startup = reinterpret_cast<StartupFunc>(dlsym(h, "Startup"));
#endif
    if (!startup) {
        *error = path + ": the module has no Startup export";
#if defined(_WIN32)
        FreeLibrary(h);
#else
        dlclose(h);
#endif
        return false;
    }
    module->handle = reinterpret_cast<void*>(h);
    module->startupResult = startup();
    return true;
}

void UnloadPlugin(LoadedModule* module) {
    if (!module->handle) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(module->handle));
#else
    dlclose(module->handle);
#endif
    module->handle = nullptr;
}

std::vector<int32_t> DetectableClosedFigures() {
    std::vector<int32_t> picked;
    for (int32_t seg : vekbuild::AllSegments()) {
        int32_t layer = VekSgmGetLayer(seg);
        if (VekFigIsClosed(seg) && VekLyrHasLayer(layer) && VekLyrGetDetection(layer)) picked.push_back(seg);
    }
    return picked;
}

bool RunCommand(CommandRun* run, std::string* error) {
    if (!VekHstIsRegistered()) {
        *error = "no plug-in is registered with the host";
        return false;
    }
    std::vector<int32_t> before = vekbuild::AllSegments();
    run->startResult = VekHstRunStart();
    run->picked = DetectableClosedFigures();
    VekHstClearSelection();
    for (int32_t seg : run->picked) VekHstAddSelection(seg, 0);
    run->executeResult = VekHstHasExecute() ? VekHstExecute(0, 0, 0, 0) : -1;
    VekHstRunEnd();
    std::set<int32_t> old(before.begin(), before.end());
    run->made.clear();
    for (int32_t seg : vekbuild::AllSegments())
        if (!old.count(seg)) run->made.push_back(seg);
    return true;
}

}  // namespace vekhost
