// The registry services on a file-backed HKEY_CURRENT_USER hive: one REGEDIT4 text file per user.
//
// The file, <folder>/registry.reg, looks like a registry export:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Kestrane\VEK\Trelmor]
//   "mIsLayer"="1"
//   "mLayer"=hex(1):b4,eb,c0,cc,00
//   "mCount"=dword:00000001
//
// Every value keeps its type and its bytes exactly. A text value (REG_SZ) of printable ASCII with one
// terminating zero is written as a quoted string ("\\" and "\"" escaped); any other text (CP949 bytes,
// control characters, no or more than one zero) as hex(1): with all its bytes, zero included; REG_DWORD
// of 4 bytes as dword:, REG_BINARY as hex:, other types as hex(N):. Long hex lists continue on the next
// line after a trailing "\". Keys and value names are kept as given and found without regard to ASCII
// case, as the Windows registry finds them.
//
// Every change rewrites the whole file: under an exclusive lock on <folder>/registry.lock (so two
// processes never lose each other's changes), it reads the hive afresh, changes it, writes
// <folder>/registry.reg.tmp, flushes it to the disk and renames it over the hive. A reader therefore
// sees the old file or the new one, never a half-written one, and needs no lock. A file that cannot be
// read as a hive (no REGEDIT4 header, a line that is no key, value or comment, a last line without its
// end as a cut-off file has, more than 16 MiB) is renamed to registry.reg.damaged-<date>-<time>,
// reported in one line on standard error, and the hive starts empty.
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace platform {

struct RegistryKey {
    std::string path;  // parts joined by "\", empty for HKEY_CURRENT_USER itself
};

namespace {

constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;
constexpr off_t kMaxHiveBytes = 16 << 20;
constexpr size_t kHexBytesPerLine = 25;
constexpr const char* kHeader = "REGEDIT4";
constexpr const char* kRootName = "HKEY_CURRENT_USER";

std::string gFolder;
bool gStopBeforeRename = false;

struct HiveValue {
    std::string name;
    uint32_t type;
    std::string data;
};

struct HiveKey {
    std::string path;
    std::vector<HiveValue> values;
};

// Keys in the order they were made; a key's parents always come before it, and HKEY_CURRENT_USER itself
// (the empty path) is always the first.
struct Hive {
    std::vector<HiveKey> keys{HiveKey{"", {}}};
};

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool HasControlBytes(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The path's parts joined by single "\"; empty parts (doubled or outer separators) are dropped.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c != '\\') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string JoinPath(const std::vector<std::string>& parts, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i) path += (i ? "\\" : "") + parts[i];
    return path;
}

std::string NormalPath(const std::string& path) {
    std::vector<std::string> parts = SplitPath(path);
    return JoinPath(parts, parts.size());
}

HiveKey* FindKey(Hive* hive, const std::string& path) {
    for (HiveKey& key : hive->keys)
        if (SameName(key.path, path)) return &key;
    return nullptr;
}

HiveValue* FindValue(HiveKey* key, const std::string& name) {
    for (HiveValue& value : key->values)
        if (SameName(value.name, name)) return &value;
    return nullptr;
}

// Makes the key and each missing parent; answers whether anything was added.
bool AddKeyPath(Hive* hive, const std::string& path) {
    std::vector<std::string> parts = SplitPath(path);
    bool added = false;
    for (size_t n = 1; n <= parts.size(); ++n) {
        std::string prefix = JoinPath(parts, n);
        if (FindKey(hive, prefix)) continue;
        hive->keys.push_back(HiveKey{prefix, {}});
        added = true;
    }
    return added;
}

// ---- Reading the text -------------------------------------------------------------------------------

struct Parser {
    std::vector<std::string> lines;
    size_t next = 0;  // index of the line after the current one
    std::string problem;

    bool Fail(const std::string& what) {
        problem = "line " + std::to_string(next) + ": " + what;
        return false;
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to eight hex digits from s[*i]; *i ends past them.
bool ReadHexNumber(const std::string& s, size_t* i, uint32_t* number) {
    size_t digits = 0;
    *number = 0;
    for (; *i < s.size() && HexDigit(s[*i]) >= 0 && digits < 8; ++*i, ++digits)
        *number = *number * 16 + static_cast<uint32_t>(HexDigit(s[*i]));
    return digits > 0;
}

void SkipBlanks(const std::string& s, size_t* i) {
    while (*i < s.size() && (s[*i] == ' ' || s[*i] == '\t')) ++*i;
}

// A quoted string from s[*i] (the opening quote) with "\\" and "\"" escapes; *i ends past the closing quote.
bool ReadQuoted(const std::string& s, size_t* i, std::string* out) {
    if (*i >= s.size() || s[*i] != '"') return false;
    out->clear();
    for (size_t k = *i + 1; k < s.size(); ++k) {
        char c = s[k];
        if (c == '"') {
            *i = k + 1;
            return true;
        }
        if (c == '\\') {
            if (k + 1 >= s.size() || (s[k + 1] != '\\' && s[k + 1] != '"')) return false;
            c = s[++k];
        }
        out->push_back(c);
    }
    return false;
}

// A list of two-digit hex bytes separated by commas, continued on the next line after a trailing "\".
bool ReadHexList(Parser* p, std::string line, size_t i, std::string* data) {
    data->clear();
    for (;;) {
        SkipBlanks(line, &i);
        if (i == line.size()) return true;
        if (line[i] == '\\') {
            ++i;
            SkipBlanks(line, &i);
            if (i != line.size() || p->next >= p->lines.size()) return p->Fail("a broken continued line");
            line = p->lines[p->next++];
            i = 0;
            continue;
        }
        if (i + 1 >= line.size() || HexDigit(line[i]) < 0 || HexDigit(line[i + 1]) < 0)
            return p->Fail("a hex byte that cannot be read");
        data->push_back(static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1])));
        i += 2;
        SkipBlanks(line, &i);
        if (i < line.size() && line[i] == ',')
            ++i;
        else if (i < line.size() && line[i] != '\\')
            return p->Fail("hex bytes not separated by commas");
    }
}

bool ReadData(Parser* p, const std::string& line, size_t i, HiveValue* value) {
    if (line[i] == '"') {
        std::string text;
        if (!ReadQuoted(line, &i, &text)) return p->Fail("a text value that cannot be read");
        SkipBlanks(line, &i);
        if (i != line.size()) return p->Fail("something after a text value");
        value->type = kRegSz;
        value->data = text + '\0';
        return true;
    }
    if (line.compare(i, 6, "dword:") == 0) {
        i += 6;
        uint32_t number = 0;
        bool read = ReadHexNumber(line, &i, &number);
        SkipBlanks(line, &i);
        if (!read || i != line.size()) return p->Fail("a dword value that cannot be read");
        value->type = kRegDword;
        value->data.clear();
        for (int b = 0; b < 4; ++b) value->data.push_back(static_cast<char>((number >> (8 * b)) & 0xff));
        return true;
    }
    if (line.compare(i, 4, "hex:") == 0) {
        value->type = kRegBinary;
        return ReadHexList(p, line, i + 4, &value->data);
    }
    if (line.compare(i, 4, "hex(") == 0) {
        i += 4;
        uint32_t type = 0;
        if (!ReadHexNumber(line, &i, &type) || line.compare(i, 2, "):") != 0)
            return p->Fail("a value type that cannot be read");
        value->type = type;
        return ReadHexList(p, line, i + 2, &value->data);
    }
    return p->Fail("a value of no known kind");
}

bool ReadValueLine(Parser* p, const std::string& line, HiveKey* key) {
    if (!key) return p->Fail("a value before any key");
    HiveValue value;
    size_t i = 0;
    if (line[0] == '@') {
        i = 1;
    } else if (!ReadQuoted(line, &i, &value.name)) {
        return p->Fail("a value name that cannot be read");
    }
    SkipBlanks(line, &i);
    if (i >= line.size() || line[i] != '=') return p->Fail("a value without \"=\"");
    ++i;
    SkipBlanks(line, &i);
    if (i >= line.size()) return p->Fail("a value without data");
    if (!ReadData(p, line, i, &value)) return false;
    if (HiveValue* old = FindValue(key, value.name))
        *old = value;
    else
        key->values.push_back(value);
    return true;
}

bool ReadKeyLine(Parser* p, std::string line, Hive* hive, HiveKey** key) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.size() < 2 || line.back() != ']') return p->Fail("a key line without \"]\"");
    std::string full = line.substr(1, line.size() - 2);
    size_t rootLength = std::strlen(kRootName);
    if (full.size() < rootLength || strncasecmp(full.c_str(), kRootName, rootLength) != 0 ||
        (full.size() > rootLength && full[rootLength] != '\\'))
        return p->Fail("a key outside HKEY_CURRENT_USER");
    std::string path = NormalPath(full.substr(rootLength));
    AddKeyPath(hive, path);
    *key = FindKey(hive, path);
    return true;
}

bool ParseHive(const std::string& text, Hive* hive, std::string* problem) {
    if (text.find('\0') != std::string::npos) {
        *problem = "a zero byte, which no text file holds";
        return false;
    }
    Parser p;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            *problem = "the last line has no end (the file is cut short)";
            return false;
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        p.lines.push_back(line);
        start = end + 1;
    }
    if (p.lines.empty() || p.lines[0] != kHeader) {
        *problem = "no REGEDIT4 header";
        return false;
    }
    p.next = 1;
    HiveKey* key = nullptr;
    while (p.next < p.lines.size()) {
        std::string line = p.lines[p.next++];
        size_t i = 0;
        SkipBlanks(line, &i);
        line.erase(0, i);
        bool ok = true;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[')
            ok = ReadKeyLine(&p, line, hive, &key);
        else if (line[0] == '"' || line[0] == '@')
            ok = ReadValueLine(&p, line, key);
        else
            ok = p.Fail("a line that is no key, value or comment");
        if (!ok) {
            *problem = p.problem;
            return false;
        }
    }
    return true;
}

// ---- Writing the text -------------------------------------------------------------------------------

bool IsPlainText(const HiveValue& value) {
    if (value.type != kRegSz || value.data.empty() || value.data.back() != '\0') return false;
    for (size_t i = 0; i + 1 < value.data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(value.data[i]);
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string HexList(const std::string& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(data[i]);
        if (i > 0) out += (i % kHexBytesPerLine == 0) ? ",\\\n  " : ",";
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string ValueLine(const HiveValue& value) {
    std::string line = value.name.empty() ? "@=" : Quoted(value.name) + "=";
    if (IsPlainText(value)) return line + Quoted(value.data.substr(0, value.data.size() - 1));
    if (value.type == kRegDword && value.data.size() == 4) {
        uint32_t number = 0;
        for (int b = 3; b >= 0; --b) number = number * 256 + static_cast<unsigned char>(value.data[b]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return line + text;
    }
    if (value.type == kRegBinary) return line + "hex:" + HexList(value.data);
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    return line + type + HexList(value.data);
}

std::string SerializeHive(const Hive& hive) {
    std::string text = std::string(kHeader) + "\n\n";
    for (const HiveKey& key : hive.keys) {
        if (key.path.empty() && key.values.empty()) continue;
        text += "[" + std::string(kRootName) + (key.path.empty() ? "" : "\\") + key.path + "]\n";
        for (const HiveValue& value : key.values) text += ValueLine(value) + "\n";
        text += "\n";
    }
    return text;
}

// ---- The files --------------------------------------------------------------------------------------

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

// Reads, changes and writes the hive under the lock. `change` answers false to give up, and sets
// *changed when there is something to write.
template <typename Change>
bool ChangeHive(Change change) {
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

std::string UpToZero(const std::string& s) { return std::string(s.c_str()); }

}  // namespace

RegistryKey* OpenUserKeyForReading(const std::string& path) {
    std::string normal = NormalPath(UpToZero(path));
    Hive hive;
    if (!LoadHive(&hive) || !FindKey(&hive, normal)) return nullptr;
    return new (std::nothrow) RegistryKey{normal};
}

RegistryKey* CreateUserKey(const std::string& path) {
    std::vector<std::string> parts = SplitPath(UpToZero(path));
    for (const std::string& part : parts)
        if (HasControlBytes(part)) return nullptr;
    std::string normal = JoinPath(parts, parts.size());
    bool ok = ChangeHive([&](Hive* hive, bool* changed) {
        *changed = AddKeyPath(hive, normal);
        return true;
    });
    return ok ? new (std::nothrow) RegistryKey{normal} : nullptr;
}

bool QueryRegistryValue(RegistryKey* key, const std::string& name, char* buffer, uint32_t* size) {
    if (!key || !buffer || !size) return false;
    Hive hive;
    if (!LoadHive(&hive)) return false;
    HiveKey* found = FindKey(&hive, key->path);
    HiveValue* value = found ? FindValue(found, UpToZero(name)) : nullptr;
    if (!value || value->data.size() > *size) return false;
    std::memcpy(buffer, value->data.data(), value->data.size());
    *size = static_cast<uint32_t>(value->data.size());
    return true;
}

bool SetRegistryText(RegistryKey* key, const std::string& name, const char* data, uint32_t size) {
    if (!key || (!data && size > 0)) return false;
    std::string valueName = UpToZero(name);
    if (HasControlBytes(valueName)) return false;
    HiveValue value{valueName, kRegSz, std::string(data ? data : "", size)};
    return ChangeHive([&](Hive* hive, bool* changed) {
        // The key may have gone with a damaged file set aside since it was opened: make it again.
        AddKeyPath(hive, key->path);
        HiveKey* target = FindKey(hive, key->path);
        if (HiveValue* old = FindValue(target, valueName)) {
            old->type = value.type;
            old->data = value.data;
        } else {
            target->values.push_back(value);
        }
        *changed = true;
        return true;
    });
}

void CloseRegistryKey(RegistryKey* key) { delete key; }

void SetRegistryFolder(const std::string& folder) { gFolder = folder; }

std::string RegistryHivePath() {
    std::string folder = Folder();
    return folder.empty() ? std::string() : folder + "/registry.reg";
}

void SetRegistryStopBeforeRename(bool stop) { gStopBeforeRename = stop; }

}  // namespace platform
