#include "tests/kit/xlsx_parity/lxw_case_writer.h"

#include "kit/xlsx/xlsxwriter_release.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "tests/kit/bmp_file.h"

namespace parity {

namespace {

// The kit's .xlsx books name the standard font in every format.
constexpr char kFontName[] = "Calibri";

bool Failed(const ParityCase& parityCase, const char* call, lxw_error error) {
  std::fprintf(stderr, "%s: libxlsxwriter's %s failed: %s\n", parityCase.Name.c_str(), call, lxw_strerror(error));
  return false;
}

lxw_format* MakeFormat(lxw_workbook* workbook, const FormatSpec& spec, int fontSize) {
  lxw_format* format = workbook_add_format(workbook);
  if (format == nullptr) return nullptr;
  format_set_font_name(format, kFontName);
  format_set_font_size(format, fontSize);
  if (spec.Bold) format_set_bold(format);
  if (!spec.NumberFormat.empty()) format_set_num_format(format, spec.NumberFormat.c_str());
  if (spec.BuiltInNumberFormat != 0)
    format_set_num_format_index(format, static_cast<std::uint8_t>(spec.BuiltInNumberFormat));
  if (spec.AlignRight) format_set_align(format, LXW_ALIGN_RIGHT);
  if (spec.FillRgb != 0) {
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_fg_color(format, spec.FillRgb);
  }
  if (spec.ThinBottomBorder) format_set_bottom(format, LXW_BORDER_THIN);
  return format;
}

// What a sheet writes in one row, in column order: a cell, or a merge at its
// first cell.
struct RowWrite {
  const CellSpec* Cell = nullptr;
  const MergeSpec* Merge = nullptr;
};

// The rows that state a height, with it: rows of a height of their own, and
// every row that gets cells, at the sheet's default height. Without it the
// normal mode measures such a row at 15 points when it places pictures, and
// the constant-memory mode, whose one row object keeps a height once given,
// states none for it after a row of another height. Under pictures, the
// rows that merges cover are stated too, as the kit states them.
std::map<std::uint32_t, double> StatedRows(const SheetSpec& sheet, double defaultPoints) {
  std::set<std::uint32_t> rows;
  for (const CellSpec& cell : sheet.Cells)
    if (cell.Kind != CellKind::kText || !cell.Text.empty() || cell.Format >= 0) rows.insert(cell.Row);
  for (const MergeSpec& merge : sheet.Merges) {
    if (!merge.Text.empty() || merge.Format >= 0) rows.insert(merge.RowFirst);
    if (merge.Format >= 0 || !sheet.Pictures.empty())
      for (std::uint32_t row = merge.RowFirst; row <= merge.RowLast; ++row) rows.insert(row);
  }
  std::map<std::uint32_t, double> stated;
  for (std::uint32_t row : rows) stated[row] = defaultPoints;
  for (const HeightSpec& height : sheet.Heights) stated[height.Row] = height.Points;
  return stated;
}

bool WriteSheet(const ParityCase& parityCase, lxw_workbook* workbook, const std::vector<lxw_format*>& formats,
                const SheetSpec& spec) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, spec.Name.c_str());
  if (sheet == nullptr) return Failed(parityCase, "workbook_add_worksheet", LXW_ERROR_MEMORY_MALLOC_FAILED);
  worksheet_set_default_row(sheet, parityCase.DefaultRowPoints, LXW_FALSE);
  auto formatOf = [&formats](int index) { return index < 0 ? nullptr : formats[static_cast<std::size_t>(index)]; };

  std::map<std::uint32_t, std::map<std::uint32_t, RowWrite>> writes;  // by row, by column
  for (const CellSpec& cell : spec.Cells) writes[cell.Row][cell.Column].Cell = &cell;
  for (const MergeSpec& merge : spec.Merges) writes[merge.RowFirst][merge.ColFirst].Merge = &merge;
  const std::map<std::uint32_t, double> stated = StatedRows(spec, parityCase.DefaultRowPoints);
  std::set<std::uint32_t> rows;
  for (const auto& row : writes) rows.insert(row.first);
  for (const auto& row : stated) rows.insert(row.first);

  // Row by row, as the constant-memory mode takes them.
  for (std::uint32_t row : rows) {
    lxw_error error;
    const auto height = stated.find(row);
    if (height != stated.end() && (error = worksheet_set_row(sheet, row, height->second, nullptr)) != LXW_NO_ERROR)
      return Failed(parityCase, "worksheet_set_row", error);
    const auto cells = writes.find(row);
    if (cells == writes.end()) continue;
    for (const auto& at : cells->second) {
      const lxw_col_t column = static_cast<lxw_col_t>(at.first);
      if (const MergeSpec* merge = at.second.Merge) {
        if ((error = worksheet_merge_range(sheet, merge->RowFirst, static_cast<lxw_col_t>(merge->ColFirst),
                                           merge->RowLast, static_cast<lxw_col_t>(merge->ColLast), merge->Text.c_str(),
                                           formatOf(merge->Format))) != LXW_NO_ERROR)
          return Failed(parityCase, "worksheet_merge_range", error);
        continue;
      }
      const CellSpec& cell = *at.second.Cell;
      switch (cell.Kind) {
        case CellKind::kNumber:
          error = worksheet_write_number(sheet, row, column, cell.Number, formatOf(cell.Format));
          break;
        case CellKind::kText:
          error = worksheet_write_string(sheet, row, column, cell.Text.c_str(), formatOf(cell.Format));
          break;
        default:
          error = worksheet_write_blank(sheet, row, column, formatOf(cell.Format));
          break;
      }
      if (error != LXW_NO_ERROR) return Failed(parityCase, "worksheet_write_*", error);
    }
  }

  int number = 0;
  for (const PictureSpec& picture : spec.Pictures) {
    const std::vector<char> bmp = MakeBmp(picture.PictureWidth, picture.PictureHeight);
    char description[32];
    std::snprintf(description, sizeof description, "Picture %d", ++number);
    lxw_image_options options = {};
    options.x_offset = picture.OffsetX;
    options.y_offset = picture.OffsetY;
    options.x_scale = static_cast<double>(picture.Width) / picture.PictureWidth;
    options.y_scale = static_cast<double>(picture.Height) / picture.PictureHeight;
    options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    options.description = description;
    const lxw_error error =
        worksheet_insert_image_buffer_opt(sheet, picture.Row, static_cast<lxw_col_t>(picture.Column),
                                          reinterpret_cast<const unsigned char*>(bmp.data()), bmp.size(), &options);
    if (error != LXW_NO_ERROR) return Failed(parityCase, "worksheet_insert_image_buffer_opt", error);
  }
  return true;
}

}  // namespace

bool WriteThroughLibrary(const ParityCase& parityCase, const std::string& path, bool constantMemory) {
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) return Failed(parityCase, "workbook_new_opt", LXW_ERROR_CREATING_XLSX_FILE);
  // The Normal style takes the book's standard font, as in the kit's books:
  // libxlsxwriter has no call for it, and gives it the values of its first
  // format (its default cell format, public in lxw_workbook::formats).
  lxw_format* normal = STAILQ_FIRST(workbook->formats);
  format_set_font_name(normal, kFontName);
  format_set_font_size(normal, parityCase.StandardFontSize);

  std::vector<lxw_format*> formats;
  bool written = true;
  for (const FormatSpec& spec : parityCase.Formats) {
    formats.push_back(MakeFormat(workbook, spec, parityCase.StandardFontSize));
    if (formats.back() == nullptr) written = Failed(parityCase, "workbook_add_format", LXW_ERROR_MEMORY_MALLOC_FAILED);
  }
  for (const SheetSpec& sheet : parityCase.Sheets)
    written = written && WriteSheet(parityCase, workbook, formats, sheet);
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) return Failed(parityCase, "workbook_close", closed);
  return written;
}

}  // namespace parity
