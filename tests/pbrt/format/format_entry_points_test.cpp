// The entry points through their C signatures, in the buffer shapes the
// library uses, with a guard byte after every output buffer; and the same
// entry points found by name in PBSHR90.DLL.
#include "format/format_entry_points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using pbrt::format::kFormatBadArgument;
using pbrt::format::kFormatBadMask;
using pbrt::format::kFormatMaskTooLarge;
using pbrt::format::kFormatOk;
using pbrt::format::kFormatTruncated;

// Every byte after an output buffer's size is filled with this value; any other value found there
// means the entry point wrote past the size it was given.
constexpr char kGuard = '\x5A';

// An output buffer of `size` bytes followed by guard bytes.
struct GuardedBuffer {
  // Eight guard bytes follow the usable bytes, and Size marks where they start. With size 0 the
  // whole vector is guard, so any write at all is caught.
  explicit GuardedBuffer(std::size_t size) : Bytes(size + 8, kGuard), Size(size) {}
  char* Data() { return Bytes.data(); }
  bool GuardIntact() const {
    for (std::size_t i = Size; i < Bytes.size(); ++i) {
      if (Bytes[i] != kGuard) return false;
    }
    return true;
  }
  // Reads up to the first NUL, which the entry point under test is expected to have written inside
  // the buffer.
  std::string Text() const { return std::string(Bytes.data()); }
  std::vector<char> Bytes;
  std::size_t Size;
};

// Stores the year counted from 1900 and the month from 0, as the records read by the entry points
// expect: Record(1998, 1, 30, ...) holds Year 98 and Month 0. Day and time fields are stored as
// given.
PbDateTime Record(int year, int month, int day, int hour, int minute, int second) {
  PbDateTime r{};
  r.Year = static_cast<std::int16_t>(year - 1900);
  r.Month = static_cast<std::uint8_t>(month - 1);
  r.Day = static_cast<std::uint8_t>(day);
  r.Hour = static_cast<std::uint8_t>(hour);
  r.Minute = static_cast<std::uint8_t>(minute);
  r.Second = static_cast<std::uint8_t>(second);
  return r;
}

// The compiled mask is reused from a 256-byte buffer, the compile size used throughout. hh shows
// 21 because the mask has no AM/PM.
TEST(FormatEntryPoints, DateTimeInTheLibrarysBuffers) {
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplDateTimeMask(compiled, "dddd yyyy-mm-dd hh:mm:ss", 256), kFormatOk);
  const PbDateTime rec = Record(1998, 1, 30, 21, 45, 33);
  GuardedBuffer out(128);
  EXPECT_EQ(shformatDateTime(out.Data(), 128, compiled, &rec, 0), kFormatOk);
  EXPECT_EQ(out.Text(), "Friday 1998-01-30 21:45:33");
  EXPECT_TRUE(out.GuardIntact());
}

// PbDateTimeNullHour in the hour field marks a date without a time; formatting treats it as
// midnight rather than showing the raw hour.
TEST(FormatEntryPoints, DateWithoutTimeReadsHour255AsMidnight) {
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplDateTimeMask(compiled, "mmm d, yyyy h:mm", 256), kFormatOk);
  PbDateTime rec = Record(2026, 12, 13, 0, 0, 0);
  rec.Hour = PbDateTimeNullHour;
  char out[128] = {};
  EXPECT_EQ(shformatDateTime(out, 128, compiled, &rec, 0), kFormatOk);
  EXPECT_STREQ(out, "Dec 13, 2026 0:00");
}

struct TruncationCase {
  long OutSize;
  const char* Expected;
  PbStatus Status;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const TruncationCase& c, std::ostream* os) { *os << "size " << c.OutSize; }

class DoubleTruncation : public ::testing::TestWithParam<TruncationCase> {};

// OutSize counts the terminating NUL. "1234567 units" is 13 characters, so size 14 fits it, size
// 13 keeps 12 characters and reports truncation, and size 1 leaves only the NUL. Each case also
// checks that no byte past OutSize changed.
TEST_P(DoubleTruncation, NeverWritesPastOutSize) {
  const TruncationCase& c = GetParam();
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplNumericMask(compiled, "0' units'", 256), kFormatOk);
  GuardedBuffer out(static_cast<std::size_t>(c.OutSize));
  EXPECT_EQ(shformatDouble(out.Data(), c.OutSize, compiled, 1234567.0, 0), c.Status);
  EXPECT_EQ(out.Text(), c.Expected);
  EXPECT_TRUE(out.GuardIntact());
}

INSTANTIATE_TEST_SUITE_P(Sizes, DoubleTruncation,
                         ::testing::Values(TruncationCase{128, "1234567 units", kFormatOk},
                                           TruncationCase{14, "1234567 units", kFormatOk},
                                           TruncationCase{13, "1234567 unit", kFormatTruncated},
                                           TruncationCase{5, "1234", kFormatTruncated},
                                           TruncationCase{1, "", kFormatTruncated}));

class StringTruncation : public ::testing::TestWithParam<TruncationCase> {};

// shformatString's size counts characters: its buffer holds one byte more.
TEST_P(StringTruncation, NeverWritesPastOutSizePlusTheNul) {
  const TruncationCase& c = GetParam();
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplStringMask(compiled, "(@@@) @@@-@@@@", 256), kFormatOk);
  // One byte more than OutSize holds the NUL, so the guard starts just after it.
  GuardedBuffer out(static_cast<std::size_t>(c.OutSize) + 1);
  EXPECT_EQ(shformatString(out.Data(), c.OutSize, compiled, "800YESCELT", 0), c.Status);
  EXPECT_EQ(out.Text(), c.Expected);
  EXPECT_TRUE(out.GuardIntact());
}

// The full text is 14 characters. Size 6 keeps "(800) " with the NUL in the seventh byte, and size
// 0 writes only the NUL.
INSTANTIATE_TEST_SUITE_P(Sizes, StringTruncation,
                         ::testing::Values(TruncationCase{14, "(800) YES-CELT", kFormatOk},
                                           TruncationCase{6, "(800) ", kFormatTruncated},
                                           TruncationCase{0, "", kFormatTruncated}));

TEST(FormatEntryPoints, StringMaskLongerThanItsOutputIsCutByTheMaskLength) {
  // The library sizes the output by the mask: a [General] mask may show more.
  const char* mask = "[General]";
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplStringMask(compiled, mask, 256), kFormatOk);
  // The mask is 9 characters long, so the 19-character text is cut to its first nine, "a text of",
  // and the status is truncated.
  const long length = static_cast<long>(std::strlen(mask));
  GuardedBuffer out(static_cast<std::size_t>(length) + 1);
  EXPECT_EQ(shformatString(out.Data(), length, compiled, "a text of seventeen", 0), kFormatTruncated);
  EXPECT_EQ(out.Text(), "a text of");
  EXPECT_TRUE(out.GuardIntact());
}

// A 300-character quoted literal cannot compile into 256 bytes. The compile reports the mask too
// large and touches nothing past 256, and what it leaves behind is refused later: formatting
// returns bad mask and writes the empty text over the z's. A 3-byte buffer is likewise too small
// for "yyyy".
TEST(FormatEntryPoints, CompileFailsCleanlyWhenTheBufferIsTooSmall) {
  const std::string mask = "'" + std::string(300, 'x') + "'0";
  GuardedBuffer compiled(256);
  EXPECT_EQ(shformatCmplNumericMask(compiled.Data(), mask.c_str(), 256), kFormatMaskTooLarge);
  EXPECT_TRUE(compiled.GuardIntact());
  char out[128];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(shformatDouble(out, 128, compiled.Data(), 1.0, 0), kFormatBadMask);
  EXPECT_STREQ(out, "");

  GuardedBuffer tiny(3);
  EXPECT_EQ(shformatCmplDateTimeMask(tiny.Data(), "yyyy", 3), kFormatMaskTooLarge);
  EXPECT_TRUE(tiny.GuardIntact());
}

// An empty numeric mask formats like General, so 42 gives "42". A null string mask compiles and
// passes the text through unchanged.
TEST(FormatEntryPoints, EmptyAndNullMasksCompile) {
  char compiled[256] = {};
  EXPECT_EQ(shformatCmplNumericMask(compiled, "", 256), kFormatOk);
  char out[128] = {};
  EXPECT_EQ(shformatDouble(out, 128, compiled, 42.0, 0), kFormatOk);
  EXPECT_STREQ(out, "42");
  EXPECT_EQ(shformatCmplStringMask(compiled, nullptr, 256), kFormatOk);
  EXPECT_EQ(shformatString(out, 5, compiled, "abc", 0), kFormatOk);
  EXPECT_STREQ(out, "abc");
}

// A compiled string mask is refused by the number and date formatters, which check the kind
// recorded in the compiled header; the number formatter still empties its output.
TEST(FormatEntryPoints, WrongKindOfCompiledMaskGivesTheEmptyText) {
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplStringMask(compiled, "@@@", 256), kFormatOk);
  char out[128];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(shformatDouble(out, 128, compiled, 1.0, 0), kFormatBadMask);
  EXPECT_STREQ(out, "");
  const PbDateTime rec = Record(2026, 1, 1, 0, 0, 0);
  EXPECT_EQ(shformatDateTime(out, 128, compiled, &rec, 0), kFormatBadMask);
}

// A null pointer, a zero compile or output size, or a negative string size each return bad
// argument. With a null mask the output is still emptied, and the zero-size buffer's guard stays
// whole.
TEST(FormatEntryPoints, BadArgumentsWriteNothingOutside) {
  char compiled[256] = {};
  EXPECT_EQ(shformatCmplNumericMask(nullptr, "0", 256), kFormatBadArgument);
  EXPECT_EQ(shformatCmplNumericMask(compiled, "0", 0), kFormatBadArgument);
  ASSERT_EQ(shformatCmplNumericMask(compiled, "0", 256), kFormatOk);
  EXPECT_EQ(shformatDouble(nullptr, 128, compiled, 1.0, 0), kFormatBadArgument);
  GuardedBuffer none(0);
  EXPECT_EQ(shformatDouble(none.Data(), 0, compiled, 1.0, 0), kFormatBadArgument);
  EXPECT_TRUE(none.GuardIntact());
  char out[16] = "x";
  EXPECT_EQ(shformatDouble(out, 16, nullptr, 1.0, 0), kFormatBadArgument);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(shformatDateTime(out, 16, compiled, nullptr, 0), kFormatBadArgument);
  EXPECT_EQ(shformatString(out, 5, compiled, nullptr, 0), kFormatBadArgument);
  EXPECT_EQ(shformatString(out, -1, compiled, "abc", 0), kFormatBadArgument);
}

struct DateTextCase {
  PbDateTime Record;
  short Kind;
  const char* Expected;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const DateTextCase& c, std::ostream* os) {
  *os << "kind " << c.Kind << " year " << c.Record.Year + 1900 << "-" << int(c.Record.Month) + 1 << "-"
      << int(c.Record.Day) << " hour " << int(c.Record.Hour);
}

class DateText : public ::testing::TestWithParam<DateTextCase> {};

// On success shdtParseToString returns the buffer it was given. Fifty bytes hold the longest form,
// the 19 characters of a date and time.
TEST_P(DateText, DefaultForms) {
  const DateTextCase& c = GetParam();
  GuardedBuffer buffer(50);
  EXPECT_EQ(shdtParseToString(&c.Record, buffer.Data(), c.Kind), buffer.Data());
  EXPECT_EQ(buffer.Text(), c.Expected);
  EXPECT_TRUE(buffer.GuardIntact());
}

// A null hour marks a date without a time, so kind 1 shows only the date and kind 3 shows nothing.
PbDateTime DateOnly(int year, int month, int day) {
  PbDateTime r = Record(year, month, day, 0, 0, 0);
  r.Hour = PbDateTimeNullHour;
  return r;
}

// A null year together with a null hour marks the whole record null, which gives the empty text
// for every kind.
PbDateTime NullRecord() {
  PbDateTime r{};
  r.Year = PbDateTimeNullYear;
  r.Hour = PbDateTimeNullHour;
  return r;
}

// The same forms as the library's own when the entry point is missing.
INSTANTIATE_TEST_SUITE_P(Kinds, DateText,
                         ::testing::Values(DateTextCase{Record(2026, 12, 13, 7, 5, 9), 1, "2026-12-13 07:05:09"},
                                           DateTextCase{Record(2026, 12, 13, 7, 5, 9), 2, "2026-12-13"},
                                           DateTextCase{Record(2026, 12, 13, 7, 5, 9), 3, "07:05:09"},
                                           DateTextCase{DateOnly(1999, 1, 2), 1, "1999-01-02"},
                                           DateTextCase{DateOnly(1999, 1, 2), 3, ""},
                                           DateTextCase{Record(5, 3, 4, 0, 0, 0), 2, "0005-03-04"},
                                           DateTextCase{NullRecord(), 1, ""}, DateTextCase{NullRecord(), 2, ""},
                                           DateTextCase{NullRecord(), 3, ""},
                                           DateTextCase{Record(2026, 1, 1, 0, 0, 0), 7, ""}));

// A null record still empties the buffer and returns null; a null buffer also returns null.
TEST(FormatEntryPoints, DateTextRefusesNullPointers) {
  char buffer[50] = "x";
  EXPECT_EQ(shdtParseToString(nullptr, buffer, 1), nullptr);
  EXPECT_STREQ(buffer, "");
  const PbDateTime rec = Record(2026, 1, 1, 0, 0, 0);
  EXPECT_EQ(shdtParseToString(&rec, nullptr, 1), nullptr);
}

// The library binds the entry points by name from the runtime's modules.
TEST(FormatEntryPoints, ExportedByPbshr90) {
  // Each of the seven names must resolve with GetProcAddress; the numeric pair is then called
  // through its typed pointers.
  HMODULE module = LoadLibraryA("PBSHR90.DLL");
  ASSERT_NE(module, nullptr);
  for (const char* name : {"shformatCmplDateTimeMask", "shformatDateTime", "shformatCmplNumericMask", "shformatDouble",
                           "shformatCmplStringMask", "shformatString", "shdtParseToString"}) {
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  }
  // The address passes through PbGenericEntryPoint before the cast to the typed compile and format
  // signatures.
  auto compile = reinterpret_cast<PbFn_shformatCmplNumericMask>(
      reinterpret_cast<PbGenericEntryPoint>(GetProcAddress(module, "shformatCmplNumericMask")));
  auto format = reinterpret_cast<PbFn_shformatDouble>(
      reinterpret_cast<PbGenericEntryPoint>(GetProcAddress(module, "shformatDouble")));
  ASSERT_NE(compile, nullptr);
  ASSERT_NE(format, nullptr);
  char compiled[256] = {};
  char out[128] = {};
  // The compile status is not checked here; the format call's ok status and "50%" (0.5 under 0%)
  // show that both calls worked.
  compile(compiled, "0%", 256);
  EXPECT_EQ(format(out, 128, compiled, 0.5, 0), kFormatOk);
  EXPECT_STREQ(out, "50%");
  FreeLibrary(module);
}

}  // namespace
