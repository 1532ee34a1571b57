// The host program's jobs.
#include "vekhost/Job.h"

#include <chrono>
#include <map>

#include "settings/Settings.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "vekhost/Outputs.h"
#include "vekhost/Picture.h"
#include "vekhost/Progress.h"
#include "vekhost/Report.h"
#include "vekhost/SettingsStore.h"
#include "veklib/Build.h"

namespace vekhost {

namespace {

using nlohmann::json;

// Texts of the drawing (layer and part names) may hold bytes that are not UTF-8: they are shown, not
// refused.
std::string JsonText(const json& j) { return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n"; }

// Resets the host before reading, so a job starts from an empty host. `progress` may be null, as
// ShowJob passes it. A failure is printed here, and callers only choose the exit status.
bool Load(const std::string& drawing, const LoadOptions& options, DrawingExtras* extras, LoadReport* report,
          Progress* progress, std::FILE* err) {
    VekHstReset();
    DxfError error;
    if (LoadDrawingFile(drawing, extras, report, &error, progress, options)) return true;
    std::fprintf(err, "vekhost: %s\n", ErrorText(error).c_str());
    return false;
}

// Where the job's outputs go, checked against its drawing (none for the demo) before anything runs; an
// output naming a folder gets `named`'s name there. Answers 0, or the exit status with the reason said.
int PlanOutputs(const std::vector<std::string>& drawing, const std::string& named, const JobOutputs& asked,
                JobOutputs* planned, std::FILE* err) {
    // One row per output ties its option, the path asked, the place for the planned path and the
    // extension used in a folder. A new kind of output needs a row here to be checked at all.
    struct Slot {
        const char* option;
        const std::string* path;
        std::string* out;
        const char* extension;
    } slots[] = {{"-o", &asked.dxf, &planned->dxf, ".dxf"},
                 {"--png", &asked.png, &planned->png, ".png"},
                 {"--svg", &asked.svg, &planned->svg, ".svg"},
                 {"--json", &asked.json, &planned->json, ".json"}};
    std::vector<OutputFile> outputs;
    for (const Slot& s : slots) {
        // The planned path stays empty for an output not asked for, and the later steps read an
        // empty path as nothing to do. Callers therefore pass a fresh `planned`.
        if (s.path->empty()) continue;
        // The JSON row is recognised by the address of its planned path, the one place where a
        // dash is accepted.
        if (*s.path == kStandardOutput && s.out != &planned->json) {
            std::fprintf(err, "vekhost: %s -: only --json writes to standard output\n", s.option);
            return kExitUsage;
        }
        *s.out = OutputFor(*s.path, named, s.extension, false);
        outputs.push_back(OutputFile{s.option, *s.out});
    }
    std::string error;
    // The check runs after the loop so that it sees all outputs together, with folders already
    // turned into file names; two options that end at the same file can only be noticed then.
    int status = CheckOutputs(drawing, outputs, &error);
    if (status != 0) std::fprintf(err, "vekhost: %s\n", error.c_str());
    return status;
}

// The pictures' bytes into `pending`; false, said, when one cannot be drawn.
bool AddPictures(const JobOutputs& paths, const PictureOptions& picture, std::vector<PendingOutput>* pending,
                 std::FILE* err) {
    // Pass 0 draws the PNG and pass 1 the SVG. The bytes only gather in memory, so when the second
    // fails after the first succeeded the caller drops `pending` and no file has been touched.
    for (int i = 0; i < 2; ++i) {
        const std::string& path = i == 0 ? paths.png : paths.svg;
        if (path.empty()) continue;
        std::string bytes, error;
        if (!(i == 0 ? PngBytes(picture, &bytes, &error) : SvgBytes(picture, &bytes, &error))) {
            std::fprintf(err, "vekhost: %s: %s; nothing was written\n", path.c_str(), error.c_str());
            return false;
        }
        pending->push_back(PendingOutput{path, std::move(bytes)});
    }
    return true;
}

// Writes them all or none, then says what was written; the drawing's line tells what the file holds.
bool WriteAll(const std::vector<PendingOutput>& pending, const std::string& dxf, const WriteReport& report,
              std::FILE* out, std::FILE* say, std::FILE* err) {
    std::string error;
    if (!WriteOutputs(pending, out, &error)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return false;
    }
    for (const PendingOutput& p : pending) {
        // The JSON sent to standard output gets no line of its own, since no file was written for
        // it.
        if (p.path == kStandardOutput) continue;
        // Only the drawing's path gets the detailed line with its counts. WritePictures passes an
        // empty `dxf`, which no pending output matches, so its empty report is not printed.
        if (p.path != dxf) {
            std::fprintf(say, "wrote %s\n", p.path.c_str());
            continue;
        }
        std::fprintf(say, "wrote %s (%s): %zu entities as read, %zu figures changed, %zu new\n", p.path.c_str(),
                     ReleaseName(report.version).c_str(), report.keptEntities, report.rewritten, report.added);
        for (const auto& kv : report.changed) std::fprintf(say, "  %d %s\n", kv.second, kv.first.c_str());
    }
    return true;
}

// A module whose Startup refuses is unloaded here. The caller owes an UnloadPlugin only after
// true.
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

// Reads figures, messages and layers from the live host, so it must run before anything resets it.
// `used` holds the settings the plug-in found at its start, not those stored now.
json RunReportJson(const RunOptions& o, const CommandRun& run, const RunSummary& summary, const LoadReport& load,
                   const StoredSettings& used, const WriteReport* written, double seconds) {
    json figures = json::array();
    for (int32_t seg : run.made) figures.push_back(FigureJson(seg));
    json j{{"drawing", o.drawing},
           {"plugin", o.plugin},
           {"startResult", run.startResult},
           {"executeResult", run.executeResult},
           {"seconds", seconds},
           {"settings", used},
           {"summary", RunSummaryJson(summary)},
           {"newFigures", figures},
           {"messages", MessagesJson()},
           {"layers", LayersJson()},
           {"load", LoadJson(load)}};
    // Null when no drawing was asked for; the report then has no "write" key rather than one full
    // of zeros.
    if (written) j["write"] = WriteJson(*written);
    return j;
}

// The drawing as DXF text into `pending`; false, said, when it holds what its reader would refuse.
bool AddDrawing(const DrawingExtras& extras, const std::string& path, const WriteOptions& options,
                std::vector<PendingOutput>* pending, WriteReport* written, std::FILE* err) {
    // No drawing asked for counts as success, and `written` keeps its initial values.
    if (path.empty()) return true;
    std::string text, error;
    if (!DxfText(extras, &text, written, &error, options)) {
        std::fprintf(err, "vekhost: %s: %s; nothing was written\n", path.c_str(), error.c_str());
        return false;
    }
    pending->push_back(PendingOutput{path, std::move(text)});
    return true;
}

// --layers and the target layers (--set mLayer=CUT|6) may name layers as the drawing does: each name
// becomes its layer's number. False, said, for a name the drawing has no layer of.
bool ResolveLayerNames(RunOptions* o, std::FILE* err) {
    // Works on the caller's own copy of the options: layer numbers are added to the pick filter,
    // and the setting words are rewritten in place for the parse that follows. The host must
    // already hold the drawing, as its layers are what the names are looked up in.
    std::string why;
    for (const std::string& name : o->layers) {
        int32_t layer = 0;
        if (!LayerOfName(name, &layer, &why))
            return std::fprintf(err, "vekhost: --layers %s: %s\n", name.c_str(), why.c_str()), false;
        o->pick.layers.push_back(layer);
    }
    for (std::string& word : o->settings)
        if (!ResolveTargetLayers(&word, &why))
            return std::fprintf(err, "vekhost: --set %s: %s\n", word.c_str(), why.c_str()), false;
    return true;
}

// The command's start callback inside the step that stores the run's settings and puts them back;
// *used: the settings as the plug-in found them. Answers 0 or the exit status, said.
int StartWithSettings(const std::vector<RunSetting>& settings, CommandRun* run, StoredSettings* used, bool* storeKept,
                      std::FILE* err) {
    // Two results come back separately: whether the command started, and whether the settings
    // store was kept. A started command with a store failure still answers 0 with *storeKept
    // false, so that the run can finish and RunJob fails it at the end.
    bool started = false;
    std::string startError, error;
    *storeKept = WithRunSettings(
        settings, [&] { started = StartCommand(run, &startError); }, used, &error);
    if (!*storeKept) std::fprintf(err, "vekhost: %s\n", error.c_str());
    if (started) return 0;
    if (!startError.empty()) std::fprintf(err, "vekhost: %s\n", startError.c_str());
    // An explanation from StartCommand means the plug-in could not be started as such, status 3.
    // Without one the start was refused or never reached, status 1.
    return startError.empty() ? kExitFailed : kExitNoPlugin;
}

}  // namespace

bool WritePictures(const std::string& png, const std::string& svg, const PictureOptions& options, std::FILE* out,
                   std::FILE* err) {
    JobOutputs paths;
    // There is no drawing to protect here, so the list is empty; a folder gets files named after
    // "demo", such as demo.png.
    if (PlanOutputs({}, "demo", JobOutputs{std::string(), png, svg, std::string()}, &paths, err) != 0) return false;
    std::vector<PendingOutput> pending;
    return AddPictures(paths, options, &pending, err) && WriteAll(pending, std::string(), WriteReport{}, out, out, err);
}

int RunJob(const RunOptions& options, std::FILE* out, std::FILE* err) {
    // With the JSON on standard output, all other text moves to `err` so that a program reading
    // the JSON meets nothing else.
    std::FILE* say = options.outputs.json == kStandardOutput ? err : out;
    JobOutputs paths;
    if (int status = PlanOutputs({options.drawing}, options.drawing, options.outputs, &paths, err)) return status;
    // The target layers may be named as the drawing names them: checked as numbers until it is read.
    std::vector<RunSetting> settings;
    std::string error;
    // A first parse, with layer names replaced by numbers, catches a bad setting before the
    // drawing is read, which may take long. The parse after ResolveLayerNames gives the values the
    // run uses.
    if (!ParseRunSettings(WithLayerNamesAsNumbers(options.settings), &settings, &error)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return kExitFailed;
    }
    Progress progress = options.progress ? TerminalProgress() : Progress{};
    DrawingExtras extras;
    LoadReport load;
    if (!Load(options.drawing, options.load, &extras, &load, &progress, err)) return kExitFailed;
    PrintLoadReport(options.drawing, load, say);
    // A copy, because resolving the layer names changes the pick filter and the setting words
    // while `options` is const.
    RunOptions o = options;
    // ResolveLayerNames prints its own reason and leaves `error` empty, so the line below speaks
    // only for a failed parse and nothing is said twice.
    if (!ResolveLayerNames(&o, err) || !ParseRunSettings(o.settings, &settings, &error)) {
        if (!error.empty()) std::fprintf(err, "vekhost: %s\n", error.c_str());
        return kExitFailed;
    }
    LoadedModule module;
    if (!LoadModule(o.plugin, &module, err)) return kExitNoPlugin;
    // The time covers the start with its settings step and the command itself, but neither reading
    // the drawing nor loading the plug-in.
    auto start = std::chrono::steady_clock::now();
    CommandRun run;
    StoredSettings used;
    bool storeKept = true;
    // The plug-in is loaded from here on, so each way out has to unload it. A store failure alone
    // does not leave here: it is kept in `storeKept`.
    if (int status = StartWithSettings(settings, &run, &used, &storeKept, err)) {
        UnloadPlugin(&module);
        return status;
    }
    // The ticker runs only around FinishCommand and takes as its total the closed figures the pick
    // filter can find. It is stopped before the summary is printed, so that the two do not mix on
    // a terminal.
    Ticker* ticker = StartTicker(&progress, "running the command", DetectableClosedFigures(o.pick).size());
    FinishCommand(&run, o.pick);
    StopTicker(ticker);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The summary looks settings up in `used`, because the store has been put back by now and
    // would answer with other values. A name not found answers false and leaves *text alone.
    auto readUsed = [&used](const std::string& name, std::string* text) {
        auto found = used.find(name);
        if (found == used.end()) return false;
        *text = found->second;
        return true;
    };
    RunSummary summary = SummariseRun(readUsed, run.picked.size(), run.made);
    PrintRunSummary(summary, say);
    std::fprintf(say, "%zu new figures in %.2f s (distances in drawing units: %s)\n", run.made.size(), seconds,
                 UnitsName(load.units).c_str());
    PrintMessages(say);
    // A failed command or store does not end the job: its outputs are still written for
    // inspection, and `ok` only decides the exit status.
    bool ok = run.executeResult == 0 && storeKept;
    if (run.executeResult != 0)
        std::fprintf(err, "vekhost: the command's execute callback answered %d\n", run.executeResult);

    std::vector<PendingOutput> pending;
    WriteReport written;
    // Each step needs the one before: if the drawing cannot be made, no picture is drawn, no JSON
    // is built and WriteAll is not reached, so no output file changes.
    bool drawing = AddDrawing(extras, paths.dxf, o.write, &pending, &written, err);
    PictureOptions picture;
    picture.unit = UnitsSymbol(load.units);
    // The picked and new figures are handed over as sets so that the picture can tell them from
    // the rest of the drawing.
    picture.picked.insert(run.picked.begin(), run.picked.end());
    picture.made.insert(run.made.begin(), run.made.end());
    picture.greyOriginals = true;
    picture.title = o.drawing + ": " + std::to_string(run.made.size()) + " new figures";
    bool drawn = drawing && AddPictures(paths, picture, &pending, err);
    // The JSON comes last because it includes `written`, which AddDrawing fills.
    if (drawn && !paths.json.empty()) {
        json report = RunReportJson(o, run, summary, load, used, paths.dxf.empty() ? nullptr : &written, seconds);
        pending.push_back(PendingOutput{paths.json, JsonText(report)});
    }
    // `ok` stands last on purpose: put first, a failed command would skip WriteAll and leave the
    // user without outputs.
    ok = drawn && WriteAll(pending, paths.dxf, written, out, say, err) && ok;
    UnloadPlugin(&module);
    // A general failure outranks a failed row: status 4 is answered only when the command, the
    // store and the writing all succeeded.
    if (!ok) return kExitFailed;
    return AnyRowFailed(summary) ? kExitRowFailed : kExitDone;
}

int ShowJob(const ShowOptions& o, std::FILE* out, std::FILE* err) {
    std::FILE* say = o.outputs.json == kStandardOutput ? err : out;
    JobOutputs paths;
    // The paths are settled before the drawing is read, so a wrong one costs no loading time.
    if (int status = PlanOutputs({o.drawing}, o.drawing, o.outputs, &paths, err)) return status;
    DrawingExtras extras;
    LoadReport load;
    if (!Load(o.drawing, o.load, &extras, &load, nullptr, err)) return kExitFailed;
    PrintLoadReport(o.drawing, load, say);
    // The map lists layers by ascending number, and only those that hold figures. A hidden layer 3
    // named CUT with one figure prints as "layer 3 (CUT): 1 figure, hidden".
    std::map<int32_t, size_t> perLayer;
    for (int32_t seg : vekbuild::AllSegments()) ++perLayer[VekSgmGetLayer(seg)];
    for (const auto& kv : perLayer) {
        std::string name = VekLyrGetName(kv.first);
        std::fprintf(say, "  layer %d%s%s%s: %zu figure%s%s\n", kv.first, name.empty() ? "" : " (", name.c_str(),
                     name.empty() ? "" : ")", kv.second, kv.second == 1 ? "" : "s",
                     VekLyrGetVisibility(kv.first) ? "" : ", hidden");
    }
    std::vector<PendingOutput> pending;
    WriteReport written;
    // As in RunJob, every output is prepared in memory first; an early return leaves all files as
    // they were.
    if (!AddDrawing(extras, paths.dxf, WriteOptions(), &pending, &written, err)) return kExitFailed;
    PictureOptions picture;
    picture.unit = UnitsSymbol(load.units);
    picture.title = o.drawing;
    if (!AddPictures(paths, picture, &pending, err)) return kExitFailed;
    if (!paths.json.empty()) {
        json figures = json::array();
        // All figures of the drawing are reported here, where RunJob lists only the new ones.
        for (int32_t seg : vekbuild::AllSegments()) figures.push_back(FigureJson(seg));
        json j{{"drawing", o.drawing}, {"layers", LayersJson()}, {"figures", figures}, {"load", LoadJson(load)}};
        pending.push_back(PendingOutput{paths.json, JsonText(j)});
    }
    return WriteAll(pending, paths.dxf, written, out, say, err) ? kExitDone : kExitFailed;
}

int SettingsJob(const std::string& plugin, std::FILE* out, std::FILE* err) {
    VekHstReset();
    LoadedModule module;
    if (!LoadModule(plugin, &module, err)) return kExitNoPlugin;
    // Set after the plug-in is loaded and before the event, whose dialog needs a user present.
    VekHstSetInteractive(1);
    // Starts as a failure value, so that only an answer from the plug-in can turn it into 0.
    int32_t result = -1;
    std::string error;
    bool sent = RunSettingsEvent(&result, &error);
    // Messages are printed before either failure is looked at, so what the plug-in logged is shown
    // even when the event failed.
    PrintMessages(out);
    UnloadPlugin(&module);
    // An event that could not be sent is status 3, like a plug-in that does not load; one that was
    // sent but answered other than 0 is status 1.
    if (!sent) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return kExitNoPlugin;
    }
    if (result != 0) std::fprintf(err, "vekhost: the settings event answered %d\n", result);
    return result == 0 ? kExitDone : kExitFailed;
}

}  // namespace vekhost
