// A tiny plug-in module of the tests' own: it registers three callbacks and installs an execute
// callback that records what it was given, so the host program's module path can be tested.
#include "hostapi/VekLib.h"

#if defined(_WIN32)
#define TEST_EXPORT __declspec(dllexport)
#else
#define TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace {

int32_t Execute(int32_t event, intptr_t, intptr_t, intptr_t) {
    if (event != 0) return 3;
    void* h = VekIddOpenSelIdData(1, 0, 0, 0);
    SelectionRecord r{};
    int n = 0;
    for (int32_t got = VekIddGetHeadSelIdData(h, &r); got != -1; got = VekIddGetNextSelIdData(h, &r)) {
        // A square beside each picked figure's head element start, on layer 9.
        FigureRef ref{r.tag, VekSgmGetHeadElementId(r.id)};
        ElementRecord head{};
        if (VekFigGetFigure(&ref, &head) != 0) continue;
        Point2 p = head.kind == kKindCircle ? CircleCentre(head) : LineStart(head);
        int32_t seg = VekSgmCreateSegment(0, 0);
        ElementRecord e = MakeLineRecord({p.x + 1, p.y}, {p.x, p.y});
        int32_t last = VekFigCreateFigure(seg, &e);
        e = MakeLineRecord({p.x + 1, p.y + 1}, {p.x + 1, p.y});
        last = VekFigInsertFigure(last, &e);
        e = MakeLineRecord({p.x, p.y + 1}, {p.x + 1, p.y + 1});
        last = VekFigInsertFigure(last, &e);
        e = MakeLineRecord({p.x, p.y}, {p.x, p.y + 1});
        VekFigInsertFigure(last, &e);
        VekSgmChangeLayer(seg, 9);
        ++n;
    }
    VekIddCloseSelIdData(h);
    VekDlgMessageBox(n > 0 ? "made squares" : "nothing picked");
    return 0;
}

int32_t Start() {
    VekLyrSetDetection(7, 0);  // figures on layer 7 are not to be picked
    VekIddClearSysIdData();
    VekCtlSetExecuteFunc(Execute, "");
    return 0;
}
int32_t Second() { return 0; }
void End() { VekFilRedraw(); }

}  // namespace

extern "C" TEST_EXPORT int32_t Startup() { return VekCtlRegisterVekLib2(Start, Second, End) > 0 ? 0 : -1; }
