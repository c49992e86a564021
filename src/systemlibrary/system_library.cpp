/*
 * Finds the PowerBuilder runtime modules among the process's modules by file-name prefix, loads
 * the DataWindow engine when it is absent, and binds every entry-point global by name. All three
 * steps share the Modules array: FindRuntimeModules fills the entries it finds,
 * LoadDataWindowEngine reads PBVM's Path and Version from it, and ResolveEntryPoints reads the
 * handles. That is why Load runs them in that order.
 */
#include "systemlibrary/system_library.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "systemlibrary/multibyte_search.h"
#include "systemlibrary/pb_entry_points.h"

namespace systemlibrary {

namespace {

constexpr DWORD kMaxModules = 1024;

struct ModulePrefix {
  const char* Text;
  CSystemLibrary::EModuleIndex Index;
};

// Tested in this order; the first that matches decides.
constexpr ModulePrefix kModulePrefixes[] = {
    {"PBVM", CSystemLibrary::kPbvm},
    {"PBDWE", CSystemLibrary::kPbdwe},
    {"PBSYS", CSystemLibrary::kPbsys},
    {"PBSHR", CSystemLibrary::kPbshr},
};

// Sets Path and FileName from a module's file name; false when the name has
// no file-name part.
bool SetModulePath(const char* moduleName, PbModuleInfo& info) {
  DWORD length = GetFullPathNameA(moduleName, MAX_PATH, info.Path, &info.FileName);
  // Zero means failure and a value of MAX_PATH or more means the buffer was too small; either way
  // FileName is left null.
  if (length == 0 || length >= MAX_PATH) {
    info.Path[0] = '\0';
    info.FileName = nullptr;
  }
  return info.FileName != nullptr;
}

}  // namespace

// Zeroing gives every module a null Handle and FileName and a Version of 0 until it is found.
CSystemLibrary::CSystemLibrary() { std::memset(Modules, 0, sizeof Modules); }

CSystemLibrary::~CSystemLibrary() = default;

void CSystemLibrary::Load() {
  FindRuntimeModules();
  if (Modules[kPbdwe].Handle == nullptr) LoadDataWindowEngine();
  for (PbModuleInfo& info : Modules) {
    // Modules without a file name keep an all-zero PathCopy.
    if (info.FileName != nullptr) std::memcpy(info.PathCopy, info.Path, sizeof info.PathCopy);
  }
  ResolveEntryPoints();
}

void CSystemLibrary::FindRuntimeModules() {
  HMODULE handles[kMaxModules] = {};
  DWORD bytes = 0;
  if (!EnumProcessModules(GetCurrentProcess(), handles, sizeof handles, &bytes)) return;
  // bytes reports the space needed for all modules, which can exceed the buffer, so the count is
  // clamped.
  DWORD count = bytes / sizeof(HMODULE);
  if (count > kMaxModules) count = kMaxModules;

  for (DWORD i = 0; i < count; ++i) {
    char name[MAX_PATH] = {};
    GetModuleFileNameExA(GetCurrentProcess(), handles[i], name, MAX_PATH);
    char work[MAX_PATH] = {};
    char* file = nullptr;
    DWORD length = GetFullPathNameA(name, MAX_PATH, work, &file);
    if (length == 0 || length >= MAX_PATH || file == nullptr) continue;
    // Only the copy in work is upper-cased, making the prefix test case-insensitive; Path is later
    // taken from name and keeps its case.
    CharUpperA(file);

    for (const ModulePrefix& prefix : kModulePrefixes) {
      const size_t prefixLength = std::strlen(prefix.Text);
      if (std::strncmp(file, prefix.Text, prefixLength) != 0 || !ContainsMultibyte(file, ".DLL")) {
        continue;
      }
      // A later module with the same prefix replaces the earlier one.
      PbModuleInfo& info = Modules[prefix.Index];
      std::memset(&info, 0, sizeof info);
      info.Handle = handles[i];
      if (SetModulePath(name, info)) {
        // strtol reads the digits after the prefix: "PBVM90.DLL" gives 90, while "PBVM.DLL" gives
        // 0.
        info.Version = std::strtol(info.FileName + prefixLength, nullptr, 10);
      }
      if (info.Version == 0) {
        std::fputs("get version fail\n", stdout);
        std::fflush(stdout);
      }
      info.LoadedHere = 0;
      break;
    }
  }
}

// The DataWindow engine is loaded on demand by a running PowerBuilder
// program; the library needs it bound from the start.
void CSystemLibrary::LoadDataWindowEngine() {
  const PbModuleInfo& vm = Modules[kPbvm];
  char dir[MAX_PATH] = {};
  if (vm.Handle != nullptr) {
    std::memcpy(dir, vm.Path, sizeof dir);
    // If PBVM was not found, dir stays empty and the name becomes "\PBDWE.DLL".
    if (char* slash = const_cast<char*>(FindLastMultibyteChar(dir, '\\'))) *slash = '\0';
  }
  char name[MAX_PATH] = {};
  if (vm.Version > 0) {
    std::snprintf(name, sizeof name, "%s\\PBDWE%ld.DLL", dir, static_cast<long>(vm.Version));
  } else {
    std::snprintf(name, sizeof name, "%s\\PBDWE.DLL", dir);
  }

  PbModuleInfo& engine = Modules[kPbdwe];
  // The entry is cleared first, so a failed load leaves PBDWE with a null handle and nothing binds
  // from it.
  std::memset(&engine, 0, sizeof engine);
  HMODULE module = LoadLibraryA(name);
  if (module == nullptr) return;
  engine.Handle = module;
  engine.LoadedHere = 1;
  char loadedName[MAX_PATH] = {};
  GetModuleFileNameExA(GetCurrentProcess(), module, loadedName, MAX_PATH);
  SetModulePath(loadedName, engine);
}

void CSystemLibrary::ResolveEntryPoints() {
  // Module order decides which module's address wins for a shared name.
  static constexpr EModuleIndex kResolveOrder[] = {kPbvm, kPbshr, kPbdwe, kPbsys};
  for (const PbEntryPointRow& row : PbEntryPoints) {
    for (EModuleIndex index : kResolveOrder) {
      HMODULE module = Modules[index].Handle;
      // Once a row is bound, later modules are skipped. A null GetProcAddress result is refused by
      // BindEntryPoint, so the next module is tried.
      if (module == nullptr || GetEntryPoint(row) != nullptr) continue;
      BindEntryPoint(row, GetProcAddress(module, row.Name));
    }
  }
}

}  // namespace systemlibrary
