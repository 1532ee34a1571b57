// The registry services on the Win32 registry, with a named mutex as the lock that orders changes.
#include <windows.h>

#include <new>

#include "platform/Registry.h"

namespace platform {

struct RegistryKey {
    HKEY handle;
};

namespace {

void (*gQueryHook)(const std::string& name) = nullptr;

// One mutex for every process of the user's session. A Win32 mutex is reentrant on the thread that owns
// it, so the plug-in module, with its own copy of these routines, takes it again while the host program
// holds it. Every change takes it, so a step under LockRegistry is never cut into.
HANDLE SessionMutex() {
    static HANDLE mutex = CreateMutexA(nullptr, FALSE, "Local\\Trelmor.SettingsStore");
    return mutex;
}

// An abandoned mutex (its holder ended without letting go) is owned all the same.
bool TakeMutex() {
    HANDLE mutex = SessionMutex();
    if (!mutex) return false;
    DWORD r = WaitForSingleObject(mutex, INFINITE);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

// TakeMutex for a scope; changes go ahead unlocked where no mutex can be had, as they did before.
struct ScopedMutex {
    bool held = TakeMutex();
    ~ScopedMutex() {
        if (held) ReleaseMutex(SessionMutex());
    }
};

RegistryKey* Wrap(HKEY handle) {
    RegistryKey* key = new (std::nothrow) RegistryKey{handle};
    if (!key) RegCloseKey(handle);
    return key;
}

}  // namespace

RegistryKey* OpenUserKeyForReading(const std::string& path) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return nullptr;
    return Wrap(handle);
}

RegistryKey* CreateUserKey(const std::string& path) {
    ScopedMutex lock;
    HKEY handle = nullptr;
    LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &handle, nullptr);
    if (r != ERROR_SUCCESS) return nullptr;
    return Wrap(handle);
}

bool QueryRegistryValue(RegistryKey* key, const std::string& name, char* buffer, uint32_t* size) {
    if (!key || !buffer || !size) return false;
    // The type is not asked for: a value of any type is handed over as its bytes. A value that does not
    // fit answers ERROR_MORE_DATA and leaves the buffer alone.
    DWORD bytes = *size;
    LONG r = RegQueryValueExA(key->handle, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes);
    if (r == ERROR_SUCCESS) *size = bytes;
    if (gQueryHook) gQueryHook(name);
    return r == ERROR_SUCCESS;
}

bool SetRegistryText(RegistryKey* key, const std::string& name, const char* data, uint32_t size) {
    if (!key || (!data && size > 0)) return false;
    ScopedMutex lock;
    return RegSetValueExA(key->handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool ChangeRegistryValues(RegistryKey* key, const std::vector<RegistryChange>& changes) {
    if (!key) return false;
    ScopedMutex lock;
    for (const RegistryChange& c : changes) {
        LONG r = c.remove
                     ? RegDeleteValueA(key->handle, c.name.c_str())
                     : RegSetValueExA(key->handle, c.name.c_str(), 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(c.data.data()), static_cast<DWORD>(c.data.size()));
        if (r != ERROR_SUCCESS && !(c.remove && r == ERROR_FILE_NOT_FOUND)) return false;
    }
    return true;
}

void CloseRegistryKey(RegistryKey* key) {
    if (!key) return;
    RegCloseKey(key->handle);
    delete key;
}

bool LockRegistry() { return TakeMutex(); }

void UnlockRegistry() { ReleaseMutex(SessionMutex()); }

void SetRegistryQueryHook(void (*hook)(const std::string& name)) { gQueryHook = hook; }

}  // namespace platform
