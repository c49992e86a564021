// The written syntax: what its readers scan for, and that it compiles back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_source_file.h"
#include "dwsyntax/dw_writer.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using namespace pbrt::dwsyntax;
using dwsyntax_test::ParseOk;

CDwModel LoadFixture(const std::string& name) {
  std::string text, error;
  EXPECT_TRUE(LoadDwSourceFile(dwsyntax_test::FixturePath(name), text, error)) << error;
  return ParseOk(text);
}

// The group scan of a reader of DataWindow.Syntax: "group(level=" L " ",
// and "newpage=yes" between one level's start and the next one's.
std::vector<bool> ScanGroupNewPage(const std::string& syntax) {
  std::vector<bool> flags;
  size_t q = syntax.find("group(level=1 ");
  for (int level = 1; q != std::string::npos; ++level) {
    size_t n = syntax.find("group(level=" + std::to_string(level + 1) + " ", q);
    size_t flag = syntax.find("newpage=yes", q);
    flags.push_back(flag != std::string::npos && (n == std::string::npos || flag < n));
    q = n;
  }
  return flags;
}

// The n-up scan: for each "column(" definition (up to the next one or 1,024
// characters), the text after "row_in_detail=" and after the first "name=",
// each up to the next blank.
std::vector<std::pair<std::string, std::string>> ScanColumnDefinitions(const std::string& syntax) {
  std::vector<std::pair<std::string, std::string>> found;
  for (size_t start = syntax.find("column("); start != std::string::npos;) {
    size_t next = syntax.find("column(", start + 7);
    std::string definition = syntax.substr(start, std::min<size_t>(next - start, 1024));
    auto read = [&](const char* key) {
      size_t at = definition.find(key);
      if (at == std::string::npos) return std::string("-");
      at += std::strlen(key);
      return definition.substr(at, definition.find(' ', at) - at);
    };
    found.emplace_back(read("name="), read("row_in_detail="));
    start = next;
  }
  return found;
}

TEST(DwWriterTest, GroupsStartWithTheirLevelAndCarryNewPage) {
  std::string syntax = WriteDwSyntax(LoadFixture("dept_salary_group.srd"));
  EXPECT_EQ(ScanGroupNewPage(syntax), (std::vector<bool>{true, false}));
}

TEST(DwWriterTest, GroupLevelIsWrittenFirstWhereverItWas) {
  CDwModel model =
      ParseOk("datawindow(units=0 ) group(by=(\"a\") newpage=\"yes\" level=\"1\" ) group(header.height=4 level=2 )");
  std::string syntax = WriteDwSyntax(model);
  EXPECT_NE(syntax.find("group(level=1 by=(\"a\") newpage=yes )"), std::string::npos) << syntax;
  EXPECT_NE(syntax.find("group(level=2 header.height=4 )"), std::string::npos) << syntax;
  EXPECT_EQ(ScanGroupNewPage(syntax), (std::vector<bool>{true, false}));
}

TEST(DwWriterTest, ColumnObjectsStartWithTheirBareName) {
  std::string syntax = WriteDwSyntax(LoadFixture("product_nup.srd"));
  auto columns = ScanColumnDefinitions(syntax);
  ASSERT_EQ(columns.size(), 15u);
  EXPECT_EQ(columns[0], std::make_pair(std::string("id"), std::string("1")));
  EXPECT_EQ(columns[5], std::make_pair(std::string("id_2"), std::string("2")));
  EXPECT_EQ(columns[14], std::make_pair(std::string("quantity_3"), std::string("3")));
}

TEST(DwWriterTest, NameComesBeforeDropDownNames) {
  CDwModel model = ParseOk(
      "datawindow(units=0 ) table(column=(type=char(20) name=region ) )\r\n"
      "column(band=detail id=1 dddw.name=d_regions dddw.displaycolumn=r name=\"region\" )");
  std::string syntax = WriteDwSyntax(model);
  EXPECT_NE(syntax.find("column(name=region band=detail id=1 dddw.name=d_regions"), std::string::npos) << syntax;
}

TEST(DwWriterTest, BlocksAreBlankSeparatedLinesWithCrLf) {
  CDwModel model = ParseOk(
      " release 6;  datawindow(units=0 processing=1  )   header(height=0 )    detail(height=0 )"
      "   table(   column=(type=long updatewhereclause=no name=RowNum dbname='RowNum' initial='0' )"
      "  sort='RowNum A ' ) ");
  EXPECT_EQ(WriteDwSyntax(model),
            "release 6;\r\n"
            "datawindow(units=0 processing=1 )\r\n"
            "header(height=0 )\r\n"
            "detail(height=0 )\r\n"
            "table(column=(type=long updatewhereclause=no name=RowNum dbname='RowNum' initial='0' ) \r\n"
            " sort='RowNum A ' )\r\n");
}

TEST(DwWriterTest, QuotedTextIsEscapedOnce) {
  CDwModel model = ParseOk(
      "datawindow(units=0 ) text(band=header name=t text=\"a~\"b~~c~td\r\ne\" tag='x~'y' ) "
      "table(retrieve=\"EXP =~\"~~~\"NY~~~\"~\"\" )");
  std::string syntax = WriteDwSyntax(model);
  EXPECT_NE(syntax.find("text=\"a~\"b~~c~td~r~ne\""), std::string::npos) << syntax;
  EXPECT_NE(syntax.find("tag='x~'y'"), std::string::npos) << syntax;
  EXPECT_NE(syntax.find("retrieve=\"EXP =~\"~~~\"NY~~~\"~\"\""), std::string::npos) << syntax;
}

TEST(DwWriterTest, BareValuesThatWouldNotReadBackAreQuoted) {
  CDwModel model = ParseOk("datawindow(units=0 ) text(band=header name=t )");
  CDwAttributes& attributes = model.Objects[0].Attributes;
  attributes.Set("text", CDwAttributeValue::MakeBare("two words"));
  attributes.Set("x", CDwAttributeValue::MakeBare("a(b)c"));
  attributes.Set("y", CDwAttributeValue::MakeBare(""));
  attributes.Set("width", CDwAttributeValue::MakeBare("char(10)"));
  std::string syntax = WriteDwSyntax(model);
  EXPECT_NE(syntax.find("text=\"two words\" x=\"a(b)c\" y=\"\" width=char(10) "), std::string::npos) << syntax;
  EXPECT_TRUE(ParseOk(syntax) == model);
}

TEST(DwWriterTest, ExportHeaderOnlyWhenAsked) {
  CDwModel model = ParseOk("$PBExportHeader$d_x.srd\r\n$PBExportComments$note\r\ndatawindow(units=0 )");
  EXPECT_EQ(WriteDwSyntax(model).find("$PB"), std::string::npos);
  EXPECT_EQ(WriteDwSyntax(model, CDwWriteOptions{true, false})
                .rfind("$PBExportHeader$d_x.srd\r\n"
                       "$PBExportComments$note\r\n",
                       0),
            0u);
}

TEST(DwWriterTest, ModelsDifferWhenAValueDiffers) {
  CDwModel a = ParseOk("datawindow(units=0 ) text(band=header name=t x=\"1\" y=\"2\" )");
  CDwModel b = ParseOk("datawindow(units=0 ) text(y=\"2\" band=header x=1 name=t )");
  CDwModel c = ParseOk("datawindow(units=0 ) text(band=header name=t x=\"1\" y=\"3\" )");
  EXPECT_TRUE(a == b);  // order and quoting are presentation
  EXPECT_FALSE(a == c);
}

}  // namespace
