// The one table of the settings' rows: the three families with their columns, and every row with its
// defaults and its controls in the settings dialog. The settings record's fields, the registry values in
// load order, the typed row records, the dialog's bindings, the execute callback's dispatch and the host
// program's report all follow from it.
//
// Adding a column is a change here: the column in its family's list (and in `Column`, with its form in
// ColumnForm), its default and its control in each row of the family, and the member of the family's
// typed record that reads it (settings/RowRecords.*) where an operation uses it.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

// Forms of a value in the settings record. Flags are 1 only for the exact text "1"; texts stay as stored
// (numbers are checked and converted when a row is read); colours and line types hold the host number
// their value name maps to.
enum class SettingForm { kFlag, kText, kColour, kLineType };

// Every column a row can have; a row's values are named "m", the column's name, the row number
// (mIsCheck1, mCornerR11, mCode21).
enum class Column {
    kIsCheck,
    kIsCheckJoin,
    kCode,
    kLayer,
    kOffset,
    kCornerR,
    kIsCornerConv,
    kChamfer,
    kIsChamferConv,
    kColor,
    kLType,
};

constexpr SettingForm ColumnForm(Column c) {
    switch (c) {
        case Column::kIsCheck:
        case Column::kIsCheckJoin:
        case Column::kIsCornerConv:
        case Column::kIsChamferConv: return SettingForm::kFlag;
        case Column::kColor: return SettingForm::kColour;
        case Column::kLType: return SettingForm::kLineType;
        default: return SettingForm::kText;
    }
}

// The type of a column's field in the settings record: texts as stored, every other form a number.
template <Column c>
using ColumnField = std::conditional_t<ColumnForm(c) == SettingForm::kText, std::string, int32_t>;

// A family's columns in load order: COLUMN(name, row) for each.
// clang-format off
#define TRELMOR_COLUMNS_Corner(COLUMN, n)                                                                  \
    COLUMN(IsCheck, n) COLUMN(Layer, n) COLUMN(Offset, n) COLUMN(CornerR, n) COLUMN(IsCornerConv, n)      \
    COLUMN(Chamfer, n) COLUMN(IsChamferConv, n) COLUMN(Color, n) COLUMN(LType, n)
#define TRELMOR_COLUMNS_Contour(COLUMN, n)                                                                 \
    COLUMN(IsCheck, n) COLUMN(IsCheckJoin, n) COLUMN(Layer, n) COLUMN(Offset, n) COLUMN(CornerR, n)       \
    COLUMN(Color, n) COLUMN(LType, n)
#define TRELMOR_COLUMNS_Hole(COLUMN, n)                                                                    \
    COLUMN(IsCheck, n) COLUMN(IsCheckJoin, n) COLUMN(Code, n) COLUMN(Layer, n) COLUMN(Offset, n)          \
    COLUMN(Color, n) COLUMN(LType, n)
// clang-format on

// Every row in load order: ROW(family, number, (its defaults), (its dialog controls), master-file
// button), defaults and controls in its family's column order. A control is the check box or edit of
// its column, or for the colour and the line type that column's swatch. The hole rows' buttons open
// their hole-diameter master files.
// clang-format off
#define TRELMOR_ROWS(ROW)                                                                                       \
    ROW(Corner, 1, ("1", "100", "0", "0.5", "0", "0.5", "0", "MAINCOLOR02", "LINETYPE07"),                       \
        (12001, 12002, 12004, 12005, 12035, 12006, 12039, 12011, 12012), 0)                                     \
    ROW(Corner, 2, ("1", "101", "0.2", "0.5", "0", "0.5", "0", "MAINCOLOR02", "LINETYPE07"),                     \
        (12007, 12008, 12009, 12013, 12036, 12014, 12040, 12015, 12017), 0)                                     \
    ROW(Corner, 3, ("1", "5", "0", "0", "0", "0", "0", "MAINCOLOR01", "LINETYPE01"),                             \
        (12018, 12019, 12021, 12022, 12037, 12023, 12041, 12024, 12025), 0)                                     \
    ROW(Corner, 4, ("0", "102", "0", "0", "0", "0", "0", "MAINCOLOR06", "LINETYPE01"),                           \
        (12026, 12027, 12028, 12029, 12038, 12030, 12042, 12031, 12032), 0)                                     \
    ROW(Corner, 5, ("0", "103", "0", "0", "0", "0", "0", "MAINCOLOR06", "LINETYPE01"),                           \
        (12093, 12094, 12095, 12096, 12100, 12097, 12101, 12098, 12099), 0)                                     \
    ROW(Contour, 11, ("0", "0", "201", "5", "3.0", "MAINCOLOR06", "LINETYPE01"),                                 \
        (12033, 12059, 12034, 12043, 12056, 12044, 12045), 0)                                                   \
    ROW(Contour, 12, ("0", "0", "202", "6", "3.0", "MAINCOLOR08", "LINETYPE01"),                                 \
        (12046, 12060, 12047, 12048, 12057, 12049, 12050), 0)                                                   \
    ROW(Contour, 13, ("0", "0", "203", "7", "3.0", "MAINCOLOR09", "LINETYPE01"),                                 \
        (12051, 12061, 12052, 12053, 12058, 12054, 12055), 0)                                                   \
    ROW(Contour, 14, ("0", "0", "204", "7", "3.0", "MAINCOLOR09", "LINETYPE01"),                                 \
        (12086, 12092, 12087, 12088, 12091, 12089, 12090), 0)                                                   \
    ROW(Hole, 21, ("0", "0", "101", "301", "2", "MAINCOLOR06", "LINETYPE01"),                                    \
        (12062, 12066, 12063, 12064, 12065, 12068, 12069), 12067)                                               \
    ROW(Hole, 22, ("0", "0", "101", "302", "3", "MAINCOLOR08", "LINETYPE01"),                                    \
        (12070, 12074, 12071, 12072, 12073, 12076, 12077), 12078)                                               \
    ROW(Hole, 23, ("0", "0", "401", "303", "3", "MAINCOLOR10", "LINETYPE01"),                                    \
        (12075, 12082, 12079, 12080, 12081, 12083, 12084), 12085)
// clang-format on

#define TRELMOR_UNPACK(...) __VA_ARGS__

enum class RowFamily { kCorner, kContour, kHole };

constexpr int kMaxRowColumns = 9;

struct FamilyEntry {
    RowFamily family;
    const char* name;  // for people: "corner", "contour", "hole"
    int columnCount;
    Column columns[kMaxRowColumns];  // in load order
};

struct RowEntry {
    int32_t row;
    RowFamily family;
    const char* defaults[kMaxRowColumns];  // in the family's column order
    int controls[kMaxRowColumns];          // in the family's column order
    int masterButton;                      // 0 when the row has none
};

#define TRELMOR_COLUMN_ENUM(name, n) Column::k##name,
#define TRELMOR_COLUMN_ONE(name, n) +1
#define TRELMOR_FAMILY_SPEC(family, text, COLUMNS) \
    {RowFamily::k##family, text, 0 COLUMNS(TRELMOR_COLUMN_ONE, 0), {COLUMNS(TRELMOR_COLUMN_ENUM, 0)}}
inline constexpr FamilyEntry kFamilies[] = {
    TRELMOR_FAMILY_SPEC(Corner, "corner", TRELMOR_COLUMNS_Corner),
    TRELMOR_FAMILY_SPEC(Contour, "contour", TRELMOR_COLUMNS_Contour),
    TRELMOR_FAMILY_SPEC(Hole, "hole", TRELMOR_COLUMNS_Hole),
};
#undef TRELMOR_FAMILY_SPEC
#undef TRELMOR_COLUMN_ONE
#undef TRELMOR_COLUMN_ENUM

#define TRELMOR_ROW_SPEC(family, n, defaults, controls, button) \
    {n, RowFamily::k##family, {TRELMOR_UNPACK defaults}, {TRELMOR_UNPACK controls}, button},
inline constexpr RowEntry kRowEntries[] = {TRELMOR_ROWS(TRELMOR_ROW_SPEC)};
#undef TRELMOR_ROW_SPEC

constexpr int kRowCount = static_cast<int>(sizeof(kRowEntries) / sizeof(kRowEntries[0]));

constexpr const FamilyEntry& FamilyOf(RowFamily family) { return kFamilies[static_cast<int>(family)]; }

// The slot of `column` in the row family's column order, or -1 when the family has no such column.
constexpr int ColumnSlot(RowFamily family, Column column) {
    const FamilyEntry& f = FamilyOf(family);
    for (int i = 0; i < f.columnCount; ++i)
        if (f.columns[i] == column) return i;
    return -1;
}

// The row's slot in kRowEntries, or -1 for a number that is not a row.
constexpr int RowSlot(int32_t row) {
    for (int i = 0; i < kRowCount; ++i)
        if (kRowEntries[i].row == row) return i;
    return -1;
}

// The row's table entry, or nullptr for a number that is not a row.
constexpr const RowEntry* FindRow(int32_t row) {
    int slot = RowSlot(row);
    return slot < 0 ? nullptr : &kRowEntries[slot];
}

// The row's default for the column; nullptr when the row has no such column. (Found by slots: GCC's
// undefined-behaviour checks make a pointer test no constant expression.)
constexpr const char* RowDefault(int32_t row, Column column) {
    int slot = RowSlot(row);
    if (slot < 0) return nullptr;
    int at = ColumnSlot(kRowEntries[slot].family, column);
    return at < 0 ? nullptr : kRowEntries[slot].defaults[at];
}

// The row's dialog control for the column; 0 when the row has no such column.
constexpr int RowControl(const RowEntry& r, Column column) {
    int slot = ColumnSlot(r.family, column);
    return slot < 0 ? 0 : r.controls[slot];
}

// Every row gives as many defaults and controls as its family has columns, and every family's
// columns are in the order the tables list them.
constexpr bool RowsAreWhole() {
    for (const RowEntry& r : kRowEntries) {
        int n = FamilyOf(r.family).columnCount;
        for (int i = 0; i < kMaxRowColumns; ++i)
            if ((i < n) != (r.defaults[i] != nullptr) || (i < n) != (r.controls[i] != 0)) return false;
    }
    for (int i = 0; i < 3; ++i)
        if (static_cast<int>(kFamilies[i].family) != i) return false;
    return true;
}
static_assert(RowsAreWhole(), "each row has one default and one control per column of its family");
