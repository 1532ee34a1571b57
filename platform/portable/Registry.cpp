// The registry services on a file-backed HKEY_CURRENT_USER hive: one REGEDIT4 text file per user. The
// hive's keys, its text and its file live in RegistryHive.cpp, RegistryText.cpp and RegistryFile.cpp.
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
// sees the old file or the new one, never a half-written one, and needs no lock. LockRegistry holds the
// same lock across several calls, for a step of reads and writes that nothing may come between. A file that cannot be
// read as a hive (no REGEDIT4 header, a line that is no key, value or comment, a last line without its
// end as a cut-off file has, more than 16 MiB) is renamed to registry.reg.damaged-<date>-<time>,
// reported in one line on standard error, and the hive starts empty.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/portable/Hive.h"

namespace platform {

using namespace hive;

struct RegistryKey {
    std::string path;  // parts joined by "\", empty for HKEY_CURRENT_USER itself
};

namespace {

void (*gQueryHook)(const std::string& name) = nullptr;

std::string UpToZero(const std::string& s) { return std::string(s.c_str()); }

// Sets or removes one value of the key; answers whether the hive changed.
bool ApplyChange(HiveKey* target, const RegistryChange& change) {
    std::string name = UpToZero(change.name);
    std::vector<HiveValue>& values = target->values;
    auto found = std::find_if(values.begin(), values.end(), [&](const HiveValue& v) { return SameName(v.name, name); });
    if (change.remove) {
        if (found == values.end()) return false;
        values.erase(found);
        return true;
    }
    if (found == values.end()) {
        values.push_back(HiveValue{name, kRegSz, change.data});
    } else {
        found->type = kRegSz;
        found->data = change.data;
    }
    return true;
}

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
    bool fits = value && value->data.size() <= *size;
    if (fits) {
        std::memcpy(buffer, value->data.data(), value->data.size());
        *size = static_cast<uint32_t>(value->data.size());
    }
    if (gQueryHook) gQueryHook(name);
    return fits;
}

bool SetRegistryText(RegistryKey* key, const std::string& name, const char* data, uint32_t size) {
    if (!key || (!data && size > 0)) return false;
    return ChangeRegistryValues(key, {RegistryChange{name, false, std::string(data ? data : "", size)}});
}

bool ChangeRegistryValues(RegistryKey* key, const std::vector<RegistryChange>& changes) {
    if (!key) return false;
    for (const RegistryChange& c : changes)
        if (HasControlBytes(UpToZero(c.name))) return false;
    return ChangeHive([&](Hive* hive, bool* changed) {
        // The key may have gone with a damaged file set aside since it was opened: make it again.
        AddKeyPath(hive, key->path);
        HiveKey* target = FindKey(hive, key->path);
        for (const RegistryChange& c : changes) *changed = ApplyChange(target, c) || *changed;
        return true;
    });
}

void CloseRegistryKey(RegistryKey* key) { delete key; }

bool LockRegistry() {
    std::string folder = Folder();
    return !folder.empty() && MakeFolders(folder) && LockHive(folder);
}

void UnlockRegistry() { UnlockHive(); }

void SetRegistryQueryHook(void (*hook)(const std::string& name)) { gQueryHook = hook; }

void SetRegistryFolder(const std::string& folder) { gFolder = folder; }

std::string RegistryHivePath() {
    std::string folder = Folder();
    return folder.empty() ? std::string() : folder + "/registry.reg";
}

void SetRegistryStopBeforeRename(bool stop) { gStopBeforeRename = stop; }

}  // namespace platform
