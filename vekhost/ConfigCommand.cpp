// vekhost config: the plug-in's settings read and written in-process with the plug-in's own routines.
#include "vekhost/ConfigCommand.h"

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "settings/Tables.h"
#include "vekhost/SettingsStore.h"

namespace vekhost {
namespace {

// Printed to out with status 0 when help is asked for, and to err with status 2 when the words do
// not fit a command.
constexpr const char* kUsage =
    "usage: vekhost config list | get NAME | set NAME VALUE | reset\n"
    "  list            every setting with its stored text\n"
    "  get NAME        the stored text of one setting\n"
    "  set NAME VALUE  store a text for one setting\n"
    "  reset           store every setting's default\n";

// A text in double quotes, with quotes, backslashes and bytes that are not printable ASCII escaped, so
// that a value of another type (a number's raw bytes) shows as what it is.
std::string Shown(const std::string& text) {
    std::string out = "\"";
    // Reading the bytes as unsigned char makes those above 0x7f compare as large numbers and print
    // as two hex digits; a negative char would be widened to eight. The bytes A, quote, 0x01 come
    // out as "A\"\x01".
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7e) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// What the plug-in makes of a stored text, for the forms that are not kept as text.
std::string LoadsAs(const SettingValue& value, const std::string& text) {
    if (value.form == SettingForm::kText) return std::string();
    // The text is applied to a scratch record with the plug-in's own routine, and value.number, a
    // pointer to a member, then picks the field to show. The settings in the store are not
    // touched.
    Settings record;
    ApplySettingText(value, text, BuildColorTable(), BuildLineTypeTable(), &record);
    const char* what = value.form == SettingForm::kFlag     ? "flag"
                       : value.form == SettingForm::kColour ? "colour"
                                                            : "line type";
    return std::string("  (") + what + " " + std::to_string(record.*value.number) + ")";
}

void PrintSetting(const SettingValue& value, std::FILE* out) {
    std::string text;
    // A missing value is a normal state here and is shown with its default, whereas Get treats it
    // as a failure.
    if (ReadSetting(value.name, &text))
        std::fprintf(out, "%-17s %s%s\n", value.name, Shown(text).c_str(), LoadsAs(value, text).c_str());
    else
        std::fprintf(out, "%-17s (missing; default %s)\n", value.name, Shown(value.defaultText).c_str());
}

int List(std::FILE* out) {
    std::fprintf(out, "HKEY_CURRENT_USER\\%s", MakeRegKeyPath(kRegistrySubKey).c_str());
#if !defined(_WIN32)
    std::fprintf(out, " in %s", platform::RegistryHivePath().c_str());
#endif
    std::fprintf(out, "\n");
    for (const SettingValue& value : kSettingValues) PrintSetting(value, out);
    return 0;
}

// Answers null once the message has been printed, so callers just return 1. They go on with the
// name from the table, which may differ in case from what was typed.
const SettingValue* Known(const std::string& name, std::FILE* err) {
    const SettingValue* value = FindSettingValue(name);
    if (!value) std::fprintf(err, "vekhost: no setting is named %s (see vekhost config list)\n", name.c_str());
    return value;
}

int Get(const std::string& name, std::FILE* out, std::FILE* err) {
    const SettingValue* value = Known(name, err);
    if (!value) return 1;
    std::string text;
    if (!ReadSetting(value->name, &text)) {
        std::fprintf(err, "vekhost: %s is not stored (its default is %s)\n", value->name,
                     Shown(value->defaultText).c_str());
        return 1;
    }
    // The text goes out bare, without the quotes, escapes and loaded number that list shows.
    std::fprintf(out, "%s\n", text.c_str());
    return 0;
}

int Set(const std::string& name, const std::string& text, std::FILE* out, std::FILE* err) {
    const SettingValue* value = Known(name, err);
    if (!value) return 1;
    std::string error;
    if (!WriteSetting(*value, text, &error)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return 1;
    }
    // Printing reads the setting back from the store, so the user sees what was really stored and
    // what number the plug-in makes of it.
    PrintSetting(*value, out);
    return 0;
}

int Reset(std::FILE* out, std::FILE* err) {
    int failed = 0;
    // A setting that cannot be written does not stop the rest. The failures are reported one by
    // one, and a single one is enough for status 1 and no success line.
    for (const SettingValue& value : kSettingValues) {
        std::string error;
        if (WriteSetting(value, value.defaultText, &error)) continue;
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        ++failed;
    }
    if (failed) return 1;
    std::fprintf(out, "%d settings set to their defaults\n", kSettingValueCount);
    return 0;
}

}  // namespace

// The number of words must match the verb exactly, so "get" without a name or "list" with an extra
// word falls through to the usage text and status 2. So does an empty command line, whose verb is
// the empty string.
int RunConfigCommand(const std::vector<std::string>& words, std::FILE* out, std::FILE* err) {
    const std::string verb = words.empty() ? std::string() : words[0];
    const size_t count = words.size();
    if ((verb == "-h" || verb == "--help") && count == 1) {
        std::fputs(kUsage, out);
        return 0;
    }
    if (verb == "list" && count == 1) return List(out);
    if (verb == "get" && count == 2) return Get(words[1], out, err);
    if (verb == "set" && count == 3) return Set(words[1], words[2], out, err);
    if (verb == "reset" && count == 1) return Reset(out, err);
    std::fputs(kUsage, err);
    return 2;
}

}  // namespace vekhost
