// Texts as BIFF8 stores them: UTF-16 code units (converted by the kit's text
// codec), written "compressed" (the
// low byte of each unit) when every unit of the string is below 0x100, and
// as UTF-16LE otherwise. Rich-text runs and phonetic data are never written.
#ifndef VELMORA_KIT_BIFF_UNICODE_STRING_H_
#define VELMORA_KIT_BIFF_UNICODE_STRING_H_

#include <cstddef>
#include <string>

#include "biff/record_stream.h"

namespace kit {
namespace biff {

// True when every code unit of [text, text + count) fits in one byte.
bool IsCompressible(const char16_t* text, std::size_t count);

// Appends the characters of [text, text + count) in compressed form when
// `compressed`, else as UTF-16LE, without any header.
void AppendCharacters(CRecordData* out, const char16_t* text, std::size_t count, bool compressed);

// XLUnicodeString: 16-bit character count, option byte (bit 0 set for
// UTF-16), characters. False, appending nothing, beyond 65,535 units.
bool AppendXLUnicodeString(CRecordData* out, const std::u16string& text);

// ShortXLUnicodeString: 8-bit character count, option byte, characters (font
// names, sheet names). False, appending nothing, beyond 255 units.
bool AppendShortXLUnicodeString(CRecordData* out, const std::u16string& text);

}  // namespace biff
}  // namespace kit

#endif  // VELMORA_KIT_BIFF_UNICODE_STRING_H_
