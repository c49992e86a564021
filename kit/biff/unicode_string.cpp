/*
 * Writes texts in the BIFF8 string layouts. IsCompressible picks one byte or two bytes per code
 * unit, AppendCharacters writes the bytes through a small stack buffer, and the two Append
 * functions put a count of their own width and the option byte in front.
 */
#include "biff/unicode_string.h"

namespace kit {
namespace biff {

bool IsCompressible(const char16_t* text, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] > 0xFF) return false;
  }
  return true;
}

void AppendCharacters(CRecordData* out, const char16_t* text, std::size_t count, bool compressed) {
  // Bytes are flushed as soon as fewer than two bytes are free, so the next unit always fits; a
  // UTF-16 run flushes every full 512 bytes.
  std::uint8_t chunk[512];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    chunk[used++] = static_cast<std::uint8_t>(text[i]);
    if (!compressed) chunk[used++] = static_cast<std::uint8_t>(text[i] >> 8);
    if (used + 2 > sizeof chunk) {
      out->Bytes(chunk, used);
      used = 0;
    }
  }
  // On empty text this writes zero bytes.
  out->Bytes(chunk, used);
}

namespace {

void AppendBody(CRecordData* out, const std::u16string& text) {
  const bool compressed = IsCompressible(text.data(), text.size());
  out->U8(compressed ? 0x00 : 0x01);
  AppendCharacters(out, text.data(), text.size(), compressed);
}

}  // namespace

bool AppendXLUnicodeString(CRecordData* out, const std::u16string& text) {
  if (text.size() > 0xFFFF) return false;
  out->U16(static_cast<std::uint16_t>(text.size()));
  AppendBody(out, text);
  return true;
}

bool AppendShortXLUnicodeString(CRecordData* out, const std::u16string& text) {
  if (text.size() > 0xFF) return false;
  out->U8(static_cast<std::uint8_t>(text.size()));
  AppendBody(out, text);
  return true;
}

}  // namespace biff
}  // namespace kit
