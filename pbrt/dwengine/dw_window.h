// DataWindow windows: every DataWindow and DataStore of the engine is a
// hidden message-only window of a class the engine registers, and its handle
// is the DataWindow handle of every entry point. The window procedure takes
// the control messages the library sends with SendMessageA (wParam 0):
//   1307 delete row lParam                     -> 1, or -1 for no such row
//   1308 sort by the table's sort=             -> 1, or -1 for a bad sort
//   1312 insert before row lParam (0 appends)  -> the new row's number
//   1328 import text (lParam: DwImportTextRequest*) -> rows added, or -1
//   1329 reset                                 -> 1
//   1354 object record (through dwSendMessage) -> 0: no graph images here
#ifndef VELMORA_PBRT_DWENGINE_DW_WINDOW_H_
#define VELMORA_PBRT_DWENGINE_DW_WINDOW_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

constexpr UINT kDwMsgDeleteRow = 1307;
constexpr UINT kDwMsgSort = 1308;
constexpr UINT kDwMsgInsertRow = 1312;
constexpr UINT kDwMsgImportText = 1328;
constexpr UINT kDwMsgReset = 1329;
constexpr UINT kDwMsgGetObjectRecord = 1354;

// lParam of message 1328. The sender puts 0x0102 in Flags and zeros after.
// It is 20 bytes with the 32-bit pointer of the 32-bit runtime; a 64-bit
// build carries a pointer-sized text field instead.
struct DwImportTextRequest {
  const char* Text;  // NUL-terminated data text
  std::uint16_t Flags;
  std::uint8_t Reserved[14];
};
#if !defined(_WIN64)
static_assert(sizeof(DwImportTextRequest) == 20, "the runtime's import request is 20 bytes");
static_assert(offsetof(DwImportTextRequest, Flags) == 4, "flags at byte 4");
#endif

// Creates the window that owns `dw`; null when the window cannot be made
// (dw is then released).
HWND CreateDwWindow(std::unique_ptr<CDwDataWindow> dw);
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
