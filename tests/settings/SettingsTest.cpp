// The settings store: defaults written on first load, the four forms, and the registry routines' limits.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "settings/Tables.h"
#include "tests/settings/Store.h"

namespace {

using settingstest::CleanStore;
using settingstest::StoredType;
using settingstest::StoreTypedValue;

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CleanStore());
        gSettings = Settings{};
    }
};

std::string Stored(const std::string& name) {
    std::string text = "<missing>";
    ReadRegValue(kRegistrySubKey, name, &text);
    return text;
}

TEST_F(SettingsStore, FirstLoadWritesEveryDefault) {
    ASSERT_TRUE(LoadSettings());
    for (const SettingValue& value : kSettingValues) EXPECT_EQ(Stored(value.name), value.defaultText) << value.name;

    EXPECT_EQ(gSettings.mIsLayer, 1);
    EXPECT_EQ(gSettings.mLayer, "6");
    const int32_t enabled[] = {gSettings.mIsCheck1, gSettings.mIsCheck2, gSettings.mIsCheck3};
    const int32_t disabled[] = {gSettings.mIsCheck4,  gSettings.mIsCheck5,  gSettings.mIsCheck11,
                                gSettings.mIsCheck12, gSettings.mIsCheck13, gSettings.mIsCheck14,
                                gSettings.mIsCheck21, gSettings.mIsCheck22, gSettings.mIsCheck23};
    for (int32_t flag : enabled) EXPECT_EQ(flag, 1);
    for (int32_t flag : disabled) EXPECT_EQ(flag, 0);
    // The default names give these host numbers: MAINCOLOR02 1, 01 0, 06 5, 08 7, 09 8, 10 9; LINETYPE07 3.
    const int32_t colours[] = {gSettings.mColor1,  gSettings.mColor2,  gSettings.mColor3,  gSettings.mColor4,
                               gSettings.mColor5,  gSettings.mColor11, gSettings.mColor12, gSettings.mColor13,
                               gSettings.mColor14, gSettings.mColor21, gSettings.mColor22, gSettings.mColor23};
    EXPECT_EQ(std::vector<int32_t>(std::begin(colours), std::end(colours)),
              (std::vector<int32_t>{1, 1, 0, 5, 5, 5, 7, 8, 8, 5, 7, 9}));
    EXPECT_EQ(gSettings.mLType1, 3);
    EXPECT_EQ(gSettings.mLType2, 3);
    EXPECT_EQ(gSettings.mLType3, 0);
    EXPECT_EQ(gSettings.mLType23, 0);
    EXPECT_EQ(gSettings.mCornerR11, "3.0");
    EXPECT_EQ(gSettings.mCode23, "401");
}

TEST_F(SettingsStore, FlagsAndNamesGiveNumbersAndStayAsStored) {
    // Every stored text here is read, so none is written back, even one that gives 0.
    struct Case {
        const char* name;
        const char* text;
        int32_t number;
    } cases[] = {
        // A flag is 1 only for "1"; mIsCheck1 defaults to "1" and mIsCheck4 to "0", so no result comes
        // from a default.
        {"mIsCheck1", "true", 0},
        {"mIsCheck1", "yes", 0},
        {"mIsCheck1", "01", 0},
        {"mIsCheck1", " 1", 0},
        {"mIsCheck1", "1 ", 0},
        {"mIsCheck1", "", 0},
        {"mIsCheck4", "1", 1},
        // Colour and line-type names in any case give their host numbers; anything else gives 0.
        {"mColor1", "maincolor03", 2},
        {"mColor1", "MainColor16", 15},
        {"mLType1", "linetype05", 1},
        {"mLType11", "LINETYPE10", 9},
        {"mColor11", "MAINCOLOR17", 0},
        {"mColor11", "", 0},
        {"mColor11", "red", 0},
        {"mColor11", "MAINCOLOR06 ", 0},
        {"mLType1", "LINETYPE7", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, c.name, c.text));
        LoadSettings();
        EXPECT_EQ(gSettings.*(FindSettingValue(c.name)->number), c.number);
        EXPECT_EQ(Stored(c.name), c.text);
    }
}

TEST_F(SettingsStore, TextLongerThan254IsMissingAndGetsItsDefault) {
    struct Case {
        size_t length;
        bool kept;
    } cases[] = {{254, true}, {255, false}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, '7');
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mLayer", text));
        std::string read = "untouched";
        EXPECT_EQ(ReadRegValue(kRegistrySubKey, "mLayer", &read), c.kept);
        EXPECT_EQ(read, c.kept ? text : "untouched");
        LoadSettings();
        EXPECT_EQ(gSettings.mLayer, c.kept ? text : "6");
        EXPECT_EQ(Stored("mLayer"), c.kept ? text : "6");
    }
}

TEST_F(SettingsStore, ValueOfAnotherTypeReadsAsItsBytes) {
    // Bytes up to the first zero, never past the value's end; the type is not looked at.
    struct Case {
        uint32_t type;
        std::string bytes;
        std::string text;
    } cases[] = {
        {4, std::string("\x01\x00\x00\x00", 4), "\x01"},  // REG_DWORD 1 is the byte 1, not "1"
        {4, std::string("\x31\x00\x00\x00", 4), "1"},     // REG_DWORD 0x31 happens to be "1"
        {3, "ab", "ab"},                                  // REG_BINARY with no zero at all
        {3, std::string("a\0b", 3), "a"},                 // stops at the first zero
        {2, std::string("%TEMP%\0", 7), "%TEMP%"},        // REG_EXPAND_SZ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ASSERT_TRUE(StoreTypedValue("mIsCheck1", c.type, c.bytes));
        EXPECT_EQ(Stored("mIsCheck1"), c.text);
    }
    ASSERT_TRUE(CleanStore());
    ASSERT_TRUE(StoreTypedValue("mIsCheck1", 4, std::string("\x01\x00\x00\x00", 4)));
    LoadSettings();
    EXPECT_EQ(gSettings.mIsCheck1, 0);
    EXPECT_EQ(StoredType("mIsCheck1"), 4u);  // read, so not written back
    EXPECT_EQ(StoredType("mIsCheck2"), 1u);  // missing, so written back as text
}

TEST_F(SettingsStore, MissingKeyOrValueLeavesTheOutputAlone) {
    std::string out = "untouched";
    EXPECT_FALSE(ReadRegValue(kRegistrySubKey, "mLayer", &out));
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mLayer1", "100"));
    EXPECT_FALSE(ReadRegValue(kRegistrySubKey, "mLayer", &out));
    EXPECT_EQ(out, "untouched");
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mLayer", ""));
    EXPECT_TRUE(ReadRegValue(kRegistrySubKey, "mLayer", &out));
    EXPECT_EQ(out, "");
}

TEST_F(SettingsStore, SlashInSubKeyNameSeparatesKeys) {
    ASSERT_TRUE(WriteRegValue("Trelmor/Pick", "Color1", "MAINCOLOR05"));
    std::string out;
    EXPECT_TRUE(ReadRegValue("Trelmor\\Pick", "Color1", &out));
    EXPECT_EQ(out, "MAINCOLOR05");

    platform::RegistryKey* under = platform::OpenUserKeyForReading(std::string(settingstest::kKeyPath) + "\\Pick");
    ASSERT_NE(under, nullptr);
    char buffer[32];
    uint32_t size = sizeof buffer;
    EXPECT_TRUE(platform::QueryRegistryValue(under, "Color1", buffer, &size));
    EXPECT_EQ(std::string(buffer, size), std::string("MAINCOLOR05", 12));  // with its terminating zero
    platform::CloseRegistryKey(under);
    EXPECT_EQ(platform::OpenUserKeyForReading(std::string(settingstest::kKeyPath) + "/Pick"), nullptr);
}

TEST_F(SettingsStore, NamesAreFoundWithoutRegardToCase) {
    LoadSettings();
    ASSERT_TRUE(WriteRegValue("TRELMOR", "MLAYER", "7|8"));
    EXPECT_EQ(Stored("mLayer"), "7|8");  // the one value, not a second one beside it
    LoadSettings();
    EXPECT_EQ(gSettings.mLayer, "7|8");
}

TEST_F(SettingsStore, NumbersStayTextAsStored) {
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mOffset2", "0,2"));
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mCornerR11", " 2.5"));
    LoadSettings();
    EXPECT_EQ(gSettings.mOffset2, "0,2");
    EXPECT_EQ(gSettings.mCornerR11, " 2.5");
    EXPECT_EQ(SettingInt("12|13"), 12);  // a target-layer piece, read as atoi reads it
    EXPECT_EQ(SettingInt("4294967396"), -1);
}

TEST_F(SettingsStore, TextBytesRoundTripExactly) {
    // CP949 bytes (this file is compiled to CP949), quotes, backslashes and an equals sign.
    const std::string texts[] = {"형상 범위지시:", "a\"b\\c", "x=\"1\"", "\\"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mCode21", text));
        EXPECT_EQ(Stored("mCode21"), text);
    }
}

TEST(SettingValues, EachNamesItsOwnFieldOnce) {
    // Member pointers have no order, so fields are compared pairwise.
    std::set<std::string> names;
    for (const SettingValue& value : kSettingValues) {
        std::string upper;
        for (char c : std::string(value.name)) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(names.insert(upper).second) << value.name;
        EXPECT_EQ(FindSettingValue(upper), &value);
        bool isText = value.form == SettingForm::kText;
        EXPECT_EQ(value.text != nullptr, isText) << value.name;
        EXPECT_EQ(value.number != nullptr, !isText) << value.name;
        for (const SettingValue* other = kSettingValues; other != &value; ++other) {
            bool same = isText ? other->text == value.text : other->number == value.number;
            EXPECT_FALSE(same) << value.name << " shares its field with " << other->name;
        }
    }
    EXPECT_EQ(names.size(), 96u);
    EXPECT_EQ(FindSettingValue("Color1"), nullptr);  // a pick value of the dialog, not a setting
    EXPECT_EQ(MakeRegKeyPath("Trelmor"), settingstest::kKeyPath);
}

}  // namespace
