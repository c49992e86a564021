#include "dialog_fixture.h"

#include <commctrl.h>

namespace {

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CMessageCounter::kMessage) {
    ++reinterpret_cast<CMessageCounter*>(GetWindowLongPtrA(window, GWLP_USERDATA))->Count;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HINSTANCE VelmoraResources() {
  static const HINSTANCE module = [] {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    return LoadLibraryExA("velmora.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }();
  return module;
}

DialogRun::DialogRun(const char* language) {
  Texts.SetLanguage(language);
  Progress.Texts = &Texts;
  Run.Progress = &Progress;
}

INT_PTR RunInsideDialog(DialogRun& run, const std::function<void(HWND dialog)>& body) {
  run.Run.RunConversion = body;
  return OpenProgressDialog(VelmoraResources(), nullptr, run.Run);
}

void PumpMessages(HWND dialog) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (IsDialogMessageA(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

CMessageCounter::CMessageCounter() {
  static const ATOM windowClass = [] {
    WNDCLASSA description = {};
    description.lpfnWndProc = CountingWindowProc;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = "VelmoraTestMessageCounter";
    return RegisterClassA(&description);
  }();
  Window = CreateWindowExA(0, MAKEINTATOM(windowClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CMessageCounter::~CMessageCounter() {
  MSG message;
  while (PeekMessageA(&message, Window, kMessage, kMessage, PM_REMOVE)) {
  }
  DestroyWindow(Window);
}

bool CMessageCounter::Waiting() const {
  MSG message;
  return PeekMessageA(&message, Window, kMessage, kMessage, PM_NOREMOVE) != FALSE;
}
