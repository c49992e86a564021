// The workbook model as the file writers read it: plain records, filled by
// the book while the library writes, read only at Save.
//
// Texts meant for the file are UTF-8 here (converted from the ANSI code page
// when they arrived); the caller's ANSI bytes are kept only where a getter
// gives them back.
#ifndef VELMORA_KIT_BOOK_VIEW_H_
#define VELMORA_KIT_BOOK_VIEW_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/cell_store.h"
#include "kit/libxl.h"
#include "kit/row_heights.h"

namespace kit {

enum class FileKind { kXls, kXlsx };

struct FontRecord {
  std::uint32_t Index = 0;  // order of creation; 0 is the standard font
  std::string Name;         // ANSI, as given
  std::string NameUtf8;
  int Size = 11;  // points
  libxl::Color Color = libxl::kColorAutomatic;
  bool Bold = false;
  bool Italic = false;
  bool StrikeOut = false;
  int Underline = libxl::UNDERLINE_NONE;
};

enum BorderSide { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

struct FormatRecord {
  std::uint32_t Index = 0;  // order of creation; 0 is the default format
  const FontRecord* Font = nullptr;
  int NumberFormat = 0;
  int AlignH = libxl::ALIGNH_GENERAL;
  int AlignV = libxl::ALIGNV_BOTTOM;
  bool Wrap = false;
  int BorderStyle[4] = {0, 0, 0, 0};  // by BorderSide
  libxl::Color BorderColor[4] = {0, 0, 0, 0};
  int FillPattern = libxl::FILLPATTERN_NONE;
  libxl::Color FillColor = libxl::kColorAutomatic;
};

struct MergeRange {
  std::uint32_t RowFirst, RowLast, ColFirst, ColLast;
};

enum class PictureKind { kPng, kJpeg, kGif, kBmp };

struct PictureRecord {
  PictureKind Kind = PictureKind::kPng;
  std::vector<unsigned char> Bytes;  // the whole file
  std::uint32_t Width = 0;           // pixels
  std::uint32_t Height = 0;
  double DpiX = 96;  // as the file states it
  double DpiY = 96;
};

struct PicturePlacement {
  std::uint32_t Row = 0, Column = 0;
  int Picture = 0;  // index into BookRecord::Pictures
  std::uint32_t Width = 0, Height = 0;  // target size in pixels
  std::uint32_t OffsetX = 0, OffsetY = 0;
  int Position = libxl::POSITION_MOVE_AND_SIZE;
};

struct SheetRecord {
  std::string Name;  // ANSI, as given
  std::string NameUtf8;
  CCellStore Rows;  // the cells, by row
  std::vector<MergeRange> Merges;
  std::map<std::uint32_t, double> ColumnWidths;  // characters of the default font
  CRowHeights RowHeights;                        // points
  std::vector<std::uint32_t> RowBreaks;          // ascending; a page begins with each row
  bool HasPrintTitles = false;
  std::uint32_t PrintTitleFirst = 0, PrintTitleLast = 0;
  std::uint32_t FrozenRows = 0, FrozenColumns = 0;
  bool ShowGridlines = true;
  double Margin[4] = {0.7, 0.7, 0.75, 0.75};  // inches, by BorderSide
  bool MarginSet[4] = {false, false, false, false};
  int Paper = 0;   // 0: the printer's default
  int Scale = 100;  // percent
  bool Landscape = false;
  std::vector<PicturePlacement> Pictures;
};

struct NumberFormatRecord {
  int Id = 0;
  std::string Text;  // ANSI, as given
  std::string TextUtf8;
};

struct BookRecord {
  FileKind Kind = FileKind::kXlsx;
  bool RgbColors = false;
  const FontRecord* StandardFont = nullptr;
  const FormatRecord* DefaultFormat = nullptr;
  std::vector<const FontRecord*> Fonts;      // by FontRecord::Index
  std::vector<const FormatRecord*> Formats;  // by FormatRecord::Index
  std::vector<NumberFormatRecord> NumberFormats;  // custom ones, ascending ids
  std::vector<libxl::Color> Colors;  // distinct colours made, in order
  std::vector<std::string_view> Texts;  // cell texts by index, UTF-8, each followed by a NUL
  std::vector<PictureRecord> Pictures;
  std::vector<const SheetRecord*> Sheets;
};

}  // namespace kit

#endif  // VELMORA_KIT_BOOK_VIEW_H_
