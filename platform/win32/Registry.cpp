// The registry services on the Win32 registry.
#include <windows.h>

#include <new>

#include "platform/Registry.h"

namespace platform {

struct RegistryKey {
    HKEY handle;
};

namespace {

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
    if (r != ERROR_SUCCESS) return false;
    *size = bytes;
    return true;
}

bool SetRegistryText(RegistryKey* key, const std::string& name, const char* data, uint32_t size) {
    if (!key || (!data && size > 0)) return false;
    return RegSetValueExA(key->handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

void CloseRegistryKey(RegistryKey* key) {
    if (!key) return;
    RegCloseKey(key->handle);
    delete key;
}

}  // namespace platform
