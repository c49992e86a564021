#include "export/workbook_writer.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "abi/velmora_exports.h"
#include "context/converter_context.h"
#include "export/export_job.h"
#include "export/language_texts.h"
#include "export/progress_dialog.h"
#include "export/progress_state.h"
#include "export/sheet_capacity.h"
#include "kit/libxl.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"

namespace {

// "宋体" in code page 936: the book's standard face.
const char kStandardFace[] = "\xCB\xCE\xCC\xE5";

// The pixel width of one digit of the book's standard font on the screen:
// the unit of the sheet's column widths.
double MeasureDigitWidth(libxl::IBookT<char>* book, int dpiY) {
  int size = 11;
  const std::string face = book->GetStandardFont(&size);
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0.0;
  HFONT font =
      CreateFontA(-MulDiv(size, dpiY, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face.c_str());
  HGDIOBJ previous = SelectObject(screen, font);
  RECT extent = {0, 0, 0, 0};
  DrawTextA(screen, "0123456789", 10, &extent, DT_CALCRECT);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return static_cast<double>((extent.right - extent.left) / 10);
}

// Spreads the work over the bar: one position per unit up to 100 units,
// else a whole number of units per position and a remaining-time line.
void SetUpProgress(CProgressState& progress, std::int32_t units, std::int32_t pictures) {
  const std::int32_t reserve = pictures > 0 ? 6 : 3;
  if (pictures > 0) progress.HasPictures = true;
  const std::int32_t total = units + 3 * pictures;
  if (ProgressBarWindow == nullptr) return;
  const std::int32_t start = static_cast<std::int32_t>(SendMessageA(ProgressBarWindow, PBM_GETPOS, 0, 0));
  progress.TotalUnits = total;
  progress.DoneUnits = 0;
  const std::int32_t span = 100 - start - reserve;
  progress.RemainingPercent = span;
  if (span <= 0) return;
  if (total <= 100) {
    SendMessageA(ProgressBarWindow, PBM_SETRANGE, 0, MAKELPARAM(0, total));
    progress.RemainingPercent = total - start - reserve;
    progress.UnitsPerStep = 1;
  } else {
    progress.UnitsPerStep = (total + span - 1) / span;
    progress.TimeEstimate = true;
    progress.StartTime = progress.LastTime = CurrentTimeSeconds();
    progress.StartPosition = start;
  }
}

// Whether the name asks for the .xls format: its last four bytes are ".xls"
// in any letter case. A "." is never the second byte of a double-byte
// character, nor a letter the first, so those four bytes are four characters
// of their own in every code page and are compared as they are.
bool NamesXlsFormat(const std::string& fileName) {
  if (fileName.size() < 4) return false;
  const char* suffix = ".xls";
  for (size_t i = 0; i < 4; ++i) {
    const char c = fileName[fileName.size() - 4 + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i]) return false;
  }
  return true;
}

// The bar full, the dialog ended, the arrow cursor back.
void FinishDialog() {
  if (ProgressDialogWindow != nullptr) {
    if (ProgressBarWindow != nullptr) {
      const LRESULT top = SendMessageA(ProgressBarWindow, PBM_GETRANGE, FALSE, 0);
      SendMessageA(ProgressBarWindow, PBM_SETPOS, static_cast<WPARAM>(top), 0);
    }
    ProgressBarWindow = nullptr;
    ::EndDialog(ProgressDialogWindow, 0);
    ProgressDialogWindow = nullptr;
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// Says why a sheet does not fit its workbook format; true when it does not.
bool ReportOverflow(const CExportJob& job, HWND dialog, ESheetOverflow overflow, const std::string& fileName) {
  if (overflow == ESheetOverflow::None) return false;
  const ELanguageText text =
      overflow == ESheetOverflow::Rows ? ELanguageText::TooManyRowsMessage : ELanguageText::TooManyColumnsMessage;
  MessageBoxA(dialog, FormatMessageText(job.Texts.Get(text), fileName).c_str(),
              job.Texts.Get(ELanguageText::WarningCaption).c_str(), MB_ICONERROR);
  return true;
}

// Writes the book; leaves the outcome in the job. Any exception escapes to
// the caller, which releases the book through its owner.
void WriteBook(CExportJob& job, HWND dialog, std::vector<std::unique_ptr<CDwLayout, void (*)(CDwLayout*)>>& layouts,
               libxl::IBookT<char>*& book) {
  const std::string fileName = job.FileName != nullptr ? job.FileName : "";
  if (fileName.size() < 4) return;
  const bool xlsFormat = NamesXlsFormat(fileName);
  book = xlsFormat ? xlCreateBook() : xlCreateXMLBook();
  if (book == nullptr) return;
  book->UseRgbColors(true);
  book->SetStandardFont(kStandardFace, 11);
  CConverterContext& context = *job.Context;
  context.DigitWidth = MeasureDigitWidth(book, context.DpiY);

  CProgressState& progress = *job.Progress;
  std::int32_t units = 0, pictures = 0;
  for (size_t i = 0; i < job.Handles.size(); ++i) {
    layouts.emplace_back(new CDwLayout(&context), [](CDwLayout* layout) { layout->Delete(); });
    CDwLayout& layout = *layouts.back();
    const PbObjectInstance object = i < job.Objects.size() ? job.Objects[i] : nullptr;
    if (layout.Prepare(object, job.Handles[i], &progress) == 1 && layout.Grid != nullptr) {
      units += layout.Grid->BandSteps;
      pictures += layout.Grid->PictureCount;
    }
  }
  // A sheet the format cannot hold fails the conversion before anything
  // is written, where the prepared layout already tells.
  const CSheetCapacity capacity = SheetCapacityOf(xlsFormat);
  for (const auto& layout : layouts) {
    if (ReportOverflow(job, dialog, CheckPreparedLayout(*layout, job.StartColB, capacity), fileName)) return;
  }
  SetUpProgress(progress, units, pictures);

  for (size_t i = 0; i < job.SheetNames.size() && i < layouts.size(); ++i) {
    if (progress.Cancelled) break;
    CDwLayout& layout = *layouts[i];
    if (layout.Grid == nullptr) continue;
    libxl::ISheetT<char>* sheet = book->AppendSheet(job.SheetNames[i].c_str(), nullptr);
    // A sheet name the format refuses ("[", "]", "\\") fails the
    // conversion rather than losing that DataWindow's sheet unsaid.
    if (sheet == nullptr) return;
    sheet->ShowGridlines(job.ShowGridLines);
    const std::int32_t nextFreeRow = layout.WriteSheet(book, sheet, 0);
    if (nextFreeRow < 0) break;
    if (ReportOverflow(job, dialog, CheckWrittenRows(nextFreeRow, capacity), fileName)) return;
    CColumnGrid& grid = *layout.Grid;
    if (!grid.PictureFiles.empty() || !grid.Graphs.empty() || !grid.Images.empty()) {
      progress.HasPictures = true;
      grid.WritePictures(book, sheet, &progress);
      progress.StepBar();
    }
  }

  if (progress.Cancelled) {
    job.Result = velmoraexports::kCancelled;
    return;
  }
  // The kit writes beside the target and moves the file over it when whole:
  // a failed save leaves the target as it was.
  const bool saved = book->Save(fileName.c_str(), false);
  book->Destroy();
  book = nullptr;
  if (!saved) return;
  job.Result = velmoraexports::kSaved;
  if (job.OpenExcelFile) {
    const std::string question = FormatMessageText(job.Texts.Get(ELanguageText::OpenFileQuestion), fileName);
    if (MessageBoxA(dialog, question.c_str(), job.Texts.Get(ELanguageText::TipsCaption).c_str(),
                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
      ShellExecuteA(nullptr, "open", fileName.c_str(), nullptr, nullptr, SW_SHOW);
    }
  }
}

}  // namespace

void WriteWorkbook(HWND dialog) {
  std::vector<std::unique_ptr<CDwLayout, void (*)(CDwLayout*)>> layouts;
  libxl::IBookT<char>* book = nullptr;
  if (ExportJobInstance != nullptr && ExportJobInstance->Context != nullptr && ExportJobInstance->Progress) {
    CExportJob& job = *ExportJobInstance;
    try {
      WriteBook(job, dialog, layouts, book);
    } catch (...) {
      job.Result = velmoraexports::kFailed;
    }
  }
  // A book still held here was not saved: cancelled, failed or thrown.
  if (book != nullptr) book->Destroy();
  layouts.clear();
  FinishDialog();
}
