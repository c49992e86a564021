// What the two converting exports share once their arguments are checked.
#ifndef VELMORA_EXPORT_CONVERSION_RUN_H_
#define VELMORA_EXPORT_CONVERSION_RUN_H_

#include <cstdint>

#include "abi/pb_handles.h"

class CExportJob;

// Shows the wait cursor, makes the job's progress record from its options
// and runs the workbook writer inside the modal progress dialog; the
// outcome: 1 saved, 0 cancelled, -1 failed (also when the dialog cannot be
// made).
std::int16_t RunConversion(CExportJob& job);

// Hands the PowerScript integer result back through the runtime.
void SetConversionResult(PbObThis obthis, std::int16_t result);

#endif  // VELMORA_EXPORT_CONVERSION_RUN_H_
