// The settings' registry values with their defaults in load order, the routines that read and write one
// value, and the loader that fills the settings record.
#include <cstring>
#include <memory>

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "settings/Tables.h"

namespace {

// A value of the table: its field, as a number or as a text.
constexpr SettingValue Value(const char* name, const char* defaultText, int32_t Settings::*field, int32_t row,
                             Column column) {
    return {name, defaultText, ColumnForm(column), field, nullptr, row, column};
}
constexpr SettingValue Value(const char* name, const char* defaultText, std::string Settings::*field,
                             int32_t row, Column column) {
    return {name, defaultText, SettingForm::kText, nullptr, field, row, column};
}

// The size given to the registry query: a value of 255 bytes or more with its terminating zero (a text
// longer than 254 characters) does not fit and reads as missing.
constexpr uint32_t kReadBufferBytes = 255;

// The key path as the registry takes it: a "/" in the sub-key name separates parts as "\" does.
std::string RegistryPath(const std::string& subKey) {
    std::string path = MakeRegKeyPath(subKey);
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

// Each value names its field once: the value's name is the field's name spelled out.
#define TRELMOR_VALUE(column, n) \
    Value("m" #column #n, RowDefault(n, Column::k##column), &Settings::m##column##n, n, Column::k##column),
#define TRELMOR_ROW_VALUES(family, n, defaults, controls, button) TRELMOR_COLUMNS_##family(TRELMOR_VALUE, n)
constexpr SettingValue kSettingValues[kSettingValueCount] = {
    {"mIsLayer", "1", SettingForm::kFlag, &Settings::mIsLayer, nullptr, 0, Column::kIsCheck},
    {"mLayer", "6", SettingForm::kText, nullptr, &Settings::mLayer, 0, Column::kLayer},
    TRELMOR_ROWS(TRELMOR_ROW_VALUES)};
#undef TRELMOR_ROW_VALUES
#undef TRELMOR_VALUE

const SettingValue* RowValue(int32_t row, Column column) {
    if (row <= 0) return nullptr;
    for (const SettingValue& value : kSettingValues)
        if (value.row == row && value.column == column) return &value;
    return nullptr;
}

int SettingIndex(const SettingValue& value) { return static_cast<int>(&value - kSettingValues); }

const SettingValue* FindSettingValue(const std::string& name) {
    for (const SettingValue& value : kSettingValues)
        if (EqualsIgnoringCase(value.name, name)) return &value;
    return nullptr;
}

std::string MakeRegKeyPath(const std::string& subKey) { return "SOFTWARE\\Kestrane\\VEK\\" + subKey; }

namespace {

// An open key, closed however the routine that opened it ends (an exception from a read included).
struct KeyClose {
    void operator()(platform::RegistryKey* key) const { platform::CloseRegistryKey(key); }
};
using OpenKey = std::unique_ptr<platform::RegistryKey, KeyClose>;

}  // namespace

bool ReadRegValue(const std::string& subKey, const std::string& valueName, std::string* out) {
    if (!out) return false;
    OpenKey key(platform::OpenUserKeyForReading(RegistryPath(subKey)));
    if (!key) return false;
    char buffer[kReadBufferBytes];
    uint32_t size = kReadBufferBytes;
    bool read = platform::QueryRegistryValue(key.get(), valueName, buffer, &size);
    key.reset();
    if (!read) return false;
    // Whatever the value's type, its text is its bytes up to the first zero, never past what was read.
    const void* zero = std::memchr(buffer, 0, size);
    size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - buffer) : size;
    out->assign(buffer, length);
    return true;
}

bool WriteRegValue(const std::string& subKey, const std::string& valueName, const std::string& text) {
    OpenKey key(platform::CreateUserKey(RegistryPath(subKey)));
    if (!key) return false;
    return platform::SetRegistryText(key.get(), valueName, text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

void ApplySettingText(const SettingValue& value, const std::string& text, const ColorTable& colors,
                      const LineTypeTable& lineTypes, Settings* record) {
    switch (value.form) {
        case SettingForm::kFlag:
            record->*value.number = text == "1" ? 1 : 0;
            record->unreadableFlags[static_cast<size_t>(SettingIndex(value))] = text != "0" && text != "1";
            break;
        case SettingForm::kText:
            record->*value.text = text;
            break;
        case SettingForm::kColour:
            record->*value.number = colors.entries[FindColor(colors, text)].number;
            break;
        case SettingForm::kLineType:
            record->*value.number = lineTypes.entries[FindLineType(lineTypes, text)].number;
            break;
    }
}

Settings DefaultSettings() {
    Settings record;
    for (const SettingValue& value : kSettingValues)
        ApplySettingText(value, value.defaultText, SharedColorTable(), SharedLineTypeTable(), &record);
    return record;
}

bool LoadSettings() {
    ColorTable colors = BuildColorTable();
    LineTypeTable lineTypes = BuildLineTypeTable();
    // The reads and the writing back of defaults are one step under the store's lock: a value another
    // program stores meanwhile lands before the load reads it or after, never between a read that found
    // it missing and the default written over it. Without the lock the load goes on as before.
    platform::ScopedRegistryLock lock;
    for (const SettingValue& value : kSettingValues) {
        std::string text;
        if (!ReadRegValue(kRegistrySubKey, value.name, &text)) {
            // A missing value takes its default, written back so the key shows every value; if that write
            // fails the default is used all the same.
            text = value.defaultText;
            WriteRegValue(kRegistrySubKey, value.name, text);
        }
        ApplySettingText(value, text, colors, lineTypes, &gSettings);
    }
    return true;
}
