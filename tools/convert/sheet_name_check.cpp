#include "sheet_name_check.h"

#include <windows.h>

namespace {

constexpr size_t kMaxSheetNameBytes = 31;
constexpr char kForbiddenCharacters[] = ":*?/\\[]";

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(length > 0 ? length : 0, L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// The first forbidden character of the name, or 0. Lead bytes of the code
// page start a character of two bytes, whose trail byte is no character of
// its own ("\" is a trail byte in code page 932).
char ForbiddenCharacter(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsDBCSLeadByte(c) && i + 1 < name.size()) {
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

// Why one name cannot be a sheet's, or empty.
std::string NameRefusal(const CConvertSource& source) {
  const std::string& name = source.SheetName;
  const std::string named = source.Path + ": its sheet name \"" + name + "\"";
  const std::string fix = source.SheetGiven ? "; give another with --sheet" : "; name its sheet with --sheet";
  if (name.empty()) return source.Path + ": its sheet name is empty" + fix;
  if (name.size() > kMaxSheetNameBytes) {
    return named + " is " + std::to_string(name.size()) + " bytes long, and a sheet name holds at most " +
           std::to_string(kMaxSheetNameBytes) + fix;
  }
  if (const char c = ForbiddenCharacter(name)) {
    return named + " holds \"" + std::string(1, c) + "\", which no sheet name may hold (: * ? / \\ [ ])" + fix;
  }
  if (HasControlCharacter(name)) return named + " holds a control character, which no sheet name may hold" + fix;
  if (name.front() == '\'' || name.back() == '\'') {
    return named + " begins or ends with an apostrophe, which no sheet name may" + fix;
  }
  if (SameIgnoringCase(Wide(name), L"History")) return named + " is kept for Excel's own use" + fix;
  return {};
}

}  // namespace

std::string SheetNamesRefusal(const std::vector<CConvertSource>& sources) {
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string refusal = NameRefusal(sources[i]);
    if (!refusal.empty()) return refusal;
    const std::wstring name = Wide(sources[i].SheetName);
    for (size_t earlier = 0; earlier < i; ++earlier) {
      if (!SameIgnoringCase(Wide(sources[earlier].SheetName), name)) continue;
      const std::string sheet = "the sheet \"" + sources[i].SheetName + "\"";
      if (lstrcmpiA(sources[earlier].Path.c_str(), sources[i].Path.c_str()) == 0) {
        return sources[i].Path + " is given twice, and both would be " + sheet + "; give one another name with --sheet";
      }
      return sources[earlier].Path + " and " + sources[i].Path + " would both be " + sheet +
             " (sheet names are the same whatever their letter case); give one another name with --sheet";
    }
  }
  return {};
}
