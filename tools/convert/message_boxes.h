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

std::string WindowText(HWND window);

// The box's message: its static control with text (the icon's has none).
std::string MessageBoxText(HWND box);

#endif  // VELMORA_TOOLS_CONVERT_MESSAGE_BOXES_H_
