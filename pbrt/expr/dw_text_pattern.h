// PowerBuilder's text patterns, as Match reads them: ^ and $ anchor at the
// start and the end, . is any byte, [abc], [a-z] and [^0-9] are sets, * + ?
// repeat the item before them (zero or more, one or more, zero or one) and
// \ takes the next character literally. A pattern without ^ may match
// anywhere in the text. Bytes, not characters, are matched.
#ifndef VELMORA_PBRT_EXPR_DW_TEXT_PATTERN_H_
#define VELMORA_PBRT_EXPR_DW_TEXT_PATTERN_H_

#include <string_view>

namespace pbrt::expr {

enum class EDwPatternMatch { NoMatch, Match, BadPattern };

EDwPatternMatch MatchDwPattern(std::string_view text, std::string_view pattern);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_TEXT_PATTERN_H_
