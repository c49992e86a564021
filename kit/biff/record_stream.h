// The record framing of BIFF8 streams: each record is a 2-byte type, a
// 2-byte length and at most 8,224 bytes of data; longer data continues in
// CONTINUE records of the same framing.
//
// CRecordData assembles one record's data field by field (little-endian);
// CRecordStream collects whole records into the bytes of a stream (the
// "Workbook" stream of a compound file) and knows each record's position,
// which the workbook needs for fields pointing forward or backward.
//
// Nothing here throws: when memory runs out, the object remembers it, later
// appends do nothing, and Failed() says so.
#ifndef VELMORA_KIT_BIFF_RECORD_STREAM_H_
#define VELMORA_KIT_BIFF_RECORD_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {
namespace biff {

constexpr std::size_t kMaxRecordData = 8224;
constexpr std::uint16_t kRecordContinue = 0x003C;

class CRecordData {
 public:
  CRecordData& U8(std::uint8_t value);
  CRecordData& U16(std::uint16_t value);
  CRecordData& U32(std::uint32_t value);
  CRecordData& F64(double value);  // IEEE 754 binary64
  CRecordData& Bytes(const void* data, std::size_t size);
  CRecordData& Zeros(std::size_t count);

  const std::vector<std::uint8_t>& Data() const { return Buffer; }
  std::size_t Size() const { return Buffer.size(); }
  bool Failed() const { return Failure; }
  void Clear();

 private:
  std::vector<std::uint8_t> Buffer;
  bool Failure = false;
};

class CRecordStream {
 public:
  // Appends one record; data beyond 8,224 bytes goes into as many CONTINUE
  // records as needed, split at 8,224-byte boundaries. Only for records
  // whose continuation carries no structure of its own (strings inside
  // continued records have their own rule, see the shared string table).
  void Write(std::uint16_t type, const std::uint8_t* data, std::size_t size);
  void Write(std::uint16_t type, const CRecordData& data);

  // Offset in the stream at which the next record will start.
  std::size_t Position() const { return Buffer.size(); }

  // Overwrites a 32-bit field at stream offset `offset` (for instance a
  // sheet's position in its BOUNDSHEET8 record); false when outside.
  bool Patch32(std::size_t offset, std::uint32_t value);

  const std::vector<std::uint8_t>& Bytes() const { return Buffer; }
  // Hands over the bytes, leaving the stream empty.
  std::vector<std::uint8_t> TakeBytes();
  bool Failed() const { return Failure; }

 private:
  void WriteOne(std::uint16_t type, const std::uint8_t* data, std::size_t size);

  std::vector<std::uint8_t> Buffer;
  bool Failure = false;
};

}  // namespace biff
}  // namespace kit

#endif  // VELMORA_KIT_BIFF_RECORD_STREAM_H_
