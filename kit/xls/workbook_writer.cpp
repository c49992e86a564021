#include "kit/xls/workbook_writer.h"

#include <windows.h>

#include <limits>
#include <string>

#include "kit/biff/shared_string_table.h"
#include "kit/cfb/compound_file_writer.h"
#include "kit/default_row_height.h"
#include "kit/text_codec.h"
#include "kit/xls/drawing_writer.h"
#include "kit/xls/globals_writer.h"
#include "kit/xls/sheet_writer.h"
#include "kit/xls/style_table.h"

namespace kit {

namespace {

constexpr std::uint32_t kUnused = std::numeric_limits<std::uint32_t>::max();

// Every format cells use gets its XF, and every text its SST entry (counted
// once per cell), before the globals are written: both tables sit there.
bool CollectStyles(const std::vector<const SheetRecord*>& sheets, const BookRecord& book, xls::CStyleTable* styles,
                   biff::CSharedStringTable* strings, std::vector<std::uint32_t>* sstIndexes) {
  std::vector<std::uint32_t>& uses = *sstIndexes;
  uses.assign(book.Texts.size(), 0);
  RowCells cells;
  for (const SheetRecord* sheet : sheets)
    for (std::uint32_t row = 0; row < sheet->Rows.RowCount(); ++row) {
      sheet->Rows.ReadRow(row, &cells);
      for (const CellRecord& cell : cells) {
        styles->XfOf(cell.Format);
        if (cell.Kind == CellKind::kText && cell.Text < uses.size()) ++uses[cell.Text];
      }
    }
  if (styles->Failed()) return false;
  std::u16string text;
  for (std::size_t i = 0; i < uses.size(); ++i) {
    const std::uint32_t count = uses[i];
    uses[i] = kUnused;
    if (count == 0) continue;
    if (!Utf8ToUtf16(book.Texts[i], &text)) return false;
    for (std::uint32_t n = 0; n < count; ++n) uses[i] = strings->Add(text);
    if (uses[i] == biff::CSharedStringTable::kFailed) return false;
  }
  return true;
}

}  // namespace

bool BuildXlsWorkbookStream(const BookRecord& book, std::vector<std::uint8_t>* out) {
  out->clear();
  try {
    // Excel opens no workbook without a sheet.
    SheetRecord placeholder;
    placeholder.Name = placeholder.NameUtf8 = "Sheet1";
    std::vector<const SheetRecord*> sheets = book.Sheets;
    if (sheets.empty()) sheets.push_back(&placeholder);

    xls::CStyleTable styles(book);
    biff::CSharedStringTable strings;
    std::vector<std::uint32_t> sstIndexes;
    if (styles.Failed() || !CollectStyles(sheets, book, &styles, &strings, &sstIndexes)) return false;

    // A book whose pictures cannot be planned is not saved without them.
    xls::CDrawingWriter pictures(book);
    if (pictures.Failed()) return false;
    const xls::IDrawingParts* drawing = pictures.HasPictures() ? &pictures : nullptr;

    biff::CRecordStream stream;
    std::vector<std::size_t> sheetPositions;
    if (!xls::WriteGlobals(sheets, styles, strings, drawing, &stream, &sheetPositions)) return false;
    xls::SheetContext context;
    context.Styles = &styles;
    context.SstIndexes = &sstIndexes;
    context.DefaultRowTwips = DefaultRowTwips(book.StandardFont->Size);
    context.Drawing = drawing;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      if (stream.Position() > std::numeric_limits<std::uint32_t>::max()) return false;
      stream.Patch32(sheetPositions[i], static_cast<std::uint32_t>(stream.Position()));
      xls::WriteWorksheet(*sheets[i], i, context, &stream);
    }
    // Positions are 32-bit in the format.
    if (stream.Failed() || styles.Failed() || stream.Position() > std::numeric_limits<std::uint32_t>::max())
      return false;
    *out = stream.TakeBytes();
    return true;
  } catch (...) {
    out->clear();
    return false;
  }
}

bool WriteXlsFile(const BookRecord& book, const char* path) {
  try {
    std::vector<std::uint8_t> workbook;
    if (!BuildXlsWorkbookStream(book, &workbook)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    cfb::CCompoundFileWriter file;
    if (!file.AddStream(u"Workbook", std::move(workbook))) {
      SetLastError(ERROR_FILE_TOO_LARGE);
      return false;
    }
    return file.WriteToFile(path);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
}

}  // namespace kit
