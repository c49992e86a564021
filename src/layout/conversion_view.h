// The layout engine's view of the running conversion: the cancel flag it
// polls, the copies of the options it lays out by, the sheet column the
// data start in, and Step, through which it reports the units of work it
// has done. The conversion hands one down to every layout; the layout never
// reaches for the job itself.
//
// This record alone does nothing with the units: it is what a layout
// prepared without a conversion uses. The conversion's own record (the
// progress record of the export surface) moves the progress bar.
#ifndef VELMORA_LAYOUT_CONVERSION_VIEW_H_
#define VELMORA_LAYOUT_CONVERSION_VIEW_H_

#include <cstdint>

class CConversionView {
 public:
  virtual ~CConversionView() = default;

  bool Cancelled = false;    // polled before every band instance and object
  bool HasPictures = false;  // pictures are collected while a sheet is written
  bool WriteBkColor = true;
  bool FreezeTitles = true;
  bool ApplySparse = true;

  // Units of work done; nothing here.
  virtual void Step(int units) { (void)units; }
  // The offset added to a grid column to give its sheet column: -1 (data
  // from column A), or 0 when the data start in column B.
  virtual std::int32_t StartColumnOffset() const { return -1; }
};

#endif  // VELMORA_LAYOUT_CONVERSION_VIEW_H_
