// The library's exports as PowerScript declares them: nine setters of the
// next conversion's options, Velmora (DataWindows into one workbook) and
// Report2Excel (a composite DataWindow, one sheet per nested report). Each
// takes the runtime's context and argument count in the standard calling
// convention, fetches its arguments from the runtime and returns 1 to it;
// the PowerScript result goes through the runtime.
#include <windows.h>

#include <string>
#include <vector>

#include "abi/pb_value.h"
#include "abi/pb_words.h"
#include "abi/velmora_exports.h"
#include "export/composite_export.h"
#include "export/conversion_run.h"
#include "export/export_job.h"
#include "export/sheet_names.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

PbValue* NextArgument(PbObThis obthis) { return ot_get_next_evaled_arg(obthis); }

std::string StringArgument(PbObThis obthis) {
  PbValue* value = NextArgument(obthis);
  const char* text = value != nullptr ? ot_get_valptr(obthis, value) : nullptr;
  return text != nullptr ? text : "";
}

bool BooleanArgument(PbObThis obthis) {
  PbValue* value = NextArgument(obthis);
  return value != nullptr && (value->Value & 0xFFFFu) != 0;
}

// A setter: its one argument applied to the job, then no PowerScript result.
template <class FApply>
long Setter(PbObThis obthis, FApply apply) {
  apply(CurrentExportJob());
  ot_no_return_val(obthis);
  return 1;
}

// A setter of one of the job's on/off options.
long FlagSetter(PbObThis obthis, bool CExportJob::*option) {
  const bool value = BooleanArgument(obthis);
  return Setter(obthis, [value, option](CExportJob& job) { job.*option = value; });
}

}  // namespace

extern "C" {

long __stdcall SetLanguage(PbObThis obthis, long) {
  const std::string code = StringArgument(obthis);
  return Setter(obthis, [&code](CExportJob& job) {
    job.Language = code;
    job.Texts.SetLanguage(code);
  });
}

long __stdcall SetCompanyName(PbObThis obthis, long) {
  const std::string name = StringArgument(obthis);
  return Setter(obthis, [&name](CExportJob& job) {
    job.CompanyName = name;
    job.HasCompanyName = true;
  });
}

long __stdcall SetOpenExcelFile(PbObThis obthis, long) { return FlagSetter(obthis, &CExportJob::OpenExcelFile); }

long __stdcall SetShowGridLines(PbObThis obthis, long) { return FlagSetter(obthis, &CExportJob::ShowGridLines); }

long __stdcall SetStartColB(PbObThis obthis, long) {
  const bool value = BooleanArgument(obthis);
  // False keeps what an earlier call chose.
  return Setter(obthis, [value](CExportJob& job) {
    if (value) job.StartColB = 0;
  });
}

long __stdcall SetFreezeTitles(PbObThis obthis, long) { return FlagSetter(obthis, &CExportJob::FreezeTitles); }

long __stdcall SetWriteBkColor(PbObThis obthis, long) { return FlagSetter(obthis, &CExportJob::WriteBkColor); }

long __stdcall SetIgnoreExists(PbObThis obthis, long) { return FlagSetter(obthis, &CExportJob::IgnoreExists); }

long __stdcall SetShowProgress(PbObThis obthis, long) { return FlagSetter(obthis, &CExportJob::ShowProgress); }

long __stdcall Velmora(PbObThis obthis, long) {
  CConversionCall call(obthis);
  PbValue* dataWindows = NextArgument(obthis);
  PbValue* sheetNames = NextArgument(obthis);
  const std::string fileName = StringArgument(obthis);
  CExportJob& job = call.BeginJob();

  std::int16_t result = velmoraexports::kFailed;
  PbArrayDescriptor* windows =
      dataWindows != nullptr ? AddressFromPbWord<PbArrayDescriptor>(dataWindows->Value) : nullptr;
  PbArrayDescriptor* names = sheetNames != nullptr ? AddressFromPbWord<PbArrayDescriptor>(sheetNames->Value) : nullptr;
  const long count = windows != nullptr ? ot_array_num_items(obthis, windows) : 0;
  const long nameCount = names != nullptr ? ot_array_num_items(obthis, names) : 0;
  bool valid = count == nameCount;
  for (long i = 0; valid && i < count; ++i) {
    PbValue* element = ot_array_index(obthis, windows, i);
    PbObjectInstance object = element != nullptr ? AddressFromPbWord<PbObjectInstanceData>(element->Value) : nullptr;
    if (object == nullptr) {
      valid = false;
      break;
    }
    HWND handle = FN_DWGetHandle(obthis, object);
    dwModify(handle, "DataWindow.NoUserPrompt=\"yes\"");
    job.Handles.push_back(handle);
    job.Objects.push_back(object);
  }
  if (valid) {
    std::vector<std::string> sheets;
    for (long i = 0; i < nameCount; ++i) {
      PbValue* element = ot_array_index(obthis, names, i);
      const char* text = element != nullptr ? ot_get_valptr(obthis, element) : nullptr;
      sheets.push_back(text != nullptr ? text : "");
    }
    valid = SheetNamesAreValid(sheets);
    if (valid) job.SheetNames = sheets;
  }
  if (valid) result = call.Convert(job, fileName);
  call.Finish(result);
  return 1;
}

long __stdcall Report2Excel(PbObThis obthis, long) { return ConvertComposite(obthis); }

}  // extern "C"
