// Readers of the texts that DataWindows answer, shared by the layout engine:
// numbers written in decimal, quoted values, counts and lower-casing.
#ifndef VELMORA_LAYOUT_LAYOUT_TEXT_H_
#define VELMORA_LAYOUT_LAYOUT_TEXT_H_

#include <cstdint>
#include <string>

// The decimal integer at the start of a DataWindow text: leading white
// space skipped, an optional sign, then the leading digits; 0 when there are
// none ("!", "?", the empty text). Values beyond 32 bits are clamped.
std::int32_t ReadDecimalInt(const std::string& text);

// The text without one pair of enclosing quotes: when its first and last
// characters are both ' or both ", they go (one quote character alone gives
// the empty text); the two need not belong to the same literal.
std::string RemoveEnclosingQuotes(const std::string& text);

// Occurrences of needle in text, each search going on after the one found.
int CountOccurrences(const std::string& text, const std::string& needle);

// The text with A to Z in lower case; a double-byte character of the ANSI
// code page is kept as it is, so its trail byte is never lowered.
std::string ToLowerText(const std::string& text);

// Whether a DataWindow answer means "no value": empty, "!" (invalid) or "?"
// (missing).
bool IsNoValue(const std::string& text);

#endif  // VELMORA_LAYOUT_LAYOUT_TEXT_H_
