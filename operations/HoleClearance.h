// The outer hole clearance: machining holes centred on a figure, or on all picked figures, sized to
// hold them with each hole row's clearance and rounded up to the row's hole-diameter list.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// The hole diameter for a required diameter d and a clearance c, from gHoleMaster: walking from the
// last entry towards the first, the last entry passed before one smaller than d (on an ascending list,
// the smallest entry at least d), unchanged. When even the last entry is smaller than d, or the list is
// empty: d + 2c rounded to a whole number, halves away from zero.
double ChooseHoleDiameter(double d, double c);

// The holes of the hole rows rows[0..rowCount-1] (the enabled per-figure rows), around one picked figure: centred
// on the centre of its bounds, each sized from the farthest point of the figure seen from there. One
// request to the host for all rows. False (after a message) when the figure is not closed, a row's
// master file cannot be read (no hole at all then) or the host refuses the holes.
bool MakeFigureHoles(const HoleRow* rows, int32_t rowCount, FigureRef figure);

// The holes of the hole rows rows[0..rowCount-1] (the enabled merged rows) around all closed figures of figures[1..count] together (slot 0 is
// not read; open figures are skipped): centred on the centre of their common bounds, sized from the
// farthest point of any of them. False (after a message) when a row's master file cannot be read or
// the host refuses the holes.
bool MakeMergedHoles(const HoleRow* rows, int32_t rowCount, int32_t count, const FigureRef* figures);
