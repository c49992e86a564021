// PowerBuilder display formatting for the rest of the runtime: what
// String(value, format) of DataWindow expressions and the formatting entry
// points share. Masks compile on every call of the plain functions; a caller
// that formats many values with one mask keeps the Compile*Mask bytes and
// uses the *WithCompiledMask functions.
#ifndef VELMORA_PBRT_FORMAT_DISPLAY_FORMAT_H_
#define VELMORA_PBRT_FORMAT_DISPLAY_FORMAT_H_

#include "format/date_time_format.h"  // FormatDateTime, CDateTimeValue
#include "format/format_locale.h"     // CFormatLocale, UserFormatLocale
#include "format/number_format.h"     // FormatNumber, FormatNullNumber, FormatGeneralNumber
#include "format/string_format.h"     // FormatString, FormatNullString

#endif  // VELMORA_PBRT_FORMAT_DISPLAY_FORMAT_H_
