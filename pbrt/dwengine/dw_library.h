// Compiling DataWindow syntax, and the library path through which a
// DataWindow object's name (a report's dataobject, a drop-down's dddw.name)
// resolves to source: folders holding <name>.srd, searched in order, the way
// a PowerBuilder library list resolves it.
#ifndef VELMORA_PBRT_DWENGINE_DW_LIBRARY_H_
#define VELMORA_PBRT_DWENGINE_DW_LIBRARY_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// Null with the parser's "line L, position P: message" in error: for a
// fault of the syntax, or for what PowerBuilder refuses when it creates a
// DataWindow (dw_parser.h), its expressions judged by dw_expression_check.h.
std::unique_ptr<CDwDataWindow> CompileDw(std::string_view syntax, std::string& error);

// Folders separated by ';'. Replaces the previous path; empty clears it.
void SetDwLibraryPath(std::string_view folders);
std::string DwLibraryPath();

// Compiles <folder>\<name>.srd from the first folder of the path that has it.
std::unique_ptr<CDwDataWindow> LoadDwLibraryObject(std::string_view name, std::string& error);

// The child of a report object or a drop-down DataWindow column (name in any
// letter case): made from the library object on the first request, the same
// handle after, destroyed with its parent. Null when the object is neither
// or its DataWindow object cannot be loaded.
HWND GetDwChild(HWND parent, std::string_view name);

// The child a script's GetChild reaches (FNX_DataWindowGetChild): the child
// of a drop-down DataWindow column, or of a report in a composite
// DataWindow whose own DataWindow is neither composite nor nested. A report
// nested in any other DataWindow has none; the engine still reaches its
// DataWindow through GetDwChild.
HWND GetDwScriptChild(HWND parent, std::string_view name);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_LIBRARY_H_
