// Reading a display mask as PowerBuilder writes it (or as the library has
// turned it into spreadsheet form): sections split at ';', literals in single
// or double quotes, a backslash before a literal character, keywords in square
// brackets, and double-byte characters of the ANSI code page kept whole.
#ifndef VELMORA_PBRT_FORMAT_MASK_SCANNER_H_
#define VELMORA_PBRT_FORMAT_MASK_SCANNER_H_

#include <string>
#include <string_view>
#include <vector>

namespace pbrt::format {

// True when the byte starts a double-byte character in the ANSI code page.
bool IsMaskLeadByte(char c);

// The mask cut at every ';' that is not quoted, escaped, bracketed or the
// second byte of a double-byte character. The empty mask has no section.
std::vector<std::string_view> SplitMaskSections(std::string_view mask);

// Walks one section; the kind-specific compilers ask it for the common forms
// first and read the picture characters themselves.
class CMaskScanner {
 public:
  explicit CMaskScanner(std::string_view section) : Text(section) {}

  bool AtEnd() const { return At >= Text.size(); }
  char Peek(std::size_t ahead = 0) const { return At + ahead < Text.size() ? Text[At + ahead] : '\0'; }
  char Take() { return Text[At++]; }

  // A quoted run (an unclosed quote runs to the end), a backslash and the
  // character after it, or a double-byte character: appends its text to
  // `literal` and returns true.
  bool TakeLiteral(std::string& literal);

  // "[name]": returns true with the name in lower case. A '[' without a
  // closing ']' is not a keyword.
  bool TakeKeyword(std::string& name);

  // The word, compared without regard to letter case; consumed when found.
  bool TakeWord(std::string_view word);

  // How many times the current character (any letter case) repeats from here;
  // consumes them.
  std::size_t TakeRun();

 private:
  std::string_view Text;
  std::size_t At = 0;
};

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_MASK_SCANNER_H_
