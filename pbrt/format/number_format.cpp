#include "format/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dwsyntax/dw_text.h"
#include "format/compiled_mask.h"
#include "format/mask_scanner.h"

namespace pbrt::format {

namespace {

constexpr std::size_t kMaxNumberSections = 4;

void CompileSection(std::string_view section, CMaskWriter& writer) {
  CMaskScanner scanner(section);
  bool seenDigit = false;
  bool seenPoint = false;
  bool inExponent = false;
  std::string text;
  while (!scanner.AtEnd()) {
    text.clear();
    if (scanner.TakeLiteral(text)) {
      writer.Literal(text);
      continue;
    }
    if (scanner.TakeKeyword(text)) {
      if (text == "general") {
        writer.Op(kOpGeneral);
      } else if (dwsyntax::StartsWith(text, "currency")) {
        writer.Op(kOpCurrencyKeyword);
      }
      // Colours and keywords of other kinds show nothing.
      continue;
    }
    if (scanner.TakeWord("general")) {
      writer.Op(kOpGeneral);
      continue;
    }
    const char c = scanner.Peek();
    const char sign = scanner.Peek(1);
    const char digit = scanner.Peek(2);
    if ((c == 'E' || c == 'e') && (sign == '+' || sign == '-') && (digit == '0' || digit == '#') && seenDigit &&
        !inExponent) {
      scanner.Take();
      scanner.Take();
      writer.Op(kOpExponent,
                static_cast<unsigned char>((c == 'E' ? kExponentUpper : 0) | (sign == '+' ? kExponentPlus : 0)));
      inExponent = true;
      continue;
    }
    scanner.Take();
    switch (c) {
      case '0':
        writer.Op(kOpDigitZero);
        seenDigit = true;
        break;
      case '#':
        writer.Op(kOpDigitHash);
        seenDigit = true;
        break;
      case '.':
        if (!seenPoint && !inExponent) {
          writer.Op(kOpDecimalPoint);
          seenPoint = true;
        } else {
          writer.Literal(".");
        }
        break;
      case ',':
        if (seenDigit && !seenPoint && !inExponent) {
          writer.Op(kOpGrouping);
        } else {
          writer.Literal(",");
        }
        break;
      case '%':
        writer.Op(kOpPercent);
        break;
      case '$':
        writer.Op(kOpCurrencySymbol);
        break;
      default:
        writer.Literal(std::string_view(&c, 1));
        break;
    }
  }
  writer.EndSection();
}

struct CSectionShape {
  int IntCount = 0;
  int IntZeros = 0;
  int FracCount = 0;
  int FracMin = 0;  // decimals up to the last '0' are always shown
  int ExpZeros = 0;
  int Percents = 0;
  bool Grouping = false;
  bool Exponent = false;
  bool General = false;
  bool Currency = false;
};

CSectionShape ShapeOf(const CMaskSection& section) {
  CSectionShape shape;
  enum { kInteger, kFraction, kExponent } part = kInteger;
  for (const CMaskToken& token : section) {
    switch (token.Op) {
      case kOpDigitZero:
      case kOpDigitHash: {
        const bool zero = token.Op == kOpDigitZero;
        if (part == kInteger) {
          ++shape.IntCount;
          if (zero) ++shape.IntZeros;
        } else if (part == kFraction) {
          ++shape.FracCount;
          if (zero) shape.FracMin = shape.FracCount;
        } else if (zero) {
          ++shape.ExpZeros;
        }
        break;
      }
      case kOpDecimalPoint:
        part = kFraction;
        break;
      case kOpExponent:
        part = kExponent;
        shape.Exponent = true;
        break;
      case kOpGrouping:
        shape.Grouping = true;
        break;
      case kOpPercent:
        ++shape.Percents;
        break;
      case kOpGeneral:
        shape.General = true;
        break;
      case kOpCurrencyKeyword:
        shape.Currency = true;
        break;
      default:
        break;
    }
  }
  return shape;
}

// A non-negative finite value as 15 significant digits; digit i weighs
// 10^(exponent - i).
struct CDecimal {
  std::string Digits;
  int Exponent = 0;
};

CDecimal Decompose(double value) {
  CDecimal d;
  if (value == 0) {
    d.Digits.assign(15, '0');
    return d;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  const char* p = buffer;
  // The separator before the fraction depends on the C locale: skip anything
  // that is not a digit.
  for (; *p && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '0' && *p <= '9') d.Digits.push_back(*p);
  }
  if (*p) d.Exponent = std::atoi(p + 1);
  return d;
}

// Adds one unit in the last place of a digit string; true on a carry out.
bool Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// Fixed notation rounded half away from zero to `decimals` places: integer
// digits without leading zeros (empty for 0) and exactly `decimals` fraction
// digits.
void RoundFixed(const CDecimal& d, int decimals, std::string& integer, std::string& fraction) {
  integer.clear();
  fraction.clear();
  if (d.Exponent >= 0) {
    const std::size_t count = static_cast<std::size_t>(d.Exponent) + 1;
    integer = d.Digits.substr(0, count);
    if (integer.size() < count) integer.append(count - integer.size(), '0');
    if (count < d.Digits.size()) fraction = d.Digits.substr(count);
  } else {
    fraction.assign(static_cast<std::size_t>(-d.Exponent - 1), '0');
    fraction += d.Digits;
  }
  const std::size_t keep = static_cast<std::size_t>(decimals);
  if (fraction.size() > keep) {
    const bool up = fraction[keep] >= '5';
    fraction.resize(keep);
    if (up) {
      std::string all = integer + fraction;
      if (Increment(all)) all.insert(all.begin(), '1');
      integer = all.substr(0, all.size() - keep);
      fraction = all.substr(all.size() - keep);
    }
  }
  fraction.append(keep - fraction.size(), '0');
  std::size_t lead = 0;
  while (lead < integer.size() && integer[lead] == '0') ++lead;
  integer.erase(0, lead);
}

// Scientific notation: `mantissaDigits` digits before the point, `decimals`
// after; returns the exponent.
int RoundScientific(const CDecimal& d, int mantissaDigits, int decimals, std::string& integer, std::string& fraction) {
  std::string digits = d.Digits;
  int exponent = d.Exponent;
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  const std::size_t significant = static_cast<std::size_t>(mantissaDigits + decimals);
  if (digits.size() > significant) {
    const bool up = digits[significant] >= '5';
    digits.resize(significant);
    if (up && Increment(digits)) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  digits.append(significant - digits.size(), '0');
  integer = digits.substr(0, static_cast<std::size_t>(mantissaDigits));
  fraction = digits.substr(static_cast<std::size_t>(mantissaDigits));
  return zero ? 0 : exponent - (mantissaDigits - 1);
}

bool AllZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

std::string RenderSection(const CMaskSection& section, double value, bool minus, const CFormatLocale& locale) {
  const CSectionShape shape = ShapeOf(section);
  const bool hasDigits = shape.IntCount + shape.FracCount > 0;
  const double scaled = value * std::pow(100.0, shape.Percents);
  std::string integer;
  std::string fraction;
  std::string exponentDigits;
  bool exponentNegative = false;
  if (hasDigits) {
    CDecimal d = Decompose(value);
    if (value != 0) d.Exponent += 2 * shape.Percents;
    if (shape.Exponent) {
      const int mantissa = shape.IntCount > 0 ? shape.IntCount : 1;
      const int exponent = RoundScientific(d, mantissa, shape.FracCount, integer, fraction);
      exponentNegative = exponent < 0;
      exponentDigits = std::to_string(exponentNegative ? -exponent : exponent);
      const std::size_t width = shape.ExpZeros > 0 ? static_cast<std::size_t>(shape.ExpZeros) : 1;
      if (exponentDigits.size() < width) exponentDigits.insert(0, width - exponentDigits.size(), '0');
    } else {
      RoundFixed(d, shape.FracCount, integer, fraction);
    }
    while (static_cast<int>(fraction.size()) > shape.FracMin && fraction.back() == '0') fraction.pop_back();
    if (static_cast<int>(integer.size()) < shape.IntZeros) {
      integer.insert(0, static_cast<std::size_t>(shape.IntZeros) - integer.size(), '0');
    }
  }
  const std::string general = shape.General ? FormatGeneralNumber(scaled, locale) : std::string();
  bool shownZero = AllZero(integer) && AllZero(fraction);
  if (shape.General && scaled != 0) shownZero = false;
  if (!hasDigits && !shape.General) shownZero = true;

  std::string out;
  if (minus && !shownZero) out += '-';
  const int length = static_cast<int>(integer.size());
  auto emitInteger = [&](int from, int to) {  // digits [from, to]
    for (int index = from; index <= to; ++index) {
      out += integer[static_cast<std::size_t>(index)];
      if (shape.Grouping && index < length - 1 && (length - 1 - index) % 3 == 0) out += locale.ThousandsSymbol;
    }
  };
  int intIndex = 0;
  int fracIndex = 0;
  bool inExponent = false;
  bool exponentShown = false;
  bool pointSeen = false;
  for (const CMaskToken& token : section) {
    switch (token.Op) {
      case kOpLiteral:
        out += token.Text;
        break;
      case kOpDigitZero:
      case kOpDigitHash:
        if (inExponent) {
          if (!exponentShown) out += exponentDigits;
          exponentShown = true;
        } else if (pointSeen) {
          if (fracIndex < static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(fracIndex)];
          ++fracIndex;
        } else {
          const int digit = length - shape.IntCount + intIndex;
          if (intIndex == 0) {
            emitInteger(0, digit);
          } else if (digit >= 0) {
            emitInteger(digit, digit);
          }
          ++intIndex;
        }
        break;
      case kOpDecimalPoint:
        // Integer digits with no placeholder of their own go before the point.
        if (shape.IntCount == 0) emitInteger(0, length - 1);
        out += locale.DecimalSymbol;
        pointSeen = true;
        break;
      case kOpExponent:
        out += (token.Operand & kExponentUpper) ? 'E' : 'e';
        if (exponentNegative) {
          out += '-';
        } else if (token.Operand & kExponentPlus) {
          out += '+';
        }
        inExponent = true;
        break;
      case kOpPercent:
        out += '%';
        break;
      case kOpCurrencySymbol:
        out += locale.CurrencySymbol;
        break;
      case kOpGeneral:
        out += general;
        break;
      default:
        break;  // grouping shows through the digits; keywords show nothing
    }
  }
  return out;
}

std::string FormatSections(const std::vector<CMaskSection>& sections, double value, bool isNull,
                           const CFormatLocale& locale, bool allowCurrency) {
  if (sections.empty()) return isNull ? std::string() : FormatGeneralNumber(value, locale);
  if (isNull) return sections.size() >= 4 ? RenderSection(sections[3], 0, false, locale) : std::string();
  if (!std::isfinite(value)) return std::string();
  const CMaskSection* section = &sections[0];
  double shown = std::fabs(value);
  bool minus = value < 0;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    section = &sections[1];
    minus = false;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    section = &sections[2];
  }
  if (allowCurrency && ShapeOf(*section).Currency) {
    const std::string compiled = CompileNumberMask(CurrencyMask(locale));
    std::vector<CMaskSection> currency;
    if (DecodeMask(compiled.data(), EMaskKind::Number, currency)) {
      return FormatSections(currency, value, false, locale, false);
    }
  }
  return RenderSection(*section, shown, minus, locale);
}

}  // namespace

std::string CompileNumberMask(std::string_view mask) {
  CMaskWriter writer(EMaskKind::Number);
  const std::vector<std::string_view> sections = SplitMaskSections(mask);
  for (std::size_t i = 0; i < sections.size() && i < kMaxNumberSections; ++i) CompileSection(sections[i], writer);
  return writer.Finish();
}

bool FormatNumberWithCompiledMask(const void* compiled, double value, bool isNull, const CFormatLocale& locale,
                                  std::string& out) {
  out.clear();
  std::vector<CMaskSection> sections;
  if (!DecodeMask(compiled, EMaskKind::Number, sections)) return false;
  out = FormatSections(sections, value, isNull, locale, true);
  return true;
}

std::string FormatNumber(double value, std::string_view mask, const CFormatLocale& locale) {
  std::string out;
  FormatNumberWithCompiledMask(CompileNumberMask(mask).data(), value, false, locale, out);
  return out;
}

std::string FormatNullNumber(std::string_view mask, const CFormatLocale& locale) {
  std::string out;
  FormatNumberWithCompiledMask(CompileNumberMask(mask).data(), 0, true, locale, out);
  return out;
}

std::string FormatGeneralNumber(double value, const CFormatLocale& locale) {
  if (!std::isfinite(value)) return std::string();
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string out;
  for (const char* p = buffer; *p; ++p) {
    const char c = *p;
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E') {
      out += c;
    } else {
      out += locale.DecimalSymbol;
    }
  }
  return out;
}

}  // namespace pbrt::format
