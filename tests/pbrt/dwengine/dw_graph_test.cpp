// Graph objects: their data read from the rows, and the bitmap that the
// object record message hands out, painted at the object's size. Every
// painted type is also saved as graph_pictures/<name>.bmp in the test's
// working directory, for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_graph.h"
#include "dwengine/dw_graph_painter.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_object_record.h"
#include "dwengine/dw_units.h"
#include "dwengine/dw_window.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::FixtureText;
using namespace pbrt::dwengine;

// The bitmap handle at the record's first bitmap slot; null without a record.
HBITMAP RecordBitmap(HWND dw, const char* name) {
  // The message answers the record's address as an LRESULT, or 0. The bitmap handles are 32-bit
  // values at kDwObjectRecordBitmapOffset, and only slot 0 may be filled.
  LRESULT record = dwSendMessage(dw, DwMsgGetObjectRecord, 0, reinterpret_cast<LPARAM>(name));
  if (record == 0) return nullptr;
  std::uint32_t handles[kDwObjectRecordBitmapCount] = {};
  // Copied rather than cast, so the offset need not be aligned for uint32_t.
  std::memcpy(handles, reinterpret_cast<const std::uint8_t*>(record) + kDwObjectRecordBitmapOffset, sizeof handles);
  for (int i = 1; i < kDwObjectRecordBitmapCount; ++i) EXPECT_EQ(handles[i], 0u);
  // Widened through uintptr_t to rebuild a handle from its 32-bit value.
  return reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handles[0]));
}

// A bitmap's pixels as the library reads them: 24 bits, bottom-up rows.
struct CPixels {
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  std::vector<std::uint8_t> Bytes;
  BITMAPINFOHEADER Header = {};

  // y counts from the top, so the bottom-up row is Height - 1 - y, and bytes are stored blue,
  // green, red. Nothing is bounds-checked: x and y must lie inside the picture.
  COLORREF At(int x, int y) const {
    const std::uint8_t* p = &Bytes[static_cast<size_t>(Height - 1 - y) * Stride + static_cast<size_t>(x) * 3];
    return RGB(p[2], p[1], p[0]);
  }
  // A negative bottom means the full height; rows run [top, bottom).
  long Count(COLORREF color, int top = 0, int bottom = -1) const {
    long count = 0;
    for (int y = top; y < (bottom < 0 ? Height : bottom); ++y) {
      for (int x = 0; x < Width; ++x) count += At(x, y) == color ? 1 : 0;
    }
    return count;
  }
  // Pixels in rows [top, bottom) that are not `background`.
  long Differing(COLORREF background, int top, int bottom) const {
    // For example, width 400 over rows 4 to 40 gives 14400 pixels, minus those equal to the
    // background.
    return static_cast<long>(Width) * (bottom - top) - Count(background, top, bottom);
  }
  std::set<COLORREF> Colors() const {
    std::set<COLORREF> colors;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) colors.insert(At(x, y));
    }
    return colors;
  }
};

// A null or unreadable bitmap gives an empty CPixels of width and height 0, which the size checks
// in the tests catch.
CPixels ReadPixels(HBITMAP bitmap) {
  CPixels pixels;
  BITMAP info = {};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return pixels;
  pixels.Width = info.bmWidth;
  pixels.Height = info.bmHeight;
  // Each 24-bit row is padded to a multiple of four bytes. Width 401 needs 1203 bytes, and (9624 +
  // 31) / 32 * 4 rounds that up to 1204.
  pixels.Stride = ((pixels.Width * 24 + 31) / 32) * 4;
  pixels.Bytes.assign(static_cast<size_t>(pixels.Stride) * pixels.Height, 0);
  pixels.Header.biSize = sizeof pixels.Header;
  pixels.Header.biWidth = pixels.Width;
  // A positive height asks GetDIBits for bottom-up rows, which At depends on.
  pixels.Header.biHeight = pixels.Height;
  pixels.Header.biPlanes = 1;
  pixels.Header.biBitCount = 24;
  HDC screen = GetDC(nullptr);
  int lines = GetDIBits(screen, bitmap, 0, pixels.Height, pixels.Bytes.data(),
                        reinterpret_cast<BITMAPINFO*>(&pixels.Header), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // Fewer lines copied than the height means only part of the picture was read.
  EXPECT_EQ(lines, pixels.Height);
  return pixels;
}

// Writes the header and pixels as a .bmp file. CreateDirectoryA failing because the folder already
// exists is ignored.
void SaveBmp(const CPixels& pixels, const std::string& name) {
  CreateDirectoryA("graph_pictures", nullptr);
  std::ofstream out("graph_pictures/" + name + ".bmp", std::ios::binary);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  // The pixels follow the two headers directly; a 24-bit picture has no colour table.
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.Bytes.size());
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&pixels.Header), sizeof pixels.Header);
  out.write(reinterpret_cast<const char*>(pixels.Bytes.data()), static_cast<std::streamsize>(pixels.Bytes.size()));
}

// A miss is recorded as a failure, and the text comes back unchanged so the test can go on.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// --- the graph's data ---

// Rows (q, r, n): three quarters, two regions.
const char kSmallGraph[] =
    "release 10; datawindow(units=0 processing=3) table(column=(type=char(2) name=q) column=(type=char(4) name=r) "
    "column=(type=number name=n)) data(\"Q1\",\"East\",10,\"Q1\",\"West\",4,\"Q2\",\"East\",20,\"Q1\",\"East\",5,"
    "\"Q3\",\"West\",null,\"Q3\",\"West\",8,\"Q2\",\"West\",6,)"
    " graph(band=background x=0 y=0 width=640 height=400 name=gr graphtype=7 category=\"q\" series=\"r\" "
    "values=\"@VALUES\" title=\"T\" legend=2)";

struct ValuesCase {
  const char* Values;
  // East then West over Q1, Q2, Q3; -1 where no row gave a value.
  double East[3];
  double West[3];
};

void PrintTo(const ValuesCase& c, std::ostream* os) { *os << c.Values; }

class GraphValuesTest : public testing::TestWithParam<ValuesCase> {};

TEST_P(GraphValuesTest, CategoriesSeriesAndValuesComeFromTheRows) {
  // The @VALUES placeholder in kSmallGraph becomes the case's values expression.
  CStore store = CStore::FromSyntax(ReplaceFirst(kSmallGraph, "@VALUES", GetParam().Values));
  const CDwDataWindow* dw = FindDwWindow(store.Handle());
  ASSERT_NE(dw, nullptr);
  CDwGraph graph;
  // FindObject's answer is used as an index directly, so "gr" must exist. The graph is read for
  // row 1.
  ASSERT_TRUE(ReadDwGraph(*dw, dw->Model().Objects[static_cast<size_t>(dw->Model().FindObject("gr"))], 1, graph));
  EXPECT_EQ(graph.Categories, (std::vector<std::string>{"Q1", "Q2", "Q3"}));
  ASSERT_EQ(graph.Series.size(), 2u);
  EXPECT_EQ(graph.Series[0].Name, "East");
  EXPECT_EQ(graph.Series[1].Name, "West");
  for (int c = 0; c < 3; ++c) {
    const double* expected[] = {GetParam().East, GetParam().West};
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(testing::Message() << "series " << s << " category " << c);
      // A -1 in the table means HasValue must be false, and the value is then not compared.
      EXPECT_EQ(graph.Series[s].HasValue[c], expected[s][c] >= 0);
      if (expected[s][c] >= 0) {
        EXPECT_DOUBLE_EQ(graph.Series[s].Values[c], expected[s][c]);
      }
    }
  }
}

// With sum, East has Q1 10 + 5 = 15, Q2 20 and no Q3 rows. West has Q1 4, Q2 6, and Q3 null plus
// 8, giving 8. count skips the null, so West Q3 is 1. avg for East Q1 is (10 + 5) / 2 = 7.5.
INSTANTIATE_TEST_SUITE_P(Graph, GraphValuesTest,
                         testing::Values(ValuesCase{"sum(n for graph)", {15, 20, -1}, {4, 6, 8}},
                                         ValuesCase{"Sum( n * 2  FOR GRAPH )", {30, 40, -1}, {8, 12, 16}},
                                         ValuesCase{"count(n for graph)", {2, 1, -1}, {1, 1, 1}},
                                         ValuesCase{"avg(n for graph)", {7.5, 20, -1}, {4, 6, 8}},
                                         ValuesCase{"max(n for graph)", {10, 20, -1}, {4, 6, 8}},
                                         ValuesCase{"first(n for graph)", {10, 20, -1}, {4, 6, 8}},
                                         // Without a graph aggregate the last row of each pair counts.
                                         ValuesCase{"n", {5, 20, -1}, {4, 6, 8}}));

// Sizes in the fixture's units come back in pixels through ConvertDwUnits, and the title keeps its
// line break as \r\n.
TEST(GraphTest, LooksComeFromTheAttributes) {
  CStore store = CStore::FromFixture("sales_graph.srd");
  const CDwDataWindow* dw = FindDwWindow(store.Handle());
  ASSERT_NE(dw, nullptr);
  CDwGraph graph;
  ASSERT_TRUE(ReadDwGraph(*dw, dw->Model().Objects[static_cast<size_t>(dw->Model().FindObject("GR_SALES"))], 1, graph));
  EXPECT_EQ(graph.Type, kGraphColumn);
  EXPECT_EQ(graph.Title, "Sales by Quarter\r\n(all regions)");
  EXPECT_EQ(graph.CategoryLabel, "Quarter");
  EXPECT_EQ(graph.ValuesLabel, "Amount ($)");
  EXPECT_EQ(graph.SeriesLabel, "");  // "(None)"
  EXPECT_EQ(graph.Legend, kLegendRight);
  EXPECT_EQ(graph.ValueFormat, "$#,##0");
  EXPECT_EQ(graph.Width, ConvertDwUnits(2800, kUnitsToPixelsX));
  EXPECT_EQ(graph.Height, ConvertDwUnits(1600, kUnitsToPixelsY));
  EXPECT_EQ(graph.Categories, (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));
  ASSERT_EQ(graph.Series.size(), 2u);
  EXPECT_DOUBLE_EQ(graph.Series[1].Values[3], 12340);
}

// ReadDwGraph answers false for an object that is not a graph.
TEST(GraphTest, ObjectsThatAreNotGraphsGiveNoGraph) {
  CStore store = CStore::FromFixture("region_graph_report.srd");
  const CDwDataWindow* dw = FindDwWindow(store.Handle());
  ASSERT_NE(dw, nullptr);
  CDwGraph graph;
  EXPECT_FALSE(ReadDwGraph(*dw, dw->Model().Objects[static_cast<size_t>(dw->Model().FindObject("product"))], 1, graph));
}

// --- the object record ---

struct TypeCase {
  int Type;
  const char* Name;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.Name; }

class GraphTypeTest : public testing::TestWithParam<TypeCase> {};

// sales_graph.srd: two regions over four quarters, white background.
TEST_P(GraphTypeTest, RecordHoldsAPaintedBitmapOfTheObjectsSize) {
  // Each type replaces the fixture's graphtype="7"; ReplaceFirst fails the test if that exact text
  // is missing.
  std::string syntax = ReplaceFirst(FixtureText("sales_graph.srd"), "graphtype=\"7\"",
                                    "graphtype=\"" + std::to_string(GetParam().Type) + "\"");
  CStore store = CStore::FromSyntax(syntax);
  // The fixture's object is GR_SALES, and the lowercase name still finds its record.
  HBITMAP bitmap = RecordBitmap(store.Handle(), "gr_sales");
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(HIWORD(reinterpret_cast<std::uintptr_t>(bitmap)), 0u) << "the library skips handles with a zero high word";
  CPixels pixels = ReadPixels(bitmap);
  SaveBmp(pixels, std::string("graph_") + GetParam().Name);
  EXPECT_EQ(pixels.Width, ConvertDwUnits(2800, kUnitsToPixelsX));
  EXPECT_EQ(pixels.Height, ConvertDwUnits(1600, kUnitsToPixelsY));
  const COLORREF white = RGB(255, 255, 255);
  // Rows 4 to 40 hold the title; more than 100 non-white pixels there show it was drawn.
  EXPECT_GT(pixels.Differing(white, 4, 40), 100) << "the title";
  bool pie = GetParam().Type == kGraphPie || GetParam().Type == kGraphPie3D;
  // Pies colour their four categories, the other types their two series.
  int colors = pie ? 4 : 2;
  // Each data colour must cover more than 400 pixels in a pie and more than 60 otherwise. The next
  // colour index, 4 for pies and 2 for the rest, must not appear at all.
  for (int i = 0; i < colors; ++i) {
    EXPECT_GT(pixels.Count(DwGraphSeriesColor(i)), pie ? 400 : 60) << "colour " << i;
  }
  EXPECT_EQ(pixels.Count(DwGraphSeriesColor(colors)), 0) << "no colour beyond the data's";
}

INSTANTIATE_TEST_SUITE_P(
    Graph, GraphTypeTest,
    testing::Values(TypeCase{kGraphArea, "area"}, TypeCase{kGraphBar, "bar"}, TypeCase{kGraphBar3D, "bar_3d"},
                    TypeCase{kGraphBar3DObj, "bar_3d_obj"}, TypeCase{kGraphBarStacked, "bar_stacked"},
                    TypeCase{kGraphBarStacked3DObj, "bar_stacked_3d_obj"}, TypeCase{kGraphColumn, "column"},
                    TypeCase{kGraphColumn3D, "column_3d"}, TypeCase{kGraphColumn3DObj, "column_3d_obj"},
                    TypeCase{kGraphColumnStacked, "column_stacked"},
                    TypeCase{kGraphColumnStacked3DObj, "column_stacked_3d_obj"}, TypeCase{kGraphLine, "line"},
                    TypeCase{kGraphPie, "pie"}, TypeCase{kGraphScatter, "scatter"}, TypeCase{kGraphArea3D, "area_3d"},
                    TypeCase{kGraphLine3D, "line_3d"}, TypeCase{kGraphPie3D, "pie_3d"}));

// Each graph fixture paints with the colours of its series or slices.
class GraphFixtureTest : public testing::TestWithParam<TypeCase> {};

// The loop keeps the last graph object of the model, so a fixture with several graphs has only its
// final one checked.
TEST_P(GraphFixtureTest, FixtureGraphPaints) {
  std::string name = GetParam().Name;
  CStore store = CStore::FromFixture(name + ".srd");
  const CDwDataWindow* dw = FindDwWindow(store.Handle());
  ASSERT_NE(dw, nullptr);
  std::string graphName;
  for (const auto& object : dw->Model().Objects) {
    if (IsDwGraphObject(object)) graphName = std::string(object.RuntimeName());
  }
  // If no graph is found the name is empty, no record comes back, and the width check fails.
  CPixels pixels = ReadPixels(RecordBitmap(store.Handle(), graphName.c_str()));
  ASSERT_GT(pixels.Width, 0);
  SaveBmp(pixels, name);
  // Type is a colour count here, and each colour must cover more than 20 pixels.
  for (int i = 0; i < GetParam().Type; ++i) EXPECT_GT(pixels.Count(DwGraphSeriesColor(i)), 20) << "colour " << i;
}

// Type here: the number of colours the data asks for.
INSTANTIATE_TEST_SUITE_P(Graph, GraphFixtureTest,
                         testing::Values(TypeCase{2, "sales_graph"}, TypeCase{2, "orders_line_graph"},
                                         TypeCase{5, "market_share_pie"}, TypeCase{3, "tickets_stacked_graph"},
                                         TypeCase{2, "height_weight_scatter"}, TypeCase{2, "rainfall_area_graph"}));

TEST(GraphRecordTest, DataDecidesTheDrawing) {
  // East's values are several times West's: more of East's colour shows.
  CStore store = CStore::FromSyntax(ReplaceFirst(kSmallGraph, "@VALUES", "sum(n for graph)"));
  // Each record request is painted from the current rows, so the second read after the edit sees
  // the change.
  CPixels before = ReadPixels(RecordBitmap(store.Handle(), "gr"));
  long east = before.Count(DwGraphSeriesColor(0));
  long west = before.Count(DwGraphSeriesColor(1));
  EXPECT_GT(east, west);
  long value = 200;
  // Column 3 is n. West's total becomes 200 + 6 + 8 = 214 against East's 15 + 20 = 35, so West's
  // colour must now cover more pixels than East's.
  ASSERT_EQ(dwSetItemLong(store.Handle(), 2, 3, &value), 1);  // Q1 West: 4 -> 200
  CPixels after = ReadPixels(RecordBitmap(store.Handle(), "gr"));
  EXPECT_NE(after.Bytes, before.Bytes);
  EXPECT_GT(after.Count(DwGraphSeriesColor(1)), after.Count(DwGraphSeriesColor(0)));
}

TEST(GraphRecordTest, GraphInAGroupTrailerPaintsTheGroupOfTheCurrentRow) {
  // region_graph_report.srd: East, North and West rows; gr_region covers group 1.
  std::string syntax = FixtureText("region_graph_report.srd");
  CStore all = CStore::FromSyntax(syntax);
  // Cutting North's and West's data leaves only East. If the first group's graph really covers
  // only its own rows, gr_region then paints byte for byte alike in both stores.
  std::string eastOnly =
      ReplaceFirst(syntax, "\"North\",\"Bolts\",60,\"North\",\"Nuts\",150,\"North\",\"Screws\",95,", "");
  eastOnly = ReplaceFirst(eastOnly, "\"West\",\"Bolts\",30,\"West\",\"Nuts\",20,\"West\",\"Screws\",210,", "");
  CStore east = CStore::FromSyntax(eastOnly);
  CPixels region = ReadPixels(RecordBitmap(all.Handle(), "gr_region"));
  SaveBmp(region, "region_graph_report_trailer");
  EXPECT_EQ(region.Bytes, ReadPixels(RecordBitmap(east.Handle(), "gr_region")).Bytes);
  // The graph over all rows is not the one over East's.
  CPixels whole = ReadPixels(RecordBitmap(all.Handle(), "gr_all"));
  SaveBmp(whole, "region_graph_report_all");
  EXPECT_NE(whole.Bytes, ReadPixels(RecordBitmap(east.Handle(), "gr_all")).Bytes);
  // Without East's rows the current row's group is North's: another graph.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(SendMessageA(all.Handle(), DwMsgDeleteRow, 0, 1), 1);
  EXPECT_NE(ReadPixels(RecordBitmap(all.Handle(), "gr_region")).Bytes, region.Bytes);
}

TEST(GraphRecordTest, OtherObjectsAndUnknownNamesGiveNoRecord) {
  CStore store = CStore::FromFixture("region_graph_report.srd");
  // Objects that are not graphs and an unknown name answer 0; so does a null name (lParam 0)
  // below.
  for (const char* name : {"product", "title_t", "region_total", "no_such_object"}) {
    EXPECT_EQ(dwSendMessage(store.Handle(), DwMsgGetObjectRecord, 0, reinterpret_cast<LPARAM>(name)), 0) << name;
  }
  EXPECT_EQ(dwSendMessage(store.Handle(), DwMsgGetObjectRecord, 0, 0), 0);
  // A graph of no size has no picture.
  CStore flat = CStore::FromSyntax(
      ReplaceFirst(ReplaceFirst(kSmallGraph, "@VALUES", "sum(n for graph)"), "height=400", "height=0"));
  EXPECT_EQ(RecordBitmap(flat.Handle(), "gr"), nullptr);
}

TEST(GraphRecordTest, GraphWithoutRowsStillPaintsItsFrame) {
  CStore store = CStore::FromSyntax(ReplaceFirst(kSmallGraph, "@VALUES", "sum(n for graph)"));
  // DwMsgReset removes every row. The bitmap keeps the object's width, but no series colour is
  // painted.
  ASSERT_EQ(SendMessageA(store.Handle(), DwMsgReset, 0, 0), 1);
  CPixels pixels = ReadPixels(RecordBitmap(store.Handle(), "gr"));
  EXPECT_EQ(pixels.Width, ConvertDwUnits(640, kUnitsToPixelsX));
  EXPECT_EQ(pixels.Count(DwGraphSeriesColor(0)), 0);
}

TEST(GraphRecordTest, PixelUnitsGiveThePixelSize) {
  // With units=1 the object's sizes are already pixels, so the bitmap is exactly 640 by 400.
  std::string syntax = ReplaceFirst(ReplaceFirst(kSmallGraph, "@VALUES", "sum(n for graph)"), "units=0", "units=1");
  CStore store = CStore::FromSyntax(syntax);
  CPixels pixels = ReadPixels(RecordBitmap(store.Handle(), "gr"));
  EXPECT_EQ(pixels.Width, 640);
  EXPECT_EQ(pixels.Height, 400);
}

// Each new record answer deletes the bitmap handed out before it, so an old handle stops being a
// GDI object and GetObjectA answers 0. After 300 calls, at most 2 more GDI objects may exist.
// GetGuiResources answering 0 skips that check.
TEST(GraphRecordTest, EachAnswerFreesThePreviousBitmap) {
  CStore store = CStore::FromFixture("sales_graph.srd");
  DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  HBITMAP previous = RecordBitmap(store.Handle(), "gr_sales");
  for (int i = 0; i < 300; ++i) {
    HBITMAP next = RecordBitmap(store.Handle(), "gr_sales");
    ASSERT_NE(next, nullptr);
    BITMAP info = {};
    // The new bitmap may reuse the old handle value, and then the old one cannot be checked.
    if (next != previous) {
      EXPECT_EQ(GetObjectA(previous, sizeof info, &info), 0) << "call " << i;
    }
    previous = next;
  }
  // A name without a record frees the last bitmap too.
  EXPECT_EQ(dwSendMessage(store.Handle(), DwMsgGetObjectRecord, 0, reinterpret_cast<LPARAM>("nothing")), 0);
  BITMAP info = {};
  EXPECT_EQ(GetObjectA(previous, sizeof info, &info), 0);
  DWORD objectsAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (objectsBefore != 0) {
    EXPECT_LE(objectsAfter, objectsBefore + 2);
  }
}

// The CStore's scope ends before the check, so destroying the window must also delete the last
// bitmap it handed out.
TEST(GraphRecordTest, DestroyingTheWindowFreesTheBitmap) {
  HBITMAP bitmap = nullptr;
  {
    CStore store = CStore::FromFixture("sales_graph.srd");
    bitmap = RecordBitmap(store.Handle(), "gr_sales");
    ASSERT_NE(bitmap, nullptr);
  }
  BITMAP info = {};
  EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0);
}

// --- the window's own rendering ---

// PrintWindow of the whole client area into a bitmap of width x height.
CPixels PrintDwWindow(HWND window, int width, int height) {
  // The screen DC is only a pattern for the memory DC and bitmap, and is released at once. The
  // bitmap is deselected before ReadPixels and deleted once its pixels are copied.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  EXPECT_TRUE(PrintWindow(window, memory, PW_CLIENTONLY));
  SelectObject(memory, previous);
  DeleteDC(memory);
  CPixels pixels = ReadPixels(bitmap);
  DeleteObject(bitmap);
  return pixels;
}

// The pixels of box (x, y, width, height) of a picture.
CPixels Cut(const CPixels& from, int x, int y, int width, int height) {
  // Copies pixel by pixel through At, so the box must lie inside from. The result is bottom-up
  // 24-bit like ReadPixels, so its Bytes compare directly with a record's. Header stays empty.
  CPixels part;
  part.Width = width;
  part.Height = height;
  part.Stride = ((width * 24 + 31) / 32) * 4;
  part.Bytes.assign(static_cast<size_t>(part.Stride) * height, 0);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      COLORREF color = from.At(x + column, y + row);
      std::uint8_t* p =
          &part.Bytes[static_cast<size_t>(height - 1 - row) * part.Stride + static_cast<size_t>(column) * 3];
      p[0] = GetBValue(color);
      p[1] = GetGValue(color);
      p[2] = GetRValue(color);
    }
  }
  return part;
}

TEST(DwWindowPaintTest, PrintWindowRendersBandsObjectsAndGraphs) {
  // region_graph_report.srd: a header 1720 high holding the title and the
  // graph over all rows; East's group: header.1 (80), three details (76 each)
  // and trailer.1 (1240) with its pie.
  CStore store = CStore::FromFixture("region_graph_report.srd");
  // The printed height covers the header and East's group only, so later groups fall outside the
  // picture.
  const int width = ConvertDwUnits(2600, kUnitsToPixelsX);
  const int height = ConvertDwUnits(1720 + 80 + 3 * 76 + 1240, kUnitsToPixelsY);
  CPixels window = PrintDwWindow(store.Handle(), width, height);
  SaveBmp(window, "region_graph_report_window");
  const COLORREF white = RGB(255, 255, 255);
  // The title text lies in rows 2 up to 72 units.
  EXPECT_GT(window.Differing(white, 2, ConvertDwUnits(72, kUnitsToPixelsY)), 50) << "the title text";
  // The foreground graph at its place, as the object record paints it.
  CPixels record = ReadPixels(RecordBitmap(store.Handle(), "gr_all"));
  // gr_all sits at (9, 88) units, and the window's pixels there must equal the record bitmap byte
  // for byte.
  int x = ConvertDwUnits(9, kUnitsToPixelsX), y = ConvertDwUnits(88, kUnitsToPixelsY);
  EXPECT_EQ(Cut(window, x, y, record.Width, record.Height).Bytes, record.Bytes);
  // East's pie in its trailer, below the detail rows.
  int trailerTop = ConvertDwUnits(1720 + 80 + 3 * 76, kUnitsToPixelsY);
  CPixels trailer = Cut(window, 0, trailerTop, width, height - trailerTop);
  for (int i = 0; i < 3; ++i) EXPECT_GT(trailer.Count(DwGraphSeriesColor(i)), 400) << "slice " << i;
  // A detail row's texts between the header and the trailer.
  int detailTop = ConvertDwUnits(1720 + 80, kUnitsToPixelsY);
  EXPECT_GT(window.Differing(white, detailTop, detailTop + ConvertDwUnits(76, kUnitsToPixelsY)), 50);
}

// Builds a control window from a copy of a DataStore's model, placed off-screen at x -3000 and
// never shown. Its client area is the rect's 400 by 300 pixels.
TEST(DwWindowPaintTest, AHiddenControlWindowRendersAtItsSize) {
  std::string error;
  std::string syntax = FixtureText("sales_graph.srd");
  HWND source = CreateDwDataStore(syntax, &error);
  ASSERT_NE(source, nullptr) << error;
  const CDwDataWindow* model = FindDwWindow(source);
  ASSERT_NE(model, nullptr);
  // make_unique copies the model, so destroying the source store right after leaves the control
  // its own data.
  HWND control = CreateDwControlWindow(std::make_unique<CDwDataWindow>(*model), nullptr, RECT{-3000, 0, -2600, 300});
  DestroyDwDataStore(source);
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(IsWindowVisible(control));
  RECT client = {};
  GetClientRect(control, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  CPixels pixels = PrintDwWindow(control, 400, 300);
  SaveBmp(pixels, "sales_graph_window");
  EXPECT_GT(pixels.Count(DwGraphSeriesColor(0)), 100);
  EXPECT_GT(pixels.Count(DwGraphSeriesColor(1)), 100);
  // The control has no CStore, so it is destroyed here and must report success.
  EXPECT_TRUE(DestroyDwWindow(control));
}

}  // namespace
