// The portable hive's file: its folder, the lock that orders changes, reading it (a damaged file set
// aside), and writing it whole through a flushed temporary file and a rename.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/FileOut.h"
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

// The lock on <folder>/registry.lock (flock, so a crashed holder never leaves the hive locked: the
// kernel lets go with its files). Threads of this process take the mutex first. The holder writes who it
// is (process and thread) into the lock file and empties it before letting go: the other copy of these
// routines in the same process (the host program's and the plug-in module's) finds the lock taken, reads
// its own name there and goes on inside it, where waiting would never end. A different process or
// thread finds another name and waits. Closing the lock file from the copy that did not take it leaves
// the holder's lock alone, as flock locks belong to the opened file, not to the process.
struct HeldLock {
    std::recursive_mutex mutex;
    int depth = 0;
    int fd = -1;
    bool owner = false;  // this copy took the flock (and wrote its name)
    std::string folder;
};

HeldLock gLock;

std::string OwnerName() {
    pthread_t self = pthread_self();
    unsigned char bytes[sizeof self];
    std::memcpy(bytes, &self, sizeof self);
    std::string name = "process " + std::to_string(static_cast<long>(getpid())) + " thread ";
    char hex[3];
    for (unsigned char b : bytes) std::snprintf(hex, sizeof hex, "%02x", b), name += hex;
    return name + "\n";
}

std::string ReadOwner(int fd) {
    char text[128];
    ssize_t n = pread(fd, text, sizeof text, 0);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

bool WriteOwner(int fd, const std::string& name) {
    return ftruncate(fd, 0) == 0 && pwrite(fd, name.data(), name.size(), 0) == static_cast<ssize_t>(name.size());
}

bool WaitForFlock(int fd) {
    int r;
    do r = flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Takes the flock, or finds it held by this thread through the other copy.
bool TakeFileLock(const std::string& folder) {
    int fd = open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const std::string me = OwnerName();
    bool owner = true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool mine = errno == EWOULDBLOCK && ReadOwner(fd) == me;
        if (mine)
            owner = false;
        else if (!WaitForFlock(fd))
            return close(fd), false;
    }
    // A holder whose name cannot be written would leave the other copy waiting on this thread forever.
    if (owner && !WriteOwner(fd, me)) return close(fd), false;
    gLock.fd = fd;
    gLock.owner = owner;
    gLock.folder = folder;
    return true;
}

void ReleaseFileLock() {
    // Emptied before the flock goes, so that no later holder's name is ever taken for this one's. Should
    // that fail, the name left names this thread alone, and matters only in the moment before the next
    // holder writes its own.
    if (gLock.owner) static_cast<void>(ftruncate(gLock.fd, 0) == 0);
    close(gLock.fd);
    gLock.fd = -1;
    gLock.owner = false;
}

// LockHive and UnlockHive for a scope.
struct ScopedHiveLock {
    bool held;
    explicit ScopedHiveLock(const std::string& folder) : held(LockHive(folder)) {}
    ~ScopedHiveLock() {
        if (held) UnlockHive();
    }
    ScopedHiveLock(const ScopedHiveLock&) = delete;
    ScopedHiveLock& operator=(const ScopedHiveLock&) = delete;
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

bool LockHive(const std::string& folder) {
    gLock.mutex.lock();
    // Nested holds keep the folder of the first; a different one cannot be had meanwhile.
    bool held = gLock.depth > 0 ? gLock.folder == folder : TakeFileLock(folder);
    if (!held) {
        gLock.mutex.unlock();
        return false;
    }
    ++gLock.depth;
    return true;
}

void UnlockHive() {
    if (--gLock.depth == 0) ReleaseFileLock();
    gLock.mutex.unlock();
}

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
    ScopedHiveLock lock(folder);
    return lock.held && LoadLocked(path, hive);
}

namespace {

// Temporary hives a save left when its process ended before the rename. Only the lock's holder writes
// one, so under the lock every one there is such a left-over.
void RemoveLeftOverTemporaries(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = path.substr(0, slash), prefix = "." + path.substr(slash + 1) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0)
            unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

// Under the lock: the new hive to a temporary file of its own beside the old one (created exclusively,
// readable by the user alone), flushed, then renamed over it, the folder flushed too so that the rename
// itself survives a power loss. The test switch stops it before the rename as a crash would, leaving
// the temporary file behind.
bool SaveLocked(const std::string& path, const Hive& hive) {
    RemoveLeftOverTemporaries(path);
    StagedFile staged;
    std::string error;
    if (!StageFile(path, SerializeHive(hive), &staged, &error, true)) return false;
    if (gStopBeforeRename) return false;
    return CommitFile(&staged, &error);
}

}  // namespace

bool ChangeHive(const std::function<bool(Hive* hive, bool* changed)>& change) {
    std::string folder = Folder();
    if (folder.empty() || !MakeFolders(folder)) return false;
    ScopedHiveLock lock(folder);
    if (!lock.held) return false;
    std::string path = folder + "/registry.reg";
    Hive hive;
    if (!LoadLocked(path, &hive)) return false;
    bool changed = false;
    if (!change(&hive, &changed)) return false;
    return !changed || SaveLocked(path, hive);
}

}  // namespace hive
}  // namespace platform
