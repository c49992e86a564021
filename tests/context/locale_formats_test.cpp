#include "context/locale_formats.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "context/converter_context.h"
#include "support/runtime_fixture.h"

// Found by argument-dependent lookup, so beside the record's own namespace.
static bool operator==(const CLocaleFormats& a, const CLocaleFormats& b) {
  return a.DecimalSeparator == b.DecimalSeparator && a.NumberFormat == b.NumberFormat &&
         a.CurrencyFormat == b.CurrencyFormat && a.ShortDateFormat == b.ShortDateFormat &&
         a.TimeFormat == b.TimeFormat && a.LongDateFormat == b.LongDateFormat;
}

static std::ostream& operator<<(std::ostream& out, const CLocaleFormats& f) {
  return out << "{" << f.DecimalSeparator << " | " << f.NumberFormat << " | " << f.CurrencyFormat << " | "
             << f.ShortDateFormat << " | " << f.TimeFormat << " | " << f.LongDateFormat << "}";
}

namespace {

// Wine keeps the user's locale per session (every process of a prefix shares
// the first one's), so other locales are read by their identifiers here:
// the system's own data for those locales, in the same order and form.
template <LCID kLocale>
int ReadLocale(LCTYPE item, char* buffer, int size) {
  return GetLocaleInfoA(kLocale, item, buffer, size);
}

// A scripted locale: items as given, a missing item fails like the system.
const std::map<LCTYPE, std::string>* scripted = nullptr;
int ReadScripted(LCTYPE item, char* buffer, int size) {
  auto found = scripted->find(item);
  if (found == scripted->end()) return 0;
  lstrcpynA(buffer, found->second.c_str(), size);
  return static_cast<int>(found->second.size()) + 1;
}

struct LocaleCase {
  const char* Name;
  LocaleItemReader Reader;
  CLocaleFormats Expected;
};

TEST(LocaleFormatsTest, FormatsFollowTheLocalesItems) {
  const LocaleCase cases[] = {
      {"en-US", &ReadLocale<0x0409>, {".", "0.00", "$#,##0.00", "M/d/yyyy", "h:mm:ss tt", "dddd, MMMM d, yyyy"}},
      // Comma as decimal separator; the euro sign in code page 1252.
      {"de-DE", &ReadLocale<0x0407>, {",", "0,00", "\x80#.##0,00", "d.M.yyyy", "HH:mm:ss", "dddd, d. MMMM yyyy"}},
      // No currency digits: a literal comma although the locale groups with a full stop.
      {"is-IS", &ReadLocale<0x040F>, {",", "0,00", "kr.#,##0", "d.M.yyyy", "HH:mm:ss", "dddd, d. MMMM yyyy"}},
  };
  for (const LocaleCase& c : cases) EXPECT_EQ(BuildLocaleFormats(c.Reader), c.Expected) << c.Name;
}

TEST(LocaleFormatsTest, DigitsBlanksAndMissingItems) {
  const struct {
    const char* Name;
    std::map<LCTYPE, std::string> Items;
    CLocaleFormats Expected;
  } cases[] = {
      {"no digits, blanks trimmed",
       {{LOCALE_SDECIMAL, " . "},
        {LOCALE_IDIGITS, "0"},
        {LOCALE_SCURRENCY, " EUR "},
        {LOCALE_ICURRDIGITS, "3"},
        {LOCALE_SMONTHOUSANDSEP, "'"},
        {LOCALE_SMONDECIMALSEP, ","},
        {LOCALE_SSHORTDATE, "yyyy-MM-dd"},
        {LOCALE_STIMEFORMAT, "HH:mm"},
        {LOCALE_SLONGDATE, "d MMMM yyyy"}},
       {".", "0", "EUR#'##0,000", "yyyy-MM-dd", "HH:mm", "d MMMM yyyy"}},
      {"digits read as leading decimal digits",
       {{LOCALE_SDECIMAL, ","}, {LOCALE_IDIGITS, "3x"}, {LOCALE_ICURRDIGITS, "x2"}, {LOCALE_SCURRENCY, "$"}},
       {",", "0,000", "$#,##0", "M/d/yyyy", "h:mm:ss tt", "dddd, MMMM d, yyyy"}},
      {"nothing readable", {}, {".", "0", "#,##0", "M/d/yyyy", "h:mm:ss tt", "dddd, MMMM d, yyyy"}},
  };
  for (const auto& c : cases) {
    scripted = &c.Items;
    EXPECT_EQ(BuildLocaleFormats(&ReadScripted), c.Expected) << c.Name;
  }
  scripted = nullptr;
}

TEST(LocaleFormatsTest, ContextTakesTheUsersFormats) {
  ASSERT_TRUE(testsupport::BindStandInRuntime());
  testsupport::CHostContext host;
  const CLocaleFormats user = BuildLocaleFormats(&ReadUserLocaleItem);
  const CConverterContext& context = host.Context();
  EXPECT_EQ(context.DecimalSeparator, user.DecimalSeparator);
  EXPECT_EQ(context.NumberFormat, user.NumberFormat);
  EXPECT_EQ(context.CurrencyFormat, user.CurrencyFormat);
  EXPECT_EQ(context.ShortDateFormat, user.ShortDateFormat);
  EXPECT_EQ(context.TimeFormat, user.TimeFormat);
  EXPECT_EQ(context.LongDateFormat, user.LongDateFormat);
}

}  // namespace
