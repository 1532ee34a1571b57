// The host's colours and line types in drawing files and pictures.
#include "vekhost/HostStyles.h"

#include "settings/LineTypeRuns.h"
#include "settings/Tables.h"
#include "vekhost/DxfRead.h"

namespace vekhost {

// Walks entries 1 to count, as the table's slot 0 is not an entry. The first entry with the number
// decides, and its channels are packed as 0xRRGGBB.
int32_t SwatchOf(int32_t colour) {
    const ColorTable& table = SharedColorTable();
    for (int32_t i = 1; i <= table.count; ++i)
        if (table.entries[i].number == colour) {
            const ColorEntry& e = table.entries[i];
            return (e.red << 16) | (e.green << 8) | e.blue;
        }
    return -1;
}

namespace {

// One channel of a hue at a brightness: the colour index's own rounding (down).
int32_t Rgb(double r, double g, double b) {
    return (static_cast<int32_t>(r) << 16) | (static_cast<int32_t>(g) << 8) | static_cast<int32_t>(b);
}

// The colour of hue `degrees` (a multiple of 15) at brightness v (0..255), fully saturated or half.
int32_t HueColour(double degrees, double v, bool half) {
    // `lo` is the weakest channel: zero when fully saturated, half the brightness otherwise. Index
    // 30 is 30 degrees at 255, so sector 0.5, k 0, f 0.5 and up 127.5, giving 0xFF7F00; its
    // half-saturated neighbour 31 has lo 127.5 and up 191.25, giving 0xFFBF7F.
    double lo = half ? v / 2 : 0.0;
    double sector = degrees / 60.0;
    int k = static_cast<int>(sector);
    double f = sector - k, up = lo + (v - lo) * f, down = v - (v - lo) * f;
    switch (k % 6) {
        case 0:
            return Rgb(v, up, lo);
        case 1:
            return Rgb(down, v, lo);
        case 2:
            return Rgb(lo, v, up);
        case 3:
            return Rgb(lo, down, v);
        case 4:
            return Rgb(up, lo, v);
        default:
            return Rgb(v, lo, down);
    }
}

// The squared distance orders colours just as the distance does, so no root is taken; compare it
// only with other squared distances.
double Distance2(int32_t a, int32_t b) {
    double dr = ((a >> 16) & 255) - ((b >> 16) & 255), dg = ((a >> 8) & 255) - ((b >> 8) & 255),
           db = (a & 255) - (b & 255);
    return dr * dr + dg * dg + db * db;
}

// The table: the host colour of every colour index (slot 0 unused).
struct AciTable {
    int32_t host[256];
};

AciTable BuildAciTable() {
    AciTable t{};
    for (int aci = 1; aci <= 255; ++aci) t.host[aci] = NearestHostColour(AciColour(aci));
    return t;
}

// Built at the first call and then kept, so it reflects the host's colour table as it stood at
// that moment.
const AciTable& SharedAciTable() {
    static const AciTable table = BuildAciTable();
    return table;
}

}  // namespace

int32_t AciColour(int aci) {
    static const int32_t kNamed[10] = {-1,       0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                       0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    static const double kBrightness[5] = {255, 165, 127.5, 76.5, 38.25};
    if (aci < 1 || aci > 255) return -1;
    if (aci <= 9) return kNamed[aci];
    // Six greys in steps of 51: 250 is black, 251 is 0x333333 and 255 is white.
    if (aci >= 250) return Rgb(51.0 * (aci - 250), 51.0 * (aci - 250), 51.0 * (aci - 250));
    // The tens pick the hue and the units the shade, whose pairs share a brightness with the odd
    // one half saturated. Index 137 gives hue 12 (180 degrees) and shade 7, so brightness 76.5 at
    // half saturation: 0x264C4C.
    int hue = (aci - 10) / 10, shade = (aci - 10) % 10;
    return HueColour(15.0 * hue, kBrightness[shade / 2], shade % 2 == 1);
}

// Starts from entry 1, so the table must hold at least one entry. The strict comparison keeps the
// earlier entry when two swatches are equally near.
int32_t NearestHostColour(int32_t rgb) {
    const ColorTable& table = SharedColorTable();
    int32_t best = table.entries[1].number;
    double bestDistance = 1e300;
    for (int32_t i = 1; i <= table.count; ++i) {
        double d = Distance2(rgb, SwatchOf(table.entries[i].number));
        if (d < bestDistance) bestDistance = d, best = table.entries[i].number;
    }
    return best;
}

// A negative `trueColour` means the file gave none; otherwise it wins over the index. An index
// outside 1 to 255, such as 0 or 256, is read as 7 before it can reach the table.
int32_t HostColourOf(int aci, int32_t trueColour) {
    if (trueColour >= 0) return NearestHostColour(trueColour);
    if (aci < 1 || aci > 255) aci = 7;
    return SharedAciTable().host[aci];
}

int AciOf(int32_t colour) {
    int32_t swatch = SwatchOf(colour);
    if (swatch < 0) return 7;
    const AciTable& t = SharedAciTable();
    int best = 7;
    double bestDistance = 1e300;
    for (int aci = 1; aci <= 255; ++aci) {
        // Indices that lead to another host colour are passed over even when they lie nearer the
        // swatch, since reading them back would change the colour. Of equally near ones the lowest
        // index stays.
        if (t.host[aci] != colour) continue;
        double d = Distance2(AciColour(aci), swatch);
        if (d < bestDistance) bestDistance = d, best = aci;
    }
    return best;
}

std::vector<int32_t> HostLineTypes() {
    const LineTypeTable& table = SharedLineTypeTable();
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= table.count; ++i) numbers.push_back(table.entries[i].number);
    return numbers;
}

std::string LineTypeFileName(int32_t lineType) {
    const LineTypeTable& table = SharedLineTypeTable();
    // Starts at entry 2 because entry 1 is the solid line, which files call Continuous whatever
    // the table names it.
    for (int32_t i = 2; i <= table.count; ++i)
        if (table.entries[i].number == lineType) return table.entries[i].name;
    return "Continuous";
}

int32_t HostLineTypeOf(const std::string& name, bool* known) {
    *known = true;
    std::string upper = UpperName(name);
    // Continuous is the file's name for the first entry, so it is answered before the table's own
    // names are searched.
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
        // The two tables are joined by name, ignoring case. Fewer than two runs make no dash and
        // gap pair, so such a type counts as solid, like a number or name that is not found.
        for (const linetype::LineTypeRuns& runs : linetype::kLineTypeRuns) {
            if (!EqualsIgnoringCase(runs.name, table.entries[i].name)) continue;
            if (runs.count < 2) return {};
            return std::vector<int>(runs.runs, runs.runs + runs.count);
        }
    }
    return {};
}

}  // namespace vekhost
