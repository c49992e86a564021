#include "systemlibrary/multibyte_search.h"

#include <windows.h>

#include <cstring>

const char* FindLastMultibyteChar(const char* text, char c) {
  const char* last = nullptr;
  for (const char* p = text; *p != '\0'; p = CharNextA(p)) {
    if (*p == c) last = p;
  }
  return last;
}

bool ContainsMultibyte(const char* text, const char* needle) {
  const size_t length = std::strlen(needle);
  for (const char* p = text; *p != '\0'; p = CharNextA(p)) {
    if (std::strncmp(p, needle, length) == 0) return true;
  }
  return false;
}
