// The settings store through the registry routines the plug-in uses.
#include "vekhost/SettingsStore.h"

#include "settings/Settings.h"

namespace vekhost {

bool CanonicalSettingName(const std::string& name, std::string* canonical) {
    const SettingValue* value = FindSettingValue(name);
    if (!value) return false;
    *canonical = value->name;
    return true;
}

bool ReadSetting(const std::string& name, std::string* text) { return ReadRegValue(kRegistrySubKey, name, text); }

bool WriteSetting(const std::string& name, const std::string& text) {
    return WriteRegValue(kRegistrySubKey, name, text);
}

}  // namespace vekhost
