#include <cctype>
#include <string>
#include <vector>

#include "dwsyntax/dw_text.h"
#include "expr/dw_calendar.h"
#include "expr/dw_date_text.h"

namespace pbrt::expr {

namespace {

struct CPart {
  int Value = 0;
  int Digits = 0;      // 0 for a month name
  bool Month = false;  // value is a month 1..12 named in words
};

int MonthOfName(const std::string& word) {
  static const char* const kNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};
  if (word.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (dwsyntax::StartsWith(kNames[m], word)) return m + 1;
  }
  return 0;
}

// Two-digit years read as 1950..2049.
int FullYear(const CPart& part) {
  if (part.Digits > 2) return part.Value;
  return part.Value < 50 ? 2000 + part.Value : 1900 + part.Value;
}

// The date's three parts and where its time starts; false when the text
// holds anything but numbers, month names and separators before a time.
bool SplitDate(std::string_view text, std::vector<CPart>& parts, std::size_t& timeAt) {
  std::size_t i = 0;
  timeAt = text.size();
  while (i < text.size() && parts.size() < 3) {
    char c = text[i];
    if (c == ' ' || c == '-' || c == '/' || c == '.' || c == ',') {
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      CPart part;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && part.Digits < 5) {
        part.Value = part.Value * 10 + (text[i++] - '0');
        ++part.Digits;
      }
      parts.push_back(part);
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::string word;
      while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++]))));
      }
      CPart part;
      part.Value = MonthOfName(word);
      part.Month = true;
      if (part.Value == 0) return false;
      parts.push_back(part);
    } else {
      return false;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  timeAt = i;
  return parts.size() == 3;
}

}  // namespace

bool ReadDwDateText(std::string_view text, EDwValueKind& kind, CDwDateTime& out) {
  if (ParseDwDateTimeText(text, kind, out)) return kind != EDwValueKind::Time;
  std::vector<CPart> parts;
  std::size_t timeAt = 0;
  if (!SplitDate(text, parts, timeAt)) return false;
  int months = 0;
  for (const CPart& part : parts) months += part.Month ? 1 : 0;
  if (months > 1 || parts[2].Month) return false;
  CDwDateTime date;
  if (parts[0].Month) {  // Jan 1, 2004
    date.Date.Month = parts[0].Value;
    date.Date.Day = parts[1].Value;
    date.Date.Year = FullYear(parts[2]);
  } else if (parts[0].Digits == 4) {  // 1999 July 4, 1999/7/4
    date.Date.Year = parts[0].Value;
    date.Date.Month = parts[1].Value;
    date.Date.Day = parts[2].Value;
  } else if (parts[1].Month) {  // 4 July 1999
    date.Date.Day = parts[0].Value;
    date.Date.Month = parts[1].Value;
    date.Date.Year = FullYear(parts[2]);
  } else {  // 12-31-99, 7/4/1999
    date.Date.Month = parts[0].Value;
    date.Date.Day = parts[1].Value;
    date.Date.Year = FullYear(parts[2]);
  }
  if (!DwIsValidDate(date.Date.Year, date.Date.Month, date.Date.Day)) return false;
  kind = EDwValueKind::Date;
  if (timeAt < text.size()) {
    EDwValueKind timeKind;
    CDwDateTime time;
    if (!ParseDwDateTimeText(text.substr(timeAt), timeKind, time) || timeKind != EDwValueKind::Time) return false;
    date.Time = time.Time;
    kind = EDwValueKind::DateTime;
  }
  out = date;
  return true;
}

}  // namespace pbrt::expr
