#include "export/composite_export.h"

#include <psapi.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "abi/pb_value.h"
#include "abi/pb_words.h"
#include "abi/velmora_exports.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/text_helpers.h"
#include "export/conversion_run.h"
#include "export/export_job.h"
#include "layout/band_names.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// The composite's nested reports with the band order and position that
// sort them as they print.
constexpr const char kReportOrderStoreSyntax[] =
    " release 6 ;  datawindow(units=0 processing=1  )   header(height=0 )    detail(height=0 )    "
    "summary(height=0 )   table(   "
    "column=(type=Char(100)  updatewhereclause=no name=name dbname='name' initial='' )  "
    "column=(type=long     updatewhereclause=no name=BandSeq dbname='BandSeq' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=x dbname='X' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=Y dbname='Y' initial='0' )  "
    "sort='BandSeq A, Y A ,X A' ) ";

// Fills the job's lists from the composite's nested reports; false when no
// report can become a sheet or the composite is not one.
bool ListReports(HWND composite, CConverterContext& working, CExportJob& job, PbObjectInstance object) {
  const int groupLevels = CountOccurrences(DsDescribe(composite, "Datawindow.Bands"), "header.");
  HWND order = working.CreateDataStore(kReportOrderStoreSyntax);
  if (order == nullptr) return false;
  std::vector<std::string> names;
  const std::string objects = DsDescribe(composite, "DataWindow.Objects");
  if (!objects.empty()) Split(objects, "\t", names);
  for (const std::string& name : names) {
    if (DsDescribe(composite, name + ".Type") != kDwReportObject) continue;
    const std::string band = DsDescribe(composite, name + ".Band");
    if (band == "?" || band == "!") continue;
    const long row = DsInsertRow(order, 0);
    DsSetItemLong(order, row, "BandSeq", PrintedBandPosition(band, groupLevels));
    DsSetItemString(order, row, "Name", name);
    DsSetItemLong(order, row, "X", ReadDecimalInt(DsDescribe(composite, name + ".X")));
    DsSetItemLong(order, row, "Y", ReadDecimalInt(DsDescribe(composite, name + ".Y")));
  }
  DsSort(order);
  int sheet = 0;
  const long rows = DsRowCount(order);
  for (long row = 1; row <= rows; ++row) {
    const std::string name = DsGetItemString(order, row, "Name");
    HWND child = FNX_DataWindowGetChild(composite, name.c_str());
    if (child == nullptr) continue;
    const std::string processing = DsDescribe(child, "DataWindow.Processing");
    if (processing != std::to_string(kDwFreeForm) && processing != std::to_string(kDwGrid)) continue;
    job.Objects.push_back(object);
    job.Handles.push_back(child);
    job.SheetNames.push_back("Sheet" + std::to_string(++sheet));
  }
  return !job.Handles.empty();
}

}  // namespace

long ConvertComposite(PbObThis obthis) {
  CConversionCall call(obthis);
  PbValue* dataWindow = ot_get_next_evaled_arg(obthis);
  PbValue* file = ot_get_next_evaled_arg(obthis);
  EmptyWorkingSet(GetCurrentProcess());

  std::int16_t result = velmoraexports::kFailed;
  std::unique_ptr<CConverterContext> working;
  PbObjectInstance object =
      dataWindow != nullptr ? AddressFromPbWord<PbObjectInstanceData>(dataWindow->Value) : nullptr;
  if (object != nullptr) {
    HWND composite = FN_DWGetHandle(obthis, object);
    working = std::make_unique<CConverterContext>(obthis);
    const char* text = file != nullptr ? ot_get_valptr(obthis, file) : nullptr;
    // The name is used as given; blanks alone are no name.
    const std::string fileName = text != nullptr ? text : "";
    if (DsDescribe(composite, "DataWindow.Processing") == std::to_string(kDwComposite) && !Trim(fileName).empty()) {
      CExportJob& job = call.BeginJob();
      if (ListReports(composite, *working, job, object)) result = call.Convert(job, fileName);
    }
  }
  call.Finish(result);
  working.reset();
  return 1;
}
