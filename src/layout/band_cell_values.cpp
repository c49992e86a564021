// The value of one object for one data row in the record of its first cell:
// texts, items by column type, display values, check-box ticks, string
// display masks, and repeats of sparse columns suppressed.
#include <string>

#include "abi/pb_date_time.h"
#include "context/converter_context.h"
#include "context/dw_codes.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/check_box_tick.h"
#include "layout/column_grid.h"
#include "layout/date_display.h"
#include "layout/dw_layout.h"
#include "layout/dw_look_codes.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// The spacing of a tick beside a check box's text on its left, as the
// check boxes show it: two blanks after a char column's text, one after a
// numeric column's.
const char kCharTickSpacing[] = "  ";
const char kNumberTickSpacing[] = " ";

// A cell's text with where its tick stands when the code page has none.
struct CTickedText {
  std::string Text;
  std::int32_t TickAt = -1;
};

// `before` + the tick + `after`.
CTickedText WithTick(const std::string& before, const std::string& after) {
  const CCheckBoxTick& tick = ProcessCheckBoxTick();
  return {before + tick.Bytes + after, tick.StandIn ? static_cast<std::int32_t>(before.size()) : -1};
}

// A ticked box without check-box text.
CTickedText TickAlone() { return WithTick(" ", " "); }

// A check box's text with its tick when value is its On value; the tick
// follows a text on the left, after `spacing`, and precedes one on the
// right.
CTickedText CheckBoxLabel(const CBandObject& object, const std::string& value, const char* spacing) {
  if (value != object.CheckBoxOn) return {object.CheckBoxText};
  return object.CheckBoxLeftText ? WithTick(object.CheckBoxText + spacing, std::string())
                                 : WithTick(std::string(), " " + object.CheckBoxText);
}

// Every text goes into the record with its tick's place (or none), so a
// text written over a ticked one in a shared cell leaves no stale place.
void SetCellText(CCellRecord& cell, const std::string& text, std::int32_t tickAt = -1) {
  cell.Text = text;
  cell.TickAt = tickAt;
}

// Where the stand-in of a bare tick stands in its value after the display
// mask moved it; -1 when the code page holds the tick, or the mask dropped
// it.
std::int32_t StandInAt(const std::string& value) {
  if (!ProcessCheckBoxTick().StandIn) return -1;
  const std::size_t at = value.find(kCheckBoxTickStandIn);
  return at == std::string::npos ? -1 : static_cast<std::int32_t>(at);
}

// A lone carriage return is a line break the sheet would not show.
bool BreakLoneCarriageReturns(std::string& text) {
  if (text.find('\r') == std::string::npos || text.find('\n') != std::string::npos) return false;
  text = ReplaceAll(text, "\r", "\r\n");
  return true;
}

// A string display mask applied as the runtime displays it; no mask, "@"
// and "[General]" leave the value as it is.
std::string ApplyStringMask(const std::string& mask, const std::string& value) {
  if (mask.empty() || mask == "@" || ToLowerText(mask) == "[general]") return value;
  char compiled[256] = {};
  shformatCmplStringMask(compiled, mask.c_str(), sizeof compiled);
  std::string output(mask.size() + 1, '\0');
  shformatString(&output[0], static_cast<long>(output.size()), compiled, value.c_str(), 0);
  output.resize(output.find('\0') == std::string::npos ? output.size() : output.find('\0'));
  return output;
}

// A date, time or datetime item as the sheet's date serial; 0 without a
// book. A datetime without its time is midnight.
double DateSerial(libxl::IBookT<char>* book, const PbDateTime& item, const std::string& type) {
  if (book == nullptr) return 0.0;
  if (type == "time") return book->MakeDateSerial(0, 0, 0, item.Hour, item.Minute, item.Second, 0);
  if (type == "date") return book->MakeDateSerial(item.Year + 1900, item.Month + 1, item.Day, 0, 0, 0, 0);
  const bool hasTime = item.Hour != PbDateTimeNullHour;
  return book->MakeDateSerial(item.Year + 1900, item.Month + 1, item.Day, hasTime ? item.Hour : 0,
                              hasTime ? item.Minute : 0, hasTime ? item.Second : 0, 0);
}

// A sparse column remembers what it showed, and from which row it showed
// a new value.
void NoteSparseValue(CBandObject& object, const std::string& value, bool written, std::int32_t dataRow) {
  if (!object.Sparse) return;
  object.PreviousValue = value;
  if (written) object.SparseShownRow = dataRow;
}

// The object's display format, or its format expression's value for the
// instance.
std::string FormatAtRow(const CDwLayout& layout, const CBandObject& object) {
  return object.FormatExpression.empty() ? object.Format
                                         : layout.GetCachedExpressionValue(object.FormatExpression, object.RowInDetail);
}

}  // namespace

bool CBand::FillTextCell(CBandObject& object, CCellRecord& cell) {
  cell.Kind = kCellText;
  std::string text = object.TextExpression.empty() || Layout == nullptr
                         ? object.Text
                         : Layout->GetCachedExpressionValue(object.TextExpression, object.RowInDetail);
  if (BreakLoneCarriageReturns(text)) object.MultiLine = true;
  if (text.empty()) return false;
  if (!object.MultiLine && object.Alignment == kDwAlignLeft) {
    const std::int32_t columnLeft = Grid != nullptr ? Grid->GetColumnX1(object.FirstColumn) : 0;
    const std::int32_t indent = object.X1 - columnLeft;
    // Spaces stand for the distance from the cell's edge to the text.
    if (object.CharWidth > 0 && indent > object.CharWidth) {
      text.insert(0, static_cast<size_t>(indent / object.CharWidth), ' ');
    }
  }
  SetCellText(cell, text);
  return true;
}

void CBand::FillCellValue(CBandObject* object, std::int32_t sheetRow, std::int32_t sheetColumn, std::int32_t dataRow,
                          bool& written, bool& repeated) {
  written = false;
  repeated = false;
  if (object == nullptr || object->Password) return;
  CCellRecord* cell = GetCell(sheetRow, sheetColumn);
  const std::int32_t breakRow =
      object->Sparse && object->PreviousSparseObject != nullptr ? object->PreviousSparseObject->SparseShownRow : 0;
  // A sparse column shows a value again only after a group change, or when
  // an earlier sparse column showed a new one.
  auto isRepeat = [&](const std::string& value) {
    return object->Sparse && (Layout == nullptr || !Layout->GroupBandWritten) && breakRow < dataRow &&
           value == object->PreviousValue;
  };
  // Writes through `write` unless value repeats; then the cell keeps only
  // its format.
  auto show = [&](const std::string& value, auto write) {
    if (isRepeat(value)) {
      repeated = true;
      cell->Kind = kCellFormatOnly;
      return;
    }
    write();
    written = true;
  };

  if (object->Type == kDwTextObject) {
    written = FillTextCell(*object, *cell);
    return;
  }

  if (object->DisplayValue) {
    cell->Kind = kCellText;
    const std::string value =
        Layout == nullptr ? std::string()
                          : Layout->GetDisplayValue(dataRow, object->ColumnId, object->Name, object->ColumnNameDiffers,
                                                    object->EditStyle, object->ColumnType);
    if (!IsNoValue(value)) show(value, [&] { SetCellText(*cell, value); });
    NoteSparseValue(*object, value, written, dataRow);
    return;
  }

  if ((object->Type != kDwColumnObject && object->Type != kDwComputeObject) || object->ColumnType.empty() ||
      Layout == nullptr) {
    return;
  }
  const std::string& type = object->ColumnType;
  const bool byNumber = object->ColumnId > 0;
  std::string value;

  if (type == "char") {
    cell->Kind = kCellText;
    value =
        byNumber ? Layout->GetItemStringAt(dataRow, object->ColumnId) : Layout->GetItemString(dataRow, object->Name);
    if (object->IsCheckBox && !object->CheckBoxText.empty()) {
      show(value, [&] {
        const CTickedText label = CheckBoxLabel(*object, value, kCharTickSpacing);
        SetCellText(*cell, label.Text, label.TickAt);
      });
    } else {
      const bool ticked = object->IsCheckBox && value == object->CheckBoxOn;
      if (object->IsCheckBox) value = ticked ? TickAlone().Text : std::string();
      value = ApplyStringMask(FormatAtRow(*Layout, *object), value);
      BreakLoneCarriageReturns(value);
      show(value, [&] { SetCellText(*cell, value, ticked ? StandInAt(value) : -1); });
    }
  } else if (type == "datetime" || type == "date" || type == "time") {
    PbDateTime* item = byNumber ? Layout->GetItemDateTimeAt(dataRow, object->ColumnId)
                                : Layout->GetItemDateTime(dataRow, object->Name);
    if (item != nullptr) {
      const bool isNull = CDwLayout::IsNullDateTime(*item, type);
      if (!isNull && type != "time" && !HasDateSerial(*item)) {
        cell->Kind = kCellText;
        value = CDwLayout::DateTimeText(*item, type);
        show(value, [&] { SetCellText(*cell, DateDisplayText(*Layout, *object, *item, dataRow, value)); });
      } else if (!isNull) {
        cell->Kind = kCellNumber;
        value = CDwLayout::DateTimeText(*item, type);
        show(value, [&] { cell->Number = DateSerial(Book, *item, type); });
      }
      ob_free_memory(Context->Session, item);
    }
  } else {
    bool isNull = false;
    const double number = byNumber ? Layout->GetItemNumberAt(dataRow, object->ColumnId, isNull)
                                   : Layout->GetItemNumber(dataRow, object->Name, isNull);
    value = DoubleToString(number);
    if (object->IsCheckBox && !object->CheckBoxText.empty()) {
      cell->Kind = kCellText;
      show(value, [&] {
        const CTickedText label = CheckBoxLabel(*object, value, kNumberTickSpacing);
        SetCellText(*cell, label.Text, label.TickAt);
      });
    } else if (object->IsCheckBox) {
      cell->Kind = kCellText;
      if (value == object->CheckBoxOn) {
        const CTickedText tick = TickAlone();
        show(tick.Text, [&] { SetCellText(*cell, tick.Text, tick.TickAt); });
      }
    } else {
      cell->Kind = kCellNumber;
      show(value, [&] { cell->Number = number; });
    }
    if (isNull) cell->Kind = kCellFormatOnly;
  }

  NoteSparseValue(*object, value, written, dataRow);
}
