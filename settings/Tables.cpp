// The colour and line-type tables.
#include "settings/Tables.h"

namespace {

// Turns colour and line-type names into entry numbers. A builder first fills all slots with row 0,
// then copies the rows in one place higher, so entry 0 and the slots past the count stay usable
// fallbacks. The searches rely on that shift: they start at 1, which leaves 0 free to mean "not
// found" and still index a real entry. The shared accessors keep one built table each for callers
// that look names up often.
constexpr ColorEntry kColorRows[16] = {
    {"MAINCOLOR01", 0, 255, 255, 255}, {"MAINCOLOR02", 1, 0, 192, 255},  {"MAINCOLOR03", 2, 60, 255, 80},
    {"MAINCOLOR04", 3, 255, 64, 192},  {"MAINCOLOR05", 4, 224, 224, 0},  {"MAINCOLOR06", 5, 255, 0, 0},
    {"MAINCOLOR07", 6, 255, 128, 128}, {"MAINCOLOR08", 7, 0, 128, 255},  {"MAINCOLOR09", 8, 255, 255, 0},
    {"MAINCOLOR10", 9, 128, 128, 128}, {"MAINCOLOR11", 10, 0, 255, 255}, {"MAINCOLOR12", 11, 0, 0, 255},
    {"MAINCOLOR13", 12, 128, 0, 255},  {"MAINCOLOR14", 13, 128, 128, 255}, {"MAINCOLOR15", 14, 128, 0, 128},
    {"MAINCOLOR16", 15, 128, 128, 0},
};

// The host's line-type numbers do not follow the order of the names.
constexpr LineTypeEntry kLineTypeRows[10] = {
    {"LINETYPE01", 0}, {"LINETYPE02", 4}, {"LINETYPE03", 5}, {"LINETYPE04", 6}, {"LINETYPE05", 1},
    {"LINETYPE06", 2}, {"LINETYPE07", 3}, {"LINETYPE08", 7}, {"LINETYPE09", 8}, {"LINETYPE10", 9},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

ColorTable BuildColorTable() {
    ColorTable t;
    t.count = 16;
    for (ColorEntry& e : t.entries) e = kColorRows[0];
    // Row i lands in entry i + 1: MAINCOLOR12 is row 11 and entry 12, but its host number is 11.
    // An entry number must therefore go through the entry's number field before it reaches the
    // host.
    for (int i = 0; i < 16; ++i) t.entries[i + 1] = kColorRows[i];
    return t;
}

LineTypeTable BuildLineTypeTable() {
    LineTypeTable t;
    t.count = 10;
    for (LineTypeEntry& e : t.entries) e = kLineTypeRows[0];
    // The same shift as for colours, but here the numbers also jump: LINETYPE02 is entry 2 with
    // host number 4.
    for (int i = 0; i < 10; ++i) t.entries[i + 1] = kLineTypeRows[i];
    return t;
}

const ColorTable& SharedColorTable() {
    // Built on the first call; the language runs this initialiser once even when threads arrive
    // together.
    static const ColorTable table = BuildColorTable();
    return table;
}

const LineTypeTable& SharedLineTypeTable() {
    static const LineTypeTable table = BuildLineTypeTable();
    return table;
}

int32_t FindColor(const ColorTable& table, const std::string& name) {
    for (int32_t i = 1; i <= table.count; ++i)
        if (EqualsIgnoringCase(table.entries[i].name, name)) return i;
    return 0;
}

int32_t FindLineType(const LineTypeTable& table, const std::string& name) {
    for (int32_t i = 1; i <= table.count; ++i)
        if (EqualsIgnoringCase(table.entries[i].name, name)) return i;
    return 0;
}
