// Setting texts checked where they become numbers, and the typed row records read from the record.
#include <gtest/gtest.h>

#include <string>

#include "settings/RowRecords.h"
#include "settings/Settings.h"
#include "settings/Tables.h"

namespace {

TEST(SettingText, EachColumnTakesWhatTheCommandCanUse) {
    struct Case {
        const char* name;
        const char* text;
        SettingFault fault;
    };
    const Case cases[] = {
        {"mIsCheck1", "1", SettingFault::kNone},
        {"mIsCheck1", "0", SettingFault::kNone},
        {"mIsCheck1", "yes", SettingFault::kNotFlag},
        {"mIsCheck1", " 1", SettingFault::kNotFlag},
        {"mIsCheckJoin21", "true", SettingFault::kNotFlag},
        {"mLayer1", "100", SettingFault::kNone},
        {"mLayer1", "  12 ", SettingFault::kNone},
        {"mLayer1", "+3", SettingFault::kNone},
        {"mLayer1", "999999", SettingFault::kNone},
        {"mLayer1", "1000000", SettingFault::kLayerRange},
        {"mLayer1", "4294967396", SettingFault::kLayerRange},
        {"mLayer1", "99999999999999999999", SettingFault::kNotWholeNumber},
        {"mLayer11", "-7", SettingFault::kLayerRange},
        {"mLayer1", "7x", SettingFault::kNotWholeNumber},
        {"mLayer1", "", SettingFault::kNotWholeNumber},
        {"mLayer1", "1.5", SettingFault::kNotWholeNumber},
        {"mLayer1", "+-3", SettingFault::kNotWholeNumber},
        {"mCode23", "401", SettingFault::kNone},
        {"mCode21", "-401", SettingFault::kNone},
        {"mCode21", "2147483648", SettingFault::kCodeRange},
        {"mOffset1", "-0.2", SettingFault::kNone},  // a corner row may shrink the figure
        {"mOffset1", ".5", SettingFault::kNone},
        {"mOffset1", "5.", SettingFault::kNone},
        {"mOffset1", "1e3", SettingFault::kNone},
        {"mOffset1", "1e6", SettingFault::kNone},
        {"mOffset1", "-1000000.5", SettingFault::kTooLarge},
        {"mOffset11", "1e12", SettingFault::kTooLarge},
        {"mOffset11", "1e400", SettingFault::kTooLarge},
        {"mOffset11", "nan", SettingFault::kNotNumber},
        {"mOffset11", "inf", SettingFault::kNotNumber},
        {"mOffset11", "-inf", SettingFault::kNotNumber},
        {"mOffset11", "0x10", SettingFault::kNotNumber},
        {"mOffset11", "0,2", SettingFault::kNotNumber},
        {"mOffset11", "5mm", SettingFault::kNotNumber},
        {"mOffset11", "e5", SettingFault::kNotNumber},
        {"mOffset11", "1e", SettingFault::kNotNumber},
        {"mOffset11", ".", SettingFault::kNotNumber},
        {"mOffset11", "-5", SettingFault::kNotPositive},
        {"mOffset11", "0", SettingFault::kNotPositive},
        {"mOffset11", "1e-400", SettingFault::kNotPositive},  // reads as 0
        {"mCornerR11", "0", SettingFault::kNone},
        {"mCornerR11", "-3", SettingFault::kNegative},
        {"mCornerR11", "1e300", SettingFault::kTooLarge},
        {"mCornerR1", "-0.5", SettingFault::kNone},  // a corner row may make corners smaller
        {"mOffset21", "nan", SettingFault::kNotNumber},
        {"mColor1", "MAINCOLOR16", SettingFault::kNone},
        {"mColor1", "maincolor02", SettingFault::kNone},
        {"mColor1", "RED", SettingFault::kUnknownColour},
        {"mLType1", "LINETYPE11", SettingFault::kUnknownLineType},
        {"mLayer", "4|6|7", SettingFault::kNone},
        {"mLayer", "4||6|", SettingFault::kNone},
        {"mLayer", "6|abc", SettingFault::kNotWholeNumber},
        {"mLayer", "6|-1", SettingFault::kLayerRange},
        {"mIsLayer", "2", SettingFault::kNotFlag},
    };
    for (const Case& c : cases) {
        const SettingValue* value = FindSettingValue(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(CheckSettingText(*value, c.text), c.fault) << c.name << " = '" << c.text << "'";
    }
}

// The record of a row holds its texts converted; an unusable value names itself and its fault, and the
// row reads as unusable even when an earlier value was fine.
TEST(RowRecord, ReadsEachColumnOrNamesTheFirstItCannotUse) {
    Settings s = DefaultSettings();
    s.mIsCheck4 = 1;
    s.mOffset4 = "-0.25";
    s.mCornerR4 = " 1.5 ";
    s.mIsChamferConv4 = 1;
    CornerRow corner{};
    ASSERT_EQ(ReadCornerRow(s, *FindRow(4), &corner, nullptr), RowState::kOn);
    EXPECT_EQ(corner.row, 4);
    EXPECT_EQ(corner.layer, 102);
    EXPECT_EQ(corner.offset, -0.25);
    EXPECT_EQ(corner.cornerAmount, 1.5);
    EXPECT_TRUE(corner.chamferConversion);
    EXPECT_FALSE(corner.cornerConversion);
    EXPECT_EQ(corner.colour, 5);  // MAINCOLOR06

    s.mChamfer4 = "huge";
    RowProblem problem;
    EXPECT_EQ(ReadCornerRow(s, *FindRow(4), &corner, &problem), RowState::kUnusable);
    ASSERT_NE(problem.value, nullptr);
    EXPECT_STREQ(problem.value->name, "mChamfer4");
    EXPECT_EQ(problem.text, "huge");
    EXPECT_EQ(problem.fault, SettingFault::kNotNumber);

    s.mIsCheck4 = 0;  // an off row is not looked at
    EXPECT_EQ(ReadCornerRow(s, *FindRow(4), &corner, &problem), RowState::kOff);

    HoleRow hole{};
    s.mIsCheck23 = s.mIsCheckJoin23 = 1;
    ASSERT_EQ(ReadHoleRow(s, *FindRow(23), &hole, nullptr), RowState::kOn);
    EXPECT_EQ(hole.code, 401);
    EXPECT_EQ(hole.layer, 303);
    EXPECT_EQ(hole.clearance, 3.0);
    EXPECT_TRUE(hole.merged);
    EXPECT_EQ(hole.masterFile, 3);
}

// A flag stored as neither 0 nor 1 reads as off, as it always has, and is marked so the command can name
// it: as a row's check box it makes the row unusable.
TEST(RowRecord, AFlagThatIsNeitherZeroNorOneIsNamed) {
    Settings s = DefaultSettings();
    const SettingValue& check = *FindSettingValue("mIsCheck11");
    ApplySettingText(check, "yes", SharedColorTable(), SharedLineTypeTable(), &s);
    EXPECT_EQ(s.mIsCheck11, 0);
    ContourRow row{};
    RowProblem problem;
    EXPECT_EQ(ReadContourRow(s, *FindRow(11), &row, &problem), RowState::kUnusable);
    EXPECT_EQ(problem.value, &check);
    EXPECT_EQ(problem.fault, SettingFault::kNotFlag);
    ApplySettingText(check, "1", SharedColorTable(), SharedLineTypeTable(), &s);
    EXPECT_EQ(ReadContourRow(s, *FindRow(11), &row, &problem), RowState::kOn);
    EXPECT_EQ(row.distance, 5.0);
    EXPECT_EQ(row.minimumRadius, 3.0);
}

// The row table: every row's values are its family's columns in load order, named after the column and
// the row, each with its row's default.
TEST(RowTable, ValuesFollowTheRowsAndTheirFamilies) {
    int slot = 2;
    for (const RowEntry& entry : kRowEntries) {
        const FamilyEntry& family = FamilyOf(entry.family);
        for (int i = 0; i < family.columnCount; ++i, ++slot) {
            const SettingValue& value = kSettingValues[slot];
            EXPECT_EQ(value.row, entry.row);
            EXPECT_EQ(value.column, family.columns[i]);
            EXPECT_STREQ(value.defaultText, entry.defaults[i]);
            EXPECT_EQ(RowValue(entry.row, family.columns[i]), &value);
        }
    }
    EXPECT_EQ(slot, kSettingValueCount);
    EXPECT_STREQ(RowValue(12, Column::kCornerR)->name, "mCornerR12");
    EXPECT_STREQ(RowValue(22, Column::kCode)->name, "mCode22");
    EXPECT_EQ(RowValue(12, Column::kCode), nullptr);
    EXPECT_EQ(RowOrdinal(*FindRow(21)), 1);
    EXPECT_EQ(RowOrdinal(*FindRow(14)), 4);
}

}  // namespace
