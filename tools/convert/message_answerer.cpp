#include "message_answerer.h"

#include <cstdio>
#include <string>

#include "message_boxes.h"

namespace {

void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = FindThreadMessageBox();
  if (box == nullptr) return;
  std::string text = MessageBoxText(box);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::printf("message: %s: %s\n", WindowText(box).c_str(), text.c_str());
  std::fflush(stdout);
  const int button = GetDlgItem(box, IDOK) != nullptr ? IDOK : IDNO;
  // Hidden at once, so that the next tick does not answer it twice.
  ShowWindow(box, SW_HIDE);
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
}

}  // namespace

CMessageAnswerer::CMessageAnswerer() { Timer = SetTimer(nullptr, 0, 50, AnswerMessageBox); }

CMessageAnswerer::~CMessageAnswerer() { KillTimer(nullptr, Timer); }
