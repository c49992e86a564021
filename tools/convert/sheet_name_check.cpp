#include "sheet_name_check.h"

#include <windows.h>

#include "platform/code_page_characters.h"
#include "platform/unicode_text.h"

namespace {

constexpr size_t kMaxSheetNameBytes = 31;
constexpr char kForbiddenCharacters[] = ":*?/\\[]";

// At most `limit` bytes of the name, whole characters of the code page.
std::string CutToBytes(const std::string& name, unsigned codePage, size_t limit) {
  size_t cut = 0;
  while (cut < name.size()) {
    const BYTE byte = static_cast<BYTE>(name[cut]);
    const size_t width = IsDBCSLeadByteEx(codePage, byte) && cut + 1 < name.size() ? 2 : 1;
    if (cut + width > limit) break;
    cut += width;
  }
  return name.substr(0, cut);
}

// The first character of the name that the code page lacks, in UTF-8.
std::string FirstLackingCharacter(const std::wstring& name, unsigned codePage) {
  for (size_t i = 0; i < name.size(); ++i) {
    const bool pair =
        name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF;
    const std::wstring character = name.substr(i, pair ? 2 : 1);
    std::string ignored;
    if (!platform::CodePageOfWide(character, codePage, ignored)) return platform::Utf8OfWide(character);
    if (pair) ++i;
  }
  return {};
}

// The first forbidden character of the name, or 0. Lead bytes of the code
// page start a character of two bytes, whose trail byte is no character of
// its own ("\" is a trail byte in code page 932).
char ForbiddenCharacter(const std::string& name, unsigned codePage) {
  for (size_t i = 0; i < name.size(); ++i) {
    const BYTE c = static_cast<BYTE>(name[i]);
    if (IsDBCSLeadByteEx(codePage, c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    for (const char* forbidden = kForbiddenCharacters; *forbidden != '\0'; ++forbidden) {
      if (name[i] == *forbidden) return name[i];
    }
  }
  return 0;
}

bool HasControlCharacter(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

// Why one name, `bytes` in the code page, cannot be a sheet's, or empty.
std::string NameRefusal(const CConvertSource& source, const std::string& bytes, unsigned codePage) {
  const std::string named = source.Path + ": its sheet name \"" + platform::Utf8OfCodePage(bytes, codePage) + "\"";
  const std::string fix = source.SheetGiven ? "; give another with --sheet" : "; name its sheet with --sheet";
  if (bytes.empty()) return source.Path + ": its sheet name is empty" + fix;
  if (bytes.size() > kMaxSheetNameBytes) {
    return named + " is " + std::to_string(bytes.size()) + " bytes long, and a sheet name holds at most " +
           std::to_string(kMaxSheetNameBytes) + fix;
  }
  if (const char c = ForbiddenCharacter(bytes, codePage)) {
    return named + " holds \"" + std::string(1, c) + "\", which no sheet name may hold (: * ? / \\ [ ])" + fix;
  }
  if (HasControlCharacter(bytes)) return named + " holds a control character, which no sheet name may hold" + fix;
  if (bytes.front() == '\'' || bytes.back() == '\'') {
    return named + " begins or ends with an apostrophe, which no sheet name may" + fix;
  }
  if (platform::SameIgnoringCase(platform::WideOfCodePage(bytes, codePage), L"History")) {
    return named + " is kept for Excel's own use" + fix;
  }
  return {};
}

// "Sheet" and the first number from `number` on that no other name is.
std::string FallbackName(const std::vector<std::wstring>& taken, size_t number) {
  for (;; ++number) {
    const std::wstring name = L"Sheet" + std::to_wstring(number);
    bool free = true;
    for (const std::wstring& other : taken) free = free && !platform::SameIgnoringCase(other, name);
    if (free) return "Sheet" + std::to_string(number);
  }
}

}  // namespace

bool MakeSheetNames(const std::vector<CConvertSource>& sources, unsigned codePage, CSheetNames& names,
                    std::string& refusal) {
  names = CSheetNames();
  // Each name in the code page, where it holds every character.
  std::vector<bool> held(sources.size());
  std::vector<std::wstring> taken;
  for (size_t i = 0; i < sources.size(); ++i) {
    std::string bytes;
    held[i] = platform::CodePageOfWide(platform::WideOfUtf8(sources[i].SheetName), codePage, bytes);
    if (held[i] && !sources[i].SheetGiven) bytes = CutToBytes(bytes, codePage, kMaxSheetNameBytes);
    names.Names.push_back(held[i] ? bytes : std::string());
    if (held[i]) taken.push_back(platform::WideOfCodePage(bytes, codePage));
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    if (held[i]) continue;
    names.Names[i] = FallbackName(taken, i + 1);
    taken.push_back(platform::WideOfUtf8(names.Names[i]));
    names.Warnings.push_back(sources[i].Path + ": its sheet name \"" + sources[i].SheetName + "\" holds \"" +
                             FirstLackingCharacter(platform::WideOfUtf8(sources[i].SheetName), codePage) +
                             "\", which ANSI code page " + std::to_string(codePage) +
                             ", the conversion's, lacks: the sheet is named \"" + names.Names[i] +
                             "\" (--sheet names another)");
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    refusal = NameRefusal(sources[i], names.Names[i], codePage);
    if (!refusal.empty()) return false;
    const std::wstring name = platform::WideOfCodePage(names.Names[i], codePage);
    for (size_t earlier = 0; earlier < i; ++earlier) {
      if (!platform::SameIgnoringCase(platform::WideOfCodePage(names.Names[earlier], codePage), name)) continue;
      const std::string sheet = "the sheet \"" + platform::Utf8OfCodePage(names.Names[i], codePage) + "\"";
      if (platform::SameIgnoringCase(platform::WideOfUtf8(sources[earlier].Path),
                                     platform::WideOfUtf8(sources[i].Path))) {
        refusal =
            sources[i].Path + " is given twice, and both would be " + sheet + "; give one another name with --sheet";
      } else {
        refusal = sources[earlier].Path + " and " + sources[i].Path + " would both be " + sheet +
                  " (sheet names are the same whatever their letter case); give one another name with --sheet";
      }
      return false;
    }
  }
  return true;
}
