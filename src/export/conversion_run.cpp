#include "export/conversion_run.h"

#include <windows.h>

#include "abi/pb_value.h"
#include "abi/velmora_exports.h"
#include "context/converter_context.h"
#include "export/export_job.h"
#include "export/progress_dialog.h"
#include "export/target_file.h"
#include "export/workbook_writer.h"
#include "systemlibrary/pb_entry_points.h"
#include "systemlibrary/system_library.h"

CConversionCall::CConversionCall(PbObThis obthis) : ObThis(obthis) { OwnerWindow = ForegroundWindowOfThisProcess(); }

CConversionCall::~CConversionCall() = default;

CExportJob& CConversionCall::BeginJob() {
  CExportJob& job = CurrentExportJob();
  Context = std::make_unique<CConverterContext>(ObThis);
  job.Context = Context.get();
  return job;
}

std::int16_t CConversionCall::Convert(CExportJob& job, const std::string& fileName) {
  job.FileName = fileName.c_str();
  if (!CheckTargetFile(fileName)) return velmoraexports::kFailed;
  return RunConversion(job);
}

void CConversionCall::Finish(std::int16_t result) {
  Context.reset();
  EndExportJob();
  SetConversionResult(ObThis, result);
}

void SetConversionResult(PbObThis obthis, std::int16_t result) {
  PbValue value{static_cast<std::uint32_t>(static_cast<std::uint16_t>(result)), kPbInfoInteger, kPbKindInteger};
  ot_set_return_val(obthis, &value);
}

std::int16_t RunConversion(CExportJob& job) {
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  job.Progress = std::make_unique<CProgressState>();
  CProgressState& progress = *job.Progress;
  progress.WriteBkColor = job.WriteBkColor;
  progress.FreezeTitles = job.FreezeTitles;
  progress.ApplySparse = job.ApplySparse;
  progress.Job = &job;
  progress.Texts = &job.Texts;
  CProgressDialogRun run;
  run.Progress = &progress;
  run.ShowProgress = job.ShowProgress;
  run.CompanyName = job.HasCompanyName ? job.CompanyName.c_str() : nullptr;
  run.RunConversion = [](HWND dialog) { WriteWorkbook(dialog); };
  if (OpenProgressDialog(ModuleInstance, OwnerWindow, run) < 0) {
    // Without its dialog nothing ran: the arrow comes back, the target
    // stays as it was.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return velmoraexports::kFailed;
  }
  return job.Result;
}
