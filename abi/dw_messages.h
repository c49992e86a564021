// Window messages of a DataWindow or DataStore window (its handle is the
// DataWindow handle of every entry point), sent with SendMessageA and
// wParam 0, and the record message DwMsgImportText takes.
//   DwMsgDeleteRow        delete row lParam               -> 1, or -1 for no such row
//   DwMsgSort             sort by the table's sort=       -> 1, or -1 for a bad sort
//   DwMsgInsertRow        insert before row lParam (0 appends) -> the new row's number
//   DwMsgImportText       import text (lParam: DwImportTextRequest*) -> rows added, or -1
//   DwMsgReset            remove every row                -> 1
//   DwMsgGetObjectRecord  object record (through dwSendMessage; lParam the object's name)
//                         -> the record, or 0
#ifndef VELMORA_ABI_DW_MESSAGES_H_
#define VELMORA_ABI_DW_MESSAGES_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr UINT DwMsgDeleteRow = 1307;
constexpr UINT DwMsgSort = 1308;
constexpr UINT DwMsgInsertRow = 1312;
constexpr UINT DwMsgImportText = 1328;
constexpr UINT DwMsgReset = 1329;
constexpr UINT DwMsgGetObjectRecord = 1354;

// lParam of DwMsgImportText. The sender puts kDwImportTextFlags in Flags and
// zeros after. It is 20 bytes with the 32-bit pointer of the 32-bit runtime;
// a 64-bit build carries a pointer-sized text field instead.
struct DwImportTextRequest {
  const char* Text;  // NUL-terminated data text
  std::uint16_t Flags;
  std::uint8_t Reserved[14];
};
#if !defined(_WIN64)
static_assert(sizeof(DwImportTextRequest) == 20, "the runtime's import request is 20 bytes");
static_assert(offsetof(DwImportTextRequest, Flags) == 4, "flags at byte 4");
#endif

constexpr std::uint16_t kDwImportTextFlags = 0x0102;

#endif  // VELMORA_ABI_DW_MESSAGES_H_
