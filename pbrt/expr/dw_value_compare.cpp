/*
 * Orders two expression values for the comparison operators. CompareDwValues answers Null first
 * and handles same-kind pairs directly. A text paired with a number or date goes to
 * CompareTextWith, which parses the text as the other side's kind; Reverse flips that result when
 * the text is on the right.
 */
#include "expr/dw_value_compare.h"

#include <cstring>
#include <tuple>

#include "expr/dw_date_text.h"
#include "expr/dw_number_text.h"

namespace pbrt::expr {

namespace {

// Uses only <, so it serves doubles, booleans, sizes and tuples alike.
template <typename T>
EDwOrder Order(const T& a, const T& b) {
  if (a < b) return EDwOrder::Less;
  if (b < a) return EDwOrder::Greater;
  return EDwOrder::Equal;
}

EDwOrder CompareTexts(const std::string& a, const std::string& b) {
  // The common prefix decides first; when it is equal the shorter text comes first, so "ab" <
  // "abc".
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;  // memcmp compares as unsigned bytes
  if (c != 0) return c < 0 ? EDwOrder::Less : EDwOrder::Greater;
  return Order(a.size(), b.size());
}

EDwOrder CompareDates(EDwValueKind ka, const CDwDateTime& a, EDwValueKind kb, const CDwDateTime& b) {
  bool aTime = ka == EDwValueKind::Time;
  bool bTime = kb == EDwValueKind::Time;
  // A time against a date or datetime has no ordering and is a Mismatch.
  if (aTime != bTime) return EDwOrder::Mismatch;
  // A date's time fields are 0, a time's date fields are 0: one ordering fits all.
  return Order(
      std::tie(a.Date.Year, a.Date.Month, a.Date.Day, a.Time.Hour, a.Time.Minute, a.Time.Second, a.Time.Microsecond),
      std::tie(b.Date.Year, b.Date.Month, b.Date.Day, b.Time.Hour, b.Time.Minute, b.Time.Second, b.Time.Microsecond));
}

// a is a text, b is not.
EDwOrder CompareTextWith(const CDwValue& a, const CDwValue& b) {
  if (b.Kind() == EDwValueKind::Number) {
    double number = 0;
    if (!ParseDwNumberText(a.AsString(), number)) return EDwOrder::Mismatch;
    return Order(number, b.AsNumber());
  }
  if (b.IsDateLike()) {
    EDwValueKind kind;
    CDwDateTime dateTime;
    if (!ParseDwDateTimeText(a.AsString(), kind, dateTime)) return EDwOrder::Mismatch;
    return CompareDates(kind, dateTime, b.Kind(), b.AsDateTime());
  }
  return EDwOrder::Mismatch;
}

EDwOrder Reverse(EDwOrder order) {
  if (order == EDwOrder::Less) return EDwOrder::Greater;
  if (order == EDwOrder::Greater) return EDwOrder::Less;
  return order;
}

}  // namespace

EDwOrder CompareDwValues(const CDwValue& a, const CDwValue& b) {
  if (a.IsNull() || b.IsNull()) return EDwOrder::Null;
  EDwValueKind ka = a.Kind();
  EDwValueKind kb = b.Kind();
  if (ka == EDwValueKind::Number && kb == EDwValueKind::Number) {
    CDwDecimalNumber x, y;
    // The comparison is exact when either side is a decimal and both fit one; Compare's sign
    // becomes an order by setting it against 0. Otherwise both sides compare as doubles.
    if (DwDecimalOperands(a, b, x, y)) return Order(CDwDecimalNumber::Compare(x, y), 0);
    return Order(a.AsNumber(), b.AsNumber());
  }
  if (ka == EDwValueKind::String && kb == EDwValueKind::String) return CompareTexts(a.AsString(), b.AsString());
  if (ka == EDwValueKind::Boolean && kb == EDwValueKind::Boolean) return Order(a.AsBoolean(), b.AsBoolean());
  if (a.IsDateLike() && b.IsDateLike()) return CompareDates(ka, a.AsDateTime(), kb, b.AsDateTime());
  if (ka == EDwValueKind::String) return CompareTextWith(a, b);
  // 5 against "7" asks "7" against 5, gets Greater and returns Less.
  if (kb == EDwValueKind::String) return Reverse(CompareTextWith(b, a));
  return EDwOrder::Mismatch;
}

}  // namespace pbrt::expr
