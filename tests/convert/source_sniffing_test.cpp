// Which existing outputs read as DataWindow sources: the starts PowerBuilder
// exports have in each encoding, and files that merely mention the words.
#include "source_sniffing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return bytes;
}

TEST(SourceSniffingTest, SourcesInEveryEncodingAndStart) {
  const std::string header = "$PBExportHeader$d_orders.srd\r\nrelease 9;\r\ndatawindow(units=0 )\r\n";
  const std::string cases[] = {
      header,
      "\xEF\xBB\xBF" + header,
      Utf16(header, false),
      Utf16(header, true),
      Utf16("HA" + header, false),
      "HA$PBExportHeader$d_orders.srd\r\n",
      "$PBExportComments$Orders by branch\r\nrelease 9;\r\n",
      "release 9;\r\ndatawindow(units=0)",
      "RELEASE 10.5 ;",
      "  \r\n\t// exported by hand\r\n/* a block\r\n comment */ release 12.6;",
      "datawindow(units=0 processing=1)",
      "\r\n  DataWindow (units=0)",
      "\xEF\xBB\xBF// note\r\ndatawindow(",
      "\r\n$PBExportHeader$d_orders.srd",
  };
  for (const std::string& bytes : cases) EXPECT_TRUE(ReadsAsDataWindowSource(bytes)) << bytes;
}

TEST(SourceSniffingTest, OtherFilesAreNotSources) {
  const std::string cases[] = {
      "",
      "PK\x03\x04\x14\x00\x06\x00",                        // an .xlsx workbook
      "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",                  // an .xls workbook
      "1\tNorth\t2024-01-02\r\n2\tSouth\t2024-01-03\r\n",  // data rows
      "notes: release 9; datawindow(",                     // the words, later
      "released 9;",
      "release;",
      "release 9",
      "datawindows(",
      "datawindow units=0",
      "/* release 9; never closed",
      "HA release 9;",
      "HA",
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(ReadsAsDataWindowSource(bytes)) << bytes;
}

}  // namespace
