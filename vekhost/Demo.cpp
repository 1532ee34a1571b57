// The demo drawing.
#include "vekhost/Demo.h"

#include "veklib/Build.h"

namespace vekhost {

std::vector<int32_t> BuildDemoDrawing() {
    std::vector<int32_t> ids;
    // A plate with two rounded corners and a chamfer.
    const double corners[4] = {6.0, 4.0, -3.0, 0.0};
    ids.push_back(vekbuild::CorneredRectangle(6, 0, 0, 60, 35, corners));
    // A round hole.
    ids.push_back(vekbuild::Circle(6, Point2{85, 18}, 9));
    // A slot of two lines and two half circles.
    ids.push_back(vekbuild::Slot(6, Point2{15, -25}, Point2{55, -25}, 6));
    // An open polyline on layer 6 and a figure on another layer, neither of which is picked.
    int32_t open = vekbuild::NewSegment(6);
    vekbuild::AddLine(open, Point2{75, -15}, Point2{95, -15});
    vekbuild::AddLine(open, Point2{95, -15}, Point2{95, -35});
    ids.push_back(open);
    ids.push_back(vekbuild::Rectangle(7, 72, 35, 98, 48));
    return ids;
}

}  // namespace vekhost
