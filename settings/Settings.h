// The settings record: one field per registry value, named exactly as the value, and the one table
// of the values with their defaults, in load order, that the loader and the settings dialog walk.
#pragma once

#include <cstdint>
#include <string>

// Forms of a field in memory. Flags are 1 only for the exact text "1"; texts stay as stored (numbers
// are converted at each use); colours and line types hold the host number their value name maps to.
enum class SettingForm { kFlag, kText, kColour, kLineType };

struct Settings {
    int32_t mIsLayer = 0;
    std::string mLayer;
    int32_t mIsCheck1 = 0;
    std::string mLayer1;
    std::string mOffset1;
    std::string mCornerR1;
    int32_t mIsCornerConv1 = 0;
    std::string mChamfer1;
    int32_t mIsChamferConv1 = 0;
    int32_t mColor1 = 0;
    int32_t mLType1 = 0;
    int32_t mIsCheck2 = 0;
    std::string mLayer2;
    std::string mOffset2;
    std::string mCornerR2;
    int32_t mIsCornerConv2 = 0;
    std::string mChamfer2;
    int32_t mIsChamferConv2 = 0;
    int32_t mColor2 = 0;
    int32_t mLType2 = 0;
    int32_t mIsCheck3 = 0;
    std::string mLayer3;
    std::string mOffset3;
    std::string mCornerR3;
    int32_t mIsCornerConv3 = 0;
    std::string mChamfer3;
    int32_t mIsChamferConv3 = 0;
    int32_t mColor3 = 0;
    int32_t mLType3 = 0;
    int32_t mIsCheck4 = 0;
    std::string mLayer4;
    std::string mOffset4;
    std::string mCornerR4;
    int32_t mIsCornerConv4 = 0;
    std::string mChamfer4;
    int32_t mIsChamferConv4 = 0;
    int32_t mColor4 = 0;
    int32_t mLType4 = 0;
    int32_t mIsCheck5 = 0;
    std::string mLayer5;
    std::string mOffset5;
    std::string mCornerR5;
    int32_t mIsCornerConv5 = 0;
    std::string mChamfer5;
    int32_t mIsChamferConv5 = 0;
    int32_t mColor5 = 0;
    int32_t mLType5 = 0;
    int32_t mIsCheck11 = 0;
    int32_t mIsCheckJoin11 = 0;
    std::string mLayer11;
    std::string mOffset11;
    std::string mCornerR11;
    int32_t mColor11 = 0;
    int32_t mLType11 = 0;
    int32_t mIsCheck12 = 0;
    int32_t mIsCheckJoin12 = 0;
    std::string mLayer12;
    std::string mOffset12;
    std::string mCornerR12;
    int32_t mColor12 = 0;
    int32_t mLType12 = 0;
    int32_t mIsCheck13 = 0;
    int32_t mIsCheckJoin13 = 0;
    std::string mLayer13;
    std::string mOffset13;
    std::string mCornerR13;
    int32_t mColor13 = 0;
    int32_t mLType13 = 0;
    int32_t mIsCheck14 = 0;
    int32_t mIsCheckJoin14 = 0;
    std::string mLayer14;
    std::string mOffset14;
    std::string mCornerR14;
    int32_t mColor14 = 0;
    int32_t mLType14 = 0;
    int32_t mIsCheck21 = 0;
    int32_t mIsCheckJoin21 = 0;
    std::string mCode21;
    std::string mLayer21;
    std::string mOffset21;
    int32_t mColor21 = 0;
    int32_t mLType21 = 0;
    int32_t mIsCheck22 = 0;
    int32_t mIsCheckJoin22 = 0;
    std::string mCode22;
    std::string mLayer22;
    std::string mOffset22;
    int32_t mColor22 = 0;
    int32_t mLType22 = 0;
    int32_t mIsCheck23 = 0;
    int32_t mIsCheckJoin23 = 0;
    std::string mCode23;
    std::string mLayer23;
    std::string mOffset23;
    int32_t mColor23 = 0;
    int32_t mLType23 = 0;
};

// The module-level record: constructed with empty texts and zero numbers, written only by LoadSettings.
extern Settings gSettings;

// One registry value: its name (also the field's name), the default text, the form, and the field.
// Exactly one of `number` (flags, colours, line types) and `text` (texts) is set.
struct SettingValue {
    const char* name;
    const char* defaultText;
    SettingForm form;
    int32_t Settings::*number;
    std::string Settings::*text;
};

constexpr int kSettingValueCount = 96;
// The 96 values in load order: the global pair; rows 1-5 (check, layer, offset, corner radius, corner
// conversion, chamfer, chamfer conversion, colour, line type); rows 11-14 (check, join, layer, offset,
// corner radius, colour, line type); rows 21-23 (check, join, code, layer, offset, colour, line type).
extern const SettingValue kSettingValues[kSettingValueCount];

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
// Fills gSettings from the registry, writing back the default of every value that is missing. Always true.
bool LoadSettings();

struct ColorTable;
struct LineTypeTable;
// Stores a value's text into its field of `record` in the field's form: a flag is 1 only for "1"; a text
// is kept as it is; a colour or line-type name gives its row's host number, or entry 0's (0) when the
// table does not hold it.
void ApplySettingText(const SettingValue& value, const std::string& text, const ColorTable& colors,
                      const LineTypeTable& lineTypes, Settings* record);

// The conversions the operations make at each use of a text setting.
int32_t SettingInt(const std::string& text);     // as the C library's atoi
double SettingDouble(const std::string& text);   // as the C library's atof
