// Number display masks. A mask has up to four sections, positive;negative;
// zero;null. The negative section shows the value without its sign; without
// one, the first section shows negatives with a leading '-' (left out when
// every shown digit is 0). An empty negative or zero section falls back to the
// first; with no null section a null shows as the empty text.
//
// Picture characters: '0' a digit always shown, '#' a digit shown when
// significant, ',' thousands grouping, '.' the decimal point, '%' multiplies
// by 100 and shows itself, "E+"/"E-" (or lower case) followed by digits a
// scientific exponent (sign always / only when negative), '$' the currency
// symbol. Values are rounded half away from zero to the mask's decimals,
// after being read to 15 significant digits. [General] (or the word General
// of masks in spreadsheet form) shows the value's default form, [Currency]
// the user's currency format; colour keywords ([RED], [255], ...) show
// nothing. Everything else, quoted text and characters behind a backslash
// show as written. The empty mask shows the default form.
#ifndef VELMORA_PBRT_FORMAT_NUMBER_FORMAT_H_
#define VELMORA_PBRT_FORMAT_NUMBER_FORMAT_H_

#include <string>
#include <string_view>

#include "format/format_locale.h"

namespace pbrt::format {

// Any text compiles. At most the first four sections are kept.
std::string CompileNumberMask(std::string_view mask);

// Formats a value, or a null when isNull, through a compiled number mask.
// False, with `out` empty, when `compiled` is not a compiled number mask.
bool FormatNumberWithCompiledMask(const void* compiled, double value, bool isNull, const CFormatLocale& locale,
                                  std::string& out);

std::string FormatNumber(double value, std::string_view mask, const CFormatLocale& locale = UserFormatLocale());
std::string FormatNullNumber(std::string_view mask, const CFormatLocale& locale = UserFormatLocale());

// The default form: up to 15 significant digits, no trailing zeros, an
// exponent ("1e+20") below 1e-4 and from 1e15 on. NaN and infinities give
// the empty text.
std::string FormatGeneralNumber(double value, const CFormatLocale& locale = UserFormatLocale());

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_NUMBER_FORMAT_H_
