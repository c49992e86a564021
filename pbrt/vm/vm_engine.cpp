#include "vm/vm_engine.h"

#include "abi/pb_entry_point_types.h"

namespace pbrt::vm {
namespace {

typedef HWND(__stdcall* FCreateDataStore)(const char*, char*, long);
typedef HWND(__stdcall* FCreateReportStore)(HWND, const char*, long, const char*, char*, long);
typedef long(__stdcall* FDestroyDataStore)(HWND);
typedef HWND(__stdcall* FCreateControl)(HWND, long, long, long, long);
typedef long(__stdcall* FCompileInto)(HWND, const char*, char*, long);

struct CEngine {
  FCreateDataStore CreateDataStore = nullptr;
  FCreateDataStore CreateDataStoreFromFile = nullptr;
  FCreateReportStore CreateReportStore = nullptr;
  FDestroyDataStore DestroyDataStore = nullptr;
  FCreateControl CreateControl = nullptr;
  FCompileInto CompileInto = nullptr;
  PbFn_FN_ConvertUnits ConvertUnits = nullptr;
  PbFn_dwDescribe Describe = nullptr;
  PbFn_dwStgFree StgFree = nullptr;
  PbFn_FNX_DataWindowGetRowCount RowCount = nullptr;
};

HMODULE FindEngineModule() {
  if (HMODULE module = GetModuleHandleA("PBDWE90.DLL")) return module;
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&FindEngineModule), &self);
  char path[MAX_PATH + 16] = {};
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  char* slash = path + length;
  while (slash > path && slash[-1] != '\\' && slash[-1] != '/') --slash;
  lstrcpyA(slash, "PBDWE90.DLL");
  return LoadLibraryA(path);
}

template <typename T>
T Resolve(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<PbGenericEntryPoint>(GetProcAddress(module, name)));
}

const CEngine& Engine() {
  static const CEngine engine = [] {
    CEngine e;
    HMODULE module = FindEngineModule();
    if (module == nullptr) return e;
    e.CreateDataStore = Resolve<FCreateDataStore>(module, "DwHostCreateDataStore");
    e.CreateDataStoreFromFile = Resolve<FCreateDataStore>(module, "DwHostCreateDataStoreFromFile");
    e.CreateReportStore = Resolve<FCreateReportStore>(module, "DwHostCreateReportStore");
    e.DestroyDataStore = Resolve<FDestroyDataStore>(module, "DwHostDestroyDataStore");
    e.CreateControl = Resolve<FCreateControl>(module, "DwHostCreateControl");
    e.CompileInto = Resolve<FCompileInto>(module, "DwHostCompileInto");
    e.ConvertUnits = Resolve<PbFn_FN_ConvertUnits>(module, "FN_ConvertUnits");
    e.Describe = Resolve<PbFn_dwDescribe>(module, "dwDescribe");
    e.StgFree = Resolve<PbFn_dwStgFree>(module, "dwStgFree");
    e.RowCount = Resolve<PbFn_FNX_DataWindowGetRowCount>(module, "FNX_DataWindowGetRowCount");
    return e;
  }();
  return engine;
}

constexpr long kErrorSize = 1024;

HWND Created(HWND handle, const char* buffer, std::string& error) {
  if (handle == nullptr) error = buffer[0] != '\0' ? buffer : "the DataWindow engine refused it";
  return handle;
}

}  // namespace

HWND EngineCreateDataStore(const std::string& syntax, std::string& error) {
  if (Engine().CreateDataStore == nullptr) {
    error = "the DataWindow engine (PBDWE90.DLL) is not available";
    return nullptr;
  }
  char buffer[kErrorSize] = {};
  return Created(Engine().CreateDataStore(syntax.c_str(), buffer, kErrorSize), buffer, error);
}

HWND EngineCreateDataStoreFromFile(const std::string& path, std::string& error) {
  if (Engine().CreateDataStoreFromFile == nullptr) {
    error = "the DataWindow engine (PBDWE90.DLL) is not available";
    return nullptr;
  }
  char buffer[kErrorSize] = {};
  return Created(Engine().CreateDataStoreFromFile(path.c_str(), buffer, kErrorSize), buffer, error);
}

HWND EngineCreateReportStore(HWND parent, const std::string& report, long row, const char* rows, std::string& error) {
  if (Engine().CreateReportStore == nullptr) {
    error = "the DataWindow engine (PBDWE90.DLL) is not available";
    return nullptr;
  }
  char buffer[kErrorSize] = {};
  return Created(Engine().CreateReportStore(parent, report.c_str(), row, rows, buffer, kErrorSize), buffer, error);
}

void EngineDestroyDataStore(HWND handle) {
  if (handle != nullptr && Engine().DestroyDataStore != nullptr) Engine().DestroyDataStore(handle);
}

HWND EngineCreateControl(HWND parent, int x, int y, int width, int height) {
  return Engine().CreateControl ? Engine().CreateControl(parent, x, y, width, height) : nullptr;
}

bool EngineCompileInto(HWND handle, const std::string& syntax, std::string& error) {
  if (Engine().CompileInto == nullptr) {
    error = "the DataWindow engine (PBDWE90.DLL) is not available";
    return false;
  }
  char buffer[kErrorSize] = {};
  if (Engine().CompileInto(handle, syntax.c_str(), buffer, kErrorSize) != 0) return true;
  error = buffer[0] != '\0' ? buffer : "the DataWindow engine refused it";
  return false;
}

bool EngineDescribe(HWND handle, const std::string& property, std::string& answer) {
  if (Engine().Describe == nullptr) return false;
  char* text = Engine().Describe(handle, property.c_str());
  if (text == nullptr) return false;
  answer = text;
  if (Engine().StgFree != nullptr) Engine().StgFree(handle, text);
  return answer != "!";
}

long EngineRowCount(HWND handle) { return Engine().RowCount ? Engine().RowCount(handle) : 0; }

int EngineUnitsToPixels(long units, bool across) {
  return Engine().ConvertUnits ? Engine().ConvertUnits(units, across ? 3 : 4) : 0;
}

}  // namespace pbrt::vm
