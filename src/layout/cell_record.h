// One pending cell of the band instance being written: its value and its
// look, filled by the value and style steps and turned into a kit format
// and written when the instance is complete. Made only by CBand::GetCell;
// the band owns it until its next instance starts.
#ifndef VELMORA_LAYOUT_CELL_RECORD_H_
#define VELMORA_LAYOUT_CELL_RECORD_H_

#include <cstdint>
#include <string>

#include "context/cell_format_keys.h"
#include "kit/libxl.h"

// What a record puts into its cell. Not the kit's own kinds of cell: a
// record that is format only gives the cell its look and keeps whatever
// value the cell already holds.
enum ECellKind : std::int32_t {
  kCellFormatOnly = 0,
  kCellText = 1,
  kCellNumber = 2,  // a number or a date serial
};

struct CCellRecord {
  CCellRecord(std::int32_t row, std::int32_t column) : Row(row), Column(column) {}

  std::int32_t Row;     // sheet row, from 0
  std::int32_t Column;  // sheet column, from 0, the start-column offset included
  ECellKind Kind = kCellFormatOnly;
  std::string Text;  // ANSI code page
  // The byte of Text that stands for a check-box tick where the code page
  // has none (the text is then written in UTF-16); -1 when none does.
  std::int32_t TickAt = -1;
  double Number = 0.0;
  CFontSpec Font;
  std::string NumberFormat;                     // empty: General
  std::int32_t AlignH = libxl::ALIGNH_GENERAL;  // the kit's
  std::int32_t AlignV = libxl::ALIGNV_TOP;      // the kit's
  bool Wrap = false;
  std::int32_t BkColor = 0;                           // PowerBuilder colour; 0 or less: none
  std::int32_t BorderLeft = libxl::BORDERSTYLE_NONE;  // the kit's border styles
  std::int32_t BorderRight = libxl::BORDERSTYLE_NONE;
  std::int32_t BorderTop = libxl::BORDERSTYLE_NONE;
  std::int32_t BorderBottom = libxl::BORDERSTYLE_NONE;
  std::int32_t BorderLeftColor = 0;  // PowerBuilder colours; 0 or less: the kit's default
  std::int32_t BorderRightColor = 0;
  std::int32_t BorderTopColor = 0;
  std::int32_t BorderBottomColor = 0;
  libxl::IFormatT<char>* ReadyFormat = nullptr;  // written unchanged when set; owned by the book
};

// A kit colour as the PowerBuilder colour of its red, green and blue.
std::int32_t PbColorOfKitColor(libxl::IBookT<char>* book, libxl::Color color);

// The borders a kit format gives, as the record's fields; the colours only
// where the format sets one.
void TakeFormatBorders(libxl::IBookT<char>* book, const libxl::IFormatT<char>& format, CCellRecord& cell);

// The border styles and colours of another record.
void CopyBorders(const CCellRecord& from, CCellRecord& to);

// The record's borders as a format key's, "not set" (0) for anything below.
void PutBorders(const CCellRecord& cell, CFormatKey& key);

#endif  // VELMORA_LAYOUT_CELL_RECORD_H_
