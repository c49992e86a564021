// Small helpers on narrow text (the process's ANSI code page) shared by the
// whole library: trimming, splitting, replacing, reading and writing numbers,
// the texts DataWindows answer (decimal numbers, quoted values, counts,
// lower case, "no value"), the application directory, and dates through a
// display mask. Searches that step by characters are the binding's
// (systemlibrary/multibyte_search.h), which needs them before any of this.
#ifndef VELMORA_CONTEXT_TEXT_HELPERS_H_
#define VELMORA_CONTEXT_TEXT_HELPERS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "abi/pb_date_time.h"

// The text without leading and trailing blanks (0x20 only: tabs and line
// breaks are content).
std::string Trim(const std::string& text);

// Appends the pieces of text cut at every delimiter to pieces (which is not
// cleared) and returns how many were appended. Empty pieces are kept; the
// empty text gives none. The delimiter must not be empty.
int Split(const std::string& text, const std::string& delimiter, std::vector<std::string>& pieces);

// Every occurrence of search replaced, scanning on after each replacement so
// a replacement containing search is not replaced again. search must not be
// empty.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// Whether the text reads as one number in the neutral locale (full stop as
// decimal point, no grouping), with nothing but white space around it.
bool IsNumeric(const std::string& text);

// The neutral-locale text of a number in general notation with six
// significant digits: 100, 0.5, 1.23457e+06.
std::string DoubleToString(double value);

// The directory of the running executable when the host runs compiled, else
// the current directory (the development environment); always ending in a
// backslash.
std::string GetAppDirectory();

// A date and time as text through a PowerBuilder display mask, formatted by
// the runtime.
std::string FormatDateTime(const std::string& mask, const PbDateTime* value);

// --- the texts DataWindows answer ---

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

#endif  // VELMORA_CONTEXT_TEXT_HELPERS_H_
