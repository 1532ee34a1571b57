// The portable hive's file: its folder, the lock that orders changes, reading it (a damaged file set
// aside), and writing it whole through a flushed temporary file and a rename.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/portable/Hive.h"

namespace platform {
namespace hive {

std::string gFolder;
bool gStopBeforeRename = false;

namespace {

constexpr off_t kMaxHiveBytes = 16 << 20;

std::string DefaultFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative configuration folder is not to be used, so the hive never depends on the working folder.
    if (config && config[0] == '/') return std::string(config) + "/trelmor";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/trelmor";
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return std::string(found->pw_dir) + "/.config/trelmor";
    return std::string();
}

}  // namespace

std::string Folder() { return gFolder.empty() ? DefaultFolder() : gFolder; }

bool MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Holds the folder's lock file exclusively from construction to destruction; closing the file (or the
// process ending) releases it, so a crashed writer never leaves the hive locked.
class HiveLock {
public:
    explicit HiveLock(const std::string& folder) {
        fd_ = open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        int r;
        do r = flock(fd_, LOCK_EX);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~HiveLock() {
        if (fd_ >= 0) close(fd_);
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

enum class FileState { kRead, kMissing, kDamaged, kUnreadable };

FileState ReadHiveFile(const std::string& path, Hive* hive, std::string* problem) {
    *hive = Hive{};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileState::kMissing : FileState::kUnreadable;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return FileState::kUnreadable;
    }
    if (st.st_size > kMaxHiveBytes) {
        close(fd);
        *problem = "larger than 16 MiB";
        return FileState::kDamaged;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(got);
    if (!ParseHive(text, hive, problem)) {
        *hive = Hive{};
        return FileState::kDamaged;
    }
    return FileState::kRead;
}

std::string AsideName(const std::string& path) {
    char stamp[32] = "unknown-time";
    std::time_t now = std::time(nullptr);
    struct tm parts;
    if (localtime_r(&now, &parts)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; access(name.c_str(), F_OK) == 0; ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Under the lock: the hive as it stands; a damaged file is renamed aside and reported, and the hive
// starts empty. False when the file cannot be read, or is damaged and cannot be set aside (it is then
// left as it is, and nothing is written over it).
bool LoadLocked(const std::string& path, Hive* hive) {
    std::string problem;
    FileState state = ReadHiveFile(path, hive, &problem);
    if (state == FileState::kRead || state == FileState::kMissing) return true;
    if (state == FileState::kUnreadable) return false;
    std::string aside = AsideName(path);
    if (rename(path.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr,
                     "trelmor: the registry hive %s is damaged (%s) and cannot be kept aside (%s); left as it is\n",
                     path.c_str(), problem.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(stderr, "trelmor: the registry hive %s was damaged (%s); kept as %s, starting from an empty hive\n",
                 path.c_str(), problem.c_str(), aside.c_str());
    return true;
}

}  // namespace

// The hive as it stands, for reading. Readers take no lock (the file is only ever replaced whole);
// only a damaged file sends them through the lock, so that one process alone sets it aside.
bool LoadHive(Hive* hive) {
    std::string folder = Folder();
    if (folder.empty()) return false;
    std::string path = folder + "/registry.reg";
    std::string problem;
    FileState state = ReadHiveFile(path, hive, &problem);
    if (state == FileState::kRead || state == FileState::kMissing) return true;
    if (state == FileState::kUnreadable) return false;
    HiveLock lock(folder);
    return lock.held() && LoadLocked(path, hive);
}

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Under the lock: the new hive to the temporary file, flushed, then renamed over the old one; the
// folder is flushed too so that the rename itself survives a power loss.
bool SaveLocked(const std::string& folder, const std::string& path, const Hive& hive) {
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, SerializeHive(hive)) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    if (gStopBeforeRename) return false;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace

bool ChangeHive(const std::function<bool(Hive* hive, bool* changed)>& change) {
    std::string folder = Folder();
    if (folder.empty() || !MakeFolders(folder)) return false;
    HiveLock lock(folder);
    if (!lock.held()) return false;
    std::string path = folder + "/registry.reg";
    Hive hive;
    if (!LoadLocked(path, &hive)) return false;
    bool changed = false;
    if (!change(&hive, &changed)) return false;
    return !changed || SaveLocked(folder, path, hive);
}

}  // namespace hive
}  // namespace platform
