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
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout/layout_progress.h"
#include "layout/layout_text.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// The lines' "last row on page" test means the last row when a sheet has
// no pages.
const char kLastRowOnPage[] = "long(describe('datawindow.lastrowonpage'))";

std::int32_t PbColorOf(libxl::IBookT<char>* book, libxl::Color color) {
  int r = 0, g = 0, b = 0;
  book->SplitColor(color, &r, &g, &b);
  return static_cast<std::int32_t>(r + 256 * g + 65536 * b);
}

// The borders a format gives, as a record's fields (colours only where set).
void TakeBorders(libxl::IBookT<char>* book, const libxl::IFormatT<char>& format, CCellRecord& cell) {
  cell.BorderLeft = format.GetLeftBorderStyle();
  cell.BorderRight = format.GetRightBorderStyle();
  cell.BorderTop = format.GetTopBorderStyle();
  cell.BorderBottom = format.GetBottomBorderStyle();
  if (format.GetLeftBorderColor() > 0) cell.BorderLeftColor = PbColorOf(book, format.GetLeftBorderColor());
  if (format.GetRightBorderColor() > 0) cell.BorderRightColor = PbColorOf(book, format.GetRightBorderColor());
  if (format.GetTopBorderColor() > 0) cell.BorderTopColor = PbColorOf(book, format.GetTopBorderColor());
  if (format.GetBottomBorderColor() > 0) cell.BorderBottomColor = PbColorOf(book, format.GetBottomBorderColor());
}

// The first sheet row free below everything a sliding object slides up
// under, as written in this instance (and below its own last instance).
std::int32_t RowBelowAnchors(const CBandObject& object) {
  std::int32_t below = object.LastWrittenRow;
  for (const CBandObject* above : object.SlideUpAnchors) below = std::max(below, above->GetLastWrittenRow());
  return below;
}

// Whether the instance wrote a value (text or number) into a cell.
bool HoldsValue(const std::vector<std::unique_ptr<CCellRecord>>& cells, std::int32_t row, std::int32_t column) {
  for (const std::unique_ptr<CCellRecord>& cell : cells) {
    if (cell->Row == row && cell->Column == column) return cell->Kind != 0;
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
  CDwLayout& layout = *Layout;
  const bool gridLike = layout.IsGridStyle();
  const std::int32_t offset = layout.StartColumnOffset();
  std::int32_t end = 0;

  ClearCells();
  if (RowDependentGeometry) ReevaluateForRow(dataRow);
  layout.EvaluateExpressionsForRow(dataRow);
  SetRowHeights(Sheet, dataRow, startRow);

  const std::int32_t storeRows = RowStore != nullptr ? static_cast<std::int32_t>(DsRowCount(RowStore)) : 0;
  if (storeRows > 0) {
    if (!ColorExpression.empty()) BackColor = ResolvePbColor(ReadDecimalInt(layout.Evaluate(ColorExpression, dataRow)));
    if (BackColor > 0 && BackColor != kPbTransparent && BackColor != layout.BackColor) {
      for (std::int32_t row = startRow; row < startRow + storeRows; ++row) {
        for (std::int32_t column = layout.MinColumn; column <= layout.MaxColumn; ++column) {
          GetCell(row, offset + column)->BkColor = BackColor;
        }
      }
    }
  }

  for (size_t i = 0; i < Objects.size(); ++i) {
    CBandObject& object = *Objects[i];
    if (layout.Progress != nullptr && layout.Progress->Cancelled) return -1;
    if (!object.VisibleInRow || object.EmptyBox || (object.IsEmpty && object.OverlapsNeighbour)) continue;
    const std::int32_t objectRow = dataRow - 1 + object.RowInDetail;
    if (objectRow > layout.RowCount) continue;
    const std::int32_t firstRow = startRow + object.FirstRow - 1;
    const std::int32_t firstColumn = offset + object.FirstColumn;

    // A hidden object keeps the box of a grid's cell, so the table stays
    // whole.
    auto boxFirstCell = [&] {
      if (object.Border == 2) {
        CCellRecord* cell = GetCell(firstRow, firstColumn);
        cell->BorderLeft = cell->BorderRight = cell->BorderTop = cell->BorderBottom = 1;
      } else if (object.Border == 4) {
        GetCell(firstRow, firstColumn)->BorderBottom = 1;
      }
    };
    if (!object.VisibleExpression.empty() && ConvertsToZero(object.VisibleExpression, objectRow)) {
      if (gridLike) boxFirstCell();
      continue;
    }

    if (object.NestedLayout != nullptr) {
      std::int32_t nestedStart = firstRow;
      if (object.SlideUp && !object.SlideUpAnchors.empty()) {
        const std::int32_t below = RowBelowAnchors(object);
        const std::int32_t gap = object.Y1 - object.SlideUpAnchors.front()->Y2;
        nestedStart = below;
        if (gap >= 25) {
          const long pixels = FN_ConvertUnits(gap, 4);
          const double points = (pixels * 1440 / Context->DpiY) / 20.0;
          Sheet->SetRowHeight(below, points, nullptr, false);
          nestedStart = below + 1;
        }
      }
      const std::int32_t next = object.NestedLayout->WriteSheet(Book, Sheet, nestedStart);
      object.LastWrittenRow = next;
      end = std::max(end, next);
      continue;
    }

    if (object.IsPicture || object.IsGraph || object.IsGrabbedPaint) {
      // The picture floats over the cells once they are written; its first
      // cell keeps the frame the object has.
      if (layout.Progress != nullptr && layout.Progress->HasPictures) {
        PlacePicture(&object, objectRow, startRow);
        boxFirstCell();
      }
      continue;
    }

    if (object.FirstRow < 1 || object.LastRow < 1 || object.FirstColumn < 1 || object.LastColumn < 1) continue;
    std::int32_t k = startRow + object.FirstRow;
    // A sliding object starts below what it slides up under, as that was
    // written in this instance.
    if (object.SlideUp && !object.SlideUpAnchors.empty()) {
      k = RowBelowAnchors(object) + 1;
    }
    const std::int32_t top = k - 1;
    const std::int32_t bottom = top + object.LastRow - object.FirstRow;
    const std::int32_t left = firstColumn;
    const std::int32_t right = offset + object.LastColumn;

    bool written = false, repeated = false;
    if (object.Type != "tempobj" && !object.IsEmpty) FillCellValue(&object, top, left, objectRow, written, repeated);
    const bool skipLook = (object.OverlapsNeighbour && !written) ||
                          (!object.OverlapsNeighbour && !written && object.HasGeometryExpressions && object.BoxChanged);
    if (!skipLook) ApplyCellStyle(&object, top, left, objectRow);

    if (gridLike && object.Sparse && repeated && object.LastWrittenRow > 0 && object.SparseShownRow < dataRow &&
        dataRow > 1) {
      // The repeat is blank and the rule between it and the value shown
      // above goes.
      CCellRecord* cell = GetCell(top, left);
      cell->Kind = 0;
      cell->BorderTop = 0;
      const CCellRecord look = *cell;
      libxl::IFormatT<char>* shown = Sheet->ReadCellFormat(object.LastWrittenRow - 1, left);
      if (shown != nullptr) {
        CCellRecord* above = GetCell(object.LastWrittenRow - 1, left);
        above->Kind = 0;
        above->AlignH = shown->GetHorizontalAlignment();
        above->AlignV = shown->GetVerticalAlignment();
        above->Wrap = shown->GetWrap();
        TakeBorders(Book, *shown, *above);
        above->BorderBottom = 0;
        above->Font = look.Font;
        above->BkColor = look.BkColor;
        above->NumberFormat = look.NumberFormat;
      }
    }

    if (object.LastRow > object.FirstRow || object.LastColumn > object.FirstColumn) {
      if (object.OverlapsNeighbour || object.HasGeometryExpressions) {
        if (written) Sheet->MergeCells(top, bottom, left, right);
      } else {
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
              TakeBorders(Book, *corner.ReadyFormat, *cell);
            } else {
              cell->BorderLeft = corner.BorderLeft;
              cell->BorderRight = corner.BorderRight;
              cell->BorderTop = corner.BorderTop;
              cell->BorderBottom = corner.BorderBottom;
              cell->BorderLeftColor = corner.BorderLeftColor;
              cell->BorderRightColor = corner.BorderRightColor;
              cell->BorderTopColor = corner.BorderTopColor;
              cell->BorderBottomColor = corner.BorderBottomColor;
            }
          }
        }
        Sheet->MergeCells(top, bottom, left, right);
      }
    }

    if (written || (!object.AutoSize && !object.OverlapsNeighbour)) end = std::max(end, bottom + 1);
    if (object.Sparse && written && dataRow > 1) {
      for (size_t j = i + 1; j < Objects.size(); ++j) {
        if (Objects[j]->Sparse) Objects[j]->SparseShownRow = dataRow;
      }
    }
    object.LastWrittenRow = bottom + 1;
  }

  for (const std::vector<CBandLine*>* lines : {&HorizontalLines, &VerticalLines}) {
    for (CBandLine* line : *lines) {
      if (line->IsCopy || (line->SlidesUp && line->SlideAnchor != nullptr)) continue;
      if (!line->VisibleExpression.empty() &&
          ConvertsToZero(ReplaceAll(line->VisibleExpression, kLastRowOnPage, "rowcount()"), dataRow)) {
        continue;
      }
      if (!line->ColorExpression.empty()) {
        const std::string color = ReplaceAll(line->ColorExpression, kLastRowOnPage, "rowcount()");
        line->Color = ResolvePbColor(ReadDecimalInt(layout.Evaluate(color, dataRow)));
      }
      ApplyLineBorders(*line, startRow);
      end = std::max(end, startRow + line->LastRow);
    }
  }

  const std::int32_t used = end - startRow;
  if (used > storeRows) {
    // The instance grew beyond the band's rows: the rules along its bottom
    // follow the new last row.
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

  for (const std::unique_ptr<CCellRecord>& cell : Cells) {
    libxl::IFormatT<char>* format = cell->ReadyFormat;
    if (format == nullptr) {
      CFormatKey key;
      key.BorderLeft = std::max(cell->BorderLeft, 0);
      key.BorderRight = std::max(cell->BorderRight, 0);
      key.BorderTop = std::max(cell->BorderTop, 0);
      key.BorderBottom = std::max(cell->BorderBottom, 0);
      key.BorderLeftColor = std::max(cell->BorderLeftColor, 0);
      key.BorderRightColor = std::max(cell->BorderRightColor, 0);
      key.BorderTopColor = std::max(cell->BorderTopColor, 0);
      key.BorderBottomColor = std::max(cell->BorderBottomColor, 0);
      key.BkColor = std::max(cell->BkColor, 0);
      key.Font = Context->GetExcelFont(Book, cell->Font);
      if (cell->Kind == 2) key.NumFormat = Context->GetNumFormat(Book, cell->NumberFormat);
      key.AlignH = cell->AlignH;
      key.AlignV = cell->AlignV;
      key.Wrap = cell->Wrap;
      format = Context->GetCellFormat(Book, key);
    }
    if (cell->Kind == 1) {
      Sheet->WriteText(cell->Row, cell->Column, cell->Text.c_str(), format, 2);
    } else if (cell->Kind == 2) {
      Sheet->WriteNumber(cell->Row, cell->Column, cell->Number, format);
    } else {
      Sheet->ApplyCellFormat(cell->Row, cell->Column, format);
    }
  }

  const std::int32_t rows = AutoSize ? std::max(used, 0) : std::max(used, storeRows);

  if (FirstInstancePending && (Name == "detail" || IsGroupBand)) {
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
      if ((object->Type == "column" || object->Type == "compute") &&
          !HoldsValue(Cells, row, offset + object->FirstColumn)) {
        continue;
      }
      object->CachedFormat = Sheet->ReadCellFormat(row, offset + object->FirstColumn);
    }
    FirstInstancePending = false;
  }
  return rows;
}
