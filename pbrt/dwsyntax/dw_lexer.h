// Tokens of DataWindow source.
//
// Words are runs of anything but blanks and ( ) = , ; " '. Quoted texts use
// " or ' and may hold raw tabs and line breaks; their tilde escapes are
// resolved here: ~" ~' ~~ ~t ~r ~n ~b ~f ~v, ~ddd (decimal), ~hXX (hex),
// ~oOOO (octal). `//` where a token would start begins a comment that runs
// to the end of its line, and counts as a blank. A tilde before anything else is kept as written, so that
// nothing is lost. A double-byte character is never split: its second byte
// is no tilde.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_LEXER_H_
#define VELMORA_PBRT_DWSYNTAX_DW_LEXER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "dwsyntax/dw_lead_bytes.h"

namespace pbrt::dwsyntax {

struct CDwToken {
  enum class EKind : unsigned char { End, Word, Quoted, LeftParen, RightParen, Equals, Comma, Semicolon };

  EKind TokenKind = EKind::End;
  size_t Offset = 0;  // of the token's first character
  std::string Text;   // Word: as written; Quoted: escapes resolved
  char Quote = 0;     // Quoted: the quote character
};

class CDwLexer {
 public:
  explicit CDwLexer(std::string_view text, const CDwLeadBytes& lead = CDwLeadBytes::Process())
      : Text(text), Lead(lead) {}

  // The next token. False on an unterminated quote; ErrorOffset and
  // ErrorMessage say where and why.
  bool Next(CDwToken& token);
  // The next character after blanks and line breaks, not consumed; 0 at the end.
  char PeekChar();
  // True when the character right after the last token (no blank between) is `c`.
  bool Touches(char c) const { return Pos < Text.size() && Text[Pos] == c; }
  // Appends the parenthesised text that starts at the current position, up to
  // its matching ')', as written (`(10)` of `char(10)`).
  bool ReadBalanced(std::string& out);
  // Skips to the start of the next line.
  void SkipLine();
  // The text from the current position after blanks and line breaks.
  std::string_view Rest();
  size_t Offset() const { return Pos; }

  size_t ErrorOffset() const { return ErrorAt; }
  const std::string& ErrorMessage() const { return ErrorText; }

 private:
  void SkipBlanks();
  bool AtComment() const;
  bool ReadQuoted(CDwToken& token);

  bool IsPairAt(size_t pos) const;

  std::string_view Text;
  CDwLeadBytes Lead;
  size_t Pos = 0;
  size_t ErrorAt = 0;
  std::string ErrorText;
};

// 1-based line and character position of `offset` in `text`.
void LineAndPosition(std::string_view text, size_t offset, size_t& line, size_t& position);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_LEXER_H_
