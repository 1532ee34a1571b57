// The execute callback: a selection becomes clearance figures, or the settings dialog is shown.
#include <string>
#include <type_traits>
#include <vector>

#include "frame/EntryGuard.h"
#include "frame/Frame.h"
#include "frame/Operations.h"
#include "settings/RowRecords.h"
#include "settings/Settings.h"

FrameOperations gOperations = ProductionOperations();

namespace {

// A list numbered from 1, as the operations take it: slot 0 stays empty. The lists grow with the
// selection, so a large selection is never cut short and never written past.
struct RefList {
    std::vector<FigureRef> slots{FigureRef{0, -1}};
    int32_t Count() const { return static_cast<int32_t>(slots.size()) - 1; }
    FigureRef* Slots() { return slots.data(); }
    void Append(FigureRef ref) { slots.push_back(ref); }
};

// The enabled rows of one selection event, each read once from the settings with its texts checked, in
// row order. A row that cannot be used is left out and named in `problems`.
struct EventRows {
    std::vector<CornerRow> corners;
    std::vector<ContourRow> figureContours, mergedContours;
    std::vector<HoleRow> figureHoles, mergedHoles;
    std::string problems;
};

const char kUnusableRows[] = "설정값이 올바르지 않은 행은 작성하지 않습니다.";
const char kRowWord[] = "행";

void NoteProblem(const RowEntry& entry, const RowProblem& p, std::string* problems) {
    *problems += "\n" + std::to_string(entry.row) + kRowWord + ": " + p.value->name;
    if (p.value->form != SettingForm::kFlag) *problems += " = \"" + p.text + "\"";
    *problems += " (" + std::string(SettingFaultMessage(p.fault)) + ")";
}

template <class Record, class Reader>
void ReadRow(const RowEntry& entry, Reader read, std::vector<Record>* figureRows, std::vector<Record>* mergedRows,
             std::string* problems) {
    Record record{};
    RowProblem problem;
    RowState state = read(gSettings, entry, &record, &problem);
    if (state == RowState::kUnusable) NoteProblem(entry, problem, problems);
    if (state != RowState::kOn) return;
    if constexpr (std::is_same_v<Record, CornerRow>) figureRows->push_back(record);
    else (record.merged ? mergedRows : figureRows)->push_back(record);
}

EventRows ReadEventRows() {
    EventRows rows;
    for (const RowEntry& entry : kRowEntries) {
        switch (entry.family) {
            case RowFamily::kCorner: ReadRow(entry, ReadCornerRow, &rows.corners, &rows.corners, &rows.problems); break;
            case RowFamily::kContour:
                ReadRow(entry, ReadContourRow, &rows.figureContours, &rows.mergedContours, &rows.problems);
                break;
            case RowFamily::kHole:
                ReadRow(entry, ReadHoleRow, &rows.figureHoles, &rows.mergedHoles, &rows.problems);
                break;
        }
    }
    return rows;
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
bool RunFigureChain(const std::vector<ContourRow>& rows, FigureRef figure) {
    Chain chain;
    for (const ContourRow& row : rows) {
        double d = row.distance, r = row.minimumRadius;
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
bool RunMergedChain(const std::vector<ContourRow>& rows, RefList* inputs) {
    Chain chain;
    for (const ContourRow& row : rows) {
        double d = row.distance, r = row.minimumRadius;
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
void CollectMergeInput(const std::vector<ContourRow>& rows, FigureRef figure, RefList* inputs) {
    if (rows.empty()) return;
    const ContourRow& row = rows.front();
    FigureRef result{0, -1};
    if (gOperations.contourClearance(row, figure, &result, row.distance, row.minimumRadius)) inputs->Append(result);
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

// The host's selection, open while it is walked and closed however the walk ends, an exception too.
struct OpenSelection {
    void* handle;
    ~OpenSelection() { VekIddCloseSelIdData(handle); }
};

// Walks the selection into the picked closed figures; false when the event must end at once.
bool WalkSelection(intptr_t arg2, intptr_t arg3, intptr_t arg4, RefList* picked) {
    int32_t copies = 0;
    const OpenSelection selection{VekIddOpenSelIdData(1, arg2, arg3, arg4)};
    void* handle = selection.handle;
    SelectionRecord rec{};
    for (int32_t got = VekIddGetHeadSelIdData(handle, &rec); got != -1; got = VekIddGetNextSelIdData(handle, &rec)) {
        FigureRef ref{rec.tag, rec.id};
        PartCheck check = CheckPart(&ref, &copies);
        if (check == PartCheck::kTableFull) {
            VekDlgMessageBox("삭제 메모리 허용공간을 초과하였습니다.");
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
    return true;
}

void SelectionEvent(intptr_t arg2, intptr_t arg3, intptr_t arg4) {
    RefList picked;
    if (!WalkSelection(arg2, arg3, arg4, &picked)) return;
    EventRows rows = ReadEventRows();
    if (picked.Count() > 0 && !rows.problems.empty()) VekDlgMessageBox((kUnusableRows + rows.problems).c_str());
    RefList inputs;
    for (int32_t k = 1; k <= picked.Count(); ++k) {
        FigureRef figure = picked.slots[static_cast<size_t>(k)];
        for (const CornerRow& row : rows.corners) gOperations.cornerClearance(row, figure);
        if (!RunFigureChain(rows.figureContours, figure)) return;
        CollectMergeInput(rows.mergedContours, figure, &inputs);
        if (!rows.figureHoles.empty())
            gOperations.figureHoles(rows.figureHoles.data(), static_cast<int32_t>(rows.figureHoles.size()), figure);
    }
    if (!RunMergedChain(rows.mergedContours, &inputs)) return;
    if (picked.Count() > 0 && !rows.mergedHoles.empty() &&
        !gOperations.mergedHoles(rows.mergedHoles.data(), static_cast<int32_t>(rows.mergedHoles.size()),
                                 picked.Count(), picked.Slots()))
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
