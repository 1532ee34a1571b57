// The settings store through the registry routines the plug-in uses.
#include "vekhost/SettingsStore.h"

#include "settings/RowRecords.h"
#include "settings/Settings.h"

namespace vekhost {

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

}  // namespace vekhost
