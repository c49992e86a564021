/*
 * Compiles string masks into a token stream, section by section, and replays it over a text.
 * Compiling splits the mask, keeps the first two sections and turns each into literal, general and
 * placeholder tokens through the shared mask writer. Formatting decodes that stream, picks the
 * value or the null section and renders it. Any text compiles, so the one-step helpers ignore the
 * decode result.
 */
#include "format/string_format.h"

#include <vector>

#include "format/compiled_mask.h"
#include "format/mask_scanner.h"

namespace pbrt::format {

namespace {

constexpr std::size_t kMaxStringSections = 2;

void CompileSection(std::string_view section, CMaskWriter& writer) {
  CMaskScanner whole(section);
  // A section that is only the word General becomes a lone general token; otherwise a second
  // scanner below rereads the section from its start.
  if (whole.TakeWord("general") && whole.AtEnd()) {
    writer.Op(kOpGeneral);
    writer.EndSection();
    return;
  }
  CMaskScanner scanner(section);
  std::string text;
  while (!scanner.AtEnd()) {
    text.clear();
    if (scanner.TakeLiteral(text)) {
      writer.Literal(text);
    } else if (scanner.TakeKeyword(text)) {
      // Other keywords, such as colours, add no token and so show nothing.
      if (text == "general") writer.Op(kOpGeneral);
    } else if (scanner.Peek() == '@') {
      scanner.Take();
      writer.Op(kOpChar);
    } else {
      const char c = scanner.Take();
      writer.Literal(std::string_view(&c, 1));
    }
  }
  writer.EndSection();
}

void RenderSection(const CMaskSection& section, std::string_view text, std::string& out) {
  std::size_t next = 0;
  for (const CMaskToken& token : section) {
    if (token.Op == kOpLiteral) {
      out += token.Text;
    } else if (token.Op == kOpGeneral) {
      out += text;
    } else if (token.Op == kOpChar && next < text.size()) {
      // A lead byte brings its trail byte, so a double-byte character fills one placeholder; a
      // lead byte that ends the text is taken alone. For example, "AB" through "@-@@" gives "A-B".
      const std::size_t n = (IsMaskLeadByte(text[next]) && next + 1 < text.size()) ? 2 : 1;
      out += text.substr(next, n);
      next += n;
    }
  }
}

}  // namespace

std::string CompileStringMask(std::string_view mask) {
  CMaskWriter writer(EMaskKind::String);
  const std::vector<std::string_view> sections = SplitMaskSections(mask);
  for (std::size_t i = 0; i < sections.size() && i < kMaxStringSections; ++i) CompileSection(sections[i], writer);
  return writer.Finish();
}

bool FormatStringWithCompiledMask(const void* compiled, std::string_view text, bool isNull, std::string& out) {
  out.clear();
  std::vector<CMaskSection> sections;
  if (!DecodeMask(compiled, EMaskKind::String, sections)) return false;
  if (isNull) {
    // With no null section a null renders nothing and `out` stays empty.
    if (sections.size() >= 2) RenderSection(sections[1], std::string_view(), out);
  } else if (sections.empty()) {
    out.assign(text);
  } else {
    RenderSection(sections[0], text, out);
  }
  return true;
}

std::string FormatString(std::string_view text, std::string_view mask) {
  std::string out;
  FormatStringWithCompiledMask(CompileStringMask(mask).data(), text, false, out);
  return out;
}

std::string FormatNullString(std::string_view mask) {
  std::string out;
  FormatStringWithCompiledMask(CompileStringMask(mask).data(), std::string_view(), true, out);
  return out;
}

}  // namespace pbrt::format
