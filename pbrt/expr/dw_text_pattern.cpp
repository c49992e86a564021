/*
 * Matches text against a byte pattern in two steps. Compile reduces the pattern to a list of
 * items, each a set of accepted bytes with a repeat mark, plus the two anchor flags. CMatcher then
 * walks the items over the text by recursive backtracking. MatchDwPattern refuses malformed or
 * overlong patterns and tries each start position until one matches.
 */
#include "expr/dw_text_pattern.h"

#include <bitset>
#include <vector>

namespace pbrt::expr {

namespace {

struct CItem {
  std::bitset<256> Bytes;  // the bytes this item matches
  char Repeat = '1';       // '1', '*', '+' or '?'
};

// False for a repeat with no plain item before it ("*a", "a**"), a lone trailing \, an unclosed [
// or a descending range such as [z-a].
bool Compile(std::string_view p, std::vector<CItem>& items, bool& anchoredStart, bool& anchoredEnd) {
  std::size_t i = 0;
  anchoredStart = !p.empty() && p[0] == '^';
  if (anchoredStart) ++i;
  std::size_t end = p.size();
  // A final $ anchors unless it is escaped.
  anchoredEnd = false;
  if (end > i && p[end - 1] == '$') {
    // Counts the backslashes just before the $. In "a\$" one backslash escapes it and the $ stays
    // literal; in "a\\$" two form an escaped backslash and the $ anchors.
    std::size_t slashes = 0;
    while (end - 1 - slashes > i && p[end - 2 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 0) {
      anchoredEnd = true;
      --end;
    }
  }
  while (i < end) {
    unsigned char c = static_cast<unsigned char>(p[i++]);
    CItem item;
    if (c == '*' || c == '+' || c == '?') {
      if (items.empty() || items.back().Repeat != '1') return false;
      items.back().Repeat = static_cast<char>(c);
      continue;
    }
    if (c == '\\') {
      if (i >= end) return false;
      item.Bytes.set(static_cast<unsigned char>(p[i++]));
    } else if (c == '.') {
      item.Bytes.set();
    } else if (c == '[') {
      // The set is built positively and flipped at the end, so [^0-9] accepts every byte but the
      // ten digits.
      bool negate = i < end && p[i] == '^';
      if (negate) ++i;
      bool closed = false;
      while (i < end) {
        unsigned char first = static_cast<unsigned char>(p[i++]);
        // A ] met first closes the set, so [] matches nothing and [^] matches any byte.
        if (first == ']') {
          closed = true;
          break;
        }
        if (first == '\\') {
          if (i >= end) return false;
          first = static_cast<unsigned char>(p[i++]);
        }
        unsigned char last = first;
        if (i + 1 < end && p[i] == '-' && p[i + 1] != ']') {
          last = static_cast<unsigned char>(p[i + 1]);
          i += 2;
          if (last < first) return false;
        }
        for (unsigned b = first; b <= last; ++b) item.Bytes.set(b);
      }
      if (!closed) return false;
      if (negate) item.Bytes.flip();
    } else {
      item.Bytes.set(c);
    }
    items.push_back(item);
  }
  return true;
}

class CMatcher {
 public:
  CMatcher(std::string_view text, const std::vector<CItem>& items, bool anchoredEnd)
      : Text(text), Items(items), AnchoredEnd(anchoredEnd) {}

  bool Here(std::size_t item, std::size_t pos) const {
    if (item == Items.size()) return !AnchoredEnd || pos == Text.size();
    const CItem& it = Items[item];
    auto fits = [&](std::size_t at) { return at < Text.size() && it.Bytes.test(static_cast<unsigned char>(Text[at])); };
    switch (it.Repeat) {
      case '1':
        return fits(pos) && Here(item + 1, pos + 1);
      case '?':
        return (fits(pos) && Here(item + 1, pos + 1)) || Here(item + 1, pos);
      default: {
        // Greedy: count how far the item can repeat, then try the longest run first and back off
        // one byte at a time. For "a*b" on "aab", n is 2 and k=2 already succeeds.
        std::size_t n = 0;
        while (fits(pos + n)) ++n;
        std::size_t least = it.Repeat == '+' ? 1 : 0;
        for (std::size_t k = n + 1; k-- > least;) {
          if (Here(item + 1, pos + k)) return true;
        }
        return false;
      }
    }
  }

 private:
  std::string_view Text;
  // Held by reference, so the matcher must not outlive the vector it was given.
  const std::vector<CItem>& Items;
  bool AnchoredEnd;
};

}  // namespace

EDwPatternMatch MatchDwPattern(std::string_view text, std::string_view pattern) {
  std::vector<CItem> items;
  bool anchoredStart = false;
  bool anchoredEnd = false;
  // The matcher recurses once per item: a longer pattern is refused rather
  // than allowed to exhaust the stack.
  constexpr std::size_t kMaxItems = 1000;
  if (!Compile(pattern, items, anchoredStart, anchoredEnd) || items.size() > kMaxItems) {
    return EDwPatternMatch::BadPattern;
  }
  CMatcher matcher(text, items, anchoredEnd);
  // Without ^, start also reaches text.size(), so a pattern that can match nothing, such as "" or
  // "x*", still matches an empty text.
  std::size_t lastStart = anchoredStart ? 0 : text.size();
  for (std::size_t start = 0; start <= lastStart; ++start) {
    if (matcher.Here(0, start)) return EDwPatternMatch::Match;
  }
  return EDwPatternMatch::NoMatch;
}

}  // namespace pbrt::expr
