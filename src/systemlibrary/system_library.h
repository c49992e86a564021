// Binding to the hosting PowerBuilder runtime.
//
// When the host process attaches the library, DllMain creates one
// CSystemLibrary and runs its Load: it finds the runtime modules PBVM, PBSHR,
// PBDWE and PBSYS among the modules of the process, loads the DataWindow
// engine PBDWE from PBVM's directory when the process lacks it, and fills the
// entry-point table (pb_entry_points.h) by name. Nothing is released again:
// the modules stay loaded and the pointers stay valid for the process's life.
//
// Runtime modules of any version number are accepted.
#ifndef VELMORA_SYSTEMLIBRARY_SYSTEM_LIBRARY_H_
#define VELMORA_SYSTEMLIBRARY_SYSTEM_LIBRARY_H_

#include <windows.h>

#include <memory>

namespace systemlibrary {

// One runtime module as the load found it.
struct PbModuleInfo {
  HMODULE Handle;       // 0 when the module was not found
  LONG LoadedHere;      // 1 only for a PBDWE that the load itself loaded
  char Path[MAX_PATH];  // full path, in the file's own letter case
  char PathCopy[MAX_PATH];
  char* FileName;  // file-name part of Path; null when not found
  LONG Version;    // number after the prefix (90 for PBVM90.DLL); 0 when none
};

class CSystemLibrary {
 public:
  enum EModuleIndex { kPbvm = 0, kPbshr = 1, kPbdwe = 2, kPbsys = 3, kModuleCount = 4 };

  CSystemLibrary();
  // Releases nothing: the runtime modules stay loaded.
  virtual ~CSystemLibrary();

  CSystemLibrary(const CSystemLibrary&) = delete;
  CSystemLibrary& operator=(const CSystemLibrary&) = delete;

  // Finds the runtime modules and binds every entry point that is still null.
  // Writes "get version fail\n" to standard output for a module whose file
  // name carries no version; otherwise silent, and never throws.
  void Load();

  const PbModuleInfo& Module(EModuleIndex index) const { return Modules[index]; }

 private:
  void FindRuntimeModules();
  void LoadDataWindowEngine();
  void ResolveEntryPoints();

  PbModuleInfo Modules[kModuleCount];
};

// The one binding object, held from process attach until the first thread
// attach or detach, or process detach.
extern std::shared_ptr<CSystemLibrary> SystemLibraryInstance;

// Drops SystemLibraryInstance's reference if it is still held; runs at exit.
void ReleaseSystemLibraryAtExit();

}  // namespace systemlibrary

// The library's own module handle (for its resources).
extern HINSTANCE ModuleInstance;

#endif  // VELMORA_SYSTEMLIBRARY_SYSTEM_LIBRARY_H_
