// A library DLL for the host tests: exports as PowerScript calls them,
// reaching the runtime only through its entry points found by name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "abi/pb_entry_point_types.h"
#include "abi/pb_words.h"

namespace {

template <typename T>
T Find(const char* module, const char* name) {
  HMODULE handle = GetModuleHandleA(module);
  return handle ? reinterpret_cast<T>(reinterpret_cast<PbGenericEntryPoint>(GetProcAddress(handle, name))) : nullptr;
}

struct CRuntime {
  PbFn_ot_get_next_evaled_arg NextArg = Find<PbFn_ot_get_next_evaled_arg>("PBVM90.DLL", "ot_get_next_evaled_arg");
  PbFn_ot_get_valptr ValPtr = Find<PbFn_ot_get_valptr>("PBVM90.DLL", "ot_get_valptr");
  PbFn_ot_array_num_items NumItems = Find<PbFn_ot_array_num_items>("PBVM90.DLL", "ot_array_num_items");
  PbFn_ot_array_index Index = Find<PbFn_ot_array_index>("PBVM90.DLL", "ot_array_index");
  PbFn_ot_set_return_val SetReturn = Find<PbFn_ot_set_return_val>("PBVM90.DLL", "ot_set_return_val");
  PbFn_ot_no_return_val NoReturn = Find<PbFn_ot_no_return_val>("PBVM90.DLL", "ot_no_return_val");
  PbFn_ob_dup_string DupString = Find<PbFn_ob_dup_string>("PBVM90.DLL", "ob_dup_string");
  PbFn_FN_DWGetHandle GetHandle = Find<PbFn_FN_DWGetHandle>("PBVM90.DLL", "FN_DWGetHandle");
  PbFn_FNX_DataWindowGetRowCount RowCount =
      Find<PbFn_FNX_DataWindowGetRowCount>("PBDWE90.DLL", "FNX_DataWindowGetRowCount");
};

template <typename T>
T* FromWord(std::uint32_t word) {
  return AddressFromPbWord<T>(word);
}

void Return(const CRuntime& rt, PbObThis obthis, short result) {
  PbValue value = {static_cast<std::uint16_t>(result), 0x0500, 1};
  rt.SetReturn(obthis, &value);
}

bool g_flag = false;

}  // namespace

extern "C" {

// (DataWindow dws[], string names[], string file) -> total rows of the
// DataWindows + 100 * the file name's length; -1 when the arrays differ in
// length, a DataWindow is null or a name is empty.
long __stdcall TestExport(PbObThis obthis, long) {
  CRuntime rt;
  PbValue* dws = rt.NextArg(obthis);
  PbValue* names = rt.NextArg(obthis);
  const char* file = rt.ValPtr(obthis, rt.NextArg(obthis));
  auto* dwArray = AddressFromPbWord<PbArrayDescriptor>(dws->Value);
  auto* nameArray = AddressFromPbWord<PbArrayDescriptor>(names->Value);
  long count = rt.NumItems(obthis, dwArray);
  short result = -1;
  if (count == rt.NumItems(obthis, nameArray)) {
    long rows = 0;
    bool ok = true;
    for (long i = 0; i < count && ok; ++i) {
      auto* object = AddressFromPbWord<PbObjectInstanceData>(rt.Index(obthis, dwArray, i)->Value);
      ok = object != nullptr && *rt.ValPtr(obthis, rt.Index(obthis, nameArray, i)) != '\0';
      if (ok) rows += rt.RowCount(rt.GetHandle(obthis, object));
    }
    if (ok) result = static_cast<short>(rows + 100 * static_cast<long>(std::strlen(file)));
  }
  Return(rt, obthis, result);
  return 1;
}

// (boolean) -> no value, as the setters.
long __stdcall TestSetFlag(PbObThis obthis, long) {
  CRuntime rt;
  g_flag = *reinterpret_cast<const std::uint16_t*>(rt.NextArg(obthis)) != 0;
  rt.NoReturn(obthis);
  return 1;
}

// () -> the flag as an integer.
long __stdcall TestGetFlag(PbObThis obthis, long) {
  CRuntime rt;
  Return(rt, obthis, g_flag ? 1 : 0);
  return 1;
}

// (string) -> the text reversed, as a string value.
long __stdcall TestReverse(PbObThis obthis, long) {
  CRuntime rt;
  const char* text = rt.ValPtr(obthis, rt.NextArg(obthis));
  char* copy = rt.DupString(obthis, text);
  if (copy != nullptr) {
    std::size_t n = std::strlen(copy);
    for (std::size_t i = 0; i < n / 2; ++i) {
      char c = copy[i];
      copy[i] = copy[n - 1 - i];
      copy[n - 1 - i] = c;
    }
  }
  PbValue value = {PbWordFromAddress(copy), 0x0D00, 6};
  rt.SetReturn(obthis, &value);
  return 1;
}

// Declares nothing.
long __stdcall TestSilent(PbObThis, long) { return 1; }

}  // extern "C"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
