#include "codepage/source_code_page.h"

#include <cctype>
#include <utility>

#include "codepage/source_characters.h"
#include "platform/ansi_code_pages.h"

namespace {

// The text's ASCII characters in place, every other character as one byte
// that is none of them: attribute names and numbers are ASCII in every
// encoding, and that is all the scan reads. ANSI and UTF-8 bytes stay as
// they are (no ASCII byte is part of a UTF-8 sequence, nor matters here as a
// trail byte).
std::string AsciiView(std::string_view bytes) {
  if (bytes.substr(0, 2) != "\xFF\xFE") return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const bool ascii = bytes[i + 1] == 0 && static_cast<unsigned char>(bytes[i]) < 0x80;
    text += ascii ? bytes[i] : '\x80';
  }
  return text;
}

// `word` (lower-case ASCII) at `at`, letter case aside.
bool MatchesNoCase(const std::string& text, size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

// The number after `name` at `at`: blanks, '=', blanks, an optional quote,
// digits. False when no number follows.
bool ReadAttributeNumber(const std::string& text, size_t at, long& value) {
  auto skipBlanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  };
  skipBlanks();
  if (at >= text.size() || text[at] != '=') return false;
  ++at;
  skipBlanks();
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
  const size_t first = at;
  value = 0;
  while (at < text.size() && at - first < 6 && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return at > first;
}

// The code page of the most frequent `font.charset` that names a script (a
// tie goes to the one named first); 0 when none does.
unsigned FontCodePage(std::string_view bytes) {
  static constexpr std::string_view kCharset = "font.charset";
  const std::string text = AsciiView(bytes);
  // Code pages in the order first named, with their counts.
  std::vector<std::pair<unsigned, long>> counts;
  for (size_t at = 0; at + kCharset.size() <= text.size(); ++at) {
    if (!MatchesNoCase(text, at, kCharset)) continue;
    long charset = 0;
    if (!ReadAttributeNumber(text, at + kCharset.size(), charset)) continue;
    const unsigned codePage = platform::CodePageOfCharset(charset);
    if (codePage == 0) continue;
    size_t i = 0;
    while (i < counts.size() && counts[i].first != codePage) ++i;
    if (i == counts.size()) counts.emplace_back(codePage, 0);
    ++counts[i].second;
  }
  unsigned best = 0;
  long bestCount = 0;
  for (const auto& entry : counts) {
    if (entry.second > bestCount) {
      best = entry.first;
      bestCount = entry.second;
    }
  }
  return best;
}

bool HasNonAsciiByte(std::string_view bytes) {
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) return true;
  }
  return false;
}

const char* BasisText(ESourceNeedBasis basis) {
  switch (basis) {
    case ESourceNeedBasis::Fonts:
      return "its fonts";
    case ESourceNeedBasis::AnsiText:
      return "its ANSI text";
    case ESourceNeedBasis::Characters:
      break;
  }
  return "its characters";
}

// What becomes of lost characters in the conversion: the code page's "?",
// or a look-alike that Windows picks (a plain "a" for a full-width one).
std::string WhatTheyBecome(const platform::CCharactersLost& lost) {
  const bool one = lost.Count == 1;
  const std::string verb = one ? "becomes " : "become ";
  if (lost.AsLookAlike == 0) return verb + "\"?\"";
  if (lost.AsLookAlike == lost.Count) return verb + (one ? "a look-alike" : "look-alikes");
  return verb + "\"?\" or look-alikes";
}

}  // namespace

CSourceNeed ReadSourceNeed(const std::string& path, std::string_view bytes) {
  CSourceNeed need;
  need.Path = path;
  const bool charactersKnown = CountSourceCharacters(bytes, need.Characters);
  need.CodePage = FontCodePage(bytes);
  if (need.CodePage != 0) {
    need.Basis = ESourceNeedBasis::Fonts;
  } else if (!charactersKnown && HasNonAsciiByte(bytes)) {
    need.Basis = ESourceNeedBasis::AnsiText;
    need.CodePage = platform::kWesternCodePage;
  } else {
    // ANSI text that is all ASCII says its characters too: none beyond it.
    need.Basis = ESourceNeedBasis::Characters;
    need.CodePage = need.Characters.empty() ? 0 : platform::CodePageForCharacters(need.Characters);
  }
  return need;
}

CSourceNeed ReadNameNeed(const std::string& path, std::wstring_view name) {
  CSourceNeed need;
  need.Path = path;
  need.Basis = ESourceNeedBasis::Characters;
  platform::CountCharacters(name, need.Characters);
  need.CodePage = need.Characters.empty() ? 0 : platform::CodePageForCharacters(need.Characters);
  return need;
}

unsigned SourceCodePage(std::string_view bytes) {
  const unsigned codePage = ReadSourceNeed(std::string(), bytes).CodePage;
  return codePage != 0 ? codePage : platform::kWesternCodePage;
}

bool ChooseConversionCodePage(unsigned given, const std::vector<CSourceNeed>& sources, unsigned& codePage,
                              std::string& error) {
  if (given != 0) {
    codePage = given;
    return true;
  }
  // The characters of the sources that their characters decide, and the one
  // code page the others ask for (0: none does; kMixed: they differ).
  constexpr unsigned kMixed = ~0u;
  platform::CCharacterCounts characters;
  unsigned asked = 0;
  for (const CSourceNeed& source : sources) {
    if (source.Basis == ESourceNeedBasis::Characters) {
      for (const auto& entry : source.Characters) characters[entry.first] += entry.second;
    } else if (asked == 0 || asked == source.CodePage) {
      asked = source.CodePage;
    } else {
      asked = kMixed;
    }
  }
  if (asked == 0) {
    codePage = platform::CodePageHoldingAll(characters);
    if (codePage != 0) return true;
  } else if (asked != kMixed && platform::CharactersLost(asked, characters).Count == 0) {
    codePage = asked;
    return true;
  }
  // No one code page holds everything: the sources must agree on their own.
  codePage = 0;
  bool agree = true;
  for (const CSourceNeed& source : sources) {
    if (source.CodePage == 0) continue;
    if (codePage == 0) codePage = source.CodePage;
    agree = agree && source.CodePage == codePage;
  }
  if (agree) {
    if (codePage == 0) codePage = platform::kWesternCodePage;
    return true;
  }
  error = "the sources ask for different ANSI code pages (";
  bool first = true;
  for (const CSourceNeed& source : sources) {
    if (source.CodePage == 0) continue;
    error +=
        (first ? "" : ", ") + source.Path + ": " + std::to_string(source.CodePage) + " for " + BasisText(source.Basis);
    first = false;
  }
  error += "), and one conversion runs under one; name the one to convert under with --codepage";
  return false;
}

bool ChooseConversionCodePage(unsigned given, const std::vector<CSourceNeed>& sources,
                              const std::vector<CSourceNeed>& names, unsigned& codePage, std::string& error) {
  if (!names.empty()) {
    std::vector<CSourceNeed> both = sources;
    both.insert(both.end(), names.begin(), names.end());
    std::string ignored;
    if (ChooseConversionCodePage(given, both, codePage, ignored)) return true;
  }
  return ChooseConversionCodePage(given, sources, codePage, error);
}

std::vector<std::string> LostCharacterWarnings(const std::vector<CSourceNeed>& sources, unsigned codePage) {
  std::vector<std::string> warnings;
  for (const CSourceNeed& source : sources) {
    const platform::CCharactersLost lost = platform::CharactersLost(codePage, source.Characters);
    if (lost.Count == 0) continue;
    platform::CCharacterCounts missing;
    for (const auto& entry : source.Characters) {
      if (!platform::CodePageHolds(codePage, entry.first)) missing.insert(entry);
    }
    std::string warning = source.Path + ": " + std::to_string(lost.Count) +
                          (lost.Count == 1 ? " character has" : " characters have") + " no place in ANSI code page " +
                          std::to_string(codePage) + " and " + WhatTheyBecome(lost);
    const unsigned holder = platform::CodePageHoldingAll(missing);
    if (holder != 0) {
      warning += " (code page " + std::to_string(holder) + (lost.Count == 1 ? " holds it" : " holds them") +
                 ": --codepage " + std::to_string(holder) + ")";
    }
    warnings.push_back(warning);
  }
  return warnings;
}
