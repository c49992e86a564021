#include "message_answerer.h"

#include <cstdio>

#include "message_boxes.h"
#include "platform/unicode_text.h"

namespace {

CMessageAnswerer* ActiveAnswerer = nullptr;

}  // namespace

CMessageAnswerer::CMessageAnswerer(bool answerQuestionsYes) : AnswerQuestionsYes(answerQuestionsYes) {
  ActiveAnswerer = this;
  Timer = SetTimer(nullptr, 0, 50, Answer);
}

CMessageAnswerer::~CMessageAnswerer() {
  KillTimer(nullptr, Timer);
  ActiveAnswerer = nullptr;
}

void CALLBACK CMessageAnswerer::Answer(HWND, UINT, UINT_PTR, DWORD) {
  CMessageAnswerer* answerer = ActiveAnswerer;
  if (answerer == nullptr) return;
  const HWND box = answerer->Watch.BoxToAnswer();
  if (box == nullptr) return;
  CAnsweredBox answered;
  // As the user reads them: the converter's own question may name a file
  // whose name the code page lacks a character of.
  answered.Caption = platform::Utf8OfWide(WideWindowText(box));
  answered.Text = platform::Utf8OfWide(WideMessageBoxText(box));
  for (char& c : answered.Text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  answered.Question = GetDlgItem(box, IDOK) == nullptr;
  answered.AnsweredYes = answered.Question && answerer->AnswerQuestionsYes;
  std::printf("message: %s: %s\n", answered.Caption.c_str(), answered.Text.c_str());
  std::fflush(stdout);
  const int button = !answered.Question ? IDOK : answered.AnsweredYes ? IDYES : IDNO;
  answerer->Boxes.push_back(answered);
  // Hidden at once, so that the next tick does not answer it twice.
  ShowWindow(box, SW_HIDE);
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
}
