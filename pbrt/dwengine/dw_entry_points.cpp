#include "dwengine/dw_entry_points.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "abi/pb_entry_point_types.h"
#include "dwengine/dw_describe.h"
#include "dwengine/dw_expressions.h"
#include "dwengine/dw_groups.h"
#include "dwengine/dw_items.h"
#include "dwengine/dw_library.h"
#include "dwengine/dw_modify.h"
#include "dwengine/dw_units.h"
#include "dwengine/dw_window.h"

// The exports must have exactly the types the library calls them through.
static_assert(std::is_same_v<decltype(&dwCompile), PbFn_dwCompile>);
static_assert(std::is_same_v<decltype(&dwDescribe), PbFn_dwDescribe>);
static_assert(std::is_same_v<decltype(&dwStgFree), PbFn_dwStgFree>);
static_assert(std::is_same_v<decltype(&dwModify), PbFn_dwModify>);
static_assert(std::is_same_v<decltype(&dwFind), PbFn_dwFind>);
static_assert(std::is_same_v<decltype(&dwFindGroupChange), PbFn_dwFindGroupChange>);
static_assert(std::is_same_v<decltype(&dwGroupCalc), PbFn_dwGroupCalc>);
static_assert(std::is_same_v<decltype(&dwGetColumnNumber), PbFn_dwGetColumnNumber>);
static_assert(std::is_same_v<decltype(&dwGetItemLength), PbFn_dwGetItemLength>);
static_assert(std::is_same_v<decltype(&dwGetItemString), PbFn_dwGetItemString>);
static_assert(std::is_same_v<decltype(&dwGetItemDouble), PbFn_dwGetItemDouble>);
static_assert(std::is_same_v<decltype(&dwGetItemDateTime), PbFn_dwGetItemDateTime>);
static_assert(std::is_same_v<decltype(&dwSetItemLong), PbFn_dwSetItemLong>);
static_assert(std::is_same_v<decltype(&dwSetItemString), PbFn_dwSetItemString>);
static_assert(std::is_same_v<decltype(&dwSendMessage), PbFn_dwSendMessage>);
static_assert(std::is_same_v<decltype(&FNX_DataWindowGetRowCount), PbFn_FNX_DataWindowGetRowCount>);
static_assert(std::is_same_v<decltype(&FNX_DataWindowGetChild), PbFn_FNX_DataWindowGetChild>);
static_assert(std::is_same_v<decltype(&FN_ConvertUnits), PbFn_FN_ConvertUnits>);

namespace {

constexpr long kErrorBufferSize = 1024;

char* CopyOut(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" {

PbStatus __stdcall dwCompile(const char* syntax, char* errorBuffer, PbObThis, long) {
  try {
    std::string error;
    if (syntax != nullptr && pbrt::dwengine::CompileDw(syntax, error)) return 1;
    if (syntax == nullptr) error = "no syntax";
    if (error.empty()) error = "syntax refused";
    if (errorBuffer != nullptr) {
      size_t n = error.size() < kErrorBufferSize - 1 ? error.size() : kErrorBufferSize - 1;
      std::memcpy(errorBuffer, error.data(), n);
      errorBuffer[n] = '\0';
    }
  } catch (...) {
    if (errorBuffer != nullptr) std::strcpy(errorBuffer, "out of memory");
  }
  return -1;
}

char* __stdcall dwDescribe(HWND dw, const char* property) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr || property == nullptr) return nullptr;
  try {
    return CopyOut(pbrt::dwengine::DescribeDw(*window, property));
  } catch (...) {
    return nullptr;
  }
}

void __stdcall dwStgFree(HWND, char* text) { std::free(text); }

PbStatus __stdcall dwModify(HWND dw, const char* modification) {
  pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr || modification == nullptr) return -1;
  try {
    std::string error;
    return pbrt::dwengine::ModifyDw(*window, modification, error) ? 1 : -1;
  } catch (...) {
    return -1;
  }
}

long __stdcall dwFind(HWND dw, const char* expression, long first, long last) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr || expression == nullptr) return -1;
  try {
    return pbrt::dwengine::FindDwRow(*window, expression, first, last);
  } catch (...) {
    return -1;
  }
}

long __stdcall dwFindGroupChange(HWND dw, long row, short level) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  return window == nullptr ? -1 : pbrt::dwengine::FindDwGroupChange(*window, row, level);
}

// The group breaks kept for dwFindGroupChange and the aggregates are found
// again from the rows as they are now.
PbStatus __stdcall dwGroupCalc(HWND dw) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr) return -1;
  window->EvalState().Forget();
  return 1;
}

short __stdcall dwGetColumnNumber(HWND dw, const char* name) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr || name == nullptr) return 0;
  return static_cast<short>(window->FindItemColumn(name));
}

long __stdcall dwGetItemLength(HWND dw, long row, short column, short, short) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr) return pbrt::dwengine::kDwItemError;
  try {
    return pbrt::dwengine::DwItemLength(*window, row, column);
  } catch (...) {
    return pbrt::dwengine::kDwItemError;
  }
}

PbStatus __stdcall dwGetItemString(HWND dw, long row, short column, char* buffer, long bufferSize, short, short) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr) return pbrt::dwengine::kDwItemError;
  try {
    return pbrt::dwengine::DwGetItemString(*window, row, column, buffer, bufferSize);
  } catch (...) {
    return pbrt::dwengine::kDwItemError;
  }
}

PbStatus __stdcall dwGetItemDouble(HWND dw, long row, short column, double* value, short, short) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr) return pbrt::dwengine::kDwItemError;
  try {
    return pbrt::dwengine::DwGetItemDouble(*window, row, column, value);
  } catch (...) {
    return pbrt::dwengine::kDwItemError;
  }
}

PbStatus __stdcall dwGetItemDateTime(HWND dw, long row, short column, PbDateTime* value, short, short) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr) return pbrt::dwengine::kDwItemError;
  try {
    return pbrt::dwengine::DwGetItemDateTime(*window, row, column, value);
  } catch (...) {
    return pbrt::dwengine::kDwItemError;
  }
}

PbStatus __stdcall dwSetItemLong(HWND dw, long row, short column, const long* value) {
  pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr || value == nullptr) return pbrt::dwengine::kDwItemError;
  try {
    return pbrt::dwengine::DwSetItemLong(*window, row, column, static_cast<std::int32_t>(*value));
  } catch (...) {
    return pbrt::dwengine::kDwItemError;
  }
}

PbStatus __stdcall dwSetItemString(HWND dw, long row, short column, const char* text) {
  pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  if (window == nullptr) return pbrt::dwengine::kDwItemError;
  try {
    return pbrt::dwengine::DwSetItemString(*window, row, column, text);
  } catch (...) {
    return pbrt::dwengine::kDwItemError;
  }
}

LRESULT __stdcall dwSendMessage(HWND dw, UINT message, WPARAM wParam, LPARAM lParam) {
  if (pbrt::dwengine::FindDwWindow(dw) == nullptr) return 0;
  return SendMessageA(dw, message, wParam, lParam);
}

long __stdcall FNX_DataWindowGetRowCount(HWND dw) {
  const pbrt::dwengine::CDwDataWindow* window = pbrt::dwengine::FindDwWindow(dw);
  return window == nullptr ? 0 : window->RowCount();
}

HWND __stdcall FNX_DataWindowGetChild(HWND dw, const char* name) {
  if (name == nullptr) return nullptr;
  try {
    return pbrt::dwengine::GetDwScriptChild(dw, name);
  } catch (...) {
    return nullptr;
  }
}

short __stdcall FN_ConvertUnits(long value, short mode) {
  return static_cast<short>(pbrt::dwengine::ConvertDwUnits(value, mode));
}

}  // extern "C"
