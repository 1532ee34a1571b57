// vekhost: loads a drawing into the stand-in host, runs the plug-in's command on it, writes the results.
#include <cmath>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "vekhost/Batch.h"
#include "vekhost/ConfigCommand.h"
#include "vekhost/Demo.h"
#include "vekhost/DxfCommandLine.h"
#include "vekhost/Job.h"
#include "vekhost/Module.h"
#include "vekhost/Picture.h"
#include "vekhost/Report.h"
#include "veklib/Build.h"

namespace {

const char kVersion[] = "0.9";

// CLI11 prints this below the main help, as the footer set in main. The command and option names
// in it are plain text that nothing checks, so a renamed option has to be changed here too.
const char kExamples[] = R"(
Examples:
  vekhost run examples/dieplate.dxf -o out.dxf --png out.png --json out.json
      run the clearance command on every closed figure the plug-in lets you pick
  vekhost run plate.dxf --layers 6 --window 0,0,120,80 -o out.dxf
      pick only the figures on layer 6 lying inside the window (0,0)-(120,80)
  vekhost run plate.dxf --set mIsCheck11=1 --set mOffset11=4 -o out.dxf
      run with two settings of this run's own (the stored ones stay as they are)
  vekhost run plates/ -o done/ --png done/ --json done/
      run every drawing of a folder, several at once; done/ gets plate.dxf, plate.png, plate.json
  vekhost run plate.dxf --json - | jq .summary
      the report on standard output (the summary goes to standard error)
  vekhost show plate.dxf --png plate.png --json plate.json
      tell what a drawing holds, draw it
  vekhost config list
      every setting with its stored text
  vekhost config set mOffset11 4
      store a setting, as the dialog would
  vekhost settings
      open the plug-in's settings dialog
  vekhost demo --png demo.png
      build a small drawing and draw it

No output may name the drawing or another output. Every output is written whole, and when one cannot
be written none is.

Exit status: 0 done, 1 bad input or an output that cannot be written, 2 bad words (outputs that name
the drawing or each other among them), 3 the plug-in module cannot be loaded, 4 (run) a row failed: it
made less than it should. A run over several drawings answers the highest status of its drawings.)";

// Everything the subcommands' options are read into.
struct Options {
    // The plugin path in here is shared: run, settings and demo each bind their own --plugin to
    // it, which cannot clash because main lets exactly one subcommand through.
    vekhost::RunOptions run;
    vekhost::ShowOptions show;
    std::vector<std::string> drawings;
    // Empty when --window is not given, which is how Run tells that there is no window. Otherwise
    // it holds four numbers, the x and y of one corner and then of the other.
    std::vector<double> window;
    std::vector<std::string> layers;
    // Zero means that -j was not given. The range check of 1 to 64 looks only at a value from the
    // command line, so this default gets past it.
    int jobs = 0;
    std::string demoPng, demoSvg;
    bool demoRun = false;
    CLI::App* config = nullptr;  // its words are the config command's own
};

// ---- run ------------------------------------------------------------------------------------------

void DefineRun(CLI::App* app, Options* o) {
    // CLI11 keeps the addresses of the fields and fills them while parsing, so nothing is set yet
    // when this function returns. As DRAWING is required, the list has at least one entry by the
    // time Run is called.
    app->add_option("DRAWING", o->drawings, "the drawings (ASCII DXF, R12 to R2018), or folders of them")->required();
    app->add_option("-o,--output", o->run.outputs.dxf,
                    "write the drawing with the new figures here (DXF of its version)");
    app->add_option("--png", o->run.outputs.png, "write a picture of the run here (PNG)");
    app->add_option("--svg", o->run.outputs.svg, "write a picture of the run here (SVG)");
    app->add_option("--json", o->run.outputs.json, "write the run's report here (JSON; - for standard output)");
    // The comma splits one word into its values, and four are needed: 0,0,120,80 is taken, while
    // 0,0,120 alone is refused by the parser.
    app->add_option("--window", o->window, "pick only figures inside X1,Y1,X2,Y2")->delimiter(',')->expected(4);
    app->add_option("--layers", o->layers, "pick only figures on these layers, by number or name, as 6,CUT")
        ->delimiter(',');
    app->add_option("--set", o->run.settings,
                    "use VALUE for the setting NAME in this run only (repeatable; vekhost config set stores one)")
        ->type_name("NAME=VALUE");
    app->add_option("--plugin", o->run.plugin, "the plug-in module to load");
    app->add_option("-j,--jobs", o->jobs, "with several drawings, how many run at once (default: one per processor)")
        ->check(CLI::Range(1, 64));
    // The same helper serves show, which passes nullptr in place of the write options.
    vekhost::AddDrawingOptions(app, &o->run.load, &o->run.write);
    app->footer(
        "With several drawings or a folder, each in a process of its own, every output names a folder\n"
        "(made when missing) that gets each drawing's name with the output's extension.");
}

int Run(Options& o) {
    // The refusals below use the comma operator: the message is printed, the character count is
    // dropped, and the exit status is what the function returns.
    if (!o.window.empty()) {
        // Words such as nan or inf can parse as doubles. NaN has no order, so the minimum, maximum
        // and comparisons of the window test would mean nothing; the run is refused before a
        // drawing is read.
        for (double v : o.window)
            if (!std::isfinite(v))
                return std::fprintf(stderr, "vekhost: --window: not a number\n"), vekhost::kExitUsage;
        o.run.pick.window = true;
        o.run.pick.x0 = o.window[0], o.run.pick.y0 = o.window[1], o.run.pick.x1 = o.window[2],
        o.run.pick.y1 = o.window[3];
    }
    // Names are looked up once the drawing is read; a number out of the host's range is plainly no layer.
    for (const std::string& layer : o.layers) {
        long long n = 0;
        char rest = 0;
        // The trailing %c makes the count 1 only when the whole word is a number: 6 gives 1, 6A
        // gives 2 and CUT gives 0, and the last two go on as names. Thus 1000000 is refused here,
        // while 999999 passes.
        if (std::sscanf(layer.c_str(), "%lld%c", &n, &rest) == 1 && (n < 0 || n > 999999))
            return std::fprintf(stderr, "vekhost: --layers: %s is not a layer number\n", layer.c_str()),
                   vekhost::kExitUsage;
    }
    o.run.layers = o.layers;
    // A batch gets the whole list and a copy of the run options, in which the single drawing is
    // not set here; one job gets its drawing through that field instead.
    if (vekhost::IsBatch(o.drawings)) {
        vekhost::BatchOptions batch;
        batch.drawings = o.drawings;
        batch.run = o.run;
        batch.jobs = o.jobs;
        return vekhost::RunBatch(batch, stdout, stderr);
    }
    o.run.drawing = o.drawings.front();
    return vekhost::RunJob(o.run, stdout, stderr);
}

// ---- show -----------------------------------------------------------------------------------------

void DefineShow(CLI::App* app, Options* o) {
    app->add_option("DRAWING.dxf", o->show.drawing, "the drawing (ASCII DXF, R12 to R2018)")->required();
    app->add_option("-o,--output", o->show.outputs.dxf, "write the drawing back here (DXF of its version)");
    app->add_option("--png", o->show.outputs.png, "write its picture here (PNG)");
    app->add_option("--svg", o->show.outputs.svg, "write its picture here (SVG)");
    app->add_option("--json", o->show.outputs.json, "write its layers and figures here (JSON; - for standard output)");
    vekhost::AddDrawingOptions(app, &o->show.load, nullptr);
}

int Show(Options& o) { return vekhost::ShowJob(o.show, stdout, stderr); }

// ---- settings -------------------------------------------------------------------------------------

void DefineSettings(CLI::App* app, Options* o) {
    app->add_option("--plugin", o->run.plugin, "the plug-in module to load");
}

int Settings(Options& o) { return vekhost::SettingsJob(o.run.plugin, stdout, stderr); }

// ---- demo -----------------------------------------------------------------------------------------

void DefineDemo(CLI::App* app, Options* o) {
    app->add_option("--png", o->demoPng, "write a PNG picture here");
    app->add_option("--svg", o->demoSvg, "write an SVG picture here");
    app->add_option("--plugin", o->run.plugin, "the plug-in module to load");
    app->add_flag("--run", o->demoRun, "load the plug-in and run its command on the demo drawing");
}

// Builds the sample in a reset host, runs the command on it if asked, lists the figures on
// standard output and then writes the pictures. Without --run no module is loaded.
int Demo(Options& o) {
    VekHstReset();
    vekhost::BuildDemoDrawing();
    vekhost::PictureOptions picture;
    picture.title = "vekhost demo";
    vekhost::LoadedModule module;
    if (o.demoRun) {
        std::string error;
        // Two failures meet here. A module that cannot be loaded leaves a text in error; one whose
        // Startup answers anything but 0 still counts as loaded and leaves error empty, so the
        // fixed text is printed.
        if (!vekhost::LoadPlugin(o.run.plugin, &module, &error) || module.startupResult != 0) {
            std::fprintf(stderr, "vekhost: %s\n", error.empty() ? "Startup refused" : error.c_str());
            return vekhost::kExitNoPlugin;
        }
        vekhost::CommandRun run;
        if (!vekhost::RunCommand(&run, &error))
            return std::fprintf(stderr, "vekhost: %s\n", error.c_str()), vekhost::kExitNoPlugin;
        picture.picked.insert(run.picked.begin(), run.picked.end());
        picture.made.insert(run.made.begin(), run.made.end());
        picture.greyOriginals = true;
        std::printf("command: start %d, execute %d, %zu picked, %zu made\n", run.startResult, run.executeResult,
                    run.picked.size(), run.made.size());
    }
    // Read after the command, so that figures it made are listed as well.
    std::vector<int32_t> segs = vekbuild::AllSegments();
    std::printf("%zu figures\n", segs.size());
    for (int32_t seg : segs) {
        // The keys layer, closed, elements and kind must match what FigureJson writes: get throws
        // when a value has another type, and a missing key read through f becomes null, which is
        // such a case.
        nlohmann::json f = vekhost::FigureJson(seg);
        std::printf("  figure %d on layer %d, %s, %zu elements:", seg, f["layer"].get<int>(),
                    f["closed"].get<bool>() ? "closed" : "open", f["elements"].size());
        for (const auto& e : f["elements"]) std::printf(" %s", e["kind"].get<std::string>().c_str());
        std::printf("\n");
    }
    vekhost::PrintMessages(stdout);
    int status = vekhost::WritePictures(o.demoPng, o.demoSvg, picture, stdout, stderr) ? vekhost::kExitDone
                                                                                       : vekhost::kExitFailed;
    // Also reached without --run; the handle is then null and the call returns at once.
    vekhost::UnloadPlugin(&module);
    return status;
}

// ---- config ---------------------------------------------------------------------------------------

void DefineConfig(CLI::App* app, Options* o) {
    // An unknown word is no error for this subcommand: CLI11 stops parsing there and leaves the
    // rest in remaining(), which Config hands on.
    app->prefix_command();
    // Called without arguments, this removes the subcommand's help flag, so --help reaches the
    // config command as an ordinary word.
    app->set_help_flag();
    o->config = app;
}

int Config(Options& o) { return vekhost::RunConfigCommand(o.config->remaining()); }

// The subcommands: each defines its options and runs when it was named. A further subcommand joins by
// one row here.
struct Subcommand {
    const char* name;
    const char* description;
    // Called for every row before parsing, whereas run is called only for the row that was named,
    // and its value becomes the exit status of the process.
    void (*define)(CLI::App* app, Options* o);
    int (*run)(Options& o);
};

const Subcommand kSubcommands[] = {
    {"run", "run the clearance command on drawings and write the results", DefineRun, Run},
    {"show", "tell what a drawing holds; write it back, its picture, its figures as JSON", DefineShow, Show},
    {"config", "list, get, set or reset the plug-in's settings", DefineConfig, Config},
    {"settings", "open the plug-in's settings dialog (the settings event)", DefineSettings, Settings},
    {"demo", "build the demo drawing, run the command on it, write its picture", DefineDemo, Demo},
};

// The first word that is no option must be a command; one that is not is named, with the commands.
int RefuseUnknownCommand(int argc, char** argv) {
    // Runs ahead of the CLI11 parser and judges only the first word without a leading dash. With
    // "rnu plate.dxf" it stops at rnu and lists the commands; with --version alone there is no
    // such word, and 0 leaves the matter to the parser.
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (!word.empty() && word[0] == '-') continue;
        std::string names;
        for (const Subcommand& s : kSubcommands) {
            if (word == s.name) return 0;
            names += (names.empty() ? "" : ", ") + std::string(s.name);
        }
        std::fprintf(stderr, "vekhost: %s is not a command; the commands are %s (see vekhost --help)\n", word.c_str(),
                     names.c_str());
        return vekhost::kExitUsage;
    }
    return 0;
}

std::string VersionText() {
#if defined(_WIN32)
    const char* system = "Windows";
#else
    const char* system = "Linux";
#endif
#if defined(TRELMOR_HAVE_CAIRO)
    const char* pictures = "PNG and SVG pictures";
#else
    const char* pictures = "no pictures";
#endif
    // The path shown is the default one, whatever --plugin says.
    return std::string("vekhost ") + kVersion + " (" + system + " build, " + pictures + "; plug-in " +
           vekhost::DefaultPluginPath() + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = RefuseUnknownCommand(argc, argv)) return status;
    CLI::App app{"vekhost: the stand-in CAD host that runs the Trelmor clearance plug-in"};
    app.require_subcommand(1);
    app.footer(kExamples);
    app.set_version_flag("--version", VersionText());
    // Paths such as /work/plate.dxf are paths on every system, never options (subcommands inherit this).
    app.allow_windows_style_options(false);
    // The options defined below point into this object, so it must stay in place until parsing is
    // over.
    Options o;
    // Set before parsing, so it stands whenever --plugin is left out.
    o.run.plugin = vekhost::DefaultPluginPath();
    std::vector<std::pair<const Subcommand*, CLI::App*>> subs;
    // Taken by reference because the address of the row is kept in subs; a copy would be gone
    // after each turn of the loop.
    for (const Subcommand& s : kSubcommands) {
        CLI::App* sub = app.add_subcommand(s.name, s.description);
        s.define(sub, &o);
        subs.push_back({&s, sub});
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help or the version also arrive as a ParseError; exit prints their text and
        // returns 0. CLI11's other codes are folded into the one usage status.
        int status = app.exit(e);
        return status == 0 ? vekhost::kExitDone : vekhost::kExitUsage;
    }
    for (const auto& s : subs)
        if (s.second->parsed()) return s.first->run(o);
    return vekhost::kExitUsage;
}
