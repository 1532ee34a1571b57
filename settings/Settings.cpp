// The settings' registry values with their defaults in load order, the routines that read and write one
// value, and the loader that fills the settings record.
#include <cstring>

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "settings/Tables.h"

namespace {

// Each entry names its field once: the value's name is the field's name spelled out.
#define FLAG(field, text) \
    { #field, text, SettingForm::kFlag, &Settings::field, nullptr }
#define TEXT(field, text) \
    { #field, text, SettingForm::kText, nullptr, &Settings::field }
#define COLOUR(field, text) \
    { #field, text, SettingForm::kColour, &Settings::field, nullptr }
#define LINETYPE(field, text) \
    { #field, text, SettingForm::kLineType, &Settings::field, nullptr }

// A corner and chamfer row: check, layer, offset, corner radius, corner conversion, chamfer, chamfer
// conversion, colour, line type.
#define CORNER_ROW(n, check, layer, offset, cornerR, cornerConv, chamfer, chamferConv, colour, lineType)      \
    FLAG(mIsCheck##n, check), TEXT(mLayer##n, layer), TEXT(mOffset##n, offset), TEXT(mCornerR##n, cornerR),   \
        FLAG(mIsCornerConv##n, cornerConv), TEXT(mChamfer##n, chamfer), FLAG(mIsChamferConv##n, chamferConv), \
        COLOUR(mColor##n, colour), LINETYPE(mLType##n, lineType)

// A contour row: check, join, layer, offset, corner radius, colour, line type.
#define CONTOUR_ROW(n, check, join, layer, offset, cornerR, colour, lineType)                                \
    FLAG(mIsCheck##n, check), FLAG(mIsCheckJoin##n, join), TEXT(mLayer##n, layer), TEXT(mOffset##n, offset), \
        TEXT(mCornerR##n, cornerR), COLOUR(mColor##n, colour), LINETYPE(mLType##n, lineType)

// A hole row: check, join, code, layer, offset, colour, line type.
#define HOLE_ROW(n, check, join, code, layer, offset, colour, lineType)                                  \
    FLAG(mIsCheck##n, check), FLAG(mIsCheckJoin##n, join), TEXT(mCode##n, code), TEXT(mLayer##n, layer), \
        TEXT(mOffset##n, offset), COLOUR(mColor##n, colour), LINETYPE(mLType##n, lineType)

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

const SettingValue kSettingValues[kSettingValueCount] = {
    FLAG(mIsLayer, "1"),
    TEXT(mLayer, "6"),
    CORNER_ROW(1, "1", "100", "0", "0.5", "0", "0.5", "0", "MAINCOLOR02", "LINETYPE07"),
    CORNER_ROW(2, "1", "101", "0.2", "0.5", "0", "0.5", "0", "MAINCOLOR02", "LINETYPE07"),
    CORNER_ROW(3, "1", "5", "0", "0", "0", "0", "0", "MAINCOLOR01", "LINETYPE01"),
    CORNER_ROW(4, "0", "102", "0", "0", "0", "0", "0", "MAINCOLOR06", "LINETYPE01"),
    CORNER_ROW(5, "0", "103", "0", "0", "0", "0", "0", "MAINCOLOR06", "LINETYPE01"),
    CONTOUR_ROW(11, "0", "0", "201", "5", "3.0", "MAINCOLOR06", "LINETYPE01"),
    CONTOUR_ROW(12, "0", "0", "202", "6", "3.0", "MAINCOLOR08", "LINETYPE01"),
    CONTOUR_ROW(13, "0", "0", "203", "7", "3.0", "MAINCOLOR09", "LINETYPE01"),
    CONTOUR_ROW(14, "0", "0", "204", "7", "3.0", "MAINCOLOR09", "LINETYPE01"),
    HOLE_ROW(21, "0", "0", "101", "301", "2", "MAINCOLOR06", "LINETYPE01"),
    HOLE_ROW(22, "0", "0", "101", "302", "3", "MAINCOLOR08", "LINETYPE01"),
    HOLE_ROW(23, "0", "0", "401", "303", "3", "MAINCOLOR10", "LINETYPE01"),
};

#undef FLAG
#undef TEXT
#undef COLOUR
#undef LINETYPE
#undef CORNER_ROW
#undef CONTOUR_ROW
#undef HOLE_ROW

const SettingValue* FindSettingValue(const std::string& name) {
    for (const SettingValue& value : kSettingValues)
        if (EqualsIgnoringCase(value.name, name)) return &value;
    return nullptr;
}

std::string MakeRegKeyPath(const std::string& subKey) { return "SOFTWARE\\Kestrane\\VEK\\" + subKey; }

bool ReadRegValue(const std::string& subKey, const std::string& valueName, std::string* out) {
    if (!out) return false;
    platform::RegistryKey* key = platform::OpenUserKeyForReading(RegistryPath(subKey));
    if (!key) return false;
    char buffer[kReadBufferBytes];
    uint32_t size = kReadBufferBytes;
    bool read = platform::QueryRegistryValue(key, valueName, buffer, &size);
    platform::CloseRegistryKey(key);
    if (!read) return false;
    // Whatever the value's type, its text is its bytes up to the first zero, never past what was read.
    const void* zero = std::memchr(buffer, 0, size);
    size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - buffer) : size;
    out->assign(buffer, length);
    return true;
}

bool WriteRegValue(const std::string& subKey, const std::string& valueName, const std::string& text) {
    platform::RegistryKey* key = platform::CreateUserKey(RegistryPath(subKey));
    if (!key) return false;
    bool written = platform::SetRegistryText(key, valueName, text.c_str(), static_cast<uint32_t>(text.size() + 1));
    platform::CloseRegistryKey(key);
    return written;
}

void ApplySettingText(const SettingValue& value, const std::string& text, const ColorTable& colors,
                      const LineTypeTable& lineTypes, Settings* record) {
    switch (value.form) {
        case SettingForm::kFlag:
            record->*value.number = EqualsIgnoringCase(text, "1") ? 1 : 0;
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
