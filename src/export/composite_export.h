// A composite DataWindow into one workbook: one sheet per nested report of
// tabular or grid style, in printed order (band, then top to bottom, then
// left to right), named Sheet1, Sheet2, ...
#ifndef VELMORA_EXPORT_COMPOSITE_EXPORT_H_
#define VELMORA_EXPORT_COMPOSITE_EXPORT_H_

#include "abi/pb_handles.h"

// The body of the Report2Excel export: fetches the DataWindow and the file
// name, converts, hands back velmoraexports::kSaved, kCancelled or kFailed
// and returns 1 to the runtime.
long ConvertComposite(PbObThis obthis);

#endif  // VELMORA_EXPORT_COMPOSITE_EXPORT_H_
