#include "process_windows.h"

#include <windows.h>

namespace {

constexpr DWORD kTriesFor = 20000;  // milliseconds
constexpr DWORD kPause = 250;       // milliseconds between tries

bool MakeAndCloseAWindow() {
  // A system class: no class of ours to register, nothing shown.
  const HWND window =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return false;
  DestroyWindow(window);
  return true;
}

}  // namespace

bool CanMakeWindows() {
  const DWORD start = GetTickCount();
  while (!MakeAndCloseAWindow()) {
    if (GetTickCount() - start >= kTriesFor) return false;
    Sleep(kPause);
  }
  return true;
}
