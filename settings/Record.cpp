// The settings record and the conversions of its texts.
#include <cstdlib>

#include "settings/Settings.h"

Settings gSettings;

int32_t SettingInt(const std::string& text) { return static_cast<int32_t>(std::atoi(text.c_str())); }

double SettingDouble(const std::string& text) { return std::atof(text.c_str()); }
