// The table of PowerBuilder runtime entry points.
//
// The library reaches the runtime only through these globals: one function
// pointer per entry point, named after it, null until the load at process
// attach finds the name in one of the runtime modules (see system_library.h).
// Once set, a pointer never changes for the life of the process.
//
// Callers check a pointer before calling it only where the runtime may
// legitimately lack the entry point; an export whose entry points are missing
// refuses its call instead of calling through null.
#ifndef VELMORA_SYSTEMLIBRARY_PB_ENTRY_POINTS_H_
#define VELMORA_SYSTEMLIBRARY_PB_ENTRY_POINTS_H_

#include "abi/pb_entry_point_types.h"

#define PB_USED_ENTRY_POINT(name) extern PbFn_##name name;
#define PB_ENTRY_POINT(name) extern PbGenericEntryPoint name;
#include "systemlibrary/pb_entry_point_list.h"
#undef PB_USED_ENTRY_POINT
#undef PB_ENTRY_POINT

namespace systemlibrary {

// One row of the table: the exported name, looked up exactly as written,
// and the address of the global that receives the entry point.
struct PbEntryPointRow {
  const char* Name;
  void* Global;
};

constexpr int PbEntryPointCount = 1322;

// All rows, in the order the load resolves them.
extern const PbEntryPointRow PbEntryPoints[PbEntryPointCount];

// The entry point held by a row's global; null when not bound.
FARPROC GetEntryPoint(const PbEntryPointRow& row);

// Sets a row's global unless it is already set; returns whether it changed.
bool BindEntryPoint(const PbEntryPointRow& row, FARPROC address);

}  // namespace systemlibrary

#endif  // VELMORA_SYSTEMLIBRARY_PB_ENTRY_POINTS_H_
