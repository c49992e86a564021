#include "platform/code_page_characters.h"

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

namespace {

// Every choice, in the order tried after the ones a script asks for first.
constexpr unsigned kChoiceOrder[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950};

bool IsHangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC);
}

bool IsKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsHan(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// The order in which the code pages are tried for these characters.
std::vector<unsigned> ChoicesInOrder(const CCharacterCounts& counts) {
  bool hangul = false, kana = false, han = false;
  for (const auto& entry : counts) {
    hangul = hangul || IsHangul(entry.first);
    kana = kana || IsKana(entry.first);
    han = han || IsHan(entry.first);
  }
  std::vector<unsigned> order;
  auto add = [&order](unsigned codePage) {
    for (unsigned present : order) {
      if (present == codePage) return;
    }
    order.push_back(codePage);
  };
  if (hangul) add(949);
  if (kana) add(932);
  if (han) {
    add(936);
    add(950);
    add(932);
  }
  for (unsigned codePage : kChoiceOrder) add(codePage);
  return order;
}

std::wstring Utf16Of(char32_t character) {
  if (character < 0x10000) return std::wstring(1, static_cast<wchar_t>(character));
  const char32_t value = character - 0x10000;
  return {static_cast<wchar_t>(0xD800 + (value >> 10)), static_cast<wchar_t>(0xDC00 + (value & 0x3FF))};
}

// Converts the character to the code page with `flags`; true when Windows
// had to use the default character.
bool UsesDefault(unsigned codePage, const std::wstring& character, DWORD flags) {
  char bytes[16];
  BOOL usedDefault = FALSE;
  const int written = WideCharToMultiByte(codePage, flags, character.data(), static_cast<int>(character.size()), bytes,
                                          sizeof bytes, nullptr, &usedDefault);
  return written <= 0 || usedDefault;
}

bool HoldsAll(unsigned codePage, const CCharacterCounts& counts) {
  for (const auto& entry : counts) {
    if (!CodePageHolds(codePage, entry.first)) return false;
  }
  return true;
}

size_t OccurrencesHeld(unsigned codePage, const CCharacterCounts& counts) {
  size_t held = 0;
  for (const auto& entry : counts) {
    if (CodePageHolds(codePage, entry.first)) held += entry.second;
  }
  return held;
}

}  // namespace

void CountCharacters(std::wstring_view text, CCharacterCounts& counts) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t character = static_cast<char16_t>(text[i]);
    if (character < 0x80) continue;
    if (character >= 0xD800 && character <= 0xDBFF && i + 1 < text.size()) {
      const char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    ++counts[character];
  }
}

bool CodePageHolds(unsigned codePage, char32_t character) {
  if (character < 0x80) return true;
  return !UsesDefault(codePage, Utf16Of(character), WC_NO_BEST_FIT_CHARS);
}

CCharactersLost CharactersLost(unsigned codePage, const CCharacterCounts& counts) {
  CCharactersLost lost;
  for (const auto& entry : counts) {
    if (CodePageHolds(codePage, entry.first)) continue;
    lost.Count += entry.second;
    if (!UsesDefault(codePage, Utf16Of(entry.first), 0)) lost.AsLookAlike += entry.second;
  }
  return lost;
}

unsigned CodePageHoldingAll(const CCharacterCounts& counts) {
  for (unsigned codePage : ChoicesInOrder(counts)) {
    if (HoldsAll(codePage, counts)) return codePage;
  }
  return 0;
}

unsigned CodePageForCharacters(const CCharacterCounts& counts, bool* holdsAll) {
  const unsigned holder = CodePageHoldingAll(counts);
  if (holdsAll != nullptr) *holdsAll = holder != 0;
  if (holder != 0) return holder;
  unsigned best = 0;
  size_t bestHeld = 0;
  for (unsigned codePage : ChoicesInOrder(counts)) {
    const size_t held = OccurrencesHeld(codePage, counts);
    if (best == 0 || held > bestHeld) {
      best = codePage;
      bestHeld = held;
    }
  }
  return best;
}

}  // namespace platform
