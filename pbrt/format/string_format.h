// String display masks. A mask has up to two sections, value;null. Each '@'
// shows the next character of the text (a double-byte character counts as
// one); placeholders left over show nothing, and characters left over are not
// shown, so the result is never longer than the mask. [General] (or a section
// that is just the word General) shows the whole text; colour keywords show
// nothing; quoted text, characters behind a backslash and all other
// characters show as written. The empty mask shows the text unchanged.
#ifndef VELMORA_PBRT_FORMAT_STRING_FORMAT_H_
#define VELMORA_PBRT_FORMAT_STRING_FORMAT_H_

#include <string>
#include <string_view>

namespace pbrt::format {

// Any text compiles. At most the first two sections are kept.
std::string CompileStringMask(std::string_view mask);

// Formats a text, or a null when isNull. False, with `out` empty, when
// `compiled` is not a compiled string mask.
bool FormatStringWithCompiledMask(const void* compiled, std::string_view text, bool isNull, std::string& out);

std::string FormatString(std::string_view text, std::string_view mask);
std::string FormatNullString(std::string_view mask);

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_STRING_FORMAT_H_
