// A kit font: the FontRecord that the writers read, behind IFontT.
#ifndef VELMORA_KIT_FONT_H_
#define VELMORA_KIT_FONT_H_

#include "kit/book_view.h"
#include "kit/libxl.h"

namespace kit {

class CBook;

// Every getter reads Record directly, so a getter returns exactly what a setter accepted or what
// the model supplied.
class CFont final : public libxl::IFontT<char> {
 public:
  // index replaces whatever Index the model's record carried. A null model leaves Record at
  // FontRecord's defaults.
  CFont(CBook* owner, std::uint32_t index, const FontRecord* model);

  bool SetName(const char* name) override;
  const char* GetName() const override { return Record.Name.c_str(); }
  bool SetSize(int points) override;
  int GetSize() const override { return Record.Size; }
  bool SetColor(libxl::Color color) override;
  libxl::Color GetColor() const override { return Record.Color; }
  void SetBold(bool bold) override { Record.Bold = bold; }
  bool GetBold() const override { return Record.Bold; }
  void SetItalic(bool italic) override { Record.Italic = italic; }
  bool GetItalic() const override { return Record.Italic; }
  void SetStrikeOut(bool strikeOut) override { Record.StrikeOut = strikeOut; }
  bool GetStrikeOut() const override { return Record.StrikeOut; }
  bool SetUnderline(int kind) override;
  int GetUnderline() const override { return Record.Underline; }

  // CFormat::SetFont compares this with its own Owner and refuses a font of another book.
  CBook* Owner;
  // Formats store the address of this member in their own record, so it must stay at a fixed
  // address while any format refers to it.
  FontRecord Record;
};

}  // namespace kit

#endif  // VELMORA_KIT_FONT_H_
