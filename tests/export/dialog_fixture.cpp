#include "dialog_fixture.h"

#include <commctrl.h>

#include <cstring>

namespace {

// Xvfb runs no window manager, and Wine waits two seconds for one whenever a
// window it manages is hidden: every dialog and message box that ends. The
// program asks Wine, for itself alone, to manage none of its windows. Wine
// reads this when its display driver starts, which is after this runs.
struct UnmanagedWindows {
  UnmanagedWindows() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    const char* name = std::strrchr(path, '\\');
    const std::string key =
        std::string("Software\\Wine\\AppDefaults\\") + (name != nullptr ? name + 1 : path) + "\\X11 Driver";
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Managed", REG_SZ, "N", 2);
  }
} unmanagedWindows;

CMessageBoxAnswerer* ActiveAnswerer = nullptr;

BOOL CALLBACK FindMessageBoxWindow(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof(className));
  if (std::string(className) != "#32770" || window == ProgressDialogWindow || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The message box on top of the progress dialog, if one is up.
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
  answerer->YesNo =
      GetDlgItem(box, IDYES) != nullptr && GetDlgItem(box, IDNO) != nullptr && GetDlgItem(box, IDOK) == nullptr;
  answerer->QuestionIcon = ShowsQuestionIcon(box);
  // Hidden at once, so that the next tick does not count it twice.
  ShowWindow(box, SW_HIDE);
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(answerer->Button), 0);
}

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

CMessageBoxAnswerer::CMessageBoxAnswerer(int button) : Button(button) {
  ActiveAnswerer = this;
  Timer = SetTimer(nullptr, 0, 50, AnswerMessageBox);
}

CMessageBoxAnswerer::~CMessageBoxAnswerer() {
  KillTimer(nullptr, Timer);
  ActiveAnswerer = nullptr;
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
