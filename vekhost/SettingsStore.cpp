// The settings store through the registry routines the plug-in uses.
#include "vekhost/SettingsStore.h"

#include "platform/Registry.h"
#include "settings/RowRecords.h"
#include "settings/Settings.h"

namespace vekhost {

namespace {

// Stores or removes settings of the plug-in's key in one write of the store: a hive rewritten once a
// value made a run's step under the lock, which runs over several drawings wait for, last long.
bool ChangeSettings(const std::vector<platform::RegistryChange>& changes) {
    if (changes.empty()) return true;
    platform::RegistryKey* key = platform::CreateUserKey(MakeRegKeyPath(kRegistrySubKey));
    if (!key) return false;
    bool changed = platform::ChangeRegistryValues(key, changes);
    platform::CloseRegistryKey(key);
    return changed;
}

platform::RegistryChange Stored(const std::string& name, const std::string& text) {
    return platform::RegistryChange{name, false, text + '\0'};
}

// What puts each setting back as it stands now: its text as it is (even where the checks of a new text
// would refuse it), or removed where it is not stored.
std::vector<platform::RegistryChange> PutBack(const std::vector<RunSetting>& settings) {
    std::vector<platform::RegistryChange> back;
    for (const RunSetting& s : settings) {
        std::string text;
        if (ReadSetting(s.value->name, &text))
            back.push_back(Stored(s.value->name, text));
        else
            back.push_back(platform::RegistryChange{s.value->name, true, std::string()});
    }
    return back;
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
    std::vector<platform::RegistryChange> back = PutBack(settings), run;
    for (const RunSetting& s : settings) run.push_back(Stored(s.value->name, s.text));
    if (!ChangeSettings(run)) {
        ChangeSettings(back);  // where the store took some of them (the Win32 registry, value by value)
        *error = "--set: the run's settings could not be stored";
        return false;
    }
    during();
    used->clear();
    for (const SettingValue& value : kSettingValues) {
        std::string text;
        if (ReadSetting(value.name, &text)) (*used)[value.name] = text;
    }
    if (ChangeSettings(back)) return true;
    *error = "the stored settings could not be put back after the run: it left its --set values stored";
    return false;
}

}  // namespace vekhost
