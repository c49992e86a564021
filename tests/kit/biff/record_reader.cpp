#include "record_reader.h"

namespace bifftest {

namespace {

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{Get16(b, at)} | (std::uint32_t{Get16(b, at + 2)} << 16);
}

}  // namespace

bool SplitRecords(const std::vector<std::uint8_t>& stream, std::vector<Record>* records) {
  records->clear();
  std::size_t at = 0;
  while (at < stream.size()) {
    if (at + 4 > stream.size()) return false;
    Record r;
    r.Type = Get16(stream, at);
    r.Offset = at;
    const std::size_t size = Get16(stream, at + 2);
    if (size > 8224 || at + 4 + size > stream.size()) return false;
    r.Data.assign(stream.begin() + at + 4, stream.begin() + at + 4 + size);
    records->push_back(std::move(r));
    at += 4 + size;
  }
  return true;
}

bool DecodeSst(const std::vector<Record>& records, std::size_t first, std::vector<std::u16string>* strings,
               std::uint32_t* total, std::string* error) {
  strings->clear();
  if (first >= records.size() || records[first].Type != 0x00FC || records[first].Data.size() < 8) {
    return *error = "no SST record", false;
  }
  *total = Get32(records[first].Data, 0);
  const std::uint32_t unique = Get32(records[first].Data, 4);
  std::size_t rec = first;
  std::size_t at = 8;
  for (std::uint32_t i = 0; i < unique; ++i) {
    if (at == records[rec].Data.size()) {
      ++rec;
      at = 0;
      if (rec >= records.size() || records[rec].Type != 0x003C) return *error = "missing CONTINUE", false;
    }
    const std::vector<std::uint8_t>* data = &records[rec].Data;
    if (at + 3 > data->size()) return *error = "string header split", false;
    const std::size_t count = Get16(*data, at);
    std::uint8_t options = (*data)[at + 2];
    at += 3;
    if (options & 0xFE) return *error = "rich text or phonetic flag set", false;
    std::u16string text;
    for (bool firstPiece = true;; firstPiece = false) {
      const std::size_t unit = (options & 1) ? 2 : 1;
      if (firstPiece && count > 0 && at + unit > data->size()) return *error = "first character split off", false;
      while (text.size() < count && at + unit <= data->size()) {
        text.push_back(unit == 2 ? Get16(*data, at) : (*data)[at]);
        at += unit;
      }
      if (text.size() == count) break;
      if (at != data->size()) return *error = "UTF-16 unit split", false;
      ++rec;
      if (rec >= records.size() || records[rec].Type != 0x003C) return *error = "missing CONTINUE", false;
      data = &records[rec].Data;
      if (data->empty()) return *error = "empty CONTINUE", false;
      options = (*data)[0];
      if (options > 1) return *error = "bad option byte in CONTINUE", false;
      at = 1;
    }
    strings->push_back(text);
  }
  // Only the padding of a record whose next string did not fit may be unused.
  if (at != records[rec].Data.size()) return *error = "bytes after the last string", false;
  if (rec + 1 < records.size() && records[rec + 1].Type == 0x003C) return *error = "extra CONTINUE", false;
  return true;
}

std::vector<std::uint8_t> Utf16Bytes(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace bifftest
