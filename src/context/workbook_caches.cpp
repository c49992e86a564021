// The caches that give each distinct font, number format and cell format of
// a conversion one kit object. Each cache is a working DataStore searched
// with one dwFind over all its rows; a miss makes the kit object and appends
// a row with its key. Values of the stores' ulong columns are searched as
// the unsigned numbers those columns hold, so every stored key finds itself
// again.
#include <cstdint>
#include <string>

#include "abi/pb_words.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using libxl::IBookT;
using libxl::IFontT;
using libxl::IFormatT;

std::string Signed(std::int32_t value) { return std::to_string(value); }
std::string Unsigned(std::int32_t value) { return std::to_string(static_cast<std::uint32_t>(value)); }
std::string Flag(bool value) { return value ? "1" : "0"; }

// The first row of `store` matching `expression`; 0 for none, for an
// expression the runtime cannot evaluate, and without a store.
long FindRow(HWND store, const std::string& expression) {
  return store == nullptr ? 0 : DsFind(store, expression, 1, DsRowCount(store));
}

// The 32-bit word an item holds, truncated as the runtime's number.
std::uint32_t ItemWord(HWND store, long row, const char* column) {
  return static_cast<std::uint32_t>(static_cast<long long>(DsGetItemNumber(store, row, column)));
}

long AddressItem(const void* address) { return static_cast<long>(PbWordFromAddress(address)); }

// The kit colour of a PowerBuilder colour: red, green, blue from the three
// low bytes.
libxl::Color KitColor(IBookT<char>* book, std::int32_t color) {
  return book->MakeColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

IFontT<char>* CConverterContext::GetExcelFont(IBookT<char>* book, const CFontSpec& font) {
  if (book == nullptr) return nullptr;
  const std::string expression = "name='" + DsQuoteText(font.Face) + "' and Size =" + Signed(font.Size) +
                                 " and Color =" + Unsigned(font.Color) + " and Bold =" + Flag(font.Bold) +
                                 " and Italic =" + Flag(font.Italic) + " and Strikeout =" + Flag(font.StrikeOut) +
                                 " and Underline =" + Flag(font.Underline);
  if (const long row = FindRow(FontStore, expression)) {
    return AddressFromPbWord<IFontT<char>>(ItemWord(FontStore, row, "xlFont"));
  }

  IFontT<char>* made = book->CreateFont(nullptr);
  // A refusal (the .xls limits) is not cached: the next request asks again.
  if (made == nullptr || !PbWordFits(made)) return nullptr;
  made->SetName(font.Face.c_str());
  made->SetSize(font.Size);
  // Black stays the kit's default colour.
  if (font.Color > 0) made->SetColor(KitColor(book, font.Color));
  made->SetBold(font.Bold);
  made->SetItalic(font.Italic);
  made->SetStrikeOut(font.StrikeOut);
  made->SetUnderline(font.Underline ? libxl::UNDERLINE_SINGLE : libxl::UNDERLINE_NONE);

  if (FontStore != nullptr) {
    const long row = DsInsertRow(FontStore, 0);
    DsSetItemLong(FontStore, row, "xlFont", AddressItem(made));
    DsSetItemString(FontStore, row, "Name", font.Face);
    DsSetItemLong(FontStore, row, "Size", font.Size);
    DsSetItemLong(FontStore, row, "Color", font.Color);
    DsSetItemLong(FontStore, row, "Bold", font.Bold);
    DsSetItemLong(FontStore, row, "Italic", font.Italic);
    DsSetItemLong(FontStore, row, "Strikeout", font.StrikeOut);
    DsSetItemLong(FontStore, row, "Underline", font.Underline);
  }
  return made;
}

int CConverterContext::GetNumFormat(IBookT<char>* book, const std::string& format) {
  if (format.empty() || book == nullptr) return 0;
  if (const long row = FindRow(NumFormatStore, "Format='" + DsQuoteText(format) + "'")) {
    return static_cast<std::int32_t>(ItemWord(NumFormatStore, row, "xlNumFormat"));
  }
  const int id = book->RegisterNumberFormat(format.c_str());
  if (NumFormatStore != nullptr) {
    const long row = DsInsertRow(NumFormatStore, 0);
    DsSetItemString(NumFormatStore, row, "Format", format);
    DsSetItemLong(NumFormatStore, row, "xlNumFormat", id);
  }
  return id;
}

IFormatT<char>* CConverterContext::GetCellFormat(IBookT<char>* book, const CFormatKey& key) {
  if (book == nullptr) return nullptr;
  std::string expression;
  VisitFormatKeyItems(key, [&](const char* item, std::int32_t value, EFormatKeyItem kind) {
    if (!expression.empty()) expression += " and ";
    expression += item;
    expression += '=';
    expression += kind == EFormatKeyItem::Unsigned ? Unsigned(value) : Signed(value);
  });
  if (const long row = FindRow(CellFormatStore, expression)) {
    return AddressFromPbWord<IFormatT<char>>(ItemWord(CellFormatStore, row, "xlFormat"));
  }

  IFormatT<char>* made = book->CreateFormat(nullptr);
  if (made == nullptr || !PbWordFits(made)) return nullptr;
  made->SetFont(key.Font);
  made->SetNumberFormat(key.NumFormat);
  made->SetHorizontalAlignment(key.AlignH);
  made->SetVerticalAlignment(key.AlignV);
  made->SetWrap(key.Wrap);
  if (key.BkColor > 0) {
    const libxl::Color fill = KitColor(book, key.BkColor);
    made->SetFillPattern(libxl::FILLPATTERN_SOLID);
    made->SetFillColor(fill);
  }
  if (key.BorderLeft > 0) made->SetLeftBorderStyle(key.BorderLeft);
  if (key.BorderRight > 0) made->SetRightBorderStyle(key.BorderRight);
  if (key.BorderTop > 0) made->SetTopBorderStyle(key.BorderTop);
  if (key.BorderBottom > 0) made->SetBottomBorderStyle(key.BorderBottom);
  if (key.BorderLeftColor > 0) made->SetLeftBorderColor(KitColor(book, key.BorderLeftColor));
  if (key.BorderRightColor > 0) made->SetRightBorderColor(KitColor(book, key.BorderRightColor));
  if (key.BorderTopColor > 0) made->SetTopBorderColor(KitColor(book, key.BorderTopColor));
  if (key.BorderBottomColor > 0) made->SetBottomBorderColor(KitColor(book, key.BorderBottomColor));

  if (CellFormatStore != nullptr) {
    const long row = DsInsertRow(CellFormatStore, 0);
    DsSetItemLong(CellFormatStore, row, "xlFormat", AddressItem(made));
    VisitFormatKeyItems(key, [&](const char* item, std::int32_t value, EFormatKeyItem) {
      DsSetItemLong(CellFormatStore, row, item, value);
    });
  }
  return made;
}
