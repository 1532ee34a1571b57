// Pictures of the drawing: PNG and SVG from one drawing routine.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vekhost {

struct PictureOptions {
    int widthPx = 1200;        // the drawing's width; the height follows its aspect, the legend is beside
    std::set<int32_t> picked;  // segments the user picked (bold, lightly filled)
    std::set<int32_t> made;    // segments the command made: in their swatch colours and line types, bold
    // Every other figure is drawn thin: in grey when the picture shows a run (so the new figures stand
    // out), else in its own swatch colour and line type. Picked figures are grey either way.
    bool greyOriginals = false;
    std::string title;
    std::string unit = "units";  // the drawing's units, on the scale bar ("mm", "in")
};

// The picture's bytes, for a caller that writes them with other outputs. False with a message in *error
// when it cannot be drawn, or when this build has no picture support.
bool PngBytes(const PictureOptions& options, std::string* bytes, std::string* error);
bool SvgBytes(const PictureOptions& options, std::string* bytes, std::string* error);

// Both answer false with a message in *error when the picture cannot be written, or when this build
// has no picture support. The file is written whole or not at all (a temporary file, then a rename).
bool WritePng(const std::string& path, const PictureOptions& options, std::string* error);
bool WriteSvg(const std::string& path, const PictureOptions& options, std::string* error);

}  // namespace vekhost
