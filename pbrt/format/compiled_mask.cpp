#include "format/compiled_mask.h"

namespace pbrt::format {

namespace {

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
  bytes_.push_back('P');
  bytes_.push_back(static_cast<char>(kind));
  bytes_.append(3, '\0');  // length and section count, filled by Finish
}

void CMaskWriter::FlushLiteral() {
  std::size_t at = 0;
  while (at < literal_.size()) {
    std::size_t n = literal_.size() - at;
    if (n > 255) n = 255;
    bytes_.push_back(static_cast<char>(kOpLiteral));
    bytes_.push_back(static_cast<char>(n));
    bytes_.append(literal_, at, n);
    at += n;
  }
  literal_.clear();
}

void CMaskWriter::Op(unsigned char op) {
  FlushLiteral();
  open_ = true;
  bytes_.push_back(static_cast<char>(op));
}

void CMaskWriter::Op(unsigned char op, unsigned char operand) {
  Op(op);
  bytes_.push_back(static_cast<char>(operand));
}

void CMaskWriter::Literal(std::string_view text) {
  open_ = true;
  literal_.append(text);
}

void CMaskWriter::EndSection() {
  FlushLiteral();
  bytes_.push_back(static_cast<char>(kOpEnd));
  ++sections_;
  open_ = false;
}

std::string CMaskWriter::Finish() {
  if (open_) EndSection();
  std::size_t n = bytes_.size();
  // Longer than 16 bits cannot be told in the header: such a mask decodes as
  // invalid, and no caller's buffer could hold it anyway.
  if (n > 0xFFFF) n = 0;
  bytes_[2] = static_cast<char>(n & 0xFF);
  bytes_[3] = static_cast<char>((n >> 8) & 0xFF);
  bytes_[4] = static_cast<char>(sections_ > 255 ? 255 : sections_);
  return bytes_;
}

bool DecodeMask(const void* bytes, EMaskKind kind, std::vector<CMaskSection>& sections) {
  sections.clear();
  if (bytes == nullptr) return false;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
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
      token.op = p[at++];
      if (token.op == kOpEnd) break;
      if (token.op == kOpLiteral) {
        if (at >= length) return false;
        const std::size_t n = p[at++];
        if (n > length - at) return false;
        token.text = std::string_view(reinterpret_cast<const char*>(p + at), n);
        at += n;
      } else if (HasOperand(token.op)) {
        if (at >= length) return false;
        token.operand = p[at++];
      }
      section.push_back(token);
    }
    sections.push_back(std::move(section));
  }
  return at == length;
}

}  // namespace pbrt::format
