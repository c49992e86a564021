#include "source_code_page.h"

#include <cctype>
#include <utility>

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

bool MatchesNoCase(const std::string& text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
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

}  // namespace

unsigned SourceCodePage(std::string_view bytes) {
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
  unsigned best = platform::kWesternCodePage;
  long bestCount = 0;
  for (const auto& entry : counts) {
    if (entry.second > bestCount) {
      best = entry.first;
      bestCount = entry.second;
    }
  }
  return best;
}

bool ChooseConversionCodePage(unsigned given, const std::vector<CSourceNeed>& sources, unsigned& codePage,
                              std::string& error) {
  if (given != 0) {
    codePage = given;
    return true;
  }
  codePage = sources.empty() ? platform::kWesternCodePage : sources.front().CodePage;
  bool mixed = false;
  for (const CSourceNeed& source : sources) mixed = mixed || source.CodePage != codePage;
  if (!mixed) return true;
  error = "the sources' fonts ask for different ANSI code pages (";
  for (size_t i = 0; i < sources.size(); ++i) {
    error += (i > 0 ? ", " : "") + sources[i].Path + ": " + std::to_string(sources[i].CodePage);
  }
  error += "), and one conversion runs under one; name the one to convert under with --codepage";
  return false;
}
