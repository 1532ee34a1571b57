// The plug-in's settings store as the host program reaches it: the same registry values the plug-in and
// its dialog read and write, through the plug-in's own routines.
#pragma once

#include <cstddef>
#include <string>

struct SettingValue;

namespace vekhost {

// The longest text that reads back: the plug-in reads 255 bytes, the terminating zero included. A longer
// text would be stored, then read as missing and replaced by its default at the next load.
constexpr size_t kLongestSettingText = 254;

// The stored text of a setting, by its value name; false when it is not stored.
bool ReadSetting(const std::string& name, std::string* text);
// Whether the text can be stored for the setting so that the plug-in reads it back and can use it (a
// flag 0 or 1, numbers in range, known colour and line-type names); when not, *error says why.
bool SettingTextFits(const SettingValue& value, const std::string& text, std::string* error);
// Stores a text for one setting; false, with *error saying why, when it does not fit or cannot be written.
bool WriteSetting(const SettingValue& value, const std::string& text, std::string* error);

}  // namespace vekhost
