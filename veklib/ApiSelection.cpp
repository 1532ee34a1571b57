// The host functions of the selection and of parts: the picked segments one by one, part numbers and names.
#include <memory>
#include <set>

#include "veklib/ApiGuard.h"

using namespace vek;

namespace {

struct SelectionCursor {
    size_t next = 0;
};
std::set<SelectionCursor*>& OpenCursors() {
    static std::set<SelectionCursor*> cursors;
    return cursors;
}

bool ReadSelection(void* handle, SelectionRecord* record, bool head) {
    auto* cursor = static_cast<SelectionCursor*>(handle);
    if (!record || OpenCursors().count(cursor) == 0) return false;
    if (head) cursor->next = 0;
    const auto& sel = TheDrawing().selection;
    if (cursor->next >= sel.size()) return false;
    *record = sel[cursor->next++];
    return true;
}

}  // namespace

extern "C" {

VEKAPI int32_t VekIddClearSysIdData(void) {
    TheDrawing().selection.clear();
    return 0;
}

// The further words are what the execute callback was given; this host needs none of them.
VEKAPI void* VekIddOpenSelIdData(int32_t mode, intptr_t arg2, intptr_t arg3, intptr_t arg4) {
    (void)mode;
    (void)arg2;
    (void)arg3;
    (void)arg4;
    return Guarded<void*>(nullptr, [&]() -> void* {
        // Held until it is listed as open: a cursor the list cannot take is freed again.
        std::unique_ptr<SelectionCursor> cursor(new SelectionCursor);
        OpenCursors().insert(cursor.get());
        return cursor.release();
    });
}

VEKAPI int32_t VekIddGetHeadSelIdData(void* handle, SelectionRecord* record) {
    return Guarded<int32_t>(-1, [&] { return ReadSelection(handle, record, true) ? 0 : -1; });
}

VEKAPI int32_t VekIddGetNextSelIdData(void* handle, SelectionRecord* record) {
    return Guarded<int32_t>(-1, [&] { return ReadSelection(handle, record, false) ? 0 : -1; });
}

VEKAPI int32_t VekIddCloseSelIdData(void* handle) {
    return Guarded<int32_t>(-1, [&] {
        auto* cursor = static_cast<SelectionCursor*>(handle);
        if (OpenCursors().erase(cursor) == 0) return -1;
        delete cursor;
        return 0;
    });
}

VEKAPI int32_t VekSgmGetParts(int32_t segment) {
    Segment* seg = FindSegment(segment);
    return seg ? seg->part : -1;
}

// An unknown part hands out an empty number.
VEKAPI const char* VekPtsGetNumber(int32_t part) {
    return Guarded<const char*>("", [&] {
        auto& parts = TheDrawing().parts;
        auto it = parts.find(part);
        return HandOut(it == parts.end() ? std::string() : it->second.number);
    });
}

// The name of the first part with that number; an unknown number gives an empty name. The argument may
// be the very text the host handed out last, so it is copied before the buffer is replaced.
VEKAPI const char* VekPtsGetPartsName(const char* number) {
    return Guarded<const char*>("", [&] {
        std::string key = number ? number : "";
        for (const auto& kv : TheDrawing().parts)
            if (kv.second.number == key) return HandOut(kv.second.name);
        return HandOut(std::string());
    });
}

}  // extern "C"
