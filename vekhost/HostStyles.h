// The host's colours and line types as drawing files and pictures show them: colour numbers and their
// swatch colours, line-type numbers, their names in files and their dash patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vekhost {

// The swatch colour (0xRRGGBB) of a host colour number, or -1 when the colour table has no such number.
int32_t SwatchOf(int32_t colour);

// Drawing files number their colours by the colour index of the format (ACI 1 to 255, each a fixed
// colour); the host numbers its own sixteen swatches. One table joins them, walked both ways: each colour
// index goes to the host colour whose swatch lies nearest its colour (RGB distance; of two as near, the
// one first in the host's table), and each host colour to the colour index nearest its swatch among
// those that go to it, so that a host colour written and read back is the same colour.

// The colour of a colour index (0xRRGGBB): 1 to 9 the named ones, 10 to 249 twenty-four hues in steps of
// 15 degrees, each at five brightnesses (1, 0.65, 0.5, 0.3, 0.15) full and half saturated, 250 to 255
// greys from black to white; -1 outside 1 to 255.
int32_t AciColour(int aci);
// The host colour of the swatch nearest a colour (0xRRGGBB).
int32_t NearestHostColour(int32_t rgb);
// A file's colour to a host colour number: a true colour (R2004 and later) to the nearest swatch (its
// own, when it is one); otherwise the colour index through the table.
int32_t HostColourOf(int aci, int32_t trueColour);
// The colour index written for a host colour; 7 (white) for a number the host's table does not have.
int AciOf(int32_t colour);

// The line-type name in files of a host line-type number: "Continuous" for solid, the value name
// (LINETYPE02 ...) for the others; "Continuous" for a number the host does not have.
std::string LineTypeFileName(int32_t lineType);
// A file's line-type name (already resolved from BYLAYER and BYBLOCK) to a host number; *known false
// when the host has no such line type (it is then drawn solid, 0).
int32_t HostLineTypeOf(const std::string& name, bool* known);

// The host line-type numbers in the order of their value names (LINETYPE01 ... LINETYPE10).
std::vector<int32_t> HostLineTypes();

// The runs of a line type's sample line (on, off, on, ...) in pixels of its image; empty for solid.
// A run list of odd length repeats with its last dash joining the first, as the image shows it.
std::vector<int> LineTypeRunsOf(int32_t lineType);

// Drawing units per pixel of the line-type images, in the dash patterns written to drawing files.
constexpr double kDashUnitsPerPixel = 0.5;

}  // namespace vekhost
