// Loading the plug-in module and driving its command.
#include "vekhost/Module.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Platform.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"
#include "veklib/Geom.h"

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
    // Cuts at the last separator, so /opt/vek/vekhost gives /opt/vek; a path without one gives the
    // current folder.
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
    // RTLD_NOW resolves the module's function symbols at once, so a missing one fails here with a
    // message instead of in the middle of a command. RTLD_LOCAL keeps its symbols from serving
    // modules loaded later.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // dlerror may answer null, which must not be turned into a string.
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
    // True is returned even when Startup refuses, so the caller has to look at startupResult too.
    // The handle is stored first and can be unloaded whatever Startup answers.
    module->handle = reinterpret_cast<void*>(h);
    module->startupResult = startup();
    return true;
}

void UnloadPlugin(LoadedModule* module) {
    // Together with the reset at the end, this makes a repeated call do nothing.
    if (!module->handle) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(module->handle));
#else
    dlclose(module->handle);
#endif
    module->handle = nullptr;
}

bool FigureExtents(int32_t segment, double* x0, double* y0, double* x1, double* y1) {
    std::vector<ElementRecord> recs = OutlineRecords(segment);
    // The four results are left untouched in this case, so a caller must not read them after
    // false.
    if (recs.empty()) return false;
    *x0 = *y0 = 1e300;
    *x1 = *y1 = -1e300;
    auto add = [&](Point2 p) {
        *x0 = std::min(*x0, p.x), *y0 = std::min(*y0, p.y), *x1 = std::max(*x1, p.x), *y1 = std::max(*y1, p.y);
    };
    for (const ElementRecord& r : recs) {
        if (r.kind == kKindLine) {
            add(LineStart(r));
            add(LineEnd(r));
            continue;
        }
        // Arcs reach their extreme points where they pass the four axis directions.
        bool circle = r.kind == kKindCircle;
        Point2 c = circle ? CircleCentre(r) : ArcCentre(r);
        double rad = circle ? CircleRadius(r) : ArcRadius(r);
        if (!circle) add(ArcStart(r)), add(ArcEnd(r));
        // The ends alone are not enough: a half circle of radius 10 about (0,0) from (10,0) over
        // the top to (-10,0) has both ends at y 0, and only the direction for q = 1 adds (0,10).
        for (int q = 0; q < 4; ++q)
            if (circle || vek::AngleOnArc(r, q * vek::kPi / 2))
                add(Point2{c.x + rad * std::cos(q * vek::kPi / 2), c.y + rad * std::sin(q * vek::kPi / 2)});
    }
    return true;
}

namespace {

bool PassesFilter(int32_t seg, const PickFilter& f) {
    int32_t layer = VekSgmGetLayer(seg);
    if (!f.layers.empty() && std::find(f.layers.begin(), f.layers.end(), layer) == f.layers.end()) return false;
    if (!f.window) return true;
    double x0, y0, x1, y1;
    // A figure without an outline has no extents to compare, so it fails as soon as a window is
    // set.
    if (!FigureExtents(seg, &x0, &y0, &x1, &y1)) return false;
    // Sorting the corners makes 120,80,0,0 the same window as 0,0,120,80. Touching the border
    // counts as inside.
    double wx0 = std::min(f.x0, f.x1), wx1 = std::max(f.x0, f.x1);
    double wy0 = std::min(f.y0, f.y1), wy1 = std::max(f.y0, f.y1);
    return x0 >= wx0 && x1 <= wx1 && y0 >= wy0 && y1 <= wy1;
}

}  // namespace

std::vector<int32_t> DetectableClosedFigures(const PickFilter& filter) {
    std::vector<int32_t> picked;
    for (int32_t seg : vekbuild::AllSegments()) {
        int32_t layer = VekSgmGetLayer(seg);
        if (!VekFigIsClosed(seg) || !VekLyrHasLayer(layer) || !VekLyrGetDetection(layer)) continue;
        if (!VekLyrGetVisibility(layer) || !PassesFilter(seg, filter)) continue;
        picked.push_back(seg);
    }
    return picked;
}

bool RunSettingsEvent(int32_t* result, std::string* error) {
    if (!VekHstIsRegistered()) {
        *error = "no plug-in is registered with the host";
        return false;
    }
    // The start callback must come first, as it installs the execute callback tested next. If
    // there is still none, the result is -1 and the function answers true all the same.
    VekHstRunStart();
    *result = VekHstHasExecute() ? VekHstExecute(7, 0, 0, 0) : -1;
    VekHstRunEnd();
    return true;
}

bool StartCommand(CommandRun* run, std::string* error) {
    if (!VekHstIsRegistered()) {
        *error = "no plug-in is registered with the host";
        return false;
    }
    // Taken ahead of the start callback, so a segment which that callback creates counts as made.
    run->before = vekbuild::AllSegments();
    run->startResult = VekHstRunStart();
    return true;
}

void FinishCommand(CommandRun* run, const PickFilter& filter) {
    run->picked = DetectableClosedFigures(filter);
    // Drops an earlier selection, so that the command sees exactly the figures in picked.
    VekHstClearSelection();
    for (int32_t seg : run->picked) VekHstAddSelection(seg, 0);
    run->executeResult = VekHstHasExecute() ? VekHstExecute(0, 0, 0, 0) : -1;
    VekHstRunEnd();
    // With segments 1 and 2 before and 1, 2 and 5 after, made is 5. A segment that the command
    // removed is not reported.
    std::set<int32_t> old(run->before.begin(), run->before.end());
    run->made.clear();
    for (int32_t seg : vekbuild::AllSegments())
        if (!old.count(seg)) run->made.push_back(seg);
}

bool RunCommand(CommandRun* run, std::string* error, const PickFilter& filter) {
    if (!StartCommand(run, error)) return false;
    FinishCommand(run, filter);
    return true;
}

}  // namespace vekhost
