// Test-side reading of BIFF8 record streams: splits a stream into records
// and reads a shared string table back by the format's rules.
#ifndef VELMORA_TESTS_KIT_BIFF_RECORD_READER_H_
#define VELMORA_TESTS_KIT_BIFF_RECORD_READER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace bifftest {

struct Record {
  std::uint16_t Type = 0;
  std::size_t Offset = 0;  // stream offset of the record header
  std::vector<std::uint8_t> Data;
};

// Splits `stream` into records; false when a record runs past the end or
// its length exceeds 8,224 bytes.
bool SplitRecords(const std::vector<std::uint8_t>& stream, std::vector<Record>* records);

// Reads the strings of the SST record at records[first] and the CONTINUE
// records after it. False on any inconsistency (a split header, a split
// UTF-16 unit, bytes left over, counts that differ).
bool DecodeSst(const std::vector<Record>& records, std::size_t first, std::vector<std::u16string>* strings,
               std::uint32_t* total, std::string* error);

std::vector<std::uint8_t> Utf16Bytes(const std::u16string& text);
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts);

}  // namespace bifftest

#endif  // VELMORA_TESTS_KIT_BIFF_RECORD_READER_H_
