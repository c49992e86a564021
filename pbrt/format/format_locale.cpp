#include "format/format_locale.h"

#include <windows.h>

#include <cstdlib>

namespace pbrt::format {

namespace {

std::string ReadLocaleText(LCTYPE item, const char* fallback) {
  char buffer[128] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer) <= 1) return fallback;
  return buffer;
}

int ReadLocaleNumber(LCTYPE item, int fallback) {
  char buffer[16] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer) <= 1) return fallback;
  return std::atoi(buffer);
}

CFormatLocale ReadUserLocale() {
  CFormatLocale locale;
  locale.DecimalSymbol = ReadLocaleText(LOCALE_SDECIMAL, ".");
  locale.ThousandsSymbol = ReadLocaleText(LOCALE_STHOUSAND, ",");
  locale.CurrencySymbol = ReadLocaleText(LOCALE_SCURRENCY, "$");
  locale.CurrencyDigits = ReadLocaleNumber(LOCALE_ICURRDIGITS, 2);
  locale.CurrencyPositiveOrder = ReadLocaleNumber(LOCALE_ICURRENCY, 0);
  locale.CurrencyNegativeOrder = ReadLocaleNumber(LOCALE_INEGCURR, 0);
  locale.ShortDatePattern = ReadLocaleText(LOCALE_SSHORTDATE, "M/d/yyyy");
  locale.LongDatePattern = ReadLocaleText(LOCALE_SLONGDATE, "dddd, MMMM d, yyyy");
  locale.TimePattern = ReadLocaleText(LOCALE_STIMEFORMAT, "h:mm:ss tt");
  return locale;
}

// Quotes a text for a mask, whole, so that a double-byte symbol stays one
// piece; a symbol with a double quote in it goes character by character.
std::string QuoteForMask(const std::string& text) {
  if (text.find('"') == std::string::npos) return '"' + text + '"';
  std::string out;
  for (char c : text) {
    out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

const CFormatLocale& UserFormatLocale() {
  static const CFormatLocale locale = ReadUserLocale();
  return locale;
}

std::string CurrencyMask(const CFormatLocale& locale) {
  // The Windows negative currency orders: '$' the symbol, 'n' the number.
  static const char* const kNegative[16] = {"($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
                                            "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
  static const char* const kPositive[4] = {"$n", "n$", "$ n", "n $"};
  std::string number = "#,##0";
  if (locale.CurrencyDigits > 0) number += "." + std::string(static_cast<std::size_t>(locale.CurrencyDigits), '0');
  const std::string symbol = QuoteForMask(locale.CurrencySymbol);
  auto expand = [&](const char* pattern) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
      if (*p == '$') {
        out += symbol;
      } else if (*p == 'n') {
        out += number;
      } else if (*p == '(' || *p == ')' || *p == '-' || *p == ' ') {
        out += *p;
      }
    }
    return out;
  };
  const int positive =
      (locale.CurrencyPositiveOrder >= 0 && locale.CurrencyPositiveOrder < 4) ? locale.CurrencyPositiveOrder : 0;
  const int negative =
      (locale.CurrencyNegativeOrder >= 0 && locale.CurrencyNegativeOrder < 16) ? locale.CurrencyNegativeOrder : 0;
  return expand(kPositive[positive]) + ";" + expand(kNegative[negative]);
}

}  // namespace pbrt::format
