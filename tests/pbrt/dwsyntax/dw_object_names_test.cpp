// Objects written without name= get "obj_<n>" names that stay theirs.
#include <gtest/gtest.h>

#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_writer.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using namespace pbrt::dwsyntax;
using dwsyntax_test::ParseOk;

std::vector<std::string> RuntimeNames(const CDwModel& model) {
  std::vector<std::string> names;
  for (const CDwObject& object : model.Objects) names.emplace_back(object.RuntimeName());
  return names;
}

// Names already taken, by an object or a table column in any letter case,
// are skipped; a number is never given twice.
const char kSource[] =
    "table(column=(type=long name=OBJ_3 ) )\r\n"
    "text(band=header text=\"Title\" )\r\n"
    "text(band=header text=\"Label\" name=obj_2 )\r\n"
    "line(band=header x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" )\r\n"
    "column(band=detail id=1 name=obj_3 )\r\n"
    "compute(band=summary expression=\"1\" )\r\n";

TEST(DwObjectNamesTest, NumberedInObjectOrderSkippingRealNames) {
  CDwModel model = ParseOk(dwsyntax_test::WithDataWindow(kSource));
  EXPECT_EQ(RuntimeNames(model), (std::vector<std::string>{"obj_1", "obj_2", "obj_4", "obj_3", "obj_5"}));
  EXPECT_EQ(model.Objects[0].Name(), "");
  EXPECT_EQ(model.FindObject("OBJ_4"), 2);
  EXPECT_EQ(model.FindObject("obj_2"), 1);
}

TEST(DwObjectNamesTest, ChangesAndNewObjectsDoNotRenumber) {
  CDwModel model = ParseOk(dwsyntax_test::WithDataWindow(kSource));
  // A new unnamed object takes the next number; removing one frees nothing.
  model.Objects.push_back(CDwObject{"text", {}});
  model.Objects.erase(model.Objects.begin());
  model.Objects[1].Attributes.Set("x1", CDwAttributeValue::MakeQuoted("5"));
  model.Reindex();
  EXPECT_EQ(RuntimeNames(model), (std::vector<std::string>{"obj_2", "obj_4", "obj_3", "obj_5", "obj_6"}));
  model.Objects.push_back(CDwObject{"line", {}});
  model.Reindex();
  EXPECT_EQ(model.Objects.back().RuntimeName(), "obj_7");
}

TEST(DwObjectNamesTest, ARealNameTakesPrecedence) {
  CDwModel model = ParseOk(dwsyntax_test::WithDataWindow(kSource));
  // The line is named; the compute's generated name is given to a new text.
  model.Objects[2].Attributes.Set("name", CDwAttributeValue::MakeBare("l_top"));
  CDwAttributes named;
  named.Set("name", CDwAttributeValue::MakeBare("obj_5"));
  model.Objects.push_back(CDwObject{"text", named});
  model.Reindex();
  EXPECT_EQ(RuntimeNames(model), (std::vector<std::string>{"obj_1", "obj_2", "l_top", "obj_3", "obj_6", "obj_5"}));
  EXPECT_EQ(model.FindObject("obj_5"), 5);
  EXPECT_EQ(model.FindObject("obj_4"), -1);
}

TEST(DwObjectNamesTest, WrittenSyntaxKeepsObjectsUnnamedAndReadsBackAlike) {
  CDwModel model = ParseOk(dwsyntax_test::WithDataWindow(kSource));
  std::string syntax = WriteDwSyntax(model);
  EXPECT_NE(syntax.find("text(band=header text=\"Title\" )"), std::string::npos) << syntax;
  EXPECT_EQ(syntax.find("obj_1"), std::string::npos);
  CDwModel again = ParseOk(syntax);
  EXPECT_TRUE(again == model);
  EXPECT_EQ(RuntimeNames(again), RuntimeNames(model));
  EXPECT_EQ(WriteDwSyntax(again), syntax);
}

}  // namespace
