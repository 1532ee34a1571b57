// The colour and line-type tables: value names to host numbers, and colours to swatch colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ColorEntry {
    const char* name;
    int32_t number;  // the host's colour number
    int32_t red;
    int32_t green;
    int32_t blue;
};

struct LineTypeEntry {
    const char* name;
    int32_t number;  // the host's line-type number
};

// Entries from 0; entries 1..count hold the rows, entry 0 and every slot past the count hold the
// fallback that a failed lookup yields (MAINCOLOR01, white; LINETYPE01, 0).
struct ColorTable {
    int32_t count;
    ColorEntry entries[40];
};
struct LineTypeTable {
    int32_t count;
    LineTypeEntry entries[20];
};

ColorTable BuildColorTable();
LineTypeTable BuildLineTypeTable();
// The two tables built once, for readers that look names up at every paint (the dialogs' swatches).
const ColorTable& SharedColorTable();
const LineTypeTable& SharedLineTypeTable();

// Entry number of the first entry 1..count whose name equals `name` ignoring case (whole names, no
// trimming); 0 when none does.
int32_t FindColor(const ColorTable& table, const std::string& name);
int32_t FindLineType(const LineTypeTable& table, const std::string& name);

// The swatch colour packed as red + 256 green + 65536 blue.
inline uint32_t PackedColor(const ColorEntry& e) {
    return static_cast<uint32_t>(e.red) | (static_cast<uint32_t>(e.green) << 8) |
           (static_cast<uint32_t>(e.blue) << 16);
}

// Names compared without regard to case (ASCII letters only; names are ASCII). Views, so that the names
// of the fixed tables are compared where they stand, without a string made of each one looked at.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
