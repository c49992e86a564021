// Writes compound files (the OLE2 container of .xls workbooks): version 3,
// 512-byte sectors, one root storage holding a few named streams.
//
// Streams shorter than 4,096 bytes live in the mini stream (64-byte mini
// sectors chained by the mini FAT); longer ones take whole sectors chained
// by the FAT. When more than 109 FAT sectors are needed (files above about
// 7 MB) the rest of their locations go into DIFAT sectors. The layout is
// planned in full before anything is written, so a file is either complete
// or reported as failed.
//
// Nothing here throws: every failure, including running out of memory, is
// reported by the result.
#ifndef VELMORA_KIT_CFB_COMPOUND_FILE_WRITER_H_
#define VELMORA_KIT_CFB_COMPOUND_FILE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
namespace cfb {

class CCompoundFileWriter {
 public:
  static constexpr std::uint32_t kSectorSize = 512;
  static constexpr std::uint32_t kMiniSectorSize = 64;
  static constexpr std::uint32_t kMiniStreamCutoff = 4096;
  // Longest stream name in UTF-16 code units, without the terminator.
  static constexpr std::size_t kMaxNameLength = 31;

  CCompoundFileWriter() = default;
  CCompoundFileWriter(const CCompoundFileWriter&) = delete;
  CCompoundFileWriter& operator=(const CCompoundFileWriter&) = delete;

  // Adds a stream to the root storage, taking over `data`. False, and
  // nothing added, when the name is empty, longer than kMaxNameLength,
  // contains one of / \ : ! or a NUL, equals an earlier name ignoring the
  // case of ASCII letters, or when the data is 4 GB or more.
  bool AddStream(const std::u16string& name, std::vector<std::uint8_t> data);

  // The whole file in `out` (replacing its content). False when the file
  // cannot be laid out or memory runs short; `out` is then empty.
  bool Build(std::vector<std::uint8_t>* out) const;

  // Writes the file to `path` (a path in the process's ANSI code page),
  // replacing an existing file. False on any error, and GetLastError tells
  // what the system refused; a partly written file is deleted again.
  bool WriteToFile(const std::string& path) const;

 private:
  struct Stream {
    std::u16string Name;
    std::vector<std::uint8_t> Data;
  };
  class Sink;

  bool Emit(Sink* sink) const;

  std::vector<Stream> Streams;
};

}  // namespace cfb
}  // namespace kit

#endif  // VELMORA_KIT_CFB_COMPOUND_FILE_WRITER_H_
