#include "export/progress_dialog.h"

#include <commctrl.h>

#include <cstring>

#include "Res/resource.h"
#include "export/language_texts.h"
#include "export/progress_state.h"

HWND ProgressDialogWindow = nullptr;
HWND ProgressBarWindow = nullptr;

namespace {

// One open dialog: what it runs and what it owns.
struct DialogSession {
  CProgressDialogRun* Run = nullptr;
  HFONT Font = nullptr;  // deleted once the dialog has ended
  bool ConversionPosted = false;
};

DialogSession* SessionOf(HWND dialog) { return reinterpret_cast<DialogSession*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Nothing visible: an empty placement, hidden. The system still shows the
// dialog afterwards, at zero size, and that show starts the conversion.
void PlaceHidden(HWND dialog) {
  WINDOWPLACEMENT placement;
  std::memset(&placement, 0, sizeof(placement));
  placement.length = sizeof(placement);
  placement.showCmd = SW_HIDE;
  SetWindowPlacement(dialog, &placement);
}

void ShowTexts(HWND dialog, DialogSession& session) {
  const CProgressDialogRun& run = *session.Run;
  const CLanguageTexts& texts = *run.Progress->Texts;
  ProgressBarWindow = GetDlgItem(dialog, IDC_PROGRESS_BAR);
  SetWindowTextA(dialog, run.CompanyName != nullptr ? run.CompanyName : "");

  LOGFONTA description;
  std::memset(&description, 0, sizeof(description));
  description.lfHeight = -13;
  description.lfCharSet = DEFAULT_CHARSET;
  const std::string& face = texts.Get(ELanguageText::DialogFont);
  std::strncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  session.Font = CreateFontIndirectA(&description);
  for (int control : {IDC_STATUS_TEXT, IDC_REMAINING_TIME, IDCANCEL}) {
    SendDlgItemMessageA(dialog, control, WM_SETFONT, reinterpret_cast<WPARAM>(session.Font), FALSE);
  }
  SetDlgItemTextA(dialog, IDC_STATUS_TEXT, texts.Get(ELanguageText::WorkingText).c_str());
  SetDlgItemTextA(dialog, IDCANCEL, texts.Get(ELanguageText::CancelCaption).c_str());
}

// Cancel, Escape or the close box: ask, and cancel on Yes only.
void AskToCancel(HWND dialog, const CProgressDialogRun& run) {
  CProgressState& progress = *run.Progress;
  if (!run.ShowProgress || progress.Cancelled) return;
  const CLanguageTexts& texts = *progress.Texts;
  const int answer = MessageBoxA(dialog, texts.Get(ELanguageText::CancelQuestion).c_str(),
                                 texts.Get(ELanguageText::TipsCaption).c_str(), MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return;
  progress.Cancelled = true;
  // The conversion sees Cancelled at its next poll and ends the dialog again.
  EndDialog(dialog, 0);
}

void RunConversion(HWND dialog, const CProgressDialogRun& run) {
  try {
    run.RunConversion(dialog);
  } catch (...) {
    // The workbook writer catches its own; nothing may unwind through the
    // system's dialog code.
  }
  // Harmless when the conversion has ended the dialog, as it should.
  EndDialog(dialog, 0);
}

INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    ProgressDialogWindow = dialog;
    DialogSession& session = *reinterpret_cast<DialogSession*>(lParam);
    if (session.Run->ShowProgress) {
      ShowTexts(dialog, session);
    } else {
      PlaceHidden(dialog);
    }
    return FALSE;
  }
  DialogSession* session = SessionOf(dialog);
  if (session == nullptr) return FALSE;
  switch (message) {
    case WM_SHOWWINDOW:
      // Once per dialog: a later hide or show (the owner minimised and
      // restored) must not start the conversion again.
      if (!session->ConversionPosted) {
        session->ConversionPosted = true;
        PostMessageA(dialog, WM_RUN_CONVERSION, wParam, lParam);
      }
      return FALSE;
    case WM_RUN_CONVERSION:
      RunConversion(dialog, *session->Run);
      return TRUE;
    case WM_COMMAND:
      if (wParam != IDCANCEL) return FALSE;
      AskToCancel(dialog, *session->Run);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_REMAINING_TIME) return FALSE;
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0xFF));
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR OpenProgressDialog(HINSTANCE module, HWND owner, CProgressDialogRun& run) {
  if (run.Progress == nullptr || run.Progress->Texts == nullptr || !run.RunConversion) return -1;
  DialogSession session;
  session.Run = &run;
  const INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_PROGRESS), owner, ProgressDlgProc,
                                         reinterpret_cast<LPARAM>(&session));
  if (session.Font != nullptr) DeleteObject(session.Font);
  ProgressDialogWindow = nullptr;
  ProgressBarWindow = nullptr;
  return result == -1 ? -1 : 0;
}
