// The host side of the DataWindow engine: what a test or a host program
// (playing the PowerScript program) uses to make DataStores, fill them and
// point the engine at its DataWindow objects. The object runtime's issue
// completes it with instances and export calls.
//
// Two forms: C++ functions for code linked with the engine (pbrt_dwengine),
// and standard-call C functions exported by PBDWE90.DLL under the same
// DwHost* names for code that loads the module, as the library does.
#ifndef VELMORA_PBRT_DWENGINE_DW_HOST_H_
#define VELMORA_PBRT_DWENGINE_DW_HOST_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// A DataStore compiled from syntax text (with its data(...) block, if any);
// null with the compile error in `error` when refused.
HWND CreateDwDataStore(std::string_view syntax, std::string* error = nullptr);
// The same from a source file in any of the exported encodings; the error
// does not name the file: the caller does.
HWND CreateDwDataStoreFromFile(const std::string& path, std::string* error = nullptr);
// Destroys a DataStore made here, with its children; false for other handles.
bool DestroyDwDataStore(HWND handle);
// A DataWindow control on the window `parent`: a child window at x, y with
// that size in pixels, holding an empty DataWindow until Create; null when
// the window cannot be made. Destroyed with DestroyDwDataStore, before its
// parent window.
HWND CreateDwControl(HWND parent, int x, int y, int width, int height);
// Compiles `syntax` (with its data(...) block) into the DataWindow of
// `handle`, which keeps its handle and loses its rows and child
// DataWindows; false with the reason in `error`, the old DataWindow kept,
// when the syntax does not compile or the handle is not the engine's.
bool CompileDwInto(HWND handle, std::string_view syntax, std::string* error = nullptr);
// Folders of <name>.srd files for report and drop-down children, ';'-separated.
void SetDwHostLibraryPath(std::string_view folders);
// The engine object behind a handle, to fill or inspect; null for other handles.
CDwDataWindow* FindDwDataStore(HWND handle);

// A new DataStore of report object `report` of `parent` for parent row `row`:
// the report's DataWindow with the rows of `rows` (data text) when given,
// otherwise with the rows of its child DataWindow that the parent row selects.
// Argument i of the child's arguments= takes the value of nest_arguments
// expression i at the parent row; the argument filters the rows on the
// column of the argument's name or, failing that, the column its retrieve
// compares with ":argument" (`column = :argument`). An argument with neither
// does not filter. Null with the reason in `error` when there is no such
// report or row, or an argument cannot be evaluated.
HWND CreateDwReportStore(HWND parent, std::string_view report, long row, const char* rows,
                         std::string* error = nullptr);
// Gives the child DataWindow of report object `report` of a composite the
// rows a composite's retrieval gives it: those its nest_arguments select,
// evaluated at the composite's first row, also bound as its retrieval
// arguments. A child whose arguments cannot be evaluated keeps its rows.
void RetrieveCompositeChild(HWND parent, std::string_view report, HWND child);
// Binds retrieval argument `name` of a DataStore (as its arguments= declares
// it) to `text` read as the declared type (dw_retrieval_arguments.h), as a
// Retrieve with that argument would: expressions naming the argument read
// it. A report store takes its arguments from the nest_arguments values.
// False, nothing bound, for another handle, an unknown argument or a text
// that does not read as its type.
bool SetDwRetrievalArgument(HWND handle, std::string_view name, std::string_view text);

}  // namespace pbrt::dwengine

extern "C" {

// Error texts are cut to errorSize - 1 bytes and NUL-terminated (errorSize > 0).
HWND __stdcall DwHostCreateDataStore(const char* syntax, char* error, long errorSize);
HWND __stdcall DwHostCreateDataStoreFromFile(const char* path, char* error, long errorSize);
long __stdcall DwHostDestroyDataStore(HWND handle);
HWND __stdcall DwHostCreateControl(HWND parent, long x, long y, long width, long height);
long __stdcall DwHostCompileInto(HWND handle, const char* syntax, char* error, long errorSize);
void __stdcall DwHostSetLibraryPath(const char* folders);
long __stdcall DwHostSetRetrievalArgument(HWND handle, const char* name, const char* text);
HWND __stdcall DwHostCreateReportStore(HWND parent, const char* report, long row, const char* rows, char* error,
                                       long errorSize);

}  // extern "C"

#endif  // VELMORA_PBRT_DWENGINE_DW_HOST_H_
