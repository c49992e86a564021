#include "dwsyntax/dw_text.h"

#include <algorithm>

namespace pbrt::dwsyntax {

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
  return lower;
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
  while (!text.empty() && blanks.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
  while (!text.empty() && blanks.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

std::vector<std::string> SplitTabList(std::string_view list) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < list.size()) {
    size_t tab = list.find('\t', start);
    if (tab == std::string_view::npos) tab = list.size();
    if (tab > start) items.emplace_back(list.substr(start, tab - start));
    start = tab + 1;
  }
  return items;
}

}  // namespace pbrt::dwsyntax
