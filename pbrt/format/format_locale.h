// The regional settings that display formatting takes from Windows. A mask is
// written in U.S. notation; at display time its '.' and ',' become the user's
// decimal and thousands symbols and its '$' the user's currency symbol, and
// the keywords [ShortDate], [LongDate], [Time] and [Currency] take the user's
// own patterns, as PowerBuilder does.
#ifndef VELMORA_PBRT_FORMAT_FORMAT_LOCALE_H_
#define VELMORA_PBRT_FORMAT_FORMAT_LOCALE_H_

#include <string>

namespace pbrt::format {

struct CFormatLocale {
  std::string DecimalSymbol = ".";
  std::string ThousandsSymbol = ",";
  std::string CurrencySymbol = "$";
  int CurrencyDigits = 2;
  int CurrencyPositiveOrder = 0;  // LOCALE_ICURRENCY: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int CurrencyNegativeOrder = 0;  // LOCALE_INEGCURR: 0 "($1)" ... 15 "(1 $)"
  // Windows date and time pictures (M month, m minute, H 24-hour, tt AM/PM).
  std::string ShortDatePattern = "M/d/yyyy";
  std::string LongDatePattern = "dddd, MMMM d, yyyy";
  std::string TimePattern = "h:mm:ss tt";

  // U.S. English settings, independent of the machine: what tests use.
  static CFormatLocale UnitedStates() { return CFormatLocale(); }
};

// The user's settings, read once per process.
const CFormatLocale& UserFormatLocale();

// The display mask equivalent of the locale's currency format, e.g.
// "$#,##0.00;($#,##0.00)": the currency symbol quoted, so that it is shown as
// the locale writes it.
std::string CurrencyMask(const CFormatLocale& locale);

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_FORMAT_LOCALE_H_
