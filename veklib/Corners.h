// Corner editing on a segment's stored chain: rounded corners (kind 7) and chamfers (kind 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "veklib/Store.h"

namespace vek {

inline bool IsCornerKind(int32_t kind) { return kind == kKindCorner || kind == kKindChamfer; }
// Lines and arcs: the elements a corner may sit between.
inline bool IsOrdinaryKind(int32_t kind) { return kind == kKindLine || kind == kKindArc; }

// Moves one end of a line, arc, corner or chamfer record to p; arcs keep centre, radius and direction.
// Other kinds are left as they are.
void SetElementStart(ElementRecord* rec, Point2 p);
void SetElementEnd(ElementRecord* rec, Point2 p);

// The neighbours of the element at `index` in chain order; a closed chain wraps, an open one does not.
// False when there is none (or the chain has a single element).
bool PrevIndex(const Segment& seg, size_t index, size_t* prev);
bool NextIndex(const Segment& seg, size_t index, size_t* next);

// The resolved outline (ResolvedOutline), each record paired with the chain index of its element.
std::vector<std::pair<size_t, ElementRecord>> IndexedOutline(const Segment& seg);

// The element at `index` is given a fresh id (the old one is no longer valid); answers the new id.
int32_t RenewElementId(Segment& seg, size_t index);

// Turns the corner element at `index` into an ordinary element of the same geometry (a corner into an
// arc, a chamfer into a line), its ordinary neighbours trimmed to its ends. The element gets a new id,
// which is answered; -1 when the element is not a corner element.
int32_t ReleaseCorner(Segment& seg, size_t index);

// The host's corner calls on element ids. Each answers -1 and changes nothing when it cannot do what
// is asked.
//
// AddCorner: `prev` and `next` are consecutive ordinary elements (lines or arcs; next follows prev in the
// chain, or prev is the tail and next the head of a closed chain) that meet at a sharp vertex. kind 0
// puts a rounded corner of radius `size` on the inside of the turn, tangent to both; kind 1 a symmetric
// chamfer whose ends lie at the straight distance `size` from the vertex on each neighbour. The corner
// fits when its ends lie on the parts of the neighbours that are still drawn (a neighbour already
// trimmed by another corner at its far end keeps that trim), ends included; a neighbour may shrink to
// nothing. Neighbours that do not turn (tangent or collinear) take no corner. The neighbours keep
// reaching the vertex; answers the new corner's id, placed between them.
int32_t AddCorner(int32_t prev, int32_t next, int32_t kind, double size);
// RemoveCorner: the corner element goes; its neighbours already reach the vertex. Answers 0.
int32_t RemoveCorner(int32_t corner);
// AmendCorner: a new radius (kind 7) or leg (kind 8) under the rules of AddCorner. Answers 0; the
// element keeps its id.
int32_t AmendCorner(int32_t corner, double size);
// ChangeCorner: a corner element becomes an ordinary arc or line (ReleaseCorner). An arc becomes a
// corner when both its neighbours are lines tangent to it at its ends, travelling on with it, whose
// extensions meet ahead of the previous line's end and behind the next line's start; the lines are
// extended to that vertex. Answers the element's new id.
int32_t ChangeCorner(int32_t element);

}  // namespace vek
