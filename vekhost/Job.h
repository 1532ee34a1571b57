// The host program's jobs: run the plug-in's command on a drawing file, show a drawing file, send the
// settings event. Each answers the program's exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "vekhost/Module.h"

namespace vekhost {

enum ExitStatus {
    kExitDone = 0,
    kExitFailed = 1,     // bad input, a refused setting, an output that cannot be written
    kExitUsage = 2,      // bad words on the command line
    kExitNoPlugin = 3,   // the plug-in module cannot be loaded, or its Startup refuses
    kExitRowFailed = 4,  // the command ran and every output was written, but a row did not make all it should
};

// The outputs a job is asked for; an empty path: none. A path that names a folder takes the drawing's
// name with the output's extension there. The JSON may go to standard output ("-"); the text that
// would go there then goes to standard error, so that standard output carries the JSON alone.
struct JobOutputs {
    std::string dxf, png, svg, json;
};

struct RunOptions {
    std::string drawing;
    JobOutputs outputs;
    std::string plugin;
    PickFilter pick;
    std::vector<std::string> layers;    // --layers: names or numbers, looked up once the drawing is read
    std::vector<std::string> settings;  // the words of every --set, NAME=VALUE, in order
    bool progress = true;               // on a terminal
    LoadOptions load;
    WriteOptions write;
};

// Checks the outputs (none may name the drawing or another output) and the settings, reads the drawing
// (refused whole on any fault), loads the plug-in, runs its command on the picked figures with the run's
// own settings (stored for its start only, then put back) and writes what was asked, all or nothing:
// the drawing with the new figures, its pictures, the JSON report; prints the summary per row, from the
// settings the run used, and the message log.
int RunJob(const RunOptions& options, std::FILE* out, std::FILE* err);

struct ShowOptions {
    std::string drawing;
    JobOutputs outputs;
    LoadOptions load;
};

// Reads the drawing and tells what it holds; writes it back, its pictures and its JSON when asked, all
// or nothing.
int ShowJob(const ShowOptions& options, std::FILE* out, std::FILE* err);

// Loads the plug-in and sends it the settings event (its settings dialog).
int SettingsJob(const std::string& plugin, std::FILE* out, std::FILE* err);

struct PictureOptions;
// Writes the pictures asked for (an empty path: none), both or neither, saying what was written; false
// when one cannot be.
bool WritePictures(const std::string& png, const std::string& svg, const PictureOptions& options, std::FILE* out,
                   std::FILE* err);

}  // namespace vekhost
