// The descriptions of a cell's look that the layout hands to the converter
// context's caches: CFontSpec, the key of a kit font, and CFormatKey, the key
// of a kit cell format (which holds the kit font and number format already
// found for the cell).
#ifndef VELMORA_CONTEXT_CELL_FORMAT_KEYS_H_
#define VELMORA_CONTEXT_CELL_FORMAT_KEYS_H_

#include <cstdint>
#include <string>

#include "abi/pb_words.h"
#include "kit/libxl.h"

struct CFontSpec {
  // "宋体" in code page 936: a new cell's face until its object gives one.
  std::string Face = "\xCB\xCE\xCC\xE5";
  std::int32_t Size = 9;   // points
  std::int32_t Color = 0;  // PowerBuilder colour, red in the low byte
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  void Assign(const CFontSpec& other) { *this = other; }
};

// For the background, the border styles and the border colours 0 means
// "not set"; the sheet writer passes only values above 0 there.
struct CFormatKey {
  libxl::IFontT<char>* Font = nullptr;  // from GetExcelFont; null allowed
  std::int32_t NumFormat = 0;           // kit number-format id; 0 is General
  std::int32_t AlignH = 0;              // kit codes
  std::int32_t AlignV = 0;
  bool Wrap = false;
  std::int32_t BkColor = 0;  // 0x00BBGGRR
  std::int32_t BorderLeft = 0;
  std::int32_t BorderRight = 0;
  std::int32_t BorderTop = 0;
  std::int32_t BorderBottom = 0;
  std::int32_t BorderLeftColor = 0;
  std::int32_t BorderRightColor = 0;
  std::int32_t BorderTopColor = 0;
  std::int32_t BorderBottomColor = 0;

  void Clear() { *this = CFormatKey(); }
};

// How a key field's value is written into a search expression: as the signed
// number, or as the unsigned number a ulong column of the cache holds.
enum class EFormatKeyItem { Signed, Unsigned };

// Calls visit(item, value, kind) for every field of the key, in the key's
// order, with the name of the cache column that holds it and its value as a
// 32-bit number (the font as its 32-bit address word, Wrap as 0 or 1). The
// cache's search expression and the row it appends both follow this list.
template <typename FVisit>
void VisitFormatKeyItems(const CFormatKey& key, FVisit&& visit) {
  visit("xlFont", static_cast<std::int32_t>(PbWordFromAddress(key.Font)), EFormatKeyItem::Unsigned);
  visit("xlNumFormat", key.NumFormat, EFormatKeyItem::Signed);
  visit("AlignH", key.AlignH, EFormatKeyItem::Signed);
  visit("AlignV", key.AlignV, EFormatKeyItem::Signed);
  visit("Wrap", key.Wrap ? 1 : 0, EFormatKeyItem::Signed);
  visit("BkColor", key.BkColor, EFormatKeyItem::Unsigned);
  visit("BorderLeft", key.BorderLeft, EFormatKeyItem::Signed);
  visit("BorderRight", key.BorderRight, EFormatKeyItem::Signed);
  visit("BorderTop", key.BorderTop, EFormatKeyItem::Signed);
  visit("BorderBottom", key.BorderBottom, EFormatKeyItem::Signed);
  visit("BorderLeftColor", key.BorderLeftColor, EFormatKeyItem::Unsigned);
  visit("BorderRightColor", key.BorderRightColor, EFormatKeyItem::Unsigned);
  visit("BorderTopColor", key.BorderTopColor, EFormatKeyItem::Unsigned);
  visit("BorderBottomColor", key.BorderBottomColor, EFormatKeyItem::Unsigned);
}

#endif  // VELMORA_CONTEXT_CELL_FORMAT_KEYS_H_
