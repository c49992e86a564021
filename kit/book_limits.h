// What a book accepts, by file kind. The factories give every book its
// format's own limits; a test that needs a book to reach a limit early
// makes one with smaller limits through CreateBookWithLimits.
#ifndef VELMORA_KIT_BOOK_LIMITS_H_
#define VELMORA_KIT_BOOK_LIMITS_H_

#include <cstddef>
#include <cstdint>

#include "kit/book_view.h"
#include "kit/libxl.h"

namespace kit {

struct BookLimits {
  std::uint32_t Rows;
  std::uint32_t Columns;
  std::size_t RowBreaks;      // per sheet
  std::size_t Fonts;          // made by CreateFont, beside the standard font
  std::size_t Formats;        // made by CreateFormat, beside the default format
  std::size_t PaletteColors;  // distinct colours MakeColor hands out
};

constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

constexpr BookLimits kXlsLimits = {65536, 256, 1026, 500, 4000, 56};
// Excel keeps at most 64,000 cell formats, the default among them (and
// libxlsxwriter counts them in 16 bits).
constexpr BookLimits kXlsxLimits = {1048576, 16384, 1023, kUnlimited, 63999, kUnlimited};

constexpr const BookLimits& LimitsOf(FileKind kind) { return kind == FileKind::kXls ? kXlsLimits : kXlsxLimits; }

// A book of `kind` that accepts no more than `limits`; null when it cannot
// be made.
libxl::IBookT<char>* CreateBookWithLimits(FileKind kind, const BookLimits& limits);

}  // namespace kit

#endif  // VELMORA_KIT_BOOK_LIMITS_H_
