// The shared string table of a BIFF8 workbook: every text cell (LABELSST)
// refers to a string of the table by its index.
//
// Write emits the SST record with as many CONTINUE records as the strings
// need, then EXTSST. The split follows the format's rule: a string's header
// (character count and option byte) and its first character always sit in
// one record, so a string that cannot start with them moves whole to the
// next record; a string whose characters go on in the next record goes on
// after a fresh option byte, and each piece is compressed or UTF-16 on its
// own account.
#ifndef VELMORA_KIT_BIFF_SHARED_STRING_TABLE_H_
#define VELMORA_KIT_BIFF_SHARED_STRING_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "biff/record_stream.h"

namespace kit {
namespace biff {

constexpr std::uint16_t kRecordSst = 0x00FC;
constexpr std::uint16_t kRecordExtSst = 0x00FF;

class CSharedStringTable {
 public:
  // Excel keeps at most this many characters in a cell; longer texts are cut
  // there (never inside a surrogate pair).
  static constexpr std::size_t kMaxCharacters = 32767;
  static constexpr std::uint32_t kFailed = 0xFFFFFFFFu;

  // Index of `text` in the table, added on first use. Every call counts as
  // one reference. kFailed when memory runs out.
  std::uint32_t Add(const std::u16string& text);

  std::uint32_t UniqueCount() const { return static_cast<std::uint32_t>(Strings.size()); }
  std::uint32_t ReferenceCount() const { return References; }

  // Writes SST, its CONTINUE records and EXTSST at the stream's position
  // (EXTSST points at absolute stream offsets).
  void Write(CRecordStream* stream) const;

  // Strings per EXTSST bucket for `unique` strings, as the format fixes it.
  static std::uint16_t BucketSize(std::uint32_t unique);

 private:
  std::unordered_map<std::u16string, std::uint32_t> Index;
  std::vector<const std::u16string*> Strings;  // keys of Index, in index order
  std::uint32_t References = 0;
};

}  // namespace biff
}  // namespace kit

#endif  // VELMORA_KIT_BIFF_SHARED_STRING_TABLE_H_
