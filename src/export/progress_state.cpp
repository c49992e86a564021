#include "export/progress_state.h"

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cmath>

#include "Res/resource.h"
#include "export/export_job.h"
#include "export/language_texts.h"
#include "export/progress_dialog.h"

namespace {

// Every message waiting in the thread's queue, dispatched. The dialog's own
// messages go through IsDialogMessage, so Escape and the keyboard work in it
// while the conversion runs inside its handler.
void DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The host's own message loop must still see it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (ProgressDialogWindow != nullptr && IsDialogMessageA(ProgressDialogWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

int BarPosition() { return static_cast<int>(SendMessageA(ProgressBarWindow, PBM_GETPOS, 0, 0)); }

void SetBarPosition(int position) { SendMessageA(ProgressBarWindow, PBM_SETPOS, static_cast<WPARAM>(position), 0); }

// "<count> <word> " with the singular word for 1.
void AppendCount(std::string& text, std::int64_t count, const std::string& singular, const std::string& plural) {
  text += std::to_string(count);
  text += ' ';
  text += count == 1 ? singular : plural;
}

}  // namespace

std::int64_t CurrentTimeSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string RemainingTimeWords(std::int64_t seconds, const CLanguageTexts& texts) {
  if (seconds <= 0) return std::string();
  const std::int64_t wholeSeconds = seconds % 60;
  const std::int64_t totalMinutes = seconds / 60;
  const std::int64_t minutes = totalMinutes % 60;
  const std::int64_t hours = totalMinutes / 60;
  std::string words;
  if (hours > 0) {
    AppendCount(words, hours, texts.Get(ELanguageText::HourWord), texts.Get(ELanguageText::HoursWord));
    words += ' ';
  }
  // Minutes are named also when 0 after hours: "1 Hour 0 Minutes ".
  if (minutes > 0 || hours > 0) {
    AppendCount(words, minutes, texts.Get(ELanguageText::MinuteWord), texts.Get(ELanguageText::MinutesWord));
    words += ' ';
  }
  if (wholeSeconds > 0) {
    AppendCount(words, wholeSeconds, texts.Get(ELanguageText::SecondWord), texts.Get(ELanguageText::SecondsWord));
  }
  return words;
}

std::int32_t CProgressState::StartColumnOffset() const { return Job != nullptr ? Job->StartColB : -1; }

void CProgressState::Step(int units) {
  if (units <= 0 || ProgressBarWindow == nullptr) return;
  const int position = BarPosition();
  if (UnitsPerStep <= 1) {
    SetBarPosition(position + units);
  } else {
    DoneUnits += units;
    if (DoneUnits >= TotalUnits) {
      SetBarPosition(TotalUnits);  // the control keeps it within its range
    } else {
      const std::int32_t steps = DoneUnits / UnitsPerStep;
      if (steps > LastStep) {
        UpdateRemainingTime();
        SetBarPosition(position - LastStep + steps);
        LastStep = steps;
      }
    }
  }
  DispatchWaitingMessages();
}

void CProgressState::StepBar() {
  if (Job == nullptr || ProgressBarWindow == nullptr) return;
  const int position = BarPosition();
  const int top = static_cast<int>(SendMessageA(ProgressBarWindow, PBM_GETRANGE, FALSE, 0));
  if (!TimeEstimate || position >= top) return;
  UpdateRemainingTime();
  // One step of the control's default size (nothing sets another), but never
  // past the top: the control's own PBM_STEPIT would wrap round to the bottom.
  const int kControlStep = 10;
  SetBarPosition(position + kControlStep < top ? position + kControlStep : top);
}

void CProgressState::UpdateRemainingTime() {
  if (ProgressBarWindow == nullptr || ProgressDialogWindow == nullptr || Texts == nullptr) return;
  const std::int64_t now = CurrentTimeSeconds();
  const std::int64_t done = BarPosition() - StartPosition;
  if (now - LastTime <= 5) return;
  LastTime = now;
  const std::int64_t elapsed = now - StartTime;
  if (elapsed <= 5 || done <= 0) return;
  // The bar's range is 0 to 100 in this mode: done positions are done percent.
  std::int64_t remaining =
      std::llround(static_cast<double>(elapsed) * 100.0 / static_cast<double>(done) - static_cast<double>(elapsed));
  remaining = std::llround(static_cast<double>(remaining) / 5.0) * 5;
  const std::string words = RemainingTimeWords(remaining, *Texts);
  if (words.empty()) return;  // an estimate of 0 keeps the previous line
  const std::string line = Texts->Get(ELanguageText::RemainingPrefix) + " " + words;
  // The line's background is transparent: erase the old text first.
  InvalidateRect(ProgressDialogWindow, nullptr, TRUE);
  SetDlgItemTextA(ProgressDialogWindow, IDC_REMAINING_TIME, line.c_str());
}
