// A segment's resolved outline as the host program reads it from the stand-in.
#pragma once

#include <vector>

#include "veklib/VekHost.h"

namespace vekhost {

// The records of the segment's resolved outline in chain order (corners as arcs, chamfers as lines,
// neighbours trimmed) and, when `elementIds` is given, the element each record came from; both empty
// for a segment with no outline.
inline std::vector<ElementRecord> OutlineRecords(int32_t segment, std::vector<int32_t>* elementIds = nullptr) {
    int32_t n = VekHstGetOutline(segment, nullptr, nullptr, 0);
    std::vector<ElementRecord> records(static_cast<size_t>(n > 0 ? n : 0));
    std::vector<int32_t> ids(records.size());
    if (n > 0) VekHstGetOutline(segment, records.data(), ids.data(), n);
    if (elementIds) *elementIds = ids;
    return records;
}

}  // namespace vekhost
