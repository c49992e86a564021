// DataWindow windows: every DataWindow and DataStore of the engine is a
// window of a class the engine registers (a hidden message-only one, or a
// real one made by CreateDwControlWindow), and its handle is the DataWindow
// handle of every entry point. The window procedure takes the messages of
// abi/dw_messages.h and paints the DataWindow (dw_window_painter.h). The object record message answers the
// record of dw_object_record.h (kept by the window until the next such
// message or its destruction), or 0 for an object that is not a graph.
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
// The same as a real window of `box` (pixels): a child of parent, shown
// whenever parent is, or a hidden top-level popup without one. It paints its DataWindow
// (dw_window_painter.h) on WM_PAINT and WM_PRINTCLIENT, so PrintWindow
// renders it even while it is hidden; a message-only window renders through
// PrintWindow as well, at the DataWindow's own extent.
HWND CreateDwControlWindow(std::unique_ptr<CDwDataWindow> dw, HWND parent, const RECT& box);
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
