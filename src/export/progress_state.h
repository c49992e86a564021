// The progress and cancel record of one conversion, shared by the progress
// dialog, the workbook writer and the layout engine. The writers poll
// Cancelled; the layout engine reads the copies of the job's options.
//
// The record's operations (the progress step, the bar step and the
// remaining-time line) come with the progress dialog, which is not built
// yet; until then the record carries its fields only.
#ifndef VELMORA_EXPORT_PROGRESS_STATE_H_
#define VELMORA_EXPORT_PROGRESS_STATE_H_

#include <cstdint>

class CExportJob;
class CLanguageTexts;

// Defaults are those of a record made without a job.
class CProgressState {
 public:
  bool Cancelled = false;
  bool HasPictures = false;
  bool WriteBkColor = true;
  bool FreezeTitles = true;
  bool ApplySparse = true;
  std::int32_t RemainingPercent = 0;
  std::int32_t TotalUnits = 0;
  std::int32_t DoneUnits = 0;
  std::int32_t UnitsPerStep = 0;
  std::int32_t LastStep = 0;
  std::int32_t StartPosition = 0;
  bool TimeEstimate = false;
  std::int64_t StartTime = 0;
  std::int64_t LastTime = 0;
  CExportJob* Job = nullptr;        // not owned
  CLanguageTexts* Texts = nullptr;  // not owned
};

#endif  // VELMORA_EXPORT_PROGRESS_STATE_H_
