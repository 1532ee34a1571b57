// The host's root folder: the folder above the folder of the host's executable.
#pragma once

#include <string>

// Empty until Startup has registered successfully; the hole-diameter master files live under it.
extern std::string gRootFolder;

// The folder of the host's executable: what stands before the last path separator of its path.
std::string GetExeFolder();

// What stands before the last path separator of a path; empty when it holds none.
std::string CutAtLastSeparator(const std::string& path);
