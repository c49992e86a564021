// Which existing outputs read as DataWindow sources: the starts PowerBuilder
// exports have in each encoding, and files that merely mention the words;
// and which sources are composites, in each encoding.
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

TEST(SourceSniffingTest, CompositesAreToldByTheirDataWindowBlock) {
  const std::string composite =
      "$PBExportHeader$d_review.srd\r\nrelease 9;\r\ndatawindow(units=0 processing=5 )\r\n"
      "header(height=0 )\r\ndetail(height=400 )\r\ntable(column=(type=char(10) name=a dbname=\"a\" ) )\r\n"
      "report(band=detail dataobject=\"d_staff\" x=\"0\" y=\"0\" height=\"400\" width=\"900\" name=dw_staff )\r\n";
  std::string grid = composite;
  grid.replace(grid.find("processing=5"), 12, "processing=1");
  const struct {
    const char* What;
    std::string Bytes;
    bool Composite;
  } cases[] = {
      {"ANSI", composite, true},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + composite, true},
      {"UTF-16LE with its mark", Utf16(composite, false), true},
      {"quoted, with blanks around '='", "release 9;\r\ndatawindow(units=0 processing = \"5\" )", true},
      {"a grid", grid, false},
      {"no processing: free form", "release 9;\r\ndatawindow(units=0 )", false},
      // The word elsewhere is no style.
      {"a label's text", "datawindow(units=0 )\r\ntext(band=header text=\"processing=5\" name=t )", false},
      {"a source that does not compile", "datawindow(units=0 processing=5", false},
      {"no source", "1\tNorth\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCompositeSource(c.Bytes, 0), c.Composite) << c.What;
}

}  // namespace
