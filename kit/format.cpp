/*
 * Each format setter checks its input against the kit's enums, the colour tag or the number-format
 * tables, and only then writes Record. The Font pointer and Record.Font are changed together, so
 * the writers reach the font's record through the format.
 */
#include "kit/format.h"

#include "kit/book.h"
#include "kit/colors.h"
#include "kit/number_formats.h"

namespace kit {

CFormat::CFormat(CBook* owner, std::uint32_t index, CFont* font, const CFormat* model)
    : Owner(owner), Font(font) {
  if (model != nullptr) {
    Record = model->Record;
    // When there is a model, its font wins over the font argument. At least one of the two must
    // supply a font, because Font is dereferenced below.
    Font = model->Font;
  }
  Record.Index = index;
  Record.Font = &Font->Record;
}

bool CFormat::SetFont(libxl::IFontT<char>* font) {
  if (font == nullptr) return false;
  CFont* own = static_cast<CFont*>(font);
  // A font of another book is refused, and Font and Record.Font stay as they were.
  if (own->Owner != Owner) return false;
  Font = own;
  Record.Font = &own->Record;
  return true;
}

bool CFormat::SetNumberFormat(int id) {
  // A built-in id such as 14 passes through BuiltInNumberFormat. Any other id, 5 included, passes
  // only if the owning book reports it as custom.
  if (BuiltInNumberFormat(id) == nullptr && !Owner->IsCustomNumberFormat(id)) return false;
  Record.NumberFormat = id;
  return true;
}

bool CFormat::SetHorizontalAlignment(int align) {
  if (align < libxl::ALIGNH_GENERAL || align > libxl::ALIGNH_RIGHT) return false;
  Record.AlignH = align;
  return true;
}

bool CFormat::SetVerticalAlignment(int align) {
  if (align < libxl::ALIGNV_TOP || align > libxl::ALIGNV_BOTTOM) return false;
  Record.AlignV = align;
  return true;
}

bool CFormat::SetFillPattern(int pattern) {
  if (pattern != libxl::FILLPATTERN_NONE && pattern != libxl::FILLPATTERN_SOLID) return false;
  Record.FillPattern = pattern;
  return true;
}

bool CFormat::SetFillColor(libxl::Color color) {
  if (!IsKitColor(color)) return false;
  Record.FillColor = color;
  return true;
}

bool CFormat::SetBorderStyle(BorderSide side, int style) {
  if (style < libxl::BORDERSTYLE_NONE || style > libxl::BORDERSTYLE_DOTTED) return false;
  // side indexes both border arrays, so one range check serves all four sides.
  Record.BorderStyle[side] = style;
  return true;
}

bool CFormat::SetBorderColor(BorderSide side, libxl::Color color) {
  if (!IsKitColor(color)) return false;
  Record.BorderColor[side] = color;
  return true;
}

}  // namespace kit
