/*
 * Turns an expression text into tokens, a table of literal constants and a shape key.
 * LexDwExpression resets the result and runs one CLexer. Its Run loop alternates skipping blanks
 * and comments with Next, which looks at the first character and hands off to the scanner for
 * dates and times, numbers, strings, names or column numbers, or else emits a punctuation token
 * itself. Each literal is appended to Result.Constants and its token holds that index, while Push
 * appends one letter per token kind to Result.Shape. A failing scanner stores its message through
 * Fail and stops the loop.
 */
#include "expr/dw_expr_lexer.h"

#include <windows.h>

#include "dwsyntax/dw_text.h"
#include "expr/dw_date_text.h"
#include "expr/dw_decimal_number.h"
#include "expr/dw_number_text.h"

namespace pbrt::expr {

namespace {

using dwsyntax::IsAsciiDigit;

// Bytes above 127 are letters: names may be written in the ANSI code page.
bool IsNameStart(char c) {
  // The cast to unsigned char matters where char is signed: without it, bytes above 127 would
  // compare as negative and never count as letters.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// In a double-byte code page (936 and the like) the byte after a lead byte
// belongs to the same character, even when it is '~' or a letter.
bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80 && IsDBCSLeadByte(static_cast<BYTE>(c)); }

// '#' may continue a name but not start one, because a leading '#' begins a column number.
bool IsNamePart(char c) { return IsNameStart(c) || IsAsciiDigit(c) || c == '$' || c == '#' || c == '%'; }

// True when the token just before ends an operand, so that a '-' there is the
// binary operator rather than the sign of a number.
bool EndsOperand(const std::vector<CDwToken>& tokens) {
  // With no token before it, a '-' is a sign, so "-5" at the start lexes as one Number token.
  if (tokens.empty()) return false;
  // For example, in "a -1" the '-' follows an Identifier and becomes Minus, while in "(-1" it
  // follows an LParen and joins the number as -1.
  switch (tokens.back().Kind) {
    case EDwToken::Number:
    case EDwToken::String:
    case EDwToken::Date:
    case EDwToken::Identifier:
    case EDwToken::ColumnNumber:
    case EDwToken::RParen:
    case EDwToken::RBracket:
      return true;
    default:
      return false;
  }
}

// Positions are reported 1-based: offset 0 reads "at position 1".
std::string At(std::size_t pos) { return " at position " + std::to_string(pos + 1); }

class CLexer {
 public:
  CLexer(std::string_view text, CDwLexResult& result) : Text(text), Result(result) {}

  bool Run() {
    bool commented = false;
    while (true) {
      std::size_t before = Pos;
      if (!SkipBlanksAndComments()) return false;
      // Blanks never contain '/', so a '/' inside the skipped stretch means a comment was skipped;
      // only stretches before the first token count.
      commented |= Pos != before && Result.Tokens.empty() && Text.find('/', before) < Pos;
      if (Pos >= Text.size()) break;
      if (!Next()) return false;
    }
    // An expression that is only a comment has no value: null.
    if (Result.Tokens.empty() && commented) {
      // Constants is still empty here, since no literal was scanned, so the default-constructed
      // value gets index 0 and the token spans the whole text.
      std::uint32_t index = static_cast<std::uint32_t>(Result.Constants.size());
      Result.Constants.emplace_back();
      Push(EDwToken::String, 0, index);
    }
    // The parser stops at this zero-length End token, so it must always be the last token pushed.
    Push(EDwToken::End, Pos, 0);
    return true;
  }

 private:
  // Returns '\0' past the end, so lookahead tests need no separate bound check.
  char Peek(std::size_t ahead = 0) const { return Pos + ahead < Text.size() ? Text[Pos + ahead] : '\0'; }

  void SkipBlanks() {
    while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\r' || Text[Pos] == '\n')) {
      ++Pos;
    }
  }

  // A comment may stand wherever a blank may; one left open is an error.
  bool SkipBlanksAndComments() {
    while (true) {
      SkipBlanks();
      // A line comment stops before its line break; the next SkipBlanks eats that break.
      if (Peek() == '/' && Peek(1) == '/') {
        while (Pos < Text.size() && Text[Pos] != '\n' && Text[Pos] != '\r') ++Pos;
      } else if (Peek() == '/' && Peek(1) == '*') {
        std::size_t close = Text.find("*/", Pos + 2);
        if (close == std::string_view::npos) return Fail("Unterminated comment" + At(Pos));
        Pos = close + 2;
      } else {
        return true;
      }
    }
  }

  // The length is Pos minus start, so every caller must move Pos past the token before pushing. A
  // literal adds only its kind letter to Shape ('A' plus the kind, e.g. End is 'A' and Number
  // 'B'), never its value.
  void Push(EDwToken kind, std::size_t start, std::uint32_t value) {
    CDwToken token;
    token.Kind = kind;
    token.Offset = static_cast<std::uint32_t>(start);
    token.Length = static_cast<std::uint32_t>(Pos - start);
    token.Value = value;
    Result.Tokens.push_back(token);
    Result.Shape.push_back(static_cast<char>('A' + static_cast<int>(kind)));
  }

  bool Fail(std::string message) {
    Result.Error = std::move(message);
    return false;
  }

  bool Next() {
    std::size_t start = Pos;
    char c = Peek();
    // A date or time is tried first so that "2005-01-31" is not read as 2005 minus 01 minus 31;
    // ScanDateOrTime leaves Pos untouched when it declines.
    if (IsAsciiDigit(c) && ScanDateOrTime(start)) return true;
    if (IsAsciiDigit(c) || (c == '.' && IsAsciiDigit(Peek(1)))) return ScanNumber(start, false);
    // "x-1" gives Minus then 1, while "x=-1" gives one Number, -1, so "y1= 120" and "y1=-40" share
    // a shape.
    if (c == '-' && !EndsOperand(Result.Tokens) &&
        (IsAsciiDigit(Peek(1)) || (Peek(1) == '.' && IsAsciiDigit(Peek(2))))) {
      ++Pos;
      return ScanNumber(start, true);
    }
    if (c == '\'' || c == '"') return ScanString(start, c);
    if (IsNameStart(c)) return ScanName(start);
    if (c == '#') return ScanColumnNumber(start);
    // Pos is advanced before the switch, so the two-character operators below look at their second
    // character with Peek().
    ++Pos;
    switch (c) {
      case '(':
        Push(EDwToken::LParen, start, 0);
        return true;
      case ')':
        Push(EDwToken::RParen, start, 0);
        return true;
      case ',':
        Push(EDwToken::Comma, start, 0);
        return true;
      case '[':
        Push(EDwToken::LBracket, start, 0);
        return true;
      case ']':
        Push(EDwToken::RBracket, start, 0);
        return true;
      case '+':
        Push(EDwToken::Plus, start, 0);
        return true;
      case '-':
        Push(EDwToken::Minus, start, 0);
        return true;
      case '*':
        Push(EDwToken::Star, start, 0);
        return true;
      case '/':
        Push(EDwToken::Slash, start, 0);
        return true;
      case '^':
        Push(EDwToken::Caret, start, 0);
        return true;
      case '=':
        Push(EDwToken::Eq, start, 0);
        return true;
      case '<':
        if (Peek() == '>') {
          ++Pos;
          Push(EDwToken::Ne, start, 0);
        } else if (Peek() == '=') {
          ++Pos;
          Push(EDwToken::Le, start, 0);
        } else {
          Push(EDwToken::Lt, start, 0);
        }
        return true;
      case '>':
        if (Peek() == '=') {
          ++Pos;
          Push(EDwToken::Ge, start, 0);
        } else {
          Push(EDwToken::Gt, start, 0);
        }
        return true;
      default:
        return Fail(std::string("Unexpected character '") + c + "'" + At(start));
    }
  }

  // Pos is already past any minus: digits excludes the sign, while start keeps it so that the
  // token covers it.
  bool ScanNumber(std::size_t start, bool negative) {
    std::size_t digitsStart = Pos;
    while (IsAsciiDigit(Peek())) ++Pos;
    if (Peek() == '.') {
      ++Pos;
      while (IsAsciiDigit(Peek())) ++Pos;
    }
    // An exponent only when digits follow, so that "2e" stays an error below.
    bool exponent = false;
    // "2e5" and "2e-3" take an exponent; in "2e" the 'e' stays and is refused as a name character
    // at the Bad number check.
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsAsciiDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsAsciiDigit(Peek(2))))) {
      exponent = true;
      Pos += 2;
      while (IsAsciiDigit(Peek())) ++Pos;
    }
    std::string_view digits = Text.substr(digitsStart, Pos - digitsStart);
    // "1.5D" marks a decimal, which a number without an exponent is anyway.
    if (!exponent && (Peek() == 'd' || Peek() == 'D') && !IsNamePart(Peek(1)) && Peek(1) != '.') ++Pos;
    // Catches "12abc" and "1.2.3": after "1.2" the next character is '.'.
    if (IsNamePart(Peek()) || Peek() == '.') return Fail("Bad number" + At(start));
    double value = 0;
    if (!ParseDwNumberText(digits, value)) return Fail("Bad number" + At(start));
    std::uint32_t index = static_cast<std::uint32_t>(Result.Constants.size());
    Result.Constants.emplace_back();
    // Written without an exponent, a number is a decimal, as in PowerBuilder:
    // "amount * 1.1" stays exact.
    CDwDecimalNumber exact;
    // When FromText refuses the digits, the double parsed above is kept, with the sign applied.
    if (CDwDecimalNumber::FromText(digits, exact)) {
      Result.Constants.back().SetDecimal(negative ? exact.Negated() : exact);
    } else {
      Result.Constants.back().SetNumber(negative ? -value : value);
    }
    Push(EDwToken::Number, start, index);
    return true;
  }

  // A date literal is yyyy-mm-dd, a time literal hh:mm[:ss[.ffffff]], as
  // the DataWindow writes them ("RelativeDate(2005-01-31, 10)"). Only a text
  // of exactly that form is one: "2005-1" stays a subtraction.
  bool ScanDateOrTime(std::size_t start) {
    std::size_t end = start;
    // Reads min to max digits and fails when a further digit follows, so "20051-01-01" has no
    // four-digit year.
    auto digits = [&](std::size_t min, std::size_t max) {
      std::size_t n = 0;
      while (n < max && end < Text.size() && IsAsciiDigit(Text[end])) ++end, ++n;
      return n >= min && !(end < Text.size() && IsAsciiDigit(Text[end]));
    };
    auto take = [&](char c) {
      if (end >= Text.size() || Text[end] != c) return false;
      ++end;
      return true;
    };
    // The seconds and fraction are optional; a ':' or '.' not followed by its digits is left
    // unread, e.g. "10:30:" ends after "10:30".
    auto readTime = [&] {
      if (!(digits(1, 2) && take(':') && digits(2, 2))) return false;
      std::size_t before = end;
      if (take(':') && digits(2, 2)) {
        before = end;
        if (take('.') && digits(1, 6)) before = end;
      }
      end = before;
      return true;
    };
    bool shaped = false;
    if (digits(4, 4) && take('-') && digits(2, 2) && take('-') && digits(2, 2)) {
      shaped = true;
      // A datetime: its time one blank after its date ("2003-03-03 09:00:00").
      std::size_t date = end;
      // Without a valid time after one blank, only the date is kept: "2003-03-03 x" yields the
      // date alone.
      if (!(take(' ') && readTime())) end = date;
    } else {
      // A failed date attempt may have moved end, so it is reset before trying a time.
      end = start;
      shaped = readTime();
    }
    // "12:30.5" is refused because a '.' follows "12:30", and so is "2005-01-31x"; Next then lexes
    // the leading digits as a number.
    if (!shaped || (end < Text.size() && (IsNamePart(Text[end]) || Text[end] == '.' || Text[end] == ':'))) {
      return false;
    }
    EDwValueKind kind;
    CDwDateTime value;
    if (!ParseDwDateTimeText(Text.substr(start, end - start), kind, value)) return false;
    // Pos moves only on success, so a refusal leaves the text for ScanNumber.
    Pos = end;
    std::uint32_t index = static_cast<std::uint32_t>(Result.Constants.size());
    Result.Constants.emplace_back();
    Result.Constants.back().SetDateTime(kind, value);
    Push(EDwToken::Date, start, index);
    return true;
  }

  bool ScanString(std::size_t start, char quote) {
    ++Pos;
    TextBuffer.clear();
    while (true) {
      if (Pos >= Text.size()) return Fail("Unterminated string" + At(start));
      char c = Text[Pos++];
      if (c == quote) break;
      // The trail byte is copied as is, so a trail byte equal to '~' or to the quote neither
      // escapes nor ends the string.
      if (IsLeadByte(c) && Pos < Text.size()) {
        TextBuffer.push_back(c);
        TextBuffer.push_back(Text[Pos++]);
        continue;
      }
      // A '~' as the very last character is kept as itself, and the next pass reports the string
      // as unterminated.
      if (c == '~' && Pos < Text.size()) {
        char e = Text[Pos++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          default:
            c = e;
            break;  // ~" ~' ~~, and any other character as itself
        }
      }
      TextBuffer.push_back(c);
    }
    std::uint32_t index = static_cast<std::uint32_t>(Result.Constants.size());
    Result.Constants.emplace_back();
    Result.Constants.back().SetString(TextBuffer);
    Push(EDwToken::String, start, index);
    return true;
  }

  bool ScanName(std::size_t start) {
    while (IsNamePart(Peek())) Pos += IsLeadByte(Peek()) && Pos + 1 < Text.size() ? 2 : 1;
    std::string_view word = Text.substr(start, Pos - start);
    // The keywords match in any case: "AND", "And" and "and" are all And.
    if (dwsyntax::EqualsNoCase(word, "and")) {
      Push(EDwToken::And, start, 0);
    } else if (dwsyntax::EqualsNoCase(word, "or")) {
      Push(EDwToken::Or, start, 0);
    } else if (dwsyntax::EqualsNoCase(word, "not")) {
      Push(EDwToken::Not, start, 0);
    } else {
      Push(EDwToken::Identifier, start, 0);
      // The lowered name and a '\0' go into Shape, so texts naming different columns or functions
      // get different keys, and the terminator keeps the boundaries of adjacent names apart.
      for (char c : word) Result.Shape.push_back(dwsyntax::LowerAscii(c));
      Result.Shape.push_back('\0');
    }
    return true;
  }

  bool ScanColumnNumber(std::size_t start) {
    ++Pos;
    std::uint32_t number = 0;
    std::size_t digits = 0;
    while (IsAsciiDigit(Peek())) {
      number = number * 10 + static_cast<std::uint32_t>(Peek() - '0');
      ++Pos;
      // At most five digits, so number stays at most 99999 and cannot overflow.
      if (++digits > 5) return Fail("Bad column number" + At(start));
    }
    // A bare "#" and "#3a" both fail.
    if (digits == 0 || IsNamePart(Peek())) return Fail("Bad column number" + At(start));
    Push(EDwToken::ColumnNumber, start, number);
    // The digits go into Shape, because a column number picks a column and is not a literal: "#1"
    // and "#2" get different keys.
    Result.Shape.append(Text.substr(start + 1, digits).data(), digits);
    Result.Shape.push_back('\0');
    return true;
  }

  std::string_view Text;
  CDwLexResult& Result;
  std::size_t Pos = 0;
  std::string TextBuffer;
};

}  // namespace

bool LexDwExpression(std::string_view text, CDwLexResult& result) {
  // The result is reused, and a failed run may leave partial tokens behind, so all four fields
  // start empty.
  result.Tokens.clear();
  result.Constants.clear();
  result.Shape.clear();
  result.Error.clear();
  return CLexer(text, result).Run();
}

}  // namespace pbrt::expr
