// A value of the DataWindow expression engine: what an item, a literal or an
// evaluated expression holds. Plain data; copying a value copies its text.
#ifndef VELMORA_PBRT_EXPR_DW_VALUE_H_
#define VELMORA_PBRT_EXPR_DW_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dwsyntax/dw_date_time.h"
#include "expr/dw_decimal_number.h"

namespace pbrt::expr {

enum class EDwValueKind : std::uint8_t { Null, Number, String, Boolean, Date, Time, DateTime };

// A date, a time or both: the same record the data cells hold.
using dwsyntax::CDwDateTime;

class CDwValue {
 public:
  CDwValue() = default;  // null

  static CDwValue Number(double value);
  static CDwValue Decimal(const CDwDecimalNumber& value);
  static CDwValue String(std::string_view text);
  static CDwValue Boolean(bool value);
  static CDwValue Date(int year, int month, int day);
  static CDwValue Time(int hour, int minute, int second, int microsecond = 0);
  static CDwValue DateTime(const CDwDateTime& value);

  // The setters keep the text's storage, so that a value refilled for every
  // row of a search does not allocate.
  void SetNull() { ValueKind = EDwValueKind::Null; }
  void SetNumber(double value);
  // A number held exactly; AsNumber gives the double nearest to it.
  void SetDecimal(const CDwDecimalNumber& value);
  void SetString(std::string_view text);
  void SetBoolean(bool value);
  // kind is Date, Time or DateTime.
  void SetDateTime(EDwValueKind kind, const CDwDateTime& value);

  EDwValueKind Kind() const { return ValueKind; }
  bool IsNull() const { return ValueKind == EDwValueKind::Null; }
  bool IsDateLike() const {
    return ValueKind == EDwValueKind::Date || ValueKind == EDwValueKind::Time || ValueKind == EDwValueKind::DateTime;
  }

  // A number of kind Number that is a decimal (decimal columns, literals
  // and arithmetic on them); other numbers are doubles.
  bool IsDecimal() const { return ValueKind == EDwValueKind::Number && Exact; }

  // Each accessor is meaningful only for its kind.
  double AsNumber() const { return NumberValue; }
  const CDwDecimalNumber& AsDecimal() const { return DecimalValue; }
  const std::string& AsString() const { return Text; }
  bool AsBoolean() const { return BooleanValue; }
  const CDwDateTime& AsDateTime() const { return DateTimeValue; }

 private:
  EDwValueKind ValueKind = EDwValueKind::Null;
  bool BooleanValue = false;
  bool Exact = false;
  double NumberValue = 0;
  CDwDecimalNumber DecimalValue;
  CDwDateTime DateTimeValue;
  std::string Text;
};

// A number as a decimal: a decimal itself, or a whole double (a long item,
// a count) exactly. False for any other value.
bool DwAsDecimal(const CDwValue& value, CDwDecimalNumber& out);

// The operands of arithmetic or a comparison worked exactly: true when one is
// a decimal and the other fits one (DwAsDecimal). A decimal beside a double
// with a fraction is worked as doubles, as PowerBuilder does.
bool DwDecimalOperands(const CDwValue& a, const CDwValue& b, CDwDecimalNumber& x, CDwDecimalNumber& y);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_VALUE_H_
