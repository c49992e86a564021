// DataWindow windows: every DataWindow and DataStore of the engine is a
// hidden message-only window of a class the engine registers, and its handle
// is the DataWindow handle of every entry point. The window procedure takes
// the messages of abi/dw_messages.h; the object record message answers 0:
// no graph images here.
#ifndef VELMORA_PBRT_DWENGINE_DW_WINDOW_H_
#define VELMORA_PBRT_DWENGINE_DW_WINDOW_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "abi/dw_messages.h"
#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// Creates the window that owns `dw`; null when the window cannot be made
// (dw is then released).
HWND CreateDwWindow(std::unique_ptr<CDwDataWindow> dw);
// The same as a child window of `parent` instead of a message-only one (a
// DataWindow control on a window) at x, y with that size in pixels; visible inside its parent, so it stays
// out of sight as long as the parent does.
HWND CreateDwChildWindow(HWND parent, std::unique_ptr<CDwDataWindow> dw, int x, int y, int width, int height);
// Puts `dw` in place of the window's DataWindow, whose child DataWindows
// go with it; false (dw released) for a handle the engine did not make.
bool ReplaceDwWindowDataWindow(HWND handle, std::unique_ptr<CDwDataWindow> dw);
// The DataWindow of a handle the engine made; null for any other handle.
CDwDataWindow* FindDwWindow(HWND handle);
// The handle of the window that owns dw; null when no window owns it.
HWND FindDwWindowHandle(const CDwDataWindow& dw);
// Destroys the window, its DataWindow and its children; false for a handle
// the engine did not make.
bool DestroyDwWindow(HWND handle);

// Child DataWindows, kept by their parent under a lower-cased object name.
HWND FindDwChildWindow(HWND parent, const std::string& key);
void AddDwChildWindow(HWND parent, const std::string& key, HWND child);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_WINDOW_H_
