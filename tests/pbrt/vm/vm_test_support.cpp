/*
 * Loads the runtime's modules once and binds its entry points once, then calls PowerScript
 * routines by name through them. Runtime() builds the process-wide runtime lazily, and Ep() looks
 * up every entry point through Runtime(), so the first call to Ep() also loads the modules. Object
 * calls find a routine on the instance's class and call ob_invoke_static. Global calls resolve a
 * group, then search and execute the routine in it. The attribute helpers build "__get_attribute"
 * argument lists on top of these calls, and CByNameCall keeps one argument vector alive so
 * argument 0 can be bound by reference.
 */
#include "vm_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace vmtest {
namespace {

// A name that can't be found leaves the slot null and records a non-fatal failure naming the entry
// point, so the test keeps running and its output shows which name was missing.
template <typename T>
void Bind(T& slot, const char* name) {
  slot = Runtime().Get<T>(name);
  EXPECT_NE(slot, nullptr) << name;
}

// The routine is reset before the search so that a failed search leaves no earlier value behind.
// Any nonzero result of Search counts as found, and the arguments are passed so the search can
// match on them.
bool FindRoutine(PbObThis obthis, PbClassHandle cls, PbObjectInstance instance, const char* name,
                 std::vector<PbValue>& args, PbRoutine& routine) {
  routine = nullptr;
  return Ep().Search(obthis, cls, instance, 0, 1, name, args.data(), static_cast<long>(args.size()), 0, &routine) != 0;
}

}  // namespace

// The lambda runs once, on first use, and the runtime is never deleted. When Load fails, the
// failure is recorded but the object is still returned, without a library path. FixturePath("")
// ends in a backslash, so the path is "<fixtures>\;<vm fixtures>\".
const pbrt::host::CPbrtRuntime& Runtime() {
  static pbrt::host::CPbrtRuntime* runtime = [] {
    auto* loaded = new pbrt::host::CPbrtRuntime;
    bool ok = loaded->Load();
    EXPECT_TRUE(ok) << "the stand-in runtime's modules beside the test program";
    if (ok) loaded->SetLibraryPath(FixturePath("") + ";" + VmFixturePath(""));
    return loaded;
  }();
  return *runtime;
}

// Every slot starts zeroed, so an entry point that fails to bind stays null rather than holding
// garbage.
const CEntryPoints& Ep() {
  static const CEntryPoints entryPoints = [] {
    CEntryPoints e = {};
    Bind(e.DupString, "ob_dup_string");
    Bind(e.AllocTime, "ob_alloc_time");
    Bind(e.FreeMemory, "ob_free_memory");
    Bind(e.CreateDynamic, "ob_narray_create_dynamic");
    Bind(e.Grow, "ob_dynarray_grow");
    Bind(e.Index, "ob_dynarray_index");
    Bind(e.ItemInit, "ob_array_item_init_callback");
    Bind(e.NextArg, "ot_get_next_evaled_arg");
    Bind(e.ValPtr, "ot_get_valptr");
    Bind(e.StringValue, "ot_get_string_value");
    Bind(e.NumItems, "ot_array_num_items");
    Bind(e.ArrayIndex, "ot_array_index");
    Bind(e.SetReturn, "ot_set_return_val");
    Bind(e.NoReturn, "ot_no_return_val");
    Bind(e.AssignLvalue, "ot_assign_lvalue_obinst");
    Bind(e.FreeOutNode, "ot_free_out_node");
    Bind(e.ClassFromName, "ob_get_class_from_name");
    Bind(e.ParentClass, "ob_get_parent_class");
    Bind(e.GlobalReference, "ob_global_reference");
    Bind(e.InstanceClass, "ob_get_obinst_class_hndl");
    Bind(e.NamedFieldInfo, "ob_named_field_info");
    Bind(e.InstanceLv, "ob_instance_lv");
    Bind(e.Destroy, "ob_destroy_obinst");
    Bind(e.CreateInstance, "rt_create_obinst");
    Bind(e.IsRunningExe, "rt_is_running_exe");
    Bind(e.Search, "rtRoutineSearch");
    Bind(e.Exec, "rtRoutineExec");
    Bind(e.ReturnVal, "rtReturnValGet");
    Bind(e.Invoke, "ob_invoke_static");
    Bind(e.RefCreate, "rtReferenceArgCreate");
    Bind(e.RefFree, "rtReferenceArgFree");
    Bind(e.GetHandle, "FN_DWGetHandle");
    Bind(e.Compile, "dwCompile");
    Bind(e.RowCount, "FNX_DataWindowGetRowCount");
    Bind(e.Describe, "dwDescribe");
    Bind(e.StgFree, "dwStgFree");
    Bind(e.FieldPacket, "ob_instance_fldupdate_refpkt");
    Bind(e.AssignRefInt, "ot_assign_ref_int");
    Bind(e.ClearInstanceRef, "ob_clear_instance_ref");
    Bind(e.StgFee, "pbstg_fee");
    return e;
  }();
  return entryPoints;
}

std::string FixturePath(const std::string& name) { return std::string(VELMORA_FIXTURES_DIR) + "\\" + name; }

// The file is read in binary mode, so line endings come back unchanged. A file that can't be
// opened gives an empty string.
std::string FixtureText(const std::string& name) {
  std::ifstream file(FixturePath(name), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string VmFixturePath(const std::string& name) { return std::string(VELMORA_VM_FIXTURES_DIR) + "\\" + name; }

bool CallObjectFunctionOn(PbObThis obthis, PbObjectInstance instance, const std::string& name,
                          std::vector<PbValue>& args, PbValue& out) {
  if (instance == nullptr) return false;
  PbClassHandle cls = Ep().InstanceClass(obthis, instance);
  PbRoutine routine = nullptr;
  bool found = FindRoutine(obthis, cls, instance, name.c_str(), args, routine);
  // Only these two names get a second try, with their first two characters dropped:
  // "__get_attribute" is retried as "get_attribute".
  if (!found && (name == "__get_attribute" || name == "__get_attribute_item")) {
    found = FindRoutine(obthis, cls, instance, name.c_str() + 2, args, routine);
  }
  if (!found) return false;
  PbStatus status = Ep().Invoke(instance, 0, routine, static_cast<short>(args.size()), args.data(), &out);
  // A negative status still counts as success while the context's ignore-failure word is nonzero.
  return status >= 0 || ReadContextWord(obthis, kPbContextIgnoreFailure) != 0;
}

bool CallGlobalFunctionOn(PbObThis obthis, const std::string& name, std::vector<PbValue>& args, PbValue& out) {
  std::uint32_t w = 0;
  PbGroupHandle group = Ep().GlobalReference(obthis, name.c_str(), &w);
  // When the low 16 bits of the word returned by the lookup are all ones, the lookup is retried
  // under "systemfunctions".
  if ((w & 0xFFFFu) == 0xFFFFu) group = Ep().GlobalReference(obthis, "systemfunctions", &w);
  PbRoutine routine = nullptr;
  long count = static_cast<long>(args.size());
  if (Ep().Search(obthis, group, nullptr, 1, 1, name.c_str(), args.data(), count, 0, &routine) == 0) return false;
  if (Ep().Exec(obthis, group, nullptr, 1, 1, args.data(), count, routine, 0, 1) != 0) return false;
  // The result is copied byte for byte out of the runtime's return record.
  std::memcpy(&out, Ep().ReturnVal(obthis), sizeof out);
  return true;
}

// The arguments are taken by value so callers can pass a braced list. This copy is the array that
// the search and the call work on.
bool CallObjectFunction(PbObThis obthis, PbObjectInstance instance, const std::string& name, std::vector<PbValue> args,
                        PbValue& out) {
  return CallObjectFunctionOn(obthis, instance, name, args, out);
}

bool CallGlobalFunction(PbObThis obthis, const std::string& name, std::vector<PbValue> args, PbValue& out) {
  return CallGlobalFunctionOn(obthis, name, args, out);
}

// A class handle with nonzero low 16 bits is replaced by its parent class. The kind is the high
// half: for example, 0x00120000 gives kind 0x0012. RefCreate keeps Args.data(), and Args is never
// resized after construction, so that address stays valid.
void CByNameCall::BindReference(PbValue& variable, const char* className) {
  std::uint32_t scratch = 0;
  PbClassHandle cls = Ep().ClassFromName(ObThis, className, &scratch);
  if ((cls & 0xFFFFu) != 0) cls = Ep().ParentClass(ObThis, cls);
  variable.Kind = static_cast<std::uint16_t>(cls >> 16);
  Ep().RefCreate(ObThis, Args.data(), PbRefBinding{0, &variable});
}

bool CByNameCall::Global(const std::string& name, PbValue& out) {
  return CallGlobalFunctionOn(ObThis, name, Args, out);
}

bool CByNameCall::Object(PbObjectInstance instance, const std::string& name, PbValue& out) {
  return CallObjectFunctionOn(ObThis, instance, name, Args, out);
}

// The object is read from the Value word of the returned value. Any failed call gives nullptr.
PbObjectInstance Attribute(pbrt::host::CPbrtSession& session, PbObjectInstance object, const std::string& name,
                           bool last) {
  PbValue out = {};
  if (!CallObjectFunction(session.Context(), object, "__get_attribute",
                          {session.String(name), pbrt::host::CPbrtSession::Boolean(last)}, out)) {
    return nullptr;
  }
  return AsInstance(out.Value);
}

bool AttributeText(pbrt::host::CPbrtSession& session, PbObjectInstance object, const std::string& name,
                   std::string& text) {
  PbValue out = {};
  if (!CallObjectFunction(session.Context(), object, "__get_attribute",
                          {session.String(name), pbrt::host::CPbrtSession::Boolean(true)}, out)) {
    return false;
  }
  // The text is copied into the std::string from the pointer that ValPtr returns for the result.
  text = Ep().ValPtr(session.Context(), &out);
  return true;
}

PbObjectInstance ReportOfRow(pbrt::host::CPbrtSession& session, PbObjectInstance object, const std::string& report,
                             long row) {
  PbObThis obthis = session.Context();
  // Builds a one-element dynamic array holding the row number, created under the context's array
  // word, to pass as the index argument.
  PbArrayDescriptor* array = Ep().CreateDynamic(obthis, ReadContextWord(obthis, kPbContextArrayWord),
                                                kPbArrayItemTypeLong, 8, 0, 0, 1, Ep().ItemInit);
  if (array == nullptr) return nullptr;
  std::uint32_t storageWord;
  // The storage word is read with memcpy at a byte offset, so no aligned or typed access into the
  // descriptor is needed.
  std::memcpy(&storageWord, reinterpret_cast<const char*>(array) + kPbArrayStorageWord, 4);
  auto storage = AddressFromPbWord<PbDynArrayData>(storageWord);
  // The array is grown to one item first, because element 0 doesn't exist until then.
  Ep().Grow(obthis, storage, 1, 0);
  *Ep().Index(obthis, storage, 0, 1) = PbValue{static_cast<std::uint32_t>(row), 0x1D00, 2};
  PbValue arrayValue = {PbWordFromAddress(array), kPbInfoArray, kPbKindInteger};
  PbValue out = {};
  if (!CallObjectFunction(
          obthis, object, "__get_attribute_item",
          {session.String(report), PbValue{1, 0x0500, 9}, arrayValue, pbrt::host::CPbrtSession::Boolean(true)}, out)) {
    return nullptr;
  }
  return AsInstance(out.Value);
}

}  // namespace vmtest
