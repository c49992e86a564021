// A value of the DataWindow expression engine: what an item, a literal or an
// evaluated expression holds. Plain data; copying a value copies its text.
#ifndef VELMORA_PBRT_EXPR_DW_VALUE_H_
#define VELMORA_PBRT_EXPR_DW_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dwsyntax/dw_date_time.h"

namespace pbrt::expr {

enum class EDwValueKind : std::uint8_t { Null, Number, String, Boolean, Date, Time, DateTime };

// A date, a time or both: the same record the data cells hold.
using dwsyntax::CDwDateTime;

class CDwValue {
 public:
  CDwValue() = default;  // null

  static CDwValue Number(double value);
  static CDwValue String(std::string_view text);
  static CDwValue Boolean(bool value);
  static CDwValue Date(int year, int month, int day);
  static CDwValue Time(int hour, int minute, int second, int microsecond = 0);
  static CDwValue DateTime(const CDwDateTime& value);

  // The setters keep the text's storage, so that a value refilled for every
  // row of a search does not allocate.
  void SetNull() { kind_ = EDwValueKind::Null; }
  void SetNumber(double value);
  void SetString(std::string_view text);
  void SetBoolean(bool value);
  // kind is Date, Time or DateTime.
  void SetDateTime(EDwValueKind kind, const CDwDateTime& value);

  EDwValueKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == EDwValueKind::Null; }
  bool IsDateLike() const {
    return kind_ == EDwValueKind::Date || kind_ == EDwValueKind::Time || kind_ == EDwValueKind::DateTime;
  }

  // Each accessor is meaningful only for its kind.
  double AsNumber() const { return number_; }
  const std::string& AsString() const { return text_; }
  bool AsBoolean() const { return boolean_; }
  const CDwDateTime& AsDateTime() const { return date_time_; }

 private:
  EDwValueKind kind_ = EDwValueKind::Null;
  bool boolean_ = false;
  double number_ = 0;
  CDwDateTime date_time_;
  std::string text_;
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_VALUE_H_
