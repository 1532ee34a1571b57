// Fresh folders for tests that write files.
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace testsupport {

std::string FreshFolder(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TRELMOR_BUILD_DIR) / "tests-tmp" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::string s = dir.string();
#if defined(_WIN32)
    // Under Wine the build folder's Unix path is reached through drive Z:.
    if (!s.empty() && s[0] == '/') s = "Z:" + s;
    for (char& c : s)
        if (c == '/') c = '\\';
#endif
    return s;
}

bool MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace testsupport
