// Pictures of the drawing: PNG and SVG from one drawing routine.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vekhost {

struct PictureOptions {
    int widthPx = 1200;             // the picture's width; the height follows the drawing's aspect
    std::set<int32_t> picked;       // segments the user picked (outlined bold in grey, lightly filled)
    std::set<int32_t> made;         // segments the command made (in their swatch colours, bold)
    // Every other segment is drawn thin in its swatch colour, dimmed.
    std::string title;
};

// Both answer false with a message in *error when the picture cannot be written, or when this build
// has no picture support.
bool WritePng(const std::string& path, const PictureOptions& options, std::string* error);
bool WriteSvg(const std::string& path, const PictureOptions& options, std::string* error);

}  // namespace vekhost
