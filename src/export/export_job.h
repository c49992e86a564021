// The job record: the options of the next conversion, set by the setters,
// and the state of the running one. One per process (ExportJobInstance),
// made by the first export that needs it and destroyed by every converting
// export when it ends, so options apply to the next conversion only.
#ifndef VELMORA_EXPORT_EXPORT_JOB_H_
#define VELMORA_EXPORT_EXPORT_JOB_H_

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/pb_handles.h"
#include "abi/velmora_exports.h"
#include "export/language_texts.h"
#include "export/progress_state.h"

class CConverterContext;

class CExportJob {
 public:
  // Every option at its default; the texts in the user's interface language.
  CExportJob();
  CExportJob(const CExportJob&) = delete;
  CExportJob& operator=(const CExportJob&) = delete;

  CConverterContext* Context = nullptr;  // the running conversion's; not owned
  std::string CompanyName;               // the progress dialog's caption
  bool HasCompanyName = false;
  const char* FileName = nullptr;  // the running conversion's target; not owned
  std::string Language;
  bool OpenExcelFile = false;
  bool WriteBkColor = false;
  bool FreezeTitles = true;
  bool ShowGridLines = false;
  bool ApplySparse = true;
  std::int16_t Result = velmoraexports::kFailed;  // kSaved, kCancelled or kFailed
  bool IgnoreExists = false;
  bool ShowProgress = true;
  std::int32_t StartColB = -1;  // -1: data from column A; 0: from column B
  CLanguageTexts Texts;
  std::unique_ptr<CProgressState> Progress;
  std::vector<HWND> Handles;              // one DataWindow per sheet
  std::vector<PbObjectInstance> Objects;  // the PowerBuilder object of each handle
  std::vector<std::string> SheetNames;    // the sheet of each handle
};

// The job of the next or running conversion; null between conversions.
extern CExportJob* ExportJobInstance;
// The window that was in front when the conversion was called: owner of
// the progress dialog and of the target file's message boxes.
extern HWND OwnerWindow;

// The window in front when it is one of this process's: the owner of the
// conversion's dialog and message boxes. Another program's window may close
// at any moment and take an owned dialog with it; then there is no owner.
HWND ForegroundWindowOfThisProcess();

// ExportJobInstance, made with its defaults when there is none.
CExportJob& CurrentExportJob();
// Destroys the job; the next export starts from the defaults.
void EndExportJob();

#endif  // VELMORA_EXPORT_EXPORT_JOB_H_
