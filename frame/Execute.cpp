// The execute callback: a selection becomes clearance figures, or the settings dialog is shown.
#include <string>
#include <vector>

#include "frame/EntryGuard.h"
#include "frame/Frame.h"
#include "frame/Operations.h"
#include "settings/RowAccess.h"
#include "settings/Settings.h"

FrameOperations gOperations = ProductionOperations();

namespace {

constexpr int32_t kCornerRows[] = {1, 2, 3, 4, 5};
constexpr int32_t kContourRows[] = {11, 12, 13, 14};
constexpr int32_t kHoleRows[] = {21, 22, 23};

// A list numbered from 1, as the operations take it: slot 0 stays empty. The lists grow with the
// selection, so a large selection is never cut short and never written past.
struct RefList {
    std::vector<FigureRef> slots{FigureRef{0, -1}};
    int32_t Count() const { return static_cast<int32_t>(slots.size()) - 1; }
    FigureRef* Slots() { return slots.data(); }
    void Append(FigureRef ref) { slots.push_back(ref); }
};

bool Enabled(int32_t row) { return RowNumber("mIsCheck", row) != 0; }
bool Joined(int32_t row) { return RowNumber("mIsCheckJoin", row) != 0; }
bool PerFigure(int32_t row) { return Enabled(row) && !Joined(row); }
bool Merged(int32_t row) { return Enabled(row) && Joined(row); }
double Distance(int32_t row) { return SettingDouble(RowText("mOffset", row)); }
double MinimumRadius(int32_t row) { return SettingDouble(RowText("mCornerR", row)); }

bool AnyHoleRow(bool (*test)(int32_t)) {
    for (int32_t row : kHoleRows)
        if (test(row)) return true;
    return false;
}

// The state of a chain of contour rows.
struct Chain {
    bool made = false;
    FigureRef current{0, -1};
    double previousDistance = 0.0;
    double previousRadius = 0.0;
};

// The per-figure chain: a row whose radius exceeds the last one's is rebuilt from the figure itself;
// otherwise it is the last contour offset by the difference of the distances, with radius 0.
bool RunFigureChain(FigureRef figure) {
    Chain chain;
    for (int32_t row : kContourRows) {
        if (!PerFigure(row)) continue;
        double d = Distance(row), r = MinimumRadius(row);
        FigureRef result{0, -1};
        bool ok;
        if (!chain.made || r > chain.previousRadius) {
            ok = gOperations.contourClearance(row, figure, &result, d, r);
            chain.previousRadius = r;
        } else {
            ok = gOperations.contourClearance(row, chain.current, &result, d - chain.previousDistance, 0.0);
        }
        if (!ok) return false;
        chain.made = true;
        chain.current = result;
        chain.previousDistance = d;
    }
    return true;
}

// The merged chain: the first merged row fuses the per-figure inputs; every later row offsets the last
// merged contour, carrying the larger radius when it grew and 0 when it did not.
bool RunMergedChain(RefList* inputs) {
    Chain chain;
    for (int32_t row : kContourRows) {
        if (!Merged(row)) continue;
        double d = Distance(row), r = MinimumRadius(row);
        FigureRef result{0, -1};
        bool ok;
        if (!chain.made) {
            ok = gOperations.mergedContour(row, inputs->Count(), inputs->Slots(), &result);
            chain.previousRadius = r;
        } else {
            double radius = 0.0;
            if (r > chain.previousRadius) {
                radius = r;
                chain.previousRadius = r;
            }
            ok = gOperations.contourClearance(row, chain.current, &result, d - chain.previousDistance, radius);
        }
        if (!ok) return false;
        chain.made = true;
        chain.current = result;
        chain.previousDistance = d;
    }
    return true;
}

// The first merged row's contour of one figure, as an input of the merge; a figure whose contour cannot
// be made contributes nothing.
void CollectMergeInput(FigureRef figure, RefList* inputs) {
    for (int32_t row : kContourRows) {
        if (!Merged(row)) continue;
        FigureRef result{0, -1};
        if (gOperations.contourClearance(row, figure, &result, Distance(row), MinimumRadius(row)))
            inputs->Append(result);
        return;
    }
}

// A segment of a named part is worked on as a copy of its own, listed for deletion at the end of the
// command: kTableFull when this event already made its full share of copies, kSkip when the host cannot
// copy it.
enum class PartCheck { kUseAsIs, kUseCopy, kTableFull, kSkip };

PartCheck CheckPart(FigureRef* ref, int32_t* copiesThisEvent) {
    int32_t part = VekSgmGetParts(ref->id);
    if (part == -1) return PartCheck::kUseAsIs;
    const char* number = VekPtsGetNumber(part);
    std::string numberCopy = number ? number : "";  // the host's texts are copied at once
    const char* name = VekPtsGetPartsName(numberCopy.c_str());
    if (!name || !*name) return PartCheck::kUseAsIs;
    if (*copiesThisEvent >= kTempSegmentsPerEvent) return PartCheck::kTableFull;
    Point2 origin{0.0, 0.0};
    int32_t copy = VekSgmEditSegment(ref->id, &origin, &origin, 0.0, 1.0, 0);
    // A part segment the host cannot copy is left alone: working on the user's own part segment would
    // change the part.
    if (copy == -1) return PartCheck::kSkip;
    *ref = FigureRef{1, copy};
    gTempSegments.slots.push_back(*ref);
    ++gTempSegments.count;
    ++*copiesThisEvent;
    return PartCheck::kUseCopy;
}

// Walks the selection into the picked closed figures; false when the event must end at once.
bool WalkSelection(intptr_t arg2, intptr_t arg3, intptr_t arg4, RefList* picked) {
    int32_t copies = 0;
    void* handle = VekIddOpenSelIdData(1, arg2, arg3, arg4);
    SelectionRecord rec{};
    for (int32_t got = VekIddGetHeadSelIdData(handle, &rec); got != -1; got = VekIddGetNextSelIdData(handle, &rec)) {
        FigureRef ref{rec.tag, rec.id};
        PartCheck check = CheckPart(&ref, &copies);
        if (check == PartCheck::kTableFull) {
            VekDlgMessageBox("삭제 메모리 허용공간을 초과하였습니다.");
            VekIddCloseSelIdData(handle);
            return false;
        }
        if (check == PartCheck::kSkip) continue;
        int32_t projection = VekSgmGetProjection(ref.id);
        if (projection != -1 && projection != 6) {
            int32_t changed = VekSgmChangeProjection(ref.id, 6);
            if (changed != -1) ref.id = changed;
        }
        if (VekFigIsClosed(ref.id)) picked->Append(ref);
    }
    VekIddCloseSelIdData(handle);
    return true;
}

void SelectionEvent(intptr_t arg2, intptr_t arg3, intptr_t arg4) {
    RefList picked;
    if (!WalkSelection(arg2, arg3, arg4, &picked)) return;
    RefList inputs;
    for (int32_t k = 1; k <= picked.Count(); ++k) {
        FigureRef figure = picked.slots[static_cast<size_t>(k)];
        for (int32_t row : kCornerRows)
            if (Enabled(row)) gOperations.cornerClearance(row, figure);
        if (!RunFigureChain(figure)) return;
        CollectMergeInput(figure, &inputs);
        if (AnyHoleRow(PerFigure)) gOperations.figureHoles(figure);
    }
    if (!RunMergedChain(&inputs)) return;
    if (picked.Count() > 0 && AnyHoleRow(Merged) && !gOperations.mergedHoles(picked.Count(), picked.Slots()))
        VekDlgMessageBox("외곽 구멍 클리어런스(합치기모드)를 작성할 수 없습니다.");
}

void SettingsEvent() {
    if (gOperations.settingsDialog() == 1) LoadSettings();
}

}  // namespace

// Events 0 and 7 answer 0 whatever happened, also when an exception ended them (after its message).
int32_t ExecuteFunc(int32_t event, intptr_t arg2, intptr_t arg3, intptr_t arg4) {
    return GuardEntry<int32_t>(0, [&] {
        switch (event) {
            case 0: SelectionEvent(arg2, arg3, arg4); return 0;
            case 7: SettingsEvent(); return 0;
            default: return 3;
        }
    });
}
