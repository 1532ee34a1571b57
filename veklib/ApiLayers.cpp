// The host functions of layers and display: the layer list, each layer's state, host memory and redrawing.
#include <cstdlib>
#include <set>

#include "veklib/ApiGuard.h"

using namespace vek;

namespace {

std::set<void*>& OutstandingArrays() {
    static std::set<void*> arrays;
    return arrays;
}

Layer* FindLayer(int32_t id) {
    auto& layers = TheDrawing().layers;
    auto it = layers.find(id);
    return it == layers.end() ? nullptr : &it->second;
}

}  // namespace

extern "C" {

// A host-allocated array of the layer ids in ascending order; 0 layers hands out nothing.
VEKAPI int32_t VekLyrGetAllLayer(int32_t** layers) {
    if (!layers) return -1;
    return Guarded<int32_t>(-1, [&] {
        *layers = nullptr;
        const auto& all = TheDrawing().layers;
        if (all.empty()) return 0;
        auto* array = static_cast<int32_t*>(std::malloc(all.size() * sizeof(int32_t)));
        if (!array) return -1;
        size_t i = 0;
        for (const auto& kv : all) array[i++] = kv.first;
        OutstandingArrays().insert(array);
        *layers = array;
        return static_cast<int32_t>(all.size());
    });
}

// Frees only what the host handed out; any other pointer is left alone.
VEKAPI void VekMemFree(void* memory) {
    GuardedVoid([&] {
        if (OutstandingArrays().erase(memory)) std::free(memory);
    });
}

VEKAPI uint8_t VekLyrHasLayer(int32_t layer) { return FindLayer(layer) ? 1 : 0; }

// Creating a layer that exists already answers its number.
VEKAPI int32_t VekLyrCreateLayer(int32_t layer) {
    VEK_FAULT_POINT(-1);
    if (!IsValidLayerNumber(layer)) return -1;
    return Guarded<int32_t>(-1, [&] {
        EnsureLayer(layer);
        return layer;
    });
}

VEKAPI uint8_t VekLyrGetVisibility(int32_t layer) {
    Layer* l = FindLayer(layer);
    return l && l->visible ? 1 : 0;
}

VEKAPI int32_t VekLyrSetVisibility(int32_t layer, uint8_t visible) {
    Layer* l = FindLayer(layer);
    if (!l) return -1;
    l->visible = visible != 0;
    return 0;
}

VEKAPI uint8_t VekLyrGetDetection(int32_t layer) {
    Layer* l = FindLayer(layer);
    return l && l->detect ? 1 : 0;
}

// A layer that does not exist is refused (-1), not created.
VEKAPI int32_t VekLyrSetDetection(int32_t layer, uint8_t detect) {
    Layer* l = FindLayer(layer);
    if (!l) return -1;
    l->detect = detect != 0;
    return 0;
}

VEKAPI int32_t VekLyrGetColor(int32_t layer) {
    Layer* l = FindLayer(layer);
    return l ? l->colour : -1;
}

VEKAPI int32_t VekLyrSetColor(int32_t layer, int32_t colour) {
    Layer* l = FindLayer(layer);
    if (!l) return -1;
    l->colour = colour;
    return 0;
}

// An unknown layer hands out an empty name.
VEKAPI const char* VekLyrGetName(int32_t layer) {
    return Guarded<const char*>("", [&] {
        Layer* l = FindLayer(layer);
        return HandOut(l ? l->name : std::string());
    });
}

VEKAPI int32_t VekLyrSetName(int32_t layer, const char* name) {
    if (!name) return -1;
    return Guarded<int32_t>(-1, [&] {
        Layer* l = FindLayer(layer);
        if (!l) return -1;
        l->name = name;
        return 0;
    });
}

VEKAPI int32_t VekFilRedraw(void) {
    ++TheDrawing().redrawCount;
    return 0;
}

}  // extern "C"

namespace vek {
int32_t OutstandingArrayCount() { return static_cast<int32_t>(OutstandingArrays().size()); }
}  // namespace vek
