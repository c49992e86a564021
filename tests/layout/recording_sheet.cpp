#include "recording_sheet.h"

#include <cstdio>
#include <cwchar>

namespace layouttest {

void CRecordingSheet::Tell(const char* operation, int row, const std::string& text) {
  Tell(CSheetCall{operation, row, text});
}

void CRecordingSheet::Tell(const CSheetCall& call) {
  if (Listener) Listener(call);
}

bool CRecordingSheet::WriteText(int row, int col, const char* text, libxl::IFormatT<char>* format, int kind) {
  Tell(CSheetCall{"WriteText", row, text != nullptr ? text : "", col});
  return Sheet->WriteText(row, col, text, format, kind);
}

bool CRecordingSheet::WriteWideText(int row, int col, const wchar_t* text, libxl::IFormatT<char>* format, int kind) {
  std::string utf8;
  const int length = text != nullptr ? static_cast<int>(std::wcslen(text)) : 0;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes > 0) {
    utf8.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], bytes, nullptr, nullptr);
  }
  Tell(CSheetCall{"WriteWideText", row, utf8, col});
  return Sheet->WriteWideText(row, col, text, format, kind);
}

bool CRecordingSheet::WriteNumber(int row, int col, double value, libxl::IFormatT<char>* format) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  Tell(CSheetCall{"WriteNumber", row, text, col});
  return Sheet->WriteNumber(row, col, value, format);
}

bool CRecordingSheet::ApplyCellFormat(int row, int col, libxl::IFormatT<char>* format) {
  Tell(CSheetCall{"ApplyCellFormat", row, std::string(), col});
  return Sheet->ApplyCellFormat(row, col, format);
}

libxl::IFormatT<char>* CRecordingSheet::ReadCellFormat(int row, int col) {
  Tell(CSheetCall{"ReadCellFormat", row, std::string(), col});
  return Sheet->ReadCellFormat(row, col);
}

bool CRecordingSheet::MergeCells(int rowFirst, int rowLast, int colFirst, int colLast) {
  Tell(CSheetCall{"MergeCells", rowFirst, std::string(), colFirst, rowLast, colLast});
  return Sheet->MergeCells(rowFirst, rowLast, colFirst, colLast);
}

bool CRecordingSheet::SetRowHeight(int row, double points, libxl::IFormatT<char>* format, bool hidden) {
  Tell("SetRowHeight", row);
  return Sheet->SetRowHeight(row, points, format, hidden);
}

bool CRecordingSheet::SetColumnWidth(int colFirst, int colLast, double width, libxl::IFormatT<char>* format,
                                     bool hidden) {
  Tell("SetColumnWidth", -1);
  return Sheet->SetColumnWidth(colFirst, colLast, width, format, hidden);
}

bool CRecordingSheet::PlacePicture(int row, int col, int pictureId, int width, int height, int dx, int dy,
                                   int position) {
  Tell("PlacePicture", row);
  return Sheet->PlacePicture(row, col, pictureId, width, height, dx, dy, position);
}

bool CRecordingSheet::AddRowPageBreak(int row, bool pageBreak) {
  Tell("AddRowPageBreak", row);
  return Sheet->AddRowPageBreak(row, pageBreak);
}

bool CRecordingSheet::SetPrintTitleRows(int rowFirst, int rowLast) {
  Tell("SetPrintTitleRows", rowFirst);
  return Sheet->SetPrintTitleRows(rowFirst, rowLast);
}

bool CRecordingSheet::FreezePanes(int row, int col) {
  Tell("FreezePanes", row);
  return Sheet->FreezePanes(row, col);
}

void CRecordingSheet::ShowGridlines(bool show) {
  Tell("ShowGridlines", -1);
  Sheet->ShowGridlines(show);
}

bool CRecordingSheet::SetLeftMargin(double inches) {
  Tell("SetLeftMargin", -1);
  return Sheet->SetLeftMargin(inches);
}

bool CRecordingSheet::SetRightMargin(double inches) {
  Tell("SetRightMargin", -1);
  return Sheet->SetRightMargin(inches);
}

bool CRecordingSheet::SetTopMargin(double inches) {
  Tell("SetTopMargin", -1);
  return Sheet->SetTopMargin(inches);
}

bool CRecordingSheet::SetBottomMargin(double inches) {
  Tell("SetBottomMargin", -1);
  return Sheet->SetBottomMargin(inches);
}

bool CRecordingSheet::SetPaperSize(int code) {
  Tell("SetPaperSize", -1);
  return Sheet->SetPaperSize(code);
}

bool CRecordingSheet::SetPrintScale(int percent) {
  Tell("SetPrintScale", -1);
  return Sheet->SetPrintScale(percent);
}

void CRecordingSheet::SetPageOrientation(bool landscape) {
  Tell("SetPageOrientation", -1);
  Sheet->SetPageOrientation(landscape);
}

}  // namespace layouttest
