/*
 * Parses the bytes of a compound file into a CompoundFile in a fixed order: FAT locations from the
 * header's list and then the DIFAT chain, the FAT itself, the directory along its FAT chain, and
 * then the mini FAT and the mini stream named by the root entry. Each step relies on the FAT read
 * before it. Each step stops at its first inconsistency, stores a short reason and returns false.
 * ReadStream then uses the parsed result to gather one stream's bytes from the file or from the
 * mini stream. Every multi-byte field is read little-endian.
 */
#include "cfb_reader.h"

#include <set>

namespace cfbtest {

namespace {

constexpr std::size_t kSector = 512;

// The 512-byte header comes first, so sector n begins at (n + 1) * 512 and sector 0 begins at byte
// 512.
std::size_t SectorOffset(std::uint32_t sector) { return (std::size_t{sector} + 1) * kSector; }

// Appends the sector's 128 words to words, and leaves words unchanged when the sector would end
// past the file.
bool ReadSector(const std::vector<std::uint8_t>& file, std::uint32_t sector, std::vector<std::uint32_t>* words) {
  if (SectorOffset(sector) + kSector > file.size()) return false;
  for (std::size_t k = 0; k < kSector / 4; ++k) words->push_back(Get32(file, SectorOffset(sector) + 4 * k));
  return true;
}

}  // namespace

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}

bool FollowChain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::vector<std::uint32_t>* chain) {
  chain->clear();
  std::set<std::uint32_t> seen;
  // A free or other marker inside a chain is larger than the table and fails the range test, and a
  // sector seen twice stops a cycle; only kEndOfChain ends the walk normally.
  for (std::uint32_t s = start; s != kEndOfChain; s = table[s]) {
    if (s >= table.size() || !seen.insert(s).second) return false;
    chain->push_back(s);
  }
  return true;
}

bool ReadCompoundFile(const std::vector<std::uint8_t>& file, CompoundFile* out, std::string* error) {
  *out = CompoundFile();
  // Each failure stores its reason and returns false through the comma operator; out keeps
  // whatever had been filled in by then.
  if (file.size() < kSector || file.size() % kSector != 0) return *error = "size not a multiple of 512", false;
  const std::uint32_t fatCount = Get32(file, 0x2C);
  std::uint32_t difat = Get32(file, 0x44);
  const std::uint32_t difatCount = Get32(file, 0x48);
  // The header holds the first 109 FAT locations from 0x4C on; any further ones come from the
  // DIFAT chain.
  for (std::uint32_t k = 0; k < 109 && k < fatCount; ++k) out->FatSectors.push_back(Get32(file, 0x4C + 4 * k));
  for (std::uint32_t d = 0; d < difatCount; ++d) {
    std::vector<std::uint32_t> words;
    if (!ReadSector(file, difat, &words)) return *error = "DIFAT sector outside the file", false;
    out->DifatSectors.push_back(difat);
    // A DIFAT sector carries 127 locations and links to the next DIFAT sector in its last word;
    // reading stops once fatCount locations are known.
    for (std::size_t k = 0; k < 127 && out->FatSectors.size() < fatCount; ++k) out->FatSectors.push_back(words[k]);
    difat = words[127];
  }
  if (difat != kEndOfChain) return *error = "DIFAT chain does not end", false;
  if (out->FatSectors.size() != fatCount) return *error = "FAT locations missing", false;
  for (std::uint32_t s : out->FatSectors) {
    if (!ReadSector(file, s, &out->Fat)) return *error = "FAT sector outside the file", false;
  }
  for (std::uint32_t s : out->FatSectors) {
    if (out->Fat[s] != kFatSect) return *error = "FAT sector not marked FATSECT", false;
  }
  for (std::uint32_t s : out->DifatSectors) {
    if (out->Fat[s] != kDifSect) return *error = "DIFAT sector not marked DIFSECT", false;
  }

  std::vector<std::uint32_t> chain;
  if (!FollowChain(out->Fat, Get32(file, 0x30), &chain)) return *error = "bad directory chain", false;
  for (std::uint32_t s : chain) {
    if (SectorOffset(s) + kSector > file.size()) return *error = "directory outside the file", false;
    // Four 128-byte entries fill each directory sector, and unused entries are kept too, so an
    // index into Entries equals a directory id.
    for (std::size_t e = 0; e < 4; ++e) {
      const std::size_t at = SectorOffset(s) + e * 128;
      DirEntry entry;
      const std::uint16_t nameBytes = Get16(file, at + 64);
      // The stored length counts bytes including the two-byte terminator, which is left out, and
      // at most 31 units are read: for Workbook the length is 18, so k runs 0 to 14 and gives
      // eight units.
      for (std::size_t k = 0; k + 2 < nameBytes && k < 62; k += 2) entry.Name.push_back(Get16(file, at + k));
      entry.Type = file[at + 66];
      entry.Black = file[at + 67] == 1;
      entry.Left = Get32(file, at + 68);
      entry.Right = Get32(file, at + 72);
      entry.Child = Get32(file, at + 76);
      entry.Start = Get32(file, at + 116);
      entry.Size = Get32(file, at + 120) | (std::uint64_t{Get32(file, at + 124)} << 32);
      out->Entries.push_back(entry);
    }
  }
  if (out->Entries.empty() || out->Entries[0].Type != 5) return *error = "no root entry", false;

  const std::uint32_t miniFatCount = Get32(file, 0x40);
  if (miniFatCount > 0) {
    if (!FollowChain(out->Fat, Get32(file, 0x3C), &chain) || chain.size() != miniFatCount) {
      return *error = "bad mini FAT chain", false;
    }
    for (std::uint32_t s : chain) {
      if (!ReadSector(file, s, &out->MiniFat)) return *error = "mini FAT outside the file", false;
    }
  } else if (Get32(file, 0x3C) != kEndOfChain) {
    return *error = "mini FAT start without mini FAT", false;
  }
  const DirEntry& root = out->Entries[0];
  if (root.Start != kEndOfChain) {
    if (!FollowChain(out->Fat, root.Start, &chain)) return *error = "bad mini stream chain", false;
    // The root's size is rounded up to whole sectors, so a 128-byte mini stream needs exactly one.
    if (chain.size() != (root.Size + kSector - 1) / kSector) return *error = "mini stream chain length", false;
    for (std::uint32_t s : chain) {
      out->MiniStream.insert(out->MiniStream.end(), file.begin() + SectorOffset(s),
                             file.begin() + SectorOffset(s) + kSector);
    }
  }
  return true;
}

bool ReadStream(const std::vector<std::uint8_t>& file, const CompoundFile& cf, const DirEntry& entry,
                std::vector<std::uint8_t>* data, std::string* error) {
  data->clear();
  if (entry.Size == 0) return true;
  // Below the 4096-byte cut-off a stream lives in the mini stream, in 64-byte units chained
  // through the mini FAT.
  const bool mini = entry.Size < 4096;
  const std::size_t unit = mini ? 64 : kSector;
  std::vector<std::uint32_t> chain;
  if (!FollowChain(mini ? cf.MiniFat : cf.Fat, entry.Start, &chain)) return *error = "bad stream chain", false;
  if (chain.size() != (entry.Size + unit - 1) / unit) return *error = "stream chain length", false;
  for (std::uint32_t s : chain) {
    const std::vector<std::uint8_t>& src = mini ? cf.MiniStream : file;
    const std::size_t at = mini ? std::size_t{s} * 64 : SectorOffset(s);
    if (at + unit > src.size()) return *error = "stream sector outside its container", false;
    data->insert(data->end(), src.begin() + at, src.begin() + at + unit);
  }
  // The chain covers whole units, and the resize drops the padding: 100 bytes gathered as 128 from
  // two mini sectors come back as 100.
  data->resize(static_cast<std::size_t>(entry.Size));
  return true;
}

}  // namespace cfbtest
