// The modal progress dialog inside which a conversion runs.
//
// OpenProgressDialog creates the dialog (resource IDD_PROGRESS of the given
// module) and returns when it has ended. When the system first shows it, the
// dialog posts itself WM_RUN_CONVERSION and, on that message, calls the
// conversion, on the caller's thread and inside its own message handler.
// The conversion keeps the dialog alive by its progress steps
// (CProgressState::Step), which dispatch the thread's messages, and ends it.
//
// With progress shown the dialog has the company name as caption, the texts
// of the chosen language, a progress bar and a Cancel button; Cancel, Escape
// and the close box ask whether to cancel, and Yes sets Cancelled and ends
// the dialog. With progress off the dialog places itself hidden at zero size,
// has no bar, and ignores Cancel; the conversion runs all the same.
//
// The progress bar's class "msctls_progress32" must be registered by the
// host (the common controls): the library loads no control library. Without
// it the dialog cannot be created and the conversion never runs.
#ifndef VELMORA_EXPORT_PROGRESS_DIALOG_H_
#define VELMORA_EXPORT_PROGRESS_DIALOG_H_

#include <windows.h>

#include <functional>

class CProgressState;

// The dialog and its progress bar while a conversion runs; null otherwise,
// and the bar also null when progress is not shown. Process-wide: one
// conversion at a time.
extern HWND ProgressDialogWindow;
extern HWND ProgressBarWindow;

// Posted by the dialog to itself on its first show; starts the conversion.
constexpr UINT WM_RUN_CONVERSION = WM_USER + 100;

// What the dialog needs of the conversion it runs. The job record fills it
// from its options; the conversion proper is the workbook writer, handed in
// as RunConversion because the dialog does not know the job.
class CProgressDialogRun {
 public:
  // The conversion's record: Cancelled is set here, Texts give the words.
  CProgressState* Progress = nullptr;
  bool ShowProgress = true;
  const char* CompanyName = nullptr;  // the caption; null gives an empty one
  // Runs the conversion with the dialog window and ends the dialog
  // (EndDialog). Should it return without doing so, the dialog ends itself.
  std::function<void(HWND dialog)> RunConversion;
};

// Opens the dialog modally, owned by owner, and returns when it has ended:
// 0 after the conversion or a confirmed Cancel, -1 when the dialog could
// not be created (or run lacks Progress, Texts or RunConversion), and then
// nothing ran. ProgressDialogWindow and ProgressBarWindow are null again on
// return.
INT_PTR OpenProgressDialog(HINSTANCE module, HWND owner, CProgressDialogRun& run);

#endif  // VELMORA_EXPORT_PROGRESS_DIALOG_H_
