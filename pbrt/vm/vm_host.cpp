#include "vm/vm_host.h"

#include <cstring>
#include <string>

#include "vm/vm_engine.h"
#include "vm/vm_fields.h"
#include "vm/vm_objects.h"
#include "vm/vm_state.h"

using pbrt::vm::CVmContext;
using pbrt::vm::State;

namespace {

typedef std::lock_guard<std::recursive_mutex> CLock;

void CopyError(const std::string& text, char* error, long size) {
  if (error == nullptr || size <= 0) return;
  std::size_t n = text.size() < static_cast<std::size_t>(size - 1) ? text.size() : static_cast<std::size_t>(size - 1);
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
}

}  // namespace

extern "C" {

PbObThis __stdcall VmHostCreateContext(void) {
  CLock lock(State().Mutex);
  try {
    return State().CreateContext();
  } catch (...) {
    return nullptr;
  }
}

long __stdcall VmHostDestroyContext(PbObThis obthis) {
  CLock lock(State().Mutex);
  if (State().FindContext(obthis) == nullptr) return 0;
  try {
    State().DestroyContext(obthis);
  } catch (...) {
  }
  return 1;
}

PbObjectInstance __stdcall VmHostCreateDataWindow(PbObThis obthis, long control, const char* syntax, const char* path,
                                                  char* error, long errorSize) {
  CLock lock(State().Mutex);
  try {
    CVmContext* context = State().FindContext(obthis);
    if (context == nullptr || (syntax == nullptr && path == nullptr)) {
      CopyError(context ? "no syntax and no file" : "not a runtime context", error, errorSize);
      return nullptr;
    }
    std::string why;
    HWND dw =
        syntax ? pbrt::vm::EngineCreateDataStore(syntax, why) : pbrt::vm::EngineCreateDataStoreFromFile(path, why);
    if (dw == nullptr) {
      CopyError(why, error, errorSize);
      return nullptr;
    }
    PbObjectInstance instance = control ? State().CreateObject(*context, pbrt::vm::EVmObjectKind::DataWindowControl,
                                                               pbrt::vm::EVmClass::DataWindow, dw, true)
                                        : State().CreateObject(*context, pbrt::vm::EVmObjectKind::DataStore,
                                                               pbrt::vm::EVmClass::DataStore, dw, true);
    if (instance == nullptr) {
      pbrt::vm::EngineDestroyDataStore(dw);
      CopyError("out of memory", error, errorSize);
      return nullptr;
    }
    pbrt::vm::CVmObject* object = State().FindObject(instance);
    if (control && !pbrt::vm::InitFields(*object, 0, 0, pbrt::vm::kControlWidth, pbrt::vm::kControlHeight, true)) {
      State().DestroyObject(instance);
      CopyError("out of memory", error, errorSize);
      return nullptr;
    }
    return instance;
  } catch (...) {
    CopyError("out of memory", error, errorSize);
    return nullptr;
  }
}

long __stdcall VmHostDestroyObject(PbObThis obthis, PbObjectInstance instance) {
  CLock lock(State().Mutex);
  pbrt::vm::CVmObject* object = State().FindObject(instance);
  if (object == nullptr || object->Session != obthis || object->Parent != nullptr) return 0;
  try {
    State().DestroyObject(instance);
  } catch (...) {
  }
  return 1;
}

long __stdcall VmHostSetReportRows(PbObThis obthis, PbObjectInstance dw, const char* report, long row,
                                   const char* rows) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  pbrt::vm::CVmObject* object = State().FindObject(dw);
  if (context == nullptr || object == nullptr || object->Dw == nullptr || report == nullptr) return 0;
  try {
    std::string key = pbrt::vm::ReportRowsKey(object->Dw, report, row);
    if (rows == nullptr) {
      context->ReportRows.erase(key);
    } else {
      context->ReportRows[key] = rows;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

PbArrayDescriptor* __stdcall VmHostCreateArray(PbObThis obthis, const PbValue* items, long count) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || count < 0 || (count > 0 && items == nullptr)) return nullptr;
  try {
    return reinterpret_cast<PbArrayDescriptor*>(State().CreateArray(*context, 0, items, count));
  } catch (...) {
    return nullptr;
  }
}

long __stdcall VmHostCallExport(PbObThis obthis, VmHostExport function, const PbValue* args, long argCount,
                                PbValue* result, long* exportReturn) {
  {
    CLock lock(State().Mutex);
    CVmContext* context = State().FindContext(obthis);
    if (context == nullptr || function == nullptr || argCount < 0 || (argCount > 0 && args == nullptr)) return -1;
    try {
      pbrt::vm::CVmFrame frame;
      frame.Args.assign(args, args + argCount);
      context->Frames.push_back(std::move(frame));
    } catch (...) {
      return -1;
    }
  }
  // The export runs unlocked: it calls back into the runtime, maybe from
  // the message loop of a dialog.
  long returned = function(obthis, argCount);
  if (exportReturn != nullptr) *exportReturn = returned;
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || context->Frames.empty()) return 0;
  pbrt::vm::CVmFrame frame = std::move(context->Frames.back());
  context->Frames.pop_back();
  if (result != nullptr) *result = frame.Result;
  return frame.ResultState;
}

long __stdcall VmHostRegisterFunction(const char* group, const char* name, VmHostFunction function, void* user) {
  CLock lock(State().Mutex);
  if (name == nullptr) return 0;
  try {
    std::string groupName = group ? pbrt::vm::LowerAscii(group) : std::string();
    PbGroupHandle handle = 0;
    if (groupName.empty()) {
      handle = pbrt::vm::kGlobalFunctionsGroup;
    } else if (groupName == "systemfunctions") {
      handle = pbrt::vm::kSystemFunctionsGroup;
    } else {
      return 0;
    }
    std::string lower = pbrt::vm::LowerAscii(name);
    // Routine numbers are positions: a removed name keeps its place, unused.
    for (pbrt::vm::CVmHostRoutine& routine : State().HostRoutines) {
      if (routine.Group == handle && routine.Name == lower) {
        routine.Function = function;
        routine.User = user;
        if (function == nullptr) routine.Name.clear();
        return 1;
      }
    }
    if (function != nullptr) State().HostRoutines.push_back(pbrt::vm::CVmHostRoutine{handle, lower, function, user});
    return 1;
  } catch (...) {
    return 0;
  }
}

long __stdcall VmHostInjectFailure(PbObThis obthis, const char* point, long count) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || point == nullptr) return 0;
  try {
    context->Failures[pbrt::vm::LowerAscii(point)] = count;
    return 1;
  } catch (...) {
    return 0;
  }
}

long __stdcall VmHostHideRoutine(PbObThis obthis, const char* name, long hidden) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || name == nullptr) return 0;
  try {
    if (hidden) {
      context->Hidden.insert(name);
    } else {
      context->Hidden.erase(name);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

void __stdcall VmHostSetRunningExe(long running) { State().RunningExe = running != 0; }

long __stdcall VmHostCount(PbObThis obthis, const char* what) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || what == nullptr) return -1;
  std::string key = what;
  if (key == "instances") return static_cast<long>(context->Instances.size());
  if (key == "strings") return static_cast<long>(context->Strings.size());
  if (key == "times") return static_cast<long>(context->Times.size());
  if (key == "lvalues") return context->LiveLvalues;
  if (key == "bindings") return static_cast<long>(context->Bindings.size());
  if (key == "windows") return State().CountObjects(obthis, pbrt::vm::EVmObjectKind::Window);
  if (key == "controls") return State().CountObjects(obthis, pbrt::vm::EVmObjectKind::WindowControl);
  if (key == "packets") return static_cast<long>(context->Packets.size());
  if (key == "instancerefs") return State().CountReferences(obthis);
  return -1;
}

}  // extern "C"
