// A kit sheet: the SheetRecord that the writers read, behind ISheetT.
#ifndef VELMORA_KIT_SHEET_H_
#define VELMORA_KIT_SHEET_H_

#include <map>

#include "kit/book_view.h"
#include "kit/libxl.h"

namespace kit {

class CBook;
class CFormat;

class CSheet final : public libxl::ISheetT<char> {
 public:
  explicit CSheet(CBook* owner);

  bool WriteText(int row, int col, const char* text, libxl::IFormatT<char>* format, int kind) override;
  bool WriteWideText(int row, int col, const wchar_t* text, libxl::IFormatT<char>* format, int kind) override;
  bool WriteNumber(int row, int col, double value, libxl::IFormatT<char>* format) override;
  bool ApplyCellFormat(int row, int col, libxl::IFormatT<char>* format) override;
  libxl::IFormatT<char>* ReadCellFormat(int row, int col) override;
  bool MergeCells(int rowFirst, int rowLast, int colFirst, int colLast) override;
  bool SetRowHeight(int row, double points, libxl::IFormatT<char>* format, bool hidden) override;
  bool SetColumnWidth(int colFirst, int colLast, double width, libxl::IFormatT<char>* format, bool hidden) override;
  bool PlacePicture(int row, int col, int pictureId, int width, int height, int dx, int dy, int position) override;
  bool AddRowPageBreak(int row, bool pageBreak) override;
  bool SetPrintTitleRows(int rowFirst, int rowLast) override;
  bool FreezePanes(int row, int col) override;
  void ShowGridlines(bool show) override { Record.ShowGridlines = show; }
  bool SetLeftMargin(double inches) override { return SetMargin(kLeft, inches); }
  bool SetRightMargin(double inches) override { return SetMargin(kRight, inches); }
  bool SetTopMargin(double inches) override { return SetMargin(kTop, inches); }
  bool SetBottomMargin(double inches) override { return SetMargin(kBottom, inches); }
  bool SetPaperSize(int code) override;
  bool SetPrintScale(int percent) override;
  void SetPageOrientation(bool landscape) override { Record.Landscape = landscape; }

  SheetRecord Record;

 private:
  bool ValidCell(int row, int col) const;
  // The format as a record of this book; false for a format of another book.
  bool OwnFormat(libxl::IFormatT<char>* format, const FormatRecord** record) const;
  bool SetMargin(BorderSide side, double inches);
  // Whether a merge covers the cell as one of its cells but the first.
  bool Covered(std::uint32_t row, std::uint32_t col) const;

  CBook* Owner;
  // Merges by first row, and the most rows one spans: an overlap test then
  // looks only at merges that begin close enough above.
  std::multimap<std::uint32_t, std::size_t> MergesByFirstRow;
  std::uint32_t TallestMerge = 0;
};

}  // namespace kit

#endif  // VELMORA_KIT_SHEET_H_
