#include "kit/xls/style_table.h"

#include <windows.h>

#include "kit/biff/unicode_string.h"
#include "kit/colors.h"
#include "kit/number_formats.h"
#include "kit/text_codec.h"
#include "kit/xls/record_types.h"

namespace kit {
namespace xls {

namespace {

constexpr std::uint16_t kAutomaticFontColor = 0x7FFF;
constexpr std::uint16_t kAutomaticForeground = 64;  // system window text
constexpr std::uint16_t kAutomaticBackground = 65;  // system window background
constexpr std::uint16_t kFirstCustomId = 164;

// The currency and accounting formats (ids 5-8 and 41-44) that every file
// states, in their English forms.
struct LocaleFormat {
  std::uint16_t Id;
  const char16_t* Code;
};
const LocaleFormat kLocaleFormats[] = {
    {5, u"\"$\"#,##0_);\\(\"$\"#,##0\\)"},
    {6, u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {7, u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
    {8, u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {41, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {42, u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {43, u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    {44, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
};

bool SameAsDefaultPalette(std::uint32_t rgb) {
  for (int i = biff::CPalette::kFirstIndex; i <= biff::CPalette::kLastIndex; ++i)
    if (biff::CPalette::DefaultRgb(i) == rgb) return true;
  return false;
}

bool IsAsciiText(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The character set of a face: ANSI for a Latin name, else the process's
// own (a face such as 宋体 names a font of that code page).
std::uint8_t FontCharset(const FontRecord& font) {
  if (IsAsciiText(font.NameUtf8)) return ANSI_CHARSET;
  CHARSETINFO info = {};
  if (::TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<ULONG_PTR>(::GetACP())), &info, TCI_SRCCODEPAGE))
    return static_cast<std::uint8_t>(info.ciCharset);
  return DEFAULT_CHARSET;
}

void AppendXf(std::string* bytes, std::uint16_t value) {
  bytes->push_back(static_cast<char>(value & 0xFF));
  bytes->push_back(static_cast<char>(value >> 8));
}

void AppendXf32(std::string* bytes, std::uint32_t value) {
  AppendXf(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  AppendXf(bytes, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

CStyleTable::CStyleTable(const BookRecord& book) : Book(book) {
  try {
    // Colours of the default palette keep their entries; the others then
    // take the entries no colour of the book uses.
    for (int pass = 0; pass < 2; ++pass)
      for (libxl::Color color : book.Colors) {
        if (color == libxl::kColorAutomatic || !IsKitColor(color)) continue;
        const std::uint32_t rgb = ColorRgb(color);
        if (SameAsDefaultPalette(rgb) == (pass == 0))
          Palette.IndexOf(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb));
      }
    FontColors.reserve(book.Fonts.size());
    for (const FontRecord* font : book.Fonts) FontColors.push_back(ColorIndex(font->Color, kAutomaticFontColor));
    XfByFormat.assign(book.Formats.size(), 0);
  } catch (...) {
    Failure = true;
  }
}

std::uint16_t CStyleTable::ColorIndex(libxl::Color color, std::uint16_t automatic) {
  if (color == libxl::kColorAutomatic || !IsKitColor(color)) return automatic;
  const std::uint32_t rgb = ColorRgb(color);
  const int index = Palette.IndexOf(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                    static_cast<std::uint8_t>(rgb));
  return index == biff::CPalette::kNoColor ? automatic : static_cast<std::uint16_t>(index);
}

std::uint16_t CStyleTable::FontIndex(const FontRecord* font) const {
  if (font == nullptr || font->Index == 0 || font->Index >= Book.Fonts.size()) return 0;
  const std::uint32_t index = font->Index + 4;
  return index <= kMaxFontIndex ? static_cast<std::uint16_t>(index) : 0;
}

std::uint16_t CStyleTable::NumberFormatIndex(int id) {
  if (id < kFirstCustomNumberFormat) return BuiltInNumberFormat(id) != nullptr ? static_cast<std::uint16_t>(id) : 0;
  const auto found = FormatIds.find(id);
  if (found != FormatIds.end()) return found->second;
  const std::size_t slot = static_cast<std::size_t>(id - kFirstCustomNumberFormat);
  std::uint16_t fileId = 0;
  if (slot < Book.NumberFormats.size() && CustomFormats.size() < kMaxCustomFormats) {
    std::u16string text;
    if (Utf8ToUtf16(Book.NumberFormats[slot].TextUtf8, &text) && !text.empty() && text.size() <= kMaxFormatCharacters) {
      fileId = static_cast<std::uint16_t>(kFirstCustomId + CustomFormats.size());
      CustomFormats.push_back(id);
    }
  }
  FormatIds.emplace(id, fileId);
  return fileId;
}

static std::string DefaultCellXf() {
  // Everything from the Normal style.
  std::string bytes;
  AppendXf(&bytes, 0);
  AppendXf(&bytes, 0);
  AppendXf(&bytes, 0x0001);  // locked, parent: the Normal style
  AppendXf(&bytes, 0x0020);  // general, bottom
  AppendXf(&bytes, 0x0000);  // no attribute of its own
  AppendXf32(&bytes, 0);
  AppendXf32(&bytes, 0);
  AppendXf(&bytes, static_cast<std::uint16_t>(kAutomaticForeground | (kAutomaticBackground << 7)));
  return bytes;
}

std::string CStyleTable::XfBytes(const FormatRecord* format) {
  if (format == nullptr) return DefaultCellXf();
  std::string bytes;
  bytes.reserve(20);
  AppendXf(&bytes, FontIndex(format->Font));
  AppendXf(&bytes, NumberFormatIndex(format->NumberFormat));
  AppendXf(&bytes, 0x0001);
  const std::uint16_t alignment =
      static_cast<std::uint16_t>((format->AlignH & 0x7) | (format->Wrap ? 0x08 : 0) | ((format->AlignV & 0x7) << 4));
  AppendXf(&bytes, alignment);  // and no rotation
  // No indent; every attribute group is this XF's own.
  AppendXf(&bytes, 0xFC00);
  std::uint32_t style[4], color[4];
  for (int side = kLeft; side <= kBottom; ++side) {
    style[side] = static_cast<std::uint32_t>(format->BorderStyle[side] & 0xF);
    color[side] = style[side] == 0 ? 0 : ColorIndex(format->BorderColor[side], kAutomaticForeground);
  }
  AppendXf32(&bytes, style[kLeft] | (style[kRight] << 4) | (style[kTop] << 8) | (style[kBottom] << 12) |
                         (color[kLeft] << 16) | (color[kRight] << 23));
  const bool solid = format->FillPattern == libxl::FILLPATTERN_SOLID;
  AppendXf32(&bytes, color[kTop] | (color[kBottom] << 7) | (solid ? (1u << 26) : 0));
  const std::uint16_t fore = solid ? ColorIndex(format->FillColor, kAutomaticForeground) : kAutomaticForeground;
  AppendXf(&bytes, static_cast<std::uint16_t>(fore | (kAutomaticBackground << 7)));
  return bytes;
}

std::uint16_t CStyleTable::XfOf(const FormatRecord* format) {
  if (format == nullptr || format->Index >= XfByFormat.size()) return kDefaultXf;
  std::uint16_t& made = XfByFormat[format->Index];
  if (made != 0) return made;
  try {
    std::string bytes = XfBytes(format);
    const auto found = XfByBytes.find(bytes);
    if (found != XfByBytes.end()) {
      made = found->second;
    } else if (XfCount() < kMaxXfs) {
      made = static_cast<std::uint16_t>(XfCount());
      Xfs.push_back(bytes);
      XfByBytes.emplace(std::move(bytes), made);
    } else {
      made = kDefaultXf;
    }
  } catch (...) {
    Failure = true;
    return kDefaultXf;
  }
  return made;
}

void CStyleTable::WriteFont(biff::CRecordStream* stream, const FontRecord& font, bool bold, bool italic) const {
  std::u16string name;
  if (!Utf8ToUtf16(font.NameUtf8, &name) || name.empty()) name = u"Arial";
  if (name.size() > 31) name.resize(31);
  const std::uint16_t color = font.Index < FontColors.size() ? FontColors[font.Index] : kAutomaticFontColor;
  biff::CRecordData data;
  data.U16(static_cast<std::uint16_t>(font.Size * 20))
      // Bold and underline repeat weight and underline kind, as readers
      // of older versions look there.
      .U16(static_cast<std::uint16_t>((bold ? 0x0001 : 0) | (italic ? 0x0002 : 0) |
                                      (font.Underline == libxl::UNDERLINE_SINGLE ? 0x0004 : 0) |
                                      (font.StrikeOut ? 0x0008 : 0)))
      .U16(color)
      .U16(bold ? 700 : 400)
      .U16(0)  // no super- or subscript
      .U8(font.Underline == libxl::UNDERLINE_SINGLE ? 1 : 0)
      .U8(0)  // family unknown
      .U8(FontCharset(font))
      .U8(0);
  biff::AppendShortXLUnicodeString(&data, name);
  stream->Write(kFont, data);
}

void CStyleTable::Write(biff::CRecordStream* stream) const {
  const FontRecord& standard = *Book.StandardFont;
  WriteFont(stream, standard, standard.Bold, standard.Italic);
  WriteFont(stream, standard, true, standard.Italic);
  WriteFont(stream, standard, standard.Bold, true);
  WriteFont(stream, standard, true, true);
  for (std::size_t i = 1; i < Book.Fonts.size() && i + 4 <= kMaxFontIndex; ++i)
    WriteFont(stream, *Book.Fonts[i], Book.Fonts[i]->Bold, Book.Fonts[i]->Italic);

  for (const LocaleFormat& format : kLocaleFormats) {
    biff::CRecordData data;
    data.U16(format.Id);
    biff::AppendXLUnicodeString(&data, format.Code);
    stream->Write(kFormat, data);
  }
  for (std::size_t i = 0; i < CustomFormats.size(); ++i) {
    std::u16string text;
    Utf8ToUtf16(Book.NumberFormats[static_cast<std::size_t>(CustomFormats[i] - kFirstCustomNumberFormat)].TextUtf8,
                &text);
    biff::CRecordData data;
    data.U16(static_cast<std::uint16_t>(kFirstCustomId + i));
    biff::AppendXLUnicodeString(&data, text);
    stream->Write(kFormat, data);
  }

  // Style XFs: the Normal style (0) and the outline styles (1-14).
  for (int i = 0; i < 15; ++i) {
    biff::CRecordData data;
    data.U16(0)
        .U16(0)
        .U16(0xFFF5)
        .U8(0x20)
        .U8(0)
        .U8(0)
        .U8(i == 0 ? 0x00 : 0xF4)
        .U32(0)
        .U32(0)
        .U16(static_cast<std::uint16_t>(kAutomaticForeground | (kAutomaticBackground << 7)));
    stream->Write(kXf, data);
  }
  const std::string plain = DefaultCellXf();
  stream->Write(kXf, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
  for (const std::string& xf : Xfs) stream->Write(kXf, reinterpret_cast<const std::uint8_t*>(xf.data()), xf.size());

  biff::CRecordData normal;
  normal.U16(0x8000).U8(0).U8(0xFF);  // built-in style 0 (Normal) on XF 0
  stream->Write(kStyle, normal);
  if (Palette.IsCustom()) Palette.WriteRecord(stream);
}

}  // namespace xls
}  // namespace kit
