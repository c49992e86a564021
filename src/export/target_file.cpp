#include "export/target_file.h"

#include <windows.h>

#include "export/export_job.h"
#include "export/language_texts.h"

bool CheckTargetFile(const std::string& name) {
  if (name.empty() || ExportJobInstance == nullptr) return false;
  const CExportJob& job = *ExportJobInstance;
  const CLanguageTexts& texts = job.Texts;
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE existing =
      CreateFileA(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  HANDLE created =
      CreateFileA(name.c_str(), GENERIC_WRITE, share, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created != INVALID_HANDLE_VALUE) {
    CloseHandle(created);
    return true;
  }
  const std::string message = FormatMessageText(texts.Get(ELanguageText::CannotCreateMessage), name);
  MessageBoxA(OwnerWindow, message.c_str(), texts.Get(ELanguageText::WarningCaption).c_str(), MB_ICONERROR);
  return false;
}
