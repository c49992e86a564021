#include "dwengine/dw_window.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "dwengine/dw_object_record.h"
#include "dwengine/dw_window_painter.h"

namespace pbrt::dwengine {
namespace {

const char kWindowClass[] = "PbrtDataWindow";

struct CDwWindowEntry {
  std::unique_ptr<CDwDataWindow> Dw;
  std::map<std::string, HWND> Children;
  // The latest answer of DwMsgGetObjectRecord: valid until the next one.
  std::unique_ptr<CDwObjectRecord> Record;
};

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<HWND, CDwWindowEntry>& Registry() {
  static std::unordered_map<HWND, CDwWindowEntry> registry;
  return registry;
}

LRESULT HandleMessage(CDwDataWindow& dw, UINT message, LPARAM lParam) {
  switch (message) {
    case DwMsgDeleteRow:
      return dw.DeleteRow(static_cast<long>(lParam)) ? 1 : -1;
    case DwMsgSort:
      return dw.Sort() ? 1 : -1;
    case DwMsgInsertRow:
      return dw.InsertRow(static_cast<long>(lParam));
    case DwMsgImportText: {
      const auto* request = reinterpret_cast<const DwImportTextRequest*>(lParam);
      if (request == nullptr || request->Text == nullptr) return -1;
      std::string error;
      return dw.ImportText(request->Text, error);
    }
    case DwMsgReset:
      dw.Reset();
      return 1;
    default:
      return 0;
  }
}

// The record is painted without the registry's lock (painting evaluates
// expressions, which may look windows up) and swapped in under it; the
// record it replaces is freed after.
LRESULT AnswerObjectRecord(HWND hwnd, const CDwDataWindow& dw, LPARAM lParam) {
  const char* name = reinterpret_cast<const char*>(lParam);
  std::unique_ptr<CDwObjectRecord> record = name == nullptr ? nullptr : MakeDwObjectRecord(dw, name);
  LRESULT answer = record ? reinterpret_cast<LRESULT>(record->Bytes()) : 0;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(hwnd);
    if (it == Registry().end()) return 0;
    std::swap(it->second.Record, record);
  }
  return answer;
}

// Paints the window's DataWindow into dc; nothing for a window that lost it.
void PaintContent(HWND hwnd, HDC dc) {
  const CDwDataWindow* dw = FindDwWindow(hwnd);
  if (dw == nullptr || dc == nullptr) return;
  RECT client = {};
  // A message-only window (neither child nor popup) has a nominal size only:
  // it paints into whatever the target shows.
  if ((GetWindowLongA(hwnd, GWL_STYLE) & (WS_CHILD | WS_POPUP)) != 0) GetClientRect(hwnd, &client);
  try {
    PaintDwWindow(dc, *dw, client);
  } catch (...) {
    // Out of memory: the window stays as far as it was painted.
  }
}

LRESULT CALLBACK DwWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      PaintContent(hwnd, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintContent(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole client area
    case DwMsgDeleteRow:
    case DwMsgSort:
    case DwMsgInsertRow:
    case DwMsgImportText:
    case DwMsgReset:
    case DwMsgGetObjectRecord: {
      CDwDataWindow* dw = FindDwWindow(hwnd);
      if (dw == nullptr) return 0;
      try {
        if (message == DwMsgGetObjectRecord) return AnswerObjectRecord(hwnd, *dw, lParam);
        return HandleMessage(*dw, message, lParam);
      } catch (...) {
        // Out of memory: nothing is thrown into the caller; no record is no bitmap.
        return message == DwMsgGetObjectRecord ? 0 : -1;
      }
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&DwWindowProc), &module);
  return module;
}

bool RegisterDwWindowClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DwWindowProc;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

}  // namespace

namespace {

HWND MakeDwWindow(std::unique_ptr<CDwDataWindow> dw, DWORD style, const RECT& box, HWND parent) {
  if (!dw || !RegisterDwWindowClass()) return nullptr;
  HWND hwnd = CreateWindowExA(0, kWindowClass, "", style, box.left, box.top, box.right - box.left, box.bottom - box.top,
                              parent, nullptr, ThisModule(), nullptr);
  if (hwnd == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry()[hwnd].Dw = std::move(dw);
  return hwnd;
}

}  // namespace

HWND CreateDwWindow(std::unique_ptr<CDwDataWindow> dw) {
  // Message-only windows need no display and are never shown.
  return MakeDwWindow(std::move(dw), 0, RECT{0, 0, 0, 0}, HWND_MESSAGE);
}

HWND CreateDwControlWindow(std::unique_ptr<CDwDataWindow> dw, HWND parent, const RECT& box) {
  // A control shows whenever its window does: the window keeps it out of sight.
  DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS : WS_POPUP;
  return MakeDwWindow(std::move(dw), style, box, parent);
}

bool ReplaceDwWindowDataWindow(HWND handle, std::unique_ptr<CDwDataWindow> dw) {
  if (!dw) return false;
  std::map<std::string, HWND> children;
  std::unique_ptr<CDwDataWindow> old;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(handle);
    if (it == Registry().end()) return false;
    old = std::move(it->second.Dw);
    children = std::move(it->second.Children);
    it->second.Children.clear();
    it->second.Dw = std::move(dw);
  }
  for (const auto& child : children) DestroyDwWindow(child.second);
  return true;
}

CDwDataWindow* FindDwWindow(HWND handle) {
  if (handle == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(handle);
  return it == Registry().end() ? nullptr : it->second.Dw.get();
}

HWND FindDwWindowHandle(const CDwDataWindow& dw) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (const auto& entry : Registry()) {
    if (entry.second.Dw.get() == &dw) return entry.first;
  }
  return nullptr;
}

bool DestroyDwWindow(HWND handle) {
  CDwWindowEntry entry;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(handle);
    if (it == Registry().end()) return false;
    entry = std::move(it->second);
    Registry().erase(it);
  }
  DestroyWindow(handle);
  for (const auto& child : entry.Children) DestroyDwWindow(child.second);
  return true;
}

HWND FindDwChildWindow(HWND parent, const std::string& key) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(parent);
  if (it == Registry().end()) return nullptr;
  auto child = it->second.Children.find(key);
  return child == it->second.Children.end() ? nullptr : child->second;
}

void AddDwChildWindow(HWND parent, const std::string& key, HWND child) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(parent);
  if (it != Registry().end()) it->second.Children[key] = child;
}

}  // namespace pbrt::dwengine
