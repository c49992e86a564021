// The DataWindow engine's runtime entry points, exported by PBDWE90.DLL under
// these names in the standard calling convention. Their types are the
// runtime interface's (abi/pb_entry_point_types.h).
//
// A handle the engine did not make gets a harmless answer: null Describe,
// -1 from dwFind and the item calls, 0 rows, column 0, no child.
//
// dwCompile only checks the syntax: it returns 1 and leaves the caller's
// buffer untouched when the syntax compiles, and returns -1 with the error
// text ("line L, position P: message", cut to 1,023 bytes) in the buffer
// when it does not. Nothing is created; the DataStore comes with Create.
//
// dwModify returns 1, or -1 when the text is refused (nothing then changes).
#ifndef VELMORA_PBRT_DWENGINE_DW_ENTRY_POINTS_H_
#define VELMORA_PBRT_DWENGINE_DW_ENTRY_POINTS_H_

#include "abi/pb_date_time.h"
#include "abi/pb_handles.h"

extern "C" {

PbStatus __stdcall dwCompile(const char* syntax, char* errorBuffer, PbObThis obthis, long options);
char* __stdcall dwDescribe(HWND dw, const char* property);
void __stdcall dwStgFree(HWND dw, char* text);
PbStatus __stdcall dwModify(HWND dw, const char* modification);
long __stdcall dwFind(HWND dw, const char* expression, long first, long last);
long __stdcall dwFindGroupChange(HWND dw, long row, short level);
PbStatus __stdcall dwGroupCalc(HWND dw);
short __stdcall dwGetColumnNumber(HWND dw, const char* name);
long __stdcall dwGetItemLength(HWND dw, long row, short column, short selector1, short selector2);
PbStatus __stdcall dwGetItemString(HWND dw, long row, short column, char* buffer, long bufferSize, short selector1,
                                   short selector2);
PbStatus __stdcall dwGetItemDouble(HWND dw, long row, short column, double* value, short selector1, short selector2);
PbStatus __stdcall dwGetItemDateTime(HWND dw, long row, short column, PbDateTime* value, short selector1,
                                     short selector2);
PbStatus __stdcall dwSetItemLong(HWND dw, long row, short column, const long* value);
PbStatus __stdcall dwSetItemString(HWND dw, long row, short column, const char* text);
LRESULT __stdcall dwSendMessage(HWND dw, UINT message, WPARAM wParam, LPARAM lParam);
long __stdcall FNX_DataWindowGetRowCount(HWND dw);
HWND __stdcall FNX_DataWindowGetChild(HWND dw, const char* name);
short __stdcall FN_ConvertUnits(long value, short mode);

}  // extern "C"

#endif  // VELMORA_PBRT_DWENGINE_DW_ENTRY_POINTS_H_
