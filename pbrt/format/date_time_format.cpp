/*
 * Compiles DataWindow date and time masks and renders date-time values with them.
 * CompileDateTimeMask keeps at most two sections, the first for values and the second for nulls.
 * CompileSection scans each section into pending tokens, and WritePending then settles whether
 * each short m run is a month or minutes, and whether hours use a 12-hour clock, before writing.
 * Rendering decodes the bytes and walks a section's tokens. Keyword tokens and the general form
 * compile one of the locale's Windows patterns through CompileWindowsPattern and render it one
 * level deeper.
 */
#include "format/date_time_format.h"

#include <cstdio>
#include <vector>

#include "dwsyntax/dw_text.h"
#include "format/compiled_mask.h"
#include "format/mask_scanner.h"

namespace pbrt::format {

namespace {

constexpr std::size_t kMaxDateSections = 2;

// Indexed by DayOfWeek, which gives 0 for Sunday.
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Clamps a run to the widest form an opcode has: "ddddd" is treated as dddd.
unsigned char Width(std::size_t run, std::size_t most) { return static_cast<unsigned char>(run < most ? run : most); }

// A section's tokens before they are written: an 'm' run may still be a
// month or minutes, and the hours do not know their clock yet.
struct CPendingToken {
  unsigned char Op;
  unsigned char Operand;
  std::string Text;
  // True for an m or mm run whose meaning WritePending decides.
  bool AmbiguousM;
};

void WritePending(std::vector<CPendingToken>& tokens, CMaskWriter& writer) {
  bool twelveHour = false;
  // An AM/PM marker anywhere in the section, before or after the hour, puts every hour of that
  // section on a 12-hour clock.
  for (const CPendingToken& t : tokens) twelveHour |= t.Op == kOpAmPm;
  auto isField = [](const CPendingToken& t) { return t.Op != kOpLiteral; };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    CPendingToken& t = tokens[i];
    if (!t.AmbiguousM) continue;
    bool minutes = false;
    // Only the nearest field on each side counts, with literals skipped. In "hh:mm" the hour
    // before makes minutes, in "mm:ss" the second after does, and in "mm/dd" neither does, so it
    // is a month.
    for (std::size_t j = i; j-- > 0;) {
      if (!isField(tokens[j])) continue;
      minutes = tokens[j].Op == kOpHour;
      break;
    }
    for (std::size_t j = i + 1; !minutes && j < tokens.size(); ++j) {
      if (!isField(tokens[j])) continue;
      minutes = tokens[j].Op == kOpSecond;
      break;
    }
    t.Op = minutes ? kOpMinute : kOpMonth;
  }
  for (const CPendingToken& t : tokens) {
    if (t.Op == kOpLiteral) {
      writer.Literal(t.Text);
    } else if (t.Op == kOpHour) {
      writer.Op(t.Op, static_cast<unsigned char>(t.Operand | (twelveHour ? kHour12 : 0)));
    } else if (t.Op == kOpGeneral || t.Op == kOpShortDate || t.Op == kOpLongDate || t.Op == kOpTime) {
      writer.Op(t.Op);
    } else {
      writer.Op(t.Op, t.Operand);
    }
  }
  writer.EndSection();
}

void CompileSection(std::string_view section, CMaskWriter& writer) {
  std::vector<CPendingToken> tokens;
  auto add = [&](unsigned char op, unsigned char operand = 0, bool ambiguous = false) {
    tokens.push_back(CPendingToken{op, operand, std::string(), ambiguous});
  };
  auto literal = [&](std::string_view text) {
    // Consecutive literal pieces merge into one pending token, so WritePending skips them in a
    // single step.
    if (tokens.empty() || tokens.back().Op != kOpLiteral) tokens.push_back(CPendingToken{kOpLiteral, 0, "", false});
    tokens.back().Text.append(text);
  };
  CMaskScanner scanner(section);
  std::string text;
  while (!scanner.AtEnd()) {
    text.clear();
    if (scanner.TakeLiteral(text)) {
      literal(text);
      continue;
    }
    if (scanner.TakeKeyword(text)) {
      // A bracketed keyword not listed here adds no token and is dropped.
      if (text == "shortdate" || text == "date") {
        add(kOpShortDate);
      } else if (text == "longdate") {
        add(kOpLongDate);
      } else if (text == "time") {
        add(kOpTime);
      } else if (text == "general") {
        add(kOpGeneral);
      }
      continue;
    }
    // Peeked before TakeWord consumes it. The first letter's case picks the marker's case: "am/pm"
    // gives lower case, and an upper-case first letter gives upper case.
    const char first = scanner.Peek();
    if (scanner.TakeWord("general")) {
      add(kOpGeneral);
      continue;
    }
    if (scanner.TakeWord("am/pm")) {
      add(kOpAmPm, first == 'a' ? kAmPmLower : kAmPmUpper);
      continue;
    }
    if (scanner.TakeWord("a/p")) {
      add(kOpAmPm, first == 'a' ? kApLower : kApUpper);
      continue;
    }
    switch (dwsyntax::LowerAscii(first)) {
      case 'd':
        add(kOpDay, Width(scanner.TakeRun(), 4));
        break;
      case 'm': {
        const std::size_t run = scanner.TakeRun();
        // Three or more m's always name the month; only m and mm are ambiguous.
        if (run >= 3) {
          add(kOpMonth, Width(run, 4));
        } else {
          add(kOpMonth, Width(run, 2), true);
        }
        break;
      }
      case 'y':
        // One or two y's give a two-digit year, and any longer run gives four digits.
        add(kOpYear, scanner.TakeRun() <= 2 ? 2 : 4);
        break;
      case 'h':
        add(kOpHour, Width(scanner.TakeRun(), 2));
        break;
      case 's':
        add(kOpSecond, Width(scanner.TakeRun(), 2));
        break;
      case 'f':
        add(kOpFraction, Width(scanner.TakeRun(), 6));
        break;
      default:
        scanner.Take();
        literal(std::string_view(&first, 1));
        break;
    }
  }
  WritePending(tokens, writer);
}

// A Windows date or time picture (M month, m minute, h 12-hour, H 24-hour,
// t/tt the half of the day, '...' literals, g era left out) as one section.
std::string CompileWindowsPattern(std::string_view pattern) {
  CMaskWriter writer(EMaskKind::DateTime);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // A lead byte and the byte after it are copied together, so the pair is never read as a
    // pattern letter.
    if (IsMaskLeadByte(c)) {
      writer.Literal(pattern.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '\'') {
      // Inside quotes a doubled quote stands for one quote; an unclosed quote takes the rest of
      // the pattern as text.
      ++i;
      std::string text;
      while (i < pattern.size()) {
        if (pattern[i] == '\'') {
          if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += pattern[i++];
      }
      writer.Literal(text);
      continue;
    }
    // The run of identical letters sets the width: "MMMM" gives the full month name, "tt" the
    // two-letter marker and "t" the one-letter marker.
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd':
        writer.Op(kOpDay, Width(run, 4));
        break;
      case 'M':
        writer.Op(kOpMonth, Width(run, 4));
        break;
      case 'y':
        writer.Op(kOpYear, run <= 2 ? 2 : 4);
        break;
      case 'h':
        writer.Op(kOpHour, static_cast<unsigned char>(Width(run, 2) | kHour12));
        break;
      case 'H':
        writer.Op(kOpHour, Width(run, 2));
        break;
      case 'm':
        writer.Op(kOpMinute, Width(run, 2));
        break;
      case 's':
        writer.Op(kOpSecond, Width(run, 2));
        break;
      case 't':
        writer.Op(kOpAmPm, run >= 2 ? kAmPmUpper : kApUpper);
        break;
      case 'g':
        break;
      default:
        writer.Literal(pattern.substr(i, run));
        break;
    }
    i += run;
  }
  writer.EndSection();
  return writer.Finish();
}

void AppendNumber(std::string& out, int value, int width) {
  char buffer[24];
  // Pads with zeros to width but never truncates, so year 12345 at width 4 stays five digits.
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  out += buffer;
}

void RenderSection(const CMaskSection& section, const CDateTimeValue& v, const CFormatLocale& locale, std::string& out,
                   int depth);

void RenderPattern(const std::string& pattern, const CDateTimeValue& v, const CFormatLocale& locale, std::string& out,
                   int depth) {
  // The locale's pattern is compiled again on each use.
  const std::string compiled = CompileWindowsPattern(pattern);
  std::vector<CMaskSection> sections;
  if (DecodeMask(compiled.data(), EMaskKind::DateTime, sections) && !sections.empty()) {
    RenderSection(sections[0], v, locale, out, depth + 1);
  }
}

void RenderGeneral(const CDateTimeValue& v, const CFormatLocale& locale, std::string& out, int depth) {
  if (v.Kind != EDateTimeKind::Time) RenderPattern(locale.ShortDatePattern, v, locale, out, depth);
  if (v.Kind == EDateTimeKind::DateTime) out += ' ';
  if (v.Kind != EDateTimeKind::Date) RenderPattern(locale.TimePattern, v, locale, out, depth);
}

void RenderSection(const CMaskSection& section, const CDateTimeValue& v, const CFormatLocale& locale, std::string& out,
                   int depth) {
  if (depth > 2) return;  // a locale pattern never names another pattern
  // Month and day names need a month in 1..12 to index the tables; otherwise a name width writes
  // nothing.
  const bool monthKnown = v.Month >= 1 && v.Month <= 12;
  for (const CMaskToken& token : section) {
    // The low four bits are the width; kHour12 sits above them.
    const int width = token.Operand & 0x0F;
    switch (token.Op) {
      case kOpLiteral:
        out += token.Text;
        break;
      case kOpDay:
        if (width <= 2) {
          AppendNumber(out, v.Day, width);
        } else if (monthKnown) {
          const char* name = kDayNames[DayOfWeek(v.Year, v.Month, v.Day)];
          out += width == 3 ? std::string(name, 3) : std::string(name);
        }
        break;
      case kOpMonth:
        if (width <= 2) {
          AppendNumber(out, v.Month, width);
        } else if (monthKnown) {
          const char* name = kMonthNames[v.Month - 1];
          out += width == 3 ? std::string(name, 3) : std::string(name);
        }
        break;
      case kOpYear:
        // The double modulo keeps a two-digit year in 0..99 for negative years too: -5 gives 95.
        AppendNumber(out, width == 2 ? (v.Year % 100 + 100) % 100 : v.Year, width);
        break;
      case kOpHour: {
        int hour = v.Hour;
        // On the 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
        if (token.Operand & kHour12) hour = hour % 12 == 0 ? 12 : hour % 12;
        AppendNumber(out, hour, width);
        break;
      }
      case kOpMinute:
        AppendNumber(out, v.Minute, width);
        break;
      case kOpSecond:
        AppendNumber(out, v.Second, width);
        break;
      case kOpFraction: {
        std::string digits;
        // The microseconds are written as six digits and cut to the mask's width: 250000 with
        // width 2 gives "25".
        AppendNumber(digits, v.Microsecond, 6);
        out += digits.substr(0, static_cast<std::size_t>(width));
        break;
      }
      case kOpAmPm: {
        const bool pm = v.Hour >= 12;
        switch (token.Operand) {
          case kAmPmLower:
            out += pm ? "pm" : "am";
            break;
          case kApUpper:
            out += pm ? "P" : "A";
            break;
          case kApLower:
            out += pm ? "p" : "a";
            break;
          // kAmPmUpper, and any other operand, writes "AM" or "PM".
          default:
            out += pm ? "PM" : "AM";
            break;
        }
        break;
      }
      case kOpShortDate:
        RenderPattern(locale.ShortDatePattern, v, locale, out, depth);
        break;
      case kOpLongDate:
        RenderPattern(locale.LongDatePattern, v, locale, out, depth);
        break;
      case kOpTime:
        RenderPattern(locale.TimePattern, v, locale, out, depth);
        break;
      case kOpGeneral:
        RenderGeneral(v, locale, out, depth);
        break;
      default:
        break;
    }
  }
}

}  // namespace

int DayOfWeek(int year, int month, int day) {
  // Days from 1970-01-01 (a Thursday) by the civil-calendar algorithm.
  const int y = year - (month <= 2 ? 1 : 0);
  // Counting the year from March puts the leap day last. The era division rounds toward minus
  // infinity, so years before 0 also work.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  // days is 0 at the epoch day, a Thursday, so adding 4 makes 0 Sunday to match kDayNames; the
  // outer + 7 keeps negative days in 0..6.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string CompileDateTimeMask(std::string_view mask) {
  CMaskWriter writer(EMaskKind::DateTime);
  const std::vector<std::string_view> sections = SplitMaskSections(mask);
  // Sections after the second are ignored. A mask that yields no section compiles to zero
  // sections, which is rendered in the general form.
  for (std::size_t i = 0; i < sections.size() && i < kMaxDateSections; ++i) CompileSection(sections[i], writer);
  return writer.Finish();
}

bool FormatDateTimeWithCompiledMask(const void* compiled, const CDateTimeValue& value, const CFormatLocale& locale,
                                    std::string& out) {
  out.clear();
  std::vector<CMaskSection> sections;
  if (!DecodeMask(compiled, EMaskKind::DateTime, sections)) return false;
  // A null value uses the second section and gives the empty text when there is none. A value with
  // no sections at all gets the general form. The result is false only when the bytes do not
  // decode.
  if (value.IsNull) {
    if (sections.size() >= 2) RenderSection(sections[1], value, locale, out, 0);
  } else if (sections.empty()) {
    RenderGeneral(value, locale, out, 0);
  } else {
    RenderSection(sections[0], value, locale, out, 0);
  }
  return true;
}

std::string FormatDateTime(const CDateTimeValue& value, std::string_view mask, const CFormatLocale& locale) {
  std::string out;
  // The mask is compiled again on every call; a failed decode leaves out empty.
  FormatDateTimeWithCompiledMask(CompileDateTimeMask(mask).data(), value, locale, out);
  return out;
}

}  // namespace pbrt::format
