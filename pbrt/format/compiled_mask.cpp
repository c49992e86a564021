/*
 * Writes and reads the compiled mask bytes laid out in the header. CMaskWriter gathers literal
 * text until an opcode or a section end forces it out, counts the sections, and fills in the
 * length and count last. DecodeMask walks the same layout back into token lists, bounded by the
 * stored length.
 */
#include "format/compiled_mask.h"

namespace pbrt::format {

namespace {

// The opcodes followed by an operand byte; the writer's callers must emit operands for exactly
// these, or decoding falls out of step.
bool HasOperand(unsigned char op) {
  switch (op) {
    case kOpExponent:
    case kOpDay:
    case kOpMonth:
    case kOpYear:
    case kOpHour:
    case kOpMinute:
    case kOpSecond:
    case kOpFraction:
    case kOpAmPm:
      return true;
    default:
      return false;
  }
}

}  // namespace

CMaskWriter::CMaskWriter(EMaskKind kind) {
  Bytes.push_back('P');
  Bytes.push_back(static_cast<char>(kind));
  Bytes.append(3, '\0');  // length and section count, filled by Finish
}

void CMaskWriter::FlushLiteral() {
  std::size_t at = 0;
  while (at < PendingLiteral.size()) {
    std::size_t n = PendingLiteral.size() - at;
    // Text longer than one length byte allows is split: 600 pending bytes become tokens of 255,
    // 255 and 90.
    if (n > 255) n = 255;
    Bytes.push_back(static_cast<char>(kOpLiteral));
    Bytes.push_back(static_cast<char>(n));
    Bytes.append(PendingLiteral, at, n);
    at += n;
  }
  PendingLiteral.clear();
}

void CMaskWriter::Op(unsigned char op) {
  // The pending literal goes out first so text and fields keep the order they were given in.
  FlushLiteral();
  Open = true;
  Bytes.push_back(static_cast<char>(op));
}

void CMaskWriter::Op(unsigned char op, unsigned char operand) {
  Op(op);
  Bytes.push_back(static_cast<char>(operand));
}

void CMaskWriter::Literal(std::string_view text) {
  // Marks the section as having content without writing bytes; FlushLiteral writes them later.
  Open = true;
  PendingLiteral.append(text);
}

void CMaskWriter::EndSection() {
  FlushLiteral();
  Bytes.push_back(static_cast<char>(kOpEnd));
  ++Sections;
  Open = false;
}

std::string CMaskWriter::Finish() {
  if (Open) EndSection();
  std::size_t n = Bytes.size();
  // Longer than 16 bits cannot be told in the header: such a mask decodes as
  // invalid, and no caller's buffer could hold it anyway.
  if (n > 0xFFFF) n = 0;
  Bytes[2] = static_cast<char>(n & 0xFF);
  Bytes[3] = static_cast<char>((n >> 8) & 0xFF);
  // With more than 255 sections the decoder stops short of the stored length and so rejects the
  // mask.
  Bytes[4] = static_cast<char>(Sections > 255 ? 255 : Sections);
  return Bytes;
}

bool DecodeMask(const void* bytes, EMaskKind kind, std::vector<CMaskSection>& sections) {
  sections.clear();
  if (bytes == nullptr) return false;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  // The marker and the expected kind must match, so a number mask is refused where a date mask is
  // wanted.
  if (p[0] != 'P' || p[1] != static_cast<unsigned char>(kind)) return false;
  const std::size_t length = static_cast<std::size_t>(p[2]) | (static_cast<std::size_t>(p[3]) << 8);
  if (length < kMaskHeaderSize) return false;
  const int count = p[4];
  std::size_t at = kMaskHeaderSize;
  for (int s = 0; s < count; ++s) {
    CMaskSection section;
    for (;;) {
      if (at >= length) return false;
      CMaskToken token;
      token.Op = p[at++];
      if (token.Op == kOpEnd) break;
      if (token.Op == kOpLiteral) {
        if (at >= length) return false;
        const std::size_t n = p[at++];
        if (n > length - at) return false;
        token.Text = std::string_view(reinterpret_cast<const char*>(p + at), n);
        at += n;
      } else if (HasOperand(token.Op)) {
        if (at >= length) return false;
        token.Operand = p[at++];
      }
      section.push_back(token);
    }
    sections.push_back(std::move(section));
  }
  // Bytes left after the last section make the mask invalid.
  return at == length;
}

}  // namespace pbrt::format
