// The object runtime's way to the DataWindow engine: the exports of
// PBDWE90.DLL, the module already in the process or the one beside this
// module, so that the process has exactly one engine. Every call answers
// "nothing" (null handle, 0 rows, refusal) when the engine is missing.
#ifndef VELMORA_PBRT_VM_VM_ENGINE_H_
#define VELMORA_PBRT_VM_VM_ENGINE_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace pbrt::vm {

// A DataStore compiled from syntax or from a source file; null with the
// reason in `error` when refused.
HWND EngineCreateDataStore(const std::string& syntax, std::string& error);
HWND EngineCreateDataStoreFromFile(const std::string& path, std::string& error);
// A DataStore of the report object `report` of `parent` with the rows of
// parent row `row`: `rows` (data text) when given, else the rows that the
// report's nest_arguments select.
HWND EngineCreateReportStore(HWND parent, const std::string& report, long row, const char* rows, std::string& error);
void EngineDestroyDataStore(HWND handle);
// A DataWindow control on the window `parent` (pixels), with an empty
// DataWindow; destroyed with EngineDestroyDataStore before its parent.
HWND EngineCreateControl(HWND parent, int x, int y, int width, int height);
// Compiles syntax into the DataWindow of `handle`, which keeps its handle;
// false with the reason, the old DataWindow kept, when refused.
bool EngineCompileInto(HWND handle, const std::string& syntax, std::string& error);
// Describe answer; false when the engine gives none or answers "!".
bool EngineDescribe(HWND handle, const std::string& property, std::string& answer);
long EngineRowCount(HWND handle);
// PowerBuilder units as pixels, across (x, width) or down (y, height).
int EngineUnitsToPixels(long units, bool across);

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_ENGINE_H_
