// The guard every exported function runs its body under: no exception leaves the host library.
#pragma once

#include "veklib/Store.h"

namespace vek {

template <class R, class F>
R Guarded(R failure, F&& body) {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <class F>
void GuardedVoid(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace vek

// The test switch of VekHstFailCalls: the named function answers its failure result now.
// Nothing armed is the usual case, answered before the switches are looked up by name.
#define VEK_FAULT_POINT(failure)                                                   \
    do {                                                                           \
        if (vek::TheDrawing().anyFault && vek::FaultNow(__func__)) return failure; \
    } while (0)
