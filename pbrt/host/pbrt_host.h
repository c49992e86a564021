// The host interface of the stand-in runtime, for programs that play the
// PowerScript program: tests and the converter tool. Header-only: it loads
// PBVM90/PBSHR90/PBDWE90/PBSYS90.DLL and reaches them by name, like the
// library does, so the process has one runtime whatever links this. CMake
// target: pbrt_host (include paths only).
//
//   pbrt::host::CPbrtRuntime runtime;
//   runtime.Load();                                 // beside the program
//   runtime.SetLibraryPath("Z:\\...\\fixtures");    // children of reports
//   pbrt::host::CPbrtSession session(runtime);        // one obthis
//   PbObjectInstance dw = session.CreateDataStoreFromFile("x.srd");
//   auto result = session.Call(exportAddress, {session.ObjectArray({dw}),
//                              session.StringArray({"Sheet1"}), session.String("out.xlsx")});
//   result.Integer();                               // the 16-bit PowerScript result
#ifndef VELMORA_PBRT_HOST_PBRT_HOST_H_
#define VELMORA_PBRT_HOST_PBRT_HOST_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "abi/pb_context_words.h"
#include "abi/pb_entry_point_types.h"
#include "abi/pb_words.h"
#include "vm/vm_host.h"

namespace pbrt::host {

// The host functions' own types and contracts are those of vm/vm_host.h.
typedef VmHostFunction FHostFunction;
typedef VmHostExport FHostExport;

// The modules and the host's functions in them.
class CPbrtRuntime {
 public:
  // Loads the four modules from `folder` (the running program's folder when
  // empty); false when one is missing or lacks a host function.
  bool Load(const std::string& folder = {}) {
    std::string dir = folder.empty() ? ProgramFolder() : folder;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    const char* const names[] = {"PBVM90.DLL", "PBSHR90.DLL", "PBDWE90.DLL", "PBSYS90.DLL"};
    for (int i = 0; i < 4; ++i) {
      Modules[i] = LoadLibraryA((dir + names[i]).c_str());
      if (Modules[i] == nullptr) return false;
    }
    return Resolve(CreateContext, "VmHostCreateContext") && Resolve(DestroyContext, "VmHostDestroyContext") &&
           Resolve(CreateDataWindow, "VmHostCreateDataWindow") && Resolve(DestroyObject, "VmHostDestroyObject") &&
           Resolve(SetReportRows, "VmHostSetReportRows") && Resolve(CreateArray, "VmHostCreateArray") &&
           Resolve(CallExport, "VmHostCallExport") && Resolve(RegisterFunction, "VmHostRegisterFunction") &&
           Resolve(InjectFailure, "VmHostInjectFailure") && Resolve(HideRoutine, "VmHostHideRoutine") &&
           Resolve(SetRunningExeFn, "VmHostSetRunningExe") && Resolve(Count, "VmHostCount") &&
           Resolve(SetLibraryPathFn, "DwHostSetLibraryPath") && Resolve(DupString, "ob_dup_string") &&
           Resolve(GetHandle, "FN_DWGetHandle");
  }

  // An entry point by name, from the first module that exports it (the
  // library's order: PBVM, PBSHR, PBDWE, PBSYS); null when none does.
  template <typename T>
  T Get(const char* name) const {
    for (HMODULE module : Modules) {
      if (module == nullptr) continue;
      if (FARPROC address = GetProcAddress(module, name)) {
        return reinterpret_cast<T>(reinterpret_cast<PbGenericEntryPoint>(address));
      }
    }
    return nullptr;
  }

  // Folders of <name>.srd files for the children of reports and drop-downs, ';'-separated.
  void SetLibraryPath(const std::string& folders) const { SetLibraryPathFn(folders.c_str()); }
  // What rt_is_running_exe answers.
  void SetRunningExe(bool running) const { SetRunningExeFn(running ? 1 : 0); }
  // A global (group "") or system ("systemfunctions") function; null removes it.
  bool Register(const std::string& group, const std::string& name, FHostFunction function, void* user) const {
    return RegisterFunction(group.c_str(), name.c_str(), function, user) != 0;
  }

  static std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path, length);
    std::size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
  }

  HMODULE Modules[4] = {};
  decltype(&VmHostCreateContext) CreateContext = nullptr;
  decltype(&VmHostDestroyContext) DestroyContext = nullptr;
  decltype(&VmHostCreateDataWindow) CreateDataWindow = nullptr;
  decltype(&VmHostDestroyObject) DestroyObject = nullptr;
  decltype(&VmHostSetReportRows) SetReportRows = nullptr;
  decltype(&VmHostCreateArray) CreateArray = nullptr;
  decltype(&VmHostCallExport) CallExport = nullptr;
  decltype(&VmHostRegisterFunction) RegisterFunction = nullptr;
  decltype(&VmHostInjectFailure) InjectFailure = nullptr;
  decltype(&VmHostHideRoutine) HideRoutine = nullptr;
  decltype(&VmHostSetRunningExe) SetRunningExeFn = nullptr;
  decltype(&VmHostCount) Count = nullptr;
  void(__stdcall* SetLibraryPathFn)(const char*) = nullptr;
  PbFn_ob_dup_string DupString = nullptr;
  PbFn_FN_DWGetHandle GetHandle = nullptr;

 private:
  template <typename T>
  bool Resolve(T& slot, const char* name) {
    slot = Get<T>(name);
    return slot != nullptr;
  }
};

// How an export call came back.
struct CPbrtCallResult {
  bool Called = false;         // false: unknown context or null export
  long ExportReturn = 0;       // the export's own 32-bit return
  bool ValueSet = false;       // ot_set_return_val
  bool NoReturnValue = false;  // ot_no_return_val
  PbValue Value = {};

  // The PowerScript integer result (-1 travels as 0xFFFF).
  short Integer() const { return static_cast<short>(Value.Value & 0xFFFFu); }
};

// One runtime context and what the host makes in it; everything goes with it.
class CPbrtSession {
 public:
  explicit CPbrtSession(const CPbrtRuntime& runtime) : Runtime(runtime), ObThis(runtime.CreateContext()) {}
  ~CPbrtSession() {
    if (ObThis != nullptr) Runtime.DestroyContext(ObThis);
  }
  CPbrtSession(const CPbrtSession&) = delete;
  CPbrtSession& operator=(const CPbrtSession&) = delete;

  PbObThis Context() const { return ObThis; }

  // DataStores and DataWindow controls with the rows of their data(...) block;
  // null with the compiler's reason in *error when the source does not compile.
  PbObjectInstance CreateDataStore(const std::string& syntax, std::string* error = nullptr) {
    return Make(0, syntax.c_str(), nullptr, error);
  }
  PbObjectInstance CreateDataStoreFromFile(const std::string& path, std::string* error = nullptr) {
    return Make(0, nullptr, path.c_str(), error);
  }
  PbObjectInstance CreateDataWindowControl(const std::string& syntax, std::string* error = nullptr) {
    return Make(1, syntax.c_str(), nullptr, error);
  }
  PbObjectInstance CreateDataWindowControlFromFile(const std::string& path, std::string* error = nullptr) {
    return Make(1, nullptr, path.c_str(), error);
  }
  bool Destroy(PbObjectInstance instance) { return Runtime.DestroyObject(ObThis, instance) != 0; }
  HWND Handle(PbObjectInstance instance) const { return Runtime.GetHandle(ObThis, instance); }
  // The rows (data text) of nested report `report` for parent row `row`.
  bool SetReportRows(PbObjectInstance dw, const std::string& report, long row, const std::string& rows) {
    return Runtime.SetReportRows(ObThis, dw, report.c_str(), row, rows.c_str()) != 0;
  }

  // --- argument values ---
  PbValue String(const std::string& text) {
    return PbValue{PbWordFromAddress(Runtime.DupString(ObThis, text.c_str())), kPbInfoString, kPbKindString};
  }
  static PbValue Boolean(bool value) { return PbValue{value ? 1u : 0u, kPbInfoInteger, kPbKindBoolean}; }
  static PbValue Long(long value) { return PbValue{static_cast<std::uint32_t>(value), kPbInfoLong, kPbKindLong}; }
  static PbValue Object(PbObjectInstance instance) { return PbValue{PbWordFromAddress(instance), 0, 0}; }
  PbValue Array(const std::vector<PbValue>& items) {
    return PbValue{PbWordFromAddress(Runtime.CreateArray(ObThis, items.data(), static_cast<long>(items.size()))),
                   kPbInfoArray, kPbKindInteger};
  }
  PbValue ObjectArray(const std::vector<PbObjectInstance>& objects) {
    std::vector<PbValue> items;
    for (PbObjectInstance object : objects) items.push_back(Object(object));
    return Array(items);
  }
  PbValue StringArray(const std::vector<std::string>& texts) {
    std::vector<PbValue> items;
    for (const std::string& text : texts) items.push_back(String(text));
    return Array(items);
  }

  // Calls an export `(obthis, argcount)` with the arguments.
  CPbrtCallResult Call(FHostExport function, const std::vector<PbValue>& args) {
    CPbrtCallResult result;
    long state = Runtime.CallExport(ObThis, function, args.data(), static_cast<long>(args.size()), &result.Value,
                                    &result.ExportReturn);
    result.Called = state >= 0;
    result.NoReturnValue = state == 1;
    result.ValueSet = state == 2;
    return result;
  }
  CPbrtCallResult Call(FARPROC function, const std::vector<PbValue>& args) {
    return Call(reinterpret_cast<FHostExport>(reinterpret_cast<PbGenericEntryPoint>(function)), args);
  }

  // --- the context's words (abi/pb_context_words.h) and the runtime's failure injection ---
  std::uint32_t Word(std::size_t offset) const { return ReadContextWord(ObThis, offset); }
  void SetWord(std::size_t offset, std::uint32_t value) { WriteContextWord(ObThis, offset, value); }
  // See VmHostInjectFailure: "rt_create_obinst", "create", "ob_invoke_static", "rtRoutineExec".
  void InjectFailure(const std::string& point, long count = -1) { Runtime.InjectFailure(ObThis, point.c_str(), count); }
  void HideRoutine(const std::string& name, bool hidden = true) {
    Runtime.HideRoutine(ObThis, name.c_str(), hidden ? 1 : 0);
  }
  // "instances", "strings", "times", "lvalues", "bindings", "windows",
  // "controls", "packets", "instancerefs".
  long Count(const std::string& what) const { return Runtime.Count(ObThis, what.c_str()); }

 private:
  PbObjectInstance Make(long control, const char* syntax, const char* path, std::string* error) {
    char buffer[1024] = {};
    PbObjectInstance instance = Runtime.CreateDataWindow(ObThis, control, syntax, path, buffer, sizeof buffer);
    if (instance == nullptr && error != nullptr) *error = buffer;
    return instance;
  }
  const CPbrtRuntime& Runtime;
  PbObThis ObThis;
};

}  // namespace pbrt::host

#endif  // VELMORA_PBRT_HOST_PBRT_HOST_H_
