// The host side of the object runtime, exported by PBVM90.DLL: what a test
// or a host program uses to play the PowerScript program. The C++ form for
// hosts is pbrt/host/pbrt_host.h, which loads the modules and wraps these.
//
// A host makes a runtime context, DataWindow controls and DataStores with
// their data, argument values (strings through ob_dup_string, arrays here),
// then calls an export `(obthis, argcount)` of a library it loaded; the
// export fetches its arguments with ot_get_next_evaled_arg and declares its
// result with ot_set_return_val or ot_no_return_val.
#ifndef VELMORA_PBRT_VM_VM_HOST_H_
#define VELMORA_PBRT_VM_VM_HOST_H_

#include "abi/pb_arrays.h"
#include "abi/pb_handles.h"
#include "abi/pb_value.h"

extern "C" {

// A routine the host registers under a global name; 0 means it ran. The
// runtime copies *result to what rtReturnValGet answers.
typedef long(__stdcall* VmHostFunction)(void* user, PbObThis obthis, PbValue* args, long argCount, PbValue* result);

// An export of a library as PowerScript calls it.
typedef long(__stdcall* VmHostExport)(PbObThis obthis, long argCount);

// A new runtime context (its record is kObThis... bytes, words zero but the
// array word at 286); null when out of memory.
PbObThis __stdcall VmHostCreateContext(void);
// Destroys the context with every object, text and array made in it; 0 for
// an unknown context.
long __stdcall VmHostDestroyContext(PbObThis obthis);

// A DataStore (control 0) or DataWindow control (control != 0) made from
// `syntax` or, when syntax is null, from the source file `path`, with the
// rows of its data(...) block. Null with the reason in `error` (cut to
// errorSize - 1 bytes) when it does not compile.
PbObjectInstance __stdcall VmHostCreateDataWindow(PbObThis obthis, long control, const char* syntax, const char* path,
                                                  char* error, long errorSize);
// Destroys an object the host or rt_create_obinst made; 0 when unknown.
long __stdcall VmHostDestroyObject(PbObThis obthis, PbObjectInstance instance);

// The rows (data text: tab-separated items, one row a line) of nested report
// `report` of the DataWindow for parent row `row`, in place of the rows its
// nest_arguments select. Null rows forgets them. 0 for an unknown object.
long __stdcall VmHostSetReportRows(PbObThis obthis, PbObjectInstance dw, const char* report, long row,
                                   const char* rows);

// An array of `count` values (copied) as an array argument's value holds it.
PbArrayDescriptor* __stdcall VmHostCreateArray(PbObThis obthis, const PbValue* items, long count);

// Calls `function` with the arguments and answers how its result came back:
// 0 nothing declared, 1 ot_no_return_val, 2 ot_set_return_val (value in
// *result), -1 not called (unknown context, null function). *exportReturn
// gets the export's own 32-bit return.
long __stdcall VmHostCallExport(PbObThis obthis, VmHostExport function, const PbValue* args, long argCount,
                                PbValue* result, long* exportReturn);

// Registers `function` under `name` as a global function (group null or
// empty) or a system function (group "systemfunctions"); a null function
// removes the name. 0 for any other group.
long __stdcall VmHostRegisterFunction(const char* group, const char* name, VmHostFunction function, void* user);

// Makes the next `count` calls of a point fail (-1: every call, 0: none):
//   "rt_create_obinst"  answers -1 and no instance
//   "create"            a datastore's Create answers -1 without compiling
//   "ob_invoke_static"  answers -1
//   "rtRoutineExec"     answers -1
long __stdcall VmHostInjectFailure(PbObThis obthis, const char* point, long count);
// Hides a routine name (exact spelling) from rtRoutineSearch, or shows it again.
long __stdcall VmHostHideRoutine(PbObThis obthis, const char* name, long hidden);
// What rt_is_running_exe answers (1 at start).
void __stdcall VmHostSetRunningExe(long running);

// Live things of the context: "instances" (top-level objects), "strings",
// "times" (ob_alloc_time records not freed), "lvalues" (ot_assign_lvalue_obinst
// records not freed), "bindings", "windows" (opened, not closed), "controls"
// (DataWindow controls opened on them), "packets" (field update packets not
// freed), "instancerefs" (their instance references not cleared); -1 for an
// unknown context or name.
long __stdcall VmHostCount(PbObThis obthis, const char* what);

}  // extern "C"

#endif  // VELMORA_PBRT_VM_VM_HOST_H_
