#include "biff/shared_string_table.h"

#include "biff/unicode_string.h"

namespace kit {
namespace biff {

namespace {

constexpr std::size_t kStringHeader = 3;  // character count and option byte

// Builds the SST record and its CONTINUE records one at a time, flushing
// each to the stream when the next piece no longer fits.
class CSstRecords {
 public:
  explicit CSstRecords(CRecordStream* stream) : Stream(stream) {}

  std::size_t Room() const { return kMaxRecordData - Current.Size(); }
  CRecordData& Data() { return Current; }
  // Stream offset of the current record's header.
  std::size_t RecordStart() const { return Stream->Position(); }

  void Flush() {
    Stream->Write(Type, Current);
    Current.Clear();
    Type = kRecordContinue;
  }

 private:
  CRecordStream* Stream;
  CRecordData Current;
  std::uint16_t Type = kRecordSst;
};

// How many of `count` characters fit in `room` bytes, and in which form:
// compressed when all of those that fit as single bytes are below 0x100.
std::size_t PieceLength(const char16_t* text, std::size_t count, std::size_t room, bool* compressed) {
  const std::size_t narrow = count < room ? count : room;
  if (IsCompressible(text, narrow)) {
    *compressed = true;
    return narrow;
  }
  *compressed = false;
  return count < room / 2 ? count : room / 2;
}

}  // namespace

std::uint32_t CSharedStringTable::Add(const std::u16string& text) {
  try {
    const std::u16string* key = &text;
    std::u16string cut;
    if (text.size() > kMaxCharacters) {
      std::size_t length = kMaxCharacters;
      // Keep a surrogate pair whole.
      if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
      cut = text.substr(0, length);
      key = &cut;
    }
    // Most texts of a workbook repeat: look up before building a new entry.
    const auto found = Index.find(*key);
    if (found != Index.end()) {
      ++References;
      return found->second;
    }
    const auto inserted = Index.emplace(*key, static_cast<std::uint32_t>(Strings.size())).first;
    try {
      Strings.push_back(&inserted->first);
    } catch (...) {
      Index.erase(inserted);
      throw;
    }
    ++References;
    return inserted->second;
  } catch (...) {
    return kFailed;
  }
}

std::uint16_t CSharedStringTable::BucketSize(std::uint32_t unique) {
  const std::uint32_t size = unique / 128 + 1;
  return static_cast<std::uint16_t>(size < 8 ? 8 : size);
}

void CSharedStringTable::Write(CRecordStream* stream) const {
  const std::uint16_t bucket = BucketSize(UniqueCount());
  CRecordData extSst;
  extSst.U16(bucket);

  CSstRecords records(stream);
  records.Data().U32(References).U32(UniqueCount());
  for (std::size_t i = 0; i < Strings.size(); ++i) {
    const std::u16string& text = *Strings[i];
    const std::size_t firstUnit = text.empty() ? 0 : (text[0] > 0xFF ? 2 : 1);
    if (records.Room() < kStringHeader + firstUnit) records.Flush();

    if (i % bucket == 0) {
      const std::size_t offsetInRecord = 4 + records.Data().Size();
      extSst.U32(static_cast<std::uint32_t>(records.RecordStart() + offsetInRecord))
          .U16(static_cast<std::uint16_t>(offsetInRecord))
          .U16(0);
    }

    records.Data().U16(static_cast<std::uint16_t>(text.size()));
    std::size_t done = 0;
    bool compressed = true;
    std::size_t piece = PieceLength(text.data(), text.size(), records.Room() - 1, &compressed);
    records.Data().U8(compressed ? 0x00 : 0x01);
    for (;;) {
      AppendCharacters(&records.Data(), text.data() + done, piece, compressed);
      done += piece;
      if (done == text.size()) break;
      records.Flush();
      piece = PieceLength(text.data() + done, text.size() - done, kMaxRecordData - 1, &compressed);
      records.Data().U8(compressed ? 0x00 : 0x01);
    }
  }
  records.Flush();
  stream->Write(kRecordExtSst, extSst);
}

}  // namespace biff
}  // namespace kit
