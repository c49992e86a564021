// Numbers as the DataWindow engine writes them in its answers (Describe,
// Evaluate): plain decimal text, never an exponent, no trailing zeros.
#ifndef VELMORA_PBRT_EXPR_DW_NUMBER_TEXT_H_
#define VELMORA_PBRT_EXPR_DW_NUMBER_TEXT_H_

#include <string>
#include <string_view>

namespace pbrt::expr {

// Whole numbers of magnitude below 2^53 come out exactly ("4294967295",
// "-30"); other values with 15 significant digits ("0.3", "0.0000001",
// "123456789012346000"). -0 is "0". NaN and infinities give the empty text:
// the evaluator never produces them (it reports an error instead).
std::string FormatDwNumber(double value);

// Reads a whole text as a number: blanks around it, an optional sign, digits
// with an optional fraction, an optional exponent. Independent of the C
// locale. False for anything else (the empty text included).
bool ParseDwNumberText(std::string_view text, double& value);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_NUMBER_TEXT_H_
