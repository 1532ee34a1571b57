// The settings store through the registry routines the plug-in uses.
#include "vekhost/SettingsStore.h"

#include "platform/Registry.h"
#include "settings/RowRecords.h"
#include "settings/Settings.h"

namespace vekhost {

namespace {

// Removes a setting, as a store that never held it; true when it is gone.
bool DeleteSetting(const std::string& name) {
    platform::RegistryKey* key = platform::CreateUserKey(MakeRegKeyPath(kRegistrySubKey));
    if (!key) return false;
    bool gone = platform::DeleteRegistryValue(key, name);
    platform::CloseRegistryKey(key);
    return gone;
}

struct Previous {
    const SettingValue* value;
    bool stored;
    std::string text;
};

// Puts back each setting as it was, the last stored first (a setting named twice then ends as it was
// before the first), its text as it stood even where the checks of a new text would refuse it; the
// names of those that could not be.
std::string PutBack(const std::vector<Previous>& previous) {
    std::string failed;
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        const Previous& p = *it;
        bool back = p.stored ? WriteRegValue(kRegistrySubKey, p.value->name, p.text) : DeleteSetting(p.value->name);
        if (!back) failed += (failed.empty() ? "" : ", ") + std::string(p.value->name);
    }
    return failed;
}

}  // namespace

bool ReadSetting(const std::string& name, std::string* text) { return ReadRegValue(kRegistrySubKey, name, text); }

bool SettingTextFits(const SettingValue& value, const std::string& text, std::string* error) {
    if (text.size() > kLongestSettingText) {
        *error = std::string(value.name) + ": a text of " + std::to_string(text.size()) +
                 " characters is longer than the " + std::to_string(kLongestSettingText) + " the plug-in reads";
        return false;
    }
    SettingFault fault = CheckSettingText(value, text);
    if (fault == SettingFault::kNone) return true;
    *error = std::string(value.name) + " '" + text + "' " + SettingFaultText(fault);
    return false;
}

bool WriteSetting(const SettingValue& value, const std::string& text, std::string* error) {
    if (!SettingTextFits(value, text, error)) return false;
    if (WriteRegValue(kRegistrySubKey, value.name, text)) return true;
    *error = std::string(value.name) + " could not be written";
    return false;
}

bool ParseRunSettings(const std::vector<std::string>& words, std::vector<RunSetting>* settings, std::string* error) {
    settings->clear();
    for (const std::string& word : words) {
        size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            *error = "--set " + word + ": expected NAME=VALUE";
            return false;
        }
        std::string name = word.substr(0, eq), text = word.substr(eq + 1);
        const SettingValue* value = FindSettingValue(name);
        if (!value) {
            *error = "--set " + name + ": there is no such setting (see vekhost config list)";
            return false;
        }
        std::string why;
        if (!SettingTextFits(*value, text, &why)) {
            *error = "--set " + why;
            return false;
        }
        settings->push_back(RunSetting{value, text});
    }
    return true;
}

bool WithRunSettings(const std::vector<RunSetting>& settings, const std::function<void()>& during, StoredSettings* used,
                     std::string* error) {
    platform::ScopedRegistryLock lock;
    std::vector<Previous> previous;
    for (const RunSetting& s : settings) {
        Previous p{s.value, false, std::string()};
        p.stored = ReadSetting(s.value->name, &p.text);
        previous.push_back(p);
        if (WriteSetting(*s.value, s.text, error)) continue;
        *error = "--set " + *error;
        PutBack(previous);
        return false;
    }
    during();
    used->clear();
    for (const SettingValue& value : kSettingValues) {
        std::string text;
        if (ReadSetting(value.name, &text)) (*used)[value.name] = text;
    }
    std::string failed = PutBack(previous);
    if (failed.empty()) return true;
    *error = "the stored text of " + failed + " could not be put back after the run";
    return false;
}

}  // namespace vekhost
