// Preparing layouts of DataWindows made in the stand-in runtime from
// sources: which styles are laid out, the global properties, units, group
// levels and their page breaks, rows per detail, sparse columns, bands by
// name and the progress units they count.
#include "layout/dw_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "context/datastore_items.h"
#include "context/text_helpers.h"
#include "export/progress_state.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout_fixture.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using layouttest::CLayoutTest;
using layouttest::SmallSource;

class DwLayoutTest : public CLayoutTest {};

// The object the layout read into its detail band, or null.
CBandObject* DetailObject(CDwLayout& layout, const std::string& name) {
  if (!layout.HasBand("detail")) return nullptr;
  for (CBandObject* object : layout.GetBand("detail")->Objects) {
    if (object->Name == name) return object;
  }
  return nullptr;
}

struct StyleCase {
  const char* Processing;
  int Expected;
};

TEST_F(DwLayoutTest, LaysOutTheDrawableStylesAndRefusesLabelOleAndRichText) {
  const StyleCase cases[] = {{"0", 1},  {"1", 1}, {"2", -1}, {"3", 1},   {"4", 1},  {"5", 1}, {"6", -1},
                             {"7", -1}, {"8", 1}, {"9", 1},  {"10", -1}, {"-1", 1}, {"!", 1}};
  for (const StyleCase& c : cases) {
    HWND dw = FromSource(SmallSource(std::string("processing=") + c.Processing));
    ASSERT_NE(dw, nullptr) << c.Processing;
    CDwLayout* layout = new CDwLayout(Context.get());
    EXPECT_EQ(layout->Prepare(nullptr, dw, nullptr), c.Expected) << c.Processing;
    if (c.Expected == 1) {
      EXPECT_NE(layout->Grid, nullptr) << c.Processing;
      EXPECT_NE(layout->Progress, nullptr) << c.Processing;
    } else {
      // Nothing beyond the style was read, and nothing is left built.
      EXPECT_EQ(layout->Grid, nullptr) << c.Processing;
      EXPECT_TRUE(layout->Bands.empty()) << c.Processing;
      EXPECT_EQ(layout->Progress, nullptr) << c.Processing;
      EXPECT_EQ(layout->Units, 0) << c.Processing;
    }
    layout->Delete();
  }
}

TEST_F(DwLayoutTest, RefusesTheLabelFixtureAndTakesTheTreeAndGridFixtures) {
  const StyleCase fixtures[] = {{"customer_label.srd", -1},
                                {"dept_tree.srd", 1},
                                {"employee_grid.srd", 1},
                                {"sales_graph.srd", 1},
                                {"order_tabular.srd", 1}};
  for (const StyleCase& c : fixtures) {
    HWND dw = LoadFixture(c.Processing);
    ASSERT_NE(dw, nullptr);
    CDwLayout layout(Context.get());
    EXPECT_EQ(layout.Prepare(nullptr, dw, nullptr), c.Expected) << c.Processing;
  }
}

TEST_F(DwLayoutTest, ReadsTheGlobalsOfAGroupReport) {
  HWND dw = LoadFixture("dept_salary_group.srd");
  ASSERT_NE(dw, nullptr);
  CProgressState progress;
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, &progress), 1);
  EXPECT_EQ(layout.Handle, dw);
  EXPECT_EQ(layout.Progress, &progress);
  EXPECT_EQ(layout.Processing, 0);
  EXPECT_EQ(layout.Units, 0);
  EXPECT_EQ(layout.RowCount, 7);
  EXPECT_EQ(layout.Grid->TopRowCount, 7);
  EXPECT_FALSE(layout.HasNested);
  // 1073741824 is the window background: the system's window colour.
  EXPECT_EQ(layout.BackColor, static_cast<std::int32_t>(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(layout.GroupLevels, 2);
  EXPECT_EQ(layout.TreeLevels, 0);
  EXPECT_EQ(layout.CrosstabHeaderLevels, 0);
  EXPECT_EQ(layout.GroupNewPage, (std::vector<bool>{true, false}));
  EXPECT_EQ(layout.RowsPerDetail, 1);
  EXPECT_EQ(layout.HeaderBandName, "header");
  // Only grid styles have title rows above their grid.
  EXPECT_EQ(layout.TitleTop, 0);
}

std::string TwoGroups(const char* level1, const char* level2) {
  return std::string("group(level=1 header.height=60 trailer.height=60 by=(\"id\" ) ") + level1 +
         " header.color=\"536870912\" trailer.color=\"536870912\" )\r\n"
         "group(level=2 header.height=60 trailer.height=60 by=(\"id\" ) " +
         level2 + " header.color=\"536870912\" trailer.color=\"536870912\" )\r\n";
}

TEST_F(DwLayoutTest, EachGroupLevelTakesItsOwnNewPageSetting) {
  struct {
    const char* Level1;
    const char* Level2;
    std::vector<bool> Expected;
  } cases[] = {{"newpage=yes", "", {true, false}},
               {"", "newpage=yes", {false, true}},
               {"", "", {false, false}},
               {"newpage=yes", "newpage=yes", {true, true}}};
  for (const auto& c : cases) {
    HWND dw = FromSource(SmallSource("processing=0", 3, TwoGroups(c.Level1, c.Level2)));
    ASSERT_NE(dw, nullptr);
    CDwLayout layout(Context.get());
    ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
    EXPECT_EQ(layout.GroupLevels, 2);
    EXPECT_EQ(layout.GroupNewPage, c.Expected) << c.Level1 << "/" << c.Level2;
  }
}

// Counts the group recalculations that reach the runtime.
int groupCalcCalls = 0;
PbFn_dwGroupCalc realGroupCalc = nullptr;
PbStatus __stdcall CountingGroupCalc(HWND dw) {
  ++groupCalcCalls;
  return realGroupCalc(dw);
}

TEST_F(DwLayoutTest, RecalculatesGroupsOnlyWhenThereAreGroupLevels) {
  testsupport::CEntryPointSnapshot snapshot;
  realGroupCalc = dwGroupCalc;
  dwGroupCalc = CountingGroupCalc;

  groupCalcCalls = 0;
  CDwLayout grouped(Context.get());
  ASSERT_EQ(grouped.Prepare(nullptr, LoadFixture("dept_salary_group.srd"), nullptr), 1);
  EXPECT_EQ(groupCalcCalls, 1);

  groupCalcCalls = 0;
  CDwLayout plain(Context.get());
  ASSERT_EQ(plain.Prepare(nullptr, FromSource(SmallSource("processing=0")), nullptr), 1);
  EXPECT_EQ(groupCalcCalls, 0);
  EXPECT_TRUE(plain.GroupNewPage.empty());
}

TEST_F(DwLayoutTest, CountsCrosstabHeaderLevelsAndSetsStaticMode) {
  HWND dw = LoadFixture("sales_crosstab_source.srd");
  ASSERT_NE(dw, nullptr);
  ASSERT_EQ(DsDescribe(dw, "DataWindow.Crosstab.StaticMode"), "no");
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_EQ(layout.Processing, 4);
  // The setting stays on the caller's DataWindow.
  EXPECT_EQ(DsDescribe(dw, "DataWindow.Crosstab.StaticMode"), "yes");
  EXPECT_EQ(layout.CrosstabHeaderLevels, 2);
  EXPECT_EQ(layout.GroupLevels, 0);
  // Its rows are the grid's, one per region, not the 14 source rows.
  EXPECT_EQ(layout.RowCount, 4);
  EXPECT_EQ(layout.Grid->TopRowCount, 4);
}

TEST_F(DwLayoutTest, CountsTreeLevels) {
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, LoadFixture("dept_tree.srd"), nullptr), 1);
  EXPECT_EQ(layout.Processing, 8);
  EXPECT_EQ(layout.TreeLevels, 2);
}

TEST_F(DwLayoutTest, ACompositeMarksItselfAndTheGridAsNested) {
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, LoadFixture("composite_orders_report.srd"), nullptr), 1);
  EXPECT_EQ(layout.Processing, 5);
  EXPECT_TRUE(layout.HasNested);
  EXPECT_TRUE(layout.Grid->HasNested);
}

TEST_F(DwLayoutTest, BandHeightsAndCoordinatesArriveInPowerBuilderUnits) {
  // The stand-in's screen: 96 DPI, a pixel is 4 units down and 32/7 across.
  struct {
    const char* Units;
    const char* Height;
    std::int32_t Expected;
  } cases[] = {{"0", "80", 80}, {"1", "20", 80}, {"2", "1000", 384}, {"3", "2540", 384}};
  for (const auto& c : cases) {
    std::string source = SmallSource("processing=0");
    source.replace(source.find("units=0"), 7, std::string("units=") + c.Units);
    source.replace(source.find("header(height=80"), 16, std::string("header(height=") + c.Height);
    HWND dw = FromSource(source);
    ASSERT_NE(dw, nullptr);
    CDwLayout layout(Context.get());
    ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
    EXPECT_EQ(layout.Units, std::atoi(c.Units));
    EXPECT_EQ(layout.GetBandHeight("header"), c.Expected) << "units " << c.Units;
    EXPECT_EQ(layout.ToPbUnits(std::atoi(c.Height), EPbUnitsMode::PixelsToUnitsY), c.Expected) << "units " << c.Units;
  }
}

TEST_F(DwLayoutTest, HorizontalCoordinatesUseTheHorizontalConversion) {
  CDwLayout layout(Context.get());
  layout.Units = 1;
  EXPECT_EQ(layout.ToPbUnits(7, EPbUnitsMode::PixelsToUnitsX), 32);
  EXPECT_EQ(layout.ToPbUnits(96, EPbUnitsMode::PixelsToUnitsX), 439);
  layout.Units = 2;  // one inch
  EXPECT_EQ(layout.ToPbUnits(1000, EPbUnitsMode::PixelsToUnitsX), 439);
  layout.Units = 0;
  EXPECT_EQ(layout.ToPbUnits(-5, EPbUnitsMode::PixelsToUnitsX), -5);
  // Beyond 16 bits the runtime's answer wraps; a negative one is read
  // unsigned.
  layout.Units = 1;
  EXPECT_EQ(layout.ToPbUnits(9000, EPbUnitsMode::PixelsToUnitsY), 36000);
}

TEST_F(DwLayoutTest, AMissingBandHeightReadsAsZero) {
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, FromSource(SmallSource("processing=0")), nullptr), 1);
  EXPECT_EQ(layout.GetBandHeight("header.7"), 0);
  EXPECT_EQ(layout.GetBandHeight("no such band"), 0);
}

TEST_F(DwLayoutTest, BandsAreMadeOnceInTheOrderTheirObjectsAreRead) {
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, LoadFixture("dept_salary_group.srd"), nullptr), 1);
  std::vector<std::string> names;
  for (const CBand* band : layout.Bands) names.push_back(band->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"header", "header.1", "header.2", "detail", "trailer.2", "trailer.1",
                                             "summary", "footer"}));
  CBand* detail = layout.GetBand("detail");
  EXPECT_EQ(detail, layout.Bands[3]);
  EXPECT_FALSE(layout.HasBand("Detail"));
  EXPECT_FALSE(layout.HasBand("tree.level.1"));
  CBand* asked = layout.GetBand("tree.level.1");
  EXPECT_EQ(layout.Bands.back(), asked);
  EXPECT_EQ(layout.GetBand("tree.level.1"), asked);
  EXPECT_EQ(detail->Layout, &layout);
  EXPECT_EQ(detail->Grid, layout.Grid);
  EXPECT_EQ(detail->Height, 72);
  EXPECT_EQ(layout.GetBand("header")->Height, 244);
  EXPECT_NE(detail->RowStore, nullptr);
  EXPECT_NE(detail->RowStore, layout.GetBand("header")->RowStore);
}

TEST_F(DwLayoutTest, TheNeighbourOfABandIsTheOneThatFollowsItOnThePage) {
  CDwLayout layout(Context.get());
  // Group bands without objects are not made until asked for.
  ASSERT_EQ(layout.Prepare(nullptr, FromSource(SmallSource("processing=0", 3, TwoGroups("", ""))), nullptr), 1);
  ASSERT_EQ(layout.GroupLevels, 2);
  EXPECT_EQ(layout.GetNeighbourBand("header"), "detail");
  EXPECT_EQ(layout.GetNeighbourBand("detail"), "summary");
  layout.GetBand("header.2");
  EXPECT_EQ(layout.GetNeighbourBand("header"), "header.2");
  layout.GetBand("header.1");
  EXPECT_EQ(layout.GetNeighbourBand("header"), "header.1");
  layout.GetBand("trailer.1");
  EXPECT_EQ(layout.GetNeighbourBand("detail"), "trailer.1");
  layout.GetBand("trailer.2");
  EXPECT_EQ(layout.GetNeighbourBand("detail"), "trailer.2");
  EXPECT_EQ(layout.GetNeighbourBand("summary"), "footer");
  EXPECT_EQ(layout.GetNeighbourBand("footer"), "");
  EXPECT_EQ(layout.GetNeighbourBand("trailer.1"), "");
}

TEST_F(DwLayoutTest, ATreeLevelFollowsTheDetailBeforeAnyTrailer) {
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, LoadFixture("dept_tree.srd"), nullptr), 1);
  ASSERT_TRUE(layout.HasBand("tree.level.1"));
  ASSERT_TRUE(layout.HasBand("tree.level.2"));
  layout.GroupLevels = 1;
  layout.GetBand("trailer.1");
  // The deepest level comes right after the detail.
  EXPECT_EQ(layout.GetNeighbourBand("detail"), "tree.level.2");
}

TEST_F(DwLayoutTest, RowsPerDetailIsAtLeastOne) {
  const std::pair<const char*, std::int32_t> cases[] = {{"0", 1}, {"-2", 1}, {"1", 1}, {"3", 3}};
  for (const auto& c : cases) {
    HWND dw = FromSource(SmallSource(std::string("processing=0 rows_per_detail=") + c.first));
    ASSERT_NE(dw, nullptr);
    CDwLayout layout(Context.get());
    ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
    EXPECT_EQ(layout.RowsPerDetail, c.second) << c.first;
  }
}

TEST_F(DwLayoutTest, ColumnsOfLaterRowsOfAnNUpDetailKnowTheirRow) {
  HWND dw = LoadFixture("product_nup.srd");
  ASSERT_NE(dw, nullptr);
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_EQ(layout.RowsPerDetail, 3);
  std::map<std::string, std::int32_t> rows;
  for (const CBandObject* object : layout.GetBand("detail")->Objects) rows[object->Name] = object->RowInDetail;
  for (const char* name : {"id", "name", "description", "unit_price", "quantity"}) {
    EXPECT_EQ(rows[name], 1) << name;
    EXPECT_EQ(rows[std::string(name) + "_2"], 2) << name;
    EXPECT_EQ(rows[std::string(name) + "_3"], 3) << name;
  }
}

TEST_F(DwLayoutTest, SparseColumnsAreFlaggedAndChainedInListOrder) {
  HWND dw = LoadFixture("region_sales_report.srd");
  ASSERT_NE(dw, nullptr);
  for (bool apply : {true, false}) {
    CProgressState progress;
    progress.ApplySparse = apply;
    CDwLayout layout(Context.get());
    ASSERT_EQ(layout.Prepare(nullptr, dw, &progress), 1);
    CBandObject* amount = DetailObject(layout, "amount");
    CBandObject* city = DetailObject(layout, "city");
    CBandObject* region = DetailObject(layout, "region");
    ASSERT_TRUE(amount != nullptr && city != nullptr && region != nullptr);
    EXPECT_EQ(region->Sparse, apply);
    EXPECT_EQ(city->Sparse, apply);
    EXPECT_FALSE(amount->Sparse);
    EXPECT_EQ(region->PreviousSparseObject, nullptr);
    EXPECT_EQ(city->PreviousSparseObject, apply ? region : nullptr);
  }
}

TEST_F(DwLayoutTest, ASparseNameWithoutAnObjectKeepsTheChain) {
  // The region column is hidden, so no object answers for it: city starts
  // the chain.
  std::string source = ReadFixture("region_sales_report.srd");
  const std::string shown = "name=region visible=\"1\"";
  source.replace(source.find(shown), shown.size(), "name=region visible=\"0\"");
  HWND dw = FromSource(source);
  ASSERT_NE(dw, nullptr);
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_EQ(DetailObject(layout, "region"), nullptr);
  CBandObject* city = DetailObject(layout, "city");
  ASSERT_NE(city, nullptr);
  EXPECT_TRUE(city->Sparse);
  EXPECT_EQ(city->PreviousSparseObject, nullptr);
}

TEST_F(DwLayoutTest, DetailBlocksAndOnceBandsCountAsProgressUnits) {
  HWND dw = FromSource(SmallSource("processing=0 rows_per_detail=3", 10));
  ASSERT_NE(dw, nullptr);
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  ASSERT_EQ(layout.RowCount, 10);
  for (const char* name : {"header", "header.1", "detail", "trailer.1", "summary", "footer", "header[1]"}) {
    layout.GetBand(name);
  }
  layout.Grid->BandSteps = 0;
  layout.LayoutRows();
  // ceil(10 / 3) detail blocks, then header, summary, footer and header[1].
  EXPECT_EQ(layout.Grid->BandSteps, 4 + 4);
}

TEST_F(DwLayoutTest, NestedLayoutsCountNothingUnlessTheTopLevelHasOneRow) {
  HWND dw = FromSource(SmallSource("processing=0", 5));
  ASSERT_NE(dw, nullptr);
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  layout.IsNested = true;
  layout.GetBand("detail");
  layout.Grid->HasNested = true;
  for (const auto& c : {std::make_pair(2, 0), std::make_pair(1, 5)}) {
    layout.Grid->TopRowCount = c.first;
    layout.Grid->BandSteps = 0;
    layout.LayoutRows();
    EXPECT_EQ(layout.Grid->BandSteps, c.second) << c.first;
  }
  layout.IsNested = false;  // the layout owns its grid again
}

TEST_F(DwLayoutTest, PicturesAreOffsetFromTheirFirstCell) {
  // Only the objects are read, so that the grid holds just the columns
  // below: grid columns starting at 0 and 300, band rows starting at 0 and
  // 40.
  CDwLayout layout(Context.get());
  CProgressState progress;
  layout.Grid = new CColumnGrid(Context.get());
  ASSERT_EQ(layout.Analyse(nullptr, FromSource(SmallSource("processing=0")), &progress, layout.Grid), 1);
  for (long x1 : {0L, 300L}) DsSetItemLong(layout.Grid->Columns, DsInsertRow(layout.Grid->Columns, 0), "x1", x1);
  CBand* band = layout.GetBand("header");
  for (long y1 : {0L, 40L}) DsSetItemLong(band->RowStore, DsInsertRow(band->RowStore, 0), "y1", y1);

  CBandObject* picture = new CBandObject(Context.get());
  picture->IsPicture = true;
  picture->X1 = 350;
  picture->Y1 = 52;
  picture->FirstColumn = 2;
  picture->FirstRow = 5;  // beyond the rows: the last row counts
  band->AddObject(picture);
  CBandObject* outside = new CBandObject(Context.get());
  outside->IsGraph = true;
  outside->X1 = 90;
  outside->Y1 = 12;
  outside->FirstColumn = 3;  // no such column
  outside->FirstRow = 1;
  outside->VisibleInRow = false;  // hidden: placing leaves its column as given
  band->AddObject(outside);
  CBandObject* text = new CBandObject(Context.get());
  text->X1 = 350;
  band->AddObject(text);

  band->SetPictureOffsets();
  EXPECT_EQ(picture->PictureOffsetX, 350 - 300 + 20);
  EXPECT_EQ(picture->PictureOffsetY, 52 - 40);
  EXPECT_EQ(outside->PictureOffsetX, 90 - 0 + 20);
  EXPECT_EQ(outside->PictureOffsetY, 12 - 0);
  EXPECT_EQ(text->PictureOffsetX, 0);
}

TEST_F(DwLayoutTest, AnUnboundDataWindowReadsAsEmptyAndLaysOutNothing) {
  CDwLayout layout(Context.get());
  EXPECT_EQ(layout.Prepare(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(layout.Processing, 0);
  EXPECT_EQ(layout.Units, 0);
  EXPECT_EQ(layout.GroupLevels, 0);
  EXPECT_EQ(layout.RowsPerDetail, 1);
  EXPECT_TRUE(layout.Bands.empty());
  EXPECT_EQ(layout.GetBandHeight("detail"), 0);
}

TEST_F(DwLayoutTest, ARuntimeWithoutDescribeCannotBeLaidOut) {
  HWND dw = FromSource(SmallSource("processing=0"));
  testsupport::CEntryPointSnapshot snapshot;
  dwDescribe = nullptr;
  CDwLayout layout(Context.get());
  EXPECT_EQ(layout.Prepare(nullptr, dw, nullptr), -1);
  EXPECT_EQ(layout.Grid, nullptr);
}

TEST_F(DwLayoutTest, PreparingAgainReplacesTheGrid) {
  CDwLayout layout(Context.get());
  HWND dw = FromSource(SmallSource("processing=0"));
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  ASSERT_NE(layout.Grid, nullptr);
  EXPECT_EQ(layout.Prepare(nullptr, FromSource(SmallSource("processing=7")), nullptr), -1);
  EXPECT_EQ(layout.Grid, nullptr);
}

// A runtime whose Describe answers some properties itself: listed ones by
// name (compared in lower case), every other one with `otherwise` unless
// that is null, when the real DataWindow answers.
std::map<std::string, std::string> answers;
const char* otherwise = nullptr;
std::set<char*> madeHere;
PbFn_dwDescribe passedDescribe = nullptr;
PbFn_dwStgFree passedFree = nullptr;

char* __stdcall AnsweringDescribe(HWND dw, const char* property) {
  auto found = answers.find(ToLowerText(property));
  if (found == answers.end() && otherwise == nullptr) return passedDescribe(dw, property);
  char* text = strdup(found != answers.end() ? found->second.c_str() : otherwise);
  madeHere.insert(text);
  return text;
}

void __stdcall AnsweringFree(HWND dw, char* text) {
  if (madeHere.erase(text) > 0) {
    std::free(text);
  } else {
    passedFree(dw, text);
  }
}

class AnsweringDwLayoutTest : public DwLayoutTest {
 protected:
  void SetUp() override {
    DwLayoutTest::SetUp();
    Snapshot = std::make_unique<testsupport::CEntryPointSnapshot>();
    answers.clear();
    otherwise = nullptr;
    passedDescribe = dwDescribe;
    passedFree = dwStgFree;
    dwDescribe = AnsweringDescribe;
    dwStgFree = AnsweringFree;
  }
  void TearDown() override {
    Snapshot.reset();
    DwLayoutTest::TearDown();
  }
  // Taken once the runtime is bound, so that what it puts back is bound.
  std::unique_ptr<testsupport::CEntryPointSnapshot> Snapshot;
};

TEST_F(AnsweringDwLayoutTest, NestedIsYesOnlyInLowerCase) {
  HWND dw = LoadFixture("composite_orders_report.srd");
  answers["datawindow.nested"] = "YES";
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_FALSE(layout.HasNested);
  EXPECT_FALSE(layout.Grid->HasNested);
}

TEST_F(AnsweringDwLayoutTest, GroupBandsWithoutALevelOneDefinitionGiveNoPageBreakFlags) {
  HWND dw = LoadFixture("dept_salary_group.srd");
  answers["datawindow.syntax"] = "release 9; group(level=2 header.height=72 newpage=yes )";
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_EQ(layout.GroupLevels, 2);
  EXPECT_TRUE(layout.GroupNewPage.empty());
}

TEST_F(AnsweringDwLayoutTest, ARowInDetailColumnOfNoKnownBandMakesNoBand) {
  HWND dw = FromSource(SmallSource("processing=0"));
  answers["datawindow.rows_per_detail"] = "2";
  answers["datawindow.syntax"] = "column(band=detail id=1 row_in_detail=2 name=gone visible=\"1\" )";
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_EQ(layout.RowsPerDetail, 2);
  ASSERT_EQ(layout.Bands.size(), 1u);
  EXPECT_EQ(layout.Bands[0]->Name, "detail");
}

TEST_F(AnsweringDwLayoutTest, EveryPropertyInvalidOrMissingReadsAsEmpty) {
  HWND dw = FromSource(SmallSource("processing=0"));
  for (const char* answer : {"!", "?", ""}) {
    otherwise = answer;
    CProgressState progress;
    CDwLayout layout(Context.get());
    ASSERT_EQ(layout.Prepare(nullptr, dw, &progress), 1) << answer;
    EXPECT_EQ(layout.Processing, 0);
    EXPECT_EQ(layout.Units, 0);
    EXPECT_EQ(layout.GroupLevels, 0);
    EXPECT_EQ(layout.RowsPerDetail, 1);
    CBand* band = layout.GetBand("detail");
    EXPECT_EQ(band->Height, 0);
    EXPECT_EQ(band->BackColor, 0x20000000);
    EXPECT_EQ(layout.Evaluate("id", 1), "");
    std::string value = "x";
    std::string expression = "y";
    layout.GetObjectProperty("id", "Color", value, expression);
    EXPECT_EQ(value, "");
    EXPECT_EQ(expression, "");

    CBandObject* object = new CBandObject(Context.get());
    object->ReadAttributes(&layout, band, "column", "id");
    band->AddObject(object);
    EXPECT_EQ(object->ColumnType, "");
    EXPECT_EQ(object->Width, 0);
    EXPECT_EQ(object->TextColor, 0);
    EXPECT_EQ(object->BackColor, 0x20000000);
    EXPECT_EQ(object->ColumnId, 0);
    EXPECT_FALSE(object->RefreshForRow(1));
  }
}

}  // namespace
