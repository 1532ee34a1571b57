// The host program's jobs: run the plug-in's command on a drawing file, show a drawing file, send the
// settings event. Each answers the program's exit status.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "vekhost/Module.h"

namespace vekhost {

enum ExitStatus {
    kExitDone = 0,
    kExitFailed = 1,    // bad input, a refused setting, an output that cannot be written
    kExitUsage = 2,     // bad words on the command line
    kExitNoPlugin = 3,  // the plug-in module cannot be loaded, or its Startup refuses
};

struct RunOptions {
    std::string drawing;
    std::string outDxf, png, svg, json;
    std::string plugin;
    PickFilter pick;
    std::vector<std::string> layers;                            // --layers: names or numbers, resolved once read
    std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order
    bool progress = true;                                       // on a terminal
    LoadOptions load;
    WriteOptions write;
};

// Reads the drawing (refused whole on any fault: nothing is written), writes the settings, loads the
// plug-in, runs its command on the picked figures and writes what was asked: the drawing with the new
// figures, its picture, the JSON report; prints the summary per row and the message log.
int RunJob(const RunOptions& options, std::FILE* out, std::FILE* err);

struct ShowOptions {
    std::string drawing;
    std::string outDxf, png, svg, json;
    LoadOptions load;
};

// Reads the drawing and tells what it holds; writes it back, its picture and its JSON when asked.
int ShowJob(const ShowOptions& options, std::FILE* out, std::FILE* err);

// Loads the plug-in and sends it the settings event (its settings dialog).
int SettingsJob(const std::string& plugin, std::FILE* out, std::FILE* err);

struct PictureOptions;
// Writes the pictures asked for (an empty path: none), saying what was written; false when one fails.
bool WritePictures(const std::string& png, const std::string& svg, const PictureOptions& options, std::FILE* out,
                   std::FILE* err);

// "NAME=VALUE" into its two parts; false without a name or an "=".
bool SplitSetting(const std::string& text, std::pair<std::string, std::string>* setting);

}  // namespace vekhost
