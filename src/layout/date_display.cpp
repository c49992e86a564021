#include "layout/date_display.h"

#include "context/text_helpers.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"

bool HasDateSerial(const PbDateTime& value) {
  const int year = value.Year + 1900;
  // Month counts from 0: 1 is February.
  if (year == 1900) return value.Month > 1;
  return year > 1900 && year <= 9999;
}

std::string DateDisplayText(const CDwLayout& layout, const CBandObject& object, const PbDateTime& value,
                            std::int32_t dataRow, const std::string& fallback) {
  // The object's own format as the DataWindow holds it: the one the layout
  // keeps is already in the sheet's number-format syntax.
  std::string mask, expression;
  layout.DescribeWithExpression(object.Name + ".Format", mask, expression);
  // The expression travels inside single quotes.
  if (!expression.empty()) mask = layout.Evaluate(ReplaceAll(expression, "'", "\""), dataRow);
  if (object.EditStyle == "editmask" && layout.DescribeObject(object.Name, "EditMask.UseFormat") != "yes") {
    mask = layout.DescribeObject(object.Name, "EditMask.Mask");
  }
  const std::string text = FormatDateTime(mask, &value);
  return text.empty() ? fallback : text;
}
