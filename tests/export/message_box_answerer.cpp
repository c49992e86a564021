/*
 * A thread timer ticks every 50 ms; on each tick, if the watch offers a box, it stores the box's
 * texts, buttons and icon on the answerer in ActiveAnswerer, hides the box and posts the chosen
 * button to it. The constructor sets that file-wide pointer and the destructor clears it, so only
 * one answerer should live at a time.
 */
#include "message_box_answerer.h"

#include <string>

#include "message_boxes.h"

namespace {

CMessageBoxAnswerer* ActiveAnswerer = nullptr;

bool ShowsQuestionIcon(HWND box) {
  const HICON question = LoadIconA(nullptr, IDI_QUESTION);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // LoadIconA with a null instance gives the shared system icon, so its handle can be compared
    // with the one each static child reports.
    if (reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == question) return true;
  }
  return false;
}

void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  CMessageBoxAnswerer* answerer = ActiveAnswerer;
  if (answerer == nullptr) return;
  const HWND box = answerer->Watch.BoxToAnswer();
  if (box == nullptr) return;
  ++answerer->Boxes;
  answerer->Caption = WindowText(box);
  answerer->Text = MessageBoxText(box);
  answerer->WideCaption = WideWindowText(box);
  answerer->WideText = WideMessageBoxText(box);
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
