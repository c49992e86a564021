// The compiled form of a display mask: a self-contained byte string that the
// compile entry points copy into the caller's buffer and the format entry
// points read back, with no pointers inside, so it survives being copied.
//
// Layout: 'P', kind, total length (16-bit little-endian, header included),
// section count, then each section as a run of tokens ended by kOpEnd. A token
// is one opcode byte; kOpLiteral is followed by a length byte and that many
// text bytes, the opcodes marked "operand" by one operand byte.
#ifndef VELMORA_PBRT_FORMAT_COMPILED_MASK_H_
#define VELMORA_PBRT_FORMAT_COMPILED_MASK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pbrt::format {

enum class EMaskKind : unsigned char { Number = 'N', DateTime = 'D', String = 'S' };

enum EMaskOp : unsigned char {
  kOpEnd = 0x00,
  kOpLiteral = 0x01,  // length byte + text
  kOpGeneral = 0x02,  // "[General]": the value's default form
  // numbers
  kOpDigitZero = 0x10,
  kOpDigitHash = 0x11,
  kOpDecimalPoint = 0x12,
  kOpGrouping = 0x13,
  kOpPercent = 0x14,
  kOpExponent = 0x15,  // operand: kExponent* flags; the digits after it are the exponent's
  kOpCurrencySymbol = 0x16,
  kOpCurrencyKeyword = 0x17,  // "[Currency]": the user's currency format
  // dates and times
  kOpDay = 0x20,       // operand: 1 d, 2 dd, 3 ddd, 4 dddd
  kOpMonth = 0x21,     // operand: 1 m, 2 mm, 3 mmm, 4 mmmm
  kOpYear = 0x22,      // operand: 2 or 4 digits
  kOpHour = 0x23,      // operand: width 1 or 2, plus kHour12 for a 12-hour clock
  kOpMinute = 0x24,    // operand: width
  kOpSecond = 0x25,    // operand: width
  kOpFraction = 0x26,  // operand: 1 to 6 digits of the second's fraction
  kOpAmPm = 0x27,      // operand: EAmPmStyle
  kOpShortDate = 0x28,
  kOpLongDate = 0x29,
  kOpTime = 0x2A,
  // strings
  kOpChar = 0x40,  // one character of the text
};

constexpr unsigned char kExponentUpper = 0x01;  // 'E' rather than 'e'
constexpr unsigned char kExponentPlus = 0x02;   // "E+": the sign is always shown
constexpr unsigned char kHour12 = 0x10;

enum EAmPmStyle : unsigned char { kAmPmUpper = 0, kAmPmLower = 1, kApUpper = 2, kApLower = 3 };

constexpr std::size_t kMaskHeaderSize = 5;

struct CMaskToken {
  unsigned char Op = kOpEnd;
  unsigned char Operand = 0;
  std::string_view Text;  // kOpLiteral only; points into the compiled bytes
};

using CMaskSection = std::vector<CMaskToken>;

// Builds a compiled mask. Consecutive literal bytes are merged into tokens of
// at most 255 bytes.
class CMaskWriter {
 public:
  explicit CMaskWriter(EMaskKind kind);

  void Op(unsigned char op);
  void Op(unsigned char op, unsigned char operand);
  void Literal(std::string_view text);
  void EndSection();

  // The finished bytes; sections not ended are ended first.
  std::string Finish();

 private:
  void FlushLiteral();

  std::string Bytes;
  std::string PendingLiteral;
  int Sections = 0;
  bool Open = false;
};

// Reads a compiled mask of the given kind back into sections whose literal
// texts point into `bytes`, which must outlive them. Every read is checked
// against the length in the header: false for anything that is not a whole,
// well-formed compiled mask of that kind.
bool DecodeMask(const void* bytes, EMaskKind kind, std::vector<CMaskSection>& sections);

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_COMPILED_MASK_H_
