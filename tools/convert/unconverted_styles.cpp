#include "unconverted_styles.h"

#include <cctype>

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
  const std::string number = " (DataWindow.Processing " + std::to_string(style) + ")";
  switch (style) {
    case 2:
      return "a label DataWindow" + number;
    case 6:
      return "an OLE DataWindow" + number;
    case 7:
      return "a rich-text DataWindow" + number;
    default:
      return style > 9 ? "a DataWindow of an unknown style" + number : std::string();
  }
}
