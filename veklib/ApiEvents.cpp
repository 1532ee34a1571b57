// The host functions of registration and events: the callbacks, the execute callback, the event mask and object.
#include <cstdint>

#include "veklib/ApiGuard.h"

using namespace vek;

extern "C" {

// Accepted (1) unless a callback is missing or the test switch refuses registration (0).
VEKAPI int32_t VekCtlRegisterVekLib2(VekStartCallback start, VekSecondCallback second, VekEndCallback end) {
    VEK_FAULT_POINT(0);
    return Guarded<int32_t>(0, [&] {
        Drawing& d = TheDrawing();
        if (!start || !second || !end || d.refuseRegistration) return 0;
        d.start = start;
        d.second = second;
        d.end = end;
        return 1;
    });
}

VEKAPI int32_t VekCtlSetExecuteFunc(VekExecuteCallback execute, const char* name) {
    (void)name;
    return Guarded<int32_t>(-1, [&] {
        TheDrawing().execute = execute;
        return 0;
    });
}

VEKAPI int32_t VekEvtSetEventMask(int32_t mask) {
    TheDrawing().eventMask = mask;
    return 0;
}

VEKAPI int32_t VekEvtSetObject(const EventObject* object) {
    if (!object) return -1;
    TheDrawing().eventObject = *object;
    return 0;
}

}  // extern "C"
