// Text between UTF-8, UTF-16 and the ANSI code pages, converted by Windows'
// own conversions: what a program that reads Unicode names and text, and
// hands them on to an ANSI library, needs.
#ifndef VELMORA_PLATFORM_UNICODE_TEXT_H_
#define VELMORA_PLATFORM_UNICODE_TEXT_H_

#include <string>
#include <string_view>

namespace platform {

// The UTF-16 of UTF-8 bytes; false when they are not UTF-8.
bool Utf8ToWide(std::string_view utf8, std::wstring& wide);

// The same, bytes that are not UTF-8 becoming U+FFFD: for names and
// messages, which are never refused for it.
std::wstring WideOfUtf8(std::string_view utf8);

// The UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8OfWide(std::wstring_view wide);

// Text of ANSI code page `codePage` (CP_ACP: the process's) as UTF-16 or
// UTF-8; bytes the code page does not define become what Windows makes of
// them.
std::wstring WideOfCodePage(std::string_view bytes, unsigned codePage);
std::string Utf8OfCodePage(std::string_view bytes, unsigned codePage);

// The text in ANSI code page `codePage`, a character it lacks becoming what
// Windows makes of it (a look-alike or the code page's default character).
std::string CodePageOfWideBestFit(std::wstring_view wide, unsigned codePage);

// The text in ANSI code page `codePage`, when every character of it comes
// back from the code page as it was: false where one would become a
// look-alike or the code page's default character.
bool CodePageOfWide(std::wstring_view wide, unsigned codePage, std::string& bytes);

// True where the two are the same text, letter case aside, as Windows
// compares file names and Excel sheet names: character by character, each
// in its upper case, whatever the locale.
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace platform

#endif  // VELMORA_PLATFORM_UNICODE_TEXT_H_
