// What the two converting exports share: the frame of the call (the owner
// window noted first; the context, the job and the result dealt with at the
// end on every path) and the run of the conversion once the arguments are
// checked.
#ifndef VELMORA_EXPORT_CONVERSION_RUN_H_
#define VELMORA_EXPORT_CONVERSION_RUN_H_

#include <cstdint>
#include <memory>
#include <string>

#include "abi/pb_handles.h"

class CConverterContext;
class CExportJob;

// One call of a converting export. Made first: notes the owner window of the
// conversion's dialogs. Finish ends it.
class CConversionCall {
 public:
  explicit CConversionCall(PbObThis obthis);
  ~CConversionCall();
  CConversionCall(const CConversionCall&) = delete;
  CConversionCall& operator=(const CConversionCall&) = delete;

  // The job (made when there is none) with a converter context of this
  // call as its Context.
  CExportJob& BeginJob();
  // Names the target file, checks it and runs the conversion: the outcome,
  // kFailed when the target file may not or cannot be written.
  std::int16_t Convert(CExportJob& job, const std::string& fileName);
  // Destroys the context, ends the job (every option back at its default)
  // and hands the result back through the runtime.
  void Finish(std::int16_t result);

 private:
  PbObThis ObThis;
  std::unique_ptr<CConverterContext> Context;
};

// Shows the wait cursor, makes the job's progress record from its options
// and runs the workbook writer inside the modal progress dialog; the
// outcome: velmoraexports::kSaved, kCancelled or kFailed (also when the
// dialog cannot be made).
std::int16_t RunConversion(CExportJob& job);

// Hands the PowerScript integer result back through the runtime.
void SetConversionResult(PbObThis obthis, std::int16_t result);

#endif  // VELMORA_EXPORT_CONVERSION_RUN_H_
