// The loader's layers: a host layer for every layer name of the file, numbered by the name itself, and
// the colours and line types entities take from their layers and inserts.
#include <algorithm>
#include <map>

#include "vekhost/DrawingLoadParts.h"
#include "vekhost/HostStyles.h"

namespace vekhost {

namespace {

constexpr int32_t kLastLayer = 999999;  // the host's layer numbers run from 0 to here

// "0" to "999999" without leading zeros: the host layer of that number.
bool NumericLayerName(const std::string& name, int32_t* number) {
    if (name.empty() || name.size() > 6 || (name.size() > 1 && name[0] == '0')) return false;
    int32_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    *number = n;
    return true;
}

// The names of the entities' layers, blocks' entities included, in the order met.
void EntityLayers(const std::vector<DxfEntity>& entities, std::vector<std::string>* names) {
    for (const DxfEntity& e : entities) names->push_back(e.layer);
}

}  // namespace

int32_t NamedLayerNumber(const std::string& upperName) {
    // FNV-1a over the name's bytes: a number of the name alone, spread over the named layers' range.
    uint32_t h = 2166136261u;
    for (unsigned char c : upperName) h = (h ^ c) * 16777619u;
    return kFirstNamedLayer + static_cast<int32_t>(h % static_cast<uint32_t>(kLastLayer - kFirstNamedLayer + 1));
}

namespace drawingload {

bool Fail(Loader& l, int line, const std::string& message) {
    l.error->file = l.file->name;
    l.error->line = line;
    l.error->message = message;
    return false;
}

namespace {

void CreateHostLayer(Loader& l, const std::string& name, int32_t number, bool named) {
    l.layerNumbers[UpperName(name)] = number;
    VekLyrCreateLayer(number);
    if (named) VekLyrSetName(number, name.c_str());
    auto def = l.layerDefs.find(UpperName(name));
    if (def == l.layerDefs.end()) return;
    VekLyrSetColor(number, HostColourOf(def->second->colour, def->second->trueColour));
    VekLyrSetVisibility(number, !(def->second->off || def->second->frozen));
}

}  // namespace

// Numbers first (a name of digits, then the number our own file gives a named layer), then every other
// name its own number, the names in alphabetical order where two want one number: so the numbers do
// not depend on the order of the table or of the entities.
void AssignLayers(Loader& l) {
    for (const DxfLayer& layer : l.file->layers) l.layerDefs[UpperName(layer.name)] = &layer;
    std::vector<std::string> names;
    for (const DxfLayer& layer : l.file->layers) names.push_back(layer.name);
    EntityLayers(l.file->entities, &names);
    for (const DxfBlock& b : l.file->blocks) EntityLayers(b.entities, &names);
    std::map<std::string, std::string> byUpper;  // upper-case name -> the name as first met
    for (const std::string& n : names) byUpper.emplace(UpperName(n), n);
    std::set<int32_t> used;
    auto take = [&](const std::string& name, int32_t number, bool named) {
        used.insert(number);
        CreateHostLayer(l, name, number, named);
    };
    for (const auto& kv : byUpper) {
        int32_t n = -1;
        if (NumericLayerName(kv.first, &n) && !used.count(n)) take(kv.second, n, false);
    }
    for (const auto& kv : byUpper) {
        auto def = l.layerDefs.find(kv.first);
        int32_t n = def == l.layerDefs.end() ? -1 : def->second->number;
        if (!l.layerNumbers.count(kv.first) && n >= 0 && n <= kLastLayer && !used.count(n)) take(kv.second, n, true);
    }
    for (const auto& kv : byUpper) {
        if (l.layerNumbers.count(kv.first)) continue;
        int32_t n = NamedLayerNumber(kv.first);
        while (used.count(n)) n = n == kLastLayer ? kFirstNamedLayer : n + 1;
        take(kv.second, n, true);
    }
}

int32_t LayerOf(Loader& l, const std::string& name) {
    auto it = l.layerNumbers.find(UpperName(name));
    return it == l.layerNumbers.end() ? 0 : it->second;
}

Style StyleOf(Loader& l, const DxfEntity& e, const Inherit& in) {
    Style s;
    s.layer = (e.layer == "0" && !in.layer.empty()) ? in.layer : e.layer;
    auto def = l.layerDefs.find(UpperName(s.layer));
    const DxfLayer* layer = def == l.layerDefs.end() ? nullptr : def->second;
    s.aci = e.colour;
    s.trueColour = e.trueColour;
    if (e.colour == 256 && e.trueColour < 0) {
        s.aci = layer ? layer->colour : 7;
        s.trueColour = layer ? layer->trueColour : -1;
    } else if (e.colour == 0 && e.trueColour < 0) {
        s.aci = in.aci;
        s.trueColour = in.trueColour;
    }
    std::string lt = UpperName(e.lineType);
    if (lt == "BYLAYER")
        lt = layer ? UpperName(layer->lineType) : "CONTINUOUS";
    else if (lt == "BYBLOCK")
        lt = in.lineType;
    s.lineType = lt;
    return s;
}

LineAttr AttrOf(Loader& l, const Style& s) {
    bool known = true;
    LineAttr attr{HostColourOf(s.aci, s.trueColour), HostLineTypeOf(s.lineType, &known), 0};
    if (!known) l.report->unknownLineTypes.insert(s.lineType);
    return attr;
}

}  // namespace drawingload

bool LayerOfName(const std::string& text, int32_t* layer, std::string* why) {
    int32_t* ids = nullptr;
    int32_t n = VekLyrGetAllLayer(&ids);
    std::string named;
    bool found = false;
    for (int32_t i = 0; i < n && !found; ++i) {
        std::string name = VekLyrGetName(ids[i]);
        if (name.empty()) continue;
        if (UpperName(name) == UpperName(text)) *layer = ids[i], found = true;
        named += (named.empty() ? "" : ", ") + name;
    }
    VekMemFree(ids);
    if (found) return true;
    // A number otherwise, as the plug-in reads one (spaces around it, leading zeros).
    size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    std::string digits = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    if (!digits.empty() && digits.size() <= 12 && digits.find_first_not_of("0123456789") == std::string::npos &&
        std::stoll(digits) <= kLastLayer)
        return *layer = static_cast<int32_t>(std::stoll(digits)), true;
    *why = "the drawing has no layer named '" + text + "'" +
           (named.empty() ? std::string(" (its layers are all numbers)") : " (its named layers: " + named + ")");
    return false;
}

bool LayerListOfNames(const std::string& text, std::string* numbers, std::string* why) {
    numbers->clear();
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int32_t layer = 0;
        if (!piece.empty()) {
            if (!LayerOfName(piece, &layer, why)) return false;
            *numbers += (numbers->empty() ? "" : "|") + std::to_string(layer);
        }
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

namespace {

constexpr char kTargetLayers[] = "MLAYER";

// The value of a --set word naming the target layers, or false for another word.
bool TargetLayersValue(const std::string& word, std::string* value) {
    size_t eq = word.find('=');
    if (eq == std::string::npos || UpperName(word.substr(0, eq)) != kTargetLayers) return false;
    *value = word.substr(eq + 1);
    return true;
}

}  // namespace

bool ResolveTargetLayers(std::string* word, std::string* why) {
    std::string value, numbers;
    if (!TargetLayersValue(*word, &value)) return true;
    if (!LayerListOfNames(value, &numbers, why)) return false;
    *word = word->substr(0, word->find('=') + 1) + numbers;
    return true;
}

std::vector<std::string> WithLayerNamesAsNumbers(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& word : words) {
        std::string value, numbers;
        if (!TargetLayersValue(word, &value)) {
            out.push_back(word);
            continue;
        }
        for (size_t start = 0;;) {
            size_t bar = value.find('|', start);
            std::string piece = value.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            int32_t n = -1;
            bool name = !piece.empty() && !NumericLayerName(piece, &n) &&
                        piece.find_first_not_of("0123456789+- ") != std::string::npos;
            numbers += (start ? "|" : "") + (name ? std::to_string(NamedLayerNumber(UpperName(piece))) : piece);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        out.push_back(word.substr(0, word.find('=') + 1) + numbers);
    }
    return out;
}

}  // namespace vekhost
