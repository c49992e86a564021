#include "dwsyntax/dw_lexer.h"

#include "dwsyntax/dw_text.h"

namespace pbrt::dwsyntax {

namespace {

bool IsWordChar(char c) {
  switch (c) {
    case '(':
    case ')':
    case '=':
    case ',':
    case ';':
    case '"':
    case '\'':
      return false;
    default:
      return !IsAsciiSpace(c) && c != '\0';
  }
}

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Reads `count` digits of `base` at text[pos]; -1 when they are not there or exceed a byte.
int ReadCode(std::string_view text, size_t pos, int count, int base) {
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    int digit = DigitValue(text[pos + i], base);
    if (digit < 0) return -1;
    value = value * base + digit;
  }
  return value <= 255 ? value : -1;
}

}  // namespace

// A lead byte and a trail byte (trail bytes are 0x40 and above in every
// double-byte code page, so never a quote, blank or line break).
bool CDwLexer::IsPairAt(size_t pos) const {
  return Lead.IsLead(Text[pos]) && pos + 1 < Text.size() && static_cast<unsigned char>(Text[pos + 1]) >= 0x40;
}

// Exports keep commented-out keywords (`//htmltable(...)`): a `//` where a
// token would start comments out the rest of its line.
bool CDwLexer::AtComment() const { return Pos + 1 < Text.size() && Text[Pos] == '/' && Text[Pos + 1] == '/'; }

void CDwLexer::SkipBlanks() {
  for (;;) {
    while (Pos < Text.size() && IsAsciiSpace(Text[Pos])) ++Pos;
    if (!AtComment()) return;
    SkipLine();
  }
}

char CDwLexer::PeekChar() {
  SkipBlanks();
  return Pos < Text.size() ? Text[Pos] : '\0';
}

std::string_view CDwLexer::Rest() {
  SkipBlanks();
  return Text.substr(Pos);
}

void CDwLexer::SkipLine() {
  while (Pos < Text.size() && Text[Pos] != '\n') ++Pos;
  if (Pos < Text.size()) ++Pos;
}

bool CDwLexer::Next(CDwToken& token) {
  SkipBlanks();
  token.Offset = Pos;
  token.Text.clear();
  token.Quote = 0;
  if (Pos >= Text.size()) {
    token.TokenKind = CDwToken::EKind::End;
    return true;
  }
  char c = Text[Pos];
  switch (c) {
    case '(':
      token.TokenKind = CDwToken::EKind::LeftParen;
      ++Pos;
      return true;
    case ')':
      token.TokenKind = CDwToken::EKind::RightParen;
      ++Pos;
      return true;
    case '=':
      token.TokenKind = CDwToken::EKind::Equals;
      ++Pos;
      return true;
    case ',':
      token.TokenKind = CDwToken::EKind::Comma;
      ++Pos;
      return true;
    case ';':
      token.TokenKind = CDwToken::EKind::Semicolon;
      ++Pos;
      return true;
    case '"':
    case '\'':
      return ReadQuoted(token);
    default:
      break;
  }
  size_t start = Pos;
  // A NUL byte is no word character; step over it so the caller sees an
  // unexpected word rather than looping.
  while (Pos < Text.size() && (IsWordChar(Text[Pos]) || Pos == start)) ++Pos;
  token.TokenKind = CDwToken::EKind::Word;
  token.Text.assign(Text.substr(start, Pos - start));
  return true;
}

bool CDwLexer::ReadQuoted(CDwToken& token) {
  const char quote = Text[Pos];
  const size_t start = Pos++;
  token.TokenKind = CDwToken::EKind::Quoted;
  token.Quote = quote;
  std::string& out = token.Text;
  while (Pos < Text.size()) {
    // Copy the plain run in one go: quoted values can be long.
    size_t run = Pos;
    const bool dbcs = Lead.Any();
    while (run < Text.size() && Text[run] != quote && Text[run] != '~') run += (dbcs && IsPairAt(run)) ? 2 : 1;
    out.append(Text.data() + Pos, run - Pos);
    Pos = run;
    if (Pos >= Text.size()) break;
    if (Text[Pos] == quote) {
      ++Pos;
      return true;
    }
    // A tilde escape.
    if (Pos + 1 >= Text.size()) break;
    char e = Text[Pos + 1];
    int code = -1;
    size_t length = 2;
    switch (e) {
      case 't':
        code = '\t';
        break;
      case 'r':
        code = '\r';
        break;
      case 'n':
        code = '\n';
        break;
      case 'b':
        code = '\b';
        break;
      case 'f':
        code = '\f';
        break;
      case 'v':
        code = '\v';
        break;
      case 'h':
      case 'H':
        code = ReadCode(Text, Pos + 2, 2, 16);
        length = 4;
        break;
      case 'o':
      case 'O':
        code = ReadCode(Text, Pos + 2, 3, 8);
        length = 5;
        break;
      default:
        if (e >= '0' && e <= '9') {
          code = ReadCode(Text, Pos + 1, 3, 10);
          length = 4;
        } else if (e == '~' || e == '"' || e == '\'') {
          code = static_cast<unsigned char>(e);
        }
    }
    if (code >= 0) {
      out += static_cast<char>(code);
      Pos += length;
    } else {
      out += '~';  // kept as written; the next character follows as plain text
      ++Pos;
    }
  }
  ErrorAt = start;
  ErrorText = std::string("the text quoted with ") + quote + " here is never closed";
  return false;
}

bool CDwLexer::ReadBalanced(std::string& out) {
  const size_t start = Pos;
  int depth = 0;
  char quote = 0;
  for (; Pos < Text.size(); ++Pos) {
    char c = Text[Pos];
    out += c;
    if (quote != 0) {
      if ((c == '~' && Pos + 1 < Text.size()) || IsPairAt(Pos)) {
        out += Text[++Pos];
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      ++Pos;
      return true;
    }
  }
  ErrorAt = start;
  ErrorText = "the '(' here is never closed";
  return false;
}

void LineAndPosition(std::string_view text, size_t offset, size_t& line, size_t& position) {
  line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  position = offset - lineStart + 1;
}

}  // namespace pbrt::dwsyntax
