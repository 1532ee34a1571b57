// How far a figure reaches: its axis-aligned bounds, its enclosing radius, its farthest distance from a point.
#pragma once

#include "hostapi/Records.h"

// Axis-aligned bounds, x minimum, y minimum, x maximum, y maximum. Started empty (kEmptyBounds), so that
// the first point widens every side; bounds that hold one figure may be widened by another.
struct Bounds {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};
constexpr Bounds kEmptyBounds{10000000.0, 10000000.0, -10000000.0, -10000000.0};
inline Point2 BoundsCentre(const Bounds& b) { return Point2{(b.xMin + b.xMax) / 2.0, (b.yMin + b.yMax) / 2.0}; }

// Widens the bounds by the figure's lines, circles, arcs (their ends and the points of their circle
// at 0, 90, 180 and 270 degrees that lie on the arc) and points; corners, chamfers and other kinds count
// for nothing. A segment of a type other than 0, or with attribute 5, leaves the bounds unchanged. Every
// list record is seen, at any length of the list. With linesAgain false the segment's lines are widened
// by once more, read element by element along the whole chain.
void FigureBounds(FigureRef figure, Bounds* bounds, bool linesAgain);
// FigureBounds with linesAgain true, from the figure's list read already (ReadFigureList, and the figure
// unchanged since): the same bounds without reading the list again.
struct FigureListBuffer;
void ListBounds(FigureRef figure, const FigureListBuffer& list, Bounds* bounds);

// The largest distance from the centre of the figure's own bounds (FigureBounds, linesAgain false) to
// the figure.
double EnclosingRadius(FigureRef figure);

// The largest distance from p to the figure's lines, circles and arcs, all of its list records seen;
// 0.0 for a figure without any, or whose list the host cannot give.
double FarthestDistance(FigureRef figure, Point2 p);

// The largest distance from p to an arc (kind 3 or 7): the distance to the centre plus the radius when
// the circle's point opposite p lies on the arc, else the farther of the two ends. With p at the centre
// the answer is the radius.
double ArcFarthestDistance(const ElementRecord& arc, Point2 p);
