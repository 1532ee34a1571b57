// The demo drawing: a few closed figures on layer 6, built in the stand-in's drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace vekhost {

// Builds the demo figures and answers their segment ids.
std::vector<int32_t> BuildDemoDrawing();

}  // namespace vekhost
