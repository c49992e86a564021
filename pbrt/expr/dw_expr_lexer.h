// Splits an expression text into tokens. Literal values are taken out into a
// table of constants, and the rest forms a shape key: two texts that differ
// only in their literals ("y1= 120", "y1=-40") share one key, and so one
// compiled program. A number written without an exponent (or with a D after
// it: 1.5D) is a decimal; a date with its time one blank after it
// (2003-03-03 09:00:00) is a datetime; a text that is only a comment is the
// null constant.
#ifndef VELMORA_PBRT_EXPR_DW_EXPR_LEXER_H_
#define VELMORA_PBRT_EXPR_DW_EXPR_LEXER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expr/dw_value.h"

namespace pbrt::expr {

enum class EDwToken : std::uint8_t {
  End,
  Number,        // constant: a number (a minus right after an operator is part of it)
  String,        // constant: a '...' or "..." literal, tilde escapes resolved
  Identifier,    // a column or function name
  ColumnNumber,  // #n; value holds n
  LParen,
  RParen,
  Comma,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  And,
  Or,
  Not,
  Date,      // constant: a date literal 2005-01-31 or a time literal 19:01:31[.ffffff]
  LBracket,  // column[n]: the column's item n rows away
  RBracket,
};

struct CDwToken {
  EDwToken Kind = EDwToken::End;
  std::uint32_t Offset = 0;  // in the text, for messages
  std::uint32_t Length = 0;
  std::uint32_t Value = 0;  // constant index (Number, String, Date) or column number (ColumnNumber)
};

struct CDwLexResult {
  std::vector<CDwToken> Tokens;  // ends with an End token
  std::vector<CDwValue> Constants;
  std::string Shape;  // equal for texts that differ only in literal values
  std::string Error;  // empty when the text was split
};

// Fills result (its buffers are reused). False with result.Error set on an
// unterminated literal or comment, a bad number, or a character that has no
// meaning. Comments, /* ... */ and // to the end of the line, count as blanks.
bool LexDwExpression(std::string_view text, CDwLexResult& result);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_EXPR_LEXER_H_
