// Contour clearance: the closed outline at a distance around one figure, corners at least a minimum radius.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "settings/RowRecords.h"

// Builds the contour of a contour row (11 to 14) around the closed figure at distance x with minimum radius R;
// the contour's arcs are handed to the host to become corners, and it gets the row's layer, colour and
// line type. On true *result names the contour (the figure's tag, the contour's segment id); on false
// *result is not written.
//
// The contour is the outer outline of a union: the figure, every element's band of width x (all points
// within x of it: a stadium along a line, along an arc the band between r - x and r + x or, for r <= x,
// the sector out to r + x, both with the circles of radius x about its ends), and, for R > x, a circle of
// radius R at every outward corner, centred R - x in along the corner's bisector, and one standing in
// for the band of every outward arc with R >= r + x, its outermost point x beyond the arc's middle. The
// bands alone give every point within x of the figure and nothing nearer, so for R <= x the contour is
// exactly the outline of the figure grown by x. Each circle holds the circle of radius x about its corner
// (or the band of its arc), so with R > x no arc of radius x is left where the outline turns outward, the
// outward arcs left are of radius R or r + x >= R, and the circles add only points that lie at least x
// from the figure. Where two pieces cross, the outline turns inward: it has no outward corner. Which
// corners turn outward and which arcs bow outward is read from the directions of travel (the figure runs
// clockwise, outside to the left: a right turn is outward, a clockwise arc bows outward), not from inside
// tests of points just past an element, which a short neighbouring element can fool. The bands are
// united first and the circles after them.
//
// The picked figure is left in sense 1 (clockwise), its corners and chamfers turned into ordinary
// elements and normalised. A merge that fails shows "형상을 Join 할 수 없습니다.(k)" with the number of
// the piece and leaves the contour as far as it had grown, on the row's layer. Where the host refuses to
// move what the row makes to the row's layer, the row fails and that segment is deleted.
//
// Derived rows reach here with a distance difference: within 1e-6 of zero the contour is a copy of the
// figure it starts from (a band of no width covers nothing); below that it is the figure offset inward
// by the difference with the host's offset (there is no band on the inside to unite), R not applied.
bool MakeContourClearance(const ContourRow& row, FigureRef figure, FigureRef* result, double x, double R);

// How the contour is made. Traced, MakeContourClearance's way: a convex figure with R <= x grows straight
// into its contour (lines moved out, arcs grown, an arc of radius x at each join that turns); any other
// figure's contour is the outer face of the arrangement of its offset curve and the circles of R
// (ContourCurves), found in one sweep over the curves and one walk round the face, so that the work grows
// as m log m in the figure's elements. Where that cannot be made, the union of the pieces in a tree: all
// the pieces' union first, neighbouring pieces merged in pairs, the pairs in pairs and so on; where there
// are a handful of pieces, or the tree cannot be made, one at a time: each piece into the contour as it
// grows, bands first, then circles, in the figure's order (m^2), the way that names the piece whose
// merge fails. The tree and one at a time are also ways of their own, which the traced contour is held to.
enum class ContourUnion { kTraced, kTree, kOneAtATime };
bool MakeContourClearance(const ContourRow& row, FigureRef figure, FigureRef* result, double x, double R,
                          ContourUnion way);

// Every round corner or chamfer of the figure becomes an ordinary arc or line (VekFigChangeCorner); the
// walk goes on from the id the host gives back. Elements whose record cannot be read are skipped.
void ReleaseCorners(FigureRef figure);
// Every arc of the figure is offered to the host to become a round corner where it accepts one.
void ArcsToCorners(FigureRef figure);
// Gives every element of the segment the attributes; false at the first element the host refuses.
bool SetFigureLineAttr(int32_t segment, const LineAttr& attr);
