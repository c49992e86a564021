#include "format/format_entry_points.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "format/compiled_mask.h"
#include "format/date_time_format.h"
#include "format/mask_scanner.h"
#include "format/number_format.h"
#include "format/pb_date_time_record.h"
#include "format/string_format.h"

static_assert(std::is_same_v<decltype(&shformatCmplDateTimeMask), PbFn_shformatCmplDateTimeMask>);
static_assert(std::is_same_v<decltype(&shformatCmplNumericMask), PbFn_shformatCmplNumericMask>);
static_assert(std::is_same_v<decltype(&shformatCmplStringMask), PbFn_shformatCmplStringMask>);
static_assert(std::is_same_v<decltype(&shformatDateTime), PbFn_shformatDateTime>);
static_assert(std::is_same_v<decltype(&shformatDouble), PbFn_shformatDouble>);
static_assert(std::is_same_v<decltype(&shformatString), PbFn_shformatString>);
static_assert(std::is_same_v<decltype(&shdtParseToString), PbFn_shdtParseToString>);

namespace {

using pbrt::format::kFormatBadArgument;
using pbrt::format::kFormatBadMask;
using pbrt::format::kFormatMaskTooLarge;
using pbrt::format::kFormatOk;
using pbrt::format::kFormatTruncated;

// The runtime answers the library, which must never see an exception.
template <typename F>
PbStatus Guarded(F&& body) {
  try {
    return body();
  } catch (...) {
    return kFormatBadArgument;
  }
}

PbStatus StoreCompiled(void* compiled, long bufferSize, const std::string& bytes) {
  if (compiled == nullptr || bufferSize <= 0) return kFormatBadArgument;
  char* target = static_cast<char*>(compiled);
  if (bytes.size() <= static_cast<std::size_t>(bufferSize)) {
    std::memcpy(target, bytes.data(), bytes.size());
    return kFormatOk;
  }
  // Too large: leave something that every format function refuses.
  target[0] = '\0';
  return kFormatMaskTooLarge;
}

// Copies at most `room` bytes of text, never splitting a double-byte
// character, then a NUL (the caller's buffer holds room + 1 bytes).
PbStatus StoreText(char* out, std::size_t room, const std::string& text) {
  std::size_t n = 0;
  while (n < text.size()) {
    const std::size_t step = (pbrt::format::IsMaskLeadByte(text[n]) && n + 1 < text.size()) ? 2 : 1;
    if (n + step > room) break;
    n += step;
  }
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n == text.size() ? kFormatOk : kFormatTruncated;
}

}  // namespace

extern "C" {

PbStatus __stdcall shformatCmplDateTimeMask(void* compiled, const char* mask, long bufferSize) {
  return Guarded(
      [&] { return StoreCompiled(compiled, bufferSize, pbrt::format::CompileDateTimeMask(mask ? mask : "")); });
}

PbStatus __stdcall shformatCmplNumericMask(void* compiled, const char* mask, long bufferSize) {
  return Guarded(
      [&] { return StoreCompiled(compiled, bufferSize, pbrt::format::CompileNumberMask(mask ? mask : "")); });
}

PbStatus __stdcall shformatCmplStringMask(void* compiled, const char* mask, long bufferSize) {
  return Guarded(
      [&] { return StoreCompiled(compiled, bufferSize, pbrt::format::CompileStringMask(mask ? mask : "")); });
}

PbStatus __stdcall shformatDateTime(char* out, long outSize, const void* compiledMask, const PbDateTime* value,
                                    long /*reserved*/) {
  if (out == nullptr || outSize <= 0) return kFormatBadArgument;
  out[0] = '\0';
  if (compiledMask == nullptr || value == nullptr) return kFormatBadArgument;
  return Guarded([&] {
    std::string text;
    if (!pbrt::format::FormatDateTimeWithCompiledMask(compiledMask, pbrt::format::DateTimeValueFromRecord(*value),
                                                      pbrt::format::UserFormatLocale(), text)) {
      return kFormatBadMask;
    }
    return StoreText(out, static_cast<std::size_t>(outSize) - 1, text);
  });
}

PbStatus __stdcall shformatDouble(char* out, long outSize, const void* compiledMask, double value, long /*reserved*/) {
  if (out == nullptr || outSize <= 0) return kFormatBadArgument;
  out[0] = '\0';
  if (compiledMask == nullptr) return kFormatBadArgument;
  return Guarded([&] {
    std::string text;
    if (!pbrt::format::FormatNumberWithCompiledMask(compiledMask, value, false, pbrt::format::UserFormatLocale(),
                                                    text)) {
      return kFormatBadMask;
    }
    return StoreText(out, static_cast<std::size_t>(outSize) - 1, text);
  });
}

PbStatus __stdcall shformatString(char* out, long outSize, const void* compiledMask, const char* text,
                                  long /*reserved*/) {
  if (out == nullptr || outSize < 0) return kFormatBadArgument;
  out[0] = '\0';
  if (compiledMask == nullptr || text == nullptr) return kFormatBadArgument;
  return Guarded([&] {
    std::string shown;
    if (!pbrt::format::FormatStringWithCompiledMask(compiledMask, text, false, shown)) return kFormatBadMask;
    return StoreText(out, static_cast<std::size_t>(outSize), shown);
  });
}

char* __stdcall shdtParseToString(const PbDateTime* value, char* buffer, short kind) {
  constexpr std::size_t kBufferSize = 50;
  if (buffer == nullptr) return nullptr;
  buffer[0] = '\0';
  if (value == nullptr) return nullptr;
  try {
    StoreText(buffer, kBufferSize - 1, pbrt::format::DefaultDateTimeText(*value, kind));
  } catch (...) {
    return nullptr;
  }
  return buffer;
}

}  // extern "C"
