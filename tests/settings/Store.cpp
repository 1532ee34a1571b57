// The store the settings tests work on: the Win32 registry of the Wine prefix, or a fresh hive folder.
#if defined(_WIN32)
#include <windows.h>  // first, so that its macros meet our headers as they would in any Windows program
#endif

#include "tests/settings/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Registry.h"
#include "tests/support/TempFolder.h"

namespace settingstest {

#if defined(_WIN32)

bool CleanStore() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKeyPath);  // fails harmlessly when there is nothing to delete
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return true;
    RegCloseKey(key);
    return false;
}

bool StoreTypedValue(const std::string& name, uint32_t type, const std::string& bytes) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

uint32_t StoredType(const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD type = 0;
    LONG r = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, nullptr);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? type : 0;
}

#else

bool CleanStore() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("settings-") + test->test_suite_name() + "-" + test->name();
    for (char& c : name)
        if (c == '/') c = '-';
    platform::SetRegistryFolder(testsupport::FreshFolder(name));
    std::ifstream hive(platform::RegistryHivePath());
    return !hive.good();
}

bool StoreTypedValue(const std::string& name, uint32_t type, const std::string& bytes) {
    // Written by hand in the file's own notation, as a user or another tool could have written it.
    std::ostringstream text;
    text << "REGEDIT4\n\n[HKEY_CURRENT_USER\\" << kKeyPath << "]\n\"" << name << "\"=hex(" << std::hex << type << "):";
    for (size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        text << (i ? "," : "") << pair;
    }
    text << "\n";
    std::ofstream hive(platform::RegistryHivePath(), std::ios::binary | std::ios::trunc);
    hive << text.str();
    return hive.good();
}

uint32_t StoredType(const std::string& name) {
    std::ifstream hive(platform::RegistryHivePath(), std::ios::binary);
    std::string line;
    const std::string start = "\"" + name + "\"=";
    while (std::getline(hive, line)) {
        if (line.compare(0, start.size(), start) != 0) continue;
        std::string data = line.substr(start.size());
        if (data.compare(0, 1, "\"") == 0) return 1;
        if (data.compare(0, 6, "dword:") == 0) return 4;
        if (data.compare(0, 4, "hex:") == 0) return 3;
        if (data.compare(0, 4, "hex(") == 0) return static_cast<uint32_t>(std::strtoul(data.c_str() + 4, nullptr, 16));
    }
    return 0;
}

#endif

}  // namespace settingstest
