// Registration, the start callback's set-up of the command, and the end callback's restore.
#include "frame/EntryGuard.h"
#include "frame/Frame.h"
#include "platform/RootFolder.h"
#include "operations/HoleMaster.h"
#include "settings/Settings.h"

LayerStateTable gLayerStates;
bool gLayersAdjusted = false;
TempSegmentList gTempSegments;

extern "C" TRELMOR_EXPORT int32_t Startup(void) {
    return GuardEntry<int32_t>(-1, [] {
        int32_t accepted = VekCtlRegisterVekLib2(StartFunc, SecondFunc, EndFunc);
        if (accepted <= 0) return -1;
        gRootFolder = CutAtLastSeparator(GetExeFolder());
        return 0;
    });
}

// 0 when the command is set up. A start that an exception ended answers -1, the host's word for a
// failure: the command is then not set up (its execute callback may not be installed), and answering
// as for a start that went through would tell the host otherwise.
int32_t StartFunc(void) {
    return GuardEntry<int32_t>(-1, [] {
        LoadSettings();
        EnsureHoleMasterFiles();
        SetupCommand();
        return 0;
    });
}

int32_t SecondFunc(void) {
    return 0;  // does nothing, so nothing can throw
}

int32_t SplitString(const std::string& delimiter, const std::string& text, std::vector<std::string>* out) {
    out->clear();
    if (delimiter.empty()) {  // nothing to split at: the whole text is one piece
        if (!text.empty()) out->push_back(text);
        return static_cast<int32_t>(out->size());
    }
    int32_t count = 0;
    size_t start = 0;
    for (size_t p = text.find(delimiter, start); p != std::string::npos; p = text.find(delimiter, start)) {
        if (start < p) {
            out->push_back(text.substr(start, p - start));
            ++count;
        }
        start = p + delimiter.size();
    }
    if (start < text.size()) {
        out->push_back(text.substr(start));
        ++count;
    }
    return count;
}

bool SaveLayerStates(LayerStateTable* table) {
    table->count = 0;
    table->slots.resize(1);
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    if (n <= 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        LayerState s;
        s.id = ids[i];
        s.visibility = VekLyrGetVisibility(s.id);
        s.detection = VekLyrGetDetection(s.id);
        s.colour = VekLyrGetColor(s.id);
        const char* name = VekLyrGetName(s.id);
        s.name = name ? name : "";  // copied at once: the host's text lasts only until its next text
        table->slots.push_back(s);
        ++table->count;
    }
    VekMemFree(ids);
    return true;
}

void DetectTargetLayers(void) {
    std::vector<std::string> pieces;
    SplitString("|", gSettings.mLayer, &pieces);
    for (const std::string& piece : pieces) {
        if (VekLyrSetDetection(SettingInt(piece), 1) != -1) gLayersAdjusted = true;
    }
}

static void SwitchOffAllDetection() {
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    if (n <= 0) return;
    for (int32_t i = 0; i < n; ++i) VekLyrSetDetection(ids[i], 0);
    VekMemFree(ids);
}

int32_t SetupCommand(void) {
    gLayersAdjusted = gSettings.mIsLayer != 0;
    if (gLayersAdjusted) {
        SaveLayerStates(&gLayerStates);
        SwitchOffAllDetection();
        DetectTargetLayers();
    }
    VekIddClearSysIdData();
    VekEvtSetEventMask(32);
    EventObject object{{2, 199, 0, 0}};
    VekEvtSetObject(&object);
    VekMsgPutMessage("형상 범위지시:");
    VekCtlSetExecuteFunc(ExecuteFunc, "");
    return 0;
}

static void RestoreLayerStates() {
    for (int32_t i = 1; i <= gLayerStates.count; ++i) {
        const LayerState& s = gLayerStates.slots[static_cast<size_t>(i)];
        if (!VekLyrHasLayer(s.id)) continue;  // deleted while the command ran: not recreated
        VekLyrSetVisibility(s.id, s.visibility);
        VekLyrSetDetection(s.id, s.detection);
        VekLyrSetColor(s.id, s.colour);
        VekLyrSetName(s.id, s.name.c_str());
    }
    VekFilRedraw();
}

void EndFunc(void) {
    GuardEntry(0, [] {
        if (gLayersAdjusted) {
            gLayersAdjusted = false;
            RestoreLayerStates();
        }
        for (int32_t i = 1; i <= gTempSegments.count; ++i)
            VekSgmDeleteSegment(gTempSegments.slots[static_cast<size_t>(i)].id);
        gTempSegments.count = 0;
        gTempSegments.slots.resize(1);
        return 0;
    });
}
