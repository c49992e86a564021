// Exports of the binding probe DLL: the same binding code as velmora.dll,
// plus a report of what its load found, printed to standard output.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "systemlibrary/pb_entry_points.h"
#include "systemlibrary/system_library.h"

namespace {

const char* ModuleFileOf(FARPROC address) {
  static char name[MAX_PATH];
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(address), &module)) {
    return "?";
  }
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, MAX_PATH);
  const char* slash = std::strrchr(path, '\\');
  std::strcpy(name, slash ? slash + 1 : path);
  return name;
}

}  // namespace

// Lines of the report:
//   module <index> found=<0|1> loaded_here=<0|1> version=<n> file=<name> path=<path>
//   entry <name> <module file of the address, or ->
//   bound <number of non-null rows>
extern "C" void __stdcall PrintBindingReport() {
  using namespace systemlibrary;
  if (!SystemLibraryInstance) {
    std::printf("records gone\n");
  } else {
    for (int i = 0; i < CSystemLibrary::kModuleCount; ++i) {
      const PbModuleInfo& info = SystemLibraryInstance->Module(static_cast<CSystemLibrary::EModuleIndex>(i));
      std::printf("module %d found=%d loaded_here=%ld version=%ld file=%s path=%s copy=%s\n", i, info.Handle != nullptr,
                  static_cast<long>(info.LoadedHere), static_cast<long>(info.Version),
                  info.FileName ? info.FileName : "-", info.Path, info.PathCopy);
    }
  }
  int bound = 0;
  for (const PbEntryPointRow& row : PbEntryPoints) {
    FARPROC address = GetEntryPoint(row);
    if (address == nullptr) continue;
    ++bound;
    std::printf("entry %s %s\n", row.Name, ModuleFileOf(address));
  }
  std::printf("bound %d\n", bound);
  std::fflush(stdout);
}
