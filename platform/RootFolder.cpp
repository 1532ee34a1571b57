// The host's root folder and the executable's folder.
#include "platform/RootFolder.h"

#include "platform/Platform.h"

std::string gRootFolder;

std::string CutAtLastSeparator(const std::string& path) {
    size_t at = path.rfind(platform::kPathSeparator);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string GetExeFolder() { return CutAtLastSeparator(platform::ExecutablePath()); }
