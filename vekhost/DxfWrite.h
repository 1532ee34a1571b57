// Writing the stand-in's drawing as an ASCII DXF file: back into the file it came from, or as one of its own.
//
// A drawing read from a file is written back as that file, in its own version: everything the command
// did not change exactly as it was read, the figures it changed in place of the entities they came
// from, its new figures added with the layers and line types they need. A drawing built in the host is
// written as an R2000 file of its own: one layer per host layer, the host's line types, figures as
// polylines with bulges (circles as circles), parts as blocks. Both carry our own marks for what plain
// DXF cannot say (chamfers, corners' sharp vertices, the closed flag, part numbers).
#pragma once

#include <map>
#include <string>

#include "vekhost/DrawingLoad.h"

namespace vekhost {

struct WriteOptions {
    bool newOnly = false;  // only the figures the command made (a drawing to lay over the original)
};

struct WriteReport {
    std::string version;  // $ACADVER of the file written
    size_t figures = 0;   // figures written as entities of ours
    size_t entities = 0;  // entities of ours
    size_t parts = 0;
    size_t keptEntities = 0;             // the file's entities written back as they were read
    size_t rewritten = 0;                // figures the command changed, written in place of their entities
    size_t added = 0;                    // figures the command made
    std::map<std::string, int> changed;  // what the file cannot hold as the drawing does, by description
};

// The drawing as DXF text. False, with *error, when the drawing holds what the reader would refuse (a
// coordinate beyond the drawing's range, an arc it cannot hold): nothing is to be written then.
bool DxfText(const DrawingExtras& extras, std::string* text, WriteReport* report, std::string* error,
             const WriteOptions& options = WriteOptions());
// Writes it to `path` through a temporary file and a rename: the file is whole or untouched.
bool WriteDxfFile(const std::string& path, const DrawingExtras& extras, WriteReport* report, std::string* error,
                  const WriteOptions& options = WriteOptions());

}  // namespace vekhost
