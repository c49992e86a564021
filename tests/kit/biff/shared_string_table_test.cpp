#include "biff/shared_string_table.h"

#include <gtest/gtest.h>

#include "record_reader.h"

namespace {

using kit::biff::CRecordStream;
using kit::biff::CSharedStringTable;
using Bytes = std::vector<std::uint8_t>;
using namespace bifftest;

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }
Bytes Repeat(const Bytes& unit, std::size_t count) {
  Bytes all;
  for (std::size_t i = 0; i < count; ++i) all.insert(all.end(), unit.begin(), unit.end());
  return all;
}
const Bytes kEuro = {0xAC, 0x20};  // U+20AC in UTF-16LE

std::vector<Record> WriteTable(const CSharedStringTable& table, std::size_t prefix = 0) {
  CRecordStream stream;
  if (prefix > 0) {
    const Bytes filler(prefix - 4, 0);
    stream.Write(0x0042, filler.data(), filler.size());
  }
  table.Write(&stream);
  std::vector<Record> records;
  EXPECT_TRUE(SplitRecords(stream.Bytes(), &records));
  if (prefix > 0) records.erase(records.begin());
  return records;
}

TEST(SharedStringTableTest, SameTextSameIndex) {
  CSharedStringTable table;
  EXPECT_EQ(table.Add(u"a"), 0u);
  EXPECT_EQ(table.Add(u"b"), 1u);
  EXPECT_EQ(table.Add(u"a"), 0u);
  EXPECT_EQ(table.Add(u""), 2u);
  EXPECT_EQ(table.Add(u"A"), 3u);
  EXPECT_EQ(table.UniqueCount(), 4u);
  EXPECT_EQ(table.ReferenceCount(), 5u);
}

TEST(SharedStringTableTest, TextsAreCutAtTheCellLimit) {
  CSharedStringTable table;
  const std::u16string longText(40000, u'x');
  EXPECT_EQ(table.Add(longText), 0u);
  EXPECT_EQ(table.Add(longText.substr(0, 32767)), 0u) << "the cut text is the same string";
  // A surrogate pair across the limit is dropped whole.
  std::u16string pair(32766, u'y');
  pair += u"\U0001F600z";
  EXPECT_EQ(table.Add(pair), 1u);
  EXPECT_EQ(table.Add(std::u16string(32766, u'y')), 1u);
}

TEST(SharedStringTableTest, SmallTableIsByteExact) {
  CSharedStringTable table;
  table.Add(u"ab");
  table.Add(u"\u20AC");
  table.Add(u"ab");
  const std::vector<Record> records = WriteTable(table, 100);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Type, 0x00FC);
  EXPECT_EQ(records[0].Data, (Bytes{3, 0, 0, 0, 2, 0, 0, 0,        // 3 references, 2 strings
                                    2, 0, 0, 'a', 'b',              // compressed
                                    1, 0, 1, 0xAC, 0x20}));         // UTF-16
  EXPECT_EQ(records[1].Type, 0x00FF);
  // Eight strings a bucket; the first string at stream offset 100 + 12.
  EXPECT_EQ(records[1].Data, (Bytes{8, 0, 112, 0, 0, 0, 12, 0, 0, 0}));
}

TEST(SharedStringTableTest, EmptyTable) {
  CSharedStringTable table;
  const std::vector<Record> records = WriteTable(table);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Data, Bytes(8, 0));
  EXPECT_EQ(records[1].Data, (Bytes{8, 0}));
}

// A first string of compressed filler leaves `room` bytes in the SST record
// (8 bytes of counts + 3 bytes of header + the filler's characters), then the
// case's string follows.
struct StraddleCase {
  const char* Label;
  std::size_t Room;
  std::u16string Text;
  Bytes SstTail;   // what follows the filler in the SST record
  Bytes Continue;  // the CONTINUE record's data; empty: no CONTINUE record
};

void PrintTo(const StraddleCase& c, std::ostream* os) { *os << c.Label; }

class SstStraddleTest : public ::testing::TestWithParam<StraddleCase> {};

TEST_P(SstStraddleTest, SplitsByTheFormatsRule) {
  const StraddleCase& c = GetParam();
  CSharedStringTable table;
  const std::size_t fillerLength = 8224 - 8 - 3 - c.Room;
  table.Add(std::u16string(fillerLength, u'f'));
  table.Add(c.Text);
  const std::vector<Record> records = WriteTable(table);
  ASSERT_EQ(records.size(), c.Continue.empty() ? 2u : 3u);
  const Bytes& sst = records[0].Data;
  ASSERT_EQ(sst.size(), 8 + 3 + fillerLength + c.SstTail.size());
  EXPECT_EQ(Bytes(sst.begin() + 8 + 3 + fillerLength, sst.end()), c.SstTail);
  if (!c.Continue.empty()) {
    EXPECT_EQ(records[1].Type, 0x003C);
    EXPECT_EQ(records[1].Data, c.Continue);
  }
  std::vector<std::u16string> strings;
  std::uint32_t total = 0;
  std::string error;
  ASSERT_TRUE(DecodeSst(records, 0, &strings, &total, &error)) << error;
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1], c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SstStraddleTest,
    ::testing::Values(
        // Header and 7 characters fill the record; 13 go on after a fresh option byte.
        StraddleCase{"Compressed", 10, std::u16string(20, u'x'), Concat({{20, 0, 0}, Repeat(Ascii("x"), 7)}),
                     Concat({{0}, Repeat(Ascii("x"), 13)})},
        // 7 bytes after the header hold 3 UTF-16 units; the odd byte stays unused.
        StraddleCase{"Utf16", 10, std::u16string(10, u'\u20AC'), Concat({{10, 0, 1}, Repeat(kEuro, 3)}),
                     Concat({{1}, Repeat(kEuro, 7)})},
        StraddleCase{"CompressedThenUtf16", 10, std::u16string(7, u'x') + std::u16string(10, u'\u20AC'),
                     Concat({{17, 0, 0}, Repeat(Ascii("x"), 7)}), Concat({{1}, Repeat(kEuro, 10)})},
        StraddleCase{"Utf16ThenCompressed", 10, std::u16string(3, u'\u20AC') + std::u16string(20, u'x'),
                     Concat({{23, 0, 1}, Repeat(kEuro, 3)}), Concat({{0}, Repeat(Ascii("x"), 20)})},
        // Header and first character just fit.
        StraddleCase{"OneCharacterFits", 4, u"xy", {2, 0, 0, 'x'}, {0, 'y'}},
        // They do not: the whole string, header included, moves on.
        StraddleCase{"HeaderWithoutCharacter", 3, u"x", {}, {1, 0, 0, 'x'}},
        StraddleCase{"WideFirstCharacter", 4, u"\u20AC", {}, {1, 0, 1, 0xAC, 0x20}},
        // An empty string is its header alone.
        StraddleCase{"EmptyStringFits", 3, u"", {0, 0, 0}, {}}));

TEST(SharedStringTableTest, LongStringsSpanSeveralContinueRecords) {
  CSharedStringTable table;
  std::vector<std::u16string> texts;
  texts.push_back(std::u16string(20000, u'a'));
  std::u16string mixed;
  for (int i = 0; i < 30000; ++i) mixed.push_back(i % 1000 < 500 ? u'b' : u'\u4E2D');
  texts.push_back(mixed);
  // Distinct short strings of every form around many record boundaries.
  for (int i = 0; i < 3000; ++i) {
    std::u16string text(i % 40, i % 3 ? u'c' : u'\u00FC');
    for (char c : std::to_string(i)) text.push_back(static_cast<char16_t>(c));
    if (i % 2) text.push_back(u'\u03A9');
    texts.push_back(text);
  }
  for (const auto& t : texts) table.Add(t);
  const std::vector<Record> records = WriteTable(table);
  std::vector<std::u16string> strings;
  std::uint32_t total = 0;
  std::string error;
  ASSERT_TRUE(DecodeSst(records, 0, &strings, &total, &error)) << error;
  ASSERT_EQ(strings.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(strings[i] == texts[i]) << "string " << i;
  EXPECT_EQ(total, texts.size());
  for (std::size_t i = 1; i + 1 < records.size(); ++i) EXPECT_EQ(records[i].Type, 0x003C);
  EXPECT_EQ(records.back().Type, 0x00FF);
}

TEST(SharedStringTableTest, ExtSstPointsAtEveryEighthString) {
  CSharedStringTable table;
  for (int i = 0; i < 10; ++i) table.Add(u"s" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  const std::vector<Record> records = WriteTable(table, 100);
  ASSERT_EQ(records.size(), 2u);
  // Strings take 5 bytes each after the 8 bytes of counts: string 8 starts 52
  // bytes into the record (header included).
  EXPECT_EQ(records[1].Data, (Bytes{8, 0, 112, 0, 0, 0, 12, 0, 0, 0, 152, 0, 0, 0, 52, 0, 0, 0}));
}

TEST(SharedStringTableTest, ExtSstBucketStartingInAContinueRecord) {
  CSharedStringTable table;
  // Filler, then "s1".."s7" (5 bytes each) leave 3 bytes: "s8" moves on.
  table.Add(std::u16string(8224 - 3 - 8 - 3 - 35, u'f'));
  for (int i = 1; i <= 8; ++i) table.Add(u"s" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  const std::vector<Record> records = WriteTable(table);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Data.size(), 8221u);
  EXPECT_EQ(records[1].Data, (Bytes{2, 0, 0, 's', '8'}));
  const std::uint32_t continueAt = 4 + 8221;
  EXPECT_EQ(records[2].Data, (Bytes{8, 0, 12, 0, 0, 0, 12, 0, 0, 0, static_cast<std::uint8_t>(continueAt + 4),
                                    static_cast<std::uint8_t>((continueAt + 4) >> 8), 0, 0, 4, 0, 0, 0}));
}

struct BucketCase {
  std::uint32_t Unique;
  std::uint16_t Bucket;
};

void PrintTo(const BucketCase& c, std::ostream* os) { *os << c.Unique << "_strings"; }

class BucketSizeTest : public ::testing::TestWithParam<BucketCase> {};

TEST_P(BucketSizeTest, FollowsTheFormula) {
  EXPECT_EQ(CSharedStringTable::BucketSize(GetParam().Unique), GetParam().Bucket);
}

INSTANTIATE_TEST_SUITE_P(Counts, BucketSizeTest,
                         ::testing::Values(BucketCase{0, 8}, BucketCase{127, 8}, BucketCase{1023, 8},
                                           BucketCase{1024, 9}, BucketCase{2000, 16}, BucketCase{65536, 513}));

}  // namespace
