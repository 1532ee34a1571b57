// The settings store through the registry routines the plug-in uses.
#include "vekhost/SettingsStore.h"

#if defined(TRELMOR_HAVE_SETTINGS_STORE)
#include "settings/Settings.h"
#endif

namespace vekhost {

#if defined(TRELMOR_HAVE_SETTINGS_STORE)

bool HaveSettingsStore() { return true; }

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

#else

// The registry routines come with the settings code; a build without them reaches no store.
bool HaveSettingsStore() { return false; }
bool CanonicalSettingName(const std::string&, std::string*) { return false; }
bool ReadSetting(const std::string&, std::string*) { return false; }
bool WriteSetting(const std::string&, const std::string&) { return false; }

#endif

}  // namespace vekhost
