#include "kit/text_table.h"

#include <cstring>

namespace kit {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

std::uint32_t Hash(const char* text, std::size_t length) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
  return hash;
}

}  // namespace

const char* CTextTable::Store(const char* text, std::size_t length) {
  if (length + 1 > Left) {
    std::size_t size = length + 1 > kBlockSize ? length + 1 : kBlockSize;
    Blocks.reserve(Blocks.size() + 1);
    Blocks.emplace_back(new char[size]);
    Free = Blocks.back().get();
    Left = size;
  }
  char* stored = Free;
  std::memcpy(stored, text, length);
  stored[length] = '\0';
  Free += length + 1;
  Left -= length + 1;
  return stored;
}

void CTextTable::Rehash(std::size_t slotCount) {
  std::vector<std::uint32_t> slots(slotCount, 0);
  std::size_t mask = slotCount - 1;
  for (std::uint32_t index = 0; index < Texts->size(); ++index) {
    const std::string_view& text = (*Texts)[index];
    std::size_t at = Hash(text.data(), text.size()) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = index + 1;
  }
  Slots.swap(slots);
}

std::uint32_t CTextTable::Intern(const char* text, std::size_t length) {
  // At most half full, so that probing stays short.
  if ((Texts->size() + 1) * 2 > Slots.size()) Rehash(Slots.empty() ? 1024 : Slots.size() * 2);
  std::size_t mask = Slots.size() - 1;
  std::size_t at = Hash(text, length) & mask;
  for (; Slots[at] != 0; at = (at + 1) & mask) {
    const std::string_view& known = (*Texts)[Slots[at] - 1];
    if (known.size() == length && std::memcmp(known.data(), text, length) == 0) return Slots[at] - 1;
  }
  if (Texts->size() == Texts->capacity()) Texts->reserve(Texts->size() < 512 ? 1024 : Texts->size() * 2);
  std::uint32_t index = static_cast<std::uint32_t>(Texts->size());
  Texts->emplace_back(Store(text, length), length);
  Slots[at] = index + 1;
  return index;
}

}  // namespace kit
