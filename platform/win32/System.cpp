// The operating-system services on the Win32 API.
#include <windows.h>
#include <shellapi.h>

#include "platform/Platform.h"

namespace platform {

std::string ExecutablePath() {
    char buffer[MAX_PATH] = {0};  // 260 characters, as the host's own paths
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    return std::string(buffer, n);
}

bool PathExists(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

// The C library refuses to open a folder here already; the attribute test makes it so whatever the
// runtime does.
std::FILE* OpenFileToRead(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    return std::fopen(path.c_str(), "r");
}

bool OpenInEditor(const std::string& path) {
    HINSTANCE r = ShellExecuteA(nullptr, "open", "notepad.exe", path.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
}

}  // namespace platform
