// The file-backed hive inside the portable registry: its keys and values in memory, its REGEDIT4 text,
// and the file that holds it under a lock. Only the portable registry's own files include this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace hive {

constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;
constexpr const char* kHeader = "REGEDIT4";
constexpr const char* kRootName = "HKEY_CURRENT_USER";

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

// ---- The keys and values (RegistryHive.cpp) ---------------------------------------------------------

// Names of keys and values are found without regard to ASCII case, as the Windows registry finds them.
bool SameName(const std::string& a, const std::string& b);
bool HasControlBytes(const std::string& s);
// The path's parts between "\"; empty parts (doubled or outer separators) are dropped.
std::vector<std::string> SplitPath(const std::string& path);
// The first `count` parts joined by single "\".
std::string JoinPath(const std::vector<std::string>& parts, size_t count);
std::string NormalPath(const std::string& path);
HiveKey* FindKey(Hive* hive, const std::string& path);
HiveValue* FindValue(HiveKey* key, const std::string& name);
// Makes the key and each missing parent; answers whether anything was added.
bool AddKeyPath(Hive* hive, const std::string& path);

// ---- The REGEDIT4 text (RegistryText.cpp) -----------------------------------------------------------

// False, with *problem saying where and what, when the text is not a hive.
bool ParseHive(const std::string& text, Hive* hive, std::string* problem);
std::string SerializeHive(const Hive& hive);

// ---- The file and its lock (RegistryFile.cpp) -------------------------------------------------------

// The hive's folder: the one set for tests, else the user's configuration folder; empty when none.
std::string Folder();
// Makes the folder and its parents (mode 0700); true when it is a folder afterwards.
bool MakeFolders(const std::string& folder);
// Holds <folder>/registry.lock, reentrantly: see LockRegistry in platform/Registry.h.
bool LockHive(const std::string& folder);
void UnlockHive();
// The hive as it stands, for reading; false when it cannot be read.
bool LoadHive(Hive* hive);
// Reads, changes and writes the hive under the lock. `change` answers false to give up, and sets
// *changed when there is something to write.
bool ChangeHive(const std::function<bool(Hive* hive, bool* changed)>& change);

extern bool gStopBeforeRename;
extern std::string gFolder;

}  // namespace hive
}  // namespace platform
