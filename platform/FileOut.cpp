// Output files written under an exclusive temporary name, flushed, then renamed.
#include "platform/FileOut.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// A name is drawn again only when the one drawn is taken; a hundred taken names in a row mean someone
// is planting them, and the write gives up rather than go on guessing.
constexpr int kTemporaryTries = 100;

uint64_t (*gDraw)() = nullptr;

// splitmix64 over a seed from the system's random source: names nobody can foresee, cheap to draw.
uint64_t RandomDraw() {
    static uint64_t state = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Draw() { return gDraw ? gDraw() : RandomDraw(); }

size_t NameStart(const std::string& path) {
#if defined(_WIN32)
    size_t slash = path.find_last_of("\\/:");
#else
    size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string CannotWrite(const std::string& path, const std::string& why) {
    return path + ": cannot be written (" + why + ")";
}

#if defined(_WIN32)

std::string LastError() { return "error " + std::to_string(GetLastError()); }

// CREATE_NEW fails on any name that exists, a link included, and follows none.
bool CreateAndFill(const std::string& temporary, const std::string& bytes, bool, bool* taken, std::string* why) {
    HANDLE h = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        *taken = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS;
        *why = "error " + std::to_string(e);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD wrote = 0;
        ok = WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(h);
    if (!ok) *why = LastError();
    ok = CloseHandle(h) && ok;
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
}

bool RenameOver(const std::string& temporary, const std::string& path, std::string* why) {
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    *why = LastError();
    return false;
}

#else

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// O_EXCL with O_CREAT fails on any name that exists and never follows a link standing there; the mode
// is that of any new file (the user's umask applies), or the owner's alone.
bool CreateAndFill(const std::string& temporary, const std::string& bytes, bool ownerOnly, bool* taken,
                   std::string* why) {
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) {
        *taken = errno == EEXIST;
        *why = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!ok) *why = std::strerror(errno);
    ok = (close(fd) == 0) && ok;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

void FlushFolder(const std::string& path) {
    size_t start = NameStart(path);
    std::string folder = start == 0 ? std::string(".") : path.substr(0, start);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool RenameOver(const std::string& temporary, const std::string& path, std::string* why) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    FlushFolder(path);
    return true;
}

#endif

}  // namespace

std::string TemporaryPathFor(const std::string& path, uint64_t draw) {
    size_t start = NameStart(path);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(draw));
    return path.substr(0, start) + "." + path.substr(start) + "." + hex + ".tmp";
}

void SetTemporaryDraws(uint64_t (*draw)()) { gDraw = draw; }

bool StageFile(const std::string& path, const std::string& bytes, StagedFile* staged, std::string* error,
               bool ownerOnly) {
    std::string why = "every temporary name drawn was taken";
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        std::string temporary = TemporaryPathFor(path, Draw());
        bool taken = false;
        if (CreateAndFill(temporary, bytes, ownerOnly, &taken, &why)) {
            *staged = StagedFile{path, temporary};
            return true;
        }
        if (!taken) break;
    }
    *error = CannotWrite(path, why);
    return false;
}

bool CommitFile(StagedFile* staged, std::string* error) {
    std::string why;
    if (RenameOver(staged->temporary, staged->path, &why)) return true;
    DiscardFile(staged);
    *error = CannotWrite(staged->path, why);
    return false;
}

void DiscardFile(StagedFile* staged) { std::remove(staged->temporary.c_str()); }

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    StagedFile staged;
    return StageFile(path, bytes, &staged, error) && CommitFile(&staged, error);
}

}  // namespace platform
