// The progress and cancel record of one conversion, shared by the progress
// dialog, the workbook writer and the layout engine. The writers poll
// Cancelled; the layout engine sees it as its CConversionView: the copies
// of the job's options, the job's start column, and Step for its work.
//
// The bar is the dialog's (ProgressBarWindow in export/progress_dialog.h).
// The writer's set-up chooses one of two modes:
// - direct: UnitsPerStep 0 or 1, bar range 0 to TotalUnits, one position per
//   unit of work;
// - time estimate: UnitsPerStep > 1, bar range 0 to 100, one position per
//   UnitsPerStep units, and a remaining-time line under the bar.
#ifndef VELMORA_EXPORT_PROGRESS_STATE_H_
#define VELMORA_EXPORT_PROGRESS_STATE_H_

#include <cstdint>
#include <string>

#include "layout/conversion_view.h"

class CExportJob;
class CLanguageTexts;

// Defaults are those of a record made without a job.
class CProgressState : public CConversionView {
 public:
  std::int32_t RemainingPercent = 0;
  std::int32_t TotalUnits = 0;
  std::int32_t DoneUnits = 0;
  std::int32_t UnitsPerStep = 0;
  std::int32_t LastStep = 0;
  std::int32_t StartPosition = 0;
  bool TimeEstimate = false;
  std::int64_t StartTime = 0;  // seconds, as CurrentTimeSeconds gives them
  std::int64_t LastTime = 0;
  CExportJob* Job = nullptr;        // not owned
  CLanguageTexts* Texts = nullptr;  // not owned

  // Reports units of work done: moves the bar by whole positions, then
  // dispatches every message waiting in the thread's queue, so the dialog
  // repaints and Cancel is handled. Does nothing at all (dispatches nothing)
  // for units <= 0 or without a progress bar. A WM_QUIT met in the queue
  // stops the dispatching and is posted again for the host's own loop.
  void Step(int units) override;

  // The job's StartColB; -1 without a job.
  std::int32_t StartColumnOffset() const override;

  // After a sheet's pictures, in the time-estimate mode only: advances the
  // bar by one step of the control (10 positions), never past the top of
  // its range. Needs a job. Dispatches nothing.
  void StepBar();

  // Rewrites the remaining-time line from the time since StartTime and the
  // bar's progress since StartPosition: at most once in more than 5 seconds,
  // only after more than 5 seconds of work, and never to an estimate of 0.
  void UpdateRemainingTime();
};

// The current time in whole seconds, the clock of StartTime and LastTime.
std::int64_t CurrentTimeSeconds();

// The words of the remaining-time line for a number of seconds, without the
// prefix: "1 Hour 2 Minutes 5 Seconds", "1 Hour 0 Minutes ", "45 Seconds"
// (with the English texts). Empty for 0 or less.
std::string RemainingTimeWords(std::int64_t seconds, const CLanguageTexts& texts);

#endif  // VELMORA_EXPORT_PROGRESS_STATE_H_
