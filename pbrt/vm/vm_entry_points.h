// The object runtime's entry points, exported by PBVM90.DLL under these
// names in the standard calling convention, with the runtime interface's types
// (abi/pb_entry_point_types.h).
//
// A runtime context, instance, string or array the runtime did not make (or
// that is gone) gets a harmless answer: null or 0, an empty text, a zeroed
// scratch value, a failed status. Nothing is thrown to the caller.
//
// Results where the types leave them open:
//   rt_create_obinst      1 and the instance for "datastore" (any letter case);
//                         -1 and a null instance otherwise
//   rtRoutineSearch       1 found, 0 not found
//   rtRoutineExec         0 success, -1 failure
//   ob_invoke_static      0 success, -1 failure
//   ob_global_reference   the group of a host global function (low word of
//                         *status 0), of "systemfunctions", or 0 with the
//                         low word of *status 0xFFFF for any other name
//   ob_named_field_info   the field record of a window's or DataWindow
//                         control's field (vm/vm_fields.h); null otherwise
//   ob_instance_lv        the field's slot; a zeroed scratch value for a field
//                         the object has not. Writing into the slot moves no
//                         window: assignments go through a field update packet
//   ob_instance_fldupdate_refpkt  a packet (abi/pb_ref_packet.h) holding an
//                         instance reference (kind 1) to the object; null for a
//                         field the object has not
//   ot_assign_ref_int     1, or -1 for a packet that is not live, a field that
//                         is no integer, or an object that is gone
//   ob_clear_instance_ref drops one reference of the instance; ignores others
//   pbstg_fee             frees a packet on its context's storage heap (the
//                         context word kPbContextStorageHeap); ignores other
//                         blocks and heaps. Packets left over go with the context
//   rtRoutineSearch/Exec  also the system functions Open, Close and Handle
//                         (vm/vm_windows.h), after the host's of those names
//   ob_destroy_obinst     1, or -1 for an unknown instance
//   ot_get_next_evaled_arg past the last argument: a zeroed scratch value
//   ot_get_valptr, ot_get_string_value  "" for a value that is not a string
//                         of this runtime
#ifndef VELMORA_PBRT_VM_VM_ENTRY_POINTS_H_
#define VELMORA_PBRT_VM_VM_ENTRY_POINTS_H_

#include "abi/pb_arrays.h"
#include "abi/pb_date_time.h"
#include "abi/pb_field_info.h"
#include "abi/pb_handles.h"
#include "abi/pb_ref_packet.h"
#include "abi/pb_value.h"

extern "C" {

char* __stdcall ob_dup_string(PbObThis obthis, const char* text);
PbDateTime* __stdcall ob_alloc_time(PbObThis obthis);
void __stdcall ob_free_memory(PbObThis obthis, void* block);
PbArrayDescriptor* __stdcall ob_narray_create_dynamic(PbObThis obthis, std::uint32_t contextWord,
                                                      std::uint32_t itemType, long itemSize, long, long, long,
                                                      PbArrayItemInitCallback itemInit);
PbStatus __stdcall ob_dynarray_grow(PbObThis obthis, PbDynArray array, long count, long option);
PbValue* __stdcall ob_dynarray_index(PbObThis obthis, PbDynArray array, long index, long option);
void __stdcall ob_array_item_init_callback(void);

PbValue* __stdcall ot_get_next_evaled_arg(PbObThis obthis);
const char* __stdcall ot_get_valptr(PbObThis obthis, PbValue* value);
const char* __stdcall ot_get_string_value(PbObThis obthis, PbValue* value);
long __stdcall ot_array_num_items(PbObThis obthis, PbArrayDescriptor* array);
PbValue* __stdcall ot_array_index(PbObThis obthis, PbArrayDescriptor* array, long index);
void __stdcall ot_set_return_val(PbObThis obthis, const PbValue* result);
void __stdcall ot_no_return_val(PbObThis obthis);
PbStatus __stdcall ot_assign_lvalue_obinst(PbObThis obthis, PbValue* lvalue, PbObjectInstance instance, long reserved);
void __stdcall ot_free_out_node(PbObThis obthis, PbValue* lvalue);

PbClassHandle __stdcall ob_get_class_from_name(PbObThis obthis, const char* name, std::uint32_t* scratch);
PbClassHandle __stdcall ob_get_parent_class(PbObThis obthis, PbClassHandle cls);
PbGroupHandle __stdcall ob_global_reference(PbObThis obthis, const char* name, std::uint32_t* status);
PbClassHandle __stdcall ob_get_obinst_class_hndl(PbObThis obthis, PbObjectInstance instance);
PbFieldInfo* __stdcall ob_named_field_info(PbObThis obthis, PbObjectInstance instance, const char* name);
PbValue* __stdcall ob_instance_lv(PbObThis obthis, PbObjectInstance instance, PbFieldId field);
PbRefPacket* __stdcall ob_instance_fldupdate_refpkt(PbObThis obthis, PbObjectInstance instance, PbFieldId field);
PbStatus __stdcall ot_assign_ref_int(PbObThis obthis, PbRefPacket* packet, short value);
void __stdcall ob_clear_instance_ref(PbObThis obthis, PbObjectInstance instance);
PbStatus __stdcall ob_destroy_obinst(PbObThis obthis, PbObjectInstance instance);
PbStatus __stdcall rt_create_obinst(PbObThis obthis, const char* className, PbObjectInstance* instance);
short __stdcall rt_is_running_exe(void);

PbStatus __stdcall rtRoutineSearch(PbObThis obthis, PbClassHandle cls, PbObjectInstance instance, short flag1,
                                   short flag2, const char* name, PbValue* args, long argCount, long reserved,
                                   PbRoutine* routine);
PbStatus __stdcall rtRoutineExec(PbObThis obthis, PbClassHandle cls, PbObjectInstance instance, short flag1,
                                 short flag2, PbValue* args, long argCount, PbRoutine routine, long reserved,
                                 short flag3);
PbValue* __stdcall rtReturnValGet(PbObThis obthis);
PbStatus __stdcall ob_invoke_static(PbObjectInstance instance, long reserved, PbRoutine routine, short argCount,
                                    PbValue* args, PbValue* result);
PbStatus __stdcall rtReferenceArgCreate(PbObThis obthis, PbValue* args, PbRefBinding binding);
void __stdcall rtReferenceArgFree(PbObThis obthis);

void __stdcall pbstg_fee(PbStgHeap heap, void* block);

HWND __stdcall FN_DWGetHandle(PbObThis obthis, PbObjectInstance instance);

}  // extern "C"

#endif  // VELMORA_PBRT_VM_VM_ENTRY_POINTS_H_
