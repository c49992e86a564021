// Asc, Char, LastPos and the character-counting LenW, LeftW, RightW and
// MidW. Asc gives the code of the first character (a double-byte
// character's two bytes as lead * 256 + trail) and Char the character of a
// code (0..255 one byte, a double-byte code two); the W functions count a
// double-byte character as one where Len, Left, Right and Mid count bytes.
// The single-byte AscA and CharA work on one byte; FillA, LeftA, LenA, MidA,
// PosA, ReplaceA and RightA count bytes as their plain namesakes do.
#include <windows.h>

#include <string>
#include <vector>

#include "expr/dw_function_support.h"
#include "expr/dw_scalar_functions.h"

namespace pbrt::expr {

namespace {

bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80 && IsDBCSLeadByte(static_cast<BYTE>(c)); }

// The byte offset where each character starts, and the text's size last.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); i += IsLead(text[i]) && i + 1 < text.size() ? 2 : 1) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// The characters [first, first + count) of text, clipped to it (0-based).
std::string Characters(const std::string& text, long long first, long long count) {
  std::vector<std::size_t> starts = CharacterStarts(text);
  auto characters = static_cast<long long>(starts.size()) - 1;
  if (first < 0 || count <= 0 || first >= characters) return std::string();
  long long end = count > characters - first ? characters : first + count;
  return text.substr(starts[static_cast<std::size_t>(first)],
                     starts[static_cast<std::size_t>(end)] - starts[static_cast<std::size_t>(first)]);
}

long long CharacterCount(const std::string& text) { return static_cast<long long>(CharacterStarts(text).size()) - 1; }

}  // namespace

void RegisterDwCharacterFunctions(CDwFunctionRegistry& registry) {
  // The empty text has no first character: 0.
  RegisterDwStrict(registry, "asc", 1, 1, "s", 'n', [](const CDwArgs& a, CDwValue& r) {
    const std::string& s = a.Text(0);
    double code = 0;
    if (!s.empty()) {
      code = static_cast<unsigned char>(s[0]);
      if (IsLead(s[0]) && s.size() > 1) code = code * 256 + static_cast<unsigned char>(s[1]);
    }
    r.SetNumber(code);
    return true;
  });
  RegisterDwStrict(registry, "char", 1, 1, "n", 's', [](const CDwArgs& a, CDwValue& r) {
    long long code = 0;
    if (!DwWholeNumber(a.Number(0), code) || code < 0 || code > 0xFFFF) return false;
    std::string text;
    if (code > 0xFF) {
      if (!IsLead(static_cast<char>(code >> 8))) return false;
      text.push_back(static_cast<char>(code >> 8));
    }
    text.push_back(static_cast<char>(code & 0xFF));
    r.SetString(text);
    return true;
  });
  RegisterDwStrict(registry, "asca", 1, 1, "s", 'n', [](const CDwArgs& a, CDwValue& r) {
    const std::string& s = a.Text(0);
    r.SetNumber(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
    return true;
  });
  RegisterDwStrict(registry, "chara", 1, 1, "n", 's', [](const CDwArgs& a, CDwValue& r) {
    long long code = 0;
    if (!DwWholeNumber(a.Number(0), code) || code < 0 || code > 0xFF) return false;
    r.SetString(std::string(1, static_cast<char>(code)));
    return true;
  });
  for (const char* name : {"fill", "left", "len", "mid", "pos", "replace", "right"}) {
    const CDwFunction* bytes = registry.Find(name);
    if (bytes == nullptr) continue;
    CDwSignature signature;
    signature.MinArgs = bytes->MinArgs;
    signature.MaxArgs = bytes->MaxArgs;
    signature.Params = bytes->Params;
    signature.Result = bytes->Result;
    registry.Register(std::string(name) + "a", signature, bytes->Body);
  }
  // LastPos(text, search [, searchlength]): the start of the last match
  // within the first searchlength bytes (all without it); 0 when none.
  RegisterDwStrict(registry, "lastpos", 2, 3, "ssn", 'n', [](const CDwArgs& a, CDwValue& r) {
    const std::string& s = a.Text(0);
    const std::string& search = a.Text(1);
    long long length = static_cast<long long>(s.size());
    if (a.Count() > 2 && !DwWholeNumber(a.Number(2), length)) return false;
    std::size_t found = std::string::npos;
    if (!search.empty() && length > 0) {
      std::string_view within(s.data(),
                              length < static_cast<long long>(s.size()) ? static_cast<std::size_t>(length) : s.size());
      found = within.rfind(search);
    }
    r.SetNumber(found == std::string::npos ? 0 : static_cast<double>(found + 1));
    return true;
  });
  RegisterDwStrict(registry, "lenw", 1, 1, "s", 'n', [](const CDwArgs& a, CDwValue& r) {
    r.SetNumber(static_cast<double>(CharacterCount(a.Text(0))));
    return true;
  });
  RegisterDwStrict(registry, "leftw", 2, 2, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!DwWholeNumber(a.Number(1), n)) return false;
    r.SetString(Characters(a.Text(0), 0, n));
    return true;
  });
  RegisterDwStrict(registry, "rightw", 2, 2, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!DwWholeNumber(a.Number(1), n)) return false;
    long long count = CharacterCount(a.Text(0));
    long long take = n < 0 ? 0 : (n < count ? n : count);
    r.SetString(Characters(a.Text(0), count - take, take));
    return true;
  });
  RegisterDwStrict(registry, "midw", 2, 3, "sn", 's', [](const CDwArgs& a, CDwValue& r) {
    long long start = 0;
    long long length = 0x7FFFFFFF;
    if (!DwWholeNumber(a.Number(1), start) || (a.Count() > 2 && !DwWholeNumber(a.Number(2), length))) return false;
    r.SetString(start < 1 ? std::string() : Characters(a.Text(0), start - 1, length));
    return true;
  });
}

}  // namespace pbrt::expr
