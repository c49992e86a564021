// The sheet's page setup taken from the DataWindow's print properties in
// each of its units, read back from the kit's model of the sheet.
#include <gtest/gtest.h>

#include <string>

#include "kit/book.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using layouttest::CLayoutTest;
using layouttest::SmallSource;

class PageSetupTest : public CLayoutTest {
 protected:
  // The page setup a sheet gets from a DataWindow with these globals; a
  // "units=" among them replaces the small source's own.
  const kit::SheetRecord& SetUpPage(std::string globals) {
    std::string source = SmallSource("");
    const size_t units = globals.find("units=");
    if (units != std::string::npos) {
      source.replace(source.find("units=0"), 7, globals.substr(units, 7));
      globals.erase(units, 7);
    }
    source.replace(source.find("timer_interval=0"), 16, "timer_interval=0 " + globals);
    Layout = std::make_unique<CDwLayout>(Context.get());
    EXPECT_EQ(Layout->Prepare(nullptr, FromSource(source), nullptr), 1);
    if (Book != nullptr) Book->Destroy();
    Book = xlCreateXMLBook();
    libxl::ISheetT<char>* sheet = Book->AppendSheet("Page", nullptr);
    Layout->WritePageSetup(sheet);
    return *static_cast<kit::CBook*>(Book)->View().Sheets[0];
  }
  void TearDown() override {
    if (Book != nullptr) Book->Destroy();
    Layout.reset();
    CLayoutTest::TearDown();
  }

  std::unique_ptr<CDwLayout> Layout;
  libxl::IBookT<char>* Book = nullptr;
};

TEST_F(PageSetupTest, MarginsBecomeInchesFromEachUnit) {
  const double dpi = Context->DpiY;
  ASSERT_GT(dpi, 0);
  struct {
    const char* Globals;
    double Left, Right, Top, Bottom;
  } cases[] = {
      {"units=2 print.margin.left=250 print.margin.right=500 print.margin.top=1000 print.margin.bottom=0", 0.25, 0.5,
       1.0, 0.0},
      {"units=3 print.margin.left=2540 print.margin.right=1270 print.margin.top=0 print.margin.bottom=5080", 1.0, 0.5,
       0.0, 2.0},
      {"units=1 print.margin.left=96 print.margin.right=48 print.margin.top=24 print.margin.bottom=0", 96 / dpi,
       48 / dpi, 24 / dpi, 0.0},
      // Margins the DataWindow does not give read as 0.
      {"units=2", 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const kit::SheetRecord& sheet = SetUpPage(c.Globals);
    EXPECT_NEAR(sheet.Margin[kit::kLeft], c.Left, 1e-6) << c.Globals;
    EXPECT_NEAR(sheet.Margin[kit::kRight], c.Right, 1e-6) << c.Globals;
    EXPECT_NEAR(sheet.Margin[kit::kTop], c.Top, 1e-6) << c.Globals;
    EXPECT_NEAR(sheet.Margin[kit::kBottom], c.Bottom, 1e-6) << c.Globals;
  }
}

TEST_F(PageSetupTest, PowerBuilderUnitMarginsGoThroughTheRuntimesPixelsOfTheirAxis) {
  const kit::SheetRecord& sheet =
      SetUpPage("units=0 print.margin.left=110 print.margin.right=220 print.margin.top=96 print.margin.bottom=192");
  const double dpi = Context->DpiY;
  // Across and down convert apart, but both divide by the vertical resolution.
  EXPECT_NEAR(sheet.Margin[kit::kLeft], FN_ConvertUnits(110, 3) / dpi, 1e-6);
  EXPECT_NEAR(sheet.Margin[kit::kRight], FN_ConvertUnits(220, 3) / dpi, 1e-6);
  EXPECT_NEAR(sheet.Margin[kit::kTop], FN_ConvertUnits(96, 4) / dpi, 1e-6);
  EXPECT_NEAR(sheet.Margin[kit::kBottom], FN_ConvertUnits(192, 4) / dpi, 1e-6);
  EXPECT_GT(sheet.Margin[kit::kLeft], 0.0);
  EXPECT_NEAR(sheet.Margin[kit::kRight], 2 * sheet.Margin[kit::kLeft], 0.02);
}

TEST_F(PageSetupTest, ScalePaperAndOrientation) {
  struct {
    const char* Globals;
    int Scale;
    int Paper;
    bool Landscape;
  } cases[] = {
      {"print.scale=5", 10, 0, false},
      {"print.scale=600", 400, 0, false},
      {"print.scale=75 print.paper.size=9 print.orientation=1", 75, 9, true},
      {"print.scale=0", 100, 0, false},  // an unzoomed DataWindow's zoom
      {"print.scale=0 zoom=150", 150, 0, false},
      {"zoom=3", 10, 0, false},
      {"print.orientation=2", 100, 0, false},
      {"print.orientation=0 print.paper.size=5", 100, 5, false},
  };
  for (const auto& c : cases) {
    const kit::SheetRecord& sheet = SetUpPage(c.Globals);
    EXPECT_EQ(sheet.Scale, c.Scale) << c.Globals;
    EXPECT_EQ(sheet.Paper, c.Paper) << c.Globals;
    EXPECT_EQ(sheet.Landscape, c.Landscape) << c.Globals;
  }
}

}  // namespace
