#include "message_boxes.h"

namespace {

constexpr DWORD kShownMilliseconds = 500;

BOOL CALLBACK FindMessageBoxWindow(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof(className));
  if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
  if (GetDlgItem(window, IDYES) == nullptr && GetDlgItem(window, IDOK) == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND FindThreadMessageBox() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBoxWindow, reinterpret_cast<LPARAM>(&box));
  return box;
}

HWND CMessageBoxWatch::BoxToAnswer() {
  const HWND box = FindThreadMessageBox();
  if (box != Seen) {
    Seen = box;
    SeenAt = GetTickCount();
    return nullptr;
  }
  if (box == nullptr || GetTickCount() - SeenAt < kShownMilliseconds) return nullptr;
  Seen = nullptr;
  return box;
}

std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string MessageBoxText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0 && !WindowText(child).empty()) text = WindowText(child);
  }
  return text;
}
