// One instance of a band written for one data row (or one block of rows of
// an n-up detail) from a sheet row: row heights, background, each object's
// value and look, nested reports, the pictures to place, merges, repeats of
// sparse columns, lines as borders, then every cell record as a kit format.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/check_box_tick.h"
#include "layout/conversion_view.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// The lines' "last row on page" test means the last row when a sheet has
// no pages.
const char kLastRowOnPage[] = "long(describe('datawindow.lastrowonpage'))";

// The first sheet row free below everything a sliding object slides up
// under, as written in this instance (and below its own last instance).
std::int32_t RowBelowAnchors(const CBandObject& object) {
  std::int32_t below = object.LastWrittenRow;
  for (const CBandObject* above : object.SlideUpAnchors) below = std::max(below, above->GetLastWrittenRow());
  return below;
}

// Whether the instance wrote a value (text or number) into a cell; a date
// only as a number (a day before 1900 is a text without the date format).
bool HoldsValue(const std::vector<std::unique_ptr<CCellRecord>>& cells, std::int32_t row, std::int32_t column,
                const std::string& columnType) {
  const bool isDate = columnType == "date" || columnType == "datetime";
  for (const std::unique_ptr<CCellRecord>& cell : cells) {
    if (cell->Row == row && cell->Column == column)
      return isDate ? cell->Kind == kCellNumber : cell->Kind != kCellFormatOnly;
  }
  return false;
}

// Whether an object's look can change from one data row to the next.
bool LookMayChange(const CBandObject& object, const CBand& band) {
  if (!object.FontFaceExpression.empty() || !object.FontHeightExpression.empty() ||
      !object.FontWeightExpression.empty() || !object.FontItalicExpression.empty() ||
      !object.FontUnderlineExpression.empty() || !object.FontStrikeoutExpression.empty() ||
      !object.FormatExpression.empty() || !object.TextColorExpression.empty() || !object.BackColorExpression.empty()) {
    return true;
  }
  // An object without a colour of its own, or in the DataWindow's colour
  // (never written), shows the band's, which an expression changes per row.
  const bool showsBand =
      object.BackColor == kPbTransparent || (band.Layout != nullptr && object.BackColor == band.Layout->BackColor);
  if (showsBand && !band.ColorExpression.empty()) return true;
  if (object.Sparse) return true;
  if (object.TopLine != nullptr && !object.TopLine->VisibleExpression.empty()) return true;
  if (object.BottomLine != nullptr && !object.BottomLine->VisibleExpression.empty()) return true;
  return false;
}

}  // namespace

bool CBand::ConvertsToZero(const std::string& expression, std::int32_t dataRow) const {
  return ReadDecimalInt(Layout->Evaluate(expression, dataRow)) == 0;
}

std::int32_t CBand::WriteRow(std::int32_t dataRow, std::int32_t startRow) {
  if (Layout == nullptr || Sheet == nullptr || Book == nullptr) return 0;
  ClearCells();
  PendingMerges.clear();
  if (RowDependentGeometry) ReevaluateForRow(dataRow);
  Layout->EvaluateExpressionsForRow(dataRow);
  SetRowHeights(Sheet, dataRow, startRow);

  const std::int32_t storeRows = RowStore != nullptr ? static_cast<std::int32_t>(DsRowCount(RowStore)) : 0;
  if (storeRows > 0) PaintBackground(dataRow, startRow, storeRows);
  std::int32_t end = 0;
  for (size_t i = 0; i < Objects.size(); ++i) {
    if (Layout->Progress != nullptr && Layout->Progress->Cancelled) return -1;
    // A nested report cancelled on the way: the instance's cells are
    // dropped even when no object follows to see the cancel.
    if (!WriteObject(i, dataRow, startRow, end)) return -1;
  }
  MergeAroundValues();
  WriteLines(dataRow, startRow, end);
  const std::int32_t used = end - startRow;
  // The instance grew beyond the band's rows: the rules along its bottom
  // follow the new last row.
  if (used > storeRows) StretchLinesToRows(dataRow, startRow, used);
  WriteCellRecords();
  if (FirstInstancePending && (Name == "detail" || IsGroupBand)) {
    CacheFirstInstanceFormats(startRow);
    FirstInstancePending = false;
  }
  return AutoSize ? std::max(used, 0) : std::max(used, storeRows);
}

void CBand::PaintBackground(std::int32_t dataRow, std::int32_t startRow, std::int32_t storeRows) {
  const CDwLayout& layout = *Layout;
  if (!ColorExpression.empty()) BackColor = ResolvePbColor(ReadDecimalInt(layout.Evaluate(ColorExpression, dataRow)));
  if (BackColor <= 0 || BackColor == kPbTransparent || BackColor == layout.BackColor) return;
  const std::int32_t offset = layout.StartColumnOffset();
  for (std::int32_t row = startRow; row < startRow + storeRows; ++row) {
    for (std::int32_t column = layout.MinColumn; column <= layout.MaxColumn; ++column) {
      GetCell(row, offset + column)->BkColor = BackColor;
    }
  }
}

bool CBand::WriteObject(size_t index, std::int32_t dataRow, std::int32_t startRow, std::int32_t& end) {
  CDwLayout& layout = *Layout;
  CBandObject& object = *Objects[index];
  if (!object.VisibleInRow || object.EmptyBox || (object.IsEmpty && object.OverlapsNeighbour)) return true;
  const std::int32_t objectRow = dataRow - 1 + object.RowInDetail;
  if (objectRow > layout.RowCount) return true;
  const std::int32_t offset = layout.StartColumnOffset();
  const std::int32_t firstRow = startRow + object.FirstRow - 1;
  const std::int32_t firstColumn = offset + object.FirstColumn;

  // A hidden object keeps the box of a grid's cell, so the table stays
  // whole.
  auto boxFirstCell = [&] {
    if (IsBoxOrUnderline(object.Border)) PutObjectBorder(object.Border, *GetCell(firstRow, firstColumn));
  };
  if (!object.VisibleExpression.empty() && ConvertsToZero(object.VisibleExpression, objectRow)) {
    if (layout.IsGridStyle()) boxFirstCell();
    return true;
  }
  if (object.NestedLayout != nullptr) {
    const std::int32_t next = WriteNestedReport(object, firstRow);
    end = std::max(end, next);
    return next >= 0;
  }
  if (object.IsPicture || object.IsGraph || object.IsGrabbedPaint) {
    // The picture floats over the cells once they are written; its first
    // cell keeps the frame the object has.
    if (layout.Progress != nullptr && layout.Progress->HasPictures) {
      PlacePicture(&object, objectRow, startRow);
      boxFirstCell();
    }
    return true;
  }
  if (object.FirstRow < 1 || object.LastRow < 1 || object.FirstColumn < 1 || object.LastColumn < 1) return true;

  // A sliding object starts below what it slides up under, as that was
  // written in this instance.
  const std::int32_t top =
      object.SlideUp && !object.SlideUpAnchors.empty() ? RowBelowAnchors(object) : startRow + object.FirstRow - 1;
  const std::int32_t bottom = top + object.LastRow - object.FirstRow;
  const std::int32_t left = firstColumn;
  const std::int32_t right = offset + object.LastColumn;

  bool written = false, repeated = false;
  if (object.Type != kPlaceholderObject && !object.IsEmpty) {
    FillCellValue(&object, top, left, objectRow, written, repeated);
  }
  const bool skipLook = (object.OverlapsNeighbour && !written) ||
                        (!object.OverlapsNeighbour && !written && object.HasGeometryExpressions && object.BoxChanged);
  if (!skipLook) ApplyCellStyle(&object, top, left, objectRow);
  if (layout.IsGridStyle() && object.Sparse && repeated && object.LastWrittenRow > 0 &&
      object.SparseShownRow < dataRow && dataRow > 1) {
    BlankSparseRepeat(object, top, left);
  }
  if (object.LastRow > object.FirstRow || object.LastColumn > object.FirstColumn) {
    MergeObjectCells(object, written, top, bottom, left, right);
  }

  if (written || (!object.AutoSize && !object.OverlapsNeighbour)) end = std::max(end, bottom + 1);
  if (object.Sparse && written && dataRow > 1) {
    for (size_t j = index + 1; j < Objects.size(); ++j) {
      if (Objects[j]->Sparse) Objects[j]->SparseShownRow = dataRow;
    }
  }
  object.LastWrittenRow = bottom + 1;
  return true;
}

std::int32_t CBand::WriteNestedReport(CBandObject& object, std::int32_t firstRow) {
  std::int32_t nestedStart = firstRow;
  if (object.SlideUp && !object.SlideUpAnchors.empty()) {
    // A report that slides up starts below what it slides under, after a
    // spacer row for a gap of at least 25 units.
    const std::int32_t below = RowBelowAnchors(object);
    const std::int32_t gap = object.Y1 - object.SlideUpAnchors.front()->Y2;
    nestedStart = below;
    if (gap >= 25) {
      const long pixels = ConvertPbUnits(gap, EPbUnitsMode::UnitsToPixelsY);
      Sheet->SetRowHeight(below, RowPointsOfPixels(pixels, Context->DpiY), nullptr, false);
      nestedStart = below + 1;
    }
  }
  const std::int32_t next = object.NestedLayout->WriteSheet(Book, Sheet, nestedStart);
  object.LastWrittenRow = next;
  return next;
}

void CBand::BlankSparseRepeat(const CBandObject& object, std::int32_t top, std::int32_t left) {
  // The repeat is blank and the rule between it and the value shown above
  // goes.
  CCellRecord* cell = GetCell(top, left);
  cell->Kind = kCellFormatOnly;
  cell->BorderTop = libxl::BORDERSTYLE_NONE;
  const CCellRecord look = *cell;
  libxl::IFormatT<char>* shown = Sheet->ReadCellFormat(object.LastWrittenRow - 1, left);
  if (shown == nullptr) return;
  CCellRecord* above = GetCell(object.LastWrittenRow - 1, left);
  above->Kind = kCellFormatOnly;
  above->AlignH = shown->GetHorizontalAlignment();
  above->AlignV = shown->GetVerticalAlignment();
  above->Wrap = shown->GetWrap();
  TakeFormatBorders(Book, *shown, *above);
  above->BorderBottom = libxl::BORDERSTYLE_NONE;
  above->Font = look.Font;
  above->BkColor = look.BkColor;
  above->NumberFormat = look.NumberFormat;
}

void CBand::MergeObjectCells(const CBandObject& object, bool written, std::int32_t top, std::int32_t bottom,
                             std::int32_t left, std::int32_t right) {
  if (object.OverlapsNeighbour || object.HasGeometryExpressions) {
    if (written) PendingMerges.push_back(CCellRange{top, bottom, left, right});
    return;
  }
  // Every cell of the range looks like its first, so the merge shows it
  // whole whichever cell the reader takes the look from.
  const CCellRecord corner = *GetCell(top, left);
  for (std::int32_t row = top; row <= bottom; ++row) {
    for (std::int32_t column = left; column <= right; ++column) {
      if (row == top && column == left) continue;
      CCellRecord* cell = GetCell(row, column);
      cell->Kind = corner.Kind;
      cell->AlignH = corner.AlignH;
      cell->AlignV = corner.AlignV;
      cell->Font = corner.Font;
      cell->BkColor = corner.BkColor;
      cell->NumberFormat = corner.NumberFormat;
      cell->Wrap = corner.Wrap;
      if (corner.ReadyFormat != nullptr) {
        TakeFormatBorders(Book, *corner.ReadyFormat, *cell);
      } else {
        CopyBorders(corner, *cell);
      }
    }
  }
  Sheet->MergeCells(top, bottom, left, right);
}

void CBand::MergeAroundValues() {
  for (const CCellRange& range : PendingMerges) {
    std::int32_t bottom = range.Bottom, right = range.Right;
    for (const std::unique_ptr<CCellRecord>& cell : Cells) {
      if (cell->Kind == kCellFormatOnly || (cell->Row == range.Top && cell->Column == range.Left)) continue;
      if (cell->Row < range.Top || cell->Row > bottom || cell->Column < range.Left || cell->Column > right) continue;
      // Another object's value: beside the first cell the range ends left
      // of it, below the first cell above it.
      if (cell->Column > range.Left) {
        right = cell->Column - 1;
      } else {
        bottom = cell->Row - 1;
      }
    }
    if (bottom > range.Top || right > range.Left) Sheet->MergeCells(range.Top, bottom, range.Left, right);
  }
  PendingMerges.clear();
}

void CBand::WriteLines(std::int32_t dataRow, std::int32_t startRow, std::int32_t& end) {
  for (const std::vector<CBandLine*>* lines : {&HorizontalLines, &VerticalLines}) {
    for (CBandLine* line : *lines) {
      if (line->IsCopy || (line->SlidesUp && line->SlideAnchor != nullptr)) continue;
      if (!line->VisibleExpression.empty() &&
          ConvertsToZero(ReplaceAll(line->VisibleExpression, kLastRowOnPage, "rowcount()"), dataRow)) {
        continue;
      }
      if (!line->ColorExpression.empty()) {
        const std::string color = ReplaceAll(line->ColorExpression, kLastRowOnPage, "rowcount()");
        line->Color = ResolvePbColor(ReadDecimalInt(Layout->Evaluate(color, dataRow)));
      }
      ApplyLineBorders(*line, startRow);
      end = std::max(end, startRow + line->LastRow);
    }
  }
}

void CBand::StretchLinesToRows(std::int32_t dataRow, std::int32_t startRow, std::int32_t used) {
  for (CBandLine* line : HorizontalLines) {
    if (line->HorizontalSide != 2 || line->IsCopy) continue;
    if (!line->TopFollowsRowHeight && line->Y1 + 30 < Height && !line->SlidesUp) continue;
    if (!line->VisibleExpression.empty() && ConvertsToZero(line->VisibleExpression, dataRow)) continue;
    if (line->SlidesUp && line->SlideAnchor != nullptr) {
      ApplyLineBorders(*line, line->SlideAnchor->LastWrittenRow - line->SlideAnchor->FirstRow);
    } else if (line->TopFollowsRowHeight) {
      const std::int32_t firstRow = line->FirstRow, lastRow = line->LastRow;
      line->FirstRow = line->LastRow = used;
      ApplyLineBorders(*line, startRow);
      line->FirstRow = firstRow;
      line->LastRow = lastRow;
    }
  }
  for (CBandLine* line : VerticalLines) {
    if (line->IsCopy) continue;
    if (!line->BottomFollowsRowHeight && line->Y2 + 30 < Height) continue;
    if (!line->VisibleExpression.empty() && ConvertsToZero(line->VisibleExpression, dataRow)) continue;
    const std::int32_t lastRow = line->LastRow;
    line->LastRow = used;
    ApplyLineBorders(*line, startRow);
    line->LastRow = lastRow;
  }
}

void CBand::WriteCellRecords() {
  for (const std::unique_ptr<CCellRecord>& cell : Cells) {
    libxl::IFormatT<char>* format = cell->ReadyFormat;
    if (format == nullptr) {
      CFormatKey key;
      PutBorders(*cell, key);
      key.BkColor = std::max(cell->BkColor, 0);
      key.Font = Context->GetExcelFont(Book, cell->Font);
      if (cell->Kind == kCellNumber) key.NumFormat = Context->GetNumFormat(Book, cell->NumberFormat);
      key.AlignH = cell->AlignH;
      key.AlignV = cell->AlignV;
      key.Wrap = cell->Wrap;
      format = Context->GetCellFormat(Book, key);
    }
    if (cell->Kind == kCellText && cell->TickAt >= 0) {
      // A tick the code page cannot hold reaches the sheet in UTF-16.
      const std::wstring text = TextWithTick(cell->Text, static_cast<std::size_t>(cell->TickAt));
      Sheet->WriteWideText(cell->Row, cell->Column, text.c_str(), format, libxl::CELLTYPE_STRING);
    } else if (cell->Kind == kCellText) {
      Sheet->WriteText(cell->Row, cell->Column, cell->Text.c_str(), format, libxl::CELLTYPE_STRING);
    } else if (cell->Kind == kCellNumber) {
      Sheet->WriteNumber(cell->Row, cell->Column, cell->Number, format);
    } else {
      Sheet->ApplyCellFormat(cell->Row, cell->Column, format);
    }
  }
}

void CBand::CacheFirstInstanceFormats(std::int32_t startRow) {
  const std::int32_t offset = Layout->StartColumnOffset();
  for (CBandObject* object : Objects) {
    if (!object->FormatCached || LookMayChange(*object, *this)) continue;
    if (object->FirstColumn < 1 || object->LastColumn < 1 || object->FirstRow < 1 || object->LastRow < 1) continue;
    // An object that slides keeps the format of the cell it was written
    // to in this instance.
    const std::int32_t row = object->SlideUp && !object->SlideUpAnchors.empty()
                                 ? object->LastWrittenRow - 1 - (object->LastRow - object->FirstRow)
                                 : startRow + object->FirstRow - 1;
    // A null first value leaves a cell without the object's number
    // format: that cell's format must not serve the rows that have values.
    if ((object->Type == kDwColumnObject || object->Type == kDwComputeObject) &&
        !HoldsValue(Cells, row, offset + object->FirstColumn, object->ColumnType)) {
      continue;
    }
    object->CachedFormat = Sheet->ReadCellFormat(row, offset + object->FirstColumn);
  }
}
