#include "code_page_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string InCodePage(UINT codePage, const std::wstring& text) {
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(codePage, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.c_str(), length, &bytes[0], size, nullptr, nullptr);
  return bytes;
}

std::wstring FromCodePage(UINT codePage, const std::string& bytes) {
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(codePage, 0, bytes.c_str(), length, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.c_str(), length, &text[0], size);
  return text;
}

std::wstring ThroughAnsiCodePage(const std::wstring& text) { return FromCodePage(CP_ACP, InCodePage(CP_ACP, text)); }

bool CodePageHoldsLanguage(const std::string& code) {
  const UINT codePage = GetACP();
  return code == "EN" || codePage == 936 || (code == "BIG5" && codePage == 950);
}

bool RunsUnderCodePage(UINT codePage) {
  const char* wanted = std::getenv("EXPORT_TESTS_CODE_PAGE");
  if (wanted != nullptr && static_cast<UINT>(std::atoi(wanted)) == codePage) {
    EXPECT_EQ(GetACP(), codePage) << "the run was started for code page " << codePage;
  }
  return GetACP() == codePage;
}
