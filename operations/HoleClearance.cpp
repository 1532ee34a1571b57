// The outer hole clearance: the hole request with its records, the diameter lookup, per-figure and
// merged holes.
#include "operations/HoleClearance.h"

#include <cmath>
#include <string>

#include "hostapi/VekLib.h"
#include "geometry/Extents.h"
#include "operations/HoleMaster.h"

namespace {

// The message shown when a hole row's master file cannot be read: it names the file's number.
std::string MasterErrorMessage(int masterFile) {
    return "Master 파일에 오류가 발생하였습니다.(" + std::to_string(masterFile) + ")";
}

const char* const kNotClosedMessage = "형상이 결합이 되어있어야 합니다.(Hole)";
const char* const kFigureRefusedMessage = "MC구멍을 작성할 수 없습니다.";
const char* const kMergedRefusedMessage = "MC구멍을 작성할 수 없습니다.(Multi)";

// The request's constant words; what they mean is the host hole function's business.
constexpr int64_t kRequestWord24 = 701;
constexpr int32_t kRequestWord32 = 1;
const char kEmptyText[] = "";
// Machining codes 401 to 499 carry 2 and 3 in the two code-dependent words of their record.
constexpr int32_t kCodeRangeFirst = 401, kCodeRangeLast = 499;
constexpr int32_t kCodeWord180 = 2, kCodeWord192 = 3;

// The request and the room for its records. The request points into the batch itself, so a batch
// stays where it was prepared.
struct HoleBatch {
    HoleRequest request{};
    HoleRecord holes[kMaxHoleRecords]{};

    HoleBatch() {
        request.kind24 = kRequestWord24;
        request.one32 = kRequestWord32;
        request.text40 = kEmptyText;
        request.text48 = kEmptyText;
        request.holeCount = 0;
        request.holes = holes;
    }
    HoleBatch(const HoleBatch&) = delete;
    HoleBatch& operator=(const HoleBatch&) = delete;
};

// Fills the batch's next record for a row whose circle of radius s must fit inside the hole. False
// (after the row's message) when its master file cannot be read; the batch is then not to be sent.
bool AddHoleRecord(HoleBatch* batch, const HoleRow& row, double s) {
    if (batch->request.holeCount >= kMaxHoleRecords) return false;
    if (!ReadHoleMaster(HoleMasterPath(row.masterFile))) {
        VekDlgMessageBox(MasterErrorMessage(row.masterFile).c_str());
        return false;
    }
    double c = row.clearance;
    double d = 2.0 * c + 2.0 * s;
    HoleRecord& hole = batch->holes[batch->request.holeCount];
    hole.code = row.code;
    hole.layer = row.layer;
    hole.diameter = ChooseHoleDiameter(d, c);
    hole.flag = 1;
    hole.colour = row.colour;
    hole.lineType = row.lineType;
    bool inRange = row.code >= kCodeRangeFirst && row.code <= kCodeRangeLast;
    hole.codeField180 = inRange ? kCodeWord180 : 0;
    hole.codeField192 = inRange ? kCodeWord192 : 0;
    ++batch->request.holeCount;
    return true;
}

// One call of the host's hole function for the whole batch, and the release of what the host attached
// to the request, whatever the call answered.
bool SendHoles(HoleBatch* batch, Point2 centre, const char* refusedMessage) {
    int32_t made = VekHolCreateHole(0, &centre, &batch->request);
    if (made == -1) {
        VekDlgMessageBox(refusedMessage);
        VekHolFreeHoleData(&batch->request);
        return false;
    }
    VekHolFreeHoleData(&batch->request);
    return true;
}

}  // namespace

double ChooseHoleDiameter(double d, double c) {
    const int count = gHoleMaster.count < kHoleMasterCapacity ? gHoleMaster.count : kHoleMasterCapacity;
    bool found = false;
    double candidate = 0.0;
    for (int i = count; i >= 1; --i) {
        if (gHoleMaster.diameters[i] < d) break;
        candidate = gHoleMaster.diameters[i];
        found = true;
    }
    if (found) return candidate;
    // The clearance enters the fall-back twice: once in d, once more here.
    double x = d + 2.0 * c;
    return x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
}

bool MakeFigureHoles(const HoleRow* rows, int32_t rowCount, FigureRef figure) {
    if (!rows || rowCount < 0 || rowCount > kMaxHoleRecords) return false;
    if (!VekFigIsClosed(figure.id)) {
        VekDlgMessageBox(kNotClosedMessage);
        return false;
    }
    Bounds bounds = kEmptyBounds;
    FigureBounds(figure, &bounds, true);
    Point2 centre = BoundsCentre(bounds);
    HoleBatch batch;
    for (int32_t i = 0; i < rowCount; ++i)
        if (!AddHoleRecord(&batch, rows[i], EnclosingRadius(figure))) return false;
    return SendHoles(&batch, centre, kFigureRefusedMessage);
}

bool MakeMergedHoles(const HoleRow* rows, int32_t rowCount, int32_t count, const FigureRef* figures) {
    if (!rows || rowCount < 0 || rowCount > kMaxHoleRecords) return false;
    if (!figures) count = 0;
    // Each closed figure widens the common bounds by its own extent.
    Bounds overall = kEmptyBounds;
    for (int32_t i = 1; i <= count; ++i)
        if (VekFigIsClosed(figures[i].id)) FigureBounds(figures[i], &overall, true);
    // With no closed figure the bounds stay empty and their centre is (0, 0).
    Point2 centre = BoundsCentre(overall);
    double e = 0.0;
    for (int32_t i = 1; i <= count; ++i) {
        if (VekFigIsClosed(figures[i].id)) {
            double farthest = FarthestDistance(figures[i], centre);
            if (farthest > e) e = farthest;
        }
    }
    HoleBatch batch;
    for (int32_t i = 0; i < rowCount; ++i)
        if (!AddHoleRecord(&batch, rows[i], e)) return false;
    return SendHoles(&batch, centre, kMergedRefusedMessage);
}
