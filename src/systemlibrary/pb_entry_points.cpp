#include "systemlibrary/pb_entry_points.h"

#include <cstring>

#define PB_USED_ENTRY_POINT(name) PbFn_##name name = nullptr;
#define PB_ENTRY_POINT(name) PbGenericEntryPoint name = nullptr;
#include "systemlibrary/pb_entry_point_list.h"
#undef PB_USED_ENTRY_POINT
#undef PB_ENTRY_POINT

namespace systemlibrary {

#define PB_USED_ENTRY_POINT(name) {#name, &::name},
#define PB_ENTRY_POINT(name) {#name, &::name},
const PbEntryPointRow PbEntryPoints[PbEntryPointCount] = {
#include "systemlibrary/pb_entry_point_list.h"
};
#undef PB_USED_ENTRY_POINT
#undef PB_ENTRY_POINT

// A row missing from the list would otherwise be zero-filled silently.
#define PB_USED_ENTRY_POINT(name) +1
#define PB_ENTRY_POINT(name) +1
static_assert(0
#include "systemlibrary/pb_entry_point_list.h"
                  == PbEntryPointCount,
              "the entry-point list and its count disagree");
#undef PB_USED_ENTRY_POINT
#undef PB_ENTRY_POINT

// Every global is a plain function pointer; all of them share FARPROC's
// representation, so the bytes are copied rather than aliased.
static_assert(sizeof(PbGenericEntryPoint) == sizeof(FARPROC), "function pointers differ in size");

FARPROC GetEntryPoint(const PbEntryPointRow& row) {
  FARPROC address;
  std::memcpy(&address, row.Global, sizeof address);
  return address;
}

bool BindEntryPoint(const PbEntryPointRow& row, FARPROC address) {
  if (address == nullptr || GetEntryPoint(row) != nullptr) return false;
  std::memcpy(row.Global, &address, sizeof address);
  return true;
}

}  // namespace systemlibrary
