// The host functions of elements: walking a segment's chain, an element's place in it, deleting one.
#include "veklib/ApiGuard.h"

using namespace vek;

extern "C" {

// Next and previous do not wrap: the tail has no next, the head no previous, closed or not.
VEKAPI int32_t VekElmGetNextElementId(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    if (!FindElement(element, &seg, &i) || i + 1 >= seg->elements.size()) return -1;
    return seg->elements[i + 1].id;
}

VEKAPI int32_t VekElmGetPrevElementId(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    if (!FindElement(element, &seg, &i) || i == 0) return -1;
    return seg->elements[i - 1].id;
}

VEKAPI int32_t VekElmGetSegment(int32_t element) {
    Segment* seg = nullptr;
    return FindElement(element, &seg) ? seg->id : -1;
}

// Position in the chain, counted from 1.
VEKAPI int32_t VekElmGetElementOrder(int32_t element) {
    Segment* seg = nullptr;
    size_t i = 0;
    return FindElement(element, &seg, &i) ? static_cast<int32_t>(i + 1) : -1;
}

// The segment stays, possibly empty. A closed chain whose ends no longer meet loses its closed flag.
VEKAPI int32_t VekElmDeleteElement(int32_t element) {
    VEK_FAULT_POINT(-1);
    return Guarded<int32_t>(-1, [&] {
        Segment* seg = nullptr;
        size_t i = 0;
        if (!FindElement(element, &seg, &i)) return -1;
        EraseElementAt(*seg, i);
        if (seg->closed && !ChainFormsClosed(*seg)) seg->closed = false;
        return 0;
    });
}

}  // extern "C"
