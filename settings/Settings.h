// The settings record: one field per registry value, named exactly as the value, and the one table
// of the values with their defaults, in load order, that the loader and the settings dialog walk.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "settings/Rows.h"

// The values in load order: the global pair, then each row's columns in its family's order, rows in the
// order of the row table.
#define TRELMOR_COUNT_VALUE(column, n) +1
#define TRELMOR_COUNT_ROW(family, n, defaults, controls, button) TRELMOR_COLUMNS_##family(TRELMOR_COUNT_VALUE, n)
constexpr int kSettingValueCount = 2 TRELMOR_ROWS(TRELMOR_COUNT_ROW);
#undef TRELMOR_COUNT_ROW
#undef TRELMOR_COUNT_VALUE
static_assert(kSettingValueCount == 96, "the registry holds 96 values");

// The global pair (detection on the target layers, and those layers), then every row's values.
struct Settings {
    int32_t mIsLayer = 0;
    std::string mLayer;
#define TRELMOR_FIELD(column, n) ColumnField<Column::k##column> m##column##n{};
#define TRELMOR_ROW_FIELDS(family, n, defaults, controls, button) TRELMOR_COLUMNS_##family(TRELMOR_FIELD, n)
    TRELMOR_ROWS(TRELMOR_ROW_FIELDS)
#undef TRELMOR_ROW_FIELDS
#undef TRELMOR_FIELD
    // Flags whose stored text was neither "0" nor "1" (their field reads 0), by slot in kSettingValues:
    // the run names them instead of taking them silently as off.
    std::bitset<kSettingValueCount> unreadableFlags;
};

// The module-level record: constructed with empty texts and zero numbers, written only by LoadSettings.
extern Settings gSettings;

// One registry value: its name (also the field's name), the default text, the form, the field, and
// the row and column it belongs to (row 0 for the global pair). Exactly one of `number` (flags, colours,
// line types) and `text` (texts) is set.
struct SettingValue {
    const char* name;
    const char* defaultText;
    SettingForm form;
    int32_t Settings::*number;
    std::string Settings::*text;
    int32_t row;
    Column column;
};

extern const SettingValue kSettingValues[kSettingValueCount];

// The value of a row's column, or nullptr when the row has no such column.
const SettingValue* RowValue(int32_t row, Column column);
// The slot of a value in kSettingValues.
int SettingIndex(const SettingValue& value);

// The value named `name` (found without regard to case, as the registry finds value names), or nullptr.
const SettingValue* FindSettingValue(const std::string& name);

// The plug-in's registry sub-key name; every caller passes it.
constexpr const char* kRegistrySubKey = "Trelmor";

// "SOFTWARE\Kestrane\VEK\" followed by the sub-key name.
std::string MakeRegKeyPath(const std::string& subKey);
// Reads one value of HKEY_CURRENT_USER\<MakeRegKeyPath(subKey)> ("/" in the sub-key taken as "\") into
// *out: its bytes up to the first zero, whatever its registry type (a 32-bit number 1 reads as the byte
// 1, not as "1"). False, and *out untouched, when the key or the value is missing or the value does not
// fit the 255-byte read (a text of more than 254 characters).
bool ReadRegValue(const std::string& subKey, const std::string& valueName, std::string* out);
// Writes one value as text (REG_SZ, the text's bytes and its terminating zero), creating the key path
// when needed.
bool WriteRegValue(const std::string& subKey, const std::string& valueName, const std::string& text);
// A record holding every value's default, as the first load on an empty registry fills it.
Settings DefaultSettings();
// Fills gSettings from the registry, writing back the default of every value that is missing. Always true.
bool LoadSettings();

struct ColorTable;
struct LineTypeTable;
// Stores a value's text into its field of `record` in the field's form: a flag is 1 only for "1" (a text
// other than "0" and "1" is marked in record->unreadableFlags); a text is kept as it is; a colour or
// line-type name gives its row's host number, or entry 0's (0) when the table does not hold it.
void ApplySettingText(const SettingValue& value, const std::string& text, const ColorTable& colors,
                      const LineTypeTable& lineTypes, Settings* record);

// A target-layer piece as a number, the way the C library's atoi reads it (blanks, a sign, the digits
// up to the first other character; none gives 0); a number outside 32 bits gives -1.
int32_t SettingInt(const std::string& text);
