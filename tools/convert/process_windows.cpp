#include "process_windows.h"

#include <windows.h>

bool CanMakeWindows() {
  // A system class: no class of ours to register, nothing shown.
  const HWND window =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return false;
  DestroyWindow(window);
  return true;
}
