// The stand-in host's own interface for the host program and the tests: build and read the drawing,
// fill the selection, drive the registered callbacks, read the message log, arm test switches.
#pragma once

#include "veklib/VekApi.h"

// Plain C types only, like the host functions: the host program and the tests reach the same drawing
// as the plug-in through the one VekLib module.
extern "C" {

enum {
    kVekMessagePrompt = 1,  // VekMsgPutMessage
    kVekMessageBox = 2,     // VekDlgMessageBox
};

// The whole drawing and all host state back to a fresh start (ids keep counting: never reused).
VEKAPI void VekHstReset(void);

// Segments, in creation order. Returns the number of segments; writes at most `capacity` ids.
VEKAPI int32_t VekHstListSegments(int32_t* ids, int32_t capacity);
// The resolved outline of a segment (corners as arcs, chamfers as lines, neighbours trimmed), with the
// id of the element each record came from. Returns the number of records; writes at most `capacity`.
VEKAPI int32_t VekHstGetOutline(int32_t segment, ElementRecord* records, int32_t* elementIds, int32_t capacity);
VEKAPI int32_t VekHstGetLineAttr(int32_t element, LineAttr* attr);
VEKAPI int32_t VekHstSetSegmentType(int32_t segment, int32_t type);
VEKAPI int32_t VekHstSetSegmentAttributes(int32_t segment, uint32_t bits);
VEKAPI int32_t VekHstSetProjection(int32_t segment, int32_t projection);
VEKAPI int32_t VekHstGetHoleCode(int32_t segment);

// Layers.
VEKAPI int32_t VekHstDeleteLayer(int32_t layer);

// Parts: a part has a number text and a name text (CP949).
VEKAPI int32_t VekHstCreatePart(const char* number, const char* name);
VEKAPI int32_t VekHstSetSegmentPart(int32_t segment, int32_t part);

// Selection: what the user picked, in order.
VEKAPI void VekHstClearSelection(void);
VEKAPI int32_t VekHstAddSelection(int32_t segment, int32_t tag);
VEKAPI int32_t VekHstSelectionCount(void);

// Registration and callbacks. Each Run answers -1 when nothing is registered.
VEKAPI void VekHstSetRegistrationRefused(uint8_t refused);
VEKAPI uint8_t VekHstIsRegistered(void);
VEKAPI int32_t VekHstRunStart(void);
VEKAPI int32_t VekHstRunSecond(void);
VEKAPI int32_t VekHstRunEnd(void);
VEKAPI int32_t VekHstExecute(int32_t event, intptr_t arg2, intptr_t arg3, intptr_t arg4);
VEKAPI uint8_t VekHstHasExecute(void);
VEKAPI int32_t VekHstEventMask(void);
VEKAPI int32_t VekHstEventObject(EventObject* object);
VEKAPI int32_t VekHstRedrawCount(void);

// The message log: texts as UTF-8, valid until the log is cleared or the drawing reset.
VEKAPI int32_t VekHstMessageCount(void);
VEKAPI int32_t VekHstMessageKind(int32_t index);
VEKAPI const char* VekHstMessageText(int32_t index);
VEKAPI void VekHstClearMessages(void);
// Interactive: message boxes are really shown (Windows) instead of only logged.
VEKAPI void VekHstSetInteractive(uint8_t interactive);

// Host memory: arrays handed out and not yet freed with VekMemFree; hole data not yet released.
VEKAPI int32_t VekHstOutstandingArrays(void);
VEKAPI int32_t VekHstOutstandingHoleData(void);

// The hole requests received so far, as copies of their bytes. Returns the number of hole records of
// request `index` (-1 for none) and writes at most `capacity` of them.
VEKAPI int32_t VekHstHoleRequestCount(void);
VEKAPI int32_t VekHstGetHoleRequest(int32_t index, int32_t* mode, Point2* centre, HoleRequest* request,
                                    HoleRecord* holes, int32_t capacity);

// Test switch: after `skip` further calls of the named host function succeed, the next `count` calls
// fail with that function's failure result. VekHstClearFaults disarms every switch.
VEKAPI int32_t VekHstFailCalls(const char* function, int32_t skip, int32_t count);
VEKAPI void VekHstClearFaults(void);

}  // extern "C"
