// The book's cell texts, each stored once (the .xlsx shared strings, the
// .xls SST): an index per distinct text, texts packed in large blocks so
// that writing a million cells costs few allocations.
#ifndef VELMORA_KIT_TEXT_TABLE_H_
#define VELMORA_KIT_TEXT_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

class CTextTable {
 public:
  // `texts` receives the texts by index; each view ends before a NUL that
  // the table keeps after it.
  explicit CTextTable(std::vector<std::string_view>* texts) : Texts(texts) {}

  // The index of `text`, added when new. Throws std::bad_alloc.
  std::uint32_t Intern(const char* text, std::size_t length);

 private:
  const char* Store(const char* text, std::size_t length);
  void Rehash(std::size_t slotCount);

  std::vector<std::string_view>* Texts;
  std::vector<std::uint32_t> Slots;  // index + 1 of the text; 0 when free
  std::vector<std::unique_ptr<char[]>> Blocks;
  char* Free = nullptr;
  std::size_t Left = 0;
};

}  // namespace kit

#endif  // VELMORA_KIT_TEXT_TABLE_H_
