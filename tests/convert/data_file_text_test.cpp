// --data files: each encoding read into the conversion's code page, the
// characters that are refused with their line and the bytes with their line
// and column, and the lines of too few or too many values.
#include "data_file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values of a line: what a refusal names them by.
const std::vector<CDataColumn> kColumns = {{"shipment_no", {}}, {"destination", {}}};

std::string Utf16(const std::wstring& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (wchar_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct CDecodeCase {
  const char* What;
  std::string Bytes;
  unsigned CodePage;
  std::string Text;  // the rows read, when Refusal is null
  const char* Refusal;
};

TEST(DataFileTextTest, EachEncodingIsReadIntoTheCodePage) {
  const CDecodeCase cases[] = {
      {"ASCII", "1\tNorth\r\n2\tSouth\r\n", 1252, "1\tNorth\r\n2\tSouth\r\n", nullptr},
      {"ANSI 1252 (not UTF-8)", "1\tCaf\xE9\r\n", 1252, "1\tCaf\xE9\r\n", nullptr},
      {"ANSI 932 (not UTF-8)", "1\t\x8E\xD0\x88\xF5\r\n", 932, "1\t\x8E\xD0\x88\xF5\r\n", nullptr},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "1\tCaf\xC3\xA9\r\n",
       1252, "1\tCaf\xE9\r\n", nullptr},
      {"UTF-8 without a mark", "1\tCaf\xC3\xA9\r\n2\tM\xC3\xBCller", 1252, "1\tCaf\xE9\r\n2\tM\xFCller", nullptr},
      {"UTF-8 without a mark, under 932", "1\t\xE7\xA4\xBE\xE5\x93\xA1\n", 932, "1\t\x8E\xD0\x88\xF5\n", nullptr},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", 1252, "", nullptr},
      {"UTF-16LE", Utf16(L"1\tCaf\u00E9\r\n2\t\u20AC 5\r\n", false), 1252, "1\tCaf\xE9\r\n2\t\x80 5\r\n", nullptr},
      {"UTF-16BE", Utf16(L"1\tCaf\u00E9\r\n", true), 1252, "1\tCaf\xE9\r\n", nullptr},
      {"UTF-16LE under 949", Utf16(L"601\t\uBC15\uC9C0\uD6C8\n", false), 949, "601\t\xB9\xDA\xC1\xF6\xC8\xC6\n",
       nullptr},
  };
  for (const CDecodeCase& c : cases) {
    std::string text, error;
    EXPECT_TRUE(DecodeDataFile(c.Bytes, c.CodePage, kColumns, text, error)) << c.What << ": " << error;
    EXPECT_EQ(text, c.Text) << c.What;
  }
}

TEST(DataFileTextTest, WhatTheCodePageCannotHoldIsRefusedWithItsLine) {
  const CDecodeCase cases[] = {
      // A look-alike ("L" for "Ł") would change the text unseen.
      {"UTF-8 with a letter 1252 lacks",
       "1\tWarsaw\n2\t\xC5\x81\xC3\xB3"
       "d\xC5\xBA\n",
       1252, "", "line 2 holds U+0141, which ANSI code page 1252 lacks (the file is read as UTF-8)"},
      {"UTF-16LE with a character outside the plane", Utf16(L"1\tok\r\n2\tok\r\n3\t\xD83D\xDE00\r\n", false), 1252, "",
       "line 3 holds U+1F600, which ANSI code page 1252 lacks (the file is read as UTF-16LE)"},
      {"UTF-16BE with a Cyrillic letter under 1252", Utf16(L"\u0416", true), 1252, "",
       "line 1 holds U+0416, which ANSI code page 1252 lacks (the file is read as UTF-16BE)"},
      {"UTF-8 marked, not UTF-8 on line 2",
       "\xEF\xBB\xBF"
       "1\tok\r\n2\tCaf\xE9\r\n",
       1252, "", "line 2, column destination: its bytes are not UTF-8, though the file is marked so"},
      {"UTF-16 cut in half a character",
       std::string("\xFF\xFE"
                   "1\0\t",
                   5),
       1252, "", "it is marked UTF-16LE, but it ends in half"},
      {"a NUL byte", std::string("1\tNorth\r\n2\t\0S", 14), 1252, "", "line 2 holds a NUL character"},
      {"UTF-16 without its mark", std::string("1\0\t\0N\0", 6), 1252, "", "line 1 holds a NUL character"},
      // A lone lead byte of code page 932, and bytes that are not UTF-8.
      {"bytes of no text of 932", "1\t\x8E", 932, "",
       "line 1, column destination: its bytes are not text of ANSI code page 932, the conversion's, and the file is "
       "not UTF-8 either"},
      {"a lead byte before a tab, on line 3", "1\t\x93\x8C\x8B\x9E\n2\tok\n\x82\t\x8E\xD0\n", 932, "",
       "line 3, column shipment_no: its bytes are not text of ANSI code page 932"},
      {"a lead byte before a line end", "1\tok\r\n2\t\x8E\xD0\x88\r\n", 932, "",
       "line 2, column destination: its bytes are not text of ANSI code page 932"},
      {"a value past the last column", "1\tok\t\x8E\n", 932, "", "line 1, column 3: its bytes are not text"},
      {"UTF-8 marked, a lead byte alone in the first value", "\xEF\xBB\xBF\xC3\tok\n", 1252, "",
       "line 1, column shipment_no: its bytes are not UTF-8"},
  };
  for (const CDecodeCase& c : cases) {
    std::string text, error;
    EXPECT_FALSE(DecodeDataFile(c.Bytes, c.CodePage, kColumns, text, error)) << c.What;
    EXPECT_NE(error.find(c.Refusal), std::string::npos) << c.What << ": " << error;
  }
}

TEST(DataFileTextTest, EveryLineHoldsOneValuePerColumn) {
  const struct {
    const char* Text;
    long Columns;
    const char* Refusal;  // null: accepted
  } cases[] = {
      {"1\tA\tB\r\n2\tC\tD\r\n", 3, nullptr},
      {"1\tA\tB", 3, nullptr},
      {"1\t\t\r\n", 3, nullptr},  // empty values are nulls, still counted
      {"", 3, nullptr},
      {"\n", 3, nullptr},
      {"1\tA\tB\r\n\r\n", 3, nullptr},  // the empty line after the last line end is no row
      {"x\n\n", 1, nullptr},
      {"1\tA\r\n", 3, "line 1 holds 2 values, but the DataWindow has 3 columns"},
      {"1\tA\tB\n2\tC\tD\tE\n", 3, "line 2 holds 4 values, but the DataWindow has 3 columns"},
      {"1\tA\tB\n\n3\tC\tD\n", 3, "line 2 holds 1 value, but the DataWindow has 3 columns"},
      {"1\tA\n", 1, "line 1 holds 2 values, but the DataWindow has 1 column"},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool accepted = CheckRowValueCounts(c.Text, c.Columns, error);
    if (c.Refusal == nullptr) {
      EXPECT_TRUE(accepted) << c.Text << ": " << error;
    } else {
      EXPECT_FALSE(accepted) << c.Text;
      EXPECT_NE(error.find(c.Refusal), std::string::npos) << c.Text << ": " << error;
    }
  }
}

}  // namespace
