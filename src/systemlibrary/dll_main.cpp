// The library's entry handler and the process-wide binding object.
//
// Keep this file last among the library's sources: InitSystemLibraryInstance
// must be the last static initialiser, after the run time's and the kit's.
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "systemlibrary/system_library.h"

HINSTANCE ModuleInstance = nullptr;

namespace systemlibrary {

std::shared_ptr<CSystemLibrary> SystemLibraryInstance;

void ReleaseSystemLibraryAtExit() { SystemLibraryInstance.reset(); }

namespace {

struct InitSystemLibraryInstance {
  InitSystemLibraryInstance() { std::atexit(ReleaseSystemLibraryAtExit); }
} initSystemLibraryInstance;

}  // namespace

}  // namespace systemlibrary

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  using systemlibrary::SystemLibraryInstance;
  ModuleInstance = instance;
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      if (!SystemLibraryInstance) {
        auto binding = std::make_shared<systemlibrary::CSystemLibrary>();
        binding->Load();
        SystemLibraryInstance = binding;
      }
      break;
    case DLL_PROCESS_DETACH:
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
      // The entry-point table stays filled; only the module records go.
      SystemLibraryInstance.reset();
      break;
    default:
      break;
  }
  return TRUE;
}
