// Text of one code page or another, made by the system's own conversions:
// what the export tests compare the library's texts with.
#ifndef VELMORA_TESTS_EXPORT_CODE_PAGE_TEXT_H_
#define VELMORA_TESTS_EXPORT_CODE_PAGE_TEXT_H_

#include <windows.h>

#include <string>

// `text` in code page `codePage` (CP_ACP: the process's), a character the
// code page lacks as the system gives it.
std::string InCodePage(UINT codePage, const std::wstring& text);

// The characters of `bytes`, text of code page `codePage`.
std::wstring FromCodePage(UINT codePage, const std::string& bytes);

// What a window of the process shows for `text` once it has been text of the
// process's ANSI code page: `text` itself where the code page holds it.
std::wstring ThroughAnsiCodePage(const std::wstring& text);

// Whether the process's ANSI code page must hold every text of the language
// of `code` ("EN", "BIG5" or "CN"): English everywhere, traditional Chinese
// under 950 and 936, simplified Chinese under 936.
bool CodePageHoldsLanguage(const std::string& code);

// Whether the process's ANSI code page is `codePage`. Where the run was
// started for a code page (EXPORT_TESTS_CODE_PAGE), a test that asks for that
// one fails instead of being skipped when the process has another.
bool RunsUnderCodePage(UINT codePage);

#endif  // VELMORA_TESTS_EXPORT_CODE_PAGE_TEXT_H_
