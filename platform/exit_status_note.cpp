#include "platform/exit_status_note.h"

#include <windows.h>

#include <string>

namespace platform {

int NoteExitStatus(int status) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"VELMORA_EXIT_STATUS_FILE", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return status;
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return status;
  const std::string text = std::to_string(status & 0xFF) + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return status;
}

}  // namespace platform
