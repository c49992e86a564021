#include "platform/ansi_code_pages.h"

#include <windows.h>

namespace platform {

namespace {

const struct {
  long Charset;
  unsigned CodePage;
} kScriptCharsets[] = {
    {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
    {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};

}  // namespace

bool IsAnsiCodePageChoice(unsigned codePage) {
  return codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         (codePage >= 1250 && codePage <= 1258);
}

bool ParseAnsiCodePage(const std::string& text, unsigned& codePage) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (!IsAnsiCodePageChoice(value)) return false;
  codePage = value;
  return true;
}

const char* AnsiCodePageChoices() { return "874, 932, 936, 949, 950 or 1250 to 1258"; }

unsigned CodePageOfCharset(long charset) {
  for (const auto& entry : kScriptCharsets) {
    if (entry.Charset == charset) return entry.CodePage;
  }
  return 0;
}

std::string ProcessCodePageMismatch(unsigned codePage) {
  const unsigned running = GetACP();
  if (running == codePage) return {};
  return "this process runs under ANSI code page " + std::to_string(running) + ", not " + std::to_string(codePage) +
         ": it must be started under a locale of code page " + std::to_string(codePage);
}

}  // namespace platform
