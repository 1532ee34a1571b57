// libFuzzer target for the drawing reader: any bytes are read, refused or loaded without a fault, and
// whatever loads can be written and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "veklib/VekHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    VekHstReset();
    vekhost::DxfFile file;
    vekhost::DxfError error;
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    if (!vekhost::ParseDxf(bytes, "fuzz.dxf", &file, &error)) return 0;
    if (!vekhost::LoadDrawing(file, &extras, &report, &error)) return 0;
    vekhost::WriteReport written;
    std::string text = vekhost::DxfText(extras, &written);
    VekHstReset();
    vekhost::DxfFile again;
    vekhost::LoadReport reread;
    // What we write we must read: a refusal of our own file is a fault.
    if (!vekhost::ParseDxf(text, "written.dxf", &again, &error) ||
        !vekhost::LoadDrawing(again, &extras, &reread, &error) || reread.figures != report.figures)
        __builtin_trap();
    return 0;
}
