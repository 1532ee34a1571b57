// Writing the stand-in's drawing as an R2000 ASCII DXF file: one layer per host layer, the host's ten
// line types, figures as polylines with bulges (circles as circles), parts as blocks, and our own marks
// for what plain DXF cannot say (chamfers, corners' sharp vertices, the closed flag, part numbers).
#pragma once

#include <map>
#include <string>

#include "vekhost/DrawingLoad.h"

namespace vekhost {

struct WriteReport {
    size_t figures = 0;
    size_t entities = 0;
    size_t parts = 0;
    size_t kept = 0;
    std::map<std::string, int> changed;  // what the file cannot hold as the drawing does, by description
};

// The drawing as DXF text.
std::string DxfText(const DrawingExtras& extras, WriteReport* report);
// Writes it to `path` through a temporary file and a rename: the file is whole or untouched.
bool WriteDxfFile(const std::string& path, const DrawingExtras& extras, WriteReport* report, std::string* error);

}  // namespace vekhost
