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

// The box's static control that holds text: the icon's has none.
HWND MessageControl(HWND box) {
  HWND found = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0 && GetWindowTextLengthW(child) > 0) found = child;
  }
  return found;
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

std::wstring WideWindowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

std::string MessageBoxText(HWND box) {
  const HWND control = MessageControl(box);
  return control == nullptr ? std::string() : WindowText(control);
}

std::wstring WideMessageBoxText(HWND box) {
  const HWND control = MessageControl(box);
  return control == nullptr ? std::wstring() : WideWindowText(control);
}
