// Reading the message boxes a thread shows: what the converter prints when
// it answers them unattended, and what the export tests check.
#ifndef VELMORA_TOOLS_CONVERT_MESSAGE_BOXES_H_
#define VELMORA_TOOLS_CONVERT_MESSAGE_BOXES_H_

#include <windows.h>

#include <string>

// The message box the calling thread shows, or null: a visible dialog with
// a Yes or an OK button, so the progress dialog, which has only Cancel, is
// never taken for one.
HWND FindThreadMessageBox();

// The thread's message box once it has been shown long enough to be
// answered: polled from a timer, it answers null until the same box has
// been seen for half a second. Wine's X11 driver ends the whole process
// (BadWindow) when a box closes before the X server's news of its showing
// has been handled and the program then goes on; a person never answers
// that fast.
class CMessageBoxWatch {
 public:
  HWND BoxToAnswer();

 private:
  HWND Seen = nullptr;  // the box found, not answered yet
  DWORD SeenAt = 0;     // when it was found (GetTickCount)
};

// A window's text and a box's message (its static control with text; the
// icon's has none): as the process's code page has them, and as the user
// reads them, whoever made the box (a box of wide text may hold characters
// the code page lacks).
std::string WindowText(HWND window);
std::string MessageBoxText(HWND box);
std::wstring WideWindowText(HWND window);
std::wstring WideMessageBoxText(HWND box);

#endif  // VELMORA_TOOLS_CONVERT_MESSAGE_BOXES_H_
