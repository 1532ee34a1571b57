// The plug-in's settings store as the host program reaches it: the same registry values the plug-in and
// its dialog read and write.
#pragma once

#include <string>

namespace vekhost {

// The setting's own name (found without regard to case); false for a name that is not a setting.
bool CanonicalSettingName(const std::string& name, std::string* canonical);
bool ReadSetting(const std::string& name, std::string* text);
bool WriteSetting(const std::string& name, const std::string& text);

}  // namespace vekhost
