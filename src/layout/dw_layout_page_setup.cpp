// The sheet prints like the DataWindow: its margins, paper, scale and
// orientation are taken over.
#include <cstdlib>
#include <string>

#include "context/converter_context.h"
#include "layout/dw_layout.h"
#include "layout/layout_text.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// A floating-point reading of a Describe answer; 0 when it is not a number.
double ReadNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : value;
}

}  // namespace

double CDwLayout::MarginInInches(const std::string& property, int pixelMode) const {
  const double value = ReadNumber(Describe(property));
  const float dpi = static_cast<float>(Context->DpiY);
  switch (Units) {
    case 0: {
      const long pixels = FN_ConvertUnits(static_cast<long>(value), static_cast<short>(pixelMode));
      return dpi > 0 ? static_cast<float>(pixels) / dpi : 0.0;
    }
    case 1:
      return dpi > 0 ? static_cast<float>(static_cast<long>(value)) / dpi : 0.0;
    case 2:
      return value / 1000;
    case 3:
      return value / 1000 / 2.54;
    default:
      return value;
  }
}

void CDwLayout::WritePageSetup(libxl::ISheetT<char>* sheet) const {
  if (sheet == nullptr) return;
  const double left = MarginInInches("DataWindow.Print.Margin.Left", 3);
  const double right = MarginInInches("DataWindow.Print.Margin.Right", 3);
  const double top = MarginInInches("DataWindow.Print.Margin.Top", 4);
  const double bottom = MarginInInches("DataWindow.Print.Margin.Bottom", 4);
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
