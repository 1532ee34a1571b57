// The plug-in's settings store as the host program reaches it: the same registry values the plug-in and
// its dialog read and write, through the plug-in's own routines; and the settings a run sets for itself.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// A setting a run uses for itself, from `run --set NAME=VALUE`.
struct RunSetting {
    const SettingValue* value;
    std::string text;
};

// The words of every --set, each "NAME=VALUE", read and checked in this one place: the name must be a
// setting's (found without regard to case) and the text one that the plug-in reads back. False, with
// *error saying which word and why, at the first that is not.
bool ParseRunSettings(const std::vector<std::string>& words, std::vector<RunSetting>* settings, std::string* error);

// Every setting as stored at one moment, by its value name; a setting that is not stored is absent.
using StoredSettings = std::map<std::string, std::string>;

// One step under the store's lock, so that no other program sees the run's settings or changes any
// setting meanwhile: stores the run's settings, calls `during` (the command's start callback, in which
// the plug-in loads its settings), notes every setting as stored then into *used (what the plug-in
// read, with the defaults it wrote back), and puts back what was stored before, removing what was not.
// The run's settings thus apply to that run only. False, with *error saying why, when a setting cannot
// be stored (then `during` is not called and the store is as it was) or cannot be put back (`during`
// was called; *used holds what it saw).
bool WithRunSettings(const std::vector<RunSetting>& settings, const std::function<void()>& during, StoredSettings* used,
                     std::string* error);

}  // namespace vekhost
