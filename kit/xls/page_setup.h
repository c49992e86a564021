// The print settings of a worksheet substream: HORIZONTALPAGEBREAKS, the
// (empty) header and footer, margins and SETUP (paper, scale, orientation).
#ifndef VELMORA_KIT_XLS_PAGE_SETUP_H_
#define VELMORA_KIT_XLS_PAGE_SETUP_H_

#include "kit/biff/record_stream.h"
#include "kit/book_limits.h"
#include "kit/book_view.h"

namespace kit {
namespace xls {

// At most this many breaks fit a HORIZONTALPAGEBREAKS record; further ones
// are left out.
constexpr std::size_t kMaxRowBreaks = kXlsLimits.RowBreaks;

// The page breaks, nothing when the sheet has none.
void WriteRowBreaks(const SheetRecord& sheet, biff::CRecordStream* stream);

// HEADER, FOOTER, HCENTER, VCENTER, the four margins and SETUP. Paper 0 (the
// printer's default) leaves the printer settings unset while scale and
// orientation are the defaults too; otherwise it is written as Letter, the
// paper a reader assumes when none is stated.
void WritePageSetup(const SheetRecord& sheet, biff::CRecordStream* stream);

}  // namespace xls
}  // namespace kit

#endif  // VELMORA_KIT_XLS_PAGE_SETUP_H_
