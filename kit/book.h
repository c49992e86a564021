// A kit book: owns the model (BookRecord and everything it points to) and
// implements IBookT on it.
#ifndef VELMORA_KIT_BOOK_H_
#define VELMORA_KIT_BOOK_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/book_limits.h"
#include "kit/book_view.h"
#include "kit/font.h"
#include "kit/format.h"
#include "kit/libxl.h"
#include "kit/sheet.h"
#include "kit/text_table.h"
#include "platform/low_address_arena.h"

namespace kit {

class CBook final : public libxl::IBookT<char> {
 public:
  // Throws std::bad_alloc when the first objects cannot be made.
  explicit CBook(FileKind kind, const BookLimits& limits);
  explicit CBook(FileKind kind) : CBook(kind, LimitsOf(kind)) {}
  ~CBook();

  void UseRgbColors(bool rgb) override { Record.RgbColors = rgb; }
  bool SetStandardFont(const char* name, int size) override;
  const char* GetStandardFont(int* size) const override;
  libxl::ISheetT<char>* AppendSheet(const char* name, libxl::ISheetT<char>* initSheet) override;
  libxl::IFontT<char>* CreateFont(libxl::IFontT<char>* init) override;
  libxl::IFormatT<char>* CreateFormat(libxl::IFormatT<char>* init) override;
  int RegisterNumberFormat(const char* text) override;
  const char* GetNumberFormatText(int id) const override;
  libxl::Color MakeColor(int red, int green, int blue) override;
  void SplitColor(libxl::Color color, int* red, int* green, int* blue) const override;
  double MakeDateSerial(int year, int month, int day, int hour, int minute, int second, int millisecond) const override;
  int LoadPictureFile(const char* path) override;
  int LoadPictureData(const char* data, unsigned size) override;
  bool Save(const char* path, bool useTempFile) override;
  void Destroy() override;

  std::uint32_t MaxRows() const { return Limits.Rows; }
  std::uint32_t MaxColumns() const { return Limits.Columns; }
  std::size_t MaxRowBreaks() const { return Limits.RowBreaks; }
  bool IsCustomNumberFormat(int id) const;
  // Index of the UTF-8 text in the book's text table, adding it when new.
  // Throws std::bad_alloc.
  std::uint32_t InternText(const char* utf8, std::size_t length) { return Texts.Intern(utf8, length); }

  CFormat* DefaultFormat() const { return Default; }
  CFormat* FormatOf(const FormatRecord* record) const { return Formats[record->Index]; }
  const BookRecord& View() const { return Record; }

 private:
  const BookLimits Limits;
  platform::CLowAddressArena Arena;  // fonts and formats; destroyed last among what uses it
  BookRecord Record;
  CFont* StandardFont = nullptr;
  CFormat* Default = nullptr;
  std::vector<CFont*> Fonts;
  std::vector<CFormat*> Formats;
  std::vector<std::unique_ptr<CSheet>> Sheets;
  std::unordered_map<std::string, int> NumberFormatIds;  // ANSI text -> id
  CTextTable Texts{&Record.Texts};
  std::unordered_set<libxl::Color> ColorsMade;
};

}  // namespace kit

#endif  // VELMORA_KIT_BOOK_H_
