// A row's settings as the operations use them: every text of the row checked and converted once, when
// the command reads the row, into a typed record the frame hands to the operation.
#pragma once

#include <cstdint>
#include <string>

#include "settings/Settings.h"

// Why a setting's text cannot be used; kNone when it can.
enum class SettingFault {
    kNone,
    kNotFlag,          // a flag neither "0" nor "1"
    kNotWholeNumber,   // a layer or code that is not a whole decimal number
    kNotNumber,        // a distance or amount that is not a decimal number (nan and inf are not)
    kLayerRange,       // a layer number outside the host's 0 to 999999
    kCodeRange,        // a machining code outside 32 bits
    kTooLarge,         // a distance or amount beyond kLargestRowDistance
    kNotPositive,      // a contour distance of 0 or less
    kNegative,         // a contour's minimum radius below 0
    kUnknownColour,    // a colour value name the colour table does not hold
    kUnknownLineType,  // a line-type value name the line-type table does not hold
};

// The largest distance, radius or amount a row takes, in drawing units, either sign. The host keeps its
// coordinates equal within 1e-6, which a double holds up to about 1e9 from the origin; a clearance of a
// million drawing units (a kilometre in a millimetre drawing) is far beyond any die or mould and keeps
// the grown figure well inside that range.
constexpr double kLargestRowDistance = 1e6;

// The fault of a text for a value, as the command will read it: flags "0" or "1"; layer numbers and
// codes whole decimal numbers in range; distances and amounts decimal numbers (blanks around them
// allowed, no decimal comma, no nan or inf) no larger than kLargestRowDistance, a contour's distance
// above 0 and its minimum radius not below 0; colour and line-type names the tables hold; the target
// layers (mLayer) layer numbers separated by "|" (empty pieces allowed).
SettingFault CheckSettingText(const SettingValue& value, const std::string& text);
// What the fault means, for people: English for the host program's command line, and the Korean of the
// plug-in's messages (CP949 in the plug-in's build).
const char* SettingFaultText(SettingFault fault);
const char* SettingFaultMessage(SettingFault fault);

struct CornerRow {
    int32_t row;
    int32_t layer;
    double offset;        // positive grows the figure
    double cornerAmount;  // added to every rounded corner's radius
    bool cornerConversion;
    double chamferAmount;  // added to every symmetric chamfer's leg
    bool chamferConversion;
    int32_t colour;  // host numbers
    int32_t lineType;
};

struct ContourRow {
    int32_t row;
    bool merged;  // around all picked figures at once, not per figure
    int32_t layer;
    double distance;
    double minimumRadius;
    int32_t colour;
    int32_t lineType;
};

struct HoleRow {
    int32_t row;
    bool merged;
    int32_t code;  // the machining code
    int32_t layer;
    double clearance;  // per side
    int32_t colour;
    int32_t lineType;
    int masterFile;  // the hole-diameter master file it rounds up to: 1 for the family's first row
};

// What reading a row gave: off (its check box is clear), on (the record is filled), or unusable (one of
// its settings cannot be used; `problem` names the first such one).
enum class RowState { kOff, kOn, kUnusable };

struct RowProblem {
    const SettingValue* value = nullptr;
    std::string text;  // the stored text; empty for a flag (the record keeps only its number)
    SettingFault fault = SettingFault::kNone;
};

RowState ReadCornerRow(const Settings& settings, const RowEntry& entry, CornerRow* row, RowProblem* problem);
RowState ReadContourRow(const Settings& settings, const RowEntry& entry, ContourRow* row, RowProblem* problem);
RowState ReadHoleRow(const Settings& settings, const RowEntry& entry, HoleRow* row, RowProblem* problem);

// The row's place in its family, from 1: row 21 is the first hole row.
int RowOrdinal(const RowEntry& entry);
