// What the progress dialog's tests share: velmora.dll's resources, running
// code inside the real dialog, answering its message boxes, and a window
// that counts the messages dispatched to it.
#ifndef VELMORA_TESTS_EXPORT_DIALOG_FIXTURE_H_
#define VELMORA_TESTS_EXPORT_DIALOG_FIXTURE_H_

#include <windows.h>

#include <functional>
#include <string>

#include "export/language_texts.h"
#include "export/progress_dialog.h"
#include "export/progress_state.h"
#include "message_box_answerer.h"

// velmora.dll from beside the test program, loaded for its resources only
// (its entry handler does not run), with the progress bar's class
// registered as a host would.
HINSTANCE VelmoraResources();

// A conversion record with the texts of one language, progress shown.
struct DialogRun {
  explicit DialogRun(const char* language);
  CLanguageTexts Texts;
  CProgressState Progress;
  CProgressDialogRun Run;
};

// Opens the dialog from velmora.dll and runs body as its conversion.
// Returns what OpenProgressDialog returns.
INT_PTR RunInsideDialog(DialogRun& run, const std::function<void(HWND dialog)>& body);

// Hands every waiting message to the dialog or its window, as the host's
// loop would (progress off: the steps dispatch nothing).
void PumpMessages(HWND dialog);

// A message-only window counting the kMessage messages dispatched to it.
class CMessageCounter {
 public:
  static constexpr UINT kMessage = WM_APP + 7;
  CMessageCounter();
  ~CMessageCounter();
  void Post() const { PostMessageA(Window, kMessage, 0, 0); }
  // Whether a kMessage is still waiting in the queue.
  bool Waiting() const;
  HWND Window = nullptr;
  int Count = 0;
};

#endif  // VELMORA_TESTS_EXPORT_DIALOG_FIXTURE_H_
