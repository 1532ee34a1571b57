// The portable hive's keys and values in memory: paths, and finding or making keys and values.
#include <strings.h>

#include "platform/portable/Hive.h"

namespace platform {
namespace hive {

// Looks keys and values up by walking the hive's vectors, and brings paths to the one form in
// which they are compared. SameName compares a path whole, so FindKey needs one already joined by
// single separators, as NormalPath and JoinPath give it. The pointers FindKey and FindValue return
// lead into those vectors, so adding a key or value can leave them dangling.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool HasControlBytes(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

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
    // The last part has no separator after it to push it, so it is added here.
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

bool AddKeyPath(Hive* hive, const std::string& path) {
    std::vector<std::string> parts = SplitPath(path);
    bool added = false;
    // Shortest prefix first keeps parents ahead of children: "A\B\C" with only A present adds
    // "A\B", then "A\B\C". An empty path adds nothing.
    for (size_t n = 1; n <= parts.size(); ++n) {
        std::string prefix = JoinPath(parts, n);
        if (FindKey(hive, prefix)) continue;
        hive->keys.push_back(HiveKey{prefix, {}});
        added = true;
    }
    return added;
}

}  // namespace hive
}  // namespace platform
