#include "open_offer.h"

#include <windows.h>

#include <shellapi.h>

#include "export/language_texts.h"
#include "platform/unicode_text.h"

bool ConverterOffersToOpen(const CConvertOptions& options, const COutputTarget& output) {
  return options.OpenExcelFile && !output.Staging.empty();
}

bool OfferToOpen(const std::string& path, const std::optional<std::string>& language, std::string& error) {
  CLanguageTexts texts;
  // The code as the library is given it: text of the process's code page.
  texts.SetLanguage(platform::CodePageOfWideBestFit(platform::WideOfUtf8(language.value_or("")), CP_ACP));
  // The library's words, the output's name in them by its own characters,
  // which the code page may lack.
  std::wstring question = platform::WideOfCodePage(texts.Get(ELanguageText::OpenFileQuestion), CP_ACP);
  const std::wstring file = platform::WideOfUtf8(path);
  const size_t slot = question.find(L"%s");
  if (slot != std::wstring::npos) question.replace(slot, 2, file);
  const std::wstring caption = platform::WideOfCodePage(texts.Get(ELanguageText::TipsCaption), CP_ACP);
  if (MessageBoxW(nullptr, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return true;
  const INT_PTR opened =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOW));
  if (opened > 32) return true;
  error = opened == SE_ERR_NOASSOC ? "no program is set to open its type"
                                   : "the shell could not open it (error " + std::to_string(opened) + ")";
  return false;
}
