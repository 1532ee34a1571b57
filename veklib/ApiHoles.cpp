// The host functions of machining holes: one circle segment per hole record, and the release of the host's data.
#include <cmath>
#include <cstdlib>
#include <set>

#include "veklib/ApiGuard.h"

using namespace vek;

namespace {

// Blocks the host attached to hole requests; only these are ever released.
std::set<uint64_t>& AttachedHoleData() {
    static std::set<uint64_t> blocks;
    return blocks;
}

// The block is listed before the request holds it: a block the request holds is always one the host
// releases, even when the list cannot grow (the block is freed then, and nothing is attached).
void AttachBlock(HoleRequest* request) {
    void* block = std::malloc(16);
    if (!block) return;
    try {
        AttachedHoleData().insert(reinterpret_cast<uint64_t>(block));
    } catch (...) {
        std::free(block);
        throw;
    }
    request->word56 = reinterpret_cast<uint64_t>(block);
}

}  // namespace

extern "C" {

// One circle segment per hole record, on the record's layer (created when missing), with its colour
// and line type, remembering its machining code. The host attaches a block of its own to every request
// it accepts for reading (the word at offset 56), also when it then refuses the holes, so the caller
// must release it with VekHolFreeHoleData after every call. A request with a bad count or a missing
// record array is refused before anything is attached; one with a diameter that is not positive and
// finite, or a bad layer, is refused whole after attaching: -1, nothing made. Answers the number of
// holes made.
VEKAPI int32_t VekHolCreateHole(int32_t mode, const Point2* centre, HoleRequest* request) {
    if (!centre || !request || !std::isfinite(centre->x) || !std::isfinite(centre->y)) return -1;
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Drawing& d = TheDrawing();
        HoleRequestCopy copy;
        copy.mode = mode;
        copy.centre = *centre;
        copy.request = *request;
        int32_t n = request->holeCount;
        if (n < 0 || n > kMaxHoleRecords || (n > 0 && !request->holes)) return -1;
        for (int32_t i = 0; i < n; ++i) copy.holes.push_back(request->holes[i]);
        d.holeRequests.push_back(copy);
        if (request->word56 == 0) AttachBlock(request);
        for (const HoleRecord& h : copy.holes)
            if (!std::isfinite(h.diameter) || !(h.diameter > 0.0) || !IsValidLayerNumber(h.layer)) return -1;
        for (const HoleRecord& h : copy.holes) {
            Segment& seg = CreateSegment(h.layer);
            seg.holeCode = h.code;
            LineAttr attr{h.colour, h.lineType, 0};
            InsertElement(seg, 0, MakeCircleRecord(*centre, h.diameter / 2.0), attr);
            seg.closed = true;
        }
        return n;
    });
}

VEKAPI int32_t VekHolFreeHoleData(HoleRequest* request) {
    if (!request) return -1;
    return Guarded<int32_t>(-1, [&] {
        if (AttachedHoleData().erase(request->word56)) {
            std::free(reinterpret_cast<void*>(request->word56));
            request->word56 = 0;
        }
        return 0;
    });
}

}  // extern "C"

namespace vek {
int32_t OutstandingHoleDataCount() { return static_cast<int32_t>(AttachedHoleData().size()); }
}  // namespace vek
