#include "tests/kit/xlsx_parity/kit_case_writer.h"

#include <cstdio>
#include <vector>

#include "kit/libxl.h"
#include "tests/kit/bmp_file.h"

namespace parity {

namespace {

using libxl::IBookT;
using libxl::IFormatT;
using libxl::ISheetT;

bool Refused(const ParityCase& parityCase, const char* call) {
  std::fprintf(stderr, "%s: the kit refused %s\n", parityCase.Name.c_str(), call);
  return false;
}

// The cases hold UTF-8; the kit takes the process's ANSI code page.
std::string Ansi(const std::string& utf8) {
  if (utf8.empty()) return utf8;
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), units, &ansi[0], bytes, nullptr, nullptr);
  return ansi;
}

IFormatT<char>* MakeFormat(IBookT<char>* book, const FormatSpec& spec) {
  IFormatT<char>* format = book->CreateFormat(nullptr);
  if (format == nullptr) return nullptr;
  bool made = true;
  if (spec.Bold) {
    libxl::IFontT<char>* font = book->CreateFont(nullptr);
    if (font == nullptr) return nullptr;
    font->SetBold(true);
    made = made && format->SetFont(font);
  }
  if (!spec.NumberFormat.empty())
    made = made && format->SetNumberFormat(book->RegisterNumberFormat(spec.NumberFormat.c_str()));
  if (spec.BuiltInNumberFormat != 0) made = made && format->SetNumberFormat(spec.BuiltInNumberFormat);
  if (spec.AlignRight) made = made && format->SetHorizontalAlignment(libxl::ALIGNH_RIGHT);
  if (spec.FillRgb != 0) {
    made = made && format->SetFillPattern(libxl::FILLPATTERN_SOLID) &&
           format->SetFillColor(book->MakeColor(spec.FillRgb >> 16, (spec.FillRgb >> 8) & 0xFF, spec.FillRgb & 0xFF));
  }
  if (spec.ThinBottomBorder) made = made && format->SetBottomBorderStyle(libxl::BORDERSTYLE_THIN);
  return made ? format : nullptr;
}

bool WriteSheet(const ParityCase& parityCase, IBookT<char>* book, const std::vector<IFormatT<char>*>& formats,
                const SheetSpec& spec) {
  ISheetT<char>* sheet = book->AppendSheet(spec.Name.c_str(), nullptr);
  if (sheet == nullptr) return Refused(parityCase, "AppendSheet");
  auto formatOf = [&formats](int index) { return index < 0 ? nullptr : formats[static_cast<std::size_t>(index)]; };
  for (const CellSpec& cell : spec.Cells) {
    const int row = static_cast<int>(cell.Row), column = static_cast<int>(cell.Column);
    bool written = false;
    switch (cell.Kind) {
      case CellKind::kNumber:
        written = sheet->WriteNumber(row, column, cell.Number, formatOf(cell.Format));
        break;
      case CellKind::kText:
        written = sheet->WriteText(row, column, Ansi(cell.Text).c_str(), formatOf(cell.Format), libxl::CELLTYPE_STRING);
        break;
      case CellKind::kBlank:
        written = sheet->ApplyCellFormat(row, column, formatOf(cell.Format));
        break;
    }
    if (!written) return Refused(parityCase, "a cell");
  }
  for (const MergeSpec& merge : spec.Merges) {
    if (!sheet->MergeCells(static_cast<int>(merge.RowFirst), static_cast<int>(merge.RowLast),
                           static_cast<int>(merge.ColFirst), static_cast<int>(merge.ColLast)))
      return Refused(parityCase, "MergeCells");
    if (!merge.Text.empty() || merge.Format >= 0) {
      if (!sheet->WriteText(static_cast<int>(merge.RowFirst), static_cast<int>(merge.ColFirst),
                            Ansi(merge.Text).c_str(), formatOf(merge.Format), libxl::CELLTYPE_STRING))
        return Refused(parityCase, "a merge's text");
    }
    if (merge.Format < 0) continue;
    for (std::uint32_t row = merge.RowFirst; row <= merge.RowLast; ++row)
      for (std::uint32_t column = merge.ColFirst; column <= merge.ColLast; ++column)
        if ((row != merge.RowFirst || column != merge.ColFirst) &&
            !sheet->ApplyCellFormat(static_cast<int>(row), static_cast<int>(column), formatOf(merge.Format)))
          return Refused(parityCase, "a merge's format");
  }
  for (const HeightSpec& height : spec.Heights)
    if (!sheet->SetRowHeight(static_cast<int>(height.Row), height.Points, nullptr, false))
      return Refused(parityCase, "SetRowHeight");
  for (const PictureSpec& picture : spec.Pictures) {
    const std::vector<char> bmp = MakeBmp(picture.PictureWidth, picture.PictureHeight);
    const int id = book->LoadPictureData(bmp.data(), static_cast<unsigned>(bmp.size()));
    if (id < 0) return Refused(parityCase, "LoadPictureData");
    if (!sheet->PlacePicture(static_cast<int>(picture.Row), static_cast<int>(picture.Column), id, picture.Width,
                             picture.Height, picture.OffsetX, picture.OffsetY, libxl::POSITION_MOVE_AND_SIZE))
      return Refused(parityCase, "PlacePicture");
  }
  return true;
}

}  // namespace

bool WriteThroughKit(const ParityCase& parityCase, const std::string& path) {
  IBookT<char>* book = xlCreateXMLBook();
  if (book == nullptr) return Refused(parityCase, "xlCreateXMLBook");
  bool written = book->SetStandardFont("Calibri", parityCase.StandardFontSize);
  if (!written) Refused(parityCase, "SetStandardFont");
  std::vector<IFormatT<char>*> formats;
  for (const FormatSpec& spec : parityCase.Formats) {
    formats.push_back(MakeFormat(book, spec));
    if (formats.back() == nullptr) written = Refused(parityCase, "a format");
  }
  for (const SheetSpec& sheet : parityCase.Sheets) written = written && WriteSheet(parityCase, book, formats, sheet);
  if (written && !book->Save(path.c_str(), false)) written = Refused(parityCase, "Save");
  book->Destroy();
  return written;
}

}  // namespace parity
