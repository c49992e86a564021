// Writes the workbooks that check_store_round_trip.py reads back: the cell
// store's edge cases saved by both writers, through the kit as the library
// calls it.
//
//   kit_store_books <output folder\>
//
// Prints one "name result" line per checked operation result.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/libxl.h"
#include "tests/kit/bmp_file.h"

namespace {

using libxl::IBookT;
using libxl::IFormatT;
using libxl::ISheetT;

void Report(const char* name, const std::string& kind, long long result) {
  std::printf("%s-%s %lld\n", name, kind.c_str(), result);
}

IBookT<char>* NewBook(bool xls) { return xls ? xlCreateBook() : xlCreateXMLBook(); }

void OneCell(const std::string& folder, bool xls, const std::string& kind) {
  IBookT<char>* book = NewBook(xls);
  ISheetT<char>* sheet = book->AppendSheet("One", nullptr);
  Report("one-write", kind, sheet->WriteText(0, 0, "alone", nullptr, libxl::CELLTYPE_STRING));
  Report("one-save", kind, book->Save((folder + "one." + kind).c_str(), false));
  book->Destroy();
}

void LastCell(const std::string& folder, bool xls, const std::string& kind) {
  IBookT<char>* book = NewBook(xls);
  ISheetT<char>* sheet = book->AppendSheet("Last", nullptr);
  IFormatT<char>* bold = book->CreateFormat(nullptr);
  libxl::IFontT<char>* font = book->CreateFont(nullptr);
  font->SetBold(true);
  bold->SetFont(font);
  const int row = xls ? 65535 : 1048575, col = xls ? 255 : 16383;
  Report("last-corner", kind, sheet->WriteNumber(row, col, 7, bold));
  Report("last-first-column", kind, sheet->WriteText(row, 0, "bottom", nullptr, libxl::CELLTYPE_STRING));
  Report("last-top", kind, sheet->WriteText(0, col, "top", nullptr, libxl::CELLTYPE_STRING));
  Report("last-beyond-row", kind, sheet->WriteNumber(row + 1, 0, 1, nullptr));
  Report("last-beyond-column", kind, sheet->WriteNumber(0, col + 1, 1, nullptr));
  Report("last-save", kind, book->Save((folder + "last." + kind).c_str(), false));
  book->Destroy();
}

// Rows, heights, merges and a picture given in no order, cells rewritten.
void OutOfOrder(const std::string& folder, bool xls, const std::string& kind) {
  IBookT<char>* book = NewBook(xls);
  ISheetT<char>* sheet = book->AppendSheet("Order", nullptr);
  IFormatT<char>* boxed = book->CreateFormat(nullptr);
  boxed->SetTopBorderStyle(libxl::BORDERSTYLE_THIN);
  long long ok = 1;
  for (int row : {9, 2, 5, 0})
    for (int col = 3; col >= 0; --col) ok &= sheet->WriteNumber(row, col, row * 10 + col, nullptr);
  ok &= sheet->WriteText(9, 1, "Shanghai", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteText(0, 1, "Shanghai", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteText(5, 1, "Shanghai", boxed, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteText(2, 3, "gone", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteNumber(2, 3, 0.125, nullptr);  // the text above is replaced
  ok &= sheet->ApplyCellFormat(2, 3, boxed);
  ok &= sheet->SetRowHeight(7, 0, nullptr, false);
  ok &= sheet->SetRowHeight(3, 30, nullptr, false);
  ok &= sheet->MergeCells(3, 4, 1, 2);
  std::vector<char> bmp = MakeBmp(10, 8);
  const int picture = book->LoadPictureData(bmp.data(), static_cast<unsigned>(bmp.size()));
  ok &= picture >= 0;
  // 50 pixels down from row 2: through its 19 and 31 of the 40 of row 3.
  ok &= sheet->PlacePicture(2, 5, picture, 40, 50, 0, 0, libxl::POSITION_MOVE_AND_SIZE);
  Report("order-writes", kind, ok);
  Report("order-save", kind, book->Save((folder + "order." + kind).c_str(), false));
  book->Destroy();
}

// Texts given in UTF-16, with characters that no single-byte code page
// holds, beside a text given in the code page.
void WideTexts(const std::string& folder, bool xls, const std::string& kind) {
  IBookT<char>* book = NewBook(xls);
  ISheetT<char>* sheet = book->AppendSheet("Wide", nullptr);
  IFormatT<char>* centred = book->CreateFormat(nullptr);
  centred->SetHorizontalAlignment(libxl::ALIGNH_CENTER);
  long long ok = 1;
  ok &= sheet->WriteWideText(0, 0, L"Paid  \u221A", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteWideText(1, 0, L"\u221A Packed", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteWideText(2, 0, L" \u221A ", centred, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteText(3, 0, "Packed", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteWideText(4, 0, L"Paid  \u221A", nullptr, libxl::CELLTYPE_STRING);
  ok &= sheet->WriteWideText(5, 0, L"clef \U0001D11E", nullptr, libxl::CELLTYPE_STRING);
  Report("wide-writes", kind, ok);
  Report("wide-save", kind, book->Save((folder + "wide." + kind).c_str(), false));
  book->Destroy();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kit_store_books <output folder\\>\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (bool xls : {false, true}) {
    const std::string kind = xls ? "xls" : "xlsx";
    OneCell(folder, xls, kind);
    LastCell(folder, xls, kind);
    OutOfOrder(folder, xls, kind);
    WideTexts(folder, xls, kind);
  }
  return 0;
}
