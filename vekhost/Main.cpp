// vekhost: loads a drawing into the stand-in host, runs the plug-in's command on it, writes the results.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "vekhost/ConfigCommand.h"
#include "vekhost/Demo.h"
#include "vekhost/Module.h"
#include "vekhost/Picture.h"
#include "veklib/Build.h"

namespace {

const char* KindName(int32_t kind) {
    switch (kind) {
        case kKindLine: return "line";
        case kKindCircle: return "circle";
        case kKindArc: return "arc";
        case kKindCorner: return "corner";
        case kKindChamfer: return "chamfer";
        case kKindPoint: return "point";
        default: return "other";
    }
}

void PrintDrawing() {
    std::vector<int32_t> segs = vekbuild::AllSegments();
    std::printf("%zu figures\n", segs.size());
    for (int32_t seg : segs) {
        std::printf("  figure %d on layer %d, %s, %d elements:", seg, VekSgmGetLayer(seg),
                    VekFigIsClosed(seg) ? "closed" : "open", VekSgmGetElementCount(seg));
        for (int32_t e : vekbuild::ElementIds(seg)) {
            ElementRecord r{};
            FigureRef ref{0, e};
            VekFigGetFigure(&ref, &r);
            std::printf(" %s", KindName(r.kind));
        }
        std::printf("\n");
    }
}

void PrintMessages() {
    for (int32_t i = 0; i < VekHstMessageCount(); ++i)
        std::printf("%s %s\n", VekHstMessageKind(i) == kVekMessageBox ? "[message box]" : "[prompt]",
                    VekHstMessageText(i));
}

bool WritePictures(const std::string& png, const std::string& svg, const vekhost::PictureOptions& options) {
    std::string error;
    bool ok = true;
    if (!png.empty()) {
        if (vekhost::WritePng(png, options, &error)) std::printf("picture: %s\n", png.c_str());
        else ok = false, std::fprintf(stderr, "vekhost: %s\n", error.c_str());
    }
    if (!svg.empty()) {
        if (vekhost::WriteSvg(svg, options, &error)) std::printf("picture: %s\n", svg.c_str());
        else ok = false, std::fprintf(stderr, "vekhost: %s\n", error.c_str());
    }
    return ok;
}

int RunDemo(const std::string& png, const std::string& svg, const std::string& plugin, bool withPlugin) {
    std::vector<int32_t> ids = vekhost::BuildDemoDrawing();
    vekhost::PictureOptions options;
    options.title = "vekhost demo";
    if (withPlugin) {
        vekhost::LoadedModule module;
        std::string error;
        if (!vekhost::LoadPlugin(plugin, &module, &error)) {
            std::fprintf(stderr, "vekhost: %s\n", error.c_str());
            return 1;
        }
        if (module.startupResult != 0) {
            std::fprintf(stderr, "vekhost: %s: Startup refused (%d)\n", plugin.c_str(), module.startupResult);
            return 1;
        }
        vekhost::CommandRun run;
        if (!vekhost::RunCommand(&run, &error)) {
            std::fprintf(stderr, "vekhost: %s\n", error.c_str());
            return 1;
        }
        options.picked.insert(run.picked.begin(), run.picked.end());
        options.made.insert(run.made.begin(), run.made.end());
        std::printf("command: start %d, execute %d, %zu picked, %zu made\n", run.startResult, run.executeResult,
                    run.picked.size(), run.made.size());
    }
    PrintDrawing();
    PrintMessages();
    return WritePictures(png, svg, options) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"vekhost: the stand-in CAD host that runs the Trelmor clearance plug-in"};
    app.require_subcommand(1);
    std::string png, svg, plugin = vekhost::DefaultPluginPath();
    bool withPlugin = false;
    CLI::App* demo = app.add_subcommand("demo", "build the demo drawing, run the command on it, write its picture");
    demo->add_option("--png", png, "write a PNG picture here");
    demo->add_option("--svg", svg, "write an SVG picture here");
    demo->add_option("--plugin", plugin, "the plug-in module to load");
    demo->add_flag("--run", withPlugin, "load the plug-in and run its command on the demo drawing");
    CLI::App* config = app.add_subcommand("config", "list, get, set or reset the plug-in's settings")->prefix_command();
    config->set_help_flag();
    CLI11_PARSE(app, argc, argv);
    if (demo->parsed()) return RunDemo(png, svg, plugin, withPlugin);
    if (config->parsed()) return vekhost::RunConfigCommand(config->remaining());
    return 0;
}
