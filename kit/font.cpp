/*
 * Each font setter checks its input and writes into Record only when the input is valid. Otherwise
 * it returns false and leaves Record as it was. The constructor starts Record as a copy of the
 * model's.
 */
#include "kit/font.h"

#include <cstring>

#include "kit/colors.h"
#include "kit/text_codec.h"

namespace kit {

namespace {

// Excel keeps at most 31 characters of a face name.
constexpr std::size_t kMaxFaceUnits = 31;

}  // namespace

CFont::CFont(CBook* owner, std::uint32_t index, const FontRecord* model) : Owner(owner) {
  if (model != nullptr) Record = *model;
  Record.Index = index;
}

bool CFont::SetName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  std::size_t length = std::strlen(name);
  // Record changes only after this conversion gives a non-empty result, so a name that cannot be
  // converted keeps the old name. Name keeps every byte the caller gave, for GetName.
  std::string utf8 = AnsiToUtf8(name, length, kMaxFaceUnits);
  if (utf8.empty()) return false;
  Record.Name.assign(name, length);
  Record.NameUtf8 = std::move(utf8);
  return true;
}

bool CFont::SetSize(int points) {
  if (points < 1 || points > 409) return false;
  Record.Size = points;
  return true;
}

bool CFont::SetColor(libxl::Color color) {
  if (!IsKitColor(color)) return false;
  Record.Color = color;
  return true;
}

bool CFont::SetUnderline(int kind) {
  if (kind != libxl::UNDERLINE_NONE && kind != libxl::UNDERLINE_SINGLE) return false;
  Record.Underline = kind;
  return true;
}

}  // namespace kit
