// The host library's exported C functions, as the stand-in implements them.
#pragma once

#include "hostapi/Records.h"

#if defined(_WIN32)
// Together with extern "C" this exports the names without C++ mangling, so a plug-in can look them
// up by plain name.
#define VEKAPI __declspec(dllexport)
#else
// Keeps the functions exported even when the library is built with hidden visibility as the
// default.
#define VEKAPI __attribute__((visibility("default")))
#endif

// Every function checks its pointers, ids and integer ranges and answers the failure result (-1, 0 or
// false) on bad input, changing nothing; no exception leaves any of them.

extern "C" {


// Kept in Drawing::start and called by VekHstRunStart, which answers -1 while nothing is
// registered. The typedef names no calling convention, so host and plug-in must be built with the
// same default.
typedef int32_t (*VekStartCallback)(void);
typedef int32_t (*VekSecondCallback)(void);
typedef void (*VekEndCallback)(void);
// The execute callback: the event code first; the host may pass three further pointer-sized words.
typedef int32_t (*VekExecuteCallback)(int32_t event, intptr_t arg2, intptr_t arg3, intptr_t arg4);

// Registration and events.
VEKAPI int32_t VekCtlRegisterVekLib2(VekStartCallback start, VekSecondCallback second, VekEndCallback end);
// Kept apart from the three registered callbacks. Drawing has a field for the callback but none
// for the name.
VEKAPI int32_t VekCtlSetExecuteFunc(VekExecuteCallback execute, const char* name);
VEKAPI int32_t VekEvtSetEventMask(int32_t mask);
VEKAPI int32_t VekEvtSetObject(const EventObject* object);

// Selection and parts.
VEKAPI int32_t VekIddClearSysIdData(void);
// The handle returned here is what the head, next and close calls take.
VEKAPI void* VekIddOpenSelIdData(int32_t mode, intptr_t arg2, intptr_t arg3, intptr_t arg4);
VEKAPI int32_t VekIddGetHeadSelIdData(void* handle, SelectionRecord* record);
VEKAPI int32_t VekIddGetNextSelIdData(void* handle, SelectionRecord* record);
VEKAPI int32_t VekIddCloseSelIdData(void* handle);
VEKAPI int32_t VekSgmGetParts(int32_t segment);
// The text lies in the host's one hand-out buffer. Passing it straight to VekPtsGetPartsName is
// natural, but that call hands out text too, so copy the number first if it is needed afterwards.
VEKAPI const char* VekPtsGetNumber(int32_t part);
VEKAPI const char* VekPtsGetPartsName(const char* number);

// Messages.
VEKAPI int32_t VekMsgPutMessage(const char* text);
VEKAPI int32_t VekDlgMessageBox(const char* text);

// Layers and display.
VEKAPI int32_t VekLyrGetAllLayer(int32_t** layers);
// A byte cannot hold -1, so a bad layer number and a plain "no" both read as 0.
VEKAPI uint8_t VekLyrHasLayer(int32_t layer);
VEKAPI int32_t VekLyrCreateLayer(int32_t layer);
VEKAPI uint8_t VekLyrGetVisibility(int32_t layer);
VEKAPI int32_t VekLyrSetVisibility(int32_t layer, uint8_t visible);
VEKAPI uint8_t VekLyrGetDetection(int32_t layer);
VEKAPI int32_t VekLyrSetDetection(int32_t layer, uint8_t detect);
VEKAPI int32_t VekLyrGetColor(int32_t layer);
VEKAPI int32_t VekLyrSetColor(int32_t layer, int32_t colour);
VEKAPI const char* VekLyrGetName(int32_t layer);
VEKAPI int32_t VekLyrSetName(int32_t layer, const char* name);
VEKAPI int32_t VekFilRedraw(void);
// Takes back arrays the host allocated, such as the layer list. The plug-in's own free may belong
// to another runtime heap, and the host's count of outstanding arrays would stay too high.
VEKAPI void VekMemFree(void* memory);

// Segments and elements.
VEKAPI int32_t VekSgmCreateSegment(int32_t arg1, int32_t arg2);
VEKAPI int32_t VekSgmEditSegment(int32_t segment, const Point2* from, const Point2* to, double angle, double scale,
                          uint8_t flag);
// Ids are not reused, so an old id kept by the caller cannot come to mean a newer segment.
VEKAPI int32_t VekSgmDeleteSegment(int32_t segment);
VEKAPI int32_t VekSgmChangeLayer(int32_t segment, int32_t layer);
VEKAPI int32_t VekSgmGetLayer(int32_t segment);
VEKAPI int32_t VekSgmGetProjection(int32_t segment);
VEKAPI int32_t VekSgmChangeProjection(int32_t segment, int32_t projection);
VEKAPI int32_t VekSgmGetType(int32_t segment);
VEKAPI uint8_t VekSgmHasAttribute(int32_t segment, int32_t attribute);
VEKAPI int32_t VekSgmGetElementCount(int32_t segment);
VEKAPI int32_t VekSgmGetHeadElementId(int32_t segment);
VEKAPI int32_t VekSgmGetTailElementId(int32_t segment);
// Stepping along a chain stays cheap because each element's remembered position is tried first;
// after a change to the chain, the next lookup renews the positions.
VEKAPI int32_t VekElmGetNextElementId(int32_t element);
VEKAPI int32_t VekElmGetPrevElementId(int32_t element);
VEKAPI int32_t VekElmGetSegment(int32_t element);
VEKAPI int32_t VekElmGetElementOrder(int32_t element);
VEKAPI int32_t VekElmDeleteElement(int32_t element);

// Figures and corners.
VEKAPI int32_t VekFigGetFigure(const FigureRef* element, ElementRecord* record);
VEKAPI int32_t VekFigGetFigure2(const FigureRef* segment, ElementRecord* list, int32_t capacity);
VEKAPI int32_t VekFigCreateFigure(int32_t segment, const ElementRecord* record);
VEKAPI int32_t VekFigInsertFigure(int32_t element, const ElementRecord* record);
VEKAPI int32_t VekFigAmendFigure(const FigureRef* element, const ElementRecord* record);
VEKAPI uint8_t VekFigIsClosed(int32_t segment);
VEKAPI int32_t VekFigSetClosed(int32_t segment, int32_t closed);
VEKAPI int32_t VekFigGetDirection(int32_t segment);
VEKAPI int32_t VekFigReverse(int32_t segment);
VEKAPI int32_t VekFigConcat(int32_t first, int32_t second);
// No length is passed for ids, so the caller must provide enough room beforehand.
VEKAPI int32_t VekFigDivide(const FigureRef* segment, const Point2* point, int32_t* ids);
VEKAPI int32_t VekFigOffset2(const FigureRef* segment, double distance);
VEKAPI int32_t VekFigSetLineType(int32_t element, const LineAttr* attr);
// The corner becomes an element of its own between two neighbours that still reach the vertex.
// With lines (0,0)-(10,0) and (10,0)-(10,10) and an arc of radius 2, the stored lines still meet
// at (10,0), while the resolved outline trims them to (8,0) and (10,2).
VEKAPI int32_t VekFigAddCorner(int32_t previous, int32_t next, int32_t kind, double size);
// The neighbours were stored sharp, so taking the corner out needs no rebuilding of the vertex.
VEKAPI int32_t VekFigRemoveCorner(int32_t corner);
VEKAPI int32_t VekFigAmendCorner(int32_t corner, double size);
VEKAPI int32_t VekFigChangeCorner(int32_t element);

// Geometric arithmetic.
VEKAPI double VekAriLen2Pnts(const Point2* p, const Point2* q);
VEKAPI double VekAriAngRad2Pnts(const Point2* p, const Point2* q);
VEKAPI int32_t VekAriOnchkArc(const ElementRecord* arc, const Point2* point);
VEKAPI int32_t VekAriOnchkLine(const ElementRecord* line, const Point2* point);
VEKAPI int32_t VekAriIochkPnt(const ElementRecord* list, int32_t count, const Point2* point);
VEKAPI int32_t VekAriIochkPnt2(const ElementRecord* list, int32_t count, const Point2* point);
VEKAPI int32_t VekAriIochkPnt3(const ElementRecord* list, int32_t count, const Point2* point, double tolerance);
VEKAPI int32_t VekAriItsLinLin(int32_t mode, const ElementRecord* first, const ElementRecord* second, CrossPoint* points);
// The array has no capacity argument; a line meets a circle in at most two points.
VEKAPI int32_t VekAriItsLinArc(int32_t mode, const ElementRecord* line, const ElementRecord* arc, CrossPoint* points);
VEKAPI int32_t VekAriItsArcArc(int32_t mode, const ElementRecord* first, const ElementRecord* second, CrossPoint* points);
// Two segments can cross any number of times, so here the host supplies the array, through a
// pointer to a pointer, and it goes back with VekMemFree.
VEKAPI int32_t VekAriItsSgmSgm(int32_t mode, const FigureRef* first, const FigureRef* second, CrossPoint** points);
// Two separate circles have four common tangents, so the arcs alone do not settle which line is
// wanted; the two points narrow the choice.
VEKAPI int32_t VekAriTanLin2Arcs(const ElementRecord* first, const ElementRecord* second, const Point2* near1,
                          const Point2* near2, ElementRecord* line);
VEKAPI double VekAriClcArea(const FigureRef* segment);
VEKAPI int32_t VekAriClcCenter(const FigureRef* segment, Point2* centre);

// Machining holes.
VEKAPI int32_t VekHolCreateHole(int32_t mode, const Point2* centre, HoleRequest* request);
// Hole data is counted apart from the arrays given back with VekMemFree, so each kind must be
// released through its own function.
VEKAPI int32_t VekHolFreeHoleData(HoleRequest* request);

}  // extern "C"
