// The host's colours and line types in drawing files and pictures.
#include "vekhost/HostStyles.h"

#include "settings/LineTypeRuns.h"
#include "settings/Tables.h"
#include "vekhost/DxfRead.h"

namespace vekhost {

int32_t SwatchOf(int32_t colour) {
    const ColorTable& table = SharedColorTable();
    for (int32_t i = 1; i <= table.count; ++i)
        if (table.entries[i].number == colour) {
            const ColorEntry& e = table.entries[i];
            return (e.red << 16) | (e.green << 8) | e.blue;
        }
    return -1;
}

int32_t HostColourOf(int aci, int32_t trueColour) {
    if (trueColour >= 0) {
        const ColorTable& table = SharedColorTable();
        for (int32_t i = 1; i <= table.count; ++i)
            if (SwatchOf(table.entries[i].number) == trueColour) return table.entries[i].number;
    }
    return aci;
}

int AciOf(int32_t colour) { return colour >= 1 && colour <= 255 ? colour : 7; }

std::vector<int32_t> HostLineTypes() {
    const LineTypeTable& table = SharedLineTypeTable();
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= table.count; ++i) numbers.push_back(table.entries[i].number);
    return numbers;
}

std::string LineTypeFileName(int32_t lineType) {
    const LineTypeTable& table = SharedLineTypeTable();
    for (int32_t i = 2; i <= table.count; ++i)
        if (table.entries[i].number == lineType) return table.entries[i].name;
    return "Continuous";
}

int32_t HostLineTypeOf(const std::string& name, bool* known) {
    *known = true;
    std::string upper = UpperName(name);
    if (upper == "CONTINUOUS") return HostLineTypes().front();
    const LineTypeTable& table = SharedLineTypeTable();
    int32_t entry = FindLineType(table, upper);
    if (entry > 0) return table.entries[entry].number;
    *known = false;
    return HostLineTypes().front();
}

std::vector<int> LineTypeRunsOf(int32_t lineType) {
    const LineTypeTable& table = SharedLineTypeTable();
    for (int32_t i = 1; i <= table.count; ++i) {
        if (table.entries[i].number != lineType) continue;
        for (const linetype::LineTypeRuns& runs : linetype::kLineTypeRuns) {
            if (!EqualsIgnoringCase(runs.name, table.entries[i].name)) continue;
            if (runs.count < 2) return {};
            return std::vector<int>(runs.runs, runs.runs + runs.count);
        }
    }
    return {};
}

}  // namespace vekhost
