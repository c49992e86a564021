// What the object runtime's tests share: the stand-in runtime loaded once
// from the test program's folder, its entry points as the library types
// them, and the library's way of calling PowerScript functions by name.
#ifndef VELMORA_TESTS_PBRT_VM_VM_TEST_SUPPORT_H_
#define VELMORA_TESTS_PBRT_VM_VM_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "host/pbrt_host.h"

namespace vmtest {

struct CEntryPoints {
  PbFn_ob_dup_string DupString;
  PbFn_ob_alloc_time AllocTime;
  PbFn_ob_free_memory FreeMemory;
  PbFn_ob_narray_create_dynamic CreateDynamic;
  PbFn_ob_dynarray_grow Grow;
  PbFn_ob_dynarray_index Index;
  PbFn_ob_array_item_init_callback ItemInit;
  PbFn_ot_get_next_evaled_arg NextArg;
  PbFn_ot_get_valptr ValPtr;
  PbFn_ot_get_string_value StringValue;
  PbFn_ot_array_num_items NumItems;
  PbFn_ot_array_index ArrayIndex;
  PbFn_ot_set_return_val SetReturn;
  PbFn_ot_no_return_val NoReturn;
  PbFn_ot_assign_lvalue_obinst AssignLvalue;
  PbFn_ot_free_out_node FreeOutNode;
  PbFn_ob_get_class_from_name ClassFromName;
  PbFn_ob_get_parent_class ParentClass;
  PbFn_ob_global_reference GlobalReference;
  PbFn_ob_get_obinst_class_hndl InstanceClass;
  PbFn_ob_named_field_info NamedFieldInfo;
  PbFn_ob_instance_lv InstanceLv;
  PbFn_ob_destroy_obinst Destroy;
  PbFn_rt_create_obinst CreateInstance;
  PbFn_rt_is_running_exe IsRunningExe;
  PbFn_rtRoutineSearch Search;
  PbFn_rtRoutineExec Exec;
  PbFn_rtReturnValGet ReturnVal;
  PbFn_ob_invoke_static Invoke;
  PbFn_rtReferenceArgCreate RefCreate;
  PbFn_rtReferenceArgFree RefFree;
  PbFn_FN_DWGetHandle GetHandle;
  PbFn_dwCompile Compile;
  PbFn_FNX_DataWindowGetRowCount RowCount;
  PbFn_dwDescribe Describe;
  PbFn_dwStgFree StgFree;
  PbFn_ob_instance_fldupdate_refpkt FieldPacket;
  PbFn_ot_assign_ref_int AssignRefInt;
  PbFn_ob_clear_instance_ref ClearInstanceRef;
  PbFn_pbstg_fee StgFee;
};

// Loaded on first use; a failing load fails the test that asks.
const pbrt::host::CPbrtRuntime& Runtime();
const CEntryPoints& Ep();

std::string FixturePath(const std::string& name);    // tests/fixtures
std::string VmFixturePath(const std::string& name);  // tests/pbrt/vm/fixtures
std::string FixtureText(const std::string& name);    // a file of tests/fixtures, as is

// The library's calls by name: arguments copied into an array, the search,
// the fallback from "__get_attribute*" to the shorter names, the call.
bool CallObjectFunction(PbObThis obthis, PbObjectInstance instance, const std::string& name, std::vector<PbValue> args,
                        PbValue& out);
bool CallGlobalFunction(PbObThis obthis, const std::string& name, std::vector<PbValue> args, PbValue& out);

// One call by name with argument slots that stay put, so that argument 0
// can be bound by reference as the library binds it (rtReferenceArgCreate
// keeps the slots' address). The binding is the caller's to release with
// rtReferenceArgFree.
class CByNameCall {
 public:
  CByNameCall(PbObThis obthis, std::vector<PbValue> args) : ObThis(obthis), Args(std::move(args)) {}

  // Argument 0 refers to `variable` of the named class (its kind word the
  // high half of the class handle, as for the library's invoker).
  void BindReference(PbValue& variable, const char* className);
  bool Global(const std::string& name, PbValue& out);
  bool Object(PbObjectInstance instance, const std::string& name, PbValue& out);

 private:
  PbObThis ObThis;
  std::vector<PbValue> Args;
};

// The object of an attribute (flag false unless `last`): 0 when the call fails.
PbObjectInstance Attribute(pbrt::host::CPbrtSession& session, PbObjectInstance object, const std::string& name,
                           bool last = false);
// The text of a final attribute; false when the call fails.
bool AttributeText(pbrt::host::CPbrtSession& session, PbObjectInstance object, const std::string& name,
                   std::string& text);
// dw.Object.<report>[row], as the library builds the call.
PbObjectInstance ReportOfRow(pbrt::host::CPbrtSession& session, PbObjectInstance object, const std::string& report,
                             long row);

inline PbObjectInstance AsInstance(std::uint32_t value) { return AddressFromPbWord<PbObjectInstanceData>(value); }

}  // namespace vmtest

#endif  // VELMORA_TESTS_PBRT_VM_VM_TEST_SUPPORT_H_
