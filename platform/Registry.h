// The registry services the settings use: keys under HKEY_CURRENT_USER, text values written, values read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// An open key. Windows: a key of the Win32 registry. Elsewhere: a key of the file-backed hive, a
// REGEDIT4 text file that every change rewrites whole (see RegistryHivePath).
struct RegistryKey;

// Opens HKEY_CURRENT_USER\<path> for reading; parts of the path are separated by "\". nullptr when the
// key does not exist or cannot be opened.
RegistryKey* OpenUserKeyForReading(const std::string& path);

// Creates HKEY_CURRENT_USER\<path> with every missing part, or opens it when it exists, for reading and
// writing. nullptr on failure.
RegistryKey* CreateUserKey(const std::string& path);

// Copies the data of the value `name` into `buffer`, which holds *size bytes, whatever the value's type;
// on success *size becomes the number of bytes copied. Fails, leaving the buffer and *size untouched,
// when the value is missing or its data is longer than *size.
bool QueryRegistryValue(RegistryKey* key, const std::string& name, char* buffer, uint32_t* size);

// Sets the value `name` as a text value (REG_SZ) of exactly `size` bytes of `data`; the caller counts
// the terminating zero in.
bool SetRegistryText(RegistryKey* key, const std::string& name, const char* data, uint32_t size);

// One change of a value: set as a text value (REG_SZ) of exactly the bytes of `data` (the caller counts
// the terminating zero in), or removed (a value that is not there is no failure).
struct RegistryChange {
    std::string name;
    bool remove = false;
    std::string data;
};

// Makes the changes in order on a key from CreateUserKey, as one write of the store where it has one
// (the portable hive is rewritten once, not once a value). False when a change cannot be made; the
// portable hive then makes none of them.
bool ChangeRegistryValues(RegistryKey* key, const std::vector<RegistryChange>& changes);

// Closes a key from either opening; nullptr is allowed.
void CloseRegistryKey(RegistryKey* key);

// Holds the lock that orders every change of the store until the matching UnlockRegistry, so that
// several reads and writes are one step: a change from another process or thread waits until then.
// Reentrant on the calling thread, also between the two copies of these routines that live in one
// process (the host program's and the plug-in module's own), so that the plug-in can load its settings
// under the lock while the host program holds it. False when the lock cannot be had (the portable hive
// has no folder); the caller then goes on without it. Every true is paired with one UnlockRegistry.
bool LockRegistry();
void UnlockRegistry();

// LockRegistry for a scope: let go at its end, however the scope is left.
struct ScopedRegistryLock {
    bool held = LockRegistry();
    ScopedRegistryLock() = default;
    ~ScopedRegistryLock() {
        if (held) UnlockRegistry();
    }
    ScopedRegistryLock(const ScopedRegistryLock&) = delete;
    ScopedRegistryLock& operator=(const ScopedRegistryLock&) = delete;
};

// For tests: called by QueryRegistryValue with the value's name after every query, found or not, so a
// test can line something up between a read and what follows it. nullptr: none.
void SetRegistryQueryHook(void (*hook)(const std::string& name));

#if !defined(_WIN32)
// The folder that holds the hive. Empty (the start) means the user's: $XDG_CONFIG_HOME/trelmor when
// that is an absolute path, else $HOME/.config/trelmor. Tests give a folder of their own.
void SetRegistryFolder(const std::string& folder);

// The hive file's full path: <folder>/registry.reg; empty when no folder can be found.
std::string RegistryHivePath();

// For tests: when set, every later change writes and flushes the temporary file and then stops before
// the rename, as a process killed at that moment would, and reports failure.
void SetRegistryStopBeforeRename(bool stop);
#endif

}  // namespace platform
