// The host program's jobs.
#include "vekhost/Job.h"

#include <chrono>
#include <map>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "vekhost/FileOut.h"
#include "vekhost/Picture.h"
#include "vekhost/Progress.h"
#include "vekhost/Report.h"
#include "settings/Settings.h"
#include "vekhost/SettingsStore.h"
#include "veklib/Build.h"

namespace vekhost {

namespace {

using nlohmann::json;

// Texts of the drawing (layer and part names) may hold bytes that are not UTF-8: they are shown, not
// refused.
bool WriteJsonFile(const std::string& path, const json& j, std::string* error) {
    return WriteFileAtomically(path, j.dump(2, ' ', false, json::error_handler_t::replace) + "\n", error);
}

bool Load(const std::string& drawing, const LoadOptions& options, DrawingExtras* extras, LoadReport* report,
          Progress* progress, std::FILE* err) {
    VekHstReset();
    DxfError error;
    if (LoadDrawingFile(drawing, extras, report, &error, progress, options)) return true;
    std::fprintf(err, "vekhost: %s\n", ErrorText(error).c_str());
    return false;
}

bool WriteDrawing(const std::string& path, const DrawingExtras& extras, const WriteOptions& options,
                  WriteReport* report, std::FILE* out, std::FILE* err) {
    std::string error;
    if (!WriteDxfFile(path, extras, report, &error, options)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return false;
    }
    std::fprintf(out, "wrote %s (%s): %zu entities as read, %zu figures changed, %zu new\n", path.c_str(),
                 ReleaseName(report->version).c_str(), report->keptEntities, report->rewritten, report->added);
    for (const auto& kv : report->changed) std::fprintf(out, "  %d %s\n", kv.second, kv.first.c_str());
    return true;
}

using NamedSettings = std::vector<std::pair<const SettingValue*, std::string>>;

// The settings named on the command line: each must be a setting the plug-in has, with a text it reads
// back.
bool CheckSettings(const std::vector<std::pair<std::string, std::string>>& settings, NamedSettings* checked,
                   std::FILE* err) {
    for (const auto& s : settings) {
        const SettingValue* value = FindSettingValue(s.first);
        if (!value) {
            std::fprintf(err, "vekhost: --set %s: there is no such setting\n", s.first.c_str());
            return false;
        }
        std::string error;
        if (!SettingTextFits(*value, s.second, &error)) {
            std::fprintf(err, "vekhost: --set %s\n", error.c_str());
            return false;
        }
        checked->push_back({value, s.second});
    }
    return true;
}

bool LoadModule(const std::string& plugin, LoadedModule* module, std::FILE* err) {
    std::string error;
    if (!LoadPlugin(plugin, module, &error)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return false;
    }
    if (module->startupResult == 0) return true;
    std::fprintf(err, "vekhost: %s: Startup refused (%d)\n", plugin.c_str(), module->startupResult);
    UnloadPlugin(module);
    return false;
}

// --layers and the target layers (--set mLayer=CUT|6) may name layers: each becomes its number.
bool ResolveLayerNames(RunOptions* o, std::FILE* err) {
    std::string why;
    for (const std::string& name : o->layers) {
        int32_t layer = 0;
        if (!LayerOfName(name, &layer, &why)) return std::fprintf(err, "vekhost: --layers %s: %s\n", name.c_str(), why.c_str()), false;
        o->pick.layers.push_back(layer);
    }
    for (auto& s : o->settings) {
        if (s.first != "mLayer") continue;
        std::string numbers;
        if (!LayerListOfNames(s.second, &numbers, &why))
            return std::fprintf(err, "vekhost: --set mLayer=%s: %s\n", s.second.c_str(), why.c_str()), false;
        s.second = numbers;
    }
    return true;
}

json RunReportJson(const RunOptions& o, const CommandRun& run, const RunSummary& summary, const LoadReport& load,
                   const WriteReport* written, double seconds) {
    json figures = json::array();
    for (int32_t seg : run.made) figures.push_back(FigureJson(seg));
    json j{{"drawing", o.drawing},
           {"plugin", o.plugin},
           {"startResult", run.startResult},
           {"executeResult", run.executeResult},
           {"seconds", seconds},
           {"summary", RunSummaryJson(summary)},
           {"newFigures", figures},
           {"messages", MessagesJson()},
           {"layers", LayersJson()},
           {"load", LoadJson(load)}};
    if (written) j["write"] = WriteJson(*written);
    return j;
}

}  // namespace

bool WritePictures(const std::string& png, const std::string& svg, const PictureOptions& options, std::FILE* out,
                   std::FILE* err) {
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        const std::string& path = i == 0 ? png : svg;
        if (path.empty()) continue;
        std::string error;
        bool written = i == 0 ? WritePng(path, options, &error) : WriteSvg(path, options, &error);
        if (written)
            std::fprintf(out, "wrote %s\n", path.c_str());
        else
            std::fprintf(err, "vekhost: %s\n", error.c_str()), ok = false;
    }
    return ok;
}

bool SplitSetting(const std::string& text, std::pair<std::string, std::string>* setting) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    *setting = {text.substr(0, eq), text.substr(eq + 1)};
    return true;
}

int RunJob(const RunOptions& options, std::FILE* out, std::FILE* err) {
    Progress progress = options.progress ? TerminalProgress() : Progress{};
    DrawingExtras extras;
    LoadReport load;
    if (!Load(options.drawing, options.load, &extras, &load, &progress, err)) return kExitFailed;
    PrintLoadReport(options.drawing, load, out);
    // Layers may be named as the drawing names them: known only now that it is read.
    RunOptions o = options;
    if (!ResolveLayerNames(&o, err)) return kExitFailed;
    NamedSettings settings;
    if (!CheckSettings(o.settings, &settings, err)) return kExitFailed;
    LoadedModule module;
    if (!LoadModule(o.plugin, &module, err)) return kExitNoPlugin;
    // The settings are written as the dialog would, before the command's start reads them, and only once
    // the drawing and the module are known to be good: a run that cannot start changes nothing.
    for (const auto& s : settings) {
        std::string error;
        if (WriteSetting(*s.first, s.second, &error)) continue;
        std::fprintf(err, "vekhost: --set %s\n", error.c_str());
        UnloadPlugin(&module);
        return kExitFailed;
    }
    auto start = std::chrono::steady_clock::now();
    CommandRun run;
    std::string error;
    size_t candidates = DetectableClosedFigures(o.pick).size();
    Ticker* ticker = StartTicker(&progress, "running the command", candidates);
    bool ran = RunCommand(&run, &error, o.pick);
    StopTicker(ticker);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ran) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        UnloadPlugin(&module);
        return kExitNoPlugin;
    }
    RunSummary summary = SummariseRun(ReadSetting, run.picked.size(), run.made);
    PrintRunSummary(summary, out);
    std::fprintf(out, "%zu new figures in %.2f s (distances in drawing units: %s)\n", run.made.size(), seconds,
                 UnitsName(load.units).c_str());
    PrintMessages(out);
    bool ok = run.executeResult == 0;
    if (!ok) std::fprintf(err, "vekhost: the command's execute callback answered %d\n", run.executeResult);
    WriteReport written;
    if (!o.outDxf.empty()) ok = WriteDrawing(o.outDxf, extras, o.write, &written, out, err) && ok;
    PictureOptions picture;
    picture.unit = UnitsSymbol(load.units);
    picture.picked.insert(run.picked.begin(), run.picked.end());
    picture.made.insert(run.made.begin(), run.made.end());
    picture.greyOriginals = true;
    picture.title = o.drawing + ": " + std::to_string(run.made.size()) + " new figures";
    ok = WritePictures(o.png, o.svg, picture, out, err) && ok;
    if (!o.json.empty()) {
        json report = RunReportJson(o, run, summary, load, o.outDxf.empty() ? nullptr : &written, seconds);
        if (WriteJsonFile(o.json, report, &error))
            std::fprintf(out, "wrote %s\n", o.json.c_str());
        else
            std::fprintf(err, "vekhost: %s\n", error.c_str()), ok = false;
    }
    UnloadPlugin(&module);
    return ok ? kExitDone : kExitFailed;
}

int ShowJob(const ShowOptions& o, std::FILE* out, std::FILE* err) {
    DrawingExtras extras;
    LoadReport load;
    if (!Load(o.drawing, o.load, &extras, &load, nullptr, err)) return kExitFailed;
    PrintLoadReport(o.drawing, load, out);
    std::map<int32_t, size_t> perLayer;
    for (int32_t seg : vekbuild::AllSegments()) ++perLayer[VekSgmGetLayer(seg)];
    for (const auto& kv : perLayer) {
        std::string name = VekLyrGetName(kv.first);
        std::fprintf(out, "  layer %d%s%s%s: %zu figure%s%s\n", kv.first, name.empty() ? "" : " (", name.c_str(),
                     name.empty() ? "" : ")", kv.second, kv.second == 1 ? "" : "s",
                     VekLyrGetVisibility(kv.first) ? "" : ", hidden");
    }
    bool ok = true;
    WriteReport written;
    if (!o.outDxf.empty()) ok = WriteDrawing(o.outDxf, extras, WriteOptions(), &written, out, err);
    PictureOptions picture;
    picture.unit = UnitsSymbol(load.units);
    picture.title = o.drawing;
    ok = WritePictures(o.png, o.svg, picture, out, err) && ok;
    if (!o.json.empty()) {
        json figures = json::array();
        for (int32_t seg : vekbuild::AllSegments()) figures.push_back(FigureJson(seg));
        json j{{"drawing", o.drawing}, {"layers", LayersJson()}, {"figures", figures}, {"load", LoadJson(load)}};
        std::string error;
        if (WriteJsonFile(o.json, j, &error))
            std::fprintf(out, "wrote %s\n", o.json.c_str());
        else
            std::fprintf(err, "vekhost: %s\n", error.c_str()), ok = false;
    }
    return ok ? kExitDone : kExitFailed;
}

int SettingsJob(const std::string& plugin, std::FILE* out, std::FILE* err) {
    VekHstReset();
    LoadedModule module;
    if (!LoadModule(plugin, &module, err)) return kExitNoPlugin;
    VekHstSetInteractive(1);
    int32_t result = -1;
    std::string error;
    bool sent = RunSettingsEvent(&result, &error);
    PrintMessages(out);
    UnloadPlugin(&module);
    if (!sent) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return kExitNoPlugin;
    }
    if (result != 0) std::fprintf(err, "vekhost: the settings event answered %d\n", result);
    return result == 0 ? kExitDone : kExitFailed;
}

}  // namespace vekhost
