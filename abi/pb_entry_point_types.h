// Function-pointer types of the PowerBuilder runtime's entry points: what a
// program calls (looking each up by name in the runtime's modules) and what
// the runtime exports under that name. All use the Windows standard calling
// convention.
// Statuses are signed 16-bit, row numbers 32-bit counted from 1, column numbers
// 16-bit counted from 1; -6 from an item read means a null item. Texts are
// narrow strings in the process's ANSI code page.
//
// Casting a GetProcAddress result straight to one of these types trips
// -Wcast-function-type; going through PbGenericEntryPoint first does not.
#ifndef VELMORA_ABI_PB_ENTRY_POINT_TYPES_H_
#define VELMORA_ABI_PB_ENTRY_POINT_TYPES_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "abi/pb_arrays.h"
#include "abi/pb_date_time.h"
#include "abi/pb_field_info.h"
#include "abi/pb_handles.h"
#include "abi/pb_value.h"

// Any entry point a program resolves but never calls.
typedef void(__stdcall* PbGenericEntryPoint)(void);

// --- storage management -----------------------------------------------------

// Frees a runtime-allocated block (a field update packet) on the given heap.
typedef void(__stdcall* PbFn_pbstg_fee)(PbStgHeap heap, void* block);

// --- object runtime: process, arrays ----------------------------------------

// Non-zero when the host runs as a compiled executable, 0 inside the IDE.
typedef short(__stdcall* PbFn_rt_is_running_exe)(void);

// Value slot of one element of a dynamic array's storage block (called with 0, 1).
typedef PbValue*(__stdcall* PbFn_ob_dynarray_index)(PbObThis obthis, PbDynArray array, long index, long option);

// Grows a dynamic array's storage block (called with 1, 0); status not looked at.
typedef PbStatus(__stdcall* PbFn_ob_dynarray_grow)(PbObThis obthis, PbDynArray array, long count, long option);

// New dynamic array's descriptor; the words after contextWord go as 0x20000, 8, 0, 0, 1.
typedef PbArrayDescriptor*(__stdcall* PbFn_ob_narray_create_dynamic)(PbObThis obthis, std::uint32_t contextWord,
                                                                     std::uint32_t, long, long, long, long,
                                                                     PbArrayItemInitCallback itemInit);

// Not called: its address is handed to ob_narray_create_dynamic as is.
typedef PbArrayItemInitCallback PbFn_ob_array_item_init_callback;

// --- shared services: date texts --------------------------------------------

// Date/time as text of kind 1 (date and time), 2 (date) or 3 (time) in a 50-byte buffer; optional.
typedef char*(__stdcall* PbFn_shdtParseToString)(const PbDateTime* value, char* buffer, short kind);

// --- object runtime: values and memory --------------------------------------

// Allocates a date/time record; the caller frees it with ob_free_memory.
typedef PbDateTime*(__stdcall* PbFn_ob_alloc_time)(PbObThis obthis);

// Runtime-owned copy of a text, to be put into a string PbValue.
typedef char*(__stdcall* PbFn_ob_dup_string)(PbObThis obthis, const char* text);

// Frees a block the runtime allocated for the caller (date/time records).
typedef void(__stdcall* PbFn_ob_free_memory)(PbObThis obthis, void* block);

// --- object runtime: classes, globals, fields, instances --------------------

// Ancestor class of a class handle.
typedef PbClassHandle(__stdcall* PbFn_ob_get_parent_class)(PbObThis obthis, PbClassHandle cls);

// Handle of a global by name; the low 16 bits of *status become 0xFFFF for an unknown name.
typedef PbGroupHandle(__stdcall* PbFn_ob_global_reference)(PbObThis obthis, const char* name, std::uint32_t* status);

// Class handle of an object instance.
typedef PbClassHandle(__stdcall* PbFn_ob_get_obinst_class_hndl)(PbObThis obthis, PbObjectInstance instance);

// Record of the named instance field of an object, null when it has none.
typedef PbFieldInfo*(__stdcall* PbFn_ob_named_field_info)(PbObThis obthis, PbObjectInstance instance, const char* name);

// Destroys an object instance; the status is not looked at.
typedef PbStatus(__stdcall* PbFn_ob_destroy_obinst)(PbObThis obthis, PbObjectInstance instance);

// Drops an instance reference that an assignment left in a field update packet.
typedef void(__stdcall* PbFn_ob_clear_instance_ref)(PbObThis obthis, PbObjectInstance instance);

// Class handle by class name; *scratch starts at 0.
typedef PbClassHandle(__stdcall* PbFn_ob_get_class_from_name)(PbObThis obthis, const char* name,
                                                              std::uint32_t* scratch);

// --- value and argument handling --------------------------------------------

// Next argument of the running export call, in declaration order.
typedef PbValue*(__stdcall* PbFn_ot_get_next_evaled_arg)(PbObThis obthis);

// Text of a string value (a pointer into the runtime, valid during the call).
typedef const char*(__stdcall* PbFn_ot_get_valptr)(PbObThis obthis, PbValue* value);

// Sets the PowerScript result of the running export call from a value record.
typedef void(__stdcall* PbFn_ot_set_return_val)(PbObThis obthis, const PbValue* result);

// Declares that the running export call returns no PowerScript value.
typedef void(__stdcall* PbFn_ot_no_return_val)(PbObThis obthis);

// Makes a zeroed 8-byte record an lvalue of an instance (freed with ot_free_out_node).
typedef PbStatus(__stdcall* PbFn_ot_assign_lvalue_obinst)(PbObThis obthis, PbValue* lvalue, PbObjectInstance instance,
                                                          long reserved);

// Assigns a 16-bit integer through a field update packet.
typedef PbStatus(__stdcall* PbFn_ot_assign_ref_int)(PbObThis obthis, PbRefPacket* packet, short value);

// Value of element index (from 0) of a runtime array.
typedef PbValue*(__stdcall* PbFn_ot_array_index)(PbObThis obthis, PbArrayDescriptor* array, long index);

// Number of elements of a runtime array.
typedef long(__stdcall* PbFn_ot_array_num_items)(PbObThis obthis, PbArrayDescriptor* array);

// --- display formatting -----------------------------------------------------

// Formats a date/time with a compiled mask into out (outSize bytes).
typedef PbStatus(__stdcall* PbFn_shformatDateTime)(char* out, long outSize, const void* compiledMask,
                                                   const PbDateTime* value, long reserved);

// Formats a number with a compiled mask into out (outSize bytes).
typedef PbStatus(__stdcall* PbFn_shformatDouble)(char* out, long outSize, const void* compiledMask, double value,
                                                 long reserved);

// Formats a text with a compiled mask into out (outSize bytes plus a NUL).
typedef PbStatus(__stdcall* PbFn_shformatString)(char* out, long outSize, const void* compiledMask, const char* text,
                                                 long reserved);

// Compiles a date/time display mask into a buffer of bufferSize bytes.
typedef PbStatus(__stdcall* PbFn_shformatCmplDateTimeMask)(void* compiled, const char* mask, long bufferSize);

// Compiles a numeric display mask into a buffer of bufferSize bytes.
typedef PbStatus(__stdcall* PbFn_shformatCmplNumericMask)(void* compiled, const char* mask, long bufferSize);

// Compiles a string display mask into a buffer of bufferSize bytes.
typedef PbStatus(__stdcall* PbFn_shformatCmplStringMask)(void* compiled, const char* mask, long bufferSize);

// --- object runtime: creating objects and calling routines ------------------

// Creates an instance of the named class into *instance; 1 on success.
typedef PbStatus(__stdcall* PbFn_rt_create_obinst)(PbObThis obthis, const char* className, PbObjectInstance* instance);

// Return value of the last global routine run with rtRoutineExec.
typedef PbValue*(__stdcall* PbFn_rtReturnValGet)(PbObThis obthis);

// Finds a routine by name and arguments into *routine; non-zero when found.
typedef PbStatus(__stdcall* PbFn_rtRoutineSearch)(PbObThis obthis, PbClassHandle cls, PbObjectInstance instance,
                                                  short flag1, short flag2, const char* name, PbValue* args,
                                                  long argCount, long reserved, PbRoutine* routine);

// Runs a routine found by rtRoutineSearch; 0 on success.
typedef PbStatus(__stdcall* PbFn_rtRoutineExec)(PbObThis obthis, PbClassHandle cls, PbObjectInstance instance,
                                                short flag1, short flag2, PbValue* args, long argCount,
                                                PbRoutine routine, long reserved, short flag3);

// Binds the first argument of a call to a variable, by reference.
typedef PbStatus(__stdcall* PbFn_rtReferenceArgCreate)(PbObThis obthis, PbValue* args, PbRefBinding binding);

// Releases the by-reference binding made with rtReferenceArgCreate.
typedef void(__stdcall* PbFn_rtReferenceArgFree)(PbObThis obthis);

// Runs a routine on an instance (instance first, no obthis) into *result; < 0 fails.
typedef PbStatus(__stdcall* PbFn_ob_invoke_static)(PbObjectInstance instance, long reserved, PbRoutine routine,
                                                   short argCount, PbValue* args, PbValue* result);

// Value record of an instance field, by field id.
typedef PbValue*(__stdcall* PbFn_ob_instance_lv)(PbObThis obthis, PbObjectInstance instance, PbFieldId field);

// Field update packet for assigning an instance field, by field id.
typedef PbRefPacket*(__stdcall* PbFn_ob_instance_fldupdate_refpkt)(PbObThis obthis, PbObjectInstance instance,
                                                                   PbFieldId field);

// Releases an lvalue record made by ot_assign_lvalue_obinst.
typedef void(__stdcall* PbFn_ot_free_out_node)(PbObThis obthis, PbValue* lvalue);

// Text of a string value.
typedef const char*(__stdcall* PbFn_ot_get_string_value)(PbObThis obthis, PbValue* value);

// --- DataWindow engine ------------------------------------------------------

// Compiles DataWindow syntax (obthis third); any error text lands in a 1,024-byte buffer.
typedef PbStatus(__stdcall* PbFn_dwCompile)(const char* syntax, char* errorBuffer, PbObThis obthis, long options);

// Describe of a property or expression; text freed with dwStgFree, or null.
typedef char*(__stdcall* PbFn_dwDescribe)(HWND dw, const char* property);

// Modify of properties; the status is not looked at.
typedef PbStatus(__stdcall* PbFn_dwModify)(HWND dw, const char* modification);

// Frees a text that dwDescribe returned.
typedef void(__stdcall* PbFn_dwStgFree)(HWND dw, char* text);

// First matching row between first and last (backwards if first > last); 0 none, < 0 error.
typedef long(__stdcall* PbFn_dwFind)(HWND dw, const char* expression, long first, long last);

// Gives row itself when the given group level breaks at that row.
typedef long(__stdcall* PbFn_dwFindGroupChange)(HWND dw, long row, short level);

// Column number of a column name (letter case ignored).
typedef short(__stdcall* PbFn_dwGetColumnNumber)(HWND dw, const char* name);

// Reads a date/time item into a runtime record; -6 for a null item.
typedef PbStatus(__stdcall* PbFn_dwGetItemDateTime)(HWND dw, long row, short column, PbDateTime* value, short selector1,
                                                    short selector2);

// Reads a numeric item as a double; -6 for a null item.
typedef PbStatus(__stdcall* PbFn_dwGetItemDouble)(HWND dw, long row, short column, double* value, short selector1,
                                                  short selector2);

// Length in bytes of a string item; negative when it cannot be read.
typedef long(__stdcall* PbFn_dwGetItemLength)(HWND dw, long row, short column, short selector1, short selector2);

// Copies a string item into buffer (bufferSize bytes); -6 for a null item.
typedef PbStatus(__stdcall* PbFn_dwGetItemString)(HWND dw, long row, short column, char* buffer, long bufferSize,
                                                  short selector1, short selector2);

// Recalculates the groups; the status is not looked at.
typedef PbStatus(__stdcall* PbFn_dwGroupCalc)(HWND dw);

// DataWindow message through the engine (object-record message: name in, record or 0 out).
typedef LRESULT(__stdcall* PbFn_dwSendMessage)(HWND dw, UINT message, WPARAM wParam, LPARAM lParam);

// Sets a 32-bit integer item from the value at *value.
typedef PbStatus(__stdcall* PbFn_dwSetItemLong)(HWND dw, long row, short column, const long* value);

// Sets a string item.
typedef PbStatus(__stdcall* PbFn_dwSetItemString)(HWND dw, long row, short column, const char* text);

// Window handle of a DataWindow control or DataStore instance.
typedef HWND(__stdcall* PbFn_FN_DWGetHandle)(PbObThis obthis, PbObjectInstance instance);

// Number of rows of a DataWindow.
typedef long(__stdcall* PbFn_FNX_DataWindowGetRowCount)(HWND dw);

// Handle of a child DataWindow (nested report or drop-down) by name; 0 when none.
typedef HWND(__stdcall* PbFn_FNX_DataWindowGetChild)(HWND dw, const char* name);

// Pixels<->PowerBuilder units: mode 1/2 x/y pixels to units, 3/4 x/y units to pixels; 16-bit
// result.
typedef short(__stdcall* PbFn_FN_ConvertUnits)(long value, short mode);

#endif  // VELMORA_ABI_PB_ENTRY_POINT_TYPES_H_
