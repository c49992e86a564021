#include "kit/xlsx/xlsx_writer.h"

#include "kit/xlsx/xlsxwriter_release.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

#include "kit/book_limits.h"
#include "kit/colors.h"
#include "kit/default_row_height.h"
#include "kit/number_formats.h"
#include "kit/picture_corners.h"
#include "kit/xlsx/sheet_data_stream.h"

namespace kit {

namespace {

// libxlsxwriter's text fields (font names, number formats) hold 127 bytes.
constexpr std::size_t kMaxFieldBytes = LXW_FORMAT_FIELD_LEN - 1;

// A picture's far corner stops at the sheet's last column and row.
constexpr std::uint32_t kLastColumn = kXlsxLimits.Columns - 1;
constexpr std::uint32_t kLastRow = kXlsxLimits.Rows - 1;
static_assert(kXlsxLimits.Columns == LXW_COL_MAX && kXlsxLimits.Rows == LXW_ROW_MAX,
              "an .xlsx sheet holds what libxlsxwriter's worksheet holds");

lxw_color_t LxwColor(libxl::Color color) {
  std::uint32_t rgb = ColorRgb(color);
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;  // 0 means "unset" to libxlsxwriter
}

std::uint8_t LxwBorder(int style) {
  switch (style) {
    case libxl::BORDERSTYLE_THIN:
      return LXW_BORDER_THIN;
    case libxl::BORDERSTYLE_MEDIUM:
      return LXW_BORDER_MEDIUM;
    case libxl::BORDERSTYLE_DASHED:
      return LXW_BORDER_DASHED;
    case libxl::BORDERSTYLE_DOTTED:
      return LXW_BORDER_DOTTED;
    default:
      return LXW_BORDER_NONE;
  }
}

// Makes the workbook's Normal style use the book's standard font.
// libxlsxwriter has no call for it; its default cell format (the first one
// it creates, cell-format index 0, public in lxw_workbook::formats) gives the
// Normal style and font 0 their values, so that format takes the standard
// font. Its table key keeps the empty face it was made with, and every
// format of ours names its face, so none is ever taken for it.
void SetNormalFont(lxw_workbook* workbook, const FontRecord& font) {
  lxw_format* normal = STAILQ_FIRST(workbook->formats);
  if (normal == nullptr) return;
  format_set_font_name(normal, font.NameUtf8.c_str());
  format_set_font_size(normal, font.Size);
}

// Rows that merges cover: with pictures on the sheet they are written with
// the default height even without cells (libxlsxwriter measures a row it
// holds at 15 points otherwise), ascending.
std::vector<std::uint32_t> MergedRows(const SheetRecord& sheet) {
  std::set<std::uint32_t> rows;
  for (const MergeRange& merge : sheet.Merges)
    for (std::uint32_t row = merge.RowFirst; row <= merge.RowLast; ++row) rows.insert(row);
  return std::vector<std::uint32_t>(rows.begin(), rows.end());
}

// libxlsxwriter places pictures when the workbook closes, measuring rows by
// those it holds; in constant-memory mode it has let every streamed row go,
// and would measure each at the default height. The rows of a height of
// their own, down to the lowest row a picture reaches, are given to it again
// outside the streamed data (which is written already), so that pictures
// land on the rows readers show.
bool KeepRowHeightsForPictures(lxw_worksheet* worksheet, const SheetRecord& sheet, double defaultPoints,
                               std::uint32_t defaultRowPixels) {
  std::uint32_t lowest = 0;
  for (const PicturePlacement& placement : sheet.Pictures)
    lowest = std::max(lowest, PlaceCorners(sheet, placement, defaultRowPixels, kLastColumn, kLastRow).RowBottom);
  worksheet->optimize = LXW_FALSE;
  bool kept = true;
  for (auto height = sheet.RowHeights.begin(); kept && height != sheet.RowHeights.end() && height->Row <= lowest;
       ++height)
    kept = worksheet_set_row(worksheet, height->Row, LxwRowHeight(height->Points, defaultPoints), nullptr) ==
           LXW_NO_ERROR;
  worksheet->optimize = LXW_TRUE;
  return kept;
}

// A picture reaching past the last column or row ends at that cell's far
// edge, as in .xls: the corners are measured by the rules both writers
// share (kit/picture_corners.h), and an axis that passes the sheet's end
// starts at its near corner's cell with the size that reaches the edge.
// The offsets and sizes are in pixels.
void ClampToSheet(const SheetRecord& sheet, const PicturePlacement& placement, std::uint32_t defaultRowPixels,
                  lxw_row_t* row, lxw_col_t* column, lxw_image_options* options, double* width, double* height) {
  const CellCorners corners = PlaceCorners(sheet, placement, defaultRowPixels, kLastColumn, kLastRow);
  auto clamp = [](std::uint64_t pixels, std::uint32_t size) -> std::uint64_t {
    return pixels < size ? pixels : (size > 0 ? size - 1 : 0);
  };
  const std::uint32_t left = ColumnPixels(sheet, corners.ColumnLeft);
  const std::uint32_t right = ColumnPixels(sheet, corners.ColumnRight);
  if (corners.PixelsLeft >= left || corners.PixelsRight >= right) {
    const std::uint64_t start = clamp(corners.PixelsLeft, left);
    std::uint64_t span = clamp(corners.PixelsRight, right);
    for (std::uint32_t c = corners.ColumnLeft; c < corners.ColumnRight; ++c) span += ColumnPixels(sheet, c);
    *column = static_cast<lxw_col_t>(corners.ColumnLeft);
    options->x_offset = static_cast<std::int32_t>(start);
    *width = span > start ? static_cast<double>(span - start) : 0;
  }
  const std::uint32_t top = RowPixels(sheet, corners.RowTop, defaultRowPixels);
  const std::uint32_t bottom = RowPixels(sheet, corners.RowBottom, defaultRowPixels);
  if (corners.PixelsTop >= top || corners.PixelsBottom >= bottom) {
    const std::uint64_t start = clamp(corners.PixelsTop, top);
    std::uint64_t span = clamp(corners.PixelsBottom, bottom);
    for (std::uint32_t r = corners.RowTop; r < corners.RowBottom; ++r) span += RowPixels(sheet, r, defaultRowPixels);
    *row = static_cast<lxw_row_t>(corners.RowTop);
    options->y_offset = static_cast<std::int32_t>(start);
    *height = span > start ? static_cast<double>(span - start) : 0;
  }
}

class CXlsxWriter {
 public:
  CXlsxWriter(const BookRecord& book, lxw_workbook* workbook)
      : Book(book),
        Workbook(workbook),
        Formats(book.Formats.size(), nullptr),
        SheetData(book, [this](const FormatRecord* record) { return Format(record); }) {}

  bool WriteSheet(const SheetRecord& sheet);

 private:
  lxw_format* Format(const FormatRecord* record);
  bool WritePictures(lxw_worksheet* worksheet, const SheetRecord& sheet);

  const BookRecord& Book;
  lxw_workbook* Workbook;
  std::vector<lxw_format*> Formats;  // by FormatRecord::Index, made when first used
  CSheetDataStream SheetData;
};

lxw_format* CXlsxWriter::Format(const FormatRecord* record) {
  if (record == nullptr) return nullptr;
  lxw_format*& made = Formats[record->Index];
  if (made != nullptr) return made;
  lxw_format* format = workbook_add_format(Workbook);
  if (format == nullptr) return nullptr;
  const FontRecord& font = *record->Font;
  format_set_font_name(format, font.NameUtf8.c_str());  // at most 31 characters: fits
  format_set_font_size(format, font.Size);
  if (font.Color != libxl::kColorAutomatic) format_set_font_color(format, LxwColor(font.Color));
  if (font.Bold) format_set_bold(format);
  if (font.Italic) format_set_italic(format);
  if (font.StrikeOut) format_set_font_strikeout(format);
  if (font.Underline == libxl::UNDERLINE_SINGLE) format_set_underline(format, LXW_UNDERLINE_SINGLE);

  int id = record->NumberFormat;
  if (id >= kFirstCustomNumberFormat) {
    const std::string& text = Book.NumberFormats[static_cast<std::size_t>(id - kFirstCustomNumberFormat)].TextUtf8;
    if (text.size() <= kMaxFieldBytes) format_set_num_format(format, text.c_str());
  } else if (id > 0) {
    format_set_num_format_index(format, static_cast<std::uint8_t>(id));
  }

  switch (record->AlignH) {
    case libxl::ALIGNH_LEFT:
      format_set_align(format, LXW_ALIGN_LEFT);
      break;
    case libxl::ALIGNH_CENTER:
      format_set_align(format, LXW_ALIGN_CENTER);
      break;
    case libxl::ALIGNH_RIGHT:
      format_set_align(format, LXW_ALIGN_RIGHT);
      break;
    default:
      break;
  }
  // Bottom is the file's own default.
  if (record->AlignV == libxl::ALIGNV_TOP) format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
  if (record->AlignV == libxl::ALIGNV_CENTER) format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
  if (record->Wrap) format_set_text_wrap(format);

  format_set_left(format, LxwBorder(record->BorderStyle[kLeft]));
  format_set_right(format, LxwBorder(record->BorderStyle[kRight]));
  format_set_top(format, LxwBorder(record->BorderStyle[kTop]));
  format_set_bottom(format, LxwBorder(record->BorderStyle[kBottom]));
  if (record->BorderStyle[kLeft] != 0 && record->BorderColor[kLeft] != libxl::kColorAutomatic)
    format_set_left_color(format, LxwColor(record->BorderColor[kLeft]));
  if (record->BorderStyle[kRight] != 0 && record->BorderColor[kRight] != libxl::kColorAutomatic)
    format_set_right_color(format, LxwColor(record->BorderColor[kRight]));
  if (record->BorderStyle[kTop] != 0 && record->BorderColor[kTop] != libxl::kColorAutomatic)
    format_set_top_color(format, LxwColor(record->BorderColor[kTop]));
  if (record->BorderStyle[kBottom] != 0 && record->BorderColor[kBottom] != libxl::kColorAutomatic)
    format_set_bottom_color(format, LxwColor(record->BorderColor[kBottom]));

  if (record->FillPattern == libxl::FILLPATTERN_SOLID) {
    format_set_pattern(format, LXW_PATTERN_SOLID);
    if (record->FillColor != libxl::kColorAutomatic) format_set_fg_color(format, LxwColor(record->FillColor));
  }
  made = format;
  return format;
}

bool CXlsxWriter::WritePictures(lxw_worksheet* worksheet, const SheetRecord& sheet) {
  for (const PicturePlacement& placement : sheet.Pictures) {
    const PictureRecord& picture = Book.Pictures[static_cast<std::size_t>(placement.Picture)];
    lxw_image_options options = {};
    options.x_offset = static_cast<std::int32_t>(placement.OffsetX);
    options.y_offset = static_cast<std::int32_t>(placement.OffsetY);
    lxw_row_t row = placement.Row;
    lxw_col_t column = static_cast<lxw_col_t>(placement.Column);
    double width = placement.Width, height = placement.Height;
    ClampToSheet(sheet, placement, DefaultRowPixels(Book.StandardFont->Size), &row, &column, &options, &width, &height);
    // libxlsxwriter sizes a picture by its stated resolution: scale so that
    // it comes out at the requested pixels.
    options.x_scale = width * picture.DpiX / (96.0 * picture.Width);
    options.y_scale = height * picture.DpiY / (96.0 * picture.Height);
    switch (placement.Position) {
      case libxl::POSITION_ONLY_MOVE:
        options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        break;
      case libxl::POSITION_ABSOLUTE:
        options.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
        break;
      default:
        options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        break;
    }
    char description[32];
    std::snprintf(description, sizeof description, "Picture %d", placement.Picture + 1);
    options.description = description;
    if (worksheet_insert_image_buffer_opt(worksheet, row, column, picture.Bytes.data(), picture.Bytes.size(),
                                          &options) != LXW_NO_ERROR)
      return false;
  }
  return true;
}

bool CXlsxWriter::WriteSheet(const SheetRecord& sheet) {
  lxw_worksheet* worksheet = workbook_add_worksheet(Workbook, sheet.NameUtf8.c_str());
  if (worksheet == nullptr) return false;
  if (!sheet.ShowGridlines) worksheet_gridlines(worksheet, LXW_HIDE_ALL_GRIDLINES);

  for (auto at = sheet.ColumnWidths.begin(); at != sheet.ColumnWidths.end();) {
    auto last = at;
    auto next = std::next(at);
    while (next != sheet.ColumnWidths.end() && next->first == last->first + 1 && next->second == at->second)
      last = next++;
    // A column of no width is hidden, as in .xls: a width of 0 alone still
    // shows its text in some readers.
    lxw_row_col_options options = {};
    options.hidden = at->second > 0 ? LXW_FALSE : LXW_TRUE;
    if (worksheet_set_column_opt(worksheet, static_cast<lxw_col_t>(at->first), static_cast<lxw_col_t>(last->first),
                                 at->second, nullptr, &options) != LXW_NO_ERROR)
      return false;
    at = next;
  }
  // Rows without a height follow the standard font, as in .xls.
  const double defaultPoints = DefaultRowPoints(Book.StandardFont->Size);
  worksheet_set_default_row(worksheet, defaultPoints, LXW_FALSE);

  // Merges first, while no row is written yet: with no text and no format
  // libxlsxwriter only notes their ranges.
  for (const MergeRange& merge : sheet.Merges)
    if (worksheet_merge_range(worksheet, merge.RowFirst, static_cast<lxw_col_t>(merge.ColFirst), merge.RowLast,
                              static_cast<lxw_col_t>(merge.ColLast), "", nullptr) != LXW_NO_ERROR)
      return false;
  // Under pictures the rows that merges cover are written with the default
  // height even without cells.
  const std::vector<std::uint32_t> merged = sheet.Pictures.empty() ? std::vector<std::uint32_t>() : MergedRows(sheet);
  if (!SheetData.Write(worksheet, sheet, defaultPoints, merged)) return false;
  if (!sheet.Pictures.empty() &&
      !KeepRowHeightsForPictures(worksheet, sheet, defaultPoints, DefaultRowPixels(Book.StandardFont->Size)))
    return false;

  if (!sheet.RowBreaks.empty()) {
    std::vector<lxw_row_t> breaks(sheet.RowBreaks.begin(), sheet.RowBreaks.end());
    breaks.push_back(0);  // end of the list
    if (worksheet_set_h_pagebreaks(worksheet, breaks.data()) != LXW_NO_ERROR) return false;
  }
  if (sheet.HasPrintTitles &&
      worksheet_repeat_rows(worksheet, sheet.PrintTitleFirst, sheet.PrintTitleLast) != LXW_NO_ERROR)
    return false;
  if (sheet.FrozenRows != 0 || sheet.FrozenColumns != 0)
    worksheet_freeze_panes(worksheet, sheet.FrozenRows, static_cast<lxw_col_t>(sheet.FrozenColumns));
  // A negative margin keeps libxlsxwriter's default.
  worksheet_set_margins(
      worksheet, sheet.MarginSet[kLeft] ? sheet.Margin[kLeft] : -1, sheet.MarginSet[kRight] ? sheet.Margin[kRight] : -1,
      sheet.MarginSet[kTop] ? sheet.Margin[kTop] : -1, sheet.MarginSet[kBottom] ? sheet.Margin[kBottom] : -1);
  if (sheet.Paper > 0) worksheet_set_paper(worksheet, static_cast<std::uint8_t>(sheet.Paper));
  if (sheet.Scale != 100) worksheet_set_print_scale(worksheet, static_cast<std::uint16_t>(sheet.Scale));
  if (sheet.Landscape) worksheet_set_landscape(worksheet);
  return WritePictures(worksheet, sheet);
}

}  // namespace

bool WriteXlsxFile(const BookRecord& book, const char* path) {
  // Each sheet's rows go to a temporary file as they are written, so that
  // nothing holds a second copy of the sheet.
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path, &options);
  if (workbook == nullptr) return false;
  SetNormalFont(workbook, *book.StandardFont);
  bool written = true;
  try {
    CXlsxWriter writer(book, workbook);
    for (const SheetRecord* sheet : book.Sheets)
      if (!writer.WriteSheet(*sheet)) {
        written = false;
        break;
      }
    // Excel opens no workbook without a sheet.
    if (written && book.Sheets.empty()) written = workbook_add_worksheet(workbook, "Sheet1") != nullptr;
  } catch (...) {
    written = false;
  }
  // Closing also frees the workbook; it writes the file.
  return workbook_close(workbook) == LXW_NO_ERROR && written;
}

}  // namespace kit
