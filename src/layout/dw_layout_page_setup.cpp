// The sheet prints like the DataWindow: its margins, paper, scale and
// orientation are taken over.
#include <cstdlib>
#include <string>

#include "context/converter_context.h"
#include "context/text_helpers.h"
#include "context/unit_conversion.h"
#include "layout/dw_layout.h"

namespace {

// A floating-point reading of a Describe answer; 0 when it is not a number.
double ReadNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : value;
}

}  // namespace

double CDwLayout::MarginInInches(const std::string& property, EPbUnitsMode axis) const {
  return DwUnitsToInches(ReadNumber(Describe(property)), Units, axis, Context->DpiY);
}

void CDwLayout::WritePageSetup(libxl::ISheetT<char>* sheet) const {
  if (sheet == nullptr) return;
  const double left = MarginInInches("DataWindow.Print.Margin.Left", EPbUnitsMode::UnitsToPixelsX);
  const double right = MarginInInches("DataWindow.Print.Margin.Right", EPbUnitsMode::UnitsToPixelsX);
  const double top = MarginInInches("DataWindow.Print.Margin.Top", EPbUnitsMode::UnitsToPixelsY);
  const double bottom = MarginInInches("DataWindow.Print.Margin.Bottom", EPbUnitsMode::UnitsToPixelsY);
  const int paper = ReadDecimalInt(Describe("DataWindow.Print.Paper.Size"));
  int scale = ReadDecimalInt(Describe("DataWindow.Print.Scale"));
  if (scale == 0) scale = ReadDecimalInt(Describe("DataWindow.Zoom"));
  if (scale >= 1 && scale <= 9) scale = 10;
  if (scale > 400) scale = 400;
  const bool landscape = Describe("DataWindow.Print.Orientation") == "1";

  sheet->SetLeftMargin(left);
  sheet->SetRightMargin(right);
  sheet->SetTopMargin(top);
  sheet->SetBottomMargin(bottom);
  sheet->SetPaperSize(paper);
  sheet->SetPrintScale(scale);
  sheet->SetPageOrientation(landscape);
}
