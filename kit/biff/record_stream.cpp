/*
 * CRecordData gathers little-endian fields into a buffer, and CRecordStream frames each record
 * with a 4-byte header of type and length, splitting data longer than 8,224 bytes into CONTINUE
 * records. Both latch a Failure flag when an append cannot allocate; after that their appends do
 * nothing, and a failed CRecordData written to a stream marks the stream as failed instead.
 */
#include "biff/record_stream.h"

#include <cstring>
#include <utility>

namespace kit {
namespace biff {

namespace {

// Appends without letting an allocation failure escape.
bool Append(std::vector<std::uint8_t>* buffer, const std::uint8_t* data, std::size_t size) {
  // insert may throw on allocation; any exception becomes false.
  try {
    buffer->insert(buffer->end(), data, data + size);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

CRecordData& CRecordData::U8(std::uint8_t value) { return Bytes(&value, 1); }

CRecordData& CRecordData::U16(std::uint16_t value) {
  // Low byte first: 0x1234 is written as 0x34 0x12.
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  return Bytes(b, 2);
}

CRecordData& CRecordData::U32(std::uint32_t value) {
  std::uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return Bytes(b, 4);
}

CRecordData& CRecordData::F64(double value) {
  static_assert(sizeof(double) == 8, "BIFF numbers are IEEE binary64");
  std::uint64_t bits = 0;
  // memcpy takes the double's bit pattern, which is then written low byte first.
  std::memcpy(&bits, &value, sizeof bits);
  std::uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return Bytes(b, 8);
}

CRecordData& CRecordData::Bytes(const void* data, std::size_t size) {
  // Once the flag is set, later fields are skipped, so the buffer never holds fields that follow a
  // missing one.
  if (!Failure && !Append(&Buffer, static_cast<const std::uint8_t*>(data), size)) Failure = true;
  return *this;
}

CRecordData& CRecordData::Zeros(std::size_t count) {
  static const std::uint8_t kZeros[64] = {};
  while (count > 0) {
    // Written in pieces of at most 64 bytes: a count of 150 gives 64, 64 and 22.
    const std::size_t chunk = count < sizeof kZeros ? count : sizeof kZeros;
    Bytes(kZeros, chunk);
    count -= chunk;
  }
  return *this;
}

void CRecordData::Clear() {
  Buffer.clear();
  // The flag is reset with the buffer, so the object can assemble a new record.
  Failure = false;
}

void CRecordStream::Write(std::uint16_t type, const std::uint8_t* data, std::size_t size) {
  // The first piece keeps the record's own type: 20000 bytes give 8224 under `type`, then CONTINUE
  // records of 8224 and 3552. Size 0 writes one empty record, and the loop does not run.
  std::size_t first = size < kMaxRecordData ? size : kMaxRecordData;
  WriteOne(type, data, first);
  for (std::size_t done = first; done < size;) {
    const std::size_t chunk = (size - done) < kMaxRecordData ? (size - done) : kMaxRecordData;
    WriteOne(kRecordContinue, data + done, chunk);
    done += chunk;
  }
}

void CRecordStream::Write(std::uint16_t type, const CRecordData& data) {
  // Data that failed to assemble is not written at all; the stream takes over the failure.
  if (data.Failed()) {
    Failure = true;
    return;
  }
  Write(type, data.Data().data(), data.Size());
}

void CRecordStream::WriteOne(std::uint16_t type, const std::uint8_t* data, std::size_t size) {
  if (Failure) return;
  // The length fits in 16 bits because no piece exceeds 8,224 bytes.
  const std::uint8_t header[4] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                                  static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)};
  if (!Append(&Buffer, header, 4) || !Append(&Buffer, data, size)) Failure = true;
}

bool CRecordStream::Patch32(std::size_t offset, std::uint32_t value) {
  // The whole 4-byte field must lie inside the bytes already written.
  if (offset + 4 > Buffer.size()) return false;
  for (int i = 0; i < 4; ++i) Buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return true;
}

std::vector<std::uint8_t> CRecordStream::TakeBytes() {
  std::vector<std::uint8_t> bytes;
  // The swap leaves the buffer empty, so Position starts again at 0.
  bytes.swap(Buffer);
  return bytes;
}

}  // namespace biff
}  // namespace kit
