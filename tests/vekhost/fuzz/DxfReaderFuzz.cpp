// libFuzzer target for the drawing reader: any bytes are read, refused or loaded without a fault, and
// whatever loads is written back (as it was, and with every figure written anew in the file's version,
// and as a drawing of its own) into files that read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "veklib/Build.h"
#include "veklib/VekHost.h"

namespace {

// What we write we must read: a refusal of our own file is a fault.
void ReadsBack(const std::string& text, size_t* figures) {
    vekhost::DxfFile again;
    vekhost::DxfError error;
    vekhost::DrawingExtras extras;
    vekhost::LoadReport reread;
    VekHstReset();
    if (!vekhost::ParseDxf(text, "written.dxf", &again, &error) ||
        !vekhost::LoadDrawing(std::move(again), &extras, &reread, &error))
        __builtin_trap();
    *figures = reread.figures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    VekHstReset();
    vekhost::DxfFile file;
    vekhost::DxfError error;
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    if (!vekhost::ParseDxf(bytes, "fuzz.dxf", &file, &error)) return 0;
    if (!vekhost::LoadDrawing(std::move(file), &extras, &report, &error)) return 0;
    vekhost::WriteReport written;
    std::string asRead, fresh, copied;
    std::string why;
    // Unchanged, the file is written back as it was read, and reads as the same figures.
    if (!vekhost::DxfText(extras, &asRead, &written, &why)) __builtin_trap();
    bool freshOk = vekhost::DxfText(vekhost::DrawingExtras{}, &fresh, &written, &why);
    // Every figure copied: the copies are new figures, written in the file's own version.
    const Point2 origin{0.0, 0.0};
    for (int32_t seg : vekbuild::AllSegments()) VekSgmEditSegment(seg, &origin, &origin, 0.0, 1.0, 0);
    bool copiedOk = vekhost::DxfText(extras, &copied, &written, &why);
    size_t figures = 0;
    ReadsBack(asRead, &figures);
    if (figures != report.figures) __builtin_trap();
    if (freshOk) ReadsBack(fresh, &figures);
    if (copiedOk) ReadsBack(copied, &figures);
    return 0;
}
