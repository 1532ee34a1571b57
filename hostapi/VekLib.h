// Declarations of the host library functions that the plug-in calls, imported by name from VekLib.dll.
#pragma once

#include "hostapi/Records.h"

// Conventions of the host library:
// - layers, segments, elements and parts have 32-bit signed ids; -1 means none or failure wherever an
//   id or a count is returned;
// - truth values are 8-bit, non-zero meaning true;
// - texts go both ways as zero-terminated CP949 strings; a text the host returns stays the host's and is
//   copied at once;
// - the one array the host allocates (the layer list) is freed with VekMemFree; records passed by address
//   are the caller's;
// - element intersection routines write at most kMaxElementCrossings points into the caller's array;
// - layer numbers run from 0 to kLargestLayerNumber (hostapi/Records.h).
// The declarations carry no import attribute: the import library's thunks bind them by name, so the same
// object code links against the real host library and against our stand-in.

extern "C" {

typedef int32_t (*VekStartCallback)(void);
typedef int32_t (*VekSecondCallback)(void);
typedef void (*VekEndCallback)(void);
// The execute callback: the event code first; the host may pass three further pointer-sized words.
typedef int32_t (*VekExecuteCallback)(int32_t event, intptr_t arg2, intptr_t arg3, intptr_t arg4);

// Registration and events.
int32_t VekCtlRegisterVekLib2(VekStartCallback start, VekSecondCallback second, VekEndCallback end);
int32_t VekCtlSetExecuteFunc(VekExecuteCallback execute, const char* name);
int32_t VekEvtSetEventMask(int32_t mask);
int32_t VekEvtSetObject(const EventObject* object);

// Selection and parts.
int32_t VekIddClearSysIdData(void);
void* VekIddOpenSelIdData(int32_t mode, intptr_t arg2, intptr_t arg3, intptr_t arg4);
int32_t VekIddGetHeadSelIdData(void* handle, SelectionRecord* record);
int32_t VekIddGetNextSelIdData(void* handle, SelectionRecord* record);
int32_t VekIddCloseSelIdData(void* handle);
int32_t VekSgmGetParts(int32_t segment);
const char* VekPtsGetNumber(int32_t part);
const char* VekPtsGetPartsName(const char* number);

// Messages.
int32_t VekMsgPutMessage(const char* text);
int32_t VekDlgMessageBox(const char* text);

// Layers and display.
int32_t VekLyrGetAllLayer(int32_t** layers);
uint8_t VekLyrHasLayer(int32_t layer);
int32_t VekLyrCreateLayer(int32_t layer);
uint8_t VekLyrGetVisibility(int32_t layer);
int32_t VekLyrSetVisibility(int32_t layer, uint8_t visible);
uint8_t VekLyrGetDetection(int32_t layer);
int32_t VekLyrSetDetection(int32_t layer, uint8_t detect);
int32_t VekLyrGetColor(int32_t layer);
int32_t VekLyrSetColor(int32_t layer, int32_t colour);
const char* VekLyrGetName(int32_t layer);
int32_t VekLyrSetName(int32_t layer, const char* name);
int32_t VekFilRedraw(void);
void VekMemFree(void* memory);

// Segments and elements.
int32_t VekSgmCreateSegment(int32_t arg1, int32_t arg2);
int32_t VekSgmEditSegment(int32_t segment, const Point2* from, const Point2* to, double angle, double scale,
                          uint8_t flag);
int32_t VekSgmDeleteSegment(int32_t segment);
int32_t VekSgmChangeLayer(int32_t segment, int32_t layer);
int32_t VekSgmGetLayer(int32_t segment);
int32_t VekSgmGetProjection(int32_t segment);
int32_t VekSgmChangeProjection(int32_t segment, int32_t projection);
int32_t VekSgmGetType(int32_t segment);
uint8_t VekSgmHasAttribute(int32_t segment, int32_t attribute);
int32_t VekSgmGetElementCount(int32_t segment);
int32_t VekSgmGetHeadElementId(int32_t segment);
int32_t VekSgmGetTailElementId(int32_t segment);
int32_t VekElmGetNextElementId(int32_t element);
int32_t VekElmGetPrevElementId(int32_t element);
int32_t VekElmGetSegment(int32_t element);
int32_t VekElmGetElementOrder(int32_t element);
int32_t VekElmDeleteElement(int32_t element);

// Figures and corners.
int32_t VekFigGetFigure(const FigureRef* element, ElementRecord* record);
int32_t VekFigGetFigure2(const FigureRef* segment, ElementRecord* list, int32_t capacity);
int32_t VekFigCreateFigure(int32_t segment, const ElementRecord* record);
int32_t VekFigInsertFigure(int32_t element, const ElementRecord* record);
int32_t VekFigAmendFigure(const FigureRef* element, const ElementRecord* record);
uint8_t VekFigIsClosed(int32_t segment);
int32_t VekFigSetClosed(int32_t segment, int32_t closed);
int32_t VekFigGetDirection(int32_t segment);
int32_t VekFigReverse(int32_t segment);
int32_t VekFigConcat(int32_t first, int32_t second);
int32_t VekFigDivide(const FigureRef* segment, const Point2* point, int32_t* ids);
int32_t VekFigOffset2(const FigureRef* segment, double distance);
int32_t VekFigSetLineType(int32_t element, const LineAttr* attr);
int32_t VekFigAddCorner(int32_t previous, int32_t next, int32_t kind, double size);
int32_t VekFigRemoveCorner(int32_t corner);
int32_t VekFigAmendCorner(int32_t corner, double size);
int32_t VekFigChangeCorner(int32_t element);

// Geometric arithmetic.
double VekAriLen2Pnts(const Point2* p, const Point2* q);
double VekAriAngRad2Pnts(const Point2* p, const Point2* q);
int32_t VekAriOnchkArc(const ElementRecord* arc, const Point2* point);
int32_t VekAriOnchkLine(const ElementRecord* line, const Point2* point);
int32_t VekAriIochkPnt(const ElementRecord* list, int32_t count, const Point2* point);
int32_t VekAriIochkPnt2(const ElementRecord* list, int32_t count, const Point2* point);
int32_t VekAriIochkPnt3(const ElementRecord* list, int32_t count, const Point2* point, double tolerance);
int32_t VekAriItsLinLin(int32_t mode, const ElementRecord* first, const ElementRecord* second, CrossPoint* points);
int32_t VekAriItsLinArc(int32_t mode, const ElementRecord* line, const ElementRecord* arc, CrossPoint* points);
int32_t VekAriItsArcArc(int32_t mode, const ElementRecord* first, const ElementRecord* second, CrossPoint* points);
int32_t VekAriItsSgmSgm(int32_t mode, const FigureRef* first, const FigureRef* second, CrossPoint** points);
int32_t VekAriTanLin2Arcs(const ElementRecord* first, const ElementRecord* second, const Point2* near1,
                          const Point2* near2, ElementRecord* line);
double VekAriClcArea(const FigureRef* segment);
int32_t VekAriClcCenter(const FigureRef* segment, Point2* centre);

// Machining holes.
int32_t VekHolCreateHole(int32_t mode, const Point2* centre, HoleRequest* request);
int32_t VekHolFreeHoleData(HoleRequest* request);

}  // extern "C"
