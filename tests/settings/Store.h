// The store the settings tests work on: the Win32 registry of the Wine prefix, or a fresh hive folder.
#pragma once

#include <cstdint>
#include <string>

namespace settingstest {

// The plug-in's key below HKEY_CURRENT_USER.
constexpr const char* kKeyPath = "SOFTWARE\\Kestrane\\VEK\\Trelmor";

// Empties the store for the running test: deletes the plug-in's key with all below it (Windows), or
// points the hive at a fresh folder named after the test (elsewhere). Answers whether the key is gone.
bool CleanStore();

// Stores a value of the plug-in's key with a registry type of its own (4 REG_DWORD, 3 REG_BINARY, ...)
// and exactly the bytes given, as another program could have left it. Elsewhere this writes the hive
// file itself, replacing its contents by the key with this one value.
bool StoreTypedValue(const std::string& name, uint32_t type, const std::string& bytes);

// The registry type of a value of the plug-in's key; 0 when it is missing.
uint32_t StoredType(const std::string& name);

}  // namespace settingstest
