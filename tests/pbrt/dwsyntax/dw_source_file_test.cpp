// Source files in their three encodings end up as ANSI text.
#include <windows.h>

#include <gtest/gtest.h>

#include "dwsyntax/dw_source_file.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using pbrt::dwsyntax::DecodeDwSource;

// "é" in the process's ANSI code page.
std::string AnsiEAcute() {
  char buffer[8] = {};
  int length = WideCharToMultiByte(CP_ACP, 0, L"\u00e9", 1, buffer, sizeof buffer, nullptr, nullptr);
  return std::string(buffer, length);
}

struct CEncodingCase {
  const char* Name;
  std::string Bytes;
  bool Valid;
  std::string Expected;  // or a part of the error
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CEncodingCase& c, std::ostream* os) { *os << c.Name; }

class DwSourceEncodingTest : public testing::TestWithParam<CEncodingCase> {};

TEST_P(DwSourceEncodingTest, Decodes) {
  const CEncodingCase& c = GetParam();
  std::string text, error;
  ASSERT_EQ(DecodeDwSource(c.Bytes, text, error), c.Valid) << error;
  if (c.Valid) {
    EXPECT_EQ(text, c.Expected);
  } else {
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, DwSourceEncodingTest,
                         testing::Values(CEncodingCase{"Ansi", "caf\xE9\r\n", true, "caf\xE9\r\n"},
                                         CEncodingCase{"Utf8Bom",
                                                       "\xEF\xBB\xBF"
                                                       "caf\xC3\xA9\r\n",
                                                       true, "caf" + AnsiEAcute() + "\r\n"},
                                         CEncodingCase{"Utf16Bom",
                                                       std::string("\xFF\xFE"
                                                                   "c\0a\0f\0\xE9\0\r\0\n\0",
                                                                   14),
                                                       true, "caf" + AnsiEAcute() + "\r\n"},
                                         CEncodingCase{"Utf8BomOnly", "\xEF\xBB\xBF", true, ""},
                                         CEncodingCase{"Utf16BomOnly", "\xFF\xFE", true, ""},
                                         CEncodingCase{"Utf8Invalid",
                                                       "\xEF\xBB\xBF"
                                                       "caf\xE9",
                                                       false, "not valid UTF-8"},
                                         CEncodingCase{"Utf16OddLength",
                                                       std::string("\xFF\xFE"
                                                                   "c\0a",
                                                                   5),
                                                       false, "odd number of bytes"},
                                         CEncodingCase{"Utf16BigEndian", std::string("\xFE\xFF\0c", 4), false,
                                                       "big-endian"}),
                         [](const testing::TestParamInfo<CEncodingCase>& info) { return info.param.Name; });

TEST(DwSourceFileTest, FixturesOfEveryEncodingLoad) {
  struct CFile {
    const char* Name;
    const char* First;  // the bytes of the file start so
  } files[] = {{"employee_grid.srd", "\xEF\xBB\xBF"},
               {"customer_freeform.srd", "\xFF\xFE"},
               {"order_tabular.srd", "HA$PBExportHeader$"}};
  for (const CFile& file : files) {
    std::string path = dwsyntax_test::FixturePath(file.Name);
    EXPECT_EQ(dwsyntax_test::ReadBytes(path).rfind(file.First, 0), 0u) << file.Name;
    std::string text, error;
    ASSERT_TRUE(pbrt::dwsyntax::LoadDwSourceFile(path, text, error)) << error;
    EXPECT_NE(text.find("$PBExportHeader$" + std::string(file.Name) + "\r\n"), std::string::npos) << file.Name;
    EXPECT_EQ(text.find('\0'), std::string::npos);
  }
}

TEST(DwSourceFileTest, MissingFileIsAnError) {
  std::string text, error;
  EXPECT_FALSE(pbrt::dwsyntax::LoadDwSourceFile(dwsyntax_test::FixturePath("no_such_file.srd"), text, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
