#include "export/target_file.h"

#include <windows.h>

#include "export/export_job.h"
#include "export/language_texts.h"
#include "export/target_access.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether the target opens for writing, left as it is: an existing file is
// opened without being truncated, a missing one is created and gone again
// when closed, so a conversion that saves nothing leaves nothing.
bool TargetOpensForWriting(const std::string& name) {
  if (IsUnwritableTarget(name)) return false;
  // Twice at most: a file made by someone else between the two opens is
  // looked at again as an existing one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    HANDLE existing =
        CreateFileA(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
      CloseHandle(existing);
      return true;
    }
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    HANDLE created = CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      CloseHandle(created);
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

}  // namespace

bool CheckTargetFile(const std::string& name) {
  if (name.empty() || ExportJobInstance == nullptr) return false;
  const CExportJob& job = *ExportJobInstance;
  const CLanguageTexts& texts = job.Texts;
  HANDLE existing =
      CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The file stays open for reading until the check is over.
  struct CloseAtEnd {
    HANDLE File;
    ~CloseAtEnd() {
      if (File != INVALID_HANDLE_VALUE) CloseHandle(File);
    }
  } keep{existing};
  if (existing != INVALID_HANDLE_VALUE && !job.IgnoreExists) {
    const std::string question = FormatMessageText(texts.Get(ELanguageText::FileExistsQuestion), name);
    if (MessageBoxA(OwnerWindow, question.c_str(), texts.Get(ELanguageText::WarningCaption).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
      return false;
    }
  }
  if (TargetOpensForWriting(name) && CanCreateFileBeside(name)) return true;
  const std::string message = FormatMessageText(texts.Get(ELanguageText::CannotCreateMessage), name);
  MessageBoxA(OwnerWindow, message.c_str(), texts.Get(ELanguageText::WarningCaption).c_str(), MB_ICONERROR);
  return false;
}
