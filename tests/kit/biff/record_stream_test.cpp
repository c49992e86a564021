#include "biff/record_stream.h"

#include <gtest/gtest.h>

#include "record_reader.h"

namespace {

using kit::biff::CRecordData;
using kit::biff::CRecordStream;
using Bytes = std::vector<std::uint8_t>;

TEST(RecordDataTest, FieldsAreLittleEndian) {
  CRecordData data;
  data.U8(0xAB).U16(0x1234).U32(0x89ABCDEF).F64(1.5).Bytes("xy", 2).Zeros(3);
  const Bytes expected = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 'x', 'y', 0, 0, 0};
  EXPECT_EQ(data.Data(), expected);
  EXPECT_FALSE(data.Failed());
}

TEST(RecordDataTest, NegativeNumberKeepsItsSignBit) {
  CRecordData data;
  data.F64(-2.0);
  EXPECT_EQ(data.Data(), (Bytes{0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
}

TEST(RecordStreamTest, FramesTypeAndLength) {
  CRecordStream stream;
  CRecordData bof;
  bof.U16(0x0600).U16(0x0005);
  stream.Write(0x0809, bof);
  EXPECT_EQ(stream.Position(), 8u);
  stream.Write(0x000A, nullptr, 0);
  EXPECT_EQ(stream.Bytes(), (Bytes{0x09, 0x08, 0x04, 0x00, 0x00, 0x06, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x00}));
}

TEST(RecordStreamTest, Patch32AtAStreamOffset) {
  CRecordStream stream;
  CRecordData sheet;
  sheet.U32(0).U8(0).U8(0);
  stream.Write(0x0085, sheet);
  EXPECT_TRUE(stream.Patch32(4, 0x01020304));
  EXPECT_FALSE(stream.Patch32(7, 0));
  EXPECT_EQ(stream.Bytes(), (Bytes{0x85, 0x00, 0x06, 0x00, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00}));
  const Bytes taken = stream.TakeBytes();
  EXPECT_EQ(taken.size(), 10u);
  EXPECT_EQ(stream.Position(), 0u);
}

struct SplitCase {
  std::size_t Size;
  std::vector<std::size_t> Pieces;  // data sizes: the record, then its CONTINUE records
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.Size << "_bytes"; }

class RecordSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RecordSplitTest, LongDataGoesOnInContinueRecords) {
  const SplitCase c = GetParam();
  Bytes data(c.Size);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 13);
  CRecordStream stream;
  stream.Write(0x00EB, data.data(), data.size());
  std::vector<bifftest::Record> records;
  ASSERT_TRUE(bifftest::SplitRecords(stream.Bytes(), &records));
  ASSERT_EQ(records.size(), c.Pieces.size());
  Bytes joined;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Type, i == 0 ? 0x00EB : 0x003C) << i;
    EXPECT_EQ(records[i].Data.size(), c.Pieces[i]) << i;
    joined.insert(joined.end(), records[i].Data.begin(), records[i].Data.end());
  }
  EXPECT_EQ(joined, data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordSplitTest,
                         ::testing::Values(SplitCase{0, {0}}, SplitCase{1, {1}}, SplitCase{8224, {8224}},
                                           SplitCase{8225, {8224, 1}}, SplitCase{16448, {8224, 8224}},
                                           SplitCase{20000, {8224, 8224, 3552}}));

}  // namespace
