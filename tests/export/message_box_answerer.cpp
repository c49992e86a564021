#include "message_box_answerer.h"

#include <string>

namespace {

CMessageBoxAnswerer* ActiveAnswerer = nullptr;

BOOL CALLBACK FindMessageBoxWindow(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof(className));
  if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
  if (GetDlgItem(window, IDYES) == nullptr && GetDlgItem(window, IDOK) == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The message box that is up, if any.
HWND FindMessageBox() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBoxWindow, reinterpret_cast<LPARAM>(&box));
  return box;
}

std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The box's message: its static control with text (the icon's has none).
std::string MessageBoxText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0 && !WindowText(child).empty()) text = WindowText(child);
  }
  return text;
}

bool ShowsQuestionIcon(HWND box) {
  const HICON question = LoadIconA(nullptr, IDI_QUESTION);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == question) return true;
  }
  return false;
}

void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  CMessageBoxAnswerer* answerer = ActiveAnswerer;
  if (answerer == nullptr) return;
  const HWND box = FindMessageBox();
  if (box == nullptr) return;
  ++answerer->Boxes;
  answerer->Caption = WindowText(box);
  answerer->Text = MessageBoxText(box);
  const bool yes = GetDlgItem(box, IDYES) != nullptr;
  const bool no = GetDlgItem(box, IDNO) != nullptr;
  const bool ok = GetDlgItem(box, IDOK) != nullptr;
  answerer->YesNo = yes && no && !ok;
  answerer->OkOnly = ok && !yes && !no;
  answerer->QuestionIcon = ShowsQuestionIcon(box);
  // Hidden at once, so that the next tick does not count it twice.
  ShowWindow(box, SW_HIDE);
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(answerer->Button), 0);
}

}  // namespace

CMessageBoxAnswerer::CMessageBoxAnswerer(int button) : Button(button) {
  ActiveAnswerer = this;
  Timer = SetTimer(nullptr, 0, 50, AnswerMessageBox);
}

CMessageBoxAnswerer::~CMessageBoxAnswerer() {
  KillTimer(nullptr, Timer);
  ActiveAnswerer = nullptr;
}
