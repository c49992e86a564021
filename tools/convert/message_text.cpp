#include "message_text.h"

#include <windows.h>

#include "platform/unicode_text.h"

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string ShownAnswer(const std::string& answer) { return platform::Utf8OfCodePage(answer, CP_ACP); }
