/*
 * Converts the values written in a data block to typed cells by column type, and writes cells back
 * as text. CDwColumnType::Parse turns a `type=` spelling into a base type, a size and a Known
 * flag. ConvertDataValue uses that base type to pick a check: the local number, integer, date and
 * time validators run before any strtoll, strtoull or strtod call, so the library only sees text
 * already known to be well formed. AppendDataValue visits the cell variant to write it.
 * FormatDouble and FormatFloat choose the fewest digits that read back to the same value.
 */
#include "dwsyntax/dw_data.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dwsyntax/dw_attributes.h"
#include "dwsyntax/dw_text.h"

namespace pbrt::dwsyntax {

namespace {

// [+-] digits [. digits] [e [+-] digits], at least one mantissa digit.
bool IsNumberText(std::string_view text, bool allowExponent) {
  // Digits are counted on both sides of the dot, so "5." and ".5" pass but ".", "+" and "" fail.
  // The whole text must be used: "-3.5e+2" passes, while "1e" and "1x" fail. With allowExponent
  // false, "1e5" stops at 'e' and fails.
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsAsciiDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

bool IsIntegerText(std::string_view text) {
  // An empty text or a lone sign leaves nothing to check and is rejected.
  size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!IsAsciiDigit(text[i])) return false;
  }
  return true;
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
  // On a non-digit, pos is not moved, though value may already hold the digits read before it.
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!IsAsciiDigit(text[pos + i])) return false;
    value = value * 10 + (text[pos + i] - '0');
  }
  pos += count;
  return true;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 1900 is not a leap year, 2000 is. kDays is indexed by month - 1, so callers
  // must check that month is 1..12 first.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ParseDate(std::string_view text, size_t& pos, CDwDate& date) {
  if (!ReadDigits(text, pos, 4, date.Year)) return false;
  // The second separator must match the first, so "2024-01/05" fails.
  char separator = pos < text.size() ? text[pos] : 0;
  if (separator != '-' && separator != '/') return false;
  ++pos;
  if (!ReadDigits(text, pos, 2, date.Month) || pos >= text.size() || text[pos] != separator) return false;
  ++pos;
  if (!ReadDigits(text, pos, 2, date.Day)) return false;
  // Month is checked before DaysInMonth runs, because && stops early. Example: "2023-02-29" gets a
  // limit of 28 and fails.
  return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

bool ParseTime(std::string_view text, size_t& pos, CDwTime& time) {
  // The hour may have one digit when a colon follows it: "9:30" reads one digit, "09:30" reads
  // two.
  size_t hourDigits = (pos + 1 < text.size() && text[pos + 1] == ':') ? 1 : 2;
  if (!ReadDigits(text, pos, hourDigits, time.Hour)) return false;
  if (pos >= text.size() || text[pos] != ':') return false;
  ++pos;
  if (!ReadDigits(text, pos, 2, time.Minute)) return false;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!ReadDigits(text, pos, 2, time.Second)) return false;
    // Data blocks write the fraction after a colon, the data text after a dot.
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ':')) {
      ++pos;
      size_t start = pos;
      int fraction = 0;
      // At most six fraction digits are read. The check below rejects a seventh digit, and also a
      // separator with no digit after it.
      while (pos < text.size() && IsAsciiDigit(text[pos]) && pos - start < 6)
        fraction = fraction * 10 + (text[pos++] - '0');
      if (pos == start || (pos < text.size() && IsAsciiDigit(text[pos]))) return false;
      // Pads the fraction to microseconds: ".5" gives 5, multiplied by 10 five times, so 500000.
      for (size_t n = pos - start; n < 6; ++n) fraction *= 10;
      time.Microsecond = fraction;
    }
  }
  return time.Hour <= 23 && time.Minute <= 59 && time.Second <= 59;
}

void AppendTwo(int value, std::string& out) {
  // Only the last two digits are written, so the value is kept to 0..99 and is zero-padded.
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendDate(const CDwDate& date, std::string& out) {
  char buffer[16];
  // The year is written with at least four digits, so 5 becomes "0005".
  std::snprintf(buffer, sizeof buffer, "%04d-", date.Year % 10000);
  out += buffer;
  AppendTwo(date.Month, out);
  out += '-';
  AppendTwo(date.Day, out);
}

void AppendTime(const CDwTime& time, std::string& out) {
  AppendTwo(time.Hour, out);
  out += ':';
  AppendTwo(time.Minute, out);
  out += ':';
  AppendTwo(time.Second, out);
  // A zero fraction is left out entirely. A nonzero one is always written after a dot, which
  // ParseTime reads back.
  if (time.Microsecond != 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, ".%06d", time.Microsecond % 1000000);
    out += buffer;
  }
}

}  // namespace

// Blanks and tabs are removed and the text is lower-cased before the base is split off at '('. The
// argument must be unsigned digits, at most 9 of them, which keeps atoi inside int range. Size is
// kept even when ')' is missing, but then it does not count as written. Examples: "Char ( 50 )"
// gives "char(50)", Size 50, Known. "long(4)" gives Size 4 but is not Known. "char(50" is not
// Known. A base missing from the table stays Other and not Known.
CDwColumnType CDwColumnType::Parse(std::string_view text) {
  CDwColumnType type;
  for (char c : text) {
    if (c != ' ' && c != '\t') type.Spelling += c;
  }
  type.Spelling = ToLowerAscii(type.Spelling);
  std::string_view spelling = type.Spelling;
  std::string_view base = spelling.substr(0, spelling.find('('));
  bool sizeWritten = false;
  if (base.size() < spelling.size()) {
    std::string_view argument = spelling.substr(base.size() + 1);
    bool closed = !argument.empty() && argument.back() == ')';
    if (closed) argument.remove_suffix(1);
    if (!argument.empty() && argument.size() <= 9 && IsIntegerText(argument) && IsAsciiDigit(argument[0])) {
      type.Size = std::atoi(std::string(argument).c_str());
      sizeWritten = closed;
    }
  }
  struct CTypeName {
    const char* Text;
    EDwBaseType Base;
    bool TakesSize;
  };
  static const CTypeName kNames[] = {
      {"char", EDwBaseType::Char, true},           {"long", EDwBaseType::Long, false},
      {"ulong", EDwBaseType::ULong, false},        {"number", EDwBaseType::Number, false},
      {"real", EDwBaseType::Real, false},          {"decimal", EDwBaseType::Decimal, true},
      {"date", EDwBaseType::Date, false},          {"datetime", EDwBaseType::DateTime, false},
      {"timestamp", EDwBaseType::DateTime, false}, {"time", EDwBaseType::Time, false},
      {"int", EDwBaseType::Other, false},          {"longlong", EDwBaseType::Other, false},
      {"blob", EDwBaseType::Other, false}};
  for (const CTypeName& name : kNames) {
    if (base != name.Text) continue;
    type.Base = name.Base;
    // bare means there was no '(' at all.
    const bool bare = base.size() == spelling.size();
    type.Known = bare || (name.TakesSize && sizeWritten);
  }
  return type;
}

bool operator==(const CDwDecimal& a, const CDwDecimal& b) { return a.Text == b.Text; }

bool IsDateText(std::string_view text) {
  CDwDate date;
  size_t pos = 0;
  return ParseDate(text, pos, date) && pos == text.size();
}

bool IsTimeText(std::string_view text) {
  CDwTime time;
  size_t pos = 0;
  return ParseTime(text, pos, time) && pos == text.size();
}

bool ConvertDataValue(const CDwColumnType& type, std::string_view text, bool quoted, CDwCell& cell,
                      std::string& error) {
  // Only an unquoted null is the null value. A quoted "null" goes on to the column type like any
  // other text.
  if (!quoted && EqualsNoCase(text, "null")) {
    cell = std::monostate{};
    return true;
  }
  // value is trimmed for the checks. Char and Other cells keep the untrimmed text. owned gives
  // strto* a NUL-terminated copy.
  std::string_view value = Trim(text, " \t");
  std::string owned(value);
  switch (type.Base) {
    case EDwBaseType::Char:
    case EDwBaseType::Other:
      cell = std::string(text);
      return true;
    case EDwBaseType::Long: {
      // errno is cleared so that an ERANGE from strtoll can be seen. Values outside int32, such as
      // "2147483648", fail.
      errno = 0;
      long long number = IsIntegerText(value) ? std::strtoll(owned.c_str(), nullptr, 10) : 0;
      if (!IsIntegerText(value) || errno != 0 || number < INT32_MIN || number > INT32_MAX) break;
      cell = static_cast<int32_t>(number);
      return true;
    }
    case EDwBaseType::ULong: {
      errno = 0;
      // A leading '-' is rejected outright, so "-1" and "-0" fail while "+5" passes.
      bool digits = IsIntegerText(value) && value[0] != '-';
      unsigned long long number = digits ? std::strtoull(owned.c_str(), nullptr, 10) : 0;
      if (!digits || errno != 0 || number > UINT32_MAX) break;
      cell = static_cast<uint32_t>(number);
      return true;
    }
    case EDwBaseType::Number:
    case EDwBaseType::Real: {
      // The exponent form is allowed here. Text strtod would take but the check refuses, such as
      // "inf", "nan" or hex, fails. Real narrows the result to float.
      if (!IsNumberText(value, true)) break;
      double number = std::strtod(owned.c_str(), nullptr);
      if (type.Base == EDwBaseType::Real) {
        cell = static_cast<float>(number);
      } else {
        cell = number;
      }
      return true;
    }
    case EDwBaseType::Decimal:
      // Decimals take no exponent. The trimmed text is stored as is, so "1.50" stays "1.50".
      if (!IsNumberText(value, false)) break;
      cell = CDwDecimal{owned};
      return true;
    case EDwBaseType::Date: {
      CDwDate date;
      size_t pos = 0;
      if (!ParseDate(value, pos, date) || pos != value.size()) break;
      cell = date;
      return true;
    }
    case EDwBaseType::Time: {
      CDwTime time;
      size_t pos = 0;
      if (!ParseTime(value, pos, time) || pos != value.size()) break;
      cell = time;
      return true;
    }
    case EDwBaseType::DateTime: {
      CDwDateTime dateTime;
      size_t pos = 0;
      // A date alone is accepted and leaves Time at zero. After the date, blanks and then an
      // optional 'T' may come before the time, as in "2005-02-02 00:00:00:000000".
      if (!ParseDate(value, pos, dateTime.Date)) break;
      if (pos < value.size()) {
        if (value[pos] != ' ' && value[pos] != 'T') break;
        while (pos < value.size() && value[pos] == ' ') ++pos;
        if (pos < value.size() && value[pos] == 'T') ++pos;
        if (!ParseTime(value, pos, dateTime.Time) || pos != value.size()) break;
      }
      cell = dateTime;
      return true;
    }
  }
  // The message quotes the text as given, untrimmed, and names the column's own spelling.
  error = "'" + std::string(text) + "' is not a valid " + type.Spelling + " value";
  return false;
}

std::string FormatDouble(double value) {
  char buffer[40];
  // Tries 15, 16 and then 17 digits and stops at the first that reads back equal; 0.1 stops at
  // "0.1". If none matches, as for NaN, the 17-digit text is kept.
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

std::string FormatFloat(float value) {
  char buffer[40];
  // Same search for float, from 6 to 9 digits.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

// Text is quoted with '"' and escaped through AppendQuotedText with the given lead bytes. A
// datetime always writes its time part, even at midnight, joined to the date by a space.
void AppendDataValue(const CDwCell& cell, std::string& out, const CDwLeadBytes& lead) {
  struct CCellWriter {
    std::string& Out;
    const CDwLeadBytes& Lead;
    void operator()(std::monostate) { Out += "null"; }
    void operator()(const std::string& text) { AppendQuotedText(text, '"', Out, Lead); }
    void operator()(int32_t number) { Out += std::to_string(number); }
    void operator()(uint32_t number) { Out += std::to_string(number); }
    void operator()(double number) { Out += FormatDouble(number); }
    void operator()(float number) { Out += FormatFloat(number); }
    void operator()(const CDwDecimal& number) { Out += number.Text; }
    void operator()(const CDwDate& date) {
      Out += '"';
      AppendDate(date, Out);
      Out += '"';
    }
    void operator()(const CDwTime& time) {
      Out += '"';
      AppendTime(time, Out);
      Out += '"';
    }
    void operator()(const CDwDateTime& dateTime) {
      Out += '"';
      AppendDate(dateTime.Date, Out);
      Out += ' ';
      AppendTime(dateTime.Time, Out);
      Out += '"';
    }
  };
  std::visit(CCellWriter{out, lead}, cell);
}

// Cells compare through variant equality, which needs the same alternative: int32_t 5 and uint32_t
// 5 are not equal, and neither are float and double.
bool operator==(const CDwData& a, const CDwData& b) { return a.ColumnCount == b.ColumnCount && a.Rows == b.Rows; }

}  // namespace pbrt::dwsyntax
