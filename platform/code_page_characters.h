// Which of the ANSI code pages a process may run under hold given
// characters, as Windows converts them.
//
// A character has a place in a code page when Windows converts it to the
// code page and back unchanged: neither a look-alike (a best fit such as
// "a" for "ａ") nor the default character "?".
#ifndef VELMORA_PLATFORM_CODE_PAGE_CHARACTERS_H_
#define VELMORA_PLATFORM_CODE_PAGE_CHARACTERS_H_

#include <cstddef>
#include <map>
#include <string_view>

namespace platform {

// The characters beyond ASCII that a text holds, each with how often it
// occurs. ASCII is the same in every one of the code pages.
using CCharacterCounts = std::map<char32_t, size_t>;

// Counts the characters of UTF-16 text beyond ASCII into `counts`; a
// surrogate pair is one character, a lone surrogate one of its own.
void CountCharacters(std::wstring_view text, CCharacterCounts& counts);

// Whether `character` has a place in ANSI code page `codePage`.
bool CodePageHolds(unsigned codePage, char32_t character);

// How the counted characters fare in one code page.
struct CCharactersLost {
  size_t Count = 0;        // occurrences of characters without a place in it
  size_t AsLookAlike = 0;  // of those, the ones Windows turns into a look-alike instead of "?"
};
CCharactersLost CharactersLost(unsigned codePage, const CCharacterCounts& counts);

// The code page the characters ask for: the first of the choices that holds
// them all, tried in the order their scripts ask (hangul: 949; kana: 932;
// Han: 936, 950, 932), then 1252, 1250, 1251, 1253 to 1258, 874, 932, 936,
// 949 and 950. When none holds them all, the one that holds the most
// occurrences (the earlier on a tie), and `holdsAll` is false. 1252 for no
// characters.
unsigned CodePageForCharacters(const CCharacterCounts& counts, bool* holdsAll = nullptr);

// The first code page, in the order above, that holds every character; 0
// when none does.
unsigned CodePageHoldingAll(const CCharacterCounts& counts);

}  // namespace platform

#endif  // VELMORA_PLATFORM_CODE_PAGE_CHARACTERS_H_
