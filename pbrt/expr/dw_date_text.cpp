#include "expr/dw_date_text.h"

#include "dwsyntax/dw_text.h"

namespace pbrt::expr {

namespace {

class CScanner {
 public:
  explicit CScanner(std::string_view text) : Text(text) {}

  bool AtEnd() const { return Pos >= Text.size(); }
  char Peek() const { return AtEnd() ? '\0' : Text[Pos]; }
  void Skip() { ++Pos; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++Pos;
    return true;
  }
  // 1..maxDigits decimal digits; count receives how many were read.
  bool Number(int maxDigits, int& value, int* count = nullptr) {
    int n = 0;
    value = 0;
    while (n < maxDigits && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (Peek() - '0');
      ++Pos;
      ++n;
    }
    if (count) *count = n;
    return n > 0;
  }
  std::size_t Position() const { return Pos; }
  void Reset(std::size_t pos) { Pos = pos; }

 private:
  std::string_view Text;
  std::size_t Pos = 0;
};

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool ScanTime(CScanner& s, CDwDateTime& out) {
  if (!s.Number(2, out.Time.Hour) || !s.Take(':') || !s.Number(2, out.Time.Minute)) return false;
  if (s.Take(':')) {
    if (!s.Number(2, out.Time.Second)) return false;
    if (s.Take('.')) {
      int digits = 0;
      if (!s.Number(6, out.Time.Microsecond, &digits)) return false;
      for (; digits < 6; ++digits) out.Time.Microsecond *= 10;
    }
  }
  return out.Time.Hour <= 23 && out.Time.Minute <= 59 && out.Time.Second <= 59;
}

}  // namespace

bool ParseDwDateTimeText(std::string_view text, EDwValueKind& kind, CDwDateTime& out) {
  out = CDwDateTime();
  CScanner s(dwsyntax::Trim(text, " "));
  int first = 0;
  int digits = 0;
  if (!s.Number(4, first, &digits)) return false;
  if (s.Peek() == ':') {
    s.Reset(0);
    kind = EDwValueKind::Time;
    return ScanTime(s, out) && s.AtEnd();
  }
  char separator = s.Peek();
  if (digits != 4 || (separator != '-' && separator != '/')) return false;
  out.Date.Year = first;
  s.Skip();
  if (!s.Number(2, out.Date.Month) || !s.Take(separator) || !s.Number(2, out.Date.Day)) return false;
  if (out.Date.Month < 1 || out.Date.Month > 12 || out.Date.Day < 1 ||
      out.Date.Day > DaysInMonth(out.Date.Year, out.Date.Month))
    return false;
  kind = EDwValueKind::Date;
  if (s.AtEnd()) return true;
  if (!s.Take(' ') && !s.Take('T')) return false;
  kind = EDwValueKind::DateTime;
  return ScanTime(s, out) && s.AtEnd();
}

}  // namespace pbrt::expr
