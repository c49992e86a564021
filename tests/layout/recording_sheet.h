// A sheet that hands every call on to a real sheet of the kit and tells a
// listener about it first, so that a test can act at a chosen point of the
// writing (cancel the conversion, for one) and see what was written after.
#ifndef VELMORA_TESTS_LAYOUT_RECORDING_SHEET_H_
#define VELMORA_TESTS_LAYOUT_RECORDING_SHEET_H_

#include <functional>
#include <string>
#include <utility>

#include "kit/libxl.h"

namespace layouttest {

// One call on the sheet: the operation's name ("WriteText", "SetRowHeight",
// ...), its first row where it has one (else -1), and the text written
// (numbers in shortest decimal form, wide texts in UTF-8). Calls on cells
// give their column; MergeCells its range's last row and column too.
struct CSheetCall {
  std::string Operation;
  int Row = -1;
  std::string Text;
  int Column = -1;
  int RowLast = -1;
  int ColumnLast = -1;
};

class CRecordingSheet final : public libxl::ISheetT<char> {
 public:
  CRecordingSheet(libxl::ISheetT<char>* sheet, std::function<void(const CSheetCall&)> listener)
      : Sheet(sheet), Listener(std::move(listener)) {}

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
  void ShowGridlines(bool show) override;
  bool SetLeftMargin(double inches) override;
  bool SetRightMargin(double inches) override;
  bool SetTopMargin(double inches) override;
  bool SetBottomMargin(double inches) override;
  bool SetPaperSize(int code) override;
  bool SetPrintScale(int percent) override;
  void SetPageOrientation(bool landscape) override;

 private:
  void Tell(const char* operation, int row, const std::string& text = std::string());
  void Tell(const CSheetCall& call);

  libxl::ISheetT<char>* Sheet;
  std::function<void(const CSheetCall&)> Listener;
};

}  // namespace layouttest

#endif  // VELMORA_TESTS_LAYOUT_RECORDING_SHEET_H_
