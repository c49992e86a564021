// A strict reader of version-3 compound files for the tests: it follows
// every chain through the FAT (found through the header and DIFAT sectors)
// and the mini FAT, and reports the first inconsistency it meets.
#ifndef VELMORA_TESTS_KIT_CFB_CFB_READER_H_
#define VELMORA_TESTS_KIT_CFB_CFB_READER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace cfbtest {

constexpr std::uint32_t kFreeSect = 0xFFFFFFFFu;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFatSect = 0xFFFFFFFDu;
constexpr std::uint32_t kDifSect = 0xFFFFFFFCu;
constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at);

struct DirEntry {
  std::u16string Name;
  std::uint8_t Type = 0;  // 0 unused, 2 stream, 5 root
  bool Black = false;
  std::uint32_t Left = kNoStream, Right = kNoStream, Child = kNoStream;
  std::uint32_t Start = 0;
  std::uint64_t Size = 0;
};

struct CompoundFile {
  std::vector<std::uint32_t> Fat;        // every FAT entry, in order
  std::vector<std::uint32_t> FatSectors; // locations, from header and DIFAT
  std::vector<std::uint32_t> DifatSectors;
  std::vector<std::uint32_t> MiniFat;
  std::vector<DirEntry> Entries;         // the directory, root at 0
  std::vector<std::uint8_t> MiniStream;
};

// Parses `file`; on failure returns false with a reason in `error`.
bool ReadCompoundFile(const std::vector<std::uint8_t>& file, CompoundFile* out, std::string* error);

// Sectors of the chain that starts at `start` in `table`; false on a
// cycle, an out-of-range link or a free entry inside the chain.
bool FollowChain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::vector<std::uint32_t>* chain);

// The content of the stream `entry` (mini or regular), checking that its
// chain has exactly the sectors its size needs.
bool ReadStream(const std::vector<std::uint8_t>& file, const CompoundFile& cf, const DirEntry& entry,
                std::vector<std::uint8_t>* data, std::string* error);

}  // namespace cfbtest

#endif  // VELMORA_TESTS_KIT_CFB_CFB_READER_H_
