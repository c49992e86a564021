// Writes the workbooks that check_xlsx_round_trip.py reads back, through the
// kit exactly as the library calls it. Run under code page 936 so that the
// GBK texts below mean what their comments say.
//
//   kit_workbook_writer <output folder\> <png file> [xls]
//
// Prints one "name result" line per checked operation result. With "xls"
// it writes only the rich workbook, as rich.xls through an .xls book.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/libxl.h"
#include "tests/kit/bmp_file.h"

namespace {

using libxl::IBookT;
using libxl::IFontT;
using libxl::IFormatT;
using libxl::ISheetT;

const char kSongTi[] = "\xCB\xCE\xCC\xE5";   // 宋体
const char kChinese[] = "\xD6\xD0\xCE\xC4";  // 中文

void Report(const char* name, long long result) { std::printf("%s %lld\n", name, result); }


bool WriteRichBook(const std::string& path, const std::string& pngPath, bool xls) {
  IBookT<char>* book = xls ? xlCreateBook() : xlCreateXMLBook();
  if (book == nullptr) return false;
  book->UseRgbColors(true);
  book->SetStandardFont(kSongTi, 11);

  ISheetT<char>* data = book->AppendSheet("Data", nullptr);
  data->ShowGridlines(false);
  data->SetColumnWidth(0, 0, 0.5, nullptr, false);
  data->SetColumnWidth(1, 2, 12.5, nullptr, false);
  data->SetColumnWidth(3, 3, 30, nullptr, false);
  data->SetColumnWidth(4, 4, 0, nullptr, false);  // hidden, with text in it
  data->SetRowHeight(0, 30.75, nullptr, false);
  data->SetRowHeight(2, 16.5, nullptr, false);
  data->SetRowHeight(4, 15, nullptr, false);  // libxlsxwriter's own default, not the sheet's

  IFontT<char>* arial = book->CreateFont(nullptr);
  arial->SetName("Arial");
  arial->SetSize(12);
  arial->SetColor(book->MakeColor(255, 0, 0));
  arial->SetBold(true);
  arial->SetItalic(true);
  arial->SetStrikeOut(true);
  arial->SetUnderline(libxl::UNDERLINE_SINGLE);
  IFontT<char>* small = book->CreateFont(nullptr);
  small->SetName(kSongTi);
  small->SetSize(9);
  small->SetColor(book->MakeColor(0, 0, 255));
  // Calibri 11 and nothing else: must not turn into the Normal font.
  IFontT<char>* calibri = book->CreateFont(nullptr);
  calibri->SetName("Calibri");
  calibri->SetSize(11);

  IFormatT<char>* boxed = book->CreateFormat(nullptr);
  boxed->SetFont(arial);
  boxed->SetNumberFormat(0);
  boxed->SetHorizontalAlignment(libxl::ALIGNH_CENTER);
  boxed->SetVerticalAlignment(libxl::ALIGNV_CENTER);
  boxed->SetWrap(true);
  boxed->SetFillPattern(libxl::FILLPATTERN_SOLID);
  boxed->SetFillColor(book->MakeColor(255, 255, 0));
  boxed->SetLeftBorderStyle(libxl::BORDERSTYLE_THIN);
  boxed->SetRightBorderStyle(libxl::BORDERSTYLE_MEDIUM);
  boxed->SetTopBorderStyle(libxl::BORDERSTYLE_DASHED);
  boxed->SetBottomBorderStyle(libxl::BORDERSTYLE_DOTTED);
  boxed->SetLeftBorderColor(book->MakeColor(255, 0, 0));
  boxed->SetRightBorderColor(book->MakeColor(0, 128, 0));
  boxed->SetTopBorderColor(book->MakeColor(0, 0, 255));
  boxed->SetBottomBorderColor(book->MakeColor(128, 128, 128));

  int money = book->RegisterNumberFormat("#,##0.00");
  int stamp = book->RegisterNumberFormat("yyyy-mm-dd hh:mm:ss");
  int general = book->RegisterNumberFormat("General");
  Report("money-id", money);
  Report("stamp-id", stamp);
  Report("money-id-again", book->RegisterNumberFormat("#,##0.00"));

  IFormatT<char>* amount = book->CreateFormat(nullptr);
  amount->SetFont(small);
  amount->SetNumberFormat(money);
  amount->SetHorizontalAlignment(libxl::ALIGNH_RIGHT);
  amount->SetVerticalAlignment(libxl::ALIGNV_TOP);
  IFormatT<char>* when = book->CreateFormat(nullptr);
  when->SetNumberFormat(stamp);
  IFormatT<char>* plain = book->CreateFormat(nullptr);
  plain->SetNumberFormat(general);
  plain->SetHorizontalAlignment(libxl::ALIGNH_LEFT);
  IFormatT<char>* calibriOnly = book->CreateFormat(nullptr);
  calibriOnly->SetFont(calibri);

  // Cells in no particular order, as the library writes them.
  data->WriteNumber(1, 2, 1234.5, amount);
  data->WriteText(1, 1, "Hello", boxed, libxl::CELLTYPE_STRING);
  data->WriteNumber(2, 1, book->MakeDateSerial(2024, 1, 31, 13, 5, 9, 0), when);
  data->WriteText(2, 2, "Line1\r\nLine2", boxed, libxl::CELLTYPE_STRING);
  data->WriteText(3, 1, kChinese, nullptr, libxl::CELLTYPE_STRING);
  data->WriteText(1, 4, "Hidden", nullptr, libxl::CELLTYPE_STRING);
  data->WriteText(3, 2, "Hello", plain, libxl::CELLTYPE_STRING);
  data->ApplyCellFormat(4, 1, boxed);
  data->WriteNumber(4, 2, 7, boxed);
  data->ApplyCellFormat(4, 2, amount);
  data->WriteText(5, 1, "", amount, libxl::CELLTYPE_STRING);
  data->WriteText(5, 2, "calibri", calibriOnly, libxl::CELLTYPE_STRING);
  // Merge declared before its cells, cells then written over it.
  Report("merge", data->MergeCells(6, 7, 1, 3));
  Report("merge-overlapping", data->MergeCells(7, 8, 3, 4));
  data->WriteText(6, 1, "Merged", boxed, libxl::CELLTYPE_STRING);
  for (int row = 6; row <= 7; ++row)
    for (int col = 1; col <= 3; ++col)
      if (row != 6 || col != 1) data->WriteText(row, col, "", data->ReadCellFormat(6, 1), libxl::CELLTYPE_STRING);

  int png = book->LoadPictureFile(pngPath.c_str());
  std::vector<char> bmpBytes = MakeBmp(10, 8);
  int bmp = book->LoadPictureData(bmpBytes.data(), static_cast<unsigned>(bmpBytes.size()));
  int missing = book->LoadPictureFile("Z:\\no\\such\\picture.png");
  Report("png-id", png);
  Report("bmp-id", bmp);
  Report("missing-id", missing);
  Report("place-png", data->PlacePicture(8, 1, png, 40, 30, 5, 6, libxl::POSITION_MOVE_AND_SIZE));
  Report("place-bmp", data->PlacePicture(12, 2, bmp, 20, 16, 0, 0, libxl::POSITION_MOVE_AND_SIZE));
  Report("place-missing", data->PlacePicture(14, 1, missing, 20, 16, 0, 0, libxl::POSITION_MOVE_AND_SIZE));

  data->AddRowPageBreak(10, true);
  data->AddRowPageBreak(20, true);
  data->SetLeftMargin(0.5);
  data->SetRightMargin(0.6);
  data->SetTopMargin(0.7);
  data->SetBottomMargin(0.8);
  data->SetPaperSize(9);
  data->SetPrintScale(85);
  data->SetPageOrientation(true);
  data->SetPrintTitleRows(0, 1);
  data->FreezePanes(2, 0);

  ISheetT<char>* second = book->AppendSheet("Second", nullptr);
  second->ShowGridlines(true);
  second->WriteNumber(0, 0, -2.25, nullptr);
  Report("refused-sheet", book->AppendSheet("second", nullptr) != nullptr);

  bool saved = book->Save(path.c_str(), false);
  book->Destroy();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  bool xlsOnly = argc == 4 && std::string(argv[3]) == "xls";
  if (argc != 3 && !xlsOnly) {
    std::fprintf(stderr, "usage: kit_workbook_writer <output folder\\> <png file> [xls]\n");
    return 2;
  }
  std::string folder = argv[1];
  if (xlsOnly) {
    Report("rich", WriteRichBook(folder + "rich.xls", argv[2], true));
    return 0;
  }
  Report("rich", WriteRichBook(folder + "rich.xlsx", argv[2], false));

  // A picture reaching past the last column and row.
  IBookT<char>* corner = xlCreateXMLBook();
  ISheetT<char>* cornerSheet = corner->AppendSheet("Corner", nullptr);
  std::vector<char> bmpBytes = MakeBmp(10, 8);
  int bmp = corner->LoadPictureData(bmpBytes.data(), static_cast<unsigned>(bmpBytes.size()));
  Report("place-corner", cornerSheet->PlacePicture(1048575, 16383, bmp, 100, 50, 0, 0, libxl::POSITION_MOVE_AND_SIZE));
  Report("corner", corner->Save((folder + "corner.xlsx").c_str(), false));
  corner->Destroy();

  IBookT<char>* empty = xlCreateXMLBook();
  Report("empty", empty->Save((folder + "empty.xlsx").c_str(), false));
  empty->Destroy();

  IBookT<char>* xls = xlCreateBook();
  xls->AppendSheet("S", nullptr);
  Report("xls", xls->Save((folder + "book.xls").c_str(), false));
  xls->Destroy();

  IBookT<char>* lost = xlCreateXMLBook();
  lost->AppendSheet("S", nullptr);
  Report("missing-folder", lost->Save((folder + "no such folder\\book.xlsx").c_str(), false));
  lost->Destroy();
  return 0;
}
