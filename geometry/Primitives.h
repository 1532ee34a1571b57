// Geometric primitives over the host's records and the walks along a figure's elements.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "hostapi/Records.h"

namespace geometry {
// The plug-in's one tolerance: coordinates, lengths and angles are equal when |a - b| < kEpsilon
// (1 / 10^6). Chain ends that the host may leave a little apart are matched more loosely where the merge
// says so.
constexpr double kEpsilon = 1.0 / 1000000.0;
// pi, the value of 4 atan(1) in double (the nearest double to pi), as a constant expression so that
// no static initialiser elsewhere can read it before it is set.
constexpr double kPi = 3.141592653589793238462643383279502884;
}  // namespace geometry

// A figure's list records, in storage that grows to hold the whole figure: the host fills at most the
// room it is given, so the room starts at kFigureListCapacity or one more than the figure's elements
// and doubles while the host fills it to the last record (a list that fills its room may have been cut
// short). A figure is never worked on from part of its list.
struct ListBlock {
    std::vector<ElementRecord> records;
};
// Gives a list's block back for the next buffer to take (ReadFigureList), so that the dozens of lists a
// merge reads do not each allocate their room afresh.
struct FigureListRelease {
    void operator()(ListBlock* block) const;
};
// Every call owns its own buffer, so routines that read lists may call each other (the merge holds two
// lists while the record routines read their own) without sharing one.
struct FigureListBuffer {
    std::unique_ptr<ListBlock, FigureListRelease> block;
    int32_t count = -1;
    const ElementRecord* records() const { return block->records.data(); }
};
// Reads all of the figure's records (VekFigGetFigure2) into the buffer, its room starting at `room`
// records or more and grown until the whole list fits. False when the host answers -1 or the figure
// holds more than kMaxFigureListRecords records: then the buffer holds no list (count -1).
bool ReadFigureList(FigureRef segment, int32_t room, FigureListBuffer* out);
// The most records a list is grown to hold, 88 MB of them; a CAD figure of more is not one a user draws
// (the host program reads at most 10,000 elements a figure).
constexpr int32_t kMaxFigureListRecords = 1 << 20;

// Direction from p to q in [0, 2pi), counter-clockwise from the positive x axis. Exact comparisons:
// p == q gives 0; equal x gives pi/2 upward and 3pi/2 downward. A direction less than half a unit in the
// last place of 2pi below the axis rounds to 2pi itself, the nearest double; it is kept there rather
// than moved to 0, so that it still compares as nearly equal to the directions just below the axis.
double DirectionAngle(Point2 p, Point2 q);

// The middle of an arc (kind 3 or 7): the point of its circle halfway along its sweep, in its
// direction (1 clockwise, otherwise counter-clockwise). An arc whose start and end coincide (within
// 1e-6) is a full turn, whose middle lies opposite its start.
Point2 ArcMidPoint(const ElementRecord& arc);
// The direction in [0, 2pi) from an arc's centre to its middle. The middle lies on the perpendicular
// bisector of the chord; the host's on-arc test decides on which side of the centre (for a half circle,
// on which side of the diameter). A full turn answers the direction opposite its start.
double ArcMidDirection(const ElementRecord& arc);

// A chamfer's leg length, relying on its neighbours reaching the sharp vertex: the distance from the
// previous element's end to the chamfer's start, when it equals (within 1e-6) the distance from the
// chamfer's end to the next element's start. False for an unequal chamfer, an element that is not a
// chamfer, a neighbour that is missing or neither a line nor an arc.
bool ChamferLeg(FigureRef chamfer, double* leg);
// The sharp vertex behind a chamfer: the previous element's end when it coincides (within 1e-6) with
// the next element's start; false otherwise, and in the cases ChamferLeg answers false for.
bool ChamferVertex(FigureRef chamfer, Point2* vertex);

// Neighbours along a segment's chain. A closed figure wraps (the tail's next is the head, the head's
// previous the tail); an open one does not. False for a segment of fewer than two elements and where
// there is no neighbour.
bool NextElementWrapped(int32_t element, int32_t segment, int32_t* next);
bool PrevElementWrapped(int32_t element, int32_t segment, int32_t* prev);

// The index of the first list record that `key` matches, -1 for none. A list line matches a line or
// chamfer key whose end lies on the ray from the list line's start through its end and whose start lies
// on the ray from its end back through its start (direction angles within 1e-6); a list arc matches an
// arc or corner key of the same centre, start, end and radius (within 1e-6, direction not compared); a
// kind-5 list record matches a kind-5 key whose eight doubles are all within 1e-6. Other list kinds
// never match.
int32_t FindRecordIndex(const ElementRecord* list, int32_t count, const ElementRecord& key);

// A list's records grouped for FindRecordIndex, for routines that look many keys up in one list: arcs by
// their centre's x in cells of 2e-6 (only an arc within 1e-6 of the key's centre can match, and it lies
// in a cell between those of the key's x less and plus 2e-6), lines and kind-5 records in list order.
// Built from the list's first `count` records, which must not change while it is used.
struct RecordIndex {
    std::vector<int64_t> cellKeys;      // open-addressed: a cell's number, or kNoCell for a free slot
    std::vector<int32_t> cellFirst;     // per slot, the first arc of that cell (-1 for none)
    std::vector<int32_t> nextInCell;    // per record, the next arc of its cell (-1 for none)
    std::vector<int32_t> lines, further;
};
void BuildRecordIndex(const ElementRecord* list, int32_t count, RecordIndex* index);
// FindRecordIndex(list, count, key) for the list the index was built from, answered from the index.
int32_t FindIndexedRecord(const ElementRecord* list, const RecordIndex& index, const ElementRecord& key);

// The list record of an element of a figure, and the records before and after it, taking the list as a
// cycle whether or not the figure is closed. The element maps to its record by order when the list
// holds one record per element, by geometry (FindRecordIndex) otherwise. False when the host cannot
// answer or no record matches.
bool GetOwnRecord(FigureRef element, ElementRecord* record);
bool GetPrevRecord(FigureRef element, ElementRecord* record);
bool GetNextRecord(FigureRef element, ElementRecord* record);
// The same three records, any of them null when not wanted, from the list of the element's figure read
// already: for routines that visit many elements of a figure that does not change meanwhile, one read of
// the list instead of one per record. False as the routines above.
bool GetListRecords(const FigureListBuffer& list, FigureRef element, ElementRecord* prev, ElementRecord* own,
                    ElementRecord* next);

// Moves a line's or an arc's start (or end) to p; an arc keeps its centre, radius and direction.
void MoveElementEnd(ElementRecord* rec, bool start, Point2 p);

// The host's meeting points of two elements (lines, arcs, circles; corners and chamfers count as arcs and
// lines): mode 0 takes lines as infinite and arcs as whole circles, modes 1 to 3 as drawn, ends included
// (VekAriItsLinLin, VekAriItsLinArc, VekAriItsArcArc). Answers their number, -1 for another kind or a
// refusal.
int32_t MeetElements(int32_t mode, const ElementRecord& a, const ElementRecord& b,
                     CrossPoint (&points)[kMaxElementCrossings]);

// Cleans up a closed figure in place: two following lines of one direction become one line, two
// following arcs of one circle become one arc (unless that would make a full turn), and a spike (an
// element with its next running back over the previous one) is removed; the segment is marked closed
// after every change. Elements whose records cannot be read are passed over. True when a pass found
// nothing more to change; false as soon as the host refuses an edit (the step it was part of is put back
// where the host allows it, earlier steps stay) or an edit it answered removed no element.
bool NormalizeFigure(FigureRef figure);
