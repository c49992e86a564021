// PowerBuilder display formats ("Format" of a column or computed field) in
// the spreadsheet's number-format syntax: bracketed placeholders resolved
// with the user's regional formats and the column type, literals in double
// quotes, "@" as General, at most three sections, and an expression behind a
// tab split off.
#include <string>
#include <vector>

#include "context/converter_context.h"
#include "context/text_helpers.h"
#include "layout/dw_layout.h"

namespace {

// Replaces every occurrence of placeholder in format by the text that
// replacement gives for it. The first occurrence is found in any letter
// case, later ones as written. The search goes on after each replacement,
// so a replacement that holds the placeholder is not replaced again.
// replacement may instead rewrite the whole format and answer false, which
// ends the search.
template <class Replace>
void ReplacePlaceholder(std::string& format, const std::string& placeholder, Replace replacement) {
  size_t at = ToLowerText(format).find(placeholder);
  while (at != std::string::npos) {
    std::string text;
    if (!replacement(text)) return;
    format.replace(at, placeholder.size(), text);
    at = format.find(placeholder, at + text.size());
  }
}

}  // namespace

void CDwLayout::ConvertDisplayFormat(std::string& format, std::string& expression, std::string columnType) const {
  std::string converted = Trim(format);
  if (converted.size() > 1 && converted.back() == ';') converted.pop_back();
  // A string mask has no number format of its own.
  if (converted.find('@') != std::string::npos) converted = "[general]";

  ReplacePlaceholder(converted, "[general]", [&](std::string& text) {
    if (columnType == "date") {
      text = Context->ShortDateFormat;
    } else if (columnType == "datetime") {
      text = Context->ShortDateFormat + " " + Context->TimeFormat;
    } else if (columnType == "time") {
      text = Context->TimeFormat;
    } else if (columnType.compare(0, 8, "decimal(") == 0) {
      // decimal(n): n places after the separator; the format's other text
      // goes with the placeholder.
      const std::int32_t places = ReadDecimalInt(columnType.substr(8, columnType.size() - 9));
      converted = places < 1 ? "0" : "0" + Context->DecimalSeparator + std::string(places, '0');
      return false;
    } else if (columnType == "decimal") {
      converted = Context->NumberFormat;
      return false;
    } else {
      text = "@";
    }
    return true;
  });

  const std::pair<const char*, const std::string*> localeFormats[] = {{"[currency]", &Context->CurrencyFormat},
                                                                      {"[longdate]", &Context->LongDateFormat},
                                                                      {"[shortdate]", &Context->ShortDateFormat},
                                                                      {"[date]", &Context->ShortDateFormat},
                                                                      {"[time]", &Context->TimeFormat}};
  for (const auto& [placeholder, localeFormat] : localeFormats) {
    ReplacePlaceholder(converted, placeholder, [localeFormat](std::string& text) {
      text = *localeFormat;
      return true;
    });
  }

  converted = ReplaceAll(converted, "'", "\"");
  converted = ReplaceAll(converted, "@", "General");

  if (converted.find(';') != std::string::npos) {
    std::vector<std::string> sections;
    Split(converted, ";", sections);
    converted = sections[0];
    for (size_t i = 1; i < sections.size() && i < 3; ++i) converted += ";" + sections[i];
  }

  const size_t tab = converted.find('\t');
  if (tab != std::string::npos) {
    // A value read with its expression may keep the quote that closed it.
    auto withoutClosingQuote = [](std::string text) {
      if (text.empty() || text.back() != '"') return text;
      text.pop_back();
      return Trim(text);
    };
    expression = withoutClosingQuote(converted.substr(tab + 1));
    converted = withoutClosingQuote(converted.substr(0, tab));
  }
  format = converted;
}
