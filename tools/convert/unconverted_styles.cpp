#include "unconverted_styles.h"

#include <cctype>
#include <cstdint>

#include "context/dw_codes.h"

namespace {

long ReadProcessing(const std::string& answer) {
  std::size_t at = 0;
  while (at < answer.size() && std::isspace(static_cast<unsigned char>(answer[at]))) ++at;
  bool negative = false;
  if (at < answer.size() && (answer[at] == '+' || answer[at] == '-')) negative = answer[at++] == '-';
  long value = 0;
  // Past any style number, a longer run of digits says nothing more.
  for (; at < answer.size() && std::isdigit(static_cast<unsigned char>(answer[at])) && value < 1000000; ++at)
    value = value * 10 + (answer[at] - '0');
  return negative ? -value : value;
}

}  // namespace

std::string UnconvertedStyleName(const std::string& processing) {
  const long style = ReadProcessing(processing);
  if (!IsRefusedStyle(static_cast<std::int32_t>(style))) return {};
  const std::string number = " (DataWindow.Processing " + std::to_string(style) + ")";
  switch (style) {
    case kDwLabel:
      return "a label DataWindow" + number;
    case kDwOle:
      return "an OLE DataWindow" + number;
    case kDwRichText:
      return "a rich-text DataWindow" + number;
    default:
      return "a DataWindow of an unknown style" + number;
  }
}
