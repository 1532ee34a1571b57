// Output files written through a temporary file and a rename.
#include "vekhost/FileOut.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vekhost {

// The process number keeps two programs writing the same target from sharing a temporary file:
// out.dxf in process 4211 fills out.dxf.tmp4211. Within one process the same path gives the same
// name again.
std::string TemporaryPathFor(const std::string& path) {
#if defined(_WIN32)
    int pid = _getpid();
#else
    int pid = static_cast<int>(getpid());
#endif
    return path + ".tmp" + std::to_string(pid);
}

void DiscardFile(const std::string& temporary) { std::remove(temporary.c_str()); }

bool CommitFile(const std::string& temporary, const std::string& path, std::string* error) {
#if defined(_WIN32)
    // MoveFileEx replaces an existing file in one step, as rename does on POSIX.
    bool ok = MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    std::string why = ok ? std::string() : "error " + std::to_string(GetLastError());
#else
    bool ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    std::string why = ok ? std::string() : std::strerror(errno);
#endif
    if (ok) return true;
    // The reason is already in `why`: the removal may change errno, so it has to come after the
    // text is taken.
    DiscardFile(temporary);
    *error = path + ": cannot be written (" + why + ")";
    return false;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    std::string temporary = TemporaryPathFor(path);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may show only here. fclose stands
    // first in the condition so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        DiscardFile(temporary);
        *error = path + ": cannot be written to its end";
        return false;
    }
    // The file is closed by now, which Windows needs before it can rename it.
    return CommitFile(temporary, path, error);
}

}  // namespace vekhost
