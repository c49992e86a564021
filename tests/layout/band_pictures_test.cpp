// Pictures over the sheet: what the band instances record in the grid, and
// how the grid places it once the sheet's cells are written.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <memory>
#include <string>

#include "abi/pb_context_words.h"
#include "context/datastore_items.h"
#include "export/progress_dialog.h"
#include "export/progress_state.h"
#include "kit/book.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/nested_graph_image.h"
#include "layout/object_bitmap.h"
#include "layout/object_capture.h"
#include "layout/picture_placement.h"
#include "layout_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using layouttest::CLayoutTest;

// A stand-in for the dialog's bar: keeps the position it is given.
LRESULT CALLBACK BarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // PBM_GETPOS returns the position that PBM_SETPOS stored in the window's user data; every other
  // message gets the default handling.
  if (message == PBM_GETPOS) return GetWindowLongPtrA(window, GWLP_USERDATA);
  if (message == PBM_SETPOS) {
    SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// RegisterClassA's result is ignored. Once an earlier test has registered the class the call
// fails, but the window is still made from the existing class.
HWND MakeBar() {
  WNDCLASSA type = {};
  type.lpfnWndProc = BarProcedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "VelmoraPictureTestBar";
  RegisterClassA(&type);
  return CreateWindowA("VelmoraPictureTestBar", "", 0, 0, 0, 10, 10, nullptr, nullptr, type.hInstance, nullptr);
}

// GetTempPathA's result ends with a backslash, so the name is appended directly.
std::string TempPath(const std::string& name) {
  char directory[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, directory);
  return std::string(directory) + name;
}

// A small BMP file made from a system bitmap.
void WriteBmpFile(const std::string& path) {
  // The screen DC is released as soon as the 8 by 6 bitmap exists, and the bitmap is deleted once
  // BitmapToBmp has turned it into bytes. The file is written in binary mode so no byte is
  // translated.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
  ReleaseDC(nullptr, screen);
  const std::string image = BitmapToBmp(bitmap);
  DeleteObject(bitmap);
  std::ofstream file(path, std::ios::binary);
  file.write(image.data(), static_cast<std::streamsize>(image.size()));
}

// A staff list: a logo in the header, and per row a photo column and a
// computed field that shows the same photo. Ann's photo exists, Bob has
// none, Cid's file is missing.
std::string StaffSource(const std::string& logo, const std::string& photo, const std::string& missing) {
  // Ann's row names the photo file, Bob's photo is empty, and Cid's names a path that is never
  // written, giving one file that opens, one empty item and one missing file. c_stamp is a paint
  // tagged Grab, in a letter case unlike the object test's GRAB.
  return "$PBExportHeader$staff_photos.srd\r\nrelease 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=1073741824 processing=0 print.margin.left = 110 "
         "print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 )\r\n"
         "header(height=200 color=\"536870912\" )\r\n"
         "summary(height=92 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\n"
         "detail(height=80 color=\"536870912\" )\r\n"
         "table(column=(type=char(40) updatewhereclause=yes name=name dbname=\"staff.name\" )\r\n"
         " column=(type=char(260) updatewhereclause=yes name=photo dbname=\"staff.photo\" )\r\n"
         " )\r\n"
         "data(\"Ann\",\"" +
         photo + "\",\"Bob\",\"\",\"Cid\",\"" + missing +
         "\",)\r\n"
         "bitmap(band=header filename=\"" +
         logo +
         "\" x=\"20\" y=\"10\" height=\"150\" width=\"300\" border=\"0\" "
         "name=p_logo visible=\"1\" )\r\n"
         "text(band=header alignment=\"0\" text=\"Staff\" border=\"0\" color=\"33554432\" x=\"400\" y=\"100\" "
         "height=\"64\" width=\"300\" name=t_title visible=\"1\" font.face=\"Arial\" font.height=\"-10\" "
         "font.weight=\"700\" background.mode=\"1\" background.color=\"536870912\" )\r\n"
         "column(band=detail id=1 alignment=\"0\" tabsequence=10 border=\"0\" color=\"33554432\" x=\"20\" y=\"4\" "
         "height=\"72\" width=\"360\" format=\"[general]\" name=name visible=\"1\" edit.limit=40 edit.case=any "
         "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
         "background.color=\"536870912\" )\r\n"
         "column(band=detail id=2 alignment=\"0\" tabsequence=20 border=\"0\" color=\"33554432\" x=\"400\" y=\"4\" "
         "height=\"72\" width=\"200\" format=\"[general]\" name=photo visible=\"1\" bitmapname=yes edit.limit=260 "
         "edit.case=any font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
         "background.color=\"536870912\" )\r\n"
         "compute(band=detail alignment=\"0\" expression=\"bitmap( photo )\" border=\"0\" color=\"33554432\" "
         "x=\"620\" y=\"4\" height=\"72\" width=\"200\" format=\"[general]\" name=photo_view visible=\"1\" "
         "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
         "background.color=\"536870912\" )\r\n"
         "compute(band=summary alignment=\"0\" expression=\"paint( 'stamp' )\" border=\"0\" color=\"33554432\" "
         "x=\"20\" y=\"12\" height=\"64\" width=\"300\" format=\"[general]\" name=c_stamp tag=\"Grab\" "
         "visible=\"1\" font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
         "background.color=\"536870912\" )\r\n";
}

// Each test gets freshly written logo and photo files and a progress bar window, which the code
// under test steps through ProgressBarWindow.
class BandPicturesTest : public CLayoutTest {
 protected:
  void SetUp() override {
    CLayoutTest::SetUp();
    Logo = TempPath("velmora_pictures_logo.bmp");
    Photo = TempPath("velmora_pictures_ann.bmp");
    WriteBmpFile(Logo);
    WriteBmpFile(Photo);
    Bar = MakeBar();
    // The global bar handle points at this test's window so that BarPosition sees each step.
    ProgressBarWindow = Bar;
  }
  void TearDown() override {
    // The global is cleared before its window is destroyed, and the layout is released before the
    // book it wrote into.
    ProgressBarWindow = nullptr;
    DestroyWindow(Bar);
    Layout.reset();
    if (Book != nullptr) Book->Destroy();
    DeleteFileA(Logo.c_str());
    DeleteFileA(Photo.c_str());
    CLayoutTest::TearDown();
  }
  // Lays out the staff list and writes its sheet with pictures on.
  void WriteStaffSheet() {
    // HasPictures must be on before Prepare for any picture to be recorded; the test without it
    // shows that nothing is.
    Progress.HasPictures = true;
    Layout = std::make_unique<CDwLayout>(Context.get());
    HWND store = FromSource(StaffSource(Logo, Photo, TempPath("velmora_pictures_nobody.bmp")));
    ASSERT_EQ(Layout->Prepare(nullptr, store, &Progress), 1);
    Book = xlCreateXMLBook();
    Sheet = Book->AppendSheet("Staff", nullptr);
    Layout->WriteSheet(Book, Sheet, 0);
    // The bar is reset after the sheet is written so that tests count only the steps taken by
    // WritePictures.
    SetBarPosition(0);
  }
  int BarPosition() const { return static_cast<int>(SendMessageA(Bar, PBM_GETPOS, 0, 0)); }
  void SetBarPosition(int position) { SendMessageA(Bar, PBM_SETPOS, static_cast<WPARAM>(position), 0); }
  // Reads back what the kit recorded for the first sheet, including its placed pictures.
  const kit::SheetRecord& SheetView() const { return *static_cast<kit::CBook*>(Book)->View().Sheets[0]; }

  std::string Logo, Photo;
  HWND Bar = nullptr;
  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
  libxl::IBookT<char>* Book = nullptr;
  libxl::ISheetT<char>* Sheet = nullptr;
};

TEST_F(BandPicturesTest, OnlyFilesThatOpenAreRecordedInPixelsAtTheirCells) {
  WriteStaffSheet();
  CColumnGrid& grid = *Layout->Grid;
  // The logo, then Ann's photo from the column and from the computed
  // field; Bob's empty item and Cid's missing file record nothing.
  ASSERT_EQ(grid.PictureFiles.size(), 3u);
  const CPictureFile& logo = *grid.PictureFiles[0];
  EXPECT_EQ(logo.Path, Logo);
  EXPECT_EQ(logo.Row, 1);
  // Sizes and offsets are DataWindow units converted by FN_ConvertUnits, with 3 passed for widths
  // and horizontal offsets and 4 for heights and vertical offsets, as in every check here.
  EXPECT_EQ(logo.Width, FN_ConvertUnits(300, 3));
  EXPECT_EQ(logo.Height, FN_ConvertUnits(150, 4));
  CBandObject* logoObject = nullptr;
  for (CBandObject* object : Layout->GetBand("header")->Objects) {
    if (object->Name == "p_logo") logoObject = object;
  }
  ASSERT_NE(logoObject, nullptr);
  // A file's column is the first grid column of the object that shows it.
  EXPECT_EQ(logo.Column, logoObject->FirstColumn);
  EXPECT_EQ(logo.OffsetX, FN_ConvertUnits(logoObject->PictureOffsetX, 3));
  EXPECT_EQ(logo.OffsetY, FN_ConvertUnits(logoObject->PictureOffsetY, 4));
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(grid.PictureFiles[i]->Path, Photo) << i;
    // Ann's row follows the header's rows.
    EXPECT_GT(grid.PictureFiles[i]->Row, logo.Row) << i;
  }
  // The photo column and photo_view sit in different grid columns, so their records differ
  // although the path is the same.
  EXPECT_NE(grid.PictureFiles[1]->Column, grid.PictureFiles[2]->Column);
  // The summary's painted stamp waits to be cut out of the control.
  ASSERT_EQ(grid.Images.size(), 1u);
  EXPECT_EQ(grid.Images[0]->BandName, "summary");
  EXPECT_EQ(grid.Images[0]->Name, "c_stamp");
  // The summary follows the last data row, so its image is cut from row 3.
  EXPECT_EQ(grid.Images[0]->DataRow, 3);
  EXPECT_EQ(grid.Images[0]->Layout, Layout.get());
  EXPECT_TRUE(grid.Graphs.empty());
}

TEST_F(BandPicturesTest, WithoutPicturesOnNothingIsRecorded) {
  Layout = std::make_unique<CDwLayout>(Context.get());
  // Without HasPictures the same files, here with Cid's path empty, record no file and no image.
  HWND store = FromSource(StaffSource(Logo, Photo, ""));
  ASSERT_EQ(Layout->Prepare(nullptr, store, &Progress), 1);
  Book = xlCreateXMLBook();
  Sheet = Book->AppendSheet("Staff", nullptr);
  Layout->WriteSheet(Book, Sheet, 0);
  EXPECT_TRUE(Layout->Grid->PictureFiles.empty());
  EXPECT_TRUE(Layout->Grid->Images.empty());
}

TEST_F(BandPicturesTest, PictureFilesArePlacedOnTheirSheetCellsThreeStepsEach) {
  WriteStaffSheet();
  CColumnGrid& grid = *Layout->Grid;
  // Drawn images depend on the display; this test is about the files.
  for (CPicturePlacement* image : grid.Images) CPicturePlacement::Delete(image);
  grid.Images.clear();
  // A file that went away after it was recorded is still handed on; the
  // kit refuses to place it.
  CPictureFile* gone = new CPictureFile(*grid.PictureFiles[0]);
  gone->Path = TempPath("velmora_pictures_gone.bmp");
  grid.PictureFiles.push_back(gone);

  EXPECT_EQ(grid.WritePictures(Book, Sheet, &Progress), 1);
  const kit::SheetRecord& sheet = SheetView();
  ASSERT_EQ(sheet.Pictures.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const CPictureFile& file = *grid.PictureFiles[i];
    // Sheet rows and columns count from 0, while grid rows and columns count from 1.
    EXPECT_EQ(sheet.Pictures[i].Row, static_cast<std::uint32_t>(file.Row - 1)) << i;
    // Without a job the data start in column A: grid column 1 is column 0.
    EXPECT_EQ(sheet.Pictures[i].Column, static_cast<std::uint32_t>(file.Column - 1)) << i;
    EXPECT_EQ(sheet.Pictures[i].Width, static_cast<std::uint32_t>(file.Width)) << i;
    EXPECT_EQ(sheet.Pictures[i].OffsetX, static_cast<std::uint32_t>(file.OffsetX)) << i;
  }
  // Four records at three steps each: the file that failed to place still steps the bar, so 4 × 3
  // = 12.
  EXPECT_EQ(BarPosition(), 12);
}

TEST_F(BandPicturesTest, NothingToPlaceCallsNothingAndDoesNotStep) {
  CColumnGrid grid(Context.get());
  // Neither book nor sheet is touched when nothing is recorded.
  EXPECT_EQ(grid.WritePictures(nullptr, nullptr, &Progress), 1);
  EXPECT_EQ(grid.WritePictures(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(BarPosition(), 0);
}

TEST_F(BandPicturesTest, WithoutAProgressRecordNothingIsPlaced) {
  WriteStaffSheet();
  // With files recorded, a null progress record gives -1 before anything is placed or the bar is
  // stepped.
  EXPECT_EQ(Layout->Grid->WritePictures(Book, Sheet, nullptr), -1);
  EXPECT_TRUE(SheetView().Pictures.empty());
  EXPECT_EQ(BarPosition(), 0);
}

TEST_F(BandPicturesTest, AGraphWithoutABitmapIsLeftOutWithoutAStep) {
  Layout = std::make_unique<CDwLayout>(Context.get());
  ASSERT_EQ(Layout->Prepare(nullptr, FromSource(StaffSource(Logo, Photo, "")), &Progress), 1);
  Book = xlCreateXMLBook();
  Sheet = Book->AppendSheet("Staff", nullptr);
  CColumnGrid& grid = *Layout->Grid;
  // Row 4, column 2, an object name the report lacks, and a box 640 by 320 at 20, 8.
  grid.AddGraphPlacement(4, 2, Layout.get(), "gr_missing", 20, 8, 640, 320);
  ASSERT_EQ(grid.Graphs.size(), 1u);
  const CPicturePlacement& graph = *grid.Graphs[0];
  EXPECT_EQ(graph.Row, 4);
  EXPECT_EQ(graph.Column, 2);
  // A top-level graph has no data row and no band name.
  EXPECT_EQ(graph.DataRow, 0);
  EXPECT_EQ(graph.DataCopy, nullptr);  // a top-level graph needs no copy
  EXPECT_TRUE(graph.BandName.empty());
  EXPECT_EQ(graph.OffsetX, FN_ConvertUnits(20, 3));
  EXPECT_EQ(graph.OffsetY, FN_ConvertUnits(8, 4));
  EXPECT_EQ(graph.Width, FN_ConvertUnits(640, 3));
  EXPECT_EQ(graph.Height, FN_ConvertUnits(320, 4));

  // A graph that yields no bitmap is dropped: WritePictures still returns 1, places nothing and
  // leaves the bar at 0.
  EXPECT_EQ(grid.WritePictures(Book, Sheet, &Progress), 1);
  EXPECT_TRUE(SheetView().Pictures.empty());
  EXPECT_EQ(BarPosition(), 0);
}

TEST_F(BandPicturesTest, AGraphOfANestedGraphReportTakesTheReportsAreaAndACopyOfIt) {
  HWND report = LoadFixture("sales_graph.srd");
  CDwLayout nested(Context.get());
  nested.Handle = report;
  nested.IsNested = true;
  nested.Processing = 3;
  // The report's area, 800 wide and 400 high, replaces the 2800 by 1600 box given to
  // AddGraphPlacement.
  nested.RegionLeft = 100;
  nested.RegionRight = 900;
  nested.RegionTop = 40;
  nested.RegionBottom = 440;
  CColumnGrid grid(Context.get());
  grid.AddGraphPlacement(2, 1, &nested, "gr_sales", 0, 0, 2800, 1600);
  ASSERT_EQ(grid.Graphs.size(), 1u);
  const CPicturePlacement& graph = *grid.Graphs[0];
  EXPECT_EQ(graph.Width, FN_ConvertUnits(800, 3));
  EXPECT_EQ(graph.Height, FN_ConvertUnits(400, 4));
  // A nested graph gets its own data store, copied from the report with the same rows and its
  // Processing value.
  ASSERT_NE(graph.DataCopy, nullptr);
  EXPECT_NE(graph.DataCopy, report);
  EXPECT_EQ(DsRowCount(graph.DataCopy), DsRowCount(report));
  EXPECT_EQ(DsDescribe(graph.DataCopy, "DataWindow.Processing"), "3");
}

TEST_F(BandPicturesTest, ANestedGraphIsDrawnAtItsAreaAndPlacedTwentyPixelsWiderFromTheCellEdge) {
  CDwLayout report(Context.get());
  CPicturePlacement placement;
  placement.OffsetX = 7;
  placement.Width = 100;
  placement.Height = 60;
  std::int32_t width = 0, height = 0;
  // With no area, the placement's own 100 by 60 is drawn. The placement is then widened by 20 to
  // 120 and moved to the cell edge with OffsetX 0.
  ASSERT_TRUE(FitNestedGraph(placement, report, width, height));
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(placement.Width, 120);
  EXPECT_EQ(placement.Height, 60);
  EXPECT_EQ(placement.OffsetX, 0);

  // The report's area in its parent wins over the placement's size.
  report.RegionLeft = 50;
  report.RegionRight = 850;
  report.RegionTop = 10;
  report.RegionBottom = 410;
  CPicturePlacement inArea;
  // The area gives 800 by 400, even though this placement has no size at all.
  ASSERT_TRUE(FitNestedGraph(inArea, report, width, height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 400);

  CDwLayout empty(Context.get());
  CPicturePlacement nothing;
  nothing.OffsetX = 7;
  // With neither an area nor a placement size the call fails, and the placement keeps its offset
  // and zero width.
  EXPECT_FALSE(FitNestedGraph(nothing, empty, width, height));
  EXPECT_EQ(nothing.OffsetX, 7);
  EXPECT_EQ(nothing.Width, 0);
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  // Counts each window and keeps the enumeration going.
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Counts the current thread's top-level windows, the test bar among them.
int ThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(BandPicturesTest, ANestedGraphWithoutItsObjectGivesNoImageAndLeavesNothingOpen) {
  HWND report = LoadFixture("sales_graph.srd");
  // A copy made from the report's syntax, as a graph placement would use.
  HWND copy = Context->CreateDataStore(DsDescribe(report, "DataWindow.Syntax"));
  ASSERT_NE(copy, nullptr);
  // The session's call counter and the thread's window count are taken before rendering so that
  // both can be compared after it.
  const std::uint32_t calls = ReadContextWord(Context->Session, kPbContextCallCounter);
  const int windows = ThreadWindows();
  // gr_none is not in the report, so no image comes back.
  EXPECT_TRUE(RenderNestedGraph(Context->Session, copy, "gr_none", 800, 400).empty());
  // Every call made is released, and whatever window was opened for the
  // graph is closed again.
  EXPECT_EQ(ReadContextWord(Context->Session, kPbContextCallCounter), calls);
  EXPECT_EQ(ThreadWindows(), windows);
}

TEST_F(BandPicturesTest, ADrawnImageSpanFollowsTheRowsAboveIt) {
  Layout = std::make_unique<CDwLayout>(Context.get());
  ASSERT_EQ(Layout->Prepare(nullptr, FromSource(StaffSource(Logo, Photo, "")), &Progress), 1);
  // Detail: below the 200 high header and rows 1 and 2 of 80 each.
  CCaptureSpan span = GetCaptureSpan(*Layout, 3, "detail", "photo_view");
  // Row 3 starts below the header's 200 and two 80-high rows (160), plus the object's y of 4. Its
  // height is 80 - 8 = 72, the object's own height.
  EXPECT_EQ(span.Top, 200 + 160 + 4);
  EXPECT_EQ(span.Height, 80 - 8);
  span = GetCaptureSpan(*Layout, 1, "header", "p_logo");
  // The header logo keeps its own y of 10 and height of 150.
  EXPECT_EQ(span.Top, 10);
  EXPECT_EQ(span.Height, 150);
  // Summary: below the header and every row up to the data row.
  span = GetCaptureSpan(*Layout, 3, "summary", "c_stamp");
  // The summary after row 3 starts below the header and all three rows (200 + 240), plus c_stamp's
  // y of 12.
  EXPECT_EQ(span.Top, 200 + 240 + 12);
  EXPECT_EQ(span.Height, 64);
}

}  // namespace
