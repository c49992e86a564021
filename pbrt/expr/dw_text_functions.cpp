// Len, Left, Right, Mid, Pos, Upper, Lower, Trim, LeftTrim, RightTrim, Fill,
// Space, Replace, Match, WordCap. Counts and positions are in bytes and
// 1-based; a count or a start below what the function accepts gives the
// empty text (Pos gives 0), as PowerBuilder answers errors there.
#include <windows.h>

#include "dwsyntax/dw_text.h"
#include "expr/dw_function_support.h"
#include "expr/dw_scalar_functions.h"
#include "expr/dw_text_pattern.h"

namespace pbrt::expr {

namespace {

// A text can be at most this long: larger Fill and Space counts cannot be
// evaluated rather than exhaust memory.
constexpr long long kMaxText = 16 * 1024 * 1024;

bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80 && IsDBCSLeadByte(static_cast<BYTE>(c)); }

// Letter case changes only single-byte ASCII letters: the second byte of a
// double-byte character may look like one.
template <typename F>
std::string MapCase(const std::string& text, F map) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsLead(out[i])) {
      ++i;
    } else {
      out[i] = map(out[i], i);
    }
  }
  return out;
}

bool Count(const CDwArgs& a, int i, long long& n) { return DwWholeNumber(a.Number(i), n); }

std::string Repeat(const std::string& chars, long long n) {
  std::string out;
  if (chars.empty() || n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  while (static_cast<long long>(out.size()) < n) {
    out.append(chars, 0, static_cast<std::size_t>(n - static_cast<long long>(out.size())));
  }
  return out;
}

bool Trimmed(const CDwArgs& a, CDwValue& r, bool left, bool right) {
  const std::string& s = a.Text(0);
  std::size_t b = 0;
  std::size_t e = s.size();
  if (left) {
    while (b < e && s[b] == ' ') ++b;
  }
  if (right) {
    while (e > b && s[e - 1] == ' ') --e;
  }
  r.SetString(std::string_view(s).substr(b, e - b));
  return true;
}

}  // namespace

void RegisterDwTextFunctions(CDwFunctionRegistry& registry) {
  RegisterDwStrict(registry, "len", 1, 1, "s", 'n', [](const CDwArgs& a, CDwValue& r) {
    r.SetNumber(static_cast<double>(a.Text(0).size()));
    return true;
  });
  RegisterDwStrict(registry, "left", 2, 2, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!Count(a, 1, n)) return false;
    const std::string& s = a.Text(0);
    r.SetString(n <= 0 ? std::string_view() : std::string_view(s).substr(0, static_cast<std::size_t>(n)));
    return true;
  });
  RegisterDwStrict(registry, "right", 2, 2, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!Count(a, 1, n)) return false;
    const std::string& s = a.Text(0);
    std::size_t take = n <= 0 ? 0 : (static_cast<std::size_t>(n) < s.size() ? static_cast<std::size_t>(n) : s.size());
    r.SetString(std::string_view(s).substr(s.size() - take));
    return true;
  });
  // Mid(text, start [, length]): from start to the end without a length.
  RegisterDwStrict(registry, "mid", 2, 3, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long start = 0;
    long long length = kMaxText;
    if (!Count(a, 1, start) || (a.Count() > 2 && !Count(a, 2, length))) return false;
    const std::string& s = a.Text(0);
    if (start < 1 || length <= 0 || start > static_cast<long long>(s.size())) {
      r.SetString("");
    } else {
      r.SetString(std::string_view(s).substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
    }
    return true;
  });
  // Pos(text, search [, start]): case-sensitive; 0 when not found.
  RegisterDwStrict(registry, "pos", 2, 3, "ssn", 'n', [](const CDwArgs& a, CDwValue& r) {
    long long start = 1;
    if (a.Count() > 2 && !Count(a, 2, start)) return false;
    const std::string& s = a.Text(0);
    const std::string& search = a.Text(1);
    std::size_t found = std::string::npos;
    if (start >= 1 && start <= static_cast<long long>(s.size()) && !search.empty()) {
      found = s.find(search, static_cast<std::size_t>(start - 1));
    }
    r.SetNumber(found == std::string::npos ? 0 : static_cast<double>(found + 1));
    return true;
  });
  RegisterDwStrict(registry, "upper", 1, 1, "s", 's', [](const CDwArgs& a, CDwValue& r) {
    r.SetString(MapCase(a.Text(0), [](char c, std::size_t) { return dwsyntax::UpperAscii(c); }));
    return true;
  });
  RegisterDwStrict(registry, "lower", 1, 1, "s", 's', [](const CDwArgs& a, CDwValue& r) {
    r.SetString(MapCase(a.Text(0), [](char c, std::size_t) { return dwsyntax::LowerAscii(c); }));
    return true;
  });
  // A word starts after any byte that is not a letter or a digit.
  RegisterDwStrict(registry, "wordcap", 1, 1, "s", 's', [](const CDwArgs& a, CDwValue& r) {
    const std::string& s = a.Text(0);
    std::string out = s;
    bool inWord = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
      char c = out[i];
      if (IsLead(c)) {
        ++i;
        inWord = true;
        continue;
      }
      bool letter = dwsyntax::IsAsciiUpper(c) || dwsyntax::IsAsciiLower(c);
      if (letter) out[i] = inWord ? dwsyntax::LowerAscii(c) : dwsyntax::UpperAscii(c);
      inWord = letter || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
    }
    r.SetString(out);
    return true;
  });
  RegisterDwStrict(registry, "trim", 1, 1, "s", 's',
                   [](const CDwArgs& a, CDwValue& r) { return Trimmed(a, r, true, true); });
  RegisterDwStrict(registry, "lefttrim", 1, 1, "s", 's',
                   [](const CDwArgs& a, CDwValue& r) { return Trimmed(a, r, true, false); });
  RegisterDwStrict(registry, "righttrim", 1, 1, "s", 's',
                   [](const CDwArgs& a, CDwValue& r) { return Trimmed(a, r, false, true); });
  // Fill(chars, n): chars repeated to n bytes.
  RegisterDwStrict(registry, "fill", 2, 2, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!Count(a, 1, n) || n > kMaxText) return false;
    r.SetString(Repeat(a.Text(0), n));
    return true;
  });
  RegisterDwStrict(registry, "space", 1, 1, "n", 's', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!Count(a, 0, n) || n > kMaxText) return false;
    r.SetString(Repeat(" ", n));
    return true;
  });
  // Replace(text, start, n, with): the n bytes from start replaced; a start
  // past the end appends.
  RegisterDwStrict(registry, "replace", 4, 4, "snns", 's', [](const CDwArgs& a, CDwValue& r) {
    long long start = 0;
    long long n = 0;
    if (!Count(a, 1, start) || !Count(a, 2, n)) return false;
    const std::string& s = a.Text(0);
    if (start < 1 || n < 0) {
      r.SetString("");
      return true;
    }
    std::size_t from = static_cast<std::size_t>(start - 1) < s.size() ? static_cast<std::size_t>(start - 1) : s.size();
    std::string out = s.substr(0, from);
    out += a.Text(3);
    if (from + static_cast<std::size_t>(n) < s.size())
      out.append(s, from + static_cast<std::size_t>(n), std::string::npos);
    r.SetString(out);
    return true;
  });
  // A pattern that is not well formed gives false.
  RegisterDwStrict(registry, "match", 2, 2, "ss", 'b', [](const CDwArgs& a, CDwValue& r) {
    r.SetBoolean(MatchDwPattern(a.Text(0), a.Text(1)) == EDwPatternMatch::Match);
    return true;
  });
}

}  // namespace pbrt::expr
