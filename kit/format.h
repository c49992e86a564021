// A kit format: the FormatRecord that the writers read, behind IFormatT.
#ifndef VELMORA_KIT_FORMAT_H_
#define VELMORA_KIT_FORMAT_H_

#include "kit/book_view.h"
#include "kit/font.h"
#include "kit/libxl.h"

namespace kit {

class CBook;

// Getters return Record's fields directly, except the font, which comes from Font.
class CFormat final : public libxl::IFormatT<char> {
 public:
  // index becomes Record.Index. font is used only when model is null; otherwise the model's record
  // and font are copied.
  CFormat(CBook* owner, std::uint32_t index, CFont* font, const CFormat* model);

  bool SetFont(libxl::IFontT<char>* font) override;
  libxl::IFontT<char>* GetFont() const override { return Font; }
  bool SetNumberFormat(int id) override;
  int GetNumberFormat() const override { return Record.NumberFormat; }
  bool SetHorizontalAlignment(int align) override;
  int GetHorizontalAlignment() const override { return Record.AlignH; }
  bool SetVerticalAlignment(int align) override;
  int GetVerticalAlignment() const override { return Record.AlignV; }
  void SetWrap(bool wrap) override { Record.Wrap = wrap; }
  bool GetWrap() const override { return Record.Wrap; }
  // Each side's style and colour setters go through one private helper indexed by a BorderSide.
  // All four sides therefore share the same checks.
  bool SetLeftBorderStyle(int style) override { return SetBorderStyle(kLeft, style); }
  int GetLeftBorderStyle() const override { return Record.BorderStyle[kLeft]; }
  bool SetRightBorderStyle(int style) override { return SetBorderStyle(kRight, style); }
  int GetRightBorderStyle() const override { return Record.BorderStyle[kRight]; }
  bool SetTopBorderStyle(int style) override { return SetBorderStyle(kTop, style); }
  int GetTopBorderStyle() const override { return Record.BorderStyle[kTop]; }
  bool SetBottomBorderStyle(int style) override { return SetBorderStyle(kBottom, style); }
  int GetBottomBorderStyle() const override { return Record.BorderStyle[kBottom]; }
  bool SetLeftBorderColor(libxl::Color color) override { return SetBorderColor(kLeft, color); }
  libxl::Color GetLeftBorderColor() const override { return Record.BorderColor[kLeft]; }
  bool SetRightBorderColor(libxl::Color color) override { return SetBorderColor(kRight, color); }
  libxl::Color GetRightBorderColor() const override { return Record.BorderColor[kRight]; }
  bool SetTopBorderColor(libxl::Color color) override { return SetBorderColor(kTop, color); }
  libxl::Color GetTopBorderColor() const override { return Record.BorderColor[kTop]; }
  bool SetBottomBorderColor(libxl::Color color) override { return SetBorderColor(kBottom, color); }
  libxl::Color GetBottomBorderColor() const override { return Record.BorderColor[kBottom]; }
  bool SetFillPattern(int pattern) override;
  bool SetFillColor(libxl::Color color) override;

  // SetFont compares this with a font's Owner, and SetNumberFormat asks it whether an id is
  // custom.
  CBook* Owner;
  // Changed only together with Record.Font, in SetFont and in the constructor.
  CFont* Font;
  // Record.Font points at the Record member of the CFont held in Font, not at a copy.
  FormatRecord Record;

 private:
  // Accepts styles from BORDERSTYLE_NONE to BORDERSTYLE_DOTTED. Any other value returns false and
  // changes no side.
  bool SetBorderStyle(BorderSide side, int style);
  // Accepts only kColorAutomatic or a colour carrying kColorTag, as IsKitColor decides.
  bool SetBorderColor(BorderSide side, libxl::Color color);
};

}  // namespace kit

#endif  // VELMORA_KIT_FORMAT_H_
