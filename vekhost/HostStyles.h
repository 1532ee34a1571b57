// The host's colours and line types as drawing files and pictures show them: colour numbers and their
// swatch colours, line-type numbers, their names in files and their dash patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vekhost {

// The swatch colour (0xRRGGBB) of a host colour number, or -1 when the colour table has no such number.
int32_t SwatchOf(int32_t colour);

// A file's colour to a host colour number: a true colour that is one of the swatches names that swatch's
// number; otherwise the colour index is the host's colour number.
int32_t HostColourOf(int aci, int32_t trueColour);
// The colour index written for a host colour: the number itself when it is one (1 to 255), else 7.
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
