// The sample line of each line type as runs of pixels, on and off: the dialogs' line-type images are
// generated from it and the host program dashes its pictures with it.
#pragma once

namespace linetype {

constexpr int kImageWidth = 62;
constexpr int kImageHeight = 23;
constexpr int kLineRowTop = 11;     // the white sample line covers pixel rows 11 and 12
constexpr int kLineRowBottom = 12;
constexpr int kLeftMargin = 2;
constexpr int kLineLength = 58;     // pixels from the left margin on which runs are laid
constexpr int kMaxRuns = 8;

// Runs alternate on, off, on, ... from the left margin. A pattern shorter than the line repeats until
// the line is full; the last run is cut at the line's end.
struct LineTypeRuns {
    const char* name;  // the line-type value name
    int count;
    int runs[kMaxRuns];
};

constexpr LineTypeRuns kLineTypeRuns[10] = {
    {"LINETYPE01", 1, {58}},                       // solid
    {"LINETYPE02", 2, {3, 2}},                     // dots
    {"LINETYPE03", 4, {6, 3, 3, 3}},               // dash-dot
    {"LINETYPE04", 6, {6, 2, 3, 2, 3, 2}},         // dash-dot-dot
    {"LINETYPE05", 2, {6, 4}},                     // dashes
    {"LINETYPE06", 4, {11, 3, 4, 3}},              // long dash, short dash
    {"LINETYPE07", 6, {11, 2, 3, 2, 3, 2}},        // long dash, two short
    {"LINETYPE08", 4, {10, 7, 9, 7}},              // long dashes with wide gaps, 9 to 10 on
    {"LINETYPE09", 5, {26, 5, 6, 5, 16}},          // long, short, long
    {"LINETYPE10", 7, {23, 4, 6, 4, 6, 4, 11}},    // long, two short, long
};

}  // namespace linetype
