#include "expr/dw_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pbrt::expr {

namespace {

constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

// Rewrites the "%.15g" form (digits, maybe a point, maybe an exponent) as
// plain decimal text. The C runtime may write two or three exponent digits.
std::string Expand(const char* g) {
  std::string sign;
  if (*g == '-') {
    sign = "-";
    ++g;
  }
  std::string digits;
  int point = -1;  // digits before the decimal point
  const char* p = g;
  for (; *p && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      point = static_cast<int>(digits.size());
    } else {
      digits.push_back(*p);
    }
  }
  if (point < 0) point = static_cast<int>(digits.size());
  if (*p) point += std::atoi(p + 1);

  // Drop leading zeros, keeping the point's position right.
  std::size_t lead = 0;
  while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  point -= static_cast<int>(lead);
  while (digits.size() > 1 && digits.back() == '0' && static_cast<int>(digits.size()) > point) digits.pop_back();

  std::string out = sign;
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= static_cast<int>(digits.size())) {
    out += digits;
    out.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point), std::string::npos);
  }
  return out;
}

}  // namespace

std::string FormatDwNumber(double value) {
  if (!std::isfinite(value)) return std::string();
  if (value == 0) return "0";
  // to_chars writes what printf would, several times faster than the C
  // runtime's printf: every Evaluate answer passes here.
  char buffer[64];
  if (value == std::trunc(value) && std::fabs(value) < kExactIntegerLimit) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
  }
  auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::general, 15);
  *result.ptr = '\0';
  return Expand(buffer);
}

bool ParseDwNumberText(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would also take "inf" and "nan": only digits or a point may lead.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return false;
  double parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = negative ? -parsed : parsed;
  return true;
}

}  // namespace pbrt::expr
