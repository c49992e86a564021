/*
 * Builds compound files with CCompoundFileWriter and checks them with the strict cfbtest reader,
 * which rereads every chain and stream. Single-stream builds through BuildOne pin down the header
 * bytes of a tiny file, where each size lands on either side of the 4096-byte mini stream cut-off,
 * an empty stream, and DIFAT use once more than 109 FAT sectors are needed. Multi-stream builds
 * check the directory's red-black tree and its name order through Walk, and that refused names
 * leave the file as it was. The last group writes to disk inside a temporary directory and
 * compares the file with what Build returns.
 */
#include "cfb/compound_file_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "cfb_reader.h"
#include "support/child_process.h"

namespace {

using kit::cfb::CCompoundFileWriter;
using namespace cfbtest;

// Content differs within and between sectors: i * 7 repeats every 256 bytes, and i >> 9 adds the
// 512-byte block number, so byte 512 is seed + 1 where byte 0 is seed, and a sector taken from the
// wrong place shows.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 9));
  return data;
}

// EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions that
// return void.
std::vector<std::uint8_t> BuildOne(const std::u16string& name, const std::vector<std::uint8_t>& data) {
  CCompoundFileWriter writer;
  EXPECT_TRUE(writer.AddStream(name, data));
  std::vector<std::uint8_t> file;
  EXPECT_TRUE(writer.Build(&file));
  return file;
}

// Only stream entries are matched, so the root entry is never found; the result is null when no
// stream has the name.
const DirEntry* FindEntry(const CompoundFile& cf, const std::u16string& name) {
  for (const DirEntry& e : cf.Entries) {
    if (e.Type == 2 && e.Name == name) return &e;
  }
  return nullptr;
}

TEST(CompoundFileWriterTest, HeaderFieldsOfATinyFile) {
  const std::vector<std::uint8_t> file = BuildOne(u"Workbook", Pattern(100, 1));
  // Header, FAT, directory, mini FAT, one sector of mini stream.
  ASSERT_EQ(file.size(), 5u * 512);
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  EXPECT_TRUE(std::equal(signature, signature + 8, file.begin()));
  for (std::size_t i = 8; i < 24; ++i) EXPECT_EQ(file[i], 0) << "CLSID byte " << i;
  // Minor version 0x3E, major version 3, the little-endian byte order mark, sector shift 9 for
  // 512-byte sectors and mini sector shift 6 for 64-byte ones.
  EXPECT_EQ(Get16(file, 0x18), 0x003E);
  EXPECT_EQ(Get16(file, 0x1A), 3);
  EXPECT_EQ(Get16(file, 0x1C), 0xFFFE);
  EXPECT_EQ(Get16(file, 0x1E), 9);
  EXPECT_EQ(Get16(file, 0x20), 6);
  for (std::size_t i = 0x22; i < 0x2C; ++i) EXPECT_EQ(file[i], 0) << "reserved byte " << i;
  EXPECT_EQ(Get32(file, 0x2C), 1u);       // FAT sectors
  EXPECT_EQ(Get32(file, 0x30), 1u);       // directory after the FAT
  EXPECT_EQ(Get32(file, 0x34), 0u);       // transaction signature
  EXPECT_EQ(Get32(file, 0x38), 4096u);    // mini stream cut-off
  EXPECT_EQ(Get32(file, 0x3C), 2u);       // mini FAT
  EXPECT_EQ(Get32(file, 0x40), 1u);
  EXPECT_EQ(Get32(file, 0x44), kEndOfChain);
  EXPECT_EQ(Get32(file, 0x48), 0u);
  // Sector 0 is the only FAT sector, so the other 108 header slots stay free.
  EXPECT_EQ(Get32(file, 0x4C), 0u);
  for (std::size_t k = 1; k < 109; ++k) EXPECT_EQ(Get32(file, 0x4C + 4 * k), kFreeSect);

  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  // The layout is sector 0 for the FAT, 1 for the directory, 2 for the mini FAT and 3 for the mini
  // stream, each chain one sector long.
  EXPECT_EQ(cf.Fat[0], kFatSect);
  EXPECT_EQ(cf.Fat[1], kEndOfChain);  // directory
  EXPECT_EQ(cf.Fat[2], kEndOfChain);  // mini FAT
  EXPECT_EQ(cf.Fat[3], kEndOfChain);  // mini stream
  for (std::size_t k = 4; k < cf.Fat.size(); ++k) EXPECT_EQ(cf.Fat[k], kFreeSect);
  // 100 bytes take two mini sectors.
  EXPECT_EQ(cf.MiniFat[0], 1u);
  EXPECT_EQ(cf.MiniFat[1], kEndOfChain);
  EXPECT_EQ(cf.MiniFat[2], kFreeSect);

  const DirEntry& root = cf.Entries[0];
  EXPECT_EQ(root.Name, u"Root Entry");
  EXPECT_EQ(root.Type, 5);
  EXPECT_TRUE(root.Black);
  // The root's start and size describe the mini stream: sector 3, holding two 64-byte mini sectors
  // for the 100-byte stream.
  EXPECT_EQ(root.Start, 3u);
  EXPECT_EQ(root.Size, 128u);
  // Child is the directory id of the tree's root, here the only stream at id 1.
  EXPECT_EQ(root.Child, 1u);
  const DirEntry& stream = cf.Entries[1];
  EXPECT_EQ(stream.Name, u"Workbook");
  EXPECT_EQ(stream.Type, 2);
  EXPECT_EQ(stream.Start, 0u);
  EXPECT_EQ(stream.Size, 100u);
  EXPECT_EQ(stream.Left, kNoStream);
  EXPECT_EQ(stream.Right, kNoStream);
  // Ids 2 and 3 only fill out the directory sector's four entries and must be empty.
  for (std::size_t e = 2; e < 4; ++e) {
    EXPECT_EQ(cf.Entries[e].Type, 0);
    EXPECT_EQ(cf.Entries[e].Left, kNoStream);
    EXPECT_EQ(cf.Entries[e].Right, kNoStream);
    EXPECT_EQ(cf.Entries[e].Child, kNoStream);
    EXPECT_EQ(cf.Entries[e].Start, 0u);
  }
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(ReadStream(file, cf, stream, &data, &error)) << error;
  EXPECT_EQ(data, Pattern(100, 1));
}

struct SizeCase {
  std::size_t Size;
  bool InMiniStream;
  std::size_t ChainLength;  // mini sectors or sectors
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.Size << "_bytes"; }

class StreamSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StreamSizeTest, StoredWhereItsSizeSaysAndReadsBack) {
  const SizeCase c = GetParam();
  const std::vector<std::uint8_t> content = Pattern(c.Size, 9);
  const std::vector<std::uint8_t> file = BuildOne(u"Workbook", content);
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  const DirEntry* entry = FindEntry(cf, u"Workbook");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Size, c.Size);
  std::vector<std::uint32_t> chain;
  ASSERT_TRUE(FollowChain(c.InMiniStream ? cf.MiniFat : cf.Fat, entry->Start, &chain));
  EXPECT_EQ(chain.size(), c.ChainLength);
  // The mini FAT and the root's mini stream exist exactly when the stream is below the cut-off.
  EXPECT_EQ(Get32(file, 0x40) > 0, c.InMiniStream) << "mini FAT present";
  EXPECT_EQ(cf.Entries[0].Start != kEndOfChain, c.InMiniStream) << "mini stream present";
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(ReadStream(file, cf, *entry, &data, &error)) << error;
  EXPECT_EQ(data, content);
}

// 4095 bytes is the largest mini case, 64 mini sectors after rounding up; from 4096 bytes on,
// whole sectors are used, so 100000 bytes take 196.
INSTANTIATE_TEST_SUITE_P(CutOff, StreamSizeTest,
                         ::testing::Values(SizeCase{1, true, 1}, SizeCase{64, true, 1}, SizeCase{65, true, 2},
                                           SizeCase{4095, true, 64}, SizeCase{4096, false, 8},
                                           SizeCase{4097, false, 9}, SizeCase{100000, false, 196}));

TEST(CompoundFileWriterTest, EmptyStreamTakesNoSector) {
  const std::vector<std::uint8_t> file = BuildOne(u"Workbook", {});
  EXPECT_EQ(file.size(), 3u * 512);  // header, FAT, directory
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  const DirEntry* entry = FindEntry(cf, u"Workbook");
  ASSERT_NE(entry, nullptr);
  // An empty stream gets end-of-chain as its start and leaves no mini FAT or mini stream, so only
  // the header, FAT and directory remain.
  EXPECT_EQ(entry->Size, 0u);
  EXPECT_EQ(entry->Start, kEndOfChain);
  EXPECT_EQ(cf.Entries[0].Start, kEndOfChain);
  EXPECT_EQ(cf.Entries[0].Size, 0u);
  EXPECT_EQ(Get32(file, 0x3C), kEndOfChain);
  EXPECT_EQ(Get32(file, 0x40), 0u);
}

TEST(CompoundFileWriterTest, RootWithoutStreams) {
  CCompoundFileWriter writer;
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(writer.Build(&file));
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  EXPECT_EQ(cf.Entries[0].Child, kNoStream);
}

// In-order walk of the children's tree, checking the red-black rules.
void Walk(const CompoundFile& cf, std::uint32_t id, int blacks, int* pathBlacks, std::vector<std::u16string>* names,
          bool parentRed) {
  // Each null link ends a path; the first one sets the expected black count and every later one
  // must match it.
  if (id == kNoStream) {
    if (*pathBlacks < 0) *pathBlacks = blacks;
    EXPECT_EQ(blacks, *pathBlacks) << "black height";
    return;
  }
  // ASSERT_LT returns from this call only, and the rest of the walk goes on.
  ASSERT_LT(id, cf.Entries.size());
  const DirEntry& e = cf.Entries[id];
  // A red node may not have a red parent; parentRed carries the parent's color down.
  EXPECT_FALSE(parentRed && !e.Black) << "red child of a red node";
  Walk(cf, e.Left, blacks + (e.Black ? 1 : 0), pathBlacks, names, !e.Black);
  names->push_back(e.Name);
  Walk(cf, e.Right, blacks + (e.Black ? 1 : 0), pathBlacks, names, !e.Black);
}

class SeveralStreamsTest : public ::testing::TestWithParam<int> {};

TEST_P(SeveralStreamsTest, TreeHoldsEveryStreamInDirectoryOrder) {
  // The literal is split after \x05 because the hex escape would otherwise swallow the following
  // D, itself a hex digit.
  const std::u16string names[] = {u"Workbook", u"\x05SummaryInformation", u"\x05" u"DocumentSummaryInformation",
                                  u"Ctls", u"abc", u"ABD", u"x", u"Big", u"Zz", u"yy"};
  const int count = GetParam();
  CCompoundFileWriter writer;
  for (int i = 0; i < count; ++i) {
    // Every third stream is over 4096 bytes and goes to regular sectors, and the others (300 to
    // 2400 bytes) go to the mini stream, so both kinds share one file.
    ASSERT_TRUE(writer.AddStream(names[i], Pattern(i % 3 == 0 ? 5000 + i : 300 * i, static_cast<std::uint8_t>(i))));
  }
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(writer.Build(&file));
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  EXPECT_TRUE(cf.Entries[0].Black);
  ASSERT_NE(cf.Entries[0].Child, kNoStream);
  EXPECT_TRUE(cf.Entries[cf.Entries[0].Child].Black) << "tree root is black";
  std::vector<std::u16string> walked;
  int pathBlacks = -1;
  // pathBlacks starts at -1 so that the first leaf sets it, and parentRed starts false because the
  // root entry above the tree is black.
  Walk(cf, cf.Entries[0].Child, 0, &pathBlacks, &walked, false);
  ASSERT_EQ(walked.size(), static_cast<std::size_t>(count));
  // Shorter names first, then by upper-cased code units.
  auto upper = [](std::u16string s) {
    // Only a to z are folded, so "abc" and "ABD" compare as ABC before ABD.
    for (char16_t& c : s) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    return s;
  };
  // With all ten names added, "x" comes before every two-unit name, and "yy" comes before "Zz"
  // since YY sorts before ZZ.
  for (std::size_t i = 1; i < walked.size(); ++i) {
    EXPECT_TRUE(walked[i - 1].size() < walked[i].size() ||
                (walked[i - 1].size() == walked[i].size() && upper(walked[i - 1]) < upper(walked[i])))
        << "order at " << i;
  }
  for (int i = 0; i < count; ++i) {
    const DirEntry* entry = FindEntry(cf, names[i]);
    ASSERT_NE(entry, nullptr) << i;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(ReadStream(file, cf, *entry, &data, &error)) << error;
    EXPECT_EQ(data, Pattern(i % 3 == 0 ? 5000 + i : 300 * i, static_cast<std::uint8_t>(i))) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SeveralStreamsTest, ::testing::Values(1, 2, 3, 4, 5, 7, 10));

// Beyond 109 FAT sectors (about 7 MB) the FAT's locations go on in DIFAT
// sectors of 127 locations each, chained by their last entry.
struct DifatCase {
  std::size_t Size;
  std::uint32_t FatSectors;
  std::uint32_t DifatSectors;
};

void PrintTo(const DifatCase& c, std::ostream* os) { *os << c.Size << "_bytes"; }

class DifatTest : public ::testing::TestWithParam<DifatCase> {};

TEST_P(DifatTest, LargeFileListsItsFatInDifatSectors) {
  const DifatCase c = GetParam();
  const std::vector<std::uint8_t> content = Pattern(c.Size, 3);
  const std::vector<std::uint8_t> file = BuildOne(u"Workbook", content);
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  EXPECT_EQ(Get32(file, 0x2C), c.FatSectors);
  EXPECT_EQ(Get32(file, 0x48), c.DifatSectors);
  // FAT sectors first, then the DIFAT sectors, then the directory.
  EXPECT_EQ(Get32(file, 0x44), c.DifatSectors > 0 ? c.FatSectors : kEndOfChain);
  // The directory follows all FAT and DIFAT sectors, which fill the file from sector 0 on.
  EXPECT_EQ(Get32(file, 0x30), c.FatSectors + c.DifatSectors);
  ASSERT_EQ(cf.FatSectors.size(), c.FatSectors);
  for (std::uint32_t k = 0; k < c.FatSectors; ++k) ASSERT_EQ(cf.FatSectors[k], k);
  ASSERT_EQ(cf.DifatSectors.size(), c.DifatSectors);
  if (c.DifatSectors > 0) {
    // Unused places of the last DIFAT sector are free.
    const std::uint32_t used = (c.FatSectors - 109) - 127 * (c.DifatSectors - 1);
    // DIFAT sectors are numbered from FatSectors on, so the last one is sector F + D - 1, which
    // begins at (F + D) * 512 after the header.
    const std::size_t lastAt = (std::size_t{c.FatSectors} + c.DifatSectors) * 512;
    for (std::size_t k = used; k < 127; ++k) EXPECT_EQ(Get32(file, lastAt + 4 * k), kFreeSect) << k;
    EXPECT_EQ(Get32(file, lastAt + 4 * 127), kEndOfChain);
  }
  const std::size_t streamSectors = (c.Size + 511) / 512;
  // Header, FAT, DIFAT, directory and stream sectors, with no mini FAT or mini stream since every
  // size here is over 4096 bytes.
  EXPECT_EQ(file.size(), (1 + c.FatSectors + c.DifatSectors + 1 + streamSectors) * 512);
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(ReadStream(file, cf, *FindEntry(cf, u"Workbook"), &data, &error)) << error;
  EXPECT_TRUE(data == content);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DifatTest,
                         ::testing::Values(
                             // 13,842 stream sectors, the directory and 109 FAT sectors need
                             // 109 * 128 FAT entries at most: the header's list holds them all.
                             DifatCase{13842u * 512, 109, 0},
                             // One sector more needs a 110th FAT sector.
                             DifatCase{13842u * 512 + 1, 110, 1},
                             DifatCase{8u * 1024 * 1024 + 3, 130, 1},
                             // 109 + 127 FAT locations no longer fit: a second DIFAT sector.
                             DifatCase{16u * 1024 * 1024, 259, 2}));

TEST(CompoundFileWriterTest, FatSectorCountCoversTheFatItself) {
  // 126 stream sectors, the directory and the FAT's own entry fill one FAT
  // sector exactly; one byte more needs a second FAT sector.
  CCompoundFileWriter writer;
  ASSERT_TRUE(writer.AddStream(u"Workbook", Pattern(126 * 512, 4)));
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(writer.Build(&file));
  EXPECT_EQ(Get32(file, 0x2C), 1u);
  CCompoundFileWriter bigger;
  ASSERT_TRUE(bigger.AddStream(u"Workbook", Pattern(126 * 512 + 1, 4)));
  ASSERT_TRUE(bigger.Build(&file));
  EXPECT_EQ(Get32(file, 0x2C), 2u);
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
}

struct BadName {
  const char* Label;
  std::u16string Name;
};

void PrintTo(const BadName& c, std::ostream* os) { *os << c.Label; }

class BadNameTest : public ::testing::TestWithParam<BadName> {};

TEST_P(BadNameTest, IsRefused) {
  CCompoundFileWriter writer;
  ASSERT_TRUE(writer.AddStream(u"Workbook", Pattern(10, 0)));
  EXPECT_FALSE(writer.AddStream(GetParam().Name, Pattern(10, 0)));
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(writer.Build(&file));
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  // A refused name must not take directory id 2, the slot right after the first stream at id 1.
  EXPECT_EQ(cf.Entries[2].Type, 0) << "only the first stream was added";
}

// The refused names are an empty name, names with path or other forbidden characters, an embedded
// NUL, 32 units (one past the 31 accepted below) and names equal to Workbook when case is ignored.
INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         ::testing::Values(BadName{"Empty", u""}, BadName{"Slash", u"a/b"},
                                           BadName{"Backslash", u"a\\b"}, BadName{"Colon", u"a:b"},
                                           BadName{"Bang", u"a!b"}, BadName{"Nul", std::u16string(u"a\0b", 3)},
                                           BadName{"ThirtyTwoUnits", std::u16string(32, u'x')},
                                           BadName{"UpperDuplicate", u"WORKBOOK"}, BadName{"SameName", u"workbook"}));

TEST(CompoundFileWriterTest, LongestNameIsAccepted) {
  const std::u16string name(31, u'n');
  const std::vector<std::uint8_t> file = BuildOne(name, Pattern(10, 0));
  CompoundFile cf;
  std::string error;
  ASSERT_TRUE(ReadCompoundFile(file, &cf, &error)) << error;
  // Byte 2 * 512 starts the directory in sector 1, + 128 reaches entry 1 and + 64 its name length:
  // 31 units and the terminator make 64 bytes.
  EXPECT_EQ(Get16(file, 2 * 512 + 128 + 64), 64);  // name length in bytes with its terminator
  ASSERT_NE(FindEntry(cf, name), nullptr);
}

class WriteToFileTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory, which is removed with everything in it afterwards.
  void SetUp() override { Dir = testsupport::MakeTempDirectory(); }
  void TearDown() override { testsupport::RemoveTree(Dir); }
  std::string Dir;
};

// Reads in 64 KB pieces until ReadFile fails or reports zero bytes at end of file; a file that
// cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  std::uint8_t buffer[65536];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  CloseHandle(f);
  return bytes;
}

TEST_F(WriteToFileTest, FileHoldsWhatBuildGives) {
  CCompoundFileWriter writer;
  ASSERT_TRUE(writer.AddStream(u"Workbook", Pattern(200000, 5)));
  ASSERT_TRUE(writer.AddStream(u"Small", Pattern(70, 6)));
  std::vector<std::uint8_t> expected;
  ASSERT_TRUE(writer.Build(&expected));
  const std::string path = Dir + "book.xls";
  ASSERT_TRUE(writer.WriteToFile(path));
  // The file must match Build byte for byte; using == inside EXPECT_TRUE keeps a failure from
  // printing 200 KB of bytes.
  EXPECT_TRUE(ReadWholeFile(path) == expected);
}

TEST_F(WriteToFileTest, ReplacesAnExistingFile) {
  const std::string path = Dir + "book.xls";
  CCompoundFileWriter big;
  ASSERT_TRUE(big.AddStream(u"Workbook", Pattern(50000, 1)));
  ASSERT_TRUE(big.WriteToFile(path));
  CCompoundFileWriter small;
  ASSERT_TRUE(small.AddStream(u"Workbook", Pattern(10, 1)));
  ASSERT_TRUE(small.WriteToFile(path));
  // Five sectors is the tiny-file size seen above for a small stream, so nothing of the 50000-byte
  // file remains past it.
  EXPECT_EQ(ReadWholeFile(path).size(), 5u * 512);
}

TEST_F(WriteToFileTest, UnwritablePathFailsAndLeavesNoFile) {
  CCompoundFileWriter writer;
  ASSERT_TRUE(writer.AddStream(u"Workbook", Pattern(10, 1)));
  // The missing subdirectory makes the path unwritable, and GetFileAttributesA then reports that
  // no file exists there.
  const std::string path = Dir + "missing\\book.xls";
  EXPECT_FALSE(writer.WriteToFile(path));
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(writer.WriteToFile(Dir));  // a directory
}

}  // namespace
