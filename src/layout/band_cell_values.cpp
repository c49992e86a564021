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
#include "layout/kit_look_styles.h"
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

// Whether the object shows an item of its DataWindow: a column or computed
// field of a known type.
bool ShowsItem(const CBandObject& object) {
  return (object.Type == kDwColumnObject || object.Type == kDwComputeObject) && !object.ColumnType.empty();
}

bool IsDateOrTimeType(const std::string& columnType) {
  return columnType == "datetime" || columnType == "date" || columnType == "time";
}

// One object's value on its way into its first cell for one data row: what
// the stages below share, the object's item as each type reads it (by
// column number when the object has one, else by name), and the repeat
// test every value of a sparse column passes before it is written.
class CValueFill {
 public:
  CValueFill(const CBandObject& object, CCellRecord& cell, CDwLayout* layout, std::int32_t dataRow, bool& written,
             bool& repeated)
      : Object(object),
        Cell(cell),
        Layout(layout),
        DataRow(dataRow),
        Written(written),
        Repeated(repeated),
        BreakRow(object.Sparse && object.PreviousSparseObject != nullptr ? object.PreviousSparseObject->SparseShownRow
                                                                         : 0) {}

  // Writes through `write` unless the value repeats what the sparse column
  // showed; a repeat leaves the cell only its format.
  template <class Write>
  void Show(const std::string& value, Write write) {
    if (IsRepeat(value)) {
      Repeated = true;
      Cell.Kind = kCellFormatOnly;
      return;
    }
    write();
    Written = true;
  }

  // The object's item at the data row, read only for a column or computed
  // field, which never comes without a layout.
  std::string ItemString() const {
    return Object.ColumnId > 0 ? Layout->GetItemStringAt(DataRow, Object.ColumnId)
                               : Layout->GetItemString(DataRow, Object.Name);
  }
  double ItemNumber(bool& isNull) const {
    return Object.ColumnId > 0 ? Layout->GetItemNumberAt(DataRow, Object.ColumnId, isNull)
                               : Layout->GetItemNumber(DataRow, Object.Name, isNull);
  }
  // Released by the caller with ob_free_memory.
  PbDateTime* ItemDateTime() const {
    return Object.ColumnId > 0 ? Layout->GetItemDateTimeAt(DataRow, Object.ColumnId)
                               : Layout->GetItemDateTime(DataRow, Object.Name);
  }

  const CBandObject& Object;
  CCellRecord& Cell;
  CDwLayout* Layout;
  const std::int32_t DataRow;

 private:
  // A sparse column shows a value again only after a group change, or when
  // an earlier sparse column showed a new one.
  bool IsRepeat(const std::string& value) const {
    return Object.Sparse && (Layout == nullptr || !Layout->GroupBandWritten) && BreakRow < DataRow &&
           value == Object.PreviousValue;
  }

  bool& Written;
  bool& Repeated;
  const std::int32_t BreakRow;  // where the sparse column before this one last showed a new value; 0: none
};

// Whether a check box shows a text of its own beside the tick.
bool HasCheckBoxText(const CBandObject& object) { return object.IsCheckBox && !object.CheckBoxText.empty(); }

// A check box with its text: the label, ticked when value is the On value.
void ShowCheckBoxLabel(CValueFill& fill, const std::string& value, const char* spacing) {
  fill.Show(value, [&] {
    const CTickedText label = CheckBoxLabel(fill.Object, value, spacing);
    SetCellText(fill.Cell, label.Text, label.TickAt);
  });
}

// A column with a code table or a drop-down DataWindow: the text the
// DataWindow displays for the item; no display value ("?", "!" or none)
// writes nothing. The text is what a sparse column compares.
std::string FillDisplayValue(CValueFill& fill) {
  const CBandObject& object = fill.Object;
  fill.Cell.Kind = kCellText;
  const std::string value = fill.Layout == nullptr ? std::string()
                                                   : fill.Layout->GetDisplayValue(fill.DataRow, object.ColumnId,
                                                                                  object.Name, object.ColumnNameDiffers,
                                                                                  object.EditStyle, object.ColumnType);
  if (!IsNoValue(value)) fill.Show(value, [&] { SetCellText(fill.Cell, value); });
  return value;
}

// A char item without check-box text, as the DataWindow shows it: through
// the display mask, its lone carriage returns made line breaks. A check box
// without text shows a bare tick when ticked, else nothing. The text is
// what a sparse column compares.
std::string ShowMaskedText(CValueFill& fill, const std::string& item) {
  const CBandObject& object = fill.Object;
  const bool ticked = object.IsCheckBox && item == object.CheckBoxOn;
  std::string text = !object.IsCheckBox ? item : ticked ? TickAlone().Text : std::string();
  text = ApplyStringMask(FormatAtRow(*fill.Layout, object), text);
  BreakLoneCarriageReturns(text);
  fill.Show(text, [&] { SetCellText(fill.Cell, text, ticked ? StandInAt(text) : -1); });
  return text;
}

// A char item: a check box with text shows its label, anything else the
// masked text. What a sparse column compares comes back.
std::string FillCharItem(CValueFill& fill) {
  fill.Cell.Kind = kCellText;
  const std::string item = fill.ItemString();
  if (!HasCheckBoxText(fill.Object)) return ShowMaskedText(fill, item);
  ShowCheckBoxLabel(fill, item, kCharTickSpacing);
  return item;
}

// A date, time or datetime item: a date serial, or for a day the sheet's
// dates cannot hold the text the DataWindow shows. A null item leaves the
// cell as it is. The item's fixed text (empty for a null one) is what a
// sparse column compares.
std::string FillDateTimeItem(CValueFill& fill, libxl::IBookT<char>* book, PbObThis session) {
  const std::string& type = fill.Object.ColumnType;
  PbDateTime* item = fill.ItemDateTime();
  if (item == nullptr) return std::string();
  std::string value;
  if (!CDwLayout::IsNullDateTime(*item, type)) {
    value = CDwLayout::DateTimeText(*item, type);
    if (type != "time" && !HasDateSerial(*item)) {
      fill.Cell.Kind = kCellText;
      fill.Show(value, [&] {
        SetCellText(fill.Cell, DateDisplayText(*fill.Layout, fill.Object, *item, fill.DataRow, value));
      });
    } else {
      fill.Cell.Kind = kCellNumber;
      fill.Show(value, [&] { fill.Cell.Number = DateSerial(book, *item, type); });
    }
  }
  ob_free_memory(session, item);
  return value;
}

// A numeric item: a check box with text shows its label, one without text
// a bare tick when ticked (else nothing), anything else the number. A null
// item leaves the cell only its format, whatever the case wrote. The
// number's text is what a sparse column compares.
std::string FillNumberItem(CValueFill& fill) {
  const CBandObject& object = fill.Object;
  bool isNull = false;
  const double number = fill.ItemNumber(isNull);
  const std::string value = DoubleToString(number);
  if (HasCheckBoxText(object)) {
    fill.Cell.Kind = kCellText;
    ShowCheckBoxLabel(fill, value, kNumberTickSpacing);
  } else if (object.IsCheckBox) {
    fill.Cell.Kind = kCellText;
    if (value == object.CheckBoxOn) {
      const CTickedText tick = TickAlone();
      fill.Show(tick.Text, [&] { SetCellText(fill.Cell, tick.Text, tick.TickAt); });
    }
  } else {
    fill.Cell.Kind = kCellNumber;
    fill.Show(value, [&] { fill.Cell.Number = number; });
  }
  if (isNull) fill.Cell.Kind = kCellFormatOnly;
  return value;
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
  if (object->Type == kDwTextObject) {
    written = FillTextCell(*object, *cell);
    return;
  }

  CValueFill fill(*object, *cell, Layout, dataRow, written, repeated);
  std::string value;
  if (object->DisplayValue) {
    value = FillDisplayValue(fill);
  } else if (!ShowsItem(*object) || Layout == nullptr) {
    return;
  } else if (object->ColumnType == "char") {
    value = FillCharItem(fill);
  } else if (IsDateOrTimeType(object->ColumnType)) {
    value = FillDateTimeItem(fill, Book, Context->Session);
  } else {
    value = FillNumberItem(fill);
  }
  NoteSparseValue(*object, value, written, dataRow);
}
